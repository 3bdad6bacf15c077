// ClQcGelImageTest.cpp: the QC plot's rows, value range and gel image on three synthetic
// samples, the row under the mouse, the hint and the row list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/headless/ClQcGelImage.h"
#include "charts/headless/ColorMath.h"
#include "charts/headless/DyeColors.h"
#include "core/ClMatrix.h"
#include "ui/core/chart/chart.h"
#include "ui/core/chart/chart_layout.h"
#include "ui/core/text_metrics.h"

namespace {

// Four dyes over 100 scans: dye 0 ramps 1, 11, 21 .. 991; dye 1 ramps down 991 .. 1; dyes 2
// and 3 read 1. Rows start at scan 20.
std::unique_ptr<DynMatrix> Ramp() {
  auto m = std::make_unique<DynMatrix>();
  m->GetMatrix()->Resize(4, 100);
  for (int k = 0; k < 100; ++k) {
    m->At(0, k) = float(1 + 10 * k);
    m->At(1, k) = float(1 + 10 * (99 - k));
    m->At(2, k) = 1;
    m->At(3, k) = 1;
  }
  return m;
}

// A plot of width x 30 pixels at the origin: X 0 .. xMax on the bottom axis, rows 0.5 .. 3.5
// inverted, so row r (0-based) fills y 10 r .. 10 r + 9.
ui::PlotGeometry Plot(int width, double xMax) {
  ui::PlotGeometry g;
  g.size = {width, 30};
  g.plot = {0, 0, width, 30};
  g.horizontal = ui::AxisId::Bottom;
  g.axes[size_t(ui::AxisId::Bottom)] = {0, xMax, false, true, 10, 0};
  g.axes[size_t(ui::AxisId::Left)] = {0.5, 3.5, true, true, 1, 0};
  return g;
}

struct ThreeSamples {
  std::vector<std::unique_ptr<DynMatrix>> matrices;
  int samples[3] = {};
  ClQcGelImage rows;
  ThreeSamples() {
    for (int i = 0; i < 3; ++i) {
      matrices.push_back(Ramp());
      rows.AddRow(&samples[i], matrices.back().get(), 20, 100, "S" + std::to_string(i + 1) + ".fsa");
    }
  }
};

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

TEST(ClQcGelImage, RowsKeepTheValueRangeOfTheirValidScans) {
  ThreeSamples s;
  EXPECT_EQ(s.rows.GetRowCount(), 3);
  EXPECT_EQ(s.rows.GetDyeRows(), 4);
  EXPECT_EQ(s.rows.GetColumns(), 100);
  // Scans 20 .. 99 only: dye 1 reaches 991 - 200 at scan 20, dye 0 991 at scan 99.
  EXPECT_FLOAT_EQ(s.rows.GetLowest(), 1.0f);
  EXPECT_FLOAT_EQ(s.rows.GetHighest(), 991.0f);
  EXPECT_EQ(s.rows.RowEnd(0), 100);

  ClQcGelImage cut;
  DynMatrix short_;
  short_.GetMatrix()->Resize(1, 10);
  for (int k = 0; k < 10; ++k) short_.At(0, k) = 0.25f;
  cut.AddRow(nullptr, &short_, 0, 5000, "short");
  EXPECT_EQ(cut.RowEnd(0), 10) << "the end is cut to the matrix";
  EXPECT_FLOAT_EQ(cut.GetLowest(), 1.0f) << "a lowest value below 1 becomes 1";

  s.rows.Clear();
  EXPECT_EQ(s.rows.GetRowCount(), 0);
  EXPECT_FLOAT_EQ(s.rows.GetLowest(), 100.0f);
  EXPECT_FLOAT_EQ(s.rows.GetHighest(), 0.0f);
}

TEST(ClQcGelImage, TracesAreReadOnceWhenTheRangeOrTheImageIsFirstAskedFor) {
  const int64_t before = ClQcGelImage::RowsRead();
  ThreeSamples s;
  EXPECT_EQ(s.rows.GetRowCount(), 3);
  EXPECT_EQ(s.rows.GetColumns(), 100);
  EXPECT_EQ(s.rows.RowEnd(2), 100);
  EXPECT_EQ(s.rows.HintText(0), "  1. -  S1.fsa   ");
  EXPECT_EQ(ClQcGelImage::RowsRead(), before) << "rows, columns and names read no trace";

  St_QcPaintOptions options;
  options.dyes = {0};
  EXPECT_FALSE(s.rows.Paint(Plot(100, 100), 1.0, options).image.isNull());
  EXPECT_EQ(ClQcGelImage::RowsRead(), before + 3);
  EXPECT_FLOAT_EQ(s.rows.GetHighest(), 991.0f);
  s.rows.Paint(Plot(100, 100), 1.0, options);
  EXPECT_EQ(ClQcGelImage::RowsRead(), before + 3) << "read once";

  // A row added later is read on its own; the noise level set before it is read is not undone.
  DynMatrix high;
  *high.GetMatrix() = ClMatrix<float>(4, 100, 5000.0f);
  s.rows.AddRow(nullptr, &high, 0, 100, "high.fsa");
  s.rows.SetLowest(300);
  EXPECT_EQ(ClQcGelImage::RowsRead(), before + 4);
  EXPECT_FLOAT_EQ(s.rows.GetLowest(), 300.0f);
  EXPECT_FLOAT_EQ(s.rows.GetHighest(), 5000.0f);

  s.rows.Clear();
  EXPECT_FLOAT_EQ(s.rows.GetHighest(), 0.0f);
  EXPECT_EQ(ClQcGelImage::RowsRead(), before + 4);
}

TEST(ClQcGelImage, ALowerValueNeverRaisesTheHighest) {
  // Each value either lowers the lowest or may raise the highest, never both: a row that falls
  // below the starting lowest (100) all the way leaves the highest where it was.
  struct Row {
    const char* name;
    std::vector<std::vector<float>> rows;  // one dye per sample, in order
    float lowest, highest;
  } cases[] = {
      {"falling below the start", {{90, 80, 70}}, 70, 0},
      {"rising below the start", {{70, 80, 90}}, 70, 90},
      {"the first value is the highest", {{95, 20, 40}}, 20, 40},
      {"a second row above the first's lowest", {{90, 80}, {85, 60}}, 60, 85},
      {"an ordinary run", {{300, 5, 4000, 12}}, 5, 4000},
      {"below 1 the lowest stops at 1 after each row", {{0.5f, 0.25f}, {0.75f, 0.9f}}, 1, 0.9f},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DynMatrix> matrices(c.rows.size());
    ClQcGelImage rows;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      matrices[i].GetMatrix()->Resize(1, int(c.rows[i].size()));
      for (size_t k = 0; k < c.rows[i].size(); ++k) matrices[i].At(0, int(k)) = c.rows[i][k];
      rows.AddRow(nullptr, &matrices[i], 0, int(c.rows[i].size()), "r");
    }
    EXPECT_FLOAT_EQ(rows.GetLowest(), c.lowest);
    EXPECT_FLOAT_EQ(rows.GetHighest(), c.highest);
  }
}

