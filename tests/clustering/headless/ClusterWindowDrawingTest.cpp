// ClusterWindowDrawingTest.cpp: scale strip, gel axis, cut line, names, saved picture and the
// cut-line mouse, checked on display lists with fixed metrics.
#include <gtest/gtest.h>

#include "clustering/headless/ClAFLPClusterAnalysis.h"
#include "clustering/headless/ClusterCutLineMouse.h"
#include "clustering/headless/ClusterWindowDrawing.h"
#include "clustering/headless/ClusterModelProject.h"
#include "ui/core/text_metrics.h"

namespace {
const ui::FixedMetrics kDrawingMetrics;
const ui::FontSpec kDrawingFont;

// Keeps the drawing order, so the tests can tell the baseline from the ticks by index alone: it is
// drawn first.
std::vector<ui::dl::Line> DrawingLinesOf(const ui::DisplayList& list) {
  std::vector<ui::dl::Line> out;
  for (const ui::DisplayItem& item : list.items())
    if (const auto* l = std::get_if<ui::dl::Line>(&item)) out.push_back(*l);
  return out;
}

// A tree of similarity layout: origin 200, 4 px per 0.01, 100 px wide.
ClsAFLPClusterTree ScaleTree() {
  // The scale ends 6 px left of the origin, at x = 194, where the value is ScaleTop. Further left
  // it changes by ScaleStep for each StepX pixels, so x = 94 is (194 - 94) / 4 = 25 steps away and
  // stands for 1.0 - 0.25 = 0.75. The tests below take their positions from this.
  ClsAFLPClusterTree t;
  t.OriginX = 200;
  t.StepX = 4.0f;
  t.ExtentX = 100;
  t.ScaleTop = 1.0f;
  t.ScaleStep = -0.01f;
  return t;
}
}  // namespace

TEST(ClusterWindowDrawing, SimilarityScaleTicksAndLabels) {
  const ClsAFLPClusterTree t = ScaleTree();
  ui::DisplayList list;
  clusterdraw::DrawSimilarityScale(list, t, 1, 40, 0, kDrawingFont, kDrawingMetrics);
  const std::vector<ui::dl::Line> lines = DrawingLinesOf(list);
  ASSERT_EQ(lines.size(), 1u + 26u);  // the baseline, ticks 0..25 (25 x 4 = 100 = ExtentX)
  EXPECT_EQ(lines[0].a, (ui::DPoint{94, 40}));
  EXPECT_EQ(lines[0].b, (ui::DPoint{194, 40}));
  EXPECT_EQ(lines[1].a, (ui::DPoint{194, 40}));
  EXPECT_EQ(lines[1].b, (ui::DPoint{194, 34}));  // every tenth tick is 6 high
  // Ticks between the tens are 3 high.
  EXPECT_EQ(lines[2].b, (ui::DPoint{190, 37}));
  const auto texts = list.texts();
  // The caption and one label for each tenth tick: 0, 10 and 20 stand for 1.0, 0.9 and 0.8.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "Correlation");
  EXPECT_EQ(texts[0].at, (ui::DPoint{0, 40 - 2 - 13}));
  EXPECT_EQ(texts[1].text, "1.0");
  EXPECT_EQ(texts[1].at, (ui::DPoint{194 - 9, 40 - 8 - 13}));
  EXPECT_EQ(texts[2].text, "0.9");
  EXPECT_EQ(texts[3].text, "0.8");

  // Scrolled, ticks that would fall left of the strip stop the scale.
  ui::DisplayList scrolled;
  clusterdraw::DrawSimilarityScale(scrolled, t, 0, 40, 150, kDrawingFont, kDrawingMetrics);
  // Scrolled by 150, the scale end moves from 194 to 44. Ticks 0 to 11 fit, the last at x = 0, and
  // tick 12 would be at -4.
  EXPECT_EQ(DrawingLinesOf(scrolled).size(), 1u + 12u);  // 44 - 4 i >= 0
  EXPECT_EQ(scrolled.texts()[0].text, "Percentage");
  ui::DisplayList none;
  ClsAFLPClusterTree flat = t;
  // A tree without width draws nothing at all, not even the caption.
  flat.ExtentX = 0;
  clusterdraw::DrawSimilarityScale(none, flat, 2, 40, 0, kDrawingFont, kDrawingMetrics);
  EXPECT_TRUE(none.empty());
}

