// SizeResampleTest.cpp: re-sampling traces onto tenths of a base pair and the start-scan estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "processing/sizing/IntTrace.h"
#include "processing/sizing/SizeResample.h"
#include "processing/sizing/ValidDataRange.h"

namespace {

std::vector<int> Ramp(int length, int step) {
  std::vector<int> t(length);
  for (int s = 0; s < length; ++s) t[s] = s * step;
  return t;
}

// Tenths of a bp at a scan on a true mobility curve (hyperbola in scan).
double MobilityTenths(double scan) { return 10.0 * (-2.0e6 / (scan + 2000.0) + 700.0); }

}  // namespace

TEST(ResampleTraceToSizes, OnePointShiftsTheTrace) {
  std::vector<int> trace = Ramp(100, 1);
  EXPECT_FALSE(ResampleTraceToSizes({{20, 50}}, trace, kSizeMethodLocalSouthern));
  ASSERT_EQ(trace.size(), 130u);
  EXPECT_EQ(trace[29], 0);
  EXPECT_EQ(trace[50], 20);  // scan 20 now sits at its size index
  EXPECT_EQ(trace[129], 99);
  std::vector<int> again = Ramp(100, 1);
  EXPECT_EQ(ResampleTrace({{20, 50}}, again, kSizeMethodLocalSouthern), En_ResampleResult::Mapped);

  // A point so far below its scan that nothing would be left: the trace stays as it was.
  std::vector<int> kept = Ramp(100, 1);
  EXPECT_FALSE(ResampleTraceToSizes({{200, 10}}, kept, kSizeMethodLocalSouthern));
  EXPECT_EQ(kept, Ramp(100, 1));
}

TEST(ResampleTraceToSizes, TwoPointsMapLinearly) {
  // a = 2 tenths per scan, b = 80: index t holds the signal at scan (t - 80) / 2.
  std::vector<int> trace = Ramp(100, 10);
  EXPECT_FALSE(ResampleTraceToSizes({{10, 100}, {60, 200}}, trace, kSizeMethodCubicSpline));
  ASSERT_EQ(trace.size(), 280u);
  EXPECT_EQ(trace[79], 0);   // before scan 0
  EXPECT_EQ(trace[100], 100);
  EXPECT_EQ(trace[101], 105);  // halfway between scans 10 and 11
  EXPECT_EQ(trace[278], 990);

  std::vector<int> falling = Ramp(100, 1);
  EXPECT_FALSE(ResampleTraceToSizes({{10, 200}, {60, 100}}, falling, kSizeMethodLocalSouthern));
  EXPECT_EQ(falling, Ramp(100, 1));
}

TEST(ResampleTraceToSizes, ThreePointsFillTheGridFromZero) {
  // 5 tenths per scan from (100, 500) to (300, 1500); the trace rises 3 per scan, so every
  // index t holds 3 t / 5 within the cut to integers.
  const std::vector<St_Point> points = {{100, 500}, {200, 1000}, {300, 1500}};
  for (uint8_t method : {kSizeMethodLocalSouthern, kSizeMethodCubicSpline}) {
    SCOPED_TRACE(int(method));
    std::vector<int> trace = Ramp(400, 3);
    ASSERT_TRUE(ResampleTraceToSizes(points, trace, method));
    // The source of index t is scan t / 5; it reaches the last scan (399) at t = 1995,
    // which ends the trace with a 0.
    ASSERT_EQ(trace.size(), 1996u);
    EXPECT_EQ(trace.back(), 0);
    EXPECT_EQ(trace[0], 0);
    for (int t : {1, 250, 499, 500, 777, 1000, 1499, 1500, 1501, 1900, 1994})
      EXPECT_NEAR(trace[t], 3.0 * t / 5.0, 1.0) << t;
  }
}

