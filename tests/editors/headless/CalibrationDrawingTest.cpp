// CalibrationDrawingTest.cpp: the trace chart's own drawing checked as display lists with fixed
// metrics: title, size labels and their colours, cursor line, valid range, saturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "editors/headless/calibration_drawing.h"
#include "ui/core/chart/chart.h"
#include "ui/core/text_metrics.h"

namespace {

// A 600 x 300 chart over scans 0..1000 and values 0..1000, drawn through the producer.
struct Drawn {
  // The chart gets a pointer to the metrics, so they are declared first and outlive it.
  ui::FixedMetrics metrics;
  ui::Chart chart;
  St_CalibrationDrawing state;
  Drawn() {
    chart.setMetrics(&metrics);
    chart.setSize(600, 300);
    chart.bottomAxis().setRange(0, 1000);
    chart.leftAxis().setRange(0, 1000);
    state.hasSample = true;
    state.fileName = "A01.fsa";
    // The callbacks capture this and read state while drawing. A Drawn therefore has to stay in
    // place, and a test can still change state after construction, as long as it does so before
    // prepare.
    chart.onBeforeSeries = [this](ui::ChartDrawContext& ctx) { DrawCalibrationSaturation(ctx, state); };
    chart.onAfterDraw = [this](ui::ChartDrawContext& ctx) { DrawCalibrationAfter(ctx, state); };
  }
  // Draws with the current state. The returned list belongs to the chart, so it is only good while
  // the Drawn exists.
  const ui::DisplayList& After() {
    chart.prepare();
    return chart.afterList();
  }
  // Cuts the position to a whole pixel, so that it can be compared exactly with the drawn
  // coordinates.
  double X(double scan) { return double(int(chart.toPixel(ui::AxisId::Bottom, scan))); }
};

std::vector<ui::DisplayList::PlacedText> TextsOf(const ui::DisplayList& list, const std::string& text) {
  std::vector<ui::DisplayList::PlacedText> found;
  // Only a full match counts: looking for "139" does not find "139.2".
  for (const auto& t : list.texts())
    if (t.text == text) found.push_back(t);
  return found;
}

TEST(CalibrationDrawing, SizeLabelTexts) {
  struct Row {
    int tenths;
    const char* text;
  };
  // The decimal is dropped when it is zero: 1390 gives 139, while 1392 keeps its .2.
  const Row rows[] = {{1390, "139"}, {1392, "139.2"}, {5000, "500"}, {355, "35.5"}, {0, "0"}};
  for (const Row& r : rows) EXPECT_EQ(SizeLabelText(r.tenths), r.text) << r.tenths;
  EXPECT_TRUE(IsFixedSize(1392, {-1.0f, 139.2f}));
  // 139.5 against 139.45 is 0.05 apart and still matches, while 139.2 against 139.3 in the next
  // check is 0.1 apart and does not.
  EXPECT_TRUE(IsFixedSize(1395, {139.45f}));
  EXPECT_FALSE(IsFixedSize(1392, {-1.0f, 139.3f}));
}

TEST(CalibrationDrawing, TitleAndLabelsAbovethePlot) {
  Drawn d;
  // Two labels have room, one of them fixed. The other two sit one scan from the right and the
  // left edge, where half of the centred text would stick out.
  d.state.sizingPoints = {{100, 1390}, {500, 1392}, {999, 5000}, {1, 350}};
  d.state.fixedSizes = {-1.0f, 139.2f, -1.0f, -1.0f};
  const ui::DisplayList& list = d.After();
  const ui::IRect plot = d.chart.geometry().plot;
  // The positions below count upwards from the plot's top, so the test stops here if the margin is
  // too small for them.
  ASSERT_GE(plot.top, kCalibrationLabelRoom) << "the labels need room above the plot";
  const auto title = TextsOf(list, "A01.fsa");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].at.y, plot.top - 30);
  // The fixed metrics give 6 pixels a character, so the 7 characters are 42 wide and start 21 left
  // of the middle.
  EXPECT_EQ(title[0].at.x, (plot.left + plot.right) / 2 - 21);
  EXPECT_EQ(title[0].font.size, 9);
  EXPECT_EQ(title[0].font.color, ui::Color::fromTColor(0));
  const auto plain = TextsOf(list, "139");
  ASSERT_EQ(plain.size(), 1u);
  // Three characters are 18 pixels wide, and half of that puts the label's middle on its scan.
  EXPECT_EQ(plain[0].at.x, d.X(100) - 9);
  EXPECT_EQ(plain[0].at.y, plot.top - 15);
  EXPECT_EQ(plain[0].font.size, 8);
  EXPECT_EQ(plain[0].font.color, ui::Color::fromTColor(0));
  const auto fixed = TextsOf(list, "139.2");
  ASSERT_EQ(fixed.size(), 1u);
  // 0xFF is pure red in a TColor. It sets a fixed size apart from the black of the others.
  EXPECT_EQ(fixed[0].font.color, ui::Color::fromTColor(0xFF));
  // Labels that would cross the plot's edges are left out.
  EXPECT_TRUE(TextsOf(list, "500").empty());
  EXPECT_TRUE(TextsOf(list, "35").empty());
}

