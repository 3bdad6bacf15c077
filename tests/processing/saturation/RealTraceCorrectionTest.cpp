// RealTraceCorrectionTest.cpp: saturation repair and pull-up detection on real runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "processing/candidates/PeakCandidates.h"
#include "processing/data/ClMatrixData.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/saturation/SyntheticStage.h"
#include "processing/sizing/IntTrace.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

constexpr int kCorrectionDye = 4;

using synthetic::MaxIn;

bool Load(const std::string& path, ClMatrixData& stage, std::string& error,
          std::vector<std::uint32_t>* saturatedScans = nullptr) {
  abif::St_ABIInfo info;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = stage.Data.GetMatrix();
  targets.saturated = saturatedScans;
  St_ABIReadOptions options;
  return ReadAbiDirectory(path, targets, options, &error);
}


// The corrections of a default run after the saturation step.
void CorrectAfterSaturation(ClMatrixData& stage, bool pullUps = true) {
  stage.RemoveSpikes();
  stage.Smooth(75, true);
  stage.SubtractBaseline(false);
  stage.RefinePullUpMatrix(true);
  if (pullUps) stage.DetectPullUpPeaks(kCorrectionDye, nullptr);
}

// The green (dye 1) peak at scans 2927-2933 is off scale: its top is cut to two tips near 7600
// with a dip of 7280 between them. The file marks no saturated scans, so only the shape and the
// bumps it leaves in blue (917 at 2930) and yellow (985 at 2931) reveal it.
TEST(RealTraceCorrection, OffScalePeakIsFoundAndRebuilt) {
  ClMatrixData stage;
  std::string error;
  ASSERT_TRUE(Load(testsupport::DataPath("osiris/identifiler-3100/artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa"),
                   stage, error))
      << error;
  ASSERT_EQ(stage.Data.GetRowCount(), 5);
  stage.DetectValidDataRange(kCorrectionDye, nullptr);
  stage.SubtractBaseline(false);
  const ClMatrixData before = stage;
  stage.RepairSaturation(kCorrectionDye);

  ASSERT_EQ(stage.SaturatedPeaks.size(), 1u);
  const ST_SaturatePeak& r = stage.SaturatedPeaks[0];
  EXPECT_EQ(r.Dye, 1);
  EXPECT_EQ(r.Kind, 0);
  EXPECT_EQ(r.Repair, 1);
  EXPECT_EQ(r.PlateauStart, 2927);
  EXPECT_EQ(r.PlateauEnd, 2933);
  const float clipped = MaxIn(before, 1, 2925, 2935);
  EXPECT_GT(r.EstimatedApexHeight, clipped + 500);
  EXPECT_GT(MaxIn(stage, 1, 2925, 2935), clipped + 500);
  EXPECT_EQ(stage.Data.At(1, 2900), before.Data.At(1, 2900));  // outside the rebuilt range

  // The pull-ups the off-scale peak caused are listed under it and flattened.
  ASSERT_EQ(stage.PeaksUnderSaturate.size(), 4u);
  for (const ST_PeakUnderSaturate& u : stage.PeaksUnderSaturate) EXPECT_EQ(u.MiddleScan, 2930);
  struct PullUp {
    int dye, scan;
  };
  for (const PullUp p : {PullUp{0, 2930}, PullUp{2, 2931}}) {
    SCOPED_TRACE(p.dye);
    EXPECT_GT(before.Data.At(p.dye, p.scan), 800.0f);
    EXPECT_LT(MaxIn(stage, p.dye, p.scan - 3, p.scan + 3), 0.3f * before.Data.At(p.dye, p.scan));
  }
  // Nothing is left there for the later pull-up detection to cut.
  CorrectAfterSaturation(stage);
  ASSERT_EQ(stage.PullUpLists.size(), 5u);
  for (const auto& list : stage.PullUpLists)
    for (int scan : list) EXPECT_FALSE(scan >= 2920 && scan <= 2940) << scan;
}

// Every five-dye run goes through the saturation and pull-up steps and the candidate search; the
// files are only read. Where a file lists its saturated scans, every clipped peak found lies on
// them (the 3100 runs list none).
TEST(RealTraceCorrection, EveryFiveDyeRunPassesWithoutHarm) {
  int runs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::DataPath(""))) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".fsa" && ext != ".hid" && ext != ".ab1" && ext != ".abi")) continue;
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    const std::vector<std::uint8_t> bytes = testsupport::ReadBytes(path);
    ClMatrixData stage;
    std::string error;
    std::vector<std::uint32_t> marked;
    if (!Load(path, stage, error, &marked) || stage.Data.GetRowCount() != 5 || stage.Data.GetColCount() == 0)
      continue;
    ++runs;
    const int n = stage.Data.GetColCount();
    stage.DetectValidDataRange(kCorrectionDye, nullptr);
    stage.SubtractBaseline(false);
    stage.RepairSaturation(kCorrectionDye);
    stage.RepairSaturation(kCorrectionDye);
    for (size_t i = 0; i < stage.SaturatedPeaks.size(); ++i) {
      const ST_SaturatePeak& r = stage.SaturatedPeaks[i];
      EXPECT_TRUE(r.PlateauStart >= 0 && r.PlateauStart <= r.PlateauEnd && r.PlateauEnd < n);
      if (!marked.empty()) {
        EXPECT_TRUE(std::any_of(marked.begin(), marked.end(), [&](std::uint32_t scan) {
          return static_cast<int>(scan) >= r.PlateauStart - 3 && static_cast<int>(scan) <= r.PlateauEnd + 3;
        })) << "dye " << r.Dye << " at " << r.PlateauStart;
      }
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(r.Dye == stage.SaturatedPeaks[j].Dye && r.PlateauStart == stage.SaturatedPeaks[j].PlateauStart);
    }
    CorrectAfterSaturation(stage, false);
    const ClMatrixData corrected = stage;
    stage.DetectPullUpPeaks(kCorrectionDye, nullptr);
    // A pull-up sits under a brighter earlier dye. (Cutting it can raise the trace: on
    // trace-repeat 20230413_A07 the bound of a green pull-up near scan 1500 lies on the shoulder
    // of a real peak, and the smooth step runs from there.)
    for (int d = 0; d < static_cast<int>(stage.PullUpLists.size()); ++d) {
      const std::vector<int>& list = stage.PullUpLists[d];
      EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
      for (int scan : list) {
        ASSERT_TRUE(scan >= 0 && scan < n);
        bool under = false;
        for (int e = 0; e < d; ++e) under = under || corrected.Data.At(e, scan) > corrected.Data.At(d, scan);
        EXPECT_TRUE(under) << "dye " << d << " at " << scan;
      }
    }
    EXPECT_TRUE(std::equal(stage.Data.GetRow(kCorrectionDye), stage.Data.GetRow(kCorrectionDye) + n,
                           corrected.Data.GetRow(kCorrectionDye)));  // listed, never cut
    St_DataProcOptions options;
    for (int d = 0; d < 5; ++d) {
      const std::vector<int> trace = TruncatedRow(stage.Data, d);
      std::vector<int> positions, heights;
      if (FindPeakCandidates(trace, stage.StartScan, stage.EndScan, positions, heights, false, 50))
        FilterPeaksOutsideRange(options, 0, n, positions, heights);
      const float* row = stage.Data.GetRow(d);
      EXPECT_TRUE(std::all_of(row, row + n, [](float v) { return std::isfinite(v); })) << d;
    }
    EXPECT_EQ(testsupport::ReadBytes(path), bytes);
  }
  EXPECT_GT(runs, 10);
}

}  // namespace
