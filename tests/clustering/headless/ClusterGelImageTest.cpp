// ClusterGelImageTest.cpp: gel lanes from trace columns: dye colours, mixing, pixel windows and
// the grey scale.
#include <gtest/gtest.h>

#include "clustering/headless/ClusterGelImage.h"

namespace {

// One lane (stepY 10, first line at 5: rows 1..9) over a 3-dye trace whose columns are given.
struct Gel {
  ClMatrix<float> trace;
  St_ClusterGelInput in;
  Gel(int columns, int width) : trace(3, columns, 0.0f) {
    in.leafOrder = {0};
    in.traces = {&trace};
    in.gelStart = 0;
    in.gelEnd = columns;  // with width == columns pixel x shows column x
    in.minLevel = 0.0f;
    in.maxLevel = 100.0f;
    in.grayScale = 0;
    in.width = width;
    in.height = 12;
    in.firstLeafY = 5;
    in.stepY = 10.0f;
  }
  ui::Color At(int x, int y = 5) const { return BuildClusterGelImage(in).colorAt(x, y); }
};

const ui::Color kWhite{255, 255, 255};

}  // namespace

TEST(ClusterGelImage, LaneRowsAndColours) {
  struct Row {
    const char* name;
    std::vector<int> dyes;
    float blue, green, red;  // values of column 2, dyes 0, 1, 2 (red is dye 2 here: yellow)
    int gray;
    ui::Color expected;
  } rows[] = {
      {"one dye at full range", {0}, 100, 0, 0, 0, {0, 0, 255}},
      {"one dye at half range", {0}, 50, 0, 0, 0, {0, 0, 127}},
      {"green is drawn dark green", {1}, 0, 100, 0, 0, {0, 128, 0}},
      {"grey 99 saturates a hundredth", {0}, 2, 0, 0, 99, {0, 0, 255}},
      {"grey 0 keeps the whole range", {0}, 2, 0, 0, 0, {0, 0, 5}},
      {"two dyes mixed", {0, 2}, 100, 0, 100, 0, {255, 255, 255}},
      {"two dyes, one half", {0, 2}, 100, 0, 50, 0, {124, 124, 255}},
      // Weights 49: green 128 * 0.49 + yellow 255 * 0.49 = 62 + 124, each term truncated.
      {"three dyes truncate each term", {0, 1, 2}, 50, 50, 50, 0, {124, 186, 124}},
      {"three dyes at full range scale down", {0, 1, 2}, 100, 100, 100, 0, {169, 255, 169}},
      {"no dye leaves the lane blank", {}, 100, 0, 0, 0, kWhite},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Gel g(5, 5);
    for (int d : r.dyes) g.in.selectDye[d] = 1;
    g.trace.At(0, 2) = r.blue;
    g.trace.At(1, 2) = r.green;
    g.trace.At(2, 2) = r.red;
    g.in.grayScale = r.gray;
    EXPECT_EQ(g.At(2), r.expected);
    if (!r.dyes.empty()) {
      EXPECT_EQ(g.At(0), (ui::Color{0, 0, 0}));
    }
  }
}

TEST(ClusterGelImage, RowBoundsAndSkippedLanes) {
  Gel g(5, 5);
  g.in.selectDye[0] = 1;
  const ui::RgbImage image = BuildClusterGelImage(g.in);
  EXPECT_EQ(image.colorAt(0, 0), kWhite);  // trunc(5 - 5) + 1 = 1 is the first row
  EXPECT_EQ(image.colorAt(0, 1), (ui::Color{0, 0, 0}));
  EXPECT_EQ(image.colorAt(0, 9), (ui::Color{0, 0, 0}));  // trunc(5 + 5) - 1
  EXPECT_EQ(image.colorAt(0, 10), kWhite);
  // A lane whose trace is missing stays white; so does a lane below the image.
  g.in.traces = {nullptr};
  EXPECT_EQ(BuildClusterGelImage(g.in).colorAt(0, 5), kWhite);
}

TEST(ClusterGelImage, PixelWindows) {
  // 100 columns over 10 pixels: each pixel shows the largest value of the columns it spans.
  Gel wide(101, 10);
  wide.in.selectDye[0] = 1;
  wide.in.gelEnd = 100;
  wide.trace.At(0, 34) = 100;  // pixel 3 covers columns 30 - 4 .. 30 + 5
  EXPECT_EQ(wide.At(3), (ui::Color{0, 0, 255}));
  EXPECT_EQ(wide.At(4), (ui::Color{0, 0, 0}));
  wide.trace.At(0, 34) = 0;
  wide.trace.At(0, 26) = 100;
  EXPECT_EQ(wide.At(3), (ui::Color{0, 0, 255}));
  EXPECT_EQ(wide.At(2), (ui::Color{0, 0, 0}));  // columns 16 .. 25
  // A window narrower than the image repeats each column to the right.
  Gel narrow(5, 20);
  narrow.in.selectDye[0] = 1;
  narrow.in.gelEnd = 4;
  narrow.trace.At(0, 1) = 100;
  EXPECT_EQ(narrow.At(4), (ui::Color{0, 0, 0}));  // column trunc(4 * 4 / 20) = 0
  EXPECT_EQ(narrow.At(5), (ui::Color{0, 0, 255}));
  EXPECT_EQ(narrow.At(9), (ui::Color{0, 0, 255}));
  EXPECT_EQ(narrow.At(10), (ui::Color{0, 0, 0}));
  // A trace shorter than the window ends its lane.
  Gel shortTrace(3, 10);
  shortTrace.in.selectDye[0] = 1;
  shortTrace.in.gelEnd = 9;
  EXPECT_EQ(shortTrace.At(3), (ui::Color{0, 0, 0}));  // column 2, the last
  EXPECT_EQ(shortTrace.At(4), kWhite);
}

TEST(ClusterGelImage, DyeColoursAndHint) {
  EXPECT_EQ(GrayScaleHint(89), "Gray Scale 11%");
  EXPECT_EQ(GrayScaleHint(0), "Gray Scale 100%");
  EXPECT_EQ(GelDyeColor(4), (ui::Color{255, 128, 0}));
  EXPECT_EQ(GelDyeColor(2), (ui::Color{255, 255, 0}));
}
