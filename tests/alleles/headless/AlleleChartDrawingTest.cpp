// AlleleChartDrawingTest.cpp: the allele chart's drawing as display lists: label layers and
// rows, the label band's margin, marker bars and bin ticks, peak columns, selection marks, the
// marked site and the SNaPshot letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "AlleleSceneFixture.h"
#include "panels/St_PeakSite.h"

using namespace alleletest;

namespace {

// The layer of each label, read back from its first text line's rectangle.
std::vector<int> Layers(const Scene& s, const std::vector<St_AllelePeakRect>& rects, int step) {
  std::vector<int> layers;
  for (const St_AllelePeakRect& r : rects) layers.push_back((r.Rects.at(0).top - (s.geometry.plot.bottom + 3)) / step);
  return layers;
}

bool Intersect(const ui::IRect& a, const ui::IRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every drawn label's text rectangles against every other's.
void ExpectNoLabelOverAnother(const std::vector<St_AllelePeakRect>& rects) {
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      for (const ui::IRect& a : rects[i].Rects)
        for (const ui::IRect& b : rects[j].Rects)
          EXPECT_FALSE(Intersect(a, b)) << rects[i].Peak->AlleleName << " over " << rects[j].Peak->AlleleName;
}

}  // namespace

TEST(AlleleLabels, TouchingLabelsStandAsideThenStackThenAreMarked) {
  // Labels of five characters are 34 pixels wide with their box, at 20 pixels per bp. Touching
  // labels stand side by side, 3 pixels apart, as long as none moves more than 40 pixels from
  // its peak (80 in print); then they take the next layer the setting allows (any the room holds
  // in print); beyond that they are marked, never drawn over another. Layer step: 12 + 4 = 16.
  struct Row {
    const char* name;
    std::vector<float> sizes;
    bool useLayers;
    int maxLayer;
    bool print;
    std::vector<int> layers;  // per peak in size order; -1 marked
  } rows[] = {
      {"2 bp apart: each over its peak", {110.0f, 112.0f}, true, 2, false, {0, 0}},
      {"0.5 bp apart: side by side", {110.0f, 110.5f}, true, 2, false, {0, 0}},
      {"five in one place, limit 2: three aside, two below", {110, 110, 110, 110, 110}, true, 2, false, {0, 0, 0, 1, 1}},
      {"five in one place, limit 1: two marked", {110, 110, 110, 110, 110}, true, 1, false, {0, 0, 0, -1, -1}},
      {"layers off: one row, two marked", {110, 110, 110, 110, 110}, false, 5, false, {0, 0, 0, -1, -1}},
      // Five in print stand up to 74 pixels aside; a sixth would stand 92 away.
      {"layers off in print: five aside", {110, 110, 110, 110, 110}, false, 1, true, {0, 0, 0, 0, 0}},
      {"layers off in print: the sixth marked", {110, 110, 110, 110, 110, 110}, false, 1, true, {0, 0, 0, 0, 0, -1}},
      {"limit 1 in print: the room's layers", {110, 110, 110, 110, 110, 110}, true, 1, true, {0, 0, 0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsUseMaxLabelLayer = row.useLayers;
    FragConfig.MaxAlleleLabelLayer = row.maxLayer;
    FragConfig.IsShowAllAlleleLabels = false;
    FragConfig.PeakLabelPosition = 0;
    Scene s;
    s.geometry.printMode = row.print;
    std::vector<St_AllelePeak*> peaks;
    for (float size : row.sizes) peaks.push_back(s.Peak(0, size, "AAAAA"));
    std::vector<St_AllelePeakRect> rects;
    std::vector<St_AllelePeak*> unlabelled;
    auto ctx = s.Ctx();
    DrawAlleleLabels(ctx, s.scene, rects, &unlabelled);
    std::vector<int> layers(peaks.size(), -2);
    for (size_t i = 0; i < peaks.size(); ++i) {
      if (std::count(unlabelled.begin(), unlabelled.end(), peaks[i])) layers[i] = -1;
      for (const St_AllelePeakRect& r : rects)
        if (r.Peak == peaks[i]) layers[i] = Layers(s, {r}, 16).at(0);
    }
    EXPECT_EQ(layers, row.layers);
    ExpectNoLabelOverAnother(rects);
    for (const St_AllelePeakRect& r : rects) {
      const double centre = (r.Rects[0].left + r.Rects[0].right) / 2.0;
      EXPECT_LE(std::abs(centre - SizeToPixel(s.geometry, ui::AxisId::Top, r.Peak->Size)), row.print ? 80 : 40)
          << "near its peak";
    }
    EXPECT_EQ(HasText(s.list, std::to_string(unlabelled.size())), !unlabelled.empty()) << "the corner's count";
  }
}

TEST(AlleleLabels, AllLabelsModePutsEachDyeOnItsOwnRow) {
  ConfigGuard config;
  FragConfig.IsShowAllAlleleLabels = true;
  FragConfig.IsUseMaxLabelLayer = true;
  FragConfig.PeakLabelPosition = 0;
  struct Row {
    const char* name;
    bool firstDyeEmpty;
    std::vector<int> tops;  // offsets of the label texts under the plot, in dye order
  } rows[] = {
      {"three dyes with peaks: rows 20 apart", false, {3, 23, 43}},
      // A shown dye without peaks used to end the loop, leaving the later dyes unlabelled.
      {"a first dye without peaks is passed over", true, {3, 23}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.scene.DyeShown[3] = false;
    if (!row.firstDyeEmpty) s.Peak(0, 105.0f, "A1");
    s.Peak(1, 106.0f, "B1");
    s.Peak(2, 107.0f, "C1");
    std::vector<St_AllelePeakRect> rects;
    auto ctx = s.Ctx();
    DrawAlleleLabels(ctx, s.scene, rects);
    std::vector<int> tops;
    for (const St_AllelePeakRect& r : rects) tops.push_back(r.Rects.at(0).top - s.geometry.plot.bottom);
    EXPECT_EQ(tops, row.tops);
  }
}

TEST(AlleleLabels, EveryLabelIsDrawnAndNoneOverAnother) {
  struct Peak {
    int dye;
    float size;
    const char* allele;
  };
  struct Row {
    const char* name;
    double xmin, xmax;  // over the 400-pixel plot
    bool useLayers, allLabels;
    int maxLayer;
    int position;  // PeakLabelPosition: 2 adds the size line
    std::vector<Peak> peaks;
  } rows[] = {
      // 0.8 pixels per bp: the two labels of D7S820 10/11 lie 3 pixels apart ("1|11").
      {"a heterozygote at the whole-run zoom", 0, 500, true, false, 5, 0, {{0, 270, "10"}, {0, 274, "11"}}},
      {"microvariants a bp apart", 80, 280, true, false, 5, 0,
       {{0, 200, "23"}, {0, 201, "23.2"}, {0, 202, "24"}, {0, 203, "24.2"}, {0, 204, "25"}}},
      {"two lines a label in the band", 0, 500, true, false, 5, 2, {{0, 270, "10"}, {0, 272, "11"}, {0, 275, "12"}}},
      // In all-labels mode the dyes each have their row; a dye's own neighbours still stack.
      {"all labels, two dyes with neighbours", 0, 500, true, true, 5, 0,
       {{0, 270, "10"}, {0, 274, "11"}, {1, 271, "X"}, {1, 273, "Y"}, {2, 272, "15"}}},
      // Five short labels in one place fit two layers side by side.
      {"five in one place, limit 2", 0, 500, true, false, 2, 0,
       {{0, 270, "6"}, {0, 270.5f, "7"}, {0, 271, "8"}, {0, 271.5f, "9"}, {0, 272, "10"}}},
      // Without the layer setting the heterozygote's labels stand side by side in one row.
      {"layers off: one row, both drawn", 0, 500, false, false, 5, 0, {{0, 270, "10"}, {0, 274, "11"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsUseMaxLabelLayer = row.useLayers;
    FragConfig.MaxAlleleLabelLayer = row.maxLayer;
    FragConfig.IsShowAllAlleleLabels = row.allLabels;
    FragConfig.IsShowLociboxWithMultiline = false;
    FragConfig.PeakLabelPosition = row.position;
    FragConfig.IsShowPeakLabelSize = true;
    FragConfig.IsShowPeakLabelHeight = FragConfig.IsShowPeakLabelArea = FragConfig.IsShowPeakLabelScore = false;
    Scene s;
    s.SetX(row.xmin, row.xmax);
    for (const Peak& p : row.peaks) s.Peak(p.dye, p.size, p.allele);
    std::vector<St_AllelePeakRect> rects;
    auto ctx = s.Ctx();
    DrawAlleleLabels(ctx, s.scene, rects);
    EXPECT_EQ(rects.size(), row.peaks.size()) << "every call has its label";
    ExpectNoLabelOverAnother(rects);
    // The band asks for room down to its lowest label.
    int lowest = 0;
    for (const St_AllelePeakRect& r : rects)
      for (const ui::IRect& t : r.Rects) lowest = std::max(lowest, t.bottom);
    EXPECT_GE(s.geometry.plot.bottom + s.chart.margin(ui::Side::Bottom).value * s.geometry.size.h / 100, lowest);
  }
}

TEST(AlleleLabels, BarsInDyeRowsLabelEveryDye) {
  // Markers of two dyes over the same sizes put the bars in dye rows; the band then labels both
  // dyes instead of showing the first dye's labels under both rows of bars.
  struct Row {
    const char* name;
    float secondMarkerAt;
    std::set<int> labelled;
  } rows[] = {
      {"markers of two dyes overlap", 104.0f, {0, 1}},
      // Without dye rows the dyes share the band; no dye's calls go unlabelled.
      {"markers apart: one row of bars, both dyes labelled", 114.0f, {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsShowAllAlleleLabels = false;
    FragConfig.IsShowLociboxWithMultiline = false;
    FragConfig.PeakLabelPosition = 0;
    Scene s;
    s.Marker("AMEL", 0, {104.0f, 106.0f});
    s.Marker("D19S433", 1, {row.secondMarkerAt, row.secondMarkerAt + 2});
    s.Peak(0, 104.0f, "X");
    s.Peak(0, 106.0f, "Y");
    s.Peak(1, row.secondMarkerAt, "13");
    std::vector<St_AllelePeakRect> rects;
    auto ctx = s.Ctx();
    DrawAlleleLabels(ctx, s.scene, rects);
    std::set<int> labelled;
    for (const St_AllelePeakRect& r : rects) labelled.insert(r.Peak->Dye);
    EXPECT_EQ(labelled, row.labelled);
    ExpectNoLabelOverAnother(rects);
  }
}

TEST(AlleleLabels, LinesToLowerRowsPassBehindTheBoxesAbove) {
  // All labels, two dyes at one size: the second dye's line runs down past the first dye's box
  // to its own row, and must not be drawn over that box.
  ConfigGuard config;
  FragConfig.IsUseMaxLabelLayer = false;
  FragConfig.IsShowAllAlleleLabels = true;
  FragConfig.IsShowLociboxWithMultiline = false;
  FragConfig.PeakLabelPosition = 0;
  Scene s;
  s.Peak(0, 110.0f, "10");
  s.Peak(1, 110.0f, "11");
  s.Peak(2, 110.1f, "12");
  std::vector<St_AllelePeakRect> rects;
  auto ctx = s.Ctx();
  DrawAlleleLabels(ctx, s.scene, rects);
  ASSERT_EQ(rects.size(), 3u);
  std::vector<ui::DRect> boxes;  // the boxes drawn so far
  int crossings = 0;
  for (const ui::DisplayItem& item : s.list.items()) {
    if (auto* r = std::get_if<ui::dl::Rect>(&item)) boxes.push_back(r->r);
    if (auto* l = std::get_if<ui::dl::Line>(&item))
      for (const ui::DRect& box : boxes) {
        const double top = std::min(l->a.y, l->b.y), bottom = std::max(l->a.y, l->b.y);
        if (l->a.x > box.left && l->a.x < box.right && top < box.bottom && bottom > box.top) ++crossings;
      }
  }
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(crossings, 0) << ui::describe(s.list);
}

TEST(AlleleLabels, BottomMarginIsTheBandInPixelsAtLeastThreePercent) {
  struct Row {
    const char* name;
    int chartHeight;
    int peaks;  // "AAAAA" at 110 bp, up to three side by side
    int margin;
    bool marked;
  } rows[] = {
      // One row of boxes needs 16 + 1 pixels and a pixel below its text.
      {"tall chart: held at 3 % of 2000", 2000, 1, 60, false},
      {"one row over its peak", 400, 1, 18, false},
      // Labels set beside their peaks drop 5 pixels first, for their leaders to slant.
      {"two rows of labels set aside", 400, 5, 5 + 2 * 17 + 1, false},
      // 40 % of 40 pixels leaves no row: the call is marked, the margin at 3 % (rounded up).
      {"low chart: no row, marked", 40, 1, 2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsShowAllAlleleLabels = false;
    FragConfig.IsUseMaxLabelLayer = true;
    FragConfig.MaxAlleleLabelLayer = 2;
    FragConfig.PeakLabelPosition = 0;
    Scene s;
    s.geometry.size.h = row.chartHeight;
    for (int i = 0; i < row.peaks; ++i) s.Peak(0, 110.0f, "AAAAA");
    std::vector<St_AllelePeakRect> rects;
    std::vector<St_AllelePeak*> unlabelled;
    auto ctx = s.Ctx();
    DrawAlleleLabels(ctx, s.scene, rects, &unlabelled);
    EXPECT_EQ(s.chart.margin(ui::Side::Bottom).unit, ui::MarginUnit::Pixels);
    EXPECT_DOUBLE_EQ(s.chart.margin(ui::Side::Bottom).value, row.margin);
    EXPECT_EQ(!unlabelled.empty(), row.marked);
  }
}

TEST(AlleleLabels, DeletedAndHiddenPeaksGetNoLabel) {
  ConfigGuard config;
  FragConfig.IsShowAllAlleleLabels = false;
  Scene s;
  St_AllelePeak* deleted = s.Peak(0, 105.0f, "9");
  deleted->Deleted = true;
  s.Peak(0, 108.0f, "10");
  St_AllelePeak* uncalled = s.Peak(0, 111.0f);
  s.scene.IsPeakShown = [uncalled](const St_AllelePeak* p) { return p != uncalled; };
  std::vector<St_AllelePeakRect> rects;
  auto ctx = s.Ctx();
  DrawAlleleLabels(ctx, s.scene, rects);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(std::string(rects[0].Peak->AlleleName), "10");
}

TEST(PeakColumns, WidthSelectionAndDeletedPeaks) {
  struct Row {
    const char* name;
    double xMax;  // X from 100: 20 or 200 bp over 400 pixels
    bool deleted, selected;
    int fills;  // columns drawn
    int width;
    uint32_t color;
  } rows[] = {
      {"20 px per bp: trunc(20 x 0.5) = 10", 120, false, false, 1, 10, 0xE7E3E7},
      {"2 px per bp: at least 2", 300, false, false, 1, 2, 0xE7E3E7},
      {"selected peak: aqua", 120, false, true, 1, 10, 0xFFFF00},
      {"deleted peak: no column", 120, true, false, 0, 0, 0},
      {"deleted but selected: aqua", 120, true, true, 1, 10, 0xFFFF00},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.SetX(100, row.xMax);
    s.scene.ShowSelectionMarks = false;
    St_AllelePeak* p = s.Peak(0, 110.0f, "7");
    p->Deleted = row.deleted;
    if (row.selected) s.selected.push_back(p);
    auto ctx = s.Ctx();
    DrawPeakColumns(ctx, s.scene);
    const std::vector<Fill> fills = Fills(s.list);
    ASSERT_EQ(int(fills.size()), row.fills);
    if (row.fills == 0) continue;
    EXPECT_EQ(int(fills[0].r.width()), row.width);
    EXPECT_EQ(fills[0].color, ui::Color::fromTColor(row.color));
    EXPECT_EQ(fills[0].r.top, s.geometry.plot.top);
    EXPECT_EQ(fills[0].r.bottom, s.geometry.plot.bottom);
  }
  Scene s;
  St_AllelePeak* p = s.Peak(0, 110.0f, "7");
  p->Deleted = true;
  s.selected.push_back(p);
  std::vector<St_AllelePeakRect> rects;
  auto ctx = s.Ctx();
  DrawAlleleLabels(ctx, s.scene, rects);
  EXPECT_TRUE(rects.empty()) << "a deleted peak never gets a label";
}

TEST(PeakColumns, SelectionTriangleAndMarkedSite) {
  Scene s;
  St_AllelePeak* p = s.Peak(0, 110.0f, "7");
  s.selected.push_back(p);
  ClLocus* m = s.Marker("D3", 0, {112.0f});
  struct Row {
    const char* name;
    St_Allele* bin;
    std::string label;
  } rows[] = {
      {"free site: its size", nullptr, "115.0"},
      {"site linked to a bin: the bin's name", m->GetAt(0), "112"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    s.list.clear();
    St_PeakSite site;
    site.Position = 1150;
    if (row.bin) site.LinkToAllele(row.bin);
    s.scene.CurrentSite = &site;
    auto ctx = s.Ctx();
    DrawPeakColumns(ctx, s.scene);
    EXPECT_EQ(Count<ui::dl::Polygon>(s.list), 2) << "one triangle for the peak, one for the site";
    EXPECT_TRUE(HasText(s.list, row.label)) << ui::describe(s.list);
  }
  // The peak's triangle: apex 16 above the plot bottom at its X pixel (200).
  for (const ui::DisplayItem& item : s.list.items())
    if (auto* poly = std::get_if<ui::dl::Polygon>(&item)) {
      EXPECT_EQ(poly->points[0].x, 200);
      EXPECT_EQ(poly->points[0].y, s.geometry.plot.bottom - 16);
      break;
    }
}

TEST(MarkerBars, BarsTicksAndScaleMarks) {
  struct Row {
    const char* name;
    std::vector<float> bins;
    bool barDrawn;
    int tickFills;  // two strips per bin in view
  } rows[] = {
      {"marker inside the view", {104.0f, 108.0f, 112.0f}, true, 6},
      // Cut at the right edge the bar is 20 pixels wide, less than "D8S1179" (42).
      {"bar too narrow at the edge: ticks only", {120.0f, 124.0f}, false, 2},
      {"marker without bins: nothing", {}, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsShowLociboxWithMultiline = false;
    Scene s;
    ClLocus* m = s.Marker("D8S1179", 0, row.bins);
    m->LowerBoundary = row.bins.empty() ? -1.0f : row.bins[0] - 1.0f;
    s.scales = {3};
    auto ctx = s.Ctx();
    DrawMarkerBars(ctx, s.scene);
    EXPECT_EQ(HasText(s.list, "D8S1179"), row.barDrawn) << ui::describe(s.list);
    EXPECT_EQ(HasText(s.list, "X3"), row.barDrawn);
    EXPECT_EQ(int(Fills(s.list).size()), row.tickFills);
  }
}

TEST(MarkerBars, BarsOfDyesThatOverlapStandInRows) {
  struct Row {
    const char* name;
    bool multiline;
    float secondMarkerAt;
    bool rows;
  } rows[] = {
      // AMEL over D19S433 in one row, half of each hidden under the other.
      {"two dyes over the same sizes", false, 104.0f, true},
      {"two dyes apart: one row", false, 114.0f, false},
      {"the multi-line setting", true, 114.0f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsShowLociboxWithMultiline = row.multiline;
    Scene s;
    s.Marker("AMEL", 0, {104.0f, 106.0f});
    s.Marker("D19S433", 1, {row.secondMarkerAt, row.secondMarkerAt + 2});
    EXPECT_EQ(UseMarkerRows(s.scene), row.rows);
    std::vector<St_MarkerBarRect> bars;
    auto ctx = s.Ctx();
    DrawMarkerBars(ctx, s.scene, &bars);
    ASSERT_EQ(bars.size(), 2u);
    for (size_t i = 0; i < bars.size(); ++i)
      for (size_t j = i + 1; j < bars.size(); ++j)
        EXPECT_FALSE(Intersect(bars[i].Rect, bars[j].Rect)) << bars[i].Marker->MarkerTitle << " over " << bars[j].Marker->MarkerTitle;
    // The top margin and the axis room hold the highest bar inside the chart.
    const ui::Chart::Margin top = s.chart.margin(ui::Side::Top);
    const int highest = std::min_element(bars.begin(), bars.end(), [](auto& a, auto& b) { return a.Rect.top < b.Rect.top; })->Rect.top;
    const double room = s.geometry.axis(ui::AxisId::Top).room +
                        (top.unit == ui::MarginUnit::Pixels ? top.value : top.value * s.geometry.size.h / 100);
    EXPECT_GE(room, s.geometry.plot.top - highest);
  }
}

TEST(MarkerBars, ANameStaysInsideItsOwnBar) {
  // Markers of one dye in one row. A name is drawn inside its own bar, on the part no bar drawn
  // after it covers; a longer one is cut at its end there, or left out when not even the dots fit.
  struct Row {
    const char* name;
    double xmin, xmax;
    bool barOverOthers;
    std::vector<std::string> shown;
  } rows[] = {
      // 20 pixels a bp: the bars hold their names; AMEL lies left of the view.
      {"zoomed in", 100, 120, false, {"D3S1358", "TH01"}},
      // 4 pixels a bp: AMEL's bar holds its name, D3S1358's 36 pixels hold only "D3...".
      {"a bar narrower than its name", 90, 190, false, {"AMEL", "D3...", "TH01"}},
      // 0.8 pixels a bp: no bar holds even the dots, so no name spills out of its bar.
      {"the whole run", 0, 500, false, {}},
      // FGA's bar, drawn last, covers D3S1358's right part and the start of TH01's: their names
      // keep to the parts left in sight, and FGA's sits on its own bar over theirs.
      {"a bar over its neighbours", 100, 120, true, {"D3S1358", "TH01", "FGA"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsShowLociboxWithMultiline = false;
    Scene s;
    s.SetX(row.xmin, row.xmax);
    s.Marker("AMEL", 0, {95.0f, 97.0f});
    s.Marker("D3S1358", 0, {104.0f, 108.0f});
    s.Marker("TH01", 0, {113.0f, 117.0f});
    if (row.barOverOthers) s.Marker("FGA", 0, {107.5f, 108.5f});
    std::vector<St_MarkerBarRect> bars;
    auto ctx = s.Ctx();
    DrawMarkerBars(ctx, s.scene, &bars);
    std::vector<std::string> shown;
    for (const auto& t : s.list.texts()) {
      shown.push_back(t.text);
      const double right = t.at.x + s.metrics.width(t.font, t.text);
      // The bars are listed as drawn: the last one under the text is the one seen there.
      const St_MarkerBarRect* top = nullptr;
      for (const St_MarkerBarRect& bar : bars)
        if (t.at.x < bar.Rect.right && right > bar.Rect.left) top = &bar;
      ASSERT_NE(top, nullptr) << t.text << " lies on a bar";
      const St_MarkerBarRect& own = *top;
      const std::string name = own.Marker->MarkerTitle;
      EXPECT_GE(t.at.x, own.Rect.left + 1) << t.text;
      EXPECT_LE(right, own.Rect.right - 1) << t.text;
      const bool cut = t.text.size() > 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0 &&
                       name.compare(0, t.text.size() - 3, t.text, 0, t.text.size() - 3) == 0;
      EXPECT_TRUE(t.text == name || cut) << t.text << " is " << name << " or its start";
    }
    EXPECT_EQ(shown, row.shown);
  }
}

TEST(MarkerBars, BarSitsAboveTheAxisLabels) {
  Scene s;
  ClLocus* m = s.Marker("vWA", 1, {105.0f, 109.0f});
  ui::IRect rect;
  auto ctx = s.Ctx();
  ASSERT_TRUE(DrawMarkerBar(ctx, &s.chart, ui::AxisId::Top, m, &rect, false, true, true));
  // Boundaries 102.5 .. 111.5 (the bins and 2 bp); gap 13 + 4 above the plot, bar 13 + 2 high.
  EXPECT_EQ(rect, (ui::IRect{50, 30 - 17 - 15, 230, 30 - 17}));
  s.chart.axis(ui::AxisId::Top).setLabelsVisible(false);
  s.list.clear();
  ASSERT_TRUE(DrawMarkerBar(ctx, &s.chart, ui::AxisId::Top, m, &rect, false, true, true));
  EXPECT_EQ(rect.bottom, 30 - 2) << "without axis labels the bar sits on the plot";
  EXPECT_FALSE(DrawMarkerBar(ctx, nullptr, ui::AxisId::Top, m, &rect, false, true, true));
}

TEST(BaseLetters, OneLetterPerPeakAndNoneForOrange) {
  Scene s;
  s.scene.StandardDye = 3;
  s.Peak(0, 105.0f);
  s.Peak(1, 106.0f);
  s.Peak(2, 107.0f);
  s.Peak(3, 108.0f);
  s.Peak(4, 109.0f);
  St_AllelePeak* deleted = s.Peak(0, 111.0f);
  deleted->Deleted = true;
  auto ctx = s.Ctx();
  DrawBaseLetters(ctx, s.scene);
  std::string letters;
  for (const auto& t : s.list.texts()) letters += t.text;
  EXPECT_EQ(letters, "GAC");
  s.selected.push_back(deleted);
  s.list.clear();
  DrawBaseLetters(ctx, s.scene);
  EXPECT_EQ(s.list.texts().size(), 4u) << "a deleted peak shows its letter while selected";
}

TEST(PeakLabelsOnTrace, LabelsAtThePeaksAvoidEachOther) {
  ConfigGuard config;
  FragConfig.PeakLabelPosition = 0;
  FragConfig.IsShowPeakLabelSize = true;
  FragConfig.IsShowPeakLabelHeight = true;
  Scene s;
  s.sample.AlleleData.Data.GetMatrix()->Resize(5, 1300);
  s.sample.AlleleData.Data.At(0, 1100) = 500;
  s.sample.AlleleData.Data.At(0, 1102) = 500;
  s.Peak(0, 110.0f, "", 500);
  s.Peak(0, 110.2f, "", 500);
  auto ctx = s.Ctx();
  DrawPeakLabelsOnTrace(ctx, s.scene);
  std::vector<double> boxTops;
  for (const ui::DisplayItem& item : s.list.items())
    if (auto* r = std::get_if<ui::dl::Rect>(&item)) boxTops.push_back(r->r.top);
  ASSERT_EQ(boxTops.size(), 2u);
  EXPECT_LT(boxTops[1], boxTops[0]) << "the second label moves up past the first";
  EXPECT_TRUE(HasText(s.list, "110.0"));
  EXPECT_TRUE(HasText(s.list, "500"));

  FragConfig.PeakLabelPosition = 2;
  s.list.clear();
  DrawPeakLabelsOnTrace(ctx, s.scene);
  EXPECT_TRUE(s.list.empty()) << "labels in the band under the plot are drawn there instead";
}

TEST(AlleleLabels, LabelsShrinkToTheFloorBeforeACallGoesUnlabelled) {
  // Text metrics that follow the point size (0.75 of it per character, 1.5 of it high), so a
  // smaller font gives the band more rows. Calls in one place with room for many layers: the set
  // size where all fit, a smaller one where only that fits, and 7 points with marks where not
  // even that is enough. No label is ever drawn below 7 points.
  struct ScaledMetrics : ui::TextMetrics {
    double width(const ui::FontSpec& f, const std::string& t) const override { return 0.75 * f.size * double(t.size()); }
    double height(const ui::FontSpec& f, const std::string&) const override { return 1.5 * f.size; }
  } scaled;
  struct Row {
    const char* name;
    int calls;
    int setPoints;
    bool shrinks;  // drawn below the set size
    bool marked;   // some calls without a label (then at the floor)
  } rows[] = {
      {"a few calls keep the set size", 3, 12, false, false},
      {"a crowd the set size cannot hold shrinks", 24, 12, true, false},
      {"a crowd that 7 points cannot hold is marked at 7 points", 80, 12, true, true},
      {"the default size shrinks no further than 7 points", 80, 8, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConfigGuard config;
    FragConfig.IsUseMaxLabelLayer = true;
    FragConfig.MaxAlleleLabelLayer = 40;
    FragConfig.IsShowAllAlleleLabels = false;
    FragConfig.IsAlleleLabelLarger = false;
    FragConfig.PeakLabelPosition = 0;
    Scene s;
    s.scene.LabelFontSize = row.setPoints;
    std::set<std::string> names;
    for (int i = 0; i < row.calls; ++i) {
      const std::string name = "v" + std::to_string(10 + i);
      names.insert(name);
      s.Peak(0, 110.0f, name.c_str());
    }
    std::vector<St_AllelePeakRect> rects;
    std::vector<St_AllelePeak*> unlabelled;
    ui::ChartDrawContext ctx(s.list, scaled, s.geometry, s.chart);
    DrawAlleleLabels(ctx, s.scene, rects, &unlabelled);
    // The point size each label text is drawn in.
    std::vector<int> sizes;
    int font = 0;
    for (const ui::DisplayItem& item : s.list.items()) {
      if (auto* f = std::get_if<ui::dl::SetFont>(&item)) font = f->font.size;
      if (auto* t = std::get_if<ui::dl::Text>(&item); t && names.count(t->text)) sizes.push_back(font);
    }
    ASSERT_EQ(sizes.size(), rects.size());
    EXPECT_EQ(rects.size() + unlabelled.size(), size_t(row.calls));
    EXPECT_EQ(!unlabelled.empty(), row.marked) << rects.size() << " drawn, " << unlabelled.size() << " marked";
    ExpectNoLabelOverAnother(rects);
    for (int size : sizes) {
      EXPECT_GE(size, 7) << "the floor";
      EXPECT_EQ(size < row.setPoints, row.shrinks) << size << " points";
      if (row.marked) {
        EXPECT_EQ(size, 7) << "marks only once the floor is reached";
      }
    }
  }
}