TEST(ResampleTraceToSizes, PeaksLandAtTheirSizesOnAMobilityCurve) {
  const double sizesBp[] = {35, 50, 75, 100, 139, 150, 160, 200, 250, 300, 340, 350, 400, 450, 490, 500};
  // Scans where the curve reaches each size; peaks of sigma 4 scans at 120, 260 and 410 bp.
  std::vector<St_Point> points;
  for (double bp : sizesBp)
    points.push_back({static_cast<int>(std::lround(-2.0e6 / (bp - 700.0) - 2000.0)), 0});
  for (St_Point& p : points) p.y = static_cast<int>(MobilityTenths(p.x) + 0.5);
  const int length = points.back().x + 400;
  for (uint8_t method : {kSizeMethodLocalSouthern, kSizeMethodCubicSpline}) {
    SCOPED_TRACE(int(method));
    std::vector<int> trace(length, 0);
    const double peakBp[] = {120, 260, 410};
    for (double bp : peakBp) {
      const double scan = -2.0e6 / (bp - 700.0) - 2000.0;
      for (int s = 0; s < length; ++s)
        trace[s] += static_cast<int>(5000 * std::exp(-(s - scan) * (s - scan) / 32.0));
    }
    ASSERT_TRUE(ResampleTraceToSizes(points, trace, method));
    for (double bp : peakBp) {
      const int centre = static_cast<int>(bp * 10);
      const auto top = std::max_element(trace.begin() + centre - 30, trace.begin() + centre + 30);
      EXPECT_NEAR(double(top - trace.begin()), bp * 10, 2.0) << bp;  // within 0.2 bp
    }
  }
}

TEST(ResampleTraceToSizes, LeavesTheTraceWhenItCannotResample) {
  const struct {
    const char* name;
    std::vector<St_Point> points;
    int length;
  } rows[] = {
      {"no points", {}, 100},
      {"fewer than ten scans", {{1, 10}, {5, 50}, {8, 80}}, 9},
      {"sizes falling back", {{10, 100}, {50, 300}, {90, 200}}, 100},
      {"below zero", {{10, -500}, {50, 300}, {90, 700}}, 100},
      {"two points on one scan", {{10, 100}, {10, 300}}, 100},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int> trace = Ramp(r.length, 2);
    EXPECT_EQ(ResampleTrace(r.points, trace, kSizeMethodCubicSpline), En_ResampleResult::Unchanged);
    EXPECT_EQ(trace, Ramp(r.length, 2));
  }
}

TEST(ResampleRowsInto, EveryRowAsResampledAlone) {
  const double sizesBp[] = {35, 50, 75, 100, 139, 150, 160, 200, 250, 300, 340, 350, 400, 450, 490, 500};
  std::vector<St_Point> mobility;
  for (double bp : sizesBp)
    mobility.push_back({static_cast<int>(std::lround(-2.0e6 / (bp - 700.0) - 2000.0)), 0});
  for (St_Point& p : mobility) p.y = static_cast<int>(MobilityTenths(p.x) + 0.5);
  const int lastScan = mobility.back().x;
  const std::vector<St_Point> straight = {{100, 500}, {200, 1000}, {300, 1500}};
  const std::vector<St_Point> beforeScanZero = {{-20, 30}, {200, 1000}, {300, 1500}};
  const struct {
    const char* name;
    std::vector<St_Point> points;
    int rows, length;
  } cases[] = {
      {"five dyes, trace ends in the tail", mobility, 5, lastScan + 400},
      {"four dyes", mobility, 4, lastScan + 400},
      {"one dye", mobility, 1, lastScan + 400},
      {"nine rows: two groups", mobility, 9, lastScan + 400},
      {"long trace: the tail stops after 10000 tenths", mobility, 3, lastScan + 20000},
      {"trace ends at the last point", straight, 5, 301},
      {"trace ends inside the curve", straight, 2, 250},
      {"first point before scan 0", beforeScanZero, 3, 400},
  };
  for (const auto& c : cases) {
    for (uint8_t method : {kSizeMethodLocalSouthern, kSizeMethodCubicSpline}) {
      SCOPED_TRACE(testing::Message() << c.name << ", method " << int(method));
      // Peaks, noise, negative stretches and values no int holds, different in every row.
      ClMatrix<float> data(c.rows, c.length);
      for (int r = 0; r < c.rows; ++r)
        for (int s = 0; s < c.length; ++s) {
          const double peak = 3000.0 * std::exp(-std::pow(std::fmod(s + 97.0 * r, 450.0) - 200.0, 2) / 30.0);
          data[r][s] = static_cast<float>(peak + 40.0 * std::sin(1.3 * s * (r + 1)) - (s % 500 < 20 ? 80 : 0));
        }
      const float specials[] = {NAN, INFINITY, -INFINITY, 3.0e9f, -3.0e9f, 2.5e9f, -0.0f};
      for (int r = 0; r < c.rows; ++r)
        for (int k = 0; k < 7; ++k) {
          data[r][(k * 131 + r * 17 + 5) % c.length] = specials[(k + r) % 7];  // before the curve
          data[r][c.length / 2 + k * 3 + r] = specials[(k + r + 1) % 7];
          data[r][c.length - 1 - (k * 37 + r * 11) % 200] = specials[(k + r + 2) % 7];  // after it
        }

      const St_SizingGrid grid = MakeSizingGrid(c.points, method);
      ASSERT_TRUE(grid.fitted);
      ClMatrix<float> all;
      ASSERT_EQ(ResampleRowsInto(grid, data.GetRows(), c.rows, c.length, all), En_ResampleResult::Fitted);
      ASSERT_EQ(all.RowCount(), c.rows);
      for (int r = 0; r < c.rows; ++r) {
        SCOPED_TRACE(r);
        DynMatrix one;
        *one.GetMatrix() = data;
        std::vector<int> trace, alone;
        TruncateRowInto(one, r, trace);
        ASSERT_EQ(ResampleTraceInto(grid, trace, alone), En_ResampleResult::Fitted);
        ASSERT_EQ(all.ColCount(), static_cast<int>(alone.size()));
        std::vector<float> expected(alone.begin(), alone.end());
        EXPECT_EQ(std::vector<float>(all[r], all[r] + all.ColCount()), expected);
      }
    }
  }
}

