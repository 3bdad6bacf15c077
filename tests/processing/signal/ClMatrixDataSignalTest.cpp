// ClMatrixDataSignalTest.cpp - baseline, spikes, smoothing and pull-up refinement applied to a whole data stage.
#include "processing/data/ClMatrixData.h"
#include "processing/signal/SyntheticTrace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stage of `dyes` rows of n scans: level 200, noise, peaks every 400 scans (dye 0 2000 high,
// the others 800), dye 1 carrying 5 % of dye 0.
class StageTest : public ::testing::Test {
 protected:
  // Sizes the stage and overwrites every row, so a test can call it again for a fresh start.
  void Fill(int dyes, int n, double noise = 8.0, bool withPeaks = true)
  {
    stage.Data.GetMatrix()->Resize(dyes, n);
    for (int d = 0; d < dyes; ++d) {
      std::vector<float> row(static_cast<std::size_t>(n), 200.0f);
      std::vector<synthetic::Peak> peaks;
      // The offset of 50 scans per dye keeps the peaks apart: dye 0 has them at 300 and 700, dye 1
      // at 350 and 750.
      for (int c = 300 + 50 * d; withPeaks && c < n - 100; c += 400)
        peaks.push_back({double(c), 3.0, d == 0 ? 2000.0 : 800.0});
      synthetic::AddPeaks(row, peaks);
      synthetic::AddNoise(row, noise, 100 + d);
      std::copy(row.begin(), row.end(), stage.Data.GetRow(d));
    }
    // The share is taken from the finished row, level included, so dye 1 rests near 210 and gains
    // about 110 under a 2000 peak.
    if (dyes > 1)
      for (int i = 0; i < n; ++i)
        stage.Data.At(1, i) += 0.05f * stage.Data.At(0, i);
  }
  std::vector<float> Row(int d) const
  {
    const float* r = stage.Data.GetRow(d);
    return std::vector<float>(r, r + stage.Data.GetColCount());
  }
  double Spread(int d) const { return synthetic::StdDev(Row(d), 0, stage.Data.GetColCount()); }

  ClMatrixData stage;
};

TEST_F(StageTest, SmoothingReachesEveryDyeOfAnOddCount)
{
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced ? "enhanced" : "plain");
    // Smoothing works in place, so each variant needs new data; without peaks the spread measures
    // noise.
    Fill(5, 4000, 8.0, false);
    std::vector<double> before;
    for (int d = 0; d < 5; ++d)
      before.push_back(Spread(d));
    stage.Smooth(enhanced ? 75 : 80, enhanced);
    for (int d = 0; d < 5; ++d)
      EXPECT_LT(Spread(d), 0.6 * before[d]) << "dye " << d;
  }
}

TEST_F(StageTest, BaselineAndSpikesStartAtTheStartScan)
{
  Fill(4, 3000);
  stage.StartScan = 1000;
  stage.Data.At(2, 500) += 3000.0f; // spikes before and after the start scan
  stage.Data.At(2, 2100) += 3000.0f;
  // Taken after the spikes are added, so the one at scan 500 must survive.
  const std::vector<float> before = Row(2);
  stage.RemoveSpikes();
  EXPECT_EQ(before[500], stage.Data.At(2, 500));
  EXPECT_LT(stage.Data.At(2, 2100), 300.0f);
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced ? "enhanced" : "plain");
    // The second round runs on the result of the first and must keep the removed level near zero.
    stage.SubtractBaseline(enhanced);
    EXPECT_NEAR(200.0f, stage.Data.At(3, 200), 40.0f) << "before the start: untouched";
    EXPECT_NEAR(0.0f, stage.Data.At(3, 2000), 40.0f) << "after it: level removed";
  }
  stage.StartScan = -1; // unset: the whole trace
  stage.SubtractBaseline(false);
  EXPECT_NEAR(0.0f, stage.Data.At(3, 200), 40.0f);
}

TEST_F(StageTest, RefinementTakesOutTheOverlap)
{
  Fill(5, 6000, 2.0);
  stage.StartScan = 0;
  // The level must go first, since about 210 left in dye 1 would exceed the limit of 20 by itself.
  stage.SubtractBaseline(false);
  stage.RefinePullUpMatrix(true);
  // These are the centres of dye 0, where dye 1 has no peak of its own.
  for (int c = 300; c < 5900; c += 400)
    EXPECT_LT(std::abs(stage.Data.At(1, c)), 0.01f * 2000.0f) << c;
}

TEST_F(StageTest, EmptyStagesAreLeftAlone)
{
  for (int rows : {0, 3}) {
    SCOPED_TRACE(rows);
    // First no rows, then three rows without scans.
    stage.Data.GetMatrix()->Resize(rows, rows == 0 ? 10 : 0);
    stage.SubtractBaseline(true);
    stage.RemoveSpikes();
    stage.Smooth(80, false);
    stage.RefinePullUpMatrix(false);
    EXPECT_EQ(rows, stage.Data.GetRowCount());
  }
}

} // namespace
