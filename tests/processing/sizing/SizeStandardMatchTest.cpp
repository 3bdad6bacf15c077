// SizeStandardMatchTest.cpp: anchor search, match growth, score and scan refinement on
// synthetic ladders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "processing/sizing/SizeStandardMatch.h"

namespace {

const std::vector<float> kMatchGs500 = {35,  50,  75,  100, 139, 150, 160, 200,
                                   250, 300, 340, 350, 400, 450, 490, 500};

struct MatchLadder {
  std::vector<int> positions, heights;
};

// One peak per size at scan(size), all of the same height, in scan order.
template <typename ScanOf>
MatchLadder MakeLadder(const std::vector<float>& sizes, ScanOf scanOf, int height = 1000) {
  MatchLadder l;
  for (float s : sizes) {
    l.positions.push_back(static_cast<int>(std::lround(scanOf(s))));
    l.heights.push_back(height);
  }
  return l;
}

void ExpectStrictlyIncreasing(const std::vector<St_Point>& points) {
  for (size_t i = 1; i < points.size(); ++i) {
    EXPECT_GT(points[i].x, points[i - 1].x) << i;
    EXPECT_GT(points[i].y, points[i - 1].y) << i;
  }
}

double Linear(float size) { return 1000.0 + 12.0 * size; }
// A typical capillary run: scans per bp shrink slowly with size.
double MatchCurved(float size) { return 1500.0 + 14.0 * size - 0.006 * size * size; }

}  // namespace

TEST(ScoreSizeMatch, Table) {
  const std::vector<St_Point> bent = {{0, 0}, {10, 100}, {20, 200}, {30, 310}, {40, 400}};
  std::vector<St_Point> line16;
  for (int i = 0; i < 16; ++i) line16.push_back({1000 + 120 * i, 350 + 100 * i});
  const std::vector<St_Point> half(line16.begin(), line16.begin() + 8);
  const std::vector<St_Point> repeatedX = {{0, 0}, {10, 100}, {10, 200}, {30, 300}};
  const std::vector<St_Point> repeatedY = {{0, 0}, {10, 100}, {20, 100}, {30, 300}};
  const struct {
    const char* name;
    std::vector<St_Point> points;
    int expected, mode, score;
  } rows[] = {
      {"no points", {}, 3, 1, 0},
      {"no sizes expected", line16, 0, 1, 0},
      {"two points of many", {{0, 0}, {10, 100}}, 3, 1, 0},
      {"one of one", {{5, 5}}, 1, 1, 100},
      {"two of two", {{0, 0}, {10, 100}}, 2, 1, 100},
      {"one of two", {{0, 0}}, 2, 1, 50},
      {"full straight ladder", line16, 16, 1, 100},
      {"full straight ladder, mode 0", line16, 16, 0, 100},
      {"half the ladder", half, 16, 1, 50},
      // Misses of 10 and 20 tenths, each less than the step before: no penalty.
      {"bent", bent, 5, 1, 100},
      // A miss of 200 tenths after a step of 100 counts 2: 100 x (1 - 2 / 4).
      {"one gross miss", {{0, 0}, {10, 100}, {20, 200}, {30, 500}}, 4, 1, 50},
      // Whole steps only: a miss of 150 tenths after a step of 100 counts 1, not 1.5.
      {"a miss of one and a half steps", {{0, 0}, {10, 100}, {20, 200}, {30, 450}}, 4, 1, 75},
      // Deviation changes of 0.0909 and 0.3131: 100 x (1 - (0.00968 / 5)^(1/4)).
      {"bent, mode 0", bent, 5, 0, 79},
      // Points of another standard: 16 straight points against 13 or 6 expected sizes gave 123
      // and 267, three against two 150 (a share of sizes above 100 %).
      {"more points than sizes", line16, 13, 1, 0},
      {"more points than sizes, mode 0", line16, 13, 0, 0},
      {"a standard of six sizes under sixteen points", line16, 6, 1, 0},
      {"three points against two sizes", {{0, 0}, {10, 100}, {20, 200}}, 2, 1, 0},
      {"repeated scan", repeatedX, 4, 1, 0},
      {"repeated size", repeatedY, 4, 1, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ScoreSizeMatch(r.points, r.expected, r.mode), r.score);
  }
}