TEST(ClQcGelImage, GreyPositionsMapTheValueRangeOntoLevels) {
  ThreeSamples s;
  struct Row {
    const char* name;
    int position;
    int x;  // scan under the pixel column
    int level;
  };
  // Dye 0 alone in grey on black, from its baseline in the row (the median of scans 20 .. 99,
  // 601) over the whole range 1 .. 991: level = (v - 601) x 255 / (990 x g).
  const Row rows[] = {
      {"100: below the baseline is black", 100, 0, 0},
      {"100: the baseline is black", 100, 60, 0},
      {"100: the highest value", 100, 99, 100},
      {"50: a twentieth of the range over the baseline is half way", 50, 65, 129},
      {"50: a tenth of the range saturates", 50, 70, 255},
      {"50: everything above stays saturated", 50, 90, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_QcPaintOptions options;
    options.grayPosition = row.position;
    options.dyes = {0};
    options.singleColorInGray = true;
    const St_QcImage image = s.rows.Paint(Plot(100, 100), 1.0, options);
    ASSERT_FALSE(image.image.isNull());
    EXPECT_EQ(image.image.at(row.x, 5), Rgb(row.level, row.level, row.level));
    EXPECT_EQ(image.image.at(row.x, 25), image.image.at(row.x, 5)) << "every row is drawn";
  }
}

TEST(ClQcGelImage, BackgroundAndColoursFollowTheSettings) {
  ThreeSamples s;
  struct Row {
    const char* name;
    std::vector<int> dyes;
    bool gray, backWhite;
    uint32_t background;  // beyond the 100 scans of the rows
    uint32_t at90;        // dye levels at scan 90: dye 0 77, dye 1 below its baseline 0
  };
  // Dye 0 reads 901 over its baseline 601, dye 1 91 under its 401; range 990 (position 100).
  const double level0 = 300.0 * 255 / 990;
  const int32_t weights[2] = {int32_t(level0 * 100) / 255, 0};
  const uint32_t mixed = ui::Color::fromTColor(MixColors(DyeDisplayColors, weights, 2)).toRgb();
  const Row rows[] = {
      {"one dye in grey on white: dark bands", {0}, true, true, 0xFFFFFF, Rgb(178, 178, 178)},
      {"one dye in grey, back not white", {0}, true, false, 0x000000, Rgb(77, 77, 77)},
      {"one dye in its colour", {0}, false, true, 0x000000, Rgb(0, 0, 77)},
      {"no dye shown on white: filled only", {}, true, true, 0xFFFFFF, 0xFFFFFF},
      {"two dyes with both grey settings: mixed on black", {0, 1}, true, true, 0x000000, mixed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_QcPaintOptions options;
    options.grayPosition = 100;
    options.dyes = row.dyes;
    options.singleColorInGray = row.gray;
    options.grayBackWhite = row.backWhite;
    options.startMarker = false;
    // X 0 .. 200 on 200 pixels: the rows end at scan 100.
    const St_QcImage image = s.rows.Paint(Plot(200, 200), 1.0, options);
    ASSERT_FALSE(image.image.isNull());
    EXPECT_EQ(image.image.at(150, 15), row.background);
    EXPECT_EQ(image.image.at(90, 15), row.at90);
  }
}

TEST(ClQcGelImage, EachBandStartsFromItsDyesOwnBaseline) {
  // A raw run whose yellow baseline sits at 5000 while blue peaks reach 901: from the lowest
  // value of all dyes the yellow band was solid (level 212); from its own baseline it is black
  // with its peak over it, and blue keeps its levels. The noise level moves every baseline alike.
  DynMatrix m;
  m.GetMatrix()->Resize(3, 100);
  for (int k = 0; k < 100; ++k) {
    m.At(0, k) = k == 50 ? 901.0f : k == 30 ? 451.0f : 1.0f;
    m.At(1, k) = 1.0f;
    m.At(2, k) = k == 70 ? 6000.0f : 5000.0f;
  }
  int sample = 0;
  ClQcGelImage rows;
  rows.AddRow(&sample, &m, 0, 100, "raw.fsa");
  St_QcPaintOptions options;
  options.grayPosition = 100;
  options.singleColorInGray = true;
  options.startMarker = false;
  // level = (v - baseline - noise shift) x 255 / (6000 - lowest value).
  struct Row {
    const char* name;
    int dye;
    float noise;  // the lowest value the track bar sets
    int x;
    int level;
  } cases[] = {
      {"yellow baseline black", 2, 1, 10, 0},
      {"yellow peak over it", 2, 1, 70, 43},
      {"blue baseline black", 0, 1, 10, 0},
      {"blue peak", 0, 1, 50, 38},
      {"blue half peak", 0, 1, 30, 19},
      {"noise level 451: the half peak is black", 0, 451, 30, 0},
      {"noise level 451: the yellow peak over 5450 of 5549", 2, 451, 70, 25},
      {"a flat dye is black", 1, 1, 10, 0},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.name);
    rows.SetLowest(c.noise);
    options.dyes = {c.dye};
    const St_QcImage image = rows.Paint(Plot(100, 100), 1.0, options);
    ASSERT_FALSE(image.image.isNull());
    EXPECT_EQ(image.image.at(c.x, 5), Rgb(c.level, c.level, c.level));
  }
}

TEST(ClQcGelImage, NothingToPaint) {
  St_QcPaintOptions options;
  options.dyes = {0};
  ClQcGelImage empty;
  EXPECT_TRUE(empty.Paint(Plot(100, 100), 1.0, options).image.isNull()) << "no rows";

  ClQcGelImage flat;
  DynMatrix level;
  *level.GetMatrix() = ClMatrix<float>(1, 100, 5.0f);
  flat.AddRow(nullptr, &level, 0, 100, "flat");
  flat.SetLowest(float(flat.GetHighest()));
  EXPECT_TRUE(flat.Paint(Plot(100, 100), 1.0, options).image.isNull()) << "an empty value range";
}

TEST(ClQcGelImage, StartMarkersAndNarrowPeaksWhenZoomedOut) {
  ThreeSamples s;
  St_QcPaintOptions options;
  options.grayPosition = 100;
  options.dyes = {2};
  options.singleColorInGray = true;
  s.matrices[1]->At(2, 51) = 991;  // one scan high in row 2

  // 100 scans over 50 pixels: two scans per column, each column keeps the higher one.
  const St_QcImage image = s.rows.Paint(Plot(50, 100), 1.0, options);
  ASSERT_EQ(image.marks.size(), 3u);
  EXPECT_EQ(image.marks[0].x, 10) << "scan 20 at 2 scans per pixel";
  EXPECT_EQ(image.marks[1].top, 10);
  EXPECT_EQ(image.marks[1].bottom, 20);
  EXPECT_EQ(image.image.at(26, 15), Rgb(255, 255, 255)) << "the peak at scan 51 survives";
  EXPECT_EQ(image.image.at(26, 5), Rgb(0, 0, 0)) << "other rows have none";

  // Sized data: a start of scan 20 is 2 bp at an X scale of 0.1.
  const St_QcImage sized = s.rows.Paint(Plot(100, 10), 0.1, options);
  ASSERT_EQ(sized.marks.size(), 3u);
  EXPECT_EQ(sized.marks[0].x, 20);
}

TEST(ClQcGelImage, RowsThinnerThanAPixelAreDrawnOnce) {
  ThreeSamples s;
  St_QcPaintOptions options;
  options.dyes = {0};
  ui::PlotGeometry g = Plot(100, 100);
  g.plot = {0, 0, 100, 2};
  const St_QcImage image = s.rows.Paint(g, 1.0, options);
  EXPECT_LT(image.marks.size(), 3u);
}

TEST(ClQcGelImage, RowUnderTheMouseHintAndRowList) {
  ThreeSamples s;
  struct Row {
    const char* name;
    double value;
    int row;
  };
  const Row rows[] = {
      {"top of the first band", 0.6, 0},
      {"centre of the second", 2.0, 1},
      {"bottom of the last", 3.45, 2},
      {"below the last row", 3.6, -1},
      {"far below", 40, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(s.rows.RowAtValue(row.value), row.row);
  }
  EXPECT_EQ(s.rows.HintText(1), "  2. -  S2.fsa   ");
  EXPECT_EQ(s.rows.RowListText(), "1\tS1.fsa\r\n2\tS2.fsa\r\n3\tS3.fsa\r\n");
}

TEST(QcRowLabelStep, NumbersEveryRowThatFitsAndThinsTheRest) {
  struct Row {
    const char* name;
    int rows, plotHeight;
    int step;
  };
  // Numbers 14 pixels high with 10 % between them need 15.4 pixels from one to the next.
  const Row cases[] = {
      {"one row", 1, 100, 1},
      {"11 rows of 16 pixels", 11, 176, 1},
      {"11 rows of 10 pixels: every second", 11, 110, 2},
      {"96 rows in the viewer's gel", 96, 120, 20},
      {"96 rows in a tall gel", 96, 700, 5},
      {"768 rows", 768, 120, 100},
      {"no room at all numbers one row", 4, 0, 1},
      {"three rows in 10 pixels: the first only", 3, 10, 5},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.name);
    const int step = QcRowLabelStep(c.rows, c.plotHeight, 14, 10);
    EXPECT_EQ(step, c.step);
    const double pitch = double(c.plotHeight) / c.rows;
    if (step < c.rows && c.plotHeight > 0) {
      EXPECT_GE(step * pitch, 15.4) << "numbers a step apart keep their gap";
    }
  }
}

TEST(QcRowLabelStep, NoTwoRowNumbersOfA96RowGelOverlap) {
  // The rows axis as the gel frame sets it, laid out by the chart layer at the heights the gel
  // takes in the viewer (161 and up) and in its own window: the ticks the view numbers.
  ui::FixedMetrics metrics;
  for (const int height : {161, 205, 300, 460, 1000}) {
    SCOPED_TRACE("chart height " + std::to_string(height));
    ui::Chart chart;
    chart.setMetrics(&metrics);
    chart.setTitle("Gel  Image");
    chart.setTitleVisible(true);
    chart.setSize(800, height);
    ui::ChartAxis& rows = chart.leftAxis();
    rows.setInverted(true);
    rows.setLabelsSize(16);
    rows.setRange(0.5, 96.5);
    const double labelHeight = metrics.height(rows.labelFont(), "0");
    rows.setIncrement(QcRowLabelStep(96, chart.geometry().plot.height(), labelHeight, rows.labelSeparation()));
    const ui::PlotGeometry& g = chart.geometry();
    const std::vector<double> ticks = ui::axisTicks(rows.min(), rows.max(), g.axis(ui::AxisId::Left).tickStep);
    ASSERT_GE(ticks.size(), 2u);
    for (size_t i = 1; i < ticks.size(); ++i) {
      const double top = chart.toPixel(ui::AxisId::Left, ticks[i]) - labelHeight / 2;
      const double bottomOfPrevious = chart.toPixel(ui::AxisId::Left, ticks[i - 1]) + labelHeight / 2;
      EXPECT_GE(top, bottomOfPrevious) << "rows " << ticks[i - 1] << " and " << ticks[i];
    }
  }
}

TEST(QcHintPosition, StaysInsideTheChart) {
  struct Row {
    const char* name;
    int x, y;
    ui::IPoint at;
  };
  // A 100 x 24 hint on a 400 x 200 chart.
  const Row rows[] = {
      {"below right of the pointer", 50, 40, {51, 58}},
      {"near the bottom it moves up and right", 50, 170, {59, 174}},
      {"near the right edge it moves left", 350, 40, {297, 58}},
      {"never left of the chart", -20, 40, {0, 58}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ui::IPoint at = QcHintPosition(row.x, row.y, 100, 24, 400, 200);
    EXPECT_EQ(at.x, row.at.x);
    EXPECT_EQ(at.y, row.at.y);
  }
}

}  // namespace