TEST(CalibrationDrawing, NeighbouringSizeLabelsTakeAlternateRows) {
  // At a whole-run zoom the labels of neighbouring sizes ran together ("131160"); the second one
  // goes a row up, the title above the rows, and the margin makes room for them.
  struct Row {
    const char* name;
    std::vector<St_Point> points;
    std::vector<int> rows;
  } rows[] = {
      {"apart: one row", {{100, 1390}, {400, 1600}, {700, 2000}}, {0, 0, 0}},
      {"neighbours alternate", {{100, 1390}, {130, 1600}, {160, 2000}, {190, 2500}}, {0, 1, 0, 1}},
      {"a run climbs to the third row", {{100, 3400}, {102, 3500}, {104, 4900}}, {0, 1, 2}},
      {"a fourth in the run is left out", {{100, 3400}, {102, 3500}, {104, 4900}, {106, 5000}}, {0, 1, 2, -1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Drawn d;
    d.state.sizingPoints = r.points;
    d.state.fixedSizes.assign(r.points.size(), -1.0f);
    const ui::DisplayList& list = d.After();
    const int plotTop = d.chart.geometry().plot.top;
    // Label boxes read back from the texts: 6 pixels a character, 13 high.
    struct Box {
      double left, right, top;
    };
    std::vector<Box> boxes;
    double titleY = 0;
    for (const auto& t : list.texts()) {
      // The title is among the texts as well. Its height is noted for the last checks, and it must
      // not count as a label.
      if (t.text == "A01.fsa") {
        titleY = t.at.y;
        continue;
      }
      boxes.push_back({t.at.x, t.at.x + 6.0 * t.text.size(), t.at.y});
    }
    // A row of -1 means that the label is left out, so no box is expected for it.
    size_t drawn = 0;
    for (int row : r.rows) drawn += row >= 0 ? 1 : 0;
    ASSERT_EQ(boxes.size(), drawn);
    int highest = 0;
    // i runs over the sizing points and k over the drawn boxes. k stays put at a label that was
    // left out, which relies on the labels being drawn in the order of their points.
    for (size_t i = 0, k = 0; i < r.rows.size(); ++i) {
      if (r.rows[i] < 0) continue;
      // Rows are 14 pixels apart for labels 13 high, which leaves one pixel between them. The
      // third row starts at plotTop - 15 - 28 = plotTop - 43.
      EXPECT_EQ(boxes[k].top, plotTop - 15 - r.rows[i] * 14) << i;
      highest = std::max(highest, r.rows[i]);
      ++k;
    }
    // Compares each pair once. Labels may share columns as long as they are in different rows, so
    // only an overlap within one row fails.
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].top == boxes[j].top && boxes[i].left < boxes[j].right && boxes[j].left < boxes[i].right)
            << i << " over " << j;
    // 13 is the height of the title's line, so its lower edge has to end at or above the top of
    // the highest row in use.
    EXPECT_LE(titleY + 13, plotTop - 15 - highest * 14) << "the title above the highest row";
    EXPECT_GE(titleY, 0) << "inside the chart";
  }
}

TEST(CalibrationDrawing, FailedSampleTitleIsGrey) {
  Drawn d;
  d.state.failed = true;
  const auto title = TextsOf(d.After(), "Disabled - A01.fsa");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].font.color, ui::Color::fromTColor(0x808080));
}

TEST(CalibrationDrawing, NothingWithoutASample) {
  Drawn d;
  d.state.hasSample = false;
  // Gives the drawing something to show, so that an empty list before the series is due to the
  // missing sample.
  d.state.saturated = {{10, 20}};
  EXPECT_TRUE(d.After().empty());
  EXPECT_TRUE(d.chart.beforeSeriesList().empty());
}

// Counts the Rect items only. Filled bars are FillRect items and do not enter.
int CountRects(const ui::DisplayList& list) {
  int n = 0;
  for (const auto& item : list.items()) n += std::holds_alternative<ui::dl::Rect>(item) ? 1 : 0;
  return n;
}

