// SaturationRepairTest.cpp: clipped peaks found from their tops and the bumps under them,
// recorded on the stage and rebuilt; the colour-matrix correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "processing/data/ClMatrixData.h"
#include "processing/saturation/ColorMatrix.h"
#include "processing/signal/SyntheticTrace.h"
#include "processing/saturation/SyntheticStage.h"

namespace {

// The highest peak centre used here is scan 1500, so no peak is cut off by the end of the trace.
constexpr int kRepairScans = 2000;

using synthetic::MaxIn;
using synthetic::Peak;
using synthetic::Row;

// Dyes missing from the list stay at zero. Two lists with the default five rows give signal in
// dyes 0 and 1 and leave 2 to 4 silent, so dye 4 exists as the standard dye in every case.
ClMatrixData RepairStage(const std::vector<std::vector<Peak>>& dyes, int rows = 5) {
  return synthetic::Stage(dyes, kRepairScans, rows);
}

// Lowers the samples above the level in place and leaves the rest, which turns the top of a tall
// peak into a run of equal values.
void Clip(ClMatrixData& stage, int dye, float level) {
  float* row = stage.Data.GetRow(dye);
  for (int s = 0; s < stage.Data.GetColCount(); ++s) row[s] = std::min(row[s], level);
}

// Dye 1 peaks at 12000 and is clipped at 8000 (a flat top of seven scans); the light it lost
// shows as narrow bumps centred under it in dyes 0, 2 and 4 (the standard dye).
ClMatrixData ClippedFlatTop(double trueHeight = 12000, float clip = 8000, double bumpScale = 1.0) {
  // With the defaults lost is 4000, and the shares 0.5, 0.3 and 0.2 make bumps of 2000, 1200 and
  // 800 in dyes 0, 2 and 4.
  const double lost = (trueHeight - clip) * bumpScale;
  ClMatrixData stage = RepairStage({{{1000, 1.5, 0.5 * lost}},
                              {{1000, 4.0, trueHeight}, {400, 4.0, 3000}},
                              {{1000, 1.5, 0.3 * lost}},
                              {},
                              {{1000, 1.5, 0.2 * lost}, {300, 2.0, 1000}, {1500, 2.0, 1000}}});
  // Only dye 1 is clipped, so the bumps keep their full height; its second peak, 3000 high, lies
  // under the level and is not changed.
  Clip(stage, 1, clip);
  return stage;
}

TEST(SaturationRepair, FlatTopIsRebuiltNearItsTrueHeight) {
  ClMatrixData stage = ClippedFlatTop();
  const std::vector<float> standardBefore = Row(stage, 4);
  // The repair rewrites the stage in place, so the bump heights have to be read before it runs.
  const float bump0 = stage.Data.At(0, 1000), bump2 = stage.Data.At(2, 1000);
  stage.RepairSaturation(4);

  ASSERT_EQ(stage.SaturatedPeaks.size(), 1u);
  const ST_SaturatePeak& r = stage.SaturatedPeaks[0];
  EXPECT_EQ(r.Dye, 1);
  EXPECT_EQ(r.Kind, 1);
  EXPECT_EQ(r.Active, 1);
  EXPECT_EQ(r.Repair, 1);
  // With sigma 4 the 12000 peak stays above 8000 for about 3.6 scans on each side of 1000, which
  // gives scans 997 to 1003.
  EXPECT_EQ(r.PlateauStart, 997);
  EXPECT_EQ(r.PlateauEnd, 1003);
  EXPECT_NEAR(r.EstimatedApexHeight, 12000, 1200);
  EXPECT_NEAR(MaxIn(stage, 1, 990, 1010), 12000.0f, 1200.0f);
  EXPECT_GT(MaxIn(stage, 1, 990, 1010), 8500.0f);
  EXPECT_EQ(stage.Data.At(1, 400), Row(ClippedFlatTop(), 1)[400]);  // the other peak of the dye stays

  // One under-record for each other dye, centred under the rebuilt top.
  ASSERT_EQ(stage.PeaksUnderSaturate.size(), 4u);
  for (const ST_PeakUnderSaturate& u : stage.PeaksUnderSaturate) {
    EXPECT_NE(u.Dye, 1);
    EXPECT_EQ(u.PlateauStart, 997);
    EXPECT_EQ(u.PlateauEnd, 1003);
    // Integer division: the middle of a range of odd length is exact, that of an even one rounds
    // down.
    EXPECT_EQ(u.MiddleScan, (r.RebuildStart + r.RebuildEnd) / 2);
  }
  // The bumps are flattened, except in the standard dye.
  EXPECT_LT(MaxIn(stage, 0, 995, 1005), 0.3f * bump0);
  // Dye 2 starts with a bump of 1200, so less than 360 may remain.
  EXPECT_LT(MaxIn(stage, 2, 995, 1005), 0.3f * bump2);
  // The standard dye must match exactly, its own bump of 800 included.
  EXPECT_EQ(Row(stage, 4), standardBefore);
}

TEST(SaturationRepair, RunningTwiceKeepsOneRecordPerPeak) {
  struct Case {
    const char* name;
    bool repair;
  };
  for (const Case& c : {Case{"with repair", true}, Case{"records only", false}}) {
    SCOPED_TRACE(c.name);
    ClMatrixData stage = ClippedFlatTop();
    std::vector<ST_SaturatePeak> list;
    std::vector<ST_PeakUnderSaturate> under;
    stage.RepairSaturatedPeaks(4, list, under, c.repair);
    // The second call gets the lists the first one filled. Without repair the top is still clipped
    // and is found again, so a call that only appended would leave two records.
    stage.RepairSaturatedPeaks(4, list, under, c.repair);
    EXPECT_EQ(stage.SaturatedPeaks.size(), 1u);
    if (!c.repair) {
      EXPECT_EQ(MaxIn(stage, 1, 990, 1010), 8000.0f);  // detection alone changes no trace
      EXPECT_EQ(stage.SaturatedPeaks[0].EstimatedApexHeight, 0);
    }
  }
}

TEST(SaturationRepair, CasesThatAreNotRepaired) {
  {
    SCOPED_TRACE("nothing of 4000: the stage and its lists stay as they were");
    // Both peaks stay below 4000, in different dyes.
    ClMatrixData stage = RepairStage({{{1000, 4.0, 3900}}, {{500, 4.0, 3500}}});
    stage.SaturatedPeaks.resize(1);
    // The lists are filled with marked entries beforehand, so a list that was cleared or rebuilt
    // can be told from one that was left alone.
    stage.SaturatedPeaks[0].Apex = 77;
    stage.PeaksUnderSaturate.resize(2);
    const std::vector<float> before = Row(stage, 0);
    stage.RepairSaturation(4);
    ASSERT_EQ(stage.SaturatedPeaks.size(), 1u);
    EXPECT_EQ(stage.SaturatedPeaks[0].Apex, 77);
    EXPECT_EQ(stage.PeaksUnderSaturate.size(), 2u);
    EXPECT_EQ(Row(stage, 0), before);
  }
  {
    SCOPED_TRACE("a top of ten or more scans at the level is not a flat top");
    // Sigma 8 holds the peak above 8000 for about 7.2 scans on each side, a top of 15 scans once
    // clipped.
    ClMatrixData stage = RepairStage({{}, {{1000, 8.0, 12000}}});
    Clip(stage, 1, 8000);
    stage.RepairSaturation(4);
    EXPECT_TRUE(stage.SaturatedPeaks.empty());
    EXPECT_EQ(MaxIn(stage, 1, 980, 1020), 8000.0f);
  }
  {
    SCOPED_TRACE("a rebuild range starting at scan 3 stays listed, not rebuilt");
    // The peak exceeds 8000 for about 2.7 scans on each side of 5.5, so its top covers scans 3 to
    // 8, close to the start of the trace.
    ClMatrixData stage = RepairStage({{}, {{5.5, 3.0, 12000}}});
    Clip(stage, 1, 8000);
    stage.RepairSaturation(4);
    ASSERT_EQ(stage.SaturatedPeaks.size(), 1u);
    EXPECT_EQ(stage.SaturatedPeaks[0].RebuildStart, 3);
    EXPECT_EQ(stage.SaturatedPeaks[0].Repair, 0);
    EXPECT_EQ(stage.Data.At(1, 5), 8000.0f);
  }
  {
    SCOPED_TRACE("an estimated apex above 60000 leaves the top clipped");
    // Clipping 75000 at 40000 leaves a top of nine scans, still short of ten, so the peak is
    // recorded and it is the estimate that stops the rebuild.
    ClMatrixData stage = ClippedFlatTop(75000, 40000);
    stage.RepairSaturation(4);
    ASSERT_EQ(stage.SaturatedPeaks.size(), 1u);
    EXPECT_EQ(stage.SaturatedPeaks[0].EstimatedApexHeight, 0);
    EXPECT_EQ(MaxIn(stage, 1, 990, 1010), 40000.0f);
  }
}

TEST(SaturationRepair, TwoTipsOfOneDippedTopBecomeOnePair) {
  struct Case {
    const char* name;
    double bump;  // height of the bumps in dyes 0, 2 and 3 under the dip
    size_t records;
  };
  const Case cases[] = {{"confirmed by the other dyes", 2000, 1}, {"without bumps", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A height of 0 adds nothing, so both cases share the same two tips and differ only in the
    // confirmation from the other dyes.
    std::vector<Peak> bump = {{1000, 1.5, c.bump}};
    // At scan 1000 the two flanks add up to about 4600, a dip between tips of about 9000 and 9500.
    ClMatrixData stage = RepairStage({bump, {{990, 6.0, 9000}, {1010, 6.0, 9500}}, bump, bump});
    stage.RepairSaturation(4);
    ASSERT_EQ(stage.SaturatedPeaks.size(), c.records);
    // With no record there is no element 0 to look at.
    if (c.records == 0) continue;
    const ST_SaturatePeak& r = stage.SaturatedPeaks[0];
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(r.Dye, 1);
    // For a pair the plateau runs from one tip to the other.
    EXPECT_NEAR(r.PlateauStart, 990, 2);
    EXPECT_NEAR(r.PlateauEnd, 1010, 2);
  }
}

TEST(ColorMatrix, SubtractsOtherDyesOrMultiplies) {
  ClMatrixData stage;
  stage.Data.GetMatrix()->Resize(3, 4);
  const float values[3][4] = {{10, 10, 10, 10}, {1, 2, 3, 4}, {2, 2, 2, 2}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) stage.Data.At(r, c) = values[r][c];

  // One row of factors, one column per dye; the factor for dye 0 itself is zero.
  ClMatrix<float> factors(1, 3, 0.0f);
  factors.At(0, 1) = 1.0f;
  factors.At(0, 2) = 0.5f;
  ClMatrixData one = stage;
  one.StartScan = 1;
  one.EndScan = 3;
  one.ApplyColorMatrix(0, factors, false);
  // Scan 1 gives 10 - 2 - 0.5 * 2 = 7 and scan 2 gives 6. Scan 0 lies before the range and scan 3
  // is its exclusive end, so both keep 10.
  EXPECT_EQ(Row(one, 0), (std::vector<float>{10, 7, 6, 10}));
  EXPECT_EQ(Row(one, 1), Row(stage, 1));

  ClMatrixData unset = stage;  // an unset range is the whole trace
  unset.ApplyColorMatrix(0, factors, false);
  EXPECT_EQ(Row(unset, 0), (std::vector<float>{8, 7, 6, 5}));

  ClMatrixData outside = stage;
  // Dye 3 is one past the last row; the call does not throw and dye 0 keeps its values.
  outside.ApplyColorMatrix(3, factors, false);
  EXPECT_EQ(Row(outside, 0), Row(stage, 0));

  ClMatrix<float> narrow(1, 2, 1.0f);  // fewer factors than dyes
  EXPECT_THROW(ClMatrixData(stage).ApplyColorMatrix(0, narrow, false), XMatrixComputeError);

  // Rows 0 and 1 exchange two dyes and row 2 doubles the third. Each output must come from the
  // original values: writing dye 0 back early would feed its new values into dye 1.
  ClMatrix<float> swap(3, 3, 0.0f);
  swap.At(0, 1) = 1.0f;
  swap.At(1, 0) = 1.0f;
  swap.At(2, 2) = 2.0f;
  ClMatrixData all = stage;
  all.ApplyColorMatrix(0, swap, true);
  EXPECT_EQ(Row(all, 0), Row(stage, 1));
  EXPECT_EQ(Row(all, 1), Row(stage, 0));
  EXPECT_EQ(Row(all, 2), (std::vector<float>{4, 4, 4, 4}));
  EXPECT_THROW(ClMatrixData(stage).ApplyColorMatrix(0, narrow, true), XMatrixComputeError);
  // Three columns cannot meet two rows.
  EXPECT_THROW(MultiplyMatrices(ClMatrix<float>(2, 3, 1.0f), ClMatrix<float>(2, 3, 1.0f)), XMatrixComputeError);

  // The same narrow matrix throws above when there is data.
  ClMatrixData empty;
  empty.ApplyColorMatrix(0, narrow, true);  // no scans: nothing to check or change
  EXPECT_EQ(empty.Data.GetRowCount(), 0);
}

}  // namespace
