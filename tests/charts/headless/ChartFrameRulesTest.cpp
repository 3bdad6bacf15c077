// ChartFrameRulesTest.cpp: the Y extent that fills a trace chart, chart groups and the mouse
// read-out, and the shared X span as charts join, on plain series without a widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/headless/ChartFrameRules.h"
#include "ui/core/chart/chart.h"

namespace {

TEST(DataYRangeOf, FillsThePlotWithRoomBelowAndHeadRoomAbove) {
  struct Row {
    const char* name;
    std::vector<std::vector<double>> series;  // Y by X = 0, 1, 2 ...
    int columns;
    double axisMin, axisMax;
    int plotHeight;
    bool autoY;
    bool ok;
    int min, max;
  };
  // The head room is one and a half times d: 80 gives 120 and 160 gives 240. The window runs from
  // the truncated axis minimum to the truncated maximum plus one: an axis of 1 .. 1.5 reads X 1
  // and 2, one of 0 .. 0.5 reads X 0 and 1. Both therefore see only 100 and 900 and end at 0 ..
  // 1020, and the 5000s would show up at once if the window were wider.
  const Row rows[] = {
      // span 800: min 100 - 100 = 0, d = 800 x 20 / 200 = 80, max = 900 + 120.
      {"100 .. 900 in 200 pixels with auto-Y", {{100, 500, 900, 300}}, 4, 0, 3, 200, true, true, 0, 1020},
      // d = 800 / 5 = 160: max = 900 + 240.
      {"without auto-Y the head room is a fifth", {{100, 500, 900, 300}}, 4, 0, 3, 200, false, true, 0, 1140},
      {"a plot without height takes the fifth too", {{100, 500, 900, 300}}, 4, 0, 3, 0, true, true, 0, 1140},
      {"only the visible X window counts", {{5000, 100, 900, 5000}}, 4, 1, 1.5, 200, true, true, 0, 1020},
      {"the window ends one past the axis maximum", {{100, 900, 5000, 5000}}, 4, 0, 0.5, 200, true, true, 0, 1020},
      {"points past the data's columns are not read", {{100, 900, 5000}}, 2, 0, 5, 200, true, true, 0, 1020},
      {"every active series counts", {{100, 200}, {850, 900}}, 2, 0, 1, 200, true, true, 0, 1020},
      {"values are truncated", {{100.9, 900.9}}, 2, 0, 1, 200, true, true, 0, 1020},
      {"a flat trace gets no room", {{400, 400}}, 2, 0, 1, 200, true, true, 400, 400},
      {"a negative axis start reads from scan 0", {{100, 900}}, 2, -50, 1, 200, true, true, 0, 1020},
      // The start values 10000 / -10000 would give the axis an inverted range.
      {"no active series fails", {}, 4, 0, 3, 200, true, false, -1, -1},
      {"no point in the window fails", {{100, 900}}, 2, 5, 9, 200, true, false, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui::Chart chart;
    // Holds pointers into the chart while further series are added, so the chart must keep its
    // series at fixed addresses; the row with two series depends on it.
    std::vector<const ui::ChartSeries*> active;
    for (const auto& ys : row.series) {
      ui::ChartSeries& s = chart.addSeries(ui::SeriesKind::FastLine);
      for (size_t k = 0; k < ys.size(); ++k) s.add(double(k), ys[k]);
      active.push_back(&s);
    }
    // The failing rows expect -1 for both, so a refused call must leave the caller's values as
    // they were.
    int min = -1, max = -1;
    EXPECT_EQ(DataYRangeOf(active, row.columns, row.axisMin, row.axisMax, row.plotHeight, row.autoY, min, max), row.ok);
    EXPECT_EQ(min, row.min);
    EXPECT_EQ(max, row.max);
  }
}

// The extremes read point by point: what the kept summary must answer.
St_DataYExtremes ScanExtremes(const std::vector<const ui::ChartSeries*>& active, int columns, double axisMin,
                              double axisMax) {
  // A start of -40 becomes 0, and 10.5 becomes 10, so the scan under a fractional start is still
  // read.
  const int lo = std::max(0, int(std::trunc(axisMin)));
  // front() on an empty list would be undefined, hence the 0 for no series.
  const double firstMaxX = active.empty() ? 0.0 : active.front()->maxX();
  // One past the axis maximum, so 40.2 reads up to X 41, but not beyond the end of the first
  // active series. That one series sets the limit for all of them, so the order of the list
  // matters.
  const int hi = std::min(int(std::trunc(axisMax + 1.0)), int(std::trunc(firstMaxX)));
  St_DataYExtremes e;
  for (const ui::ChartSeries* s : active)
    for (int k = 0; k < std::min(s->count(), columns); ++k) {
      // Points before the window are skipped, but the first point past it ends the series. In the
      // unsorted series the points that fall back to X 0 are only skipped when the window starts
      // at 100, and reading stops at X 1402 for an axis maximum of 1400.
      if (s->x(k) < lo) continue;
      if (s->x(k) > hi) break;
      // Each value is truncated toward zero before it is compared, so -250.75 counts as -250.
      e.min = std::min(e.min, int(std::trunc(s->y(k))));
      e.max = std::max(e.max, int(std::trunc(s->y(k))));
      e.seen = true;
    }
  return e;
}

TEST(DataYExtremesOf, TheKeptSummaryAnswersAsAScanOfEveryPoint) {
  // A trace of 3,000 scans loaded as a frame loads a dye, at X = scan / 10 (sized data), with a
  // peak on each side of every 64th scan (the edges of blocks of any size up to 1,024 fall
  // there), and one that is not sorted in X.
  constexpr int kScans = 3000;
  std::vector<float> trace(kScans);
  for (int k = 0; k < kScans; ++k)
    trace[size_t(k)] = float((k * 7919) % 613) + (k % 64 == 63 ? 5000.5f : 0.0f) + (k % 64 == 0 ? 300.25f * float(k / 64 % 7) : 0.0f);
  // The only negative value of the trace, so a window holding scan 500 must report -250 as its
  // minimum.
  trace[500] = -250.75f;
  // The highest value of the trace, on the last scan of a block of 64 or 1,024. A window that ends
  // just before it must not pick it up from a block's summary.
  trace[2047] = 9000;
  ui::Chart chart;
  ui::ChartSeries& sized = chart.addSeries(ui::SeriesKind::FastLine);
  // X rises by a tenth a scan and ends at 299.9, so a window of 30 .. 290 covers scans 300 to
  // 2910.
  sized.assignLine(kScans, trace.data(), [](int k) { return double(float(k * 0.1)); });
  ui::ChartSeries& raw = chart.addSeries(ui::SeriesKind::FastLine);
  raw.assignLine(kScans, trace.data(), [](int k) { return double(k); });
  ui::ChartSeries& unsorted = chart.addSeries(ui::SeriesKind::FastLine);
  for (int k = 0; k < kScans; ++k) unsorted.add(k % 100 == 0 ? 0.0 : double(k), trace[size_t(k)]);
  // Makes sure the rows below really cover both a sorted and an unsorted series.
  EXPECT_TRUE(raw.xSorted());
  EXPECT_FALSE(unsorted.xSorted());
  struct Row {
    const char* name;
    std::vector<const ui::ChartSeries*> active;
    int columns;
    double axisMin, axisMax;
  };
  // The end of the window is one past the axis maximum: 2046 still takes in the peak at 2047, and
  // 2047 takes in the first scan of the next block. For the lowest point, 500 .. 499.5 gives 500
  // to trunc(500.5) = 500, a single scan. A start of 4000 lies past the last X of 2999, so nothing
  // is seen.
  const Row rows[] = {
      {"the whole trace", {&raw}, kScans, 0, kScans - 1},
      {"inside one block", {&raw}, kScans, 10.5, 40.2},
      {"across block edges", {&raw}, kScans, 60, 200},
      {"across many blocks", {&raw}, kScans, 250, 2100},
      {"from one block edge to another", {&raw}, kScans, 256, 2047},
      {"one short of block edges", {&raw}, kScans, 257, 2046},
      {"short of a block's highest point", {&raw}, kScans, 1100, 2040},
      {"the lowest point alone", {&raw}, kScans, 500, 499.5},
      {"a window past the data", {&raw}, kScans, 4000, 5000},
      {"fewer columns than points", {&raw}, 1700, 0, kScans - 1},
      {"sized X", {&sized}, kScans, 6.3, 64},
      {"sized X over many blocks", {&sized}, kScans, 30, 290},
      {"sized and raw together", {&sized, &raw}, kScans, 12, 90},
      {"not sorted: read point by point", {&unsorted}, kScans, 100, 1400},
      {"a negative start", {&raw}, kScans, -40, 63},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_DataYExtremes want = ScanExtremes(row.active, row.columns, row.axisMin, row.axisMax);
    const St_DataYExtremes got = DataYExtremesOf(row.active, row.columns, row.axisMin, row.axisMax);
    EXPECT_EQ(got.seen, want.seen);
    EXPECT_EQ(got.min, want.min);
    EXPECT_EQ(got.max, want.max);
  }
  // A point added after the load is in the summary too.
  raw.add(kScans, 90000);
  // The new point has index 3000, so the column limit is doubled; with kScans columns it would be
  // cut off and the old maximum would come back.
  EXPECT_EQ(DataYExtremesOf({&raw}, 2 * kScans, 0, 2 * kScans).max, 90000);
  raw.clear();
  // Clearing the series must empty its summary as well, or the old extremes would still be
  // reported as seen.
  EXPECT_FALSE(DataYExtremesOf({&raw}, 2 * kScans, 0, 2 * kScans).seen);
}

TEST(ChartGroupBounds, GroupsCountFromOneAndTheLastGroupEndsAtTheLastChart) {
  struct Row {
    const char* name;
    int group, perGroup, count;
    bool lastGroup;
    int first, last;
  };
  // A group starts at (group - 1) x perGroup, so group 3 of 20 starts at 40. The end is one past
  // the last chart: 40 + 20 = 60, or the chart count of 45 when the last group is asked for.
  const Row rows[] = {
      {"45 charts, 20 a group: group 1", 1, 20, 45, false, 0, 20},
      {"group 3 with the last-group request", 3, 20, 45, true, 40, 45},
      {"group 3 without it runs past the charts", 3, 20, 45, false, 40, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_ChartGroupRange r = ChartGroupBounds(row.group, row.perGroup, row.count, row.lastGroup);
    EXPECT_EQ(r.first, row.first);
    EXPECT_EQ(r.last, row.last);
  }
}

TEST(MouseReadout, DataUnitsAndText) {
  // Plot 51..611 across (560 px), 4..204 down (200 px).
  const ui::IRect plot{51, 4, 611, 204};
  struct Row {
    const char* name;
    double xMin, xMax, yMin, yMax;
    int x, y, decimals;
    const char* text;
  };
  // X is rounded to the decimals asked for (153.27 to 153.3), while Y is cut to a whole number
  // (812.9 to 812). Outside the plot the text is empty.
  const Row rows[] = {
      {"X 153.27 with one decimal and Y 812.9", 153.27, 300, 812.9, 2000, 51, 204, 1, "153.3/812"},
      {"the middle of the plot", 0, 560, 0, 1000, 331, 104, 1, "280.0/500"},
      {"two decimals", 0, 5.6, 0, 100, 61, 104, 2, "0.10/50"},
      {"left of the plot", 0, 560, 0, 1000, 40, 104, 1, ""},
      {"above the plot", 0, 560, 0, 1000, 331, 0, 1, ""},
      {"the right edge is still inside", 0, 560, 0, 1000, 611, 104, 0, "560/500"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_MouseValue v = MouseValueAt(plot, row.xMin, row.xMax, row.yMin, row.yMax, row.x, row.y);
    EXPECT_EQ(MouseReadoutText(v, row.xMin, row.xMax, row.yMin, row.yMax, row.decimals), row.text);
  }
  const St_MouseValue v = MouseValueAt(plot, 153.27, 300, 812.9, 2000, 51, 204);
  // At the plot's lower left corner the axis minima must come back exactly, at float precision.
  EXPECT_EQ(v.x, 153.27f);
  EXPECT_EQ(v.y, 812.9f);
}

TEST(SharedSpanWith, AWholeViewWidensToTheLongerRunAZoomedOneStays) {
  struct Row {
    const char* name;
    St_XSpan shared, earlier, added, want;
  };
  // The shared span counts as whole when it covers the earlier runs to within a small tolerance:
  // 6749.5 against 6750 does, 3000 .. 6750 does not, although it touches the end. A default span
  // stands for no data, both as the shared span and as an added run.
  const Row rows[] = {
      {"no shared span yet: the chart's own", {}, {}, {0, 6750}, {0, 6750}},
      {"a longer run widens the whole view", {0, 6750}, {0, 6750}, {0, 9638}, {0, 9638}},
      {"a shorter run leaves it", {0, 9638}, {0, 9638}, {0, 6750}, {0, 9638}},
      {"a hair short of the earlier end still counts as whole", {0, 6749.5f}, {0, 6750}, {0, 9638}, {0, 9638}},
      {"zoomed in: the new chart takes the zoom", {1000, 2000}, {0, 6750}, {0, 9638}, {1000, 2000}},
      {"scrolled to the end but narrower", {3000, 6750}, {0, 6750}, {0, 9638}, {3000, 6750}},
      {"an empty run adds nothing", {0, 6750}, {0, 6750}, {}, {0, 6750}},
      {"no earlier runs: the shared span grows to the chart", {0, 500}, {}, {0, 9638}, {0, 9638}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const St_XSpan got = SharedSpanWith(r.shared, r.earlier, r.added);
    EXPECT_FLOAT_EQ(got.min, r.want.min);
    EXPECT_FLOAT_EQ(got.max, r.want.max);
  }
}

}  // namespace