TEST(AssignSizeStandardPeaks, CleanLaddersGiveOnePointPerSize) {
  const struct {
    const char* name;
    double (*scanOf)(float);
    int minScore;
  } rows[] = {{"evenly spaced", Linear, 100}, {"curved run", MatchCurved, 95}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const MatchLadder l = MakeLadder(kMatchGs500, r.scanOf);
    std::vector<St_Point> points;
    const float score = AssignSizeStandardPeaks(kMatchGs500, l.positions, l.heights, points, false, nullptr);
    EXPECT_GE(score, r.minScore);
    ASSERT_EQ(points.size(), kMatchGs500.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].x, l.positions[i]);
      EXPECT_EQ(points[i].y, SizeToTenths(kMatchGs500[i]));
    }
    ExpectStrictlyIncreasing(points);
  }
}

TEST(AssignSizeStandardPeaks, ToleratesExtraAndMissingPeaks) {
  // Small extra peaks between the fragments and one missing fragment (250 bp).
  MatchLadder l;
  for (size_t i = 0; i < kMatchGs500.size(); ++i) {
    if (kMatchGs500[i] == 250) continue;
    l.positions.push_back(static_cast<int>(MatchCurved(kMatchGs500[i])));
    l.heights.push_back(900 + 20 * int(i % 5));
    if (i == 3 || i == 9) {  // a dye blob a third of the way to the next fragment
      l.positions.push_back(static_cast<int>(MatchCurved(kMatchGs500[i] + (kMatchGs500[i + 1] - kMatchGs500[i]) / 3)));
      l.heights.push_back(150);
    }
  }
  std::vector<St_Point> points;
  const float score = AssignSizeStandardPeaks(kMatchGs500, l.positions, l.heights, points, false, nullptr);
  ASSERT_EQ(points.size(), kMatchGs500.size() - 1);
  for (const St_Point& p : points) {
    EXPECT_NE(p.y, 2500);
    const float size = p.y / 10.0f;
    EXPECT_EQ(p.x, static_cast<int>(MatchCurved(size))) << size;
  }
  // 15 of 16 sizes, with a prediction that skips the gap: about 15/16 of a clean score.
  EXPECT_GE(score, 85);
  EXPECT_LE(score, 94);
}

TEST(AssignSizeStandardPeaks, FailureCases) {
  const std::vector<St_Point> untouched = {{7, 7}};
  const MatchLadder clean = MakeLadder(kMatchGs500, Linear);
  MatchLadder tooMany;
  for (int i = 0; i < 5 * 16 + 1; ++i) {
    tooMany.positions.push_back(1000 + 50 * i);
    tooMany.heights.push_back(1000);
  }
  // 0.5 scans per bp is below 1 scan per bp; 150 scans per bp is above 100.
  const MatchLadder dense = MakeLadder(kMatchGs500, [](float s) { return 1000.0 + 0.5 * s; });
  const MatchLadder sparse = MakeLadder(kMatchGs500, [](float s) { return 1000.0 + 150.0 * s; });
  const struct {
    const char* name;
    std::vector<float> sizes;
    MatchLadder ladder;
    float score;
    bool pointsCleared;
  } rows[] = {
      {"one size", {100}, clean, 0, false},
      {"one peak", kMatchGs500, {{1400}, {1000}}, 0, false},
      {"more than five peaks per size", kMatchGs500, tooMany, 0, false},
      {"under one scan per bp", kMatchGs500, dense, -1, true},
      {"over a hundred scans per bp", kMatchGs500, sparse, -1, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<St_Point> points = untouched;
    EXPECT_EQ(AssignSizeStandardPeaks(r.sizes, r.ladder.positions, r.ladder.heights, points,
                                      false, nullptr),
              r.score);
    if (r.pointsCleared) EXPECT_TRUE(points.empty());
    else EXPECT_EQ(points, untouched);
  }
}

TEST(AssignSizeStandardPeaks, RepeatedSizesNeitherCrashNorRepeatPoints) {
  std::vector<float> sizes = kMatchGs500;
  sizes.insert(sizes.begin() + 4, 100.0f);  // 100 bp listed twice
  const MatchLadder l = MakeLadder(kMatchGs500, Linear);
  std::vector<St_Point> points;
  const float score = AssignSizeStandardPeaks(sizes, l.positions, l.heights, points, false, nullptr);
  EXPECT_GT(score, 80);
  EXPECT_EQ(points.size(), kMatchGs500.size());
  ExpectStrictlyIncreasing(points);
}

TEST(ExtendMatchFromAnchors, PrefersThePeakNotInTheAvoidList) {
  // Two peaks both fit 75 bp; the nearer one is a pull-up peak.
  const std::vector<float> sizes = {35, 50, 75, 100};
  const std::vector<int> positions = {1420, 1600, 1898, 1905, 2200};
  const std::vector<double> heights = {1, 1, 1, 1, 1};
  const struct {
    const char* name;
    std::vector<int> avoid;
    bool useAvoid;
    int expectedScan;
  } rows[] = {
      {"no avoid list: the nearer", {}, false, 1898},
      {"nearer one avoided", {1905}, true, 1898},
      {"farther one avoided", {1898}, true, 1905},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<St_Point> points;
    double product = 0;
    ExtendMatchFromAnchors(sizes, positions, heights, 1.0, 0, 1, 0, 1, points, product, true,
                           false, r.useAvoid ? &r.avoid : nullptr);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2].x, r.expectedScan);
    EXPECT_EQ(points[2].y, 750);
  }
}

