// OverlayChartRulesTest.cpp: the overlay chart's X mapping, Y scaling, summary colours, mode and
// dye buttons, mouse read-out and gel image, as tables.
#include <gtest/gtest.h>

#include <vector>

#include "charts/headless/DyeColors.h"
#include "charts/headless/OverlayChartRules.h"
#include "core/ClMatrix.h"

namespace {

// A plot at (left, top) of w x h pixels with the given X and left-axis ranges.
ui::PlotGeometry Geometry(int left, int top, int w, int h, double x0, double x1, double y0, double y1,
                          bool inverted = false) {
  ui::PlotGeometry g;
  g.size = {left + w + 10, top + h + 20};
  g.plot = {left, top, left + w, top + h};
  g.axes[size_t(ui::AxisId::Bottom)] = {x0, x1, false, true};
  g.axes[size_t(ui::AxisId::Left)] = {y0, y1, inverted, true};
  return g;
}

TEST(OverlayChartRules, SizeAndX) {
  EXPECT_EQ(OverlayXToSize(152.39), 1523);
  EXPECT_DOUBLE_EQ(OverlaySizeToX(1523), 152.3);
  EXPECT_EQ(OverlayXToSize(-0.19), -1) << "toward zero";
  EXPECT_EQ(OverlayXToSize(0.0), 0);
}

TEST(OverlayChartRules, YScalingTable) {
  std::vector<float> wide(100), low(100), other(40);
  for (int j = 0; j < 100; ++j) {
    wide[size_t(j)] = float(j * 1000 / 99);
    low[size_t(j)] = float(100 + j);
  }
  for (int j = 0; j < 40; ++j) other[size_t(j)] = 5000;
  struct Case {
    const char* name;
    std::vector<St_OverlayRow> rows;
    int first, last, height;
    double lowest, highest;
  };
  const Case cases[] = {
      {"values 0..1000 in 300 pixels", {{wide.data(), 100}}, 0, 100, 300, -100, 1099},
      {"below 500: top 500, bottom lowered by an eighth of the span", {{low.data(), 100}}, 0, 100, 300,
       91 - (500 - 91) * 0.125, 500},
      {"a plot without height takes a fifth of the range", {{wide.data(), 100}}, 0, 100, 0, -100, 200 * 1.5 + 1000},
      {"only the points inside the X range count", {{wide.data(), 100}, {other.data(), 40}}, 50, 100, 300,
       505 - 49, 1000 + (495 * 20 / 300) * 1.5},
      {"a null row adds nothing", {{nullptr, 0}, {wide.data(), 100}}, 0, 100, 300, -100, 1099},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double lo = 0, hi = 0;
    ASSERT_TRUE(OverlayScaleY(c.rows, c.first, c.last, c.height, lo, hi));
    EXPECT_DOUBLE_EQ(lo, c.lowest);
    EXPECT_DOUBLE_EQ(hi, c.highest);
  }
  double lo = 7, hi = 8;
  EXPECT_FALSE(OverlayScaleY({}, 0, 10, 300, lo, hi));
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);
}