// A tick goes to each multiple of 200 columns, at its share of the width, and the axis leaves 20
// px free at both ends. In the second row 1000 columns share 100 px, so column 200 is at 320.
// Columns 0 and 1000 would be at 300 and 400, outside the axis from 320 to 380, and are left out.
// Labels appear only at multiples of 1000 and show a tenth of the column, so that row has none.
TEST(ClusterWindowDrawing, GelAxisEveryTwoHundredColumns) {
  struct Row {
    const char* name;
    int gelStart, gelEnd, width;
    std::vector<double> ticks;
    std::vector<std::string> labels;
  } rows[] = {
      {"one column per pixel", 900, 2100, 1200, {1000 - 900 + 300, 1200 - 900 + 300, 1400 - 900 + 300,
                                                 1600 - 900 + 300, 1800 - 900 + 300, 2000 - 900 + 300}, {"100.0", "200.0"}},
      {"ticks near the edges are skipped", 0, 1000, 100, {300 + 20, 300 + 40, 300 + 60, 300 + 80}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ui::DisplayList list;
    clusterdraw::DrawGelAxis(list, 300, r.width, r.gelStart, r.gelEnd, 40, 0, kDrawingFont, kDrawingMetrics);
    const std::vector<ui::dl::Line> lines = DrawingLinesOf(list);
    ASSERT_EQ(lines.size(), r.ticks.size() + 1);
    EXPECT_EQ(lines[0].a, (ui::DPoint{320, 40}));
    EXPECT_EQ(lines[0].b, (ui::DPoint{300.0 + r.width - 20, 40}));
    for (size_t k = 0; k < r.ticks.size(); ++k) EXPECT_EQ(lines[k + 1].a.x, r.ticks[k]);
    std::vector<std::string> labels;
    for (const auto& t : list.texts()) labels.push_back(t.text);
    EXPECT_EQ(labels, r.labels);
  }
}

TEST(ClusterWindowDrawing, CutValueAndCutLine) {
  const ClsAFLPClusterTree t = ScaleTree();
  float v = 0;
  ASSERT_TRUE(clusterdraw::ValueAtX(t, 94, v));
  EXPECT_NEAR(v, 0.75f, 1e-6);  // 25 steps of 0.01 left of the leaves' scale end
  // CutLineX is the inverse of ValueAtX: the value read at 94 leads back to 94. It returns -1 when
  // the cut has no place on the scale, as for values above ScaleTop or below zero.
  EXPECT_EQ(clusterdraw::CutLineX(t, 0.75f), 94);
  EXPECT_EQ(clusterdraw::CutLineX(t, 1.0f), 194);
  EXPECT_EQ(clusterdraw::CutLineX(t, 1.01f), -1);
  EXPECT_EQ(clusterdraw::CutLineX(t, -0.2f), -1);
  EXPECT_EQ(clusterdraw::CutLineX(t, 0.0f), -1);  // 194 - 400 lies left of the box
  ui::DisplayList list;
  clusterdraw::DrawCutLine(list, t, 0.75f, 300, 12, kDrawingFont, kDrawingMetrics);
  const auto lines = DrawingLinesOf(list);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].a, (ui::DPoint{94, 0}));
  EXPECT_EQ(lines[0].b, (ui::DPoint{94, 300}));
  ASSERT_EQ(list.texts().size(), 1u);
  EXPECT_EQ(list.texts()[0].text, "0.750");
  EXPECT_EQ(list.texts()[0].at, (ui::DPoint{97, 12}));
  ClsAFLPClusterTree distance = t;
  // A distance scale starts at 0 and grows to the left, so the same 25 steps now give 0.25.
  distance.ScaleTop = 0.0f;
  distance.ScaleStep = 0.01f;
  ASSERT_TRUE(clusterdraw::ValueAtX(distance, 94, v));
  EXPECT_NEAR(v, 0.25f, 1e-6);
}

