// ClSizeDataSizingTest.cpp: the size call of a sized stage and the valid-range detection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "panels/ClSizeStandard.h"
#include "processing/data/ClSizeData.h"
#include "processing/sizing/SizeResample.h"

namespace {

const std::vector<float> kGs500 = {35,  50,  75,  100, 139, 150, 160, 200,
                                   250, 300, 340, 350, 400, 450, 490, 500};
constexpr int kSizingDye = 4;
constexpr int kSizingScans = 8000;

double Curved(double size) { return 1500.0 + 14.0 * size - 0.006 * size * size; }

void AddSizingPeak(float* row, double scan, double height) {
  for (int s = std::max(0, int(scan) - 30); s < std::min(kSizingScans, int(scan) + 30); ++s)
    row[s] += static_cast<float>(height * std::exp(-(s - scan) * (s - scan) / 24.5));
}

// Five dyes: the ladder in dye 4, one sample peak at 120 bp in dye 0, the rest flat.
class SizedStage : public ::testing::Test {
 protected:
  void SetUp() override {
    stage.Data.GetMatrix()->Resize(5, kSizingScans);
    for (int r = 0; r < 5; ++r) std::fill_n(stage.Data.GetRow(r), kSizingScans, 10.0f);
    for (float s : kGs500) AddSizingPeak(stage.Data.GetRow(kSizingDye), Curved(s), 1500);
    AddSizingPeak(stage.Data.GetRow(0), Curved(120), 3000);
    stage.StartScan = 1000;
    stage.EndScan = kSizingScans;
    standard.sizes = kGs500;
    standard.flags.assign(kGs500.size(), 1);
  }
  ClSizeData stage;
  ClSizeStandard standard;
};

int ArgMax(const DynMatrix& m, int row, int from, int to) {
  const float* r = m.GetRow(row);
  return static_cast<int>(std::max_element(r + from, r + to) - r);
}

}  // namespace

TEST_F(SizedStage, CallSizesPutsEveryDyeOnTheSizeGrid) {
  for (uint8_t method : {kSizeMethodLocalSouthern, kSizeMethodCubicSpline}) {
    SCOPED_TRACE(int(method));
    SetUp();
    stage.SaturatedPeaks.resize(1);
    stage.SaturatedPeaks[0].Apex = static_cast<int>(Curved(300));
    stage.SaturatedPeaks[0].PlateauStart = stage.SaturatedPeaks[0].Apex - 2;
    stage.SaturatedPeaks[0].PlateauEnd = stage.SaturatedPeaks[0].Apex + 2;
    std::vector<St_Point> points;
    int16_t score = 0;
    uint16_t raw = 0;
    ASSERT_TRUE(stage.CallSizes(standard, kSizingDye, method, points, score, raw, false));
    EXPECT_GE(score, 95);
    EXPECT_EQ(points.size(), kGs500.size());
    EXPECT_EQ(stage.CandidateScans.size(), kGs500.size());
    const int n = stage.Data.GetColCount();
    EXPECT_EQ(stage.EndScan, n);
    EXPECT_EQ(stage.StartScan, 1000);  // left as it was
    EXPECT_GT(n, 5000);                // one point per tenth, from 0 bp past 500 bp
    EXPECT_NEAR(ArgMax(stage.Data, kSizingDye, 2950, 3050), 3000, 2);
    EXPECT_NEAR(ArgMax(stage.Data, 0, 1100, 1300), 1200, 2);
    EXPECT_NEAR(stage.SaturatedPeaks[0].Apex, 3000, 2);
    EXPECT_LT(stage.SaturatedPeaks[0].PlateauStart, stage.SaturatedPeaks[0].Apex);
  }
}