TEST(CalibrationDrawing, CursorLineOnlyWithoutSelectedPeak) {
  struct Row {
    const char* name;
    int clicked, selected;
    int rects;
  };
  // The first case is the only one that draws a line. Scan 0 is a valid click, but it falls on the
  // plot's left edge, where the line is left out, and -1 means that nothing was clicked or
  // selected.
  const Row rows[] = {{"clicked scan inside", 400, -1, 1},
                      {"a selected peak hides it", 400, 300, 0},
                      {"no click", -1, -1, 0},
                      {"clicked at the plot's left edge", 0, -1, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Drawn d;
    d.state.clickedScan = r.clicked;
    d.state.selectedPeakScan = r.selected;
    const ui::DisplayList& list = d.After();
    EXPECT_EQ(CountRects(list), r.rects);
    if (r.rects) {
      for (const auto& item : list.items())
        if (const auto* rect = std::get_if<ui::dl::Rect>(&item)) {
          // The cursor line is a rectangle 2 pixels wide that begins at the clicked scan.
          EXPECT_EQ(rect->r.left, d.X(r.clicked));
          EXPECT_EQ(rect->r.right, d.X(r.clicked) + 2);
        }
    }
  }
}

TEST(CalibrationDrawing, DashedValidRangeInsideThePlot) {
  Drawn d;
  d.state.validStart = 200;
  d.state.validEnd = 1200;  // beyond the visible scans: not drawn
  const ui::DisplayList& list = d.After();
  const ui::IRect plot = d.chart.geometry().plot;
  int lines = 0;
  bool dashed = false;
  for (const auto& item : list.items()) {
    // A pen stays in force until the next SetPen, so walking the list in order and keeping the
    // last style tells how each line is drawn.
    if (const auto* pen = std::get_if<ui::dl::SetPen>(&item)) dashed = pen->style == ui::PenStyle::Dash;
    if (const auto* line = std::get_if<ui::dl::Line>(&item)) {
      ++lines;
      EXPECT_TRUE(dashed);
      EXPECT_EQ(line->a.x, d.X(200));
      // The line keeps one pixel away from the plot's frame at both ends.
      EXPECT_EQ(line->a.y, plot.top + 1);
      EXPECT_EQ(line->b.y, plot.bottom - 1);
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(list.pen().style, ui::PenStyle::Solid) << "the pen style is restored";
}

TEST(CalibrationDrawing, SaturationBarsAndQuestionMarks) {
  Drawn d;
  // The first area lies inside the visible scans, the second reaches across the end at 1000 and
  // the third lies wholly beyond it.
  d.state.saturated = {{100, 150}, {990, 1100}, {2000, 2100}};
  // 120 falls into the first area and 1000 into the second. 400 is in neither, so its peak gets no
  // mark.
  d.state.peakMarks = {{120, 500}, {400, 500}, {1000, 500}};
  // Called directly because the test needs both lists of the same drawing, the bars before the
  // series and the marks after it.
  d.chart.prepare();
  const ui::IRect plot = d.chart.geometry().plot;
  std::vector<ui::DRect> bars;
  for (const auto& item : d.chart.beforeSeriesList().items())
    if (const auto* r = std::get_if<ui::dl::FillRect>(&item)) bars.push_back(r->r);
  ASSERT_EQ(bars.size(), 2u) << "the area past the visible scans is clipped away";
  // The bar is 3 pixels high and ends 5 pixels above the plot's lower edge.
  EXPECT_EQ(bars[0], (ui::DRect{d.X(100), double(plot.bottom - 8), d.X(150), double(plot.bottom - 5)}));
  // The area runs to 1100, but its bar is cut at the last visible scan.
  EXPECT_EQ(bars[1].right, d.X(1000));
  const auto marks = TextsOf(d.chart.afterList(), "?");
  ASSERT_EQ(marks.size(), 2u) << "only marks inside a saturated area";
  // The question mark is 6 pixels wide, so it starts 3 left of its peak to be centred on it.
  EXPECT_EQ(marks[0].at.x, d.X(120) - 3);
  EXPECT_EQ(marks[0].font.color, ui::Color::fromTColor(0xFF));
  // The mark at the right edge moves left to stay inside the plot.
  EXPECT_EQ(marks[1].at.x, plot.right - 6);
  // Centring alone would have given this position, so the smaller value shows that the mark was
  // really moved.
  EXPECT_LT(marks[1].at.x, d.X(1000) - 3);
}

}  // namespace