TEST(ClusterCutLineMouse, CtrlDragSetsTheCutAndTheMenuNeedsOne) {
  const ClsAFLPClusterTree t = ScaleTree();
  using Mouse = ClusterCutLineMouse;
  using E = Mouse::Effect;
  // One object goes through the whole sequence, and each step relies on the drag state and cut
  // value left by those before it, so the calls cannot be reordered.
  Mouse m;
  // Before any cut, the right button offers nothing.
  EXPECT_TRUE(m.Press(t, true, Mouse::Button::Right, false, 90, 10).empty());
  // Without Ctrl or outside similarity layout a left press starts no drag.
  EXPECT_TRUE(m.Press(t, true, Mouse::Button::Left, false, 94, 10).empty());
  EXPECT_TRUE(m.Press(t, false, Mouse::Button::Left, true, 94, 10).empty());
  EXPECT_FALSE(m.Dragging);
  // The press alone already sets the cut from its x position, before the mouse has moved.
  EXPECT_EQ(m.Press(t, true, Mouse::Button::Left, true, 94, 10), (std::vector<E>{{E::Repaint, {}, 0, 0}}));
  EXPECT_TRUE(m.Dragging);
  EXPECT_NEAR(m.CutValue, 0.75f, 1e-6);
  // x = 114 is 80 px or 20 steps from the scale end, which gives 0.800. While dragging with Ctrl
  // held, a move both shows the value and moves the line, hence two effects.
  EXPECT_EQ(m.Move(t, true, 114, 10), (std::vector<E>{{E::ShowHover, "0.800", 0, 0}, {E::Repaint, {}, 0, 0}}));
  EXPECT_NEAR(m.CutValue, 0.8f, 1e-6);
  EXPECT_TRUE(m.Move(t, true, 114, 30).empty());  // no horizontal move
  EXPECT_EQ(m.Move(t, false, 134, 10), (std::vector<E>{{E::ShowHover, "0.850", 0, 0}}));  // Ctrl let go
  // The hover text follows the mouse to 0.850, but without Ctrl the cut stays where the last full
  // drag step put it.
  EXPECT_NEAR(m.CutValue, 0.8f, 1e-6);
  EXPECT_EQ(m.Release(), (std::vector<E>{{E::Repaint, {}, 0, 0}}));
  EXPECT_FALSE(m.Dragging);
  EXPECT_EQ(m.Move(t, true, 154, 10).size(), 1u);  // hover only after the release
  EXPECT_EQ(m.Press(t, true, Mouse::Button::Right, false, 90, 15), (std::vector<E>{{E::PopupAt, {}, 90, 15}}));
  // A cut is set, but the menu is offered only in similarity layout.
  EXPECT_TRUE(m.Press(t, false, Mouse::Button::Right, false, 90, 15).empty());
  // A cut at 1.0 or beyond offers no menu.
  m.Press(t, true, Mouse::Button::Left, true, 194, 10);
  // x = 194 is the scale end, where the cut becomes 1.0.
  EXPECT_FALSE(m.HasMenuCut());
  EXPECT_TRUE(m.Press(t, true, Mouse::Button::Right, false, 90, 15).empty());
}

TEST(ClusterWindowDrawing, NamesAndThePicture) {
  clustermodel::ModelProject p;
  p.AddSample("alpha", {{"M1", "A"}});
  p.AddSample("beta", {{"M1", "A"}, {"M2", "C"}});
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kDrawingMetrics, kDrawingFont);
  a.Options.disMeasureMethod = 0;
  a.Run(true, true);
  a.GelImageWidth = 100;
  // Has to follow Run and the gel width: the layout places the leaves of the finished tree and
  // sets the result size that the picture below is measured against.
  a.Layout(800);
  ui::DisplayList names;
  clusterdraw::DrawNames(names, a.Tree, [&a](int k) { return a.LeafName(k); }, 0, 20, kDrawingFont, kDrawingMetrics);
  ASSERT_EQ(names.texts().size(), 2u);
  EXPECT_EQ(names.texts()[0].text, "alpha");
  EXPECT_EQ(names.texts()[0].at, (ui::DPoint{2, 20 - 6 - 1}));
  // Leaves are 21 px apart, the first at y = 20.
  EXPECT_EQ(names.texts()[1].at, (ui::DPoint{2, 20 + 21 - 6 - 1}));

  int w = 0, h = 0;
  // As wide as GelImageWidth and as high as the result, so that the image matches the space laid
  // out for it.
  auto gel = std::make_shared<ui::RgbImage>(100, a.ResultHeight, 0x123456);
  const ui::DisplayList picture = clusterdraw::ComposePicture(a, gel, kDrawingFont, kDrawingMetrics, w, h);
  EXPECT_EQ(w, a.ResultWidth + 10);
  // The content is moved down by 35, which leaves 10 of the 45 extra pixels below it.
  EXPECT_EQ(h, a.ResultHeight + 45);
  const ui::dl::Image* image = nullptr;
  for (const ui::DisplayItem& item : picture.items())
    if (const auto* i = std::get_if<ui::dl::Image>(&item)) image = i;
  ASSERT_NE(image, nullptr);
  // Half a row above the first leaf (trunc(20 - 10.5)) to half a row below the last
  // (trunc(20 + 1.5 x 21)), 35 down.
  EXPECT_EQ(image->r.left, a.Tree.OriginX);
  EXPECT_EQ(image->r.top, 9 + 35);
  EXPECT_EQ(image->r.bottom, 51 + 35);
  const auto texts = picture.texts();
  // In the picture the names follow the gel image, 2 px right of its 100 px, and they are drawn
  // last, so the final text is the name of the last leaf.
  EXPECT_EQ(texts.back().at.x, a.Tree.OriginX + 100 + 2);
  EXPECT_EQ(texts.back().text, "beta");
}
