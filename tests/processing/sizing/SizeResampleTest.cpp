// SizeResampleTest.cpp: re-sampling traces onto tenths of a base pair and the start-scan estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