TEST_F(SizedStage, FailedResamplingLeavesTheStageByScan) {
  const struct {
    const char* name;
    std::vector<St_Point> points;
  } rows[] = {
      {"no points", {}},
      {"one point far below its scan", {{9000, 10}}},
      {"falling line", {{1000, 3000}, {2000, 1000}}},
      {"sizes turning back", {{1000, 300}, {3000, 3000}, {6000, 2000}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    const float before = stage.Data.At(0, 4000);
    EXPECT_FALSE(stage.ResampleToSizes(kSizingDye, kSizeMethodLocalSouthern, r.points));
    EXPECT_EQ(stage.Data.GetColCount(), kSizingScans);
    EXPECT_EQ(stage.EndScan, kSizingScans);
    EXPECT_EQ(stage.Data.At(0, 4000), before);
  }
}

TEST_F(SizedStage, OnePointShiftsEveryDye) {
  ASSERT_TRUE(stage.ResampleToSizes(kSizingDye, kSizeMethodCubicSpline, {{1000, 1500}}));
  EXPECT_EQ(stage.Data.GetColCount(), kSizingScans + 500);
  EXPECT_EQ(stage.EndScan, kSizingScans + 500);
  const int peak = static_cast<int>(std::lround(Curved(120)));
  EXPECT_NEAR(ArgMax(stage.Data, 0, peak, peak + 1000), peak + 500, 1);
}

TEST_F(SizedStage, MatchFailureResetsTheScores) {
  std::vector<St_Point> points = {{1, 1}};
  int16_t score = 97;
  uint16_t raw = 97;
  EXPECT_FALSE(stage.MatchSizeStandard(standard, 7, 0, points, score, raw, false));
  EXPECT_EQ(score, 0);
  EXPECT_EQ(raw, 0);
  EXPECT_TRUE(points.empty());

  standard.flags.assign(kGs500.size(), 0);
  score = 97;
  EXPECT_FALSE(stage.CallSizes(standard, kSizingDye, 0, points, score, raw, false));
  EXPECT_EQ(score, 0);
  EXPECT_EQ(stage.Data.GetColCount(), kSizingScans);
}

TEST_F(SizedStage, ValidRangeFromTheStandardDye) {
  stage.DetectValidDataRange(9, nullptr);  // no such dye: nothing changes
  EXPECT_EQ(stage.StartScan, 1000);
  stage.DetectValidDataRange(1, &standard);  // a flat dye: the whole run
  EXPECT_EQ(stage.StartScan, 0);
  EXPECT_EQ(stage.EndScan, kSizingScans);
  stage.DetectValidDataRange(kSizingDye, &standard);
  const int firstPeak = static_cast<int>(Curved(35));
  EXPECT_GE(stage.StartScan, int(0.75 * firstPeak) - 1);
  EXPECT_LE(stage.StartScan, int(0.75 * firstPeak) + 8);
  EXPECT_EQ(stage.EndScan, kSizingScans);
}

TEST_F(SizedStage, SaturatedPeaksNeedASizingCurve) {
  // Two points map the traces linearly but give no curve for the saturated-peak positions.
  stage.SaturatedPeaks.resize(1);
  stage.SaturatedPeaks[0].Apex = 4000;
  stage.SaturatedPeaks[0].PlateauStart = 3998;
  stage.SaturatedPeaks[0].PlateauEnd = 4002;
  ASSERT_TRUE(stage.ResampleToSizes(kSizingDye, kSizeMethodLocalSouthern, {{2000, 1000}, {6000, 4000}}));
  EXPECT_EQ(stage.SaturatedPeaks[0].Apex, 0);
  EXPECT_EQ(stage.SaturatedPeaks[0].PlateauStart, 0);
  EXPECT_EQ(stage.SaturatedPeaks[0].PlateauEnd, 0);
}

TEST_F(SizedStage, RelativeDeviationStillMatchesACleanLadder) {
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  ASSERT_TRUE(stage.MatchSizeStandard(standard, kSizingDye, 0, points, score, raw, true));
  EXPECT_EQ(points.size(), kGs500.size());
  EXPECT_GE(score, 95);
}
