// ChartLayoutTest.cpp: margins, title band and axis room to the plot rectangle; value <-> pixel;
// tick steps and labels.
#include <gtest/gtest.h>

#include <functional>

#include "ui/core/chart/chart.h"
#include "ui/core/chart/chart_layout.h"
#include "ui/core/text_metrics.h"

namespace ui {
namespace {

// FixedMetrics: 6 pixels a character, 13 high.
TEST(ChartLayout, PlotRectangleFromMarginsTitleAndAxes) {
  struct Row {
    const char* name;
    std::function<void(Chart&)> setup;
    IRect plot;
  };
  // Rows after the first share a 400 x 300 chart with pixel margins 5, 6, 7, 8 (left, right,
  // top, bottom), a left axis with labels 20 wide and a measured bottom axis (4 + 13).
  auto base = [](Chart& c) {
    c.setSize(400, 300);
    c.setMargin(Side::Left, 5, MarginUnit::Pixels);
    c.setMargin(Side::Right, 6, MarginUnit::Pixels);
    c.setMargin(Side::Top, 7, MarginUnit::Pixels);
    c.setMargin(Side::Bottom, 8, MarginUnit::Pixels);
    c.leftAxis().setLabelsSize(20);
  };
  const Row rows[] = {
      {"percent margins truncate: 2 % of 623 x 186 is 12 and 3",
       [](Chart& c) {
         c.setSize(623, 186);
         for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) c.setMargin(s, 2);
         c.leftAxis().setLabelsSize(35);
       },
       {12 + 4 + 35, 3, 623 - 12, 186 - 3 - 17}},
      {"pixel margins", base, {5 + 24, 7, 394, 300 - 8 - 17}},
      {"title band is text height + 4",
       [&](Chart& c) {
         base(c);
         c.setTitle("Traces");
         c.setTitleVisible(true);
       },
       {29, 7 + 17, 394, 275}},
      {"a hidden title takes no room",
       [&](Chart& c) {
         base(c);
         c.setTitle("Traces");
       },
       {29, 7, 394, 275}},
      {"axis titles add text height + 2",
       [&](Chart& c) {
         base(c);
         c.bottomAxis().setTitle("bp");
         c.leftAxis().setTitle("RFU");
       },
       {5 + 24 + 15, 7, 394, 300 - 8 - 32}},
      {"hidden labels leave the ticks only",
       [&](Chart& c) {
         base(c);
         c.leftAxis().setLabelsVisible(false);
         c.bottomAxis().setLabelsVisible(false);
       },
       {5 + 4, 7, 394, 300 - 8 - 4}},
      {"tick lengths",
       [&](Chart& c) {
         base(c);
         c.leftAxis().setTickLength(10);
         c.bottomAxis().setTickLength(0);
       },
       {5 + 30, 7, 394, 300 - 8 - 13}},
      {"top axis in place of the bottom one",
       [&](Chart& c) {
         base(c);
         c.axis(AxisId::Top).setVisible(true);
         c.bottomAxis().setVisible(false);
       },
       {29, 7 + 17, 394, 300 - 8}},
      {"right axis",
       [&](Chart& c) {
         base(c);
         c.axis(AxisId::Right).setVisible(true);
         c.axis(AxisId::Right).setLabelsSize(30);
       },
       {29, 7, 394 - 34, 275}},
      {"measured left labels: the widest of 0 .. 1000 is 1000",
       [&](Chart& c) {
         base(c);
         c.leftAxis().setLabelsSize(0);
         c.leftAxis().setRange(0, 1000);
       },
       {5 + 4 + 24, 7, 394, 275}},
      {"a chart smaller than its margins gets an empty plot",
       [](Chart& c) {
         c.setSize(30, 20);
         for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) c.setMargin(s, 10, MarginUnit::Pixels);
         c.leftAxis().setLabelsSize(20);
       },
       {34, 10, 34, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chart chart;
    row.setup(chart);
    EXPECT_EQ(chart.geometry().plot, row.plot);
  }
}

TEST(ChartLayout, GeometryFollowsChangesAndCarriesRangesAndPrintMode) {
  Chart chart;
  chart.setSize(200, 100);
  const IRect before = chart.geometry().plot;
  chart.setMargin(Side::Left, 20, MarginUnit::Pixels);
  EXPECT_NE(chart.geometry().plot.left, before.left);
  chart.bottomAxis().setRange(100, 500);
  chart.leftAxis().setInverted(true);
  chart.setPrintMode(true);
  const PlotGeometry& g = chart.geometry();
  EXPECT_EQ(g.axis(AxisId::Bottom).min, 100);
  EXPECT_EQ(g.axis(AxisId::Bottom).max, 500);
  EXPECT_TRUE(g.axis(AxisId::Left).inverted);
  EXPECT_TRUE(g.printMode);
}

TEST(PlotGeometry, ValueAndPixelOnPlainAndInvertedAxes) {
  struct Row {
    const char* name;
    AxisId axis;
    bool inverted;
    double value;
    double pixel;
  };
  // Plot 50..250 across (200 px) and 10..110 down (100 px); X 0..100, Y 0..1000.
  const Row rows[] = {
      {"bottom: min at the left edge", AxisId::Bottom, false, 0, 50},
      {"bottom: max at the right edge", AxisId::Bottom, false, 100, 250},
      {"bottom", AxisId::Bottom, false, 25, 100},
      {"bottom inverted: min at the right edge", AxisId::Bottom, true, 0, 250},
      {"bottom inverted", AxisId::Bottom, true, 25, 200},
      {"left: min at the bottom edge", AxisId::Left, false, 0, 110},
      {"left: max at the top edge", AxisId::Left, false, 1000, 10},
      {"left", AxisId::Left, false, 250, 85},
      {"left inverted: min at the top edge", AxisId::Left, true, 0, 10},
      {"left inverted", AxisId::Left, true, 250, 35},
      {"beyond the range extrapolates", AxisId::Bottom, false, 150, 350},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlotGeometry g;
    g.plot = {50, 10, 250, 110};
    g.axes[size_t(AxisId::Bottom)] = {0, 100, row.inverted, true, 10, 0};
    g.axes[size_t(AxisId::Left)] = {0, 1000, row.inverted, true, 100, 0};
    EXPECT_DOUBLE_EQ(g.toPixel(row.axis, row.value), row.pixel);
    EXPECT_DOUBLE_EQ(g.toValue(row.axis, row.pixel), row.value);
  }
}

TEST(PlotGeometry, AnEmptyRangeMapsToItsMinEdge) {
  PlotGeometry g;
  g.plot = {50, 10, 250, 110};
  g.axes[size_t(AxisId::Bottom)] = {7, 7, false, true, 1, 0};
  EXPECT_DOUBLE_EQ(g.toPixel(AxisId::Bottom, 9), 50);
  EXPECT_DOUBLE_EQ(g.toValue(AxisId::Bottom, 120), 7);
}

TEST(ChartLayout, TickStepsAndLabels) {
  FixedMetrics metrics;
  struct Row {
    const char* name;
    double min, max, increment;
    double lengthPx;
    bool horizontal;
    double step;
  };
  const Row rows[] = {
      // 13 x 1.1 = 14.3 px per label: 10 fit in 150 px, so 1020 / 10 rounds up to 200.
      {"vertical: label height plus 10 %", 0, 1020, 0, 150, false, 200},
      // "13450" is 30 px, 33 with the gap: 17 fit in 580 px, 13450 / 17 = 791 -> 1000.
      {"horizontal: widest end label plus 10 %", 0, 13450, 0, 580, true, 1000},
      // A calibration curve's axis: the ends "-512.35" and "10500" would ask for 46 pixels a
      // label, 5000 a step and two labels; the tick labels are at most "10000", 33 pixels.
      {"horizontal: measured on the tick labels", -512.35, 10500, 0, 200, true, 2000},
      {"steps are 1, 2 or 5 x 10^n", 0, 1, 0, 100, false, 0.2},
      {"a fixed increment wins", 0, 1000, 250, 100, false, 250},
      {"a tiny increment is coarsened to 1000 ticks at most", 0, 1e6, 1, 100, false, 1000},
      {"an empty range still gives a step", 5, 5, 0, 100, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chart chart;
    ChartAxis& a = chart.leftAxis();
    a.setRange(row.min, row.max);
    a.setIncrement(row.increment);
    EXPECT_DOUBLE_EQ(axisTickStep(a, row.lengthPx, row.horizontal, metrics), row.step);
  }
  EXPECT_EQ(axisTicks(-250, 1020, 200), (std::vector<double>{-200, 0, 200, 400, 600, 800, 1000}));
  EXPECT_EQ(axisTicks(1000, 0, 500), (std::vector<double>{0, 500, 1000}));
  EXPECT_EQ(axisLabel(1020), "1020");
  EXPECT_EQ(axisLabel(2.5), "2.5");
  EXPECT_EQ(axisLabel(0.1254), "0.125");
  EXPECT_EQ(axisLabel(12345678), "12345678");
}

// A small calibration curve: the frame axis from -512.35 to 10500, margins in percent and axis
// titles as the calibration dialog's charts have them. The chart layer leaves out a label that
// the chart's edge would cut, so what counts is the labels wholly inside the chart.
TEST(ChartLayout, ANarrowChartKeepsTwoFrameLabelsInsideIt) {
  FixedMetrics metrics;
  struct Row {
    const char* name;
    int width;
    bool roomForTwo;
  };
  const Row rows[] = {
      // Plot 84 px: 10000 a step put its second label under the right edge.
      {"130 wide", 130, true},
      {"146 wide", 146, true},
      {"300 wide", 300, true},
      // Plot 47 px: two labels 33 px apart do not fit; the one label stays.
      {"90 wide", 90, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chart chart;
    chart.setSize(row.width, 130);
    chart.setMargin(Side::Top, 2);
    chart.setMargin(Side::Left, 2);
    chart.setMargin(Side::Right, 4);
    chart.setMargin(Side::Bottom, 2);
    chart.bottomAxis().setTitle("Frame");
    chart.bottomAxis().setLabelsSize(10);
    chart.bottomAxis().setRange(-512.35, 10500);
    chart.leftAxis().setTitle("Size (bps)");
    chart.leftAxis().setLabelsSize(20);
    chart.leftAxis().setRange(0, 5000);
    const PlotGeometry g = layoutChart(chart, metrics);
    const double step = g.axis(AxisId::Bottom).tickStep;
    int inside = 0;
    double lastRight = -1e9;
    for (double v : axisTicks(-512.35, 10500, step)) {
      const double x = g.toPixel(AxisId::Bottom, v);
      const double half = metrics.width(chart.bottomAxis().labelFont(), axisLabel(v)) / 2;
      EXPECT_GE(x - half, lastRight) << "the label " << axisLabel(v) << " runs into the one before";
      lastRight = x + half;
      if (x - half >= 0 && x + half <= row.width - 1) ++inside;
    }
    if (row.roomForTwo)
      EXPECT_GE(inside, 2) << "step " << step;
    else
      EXPECT_GE(inside, 1) << "step " << step;
  }
}

}  // namespace
}  // namespace ui