TEST(ResampleRowsInto, LeavesTheRowsWhenTheGridCannotBeUsed) {
  ClMatrix<float> data(2, 100, 5.0f);
  ClMatrix<float> out(1, 3, 7.0f);
  const struct {
    const char* name;
    std::vector<St_Point> points;
    int length;
  } cases[] = {
      {"two points", {{10, 100}, {60, 200}}, 100},
      {"sizes falling back", {{10, 100}, {50, 300}, {90, 200}}, 100},
      {"fewer than ten scans", {{1, 10}, {5, 50}, {8, 80}}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const St_SizingGrid grid = MakeSizingGrid(c.points, kSizeMethodLocalSouthern);
    EXPECT_EQ(ResampleRowsInto(grid, data.GetRows(), 2, c.length, out), En_ResampleResult::Unchanged);
    ASSERT_EQ(out.RowCount(), 1);
    ASSERT_EQ(out.ColCount(), 3);
    EXPECT_EQ(out[0][2], 7.0f);
  }
}

TEST(EstimateStartScan, ThreeQuartersOfTheFirstPeakOrTheNextDip) {
  std::vector<int> trace(3000, 50);
  // No more than four blocks hold peaks: three quarters of the first peak's scan.
  EXPECT_EQ(EstimateStartScan(trace, {1000}, {800}), 750);
  EXPECT_EQ(EstimateStartScan(trace, {1000, 1100, 2000}, {800, 800, 800}), 750);

  // Ten peaks over ten blocks, and a dip three scans right of the first estimate.
  std::vector<int> scans, heights;
  for (int i = 0; i < 10; ++i) {
    scans.push_back(1000 + 150 * i);
    heights.push_back(1000);
    trace[1000 + 150 * i] = 1000;
  }
  trace[753] = 10;
  EXPECT_EQ(EstimateStartScan(trace, scans, heights), 753);
  trace[753] = 50;
  trace[760] = 10;  // beyond the 8-scan window
  EXPECT_EQ(EstimateStartScan(trace, scans, heights), 750);
}

TEST(FindLocalMinimum, BothDirections) {
  const std::vector<int> trace = {9, 3, 7, 5, 8, 6, 2, 9};
  EXPECT_EQ(FindLocalMinimum(trace, 4, 0, 100, 10, true), 6);
  EXPECT_EQ(FindLocalMinimum(trace, 4, 0, 100, 10, false), 1);
  EXPECT_EQ(FindLocalMinimum(trace, 4, 2, 100, 10, true), 5);   // 2 is not above low
  EXPECT_EQ(FindLocalMinimum(trace, 4, 0, 100, 2, true), 5);    // window excludes scan 6
  EXPECT_EQ(FindLocalMinimum(trace, 4, 0, 4, 10, false), 1);    // only values below 4 count
}

TEST(FindValidDataStart, FromTheStandardDyePeaks) {
  // A flat trace, and one whose only bump stands exactly 100 above it: no peak, start 0.
  std::vector<int> trace(3000, 50);
  EXPECT_EQ(FindValidDataStart(trace), 0);
  trace[1500] = 150;
  EXPECT_EQ(FindValidDataStart(trace), 0);
  // A single peak at 1000 (two apexes 5 scans apart merge into it): 750.
  trace[1500] = 50;
  for (int d = -3; d <= 3; ++d) trace[1000 + d] = 1000 - 100 * std::abs(d);
  for (int d = -3; d <= 3; ++d) trace[1005 + d] = std::max(trace[1005 + d], 800 - 100 * std::abs(d));
  EXPECT_EQ(FindValidDataStart(trace), 750);
}