TEST(ExtendMatchFromAnchors, RejectsAnchorsWithoutSlope) {
  const std::vector<float> sizes = {35, 35, 75};
  const std::vector<int> positions = {1000, 1001, 1400};
  const std::vector<double> heights = {1, 1, 1};
  std::vector<St_Point> points = {{1, 1}};
  double product = 5;
  EXPECT_EQ(ExtendMatchFromAnchors(sizes, positions, heights, 1, 0, 1, 0, 1, points, product,
                                   true, false, nullptr),
            -1);
  EXPECT_TRUE(points.empty());
}

TEST(RefineStandardPeakScans, MovesToTheCentroidOfTheTop) {
  // Gaussian peaks (sigma 3) centred at 100.5, 200.3 and 300; points one or two scans off.
  std::vector<int> trace(400, 10);
  for (double centre : {100.5, 200.3, 300.0})
    for (int s = 0; s < 400; ++s)
      trace[s] += static_cast<int>(1000 * std::exp(-(s - centre) * (s - centre) / 18.0));
  std::vector<St_Point> points = {{100, 350}, {198, 500}, {301, 750}};
  RefineStandardPeakScans(trace, points);
  EXPECT_EQ(points[0].x, 101);  // exactly between two equal scans: the later one
  EXPECT_EQ(points[1].x, 200);
  EXPECT_EQ(points[2].x, 300);
  EXPECT_EQ(points[1].y, 500);  // sizes are kept
}

TEST(RematchSizeStandard, NeedsAStandardAndTwoPositions) {
  std::vector<St_Point> points;
  EXPECT_EQ(RematchSizeStandard(nullptr, {1000, 2000}, {1, 1}, points), 0);
}

TEST(CountSizingBends, TellsAChangeOfSpacingFromASlowCurve) {
  // Points every 20 bp from 60 to 360 bp; scans per bp as given by spacing(size).
  auto make = [](double (*spacing)(double)) {
    std::vector<St_Point> points;
    double scan = 1000;
    for (int size = 60; size <= 360; size += 20) {
      points.push_back({static_cast<int32_t>(std::lround(scan)), size * 10});
      scan += 20 * spacing(size + 10);
    }
    return points;
  };
  const struct {
    const char* name;
    double (*spacing)(double);
    bool bent;
  } rows[] = {
      {"even spacing", [](double) { return 20.0; }, false},
      {"a slow curve (8 % over the run)", [](double size) { return 20.0 - 0.0053 * (size - 60); }, false},
      // 20 bp steps labelled as 25 bp ones from 200 bp on: scans per labelled bp fall by a fifth.
      {"the spacing falls by a fifth at 200 bp", [](double size) { return size < 200 ? 20.0 : 16.0; }, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<St_Point> points = make(r.spacing);
    const int bends = CountSizingBends(points);
    EXPECT_EQ(bends > 0, r.bent) << bends;
    EXPECT_EQ(ScoreSizeMatch(points, int(points.size()), 1), 100 - kSizingBendPenalty * bends);
  }
}
