// PullUpPeaksTest.cpp: pull-up peaks of later dyes under bright peaks of earlier ones.
#include <gtest/gtest.h>

#include <algorithm>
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

// A run whose dye 0 has clear peaks of 4000 every 300 scans; dye 2 carries bleed times each,
// and at scan 1200 (the fourth) an allele of its own as well.
struct BleedRun {
  const char* name;
  float bleed;
  float allele;    // the allele's height over the source peak's
  int sources;     // how many source peaks, from scan 300 on
  int saturated;   // how many of the last ones the file marks saturated
  float saturatedBleed;
  std::vector<int> listed;
  bool possible;
};

ClMatrixData BleedStage(const BleedRun& run) {
  std::vector<Peak> dye0, dye2;
  ClMatrixData stage;
  for (int k = 0; k < run.sources; ++k) {
    const double at = 300.0 * (k + 1);
    const bool saturated = k >= run.sources - run.saturated;
    dye0.push_back({at, 2.0, 4000});
    dye2.push_back({at, 2.0, 4000.0 * (saturated ? run.saturatedBleed : run.bleed)});
    if (saturated) stage.SaturatedRanges.push_back({int(at) - 1, int(at) + 1});
  }
  if (run.allele > 0.0f) dye2.push_back({1200, 2.0, 4000.0 * run.allele});
  ClMatrixData made = synthetic::Stage({dye0, {}, dye2}, 3300);
  made.SaturatedRanges = stage.SaturatedRanges;
  return made;
}

TEST(PullUpPeaks, TheRunsOwnBleedDecidesWithinTheTable) {
  const std::vector<int> all8 = {300, 600, 900, 1200, 1500, 1800, 2100, 2400};
  const std::vector<int> but1200 = {300, 600, 900, 1500, 1800, 2100, 2400};
  const BleedRun runs[] = {
      {"bleed alone is cut", 0.05f, 0.0f, 8, 0, 0.0f, all8, false},
      {"a co-migrating allele at 0.3 stays", 0.05f, 0.30f, 8, 0, 0.0f, but1200, false},
      {"a peak within the bleed's margin is cut", 0.05f, 0.02f, 8, 0, 0.0f, all8, false},
      {"one just beyond it is kept as a close call", 0.05f, 0.035f, 8, 0, 0.0f, but1200, true},
      {"five source peaks are enough", 0.05f, 0.30f, 5, 0, 0.0f, {300, 600, 900, 1500}, false},
      {"with four the table cuts the allele", 0.05f, 0.30f, 4, 0, 0.0f, {300, 600, 900, 1200}, false},
      // Saturated sources bleed more; fitted with the clear ones they would set the bleed at their
      // own 0.2, and the allele at 0.2 would go with them.
      {"saturated sources are fitted apart", 0.05f, 0.15f, 10, 5, 0.2f,
       {300, 600, 900, 1500, 1800, 2100, 2400, 2700, 3000}, false},
  };
  for (const BleedRun& run : runs) {
    SCOPED_TRACE(run.name);
    ClMatrixData stage = BleedStage(run);
    stage.DetectPullUpPeaks(4, nullptr);
    EXPECT_EQ(stage.PullUpLists[2], run.listed);
    EXPECT_EQ(stage.PullUpSources[2], std::vector<int>(run.listed.size(), 0));
    const St_DyeBleed* bleed = stage.PullUpBleeds.Find(0, 2, false);
    ASSERT_NE(bleed, nullptr);
    EXPECT_EQ(bleed->count, run.sources - run.saturated);
    EXPECT_NEAR(bleed->ratio, run.bleed, 0.002f);
    const std::vector<float> after = Row(stage, 2);
    if (run.allele > 0.0f && std::find(run.listed.begin(), run.listed.end(), 1200) == run.listed.end()) {
      EXPECT_NEAR(after[1200], 4000.0f * (run.bleed + run.allele), 1.0f);
    }
    ASSERT_EQ(stage.PossiblePullUps.size(), run.possible ? 1u : 0u);
    if (run.possible) {
      const St_PossiblePullUp& p = stage.PossiblePullUps[0];
      EXPECT_EQ(p.Dye, 2);
      EXPECT_EQ(p.Position, 1200);
      EXPECT_EQ(p.SourceDye, 0);
      EXPECT_NEAR(p.Ratio, run.bleed + run.allele, 0.002f);
    }
  }
}

TEST(PullUpPeaks, BeforeTheFragmentsTheTableDecides) {
  // The dye front follows no colour separation: a peak before the run's range is judged by the
  // table, with the bleed read on the six source peaks inside it.
  ClMatrixData stage = BleedStage({"", 0.05f, 0.30f, 10, 0, 0.0f, {}, false});
  stage.StartScan = 1250;
  stage.DetectPullUpPeaks(4, nullptr);
  const St_DyeBleed* bleed = stage.PullUpBleeds.Find(0, 2, false);
  ASSERT_NE(bleed, nullptr);
  EXPECT_EQ(bleed->count, 6);
  const std::vector<int>& listed = stage.PullUpLists[2];
  EXPECT_NE(std::find(listed.begin(), listed.end(), 1200), listed.end());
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