TEST(OverlayChartRules, SummaryColorsTable) {
  struct Case {
    const char* name;
    uint32_t dye, mean, max;
  };
  const Case cases[] = {
      {"blue keeps its colour, the maximum at half value", 0xFF0000, 0xFF0000, 0x800000},
      {"black (yellow drawn) is lifted to value 120, the maximum stays black", DyeDrawColors[2], 0x787878, 0x000000},
      {"a dark red: mean at value 120, maximum at half of 48", 0x000030, 0x000078, 0x000018},
      {"green (value 128) stays", 0x008000, 0x008000, 0x004000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t mean = 1, max = 1;
    OverlaySummaryColors(c.dye, mean, max);
    EXPECT_EQ(mean, c.mean);
    EXPECT_EQ(max, c.max);
  }
}

TEST(OverlayChartRules, ModeAndDyeButtons) {
  std::vector<int> modes{0};
  std::vector<int> images;
  for (int k = 0; k < 3; ++k) {
    modes.push_back(NextOverlayMode(modes.back()));
    images.push_back(OverlayModeImage(k));
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(images, (std::vector<int>{7, 8, 9})) << "after the six dyes' images and the all-dyes one";
  struct Case {
    std::vector<bool> checked;
    int next;
  };
  const Case cases[] = {
      {{}, -1}, {{true, false, false}, 1}, {{false, true, false}, 2}, {{false, false, true}, 0}, {{false, false}, -1},
      {{true}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NextShownDyeEntry(c.checked), c.next) << ::testing::PrintToString(c.checked);
}

TEST(OverlayChartRules, MouseLabelTable) {
  // Plot 100..400 wide over X 100..200, 0..200 high over Y 0..4000.
  const ui::PlotGeometry g = Geometry(100, 0, 300, 200, 100, 200, 0, 4000);
  struct Case {
    int mode, x, y;
    const char* text;
  };
  const Case cases[] = {
      {0, 257, 108, "152.3/1840"},  // X 152.33, Y 1840
      {1, 100, 200, "100.0/0"},
      {2, 257, 108, ""},
      {0, 99, 108, ""},   // left of the plot: X below the range
      {0, 257, 201, ""},  // below: Y negative
  };
  for (const Case& c : cases) EXPECT_EQ(OverlayMouseLabel(g, c.mode, c.x, c.y), c.text) << c.x << "," << c.y;
  ui::PlotGeometry flat = g;
  flat.plot.right = flat.plot.left;
  EXPECT_EQ(OverlayMouseLabel(flat, 0, 257, 108), "");
}

// n samples of 3 dyes over 1000 points: dye 0 holds the point index / 4 (0..249.75).
std::vector<DynMatrix> Traces(int n, int dyes = 3) {
  std::vector<DynMatrix> out(static_cast<size_t>(n));
  for (DynMatrix& m : out) {
    m.GetMatrix()->Resize(dyes, 1000);
    for (int j = 0; j < 1000; ++j) m.At(0, j) = j / 4.0f;
  }
  return out;
}

TEST(OverlayChartRules, GelImage) {
  std::vector<DynMatrix> data = Traces(10);
  std::vector<const DynMatrix*> traces;
  for (const DynMatrix& m : data) traces.push_back(&m);
  // 10 samples: the left axis runs 1..11 inverted, one 10-pixel band per sample; X 0..100 over
  // 200 pixels, so pixel column c shows point 5 c.
  const ui::PlotGeometry g = Geometry(20, 5, 200, 100, 0, 100, 1, 11, true);
  const ui::RgbImage full = ComputeOverlayGel(traces, g, 0, 100, 0, 255, 1000);
  ASSERT_EQ(full.w, 200);
  ASSERT_EQ(full.h, 100);
  // Grey scale 100: the whole range onto 0..255 (blue at point 5 c has value 1.25 c).
  struct Px {
    int x, y;
    uint32_t rgb;
  };
  for (const Px& p : std::vector<Px>{{0, 0, 0x000000}, {100, 3, 0x00007D}, {199, 99, 0x0000F9}, {40, 55, 0x000032}})
    EXPECT_EQ(full.at(p.x, p.y), p.rgb) << p.x << "," << p.y;
  // Grey scale 10: everything above a tenth of the range (25.5) is at full brightness.
  const ui::RgbImage tenth = ComputeOverlayGel(traces, g, 0, 10, 0, 255, 1000);
  EXPECT_EQ(tenth.at(100, 3), 0x0000FFu);
  EXPECT_EQ(tenth.at(21, 3), 0x0000FFu);  // value 26.25
  EXPECT_EQ(tenth.at(10, 3), 0x00007Du);  // value 12.5: half
  // Yellow is shown yellow in the gel.
  for (DynMatrix& m : data)
    for (int j = 0; j < 1000; ++j) m.At(2, j) = 255;
  EXPECT_EQ(ComputeOverlayGel(traces, g, 2, 100, 0, 255, 1000).at(50, 50), 0xFFFF00u);
  // All dyes: the mix of blue (1.25 c) and yellow (255).
  const ui::RgbImage mixed = ComputeOverlayGel(traces, g, -1, 100, 0, 255, 1000);
  EXPECT_NE(mixed.at(150, 50), 0u);
  // A sample with too few dye rows draws nothing in its band; the others still draw.
  std::vector<DynMatrix> thin = Traces(10);
  thin[3].GetMatrix()->Resize(2, 1000);  // a fresh allocation: dye 0 filled again
  for (int j = 0; j < 1000; ++j) thin[3].At(0, j) = j / 4.0f;
  std::vector<const DynMatrix*> withThin;
  for (const DynMatrix& m : thin) withThin.push_back(&m);
  const ui::RgbImage skipped = ComputeOverlayGel(withThin, g, 2, 100, 0, 255, 1000);
  EXPECT_EQ(skipped.at(150, 35), 0u) << "band of sample 4";
  EXPECT_EQ(skipped.at(150, 25), 0u) << "dye 2 of the others is 0";
  EXPECT_EQ(ComputeOverlayGel(withThin, g, 0, 100, 0, 255, 1000).at(100, 35), 0x00007Du);
  // A trace shorter than the plot stops its row at its end.
  std::vector<DynMatrix> shortOne = Traces(1);
  shortOne[0].GetMatrix()->Resize(3, 100);
  for (int j = 0; j < 100; ++j) shortOne[0].At(0, j) = 200;
  const ui::RgbImage cut = ComputeOverlayGel({&shortOne[0]}, Geometry(0, 0, 200, 100, 0, 100, 1, 2, true), 0, 100,
                                             0, 255, 1000);
  EXPECT_NE(cut.at(19, 50), 0u);
  EXPECT_EQ(cut.at(20, 50), 0u);
  // Nothing to draw: a black plot.
  const ui::RgbImage empty = ComputeOverlayGel(traces, g, 0, 100, 5, 5, 1000);
  EXPECT_EQ(empty.w, 200);
  EXPECT_EQ(empty.at(100, 50), 0u);
  EXPECT_EQ(ComputeOverlayGel({}, g, 0, 100, 0, 255, 1000).at(100, 50), 0u);
}

}  // namespace
