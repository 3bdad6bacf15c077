// PullUpPeaksTest.cpp: pull-up peaks of later dyes under bright peaks of earlier ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "processing/data/ClMatrixData.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/signal/SyntheticTrace.h"
#include "processing/saturation/SyntheticStage.h"
#include "processing/sizing/IntTrace.h"

namespace {

constexpr int kScans = 3000;

using synthetic::Peak;
using synthetic::Row;

ClMatrixData Stage(const std::vector<std::vector<Peak>>& dyes, int rows = 5) {
  return synthetic::Stage(dyes, kScans, rows);
}

const Peak kBright = {1001, 3.0, 2000};

TEST(PullUpPeaks, SmallPeakUnderBrightOneOfAnEarlierDye) {
  struct Case {
    const char* name;
    std::vector<Peak> dye2;
    std::vector<Peak> dye0;
    std::vector<int> listed;
  };
  const Case cases[] = {
      {"300 under 2000 is pull-up", {{1000, 2.0, 300}}, {kBright}, {1000}},
      {"900 is above 2000 x 0.4", {{1000, 2.0, 900}}, {kBright}, {}},
      {"no bright peak at the scan", {{1000, 2.0, 300}}, {{1040, 3.0, 2000}}, {}},
      {"a group where only the highest qualifies is cleared", {{1000, 2.0, 300}, {1012, 2.0, 250}}, {kBright}, {}},
      {"both members under bright peaks", {{1000, 2.0, 300}, {1012, 2.0, 250}}, {kBright, {1013, 3.0, 2000}},
       {1000, 1012}},
      {"wider than the bright peak at +-2 scans", {{1000, 6.0, 300}}, {{1001, 1.0, 2000}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClMatrixData stage = Stage({c.dye0, {}, c.dye2});
    const std::vector<float> before = Row(stage, 2);
    stage.DetectPullUpPeaks(4, nullptr);
    ASSERT_EQ(stage.PullUpLists.size(), 5u);
    EXPECT_EQ(stage.PullUpLists[2], c.listed);
    const std::vector<float> after = Row(stage, 2);
    if (c.listed.empty()) {
      EXPECT_EQ(after, before);
    } else {
      for (int p : c.listed) EXPECT_LT(after[p], 5.0f) << p;
    }
    EXPECT_EQ(Row(stage, 0), Row(Stage({c.dye0}), 0));  // the bright dye is never changed
  }
}

TEST(PullUpPeaks, RunIsReplacedByTheSmoothStepBetweenItsBounds) {
  ClMatrixData stage = Stage({{kBright, {1013, 3.0, 2000}}, {}, {{1000, 2.0, 300}, {1012, 2.0, 250}}});
  float* row2 = stage.Data.GetRow(2);
  for (int s = 0; s < kScans; ++s) row2[s] += 0.5f * s / 10.0f;  // a slope, so the step has ends to join
  const std::vector<int> trace = TruncatedRow(stage.Data, 2);
  stage.DetectPullUpPeaks(4, nullptr);
  ASSERT_EQ(stage.PullUpLists[2], (std::vector<int>{1000, 1012}));

  std::vector<int> starts, ends;
  FindPeakFlankBounds(trace, stage.PullUpLists[2], starts, ends);
  ASSERT_LE(starts[1] - ends[0], 3);  // one run
  const int a = starts[0], b = ends[1];
  const float y0 = row2[a], y1 = row2[b];
  for (int x = a + 1; x < b; ++x) {
    const float t = float(x - a) / float(b - a);
    EXPECT_NEAR(row2[x], y0 + (y1 - y0) * (3 * t * t - 2 * t * t * t), 1e-3f) << x;
  }
  EXPECT_FLOAT_EQ(row2[a], y0);  // the bounds themselves stay
  EXPECT_NEAR(row2[a - 1], 0.05f * (a - 1), 1.0f);
}

TEST(PullUpPeaks, StandardDyeIsListedButNotChanged) {
  // A ladder in dye 2 (the standard dye here) with one small peak under the bright dye-0 peak.
  std::vector<Peak> ladder;
  for (int s = 200; s <= 2800; s += 200)
    if (s != 1000) ladder.push_back({double(s), 2.0, 1000});
  ladder.push_back({1000, 2.0, 300});
  ClMatrixData stage = Stage({{kBright}, {}, ladder});
  const std::vector<float> before = Row(stage, 2);
  stage.DetectPullUpPeaks(2, nullptr);
  EXPECT_EQ(stage.PullUpLists[2], (std::vector<int>{1000}));
  EXPECT_EQ(Row(stage, 2), before);
}

TEST(PullUpPeaks, UnexaminedDyesKeepTheirLists) {
  // Dye 1 only has peaks below 100; dye 3 none. Their lists stay as they were, and on a fresh
  // stage they stay empty.
  ClMatrixData stage = Stage({{kBright}, {{1000, 2.0, 90}}, {}});
  stage.PullUpLists = {{}, {7}, {}, {9, 10}};
  const ClMatrixData untouched = stage;
  stage.DetectPullUpPeaks(4, nullptr);
  ASSERT_EQ(stage.PullUpLists.size(), 5u);
  EXPECT_EQ(stage.PullUpLists[1], (std::vector<int>{7}));
  EXPECT_EQ(stage.PullUpLists[3], (std::vector<int>{9, 10}));
  EXPECT_EQ(Row(stage, 1), Row(untouched, 1));

  ClMatrixData fresh = Stage({{kBright}, {{1000, 2.0, 90}}, {}});
  fresh.DetectPullUpPeaks(4, nullptr);
  for (const auto& list : fresh.PullUpLists) EXPECT_TRUE(list.empty());

  ClMatrixData empty;
  empty.DetectPullUpPeaks(4, nullptr);
  EXPECT_TRUE(empty.PullUpLists.empty());
}

}  // namespace
