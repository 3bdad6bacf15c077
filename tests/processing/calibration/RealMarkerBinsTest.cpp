// RealMarkerBinsTest.cpp: bin building and panel matching on real runs, sized and called with
// the shipped size standard and panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/SortHelpers.h"
#include "processing/calibration/AutoMarkers.h"
#include "processing/calibration/PanelToLadder.h"
#include "processing/calibration/MarkerAdjust.h"
#include "processing/calibration/MarkerBins.h"
#include "processing/data/ClAlleleData.h"
#include "processing/data/SummaryTraces.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/signal/SignalLib.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

std::string ResourcePath(const std::string& relative)
{
  return (std::filesystem::path(ALLOTRACE_TEST_SOURCE) / "../../resources" / relative).string();
}

constexpr int kMarkerBinsDye = 4;


// Reads, corrects (range, baseline, smoothing, baseline), sizes and calls one run.
bool SizeAndCall(const std::string& relative, const ClSizeStandard& standard, ClPanel* panel, ClAlleleData& called)
{
  ClSizeData stage;
  abif::St_ABIInfo info;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = stage.Data.GetMatrix();
  St_ABIReadOptions readOptions;
  std::string error;
  if (!ReadAbiDirectory(testsupport::DataPath(relative), targets, readOptions, &error)) {
    ADD_FAILURE() << relative << ": " << error;
    return false;
  }
  stage.DetectValidDataRange(kMarkerBinsDye, &standard);
  const int n = stage.Data.GetColCount(), rows = stage.Data.GetRowCount();
  auto baseline = [&] {
    for (int r = 0; r < rows; ++r)
      DUDaze_BaseLine(stage.Data.GetRow(r), n, stage.StartScan, 30, 1000);
  };
  baseline();
  std::vector<float> zeros(static_cast<std::size_t>(n), 0.0f);
  for (int r = 0; r < rows; r += 2)
    Smooth_FastFFT(n, stage.Data.GetRow(r), r + 1 < rows ? stage.Data.GetRow(r + 1) : zeros.data(), 0.75f, 1.0f,
                   2);
  baseline();
  std::vector<St_Point> points;
  std::int16_t score = 0;
  std::uint16_t raw = 0;
  if (!stage.CallSizes(standard, kMarkerBinsDye, kSizeMethodLocalSouthern, points, score, raw, false)) {
    ADD_FAILURE() << relative << ": size call failed";
    return false;
  }
  called.CopyFromSizeData(stage);
  std::vector<int> standardSizes;
  for (std::size_t i = 0; i < standard.sizes.size(); ++i)
    if (i >= standard.flags.size() || standard.flags[i] != 0)
      standardSizes.push_back(static_cast<int>(standard.sizes[i] * 10.0f + 0.5f));
  St_DataProcOptions options;
  if (!called.CallAlleles(panel, kMarkerBinsDye, standardSizes, options, nullptr)) {
    ADD_FAILURE() << relative << ": allele call failed";
    return false;
  }
  return true;
}

struct CalledRuns {
  std::vector<std::unique_ptr<ClAlleleData>> stages;
  ClMatrix<float> mean, max;

  BinSamples Samples() const
  {
    BinSamples out;
    for (const auto& s : stages)
      out.push_back(s.get());
    return out;
  }
  void Summarise()
  {
    std::vector<const ClMatrixData*> list;
    for (const auto& s : stages)
      list.push_back(s.get());
    ComputeMeanAndMaxTracesOfStages(list, mean, max);
  }
};

ClLocus* FindMarker(ClPanel& panel, const char* name)
{
  for (ClLocus* locus : panel.Loci.GetVector())
    if (std::string(locus->MarkerTitle) == name)
      return locus;
  return nullptr;
}

class IdentifilerLadders : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(standard_.LoadFromFile(ResourcePath("SizeStd/GS500_LIZ.xml")), 1);
    ASSERT_TRUE(panel_.LoadFromFile(ResourcePath("Panel/Identifiler_v1.xml").c_str()));
    for (const char* file : {"osiris/identifiler-3100/Identifiler_LADDER.fsa", "seqinr-abif/1_0000206138_C01_005.fsa"}) {
      auto stage = std::make_unique<ClAlleleData>();
      ASSERT_TRUE(SizeAndCall(file, standard_, &panel_, *stage));
      runs_.stages.push_back(std::move(stage));
    }
    runs_.Summarise();
  }

  ClSizeStandard standard_;
  ClPanel panel_;
  CalledRuns runs_;
};

}  // namespace

// The shipped D8S1179 bins are the nominal 4-bp grid (7 at 124 .. 20 at 176 bp); on these runs
// the ladder's twelve alleles lie from 124.0 bp (allele 8, 4 bp below its bin) to 170.4 bp
// (allele 19, 1.6 bp below), so the built bins are held against the ladder peaks themselves.
TEST_F(IdentifilerLadders, BinsBuiltFromTheLaddersSitOnTheLadderPeaksOfD8S1179)
{
  ClLocus* shipped = FindMarker(panel_, "D8S1179");
  ASSERT_NE(shipped, nullptr);
  const int dye = shipped->DyeIndex;
  ASSERT_LT(dye, runs_.mean.RowCount());
  St_MarkerCreateOptions options;
  options.LowerBoundary = shipped->LowerBoundary;
  options.UpperBoundary = shipped->UpperBoundary;
  ClLocus built;
  ASSERT_TRUE(BuildMarkerBins(&built, runs_.Samples(), runs_.max[dye], runs_.mean[dye], runs_.mean.ColCount(), dye,
                              options, panel_.AnalysisType, false));
  EXPECT_EQ(options.Repeat, 4);
  EXPECT_EQ(built.n_NucleotideRepeats, 4);

  // The ladder's allele peaks: the strong, well-scored peaks of the first run in the range.
  int ladder = 0, close = 0;
  for (const St_AllelePeak* peak : runs_.stages[0]->AllelePeaks.GetVector()) {
    if (peak->Dye != dye || peak->Size < shipped->LowerBoundary || peak->Size > shipped->UpperBoundary ||
        peak->Height < 1000 || peak->Score < 100.0f)
      continue;
    ++ladder;
    float nearest = 1e9f;
    for (const St_Allele* b : built.GetVector())
      nearest = std::min(nearest, std::fabs(b->Size - peak->Size));
    if (nearest <= 0.5f)
      ++close;
    else
      ADD_FAILURE() << "no bin within 0.5 bp of the ladder peak at " << peak->Size;
  }
  EXPECT_GE(ladder, 12);
  EXPECT_GE(close * 10, ladder * 9) << close << " of " << ladder;
}

// The reference the match must come back to is the shipped panel laid onto the Identifiler
// ladder by the product's own ladder adjustment: its ladder alleles sit on their peaks, and every
// bin carries the ladder's height at its place, so the bins the ladder does not hold (a valley's
// height) are left out of the match as too low. That panel, shifted, must come back: every bin
// of every marker of the four dyes within 0.3 bp.
TEST_F(IdentifilerLadders, MatchingAShiftedPanelBringsItBack)
{
  const ClAlleleData& ladder = *runs_.stages[0];
  ClMatrix<float> mean, max;
  ComputeMeanAndMaxTracesOfStages({&ladder}, mean, max);
  const int count = mean.ColCount();
  ClPanel aligned;
  aligned.Assign(panel_);
  ASSERT_TRUE(AdjustPanelToLadder(aligned, ladder, kMarkerBinsDye, "Identifiler_LADDER.fsa"));

  for (float shift : {1.5f, -3.0f, 6.0f}) {
    SCOPED_TRACE(shift);
    ClPanel shifted;
    shifted.Assign(aligned);
    for (ClLocus* locus : shifted.Loci.GetVector()) {
      for (St_Allele* bin : locus->GetVector())
        bin->Size += shift;
      locus->LowerBoundary += shift;
      locus->UpperBoundary += shift;
    }
    BinSamples samples{&ladder};
    for (int dye = 0; dye < kMarkerBinsDye; ++dye) {
      SCOPED_TRACE(dye);
      EXPECT_TRUE(MatchPanelToSamples(&shifted, dye, samples, max[dye], mean[dye], count, 80));
    }
    for (int m = 0; m < shifted.Loci.GetCount(); ++m) {
      const ClLocus& moved = *shifted.Loci.GetAt(m);
      const ClLocus& original = *aligned.Loci.GetAt(m);
      for (int b = 0; b < moved.GetCount(); ++b)
        EXPECT_NEAR(moved.GetAt(b)->Size, original.GetAt(b)->Size, 0.3f)
            << moved.MarkerTitle << " " << moved.GetAt(b)->Label;
    }
  }
}

// The ladder road is the panel editor's clicks with the ladder overlaid: "Major Adjustment of
// Panel" (every allele dye, 8 bp) then "Minor Adjustment of Panel" (every marker) on the shipped
// panel give the road's bins, bin for bin, on each ladder.
TEST_F(IdentifilerLadders, MajorThenMinorAdjustmentGiveTheRoadsBins)
{
  struct Row {
    const char* ladder;
    std::size_t stage;
  };
  const Row rows[] = {{"Identifiler_LADDER.fsa", 0}, {"1_0000206138_C01_005.fsa", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ladder);
    const ClAlleleData& ladder = *runs_.stages[row.stage];
    ClMatrix<float> mean, max;
    ComputeMeanAndMaxTracesOfStages({&ladder}, mean, max);
    const int count = mean.ColCount();
    const BinSamples samples{&ladder};

    ClPanel clicked;
    clicked.Assign(panel_);
    for (int dye = 0; dye < kMarkerBinsDye; ++dye)
      EXPECT_TRUE(MatchPanelToSamples(&clicked, dye, samples, max[dye], mean[dye], count, 80)) << dye;
    for (ClLocus* marker : clicked.Loci.GetVector())
      EXPECT_TRUE(AdjustMarkerBins(marker, samples, max[marker->DyeIndex], mean[marker->DyeIndex], count,
                                   clicked.AnalysisType))
          << marker->MarkerTitle;

    ClPanel road;
    road.Assign(panel_);
    ASSERT_TRUE(AdjustPanelToLadder(road, ladder, kMarkerBinsDye, row.ladder));
    ASSERT_EQ(road.Loci.GetCount(), clicked.Loci.GetCount());
    for (int m = 0; m < road.Loci.GetCount(); ++m) {
      const ClLocus& a = *clicked.Loci.GetAt(m);
      const ClLocus& b = *road.Loci.GetAt(m);
      ASSERT_EQ(a.GetCount(), b.GetCount());
      for (int i = 0; i < a.GetCount(); ++i)
        EXPECT_FLOAT_EQ(a.GetAt(i)->Size, b.GetAt(i)->Size) << a.MarkerTitle << " " << a.GetAt(i)->Label;
    }
  }
}

// The minor adjustment moves bins one by one and leaves the boundaries; the road then carries
// each marker's boundaries with its outermost bins at the kit's margins. Left behind, a boundary
// that an outer bin crossed was snapped 2 bp out, over the next marker of the dye: on the
// Identifiler ladder D7S820 then reached 299.8 bp past CSF1PO's lower boundary (296.6 bp), and
// the blank run's peak at 298.7 bp, inside CSF1PO's bin 5, was filed as out of D7S820's bins.
TEST_F(IdentifilerLadders, TheRoadKeepsTheKitsMarginsAndNeighbours)
{
  auto span = [](const ClLocus& m, float& lowest, float& highest) {
    lowest = 1e9f;
    highest = -1e9f;
    for (const St_Allele* bin : m.GetVector()) {
      lowest = std::min(lowest, bin->Size);
      highest = std::max(highest, bin->Size);
    }
  };
  const char* ladders[] = {"Identifiler_LADDER.fsa", "1_0000206138_C01_005.fsa"};
  for (std::size_t stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE(ladders[stage]);
    ClPanel road;
    road.Assign(panel_);
    ASSERT_TRUE(AdjustPanelToLadder(road, *runs_.stages[stage], kMarkerBinsDye, ladders[stage]));
    ASSERT_EQ(road.Loci.GetCount(), panel_.Loci.GetCount());
    for (int m = 0; m < road.Loci.GetCount(); ++m) {
      ClLocus& kit = *panel_.Loci.GetAt(m);
      ClLocus& moved = *road.Loci.GetAt(m);
      SCOPED_TRACE(moved.MarkerTitle);
      float kitLow = 0, kitHigh = 0, low = 0, high = 0, kitLower = 0, kitUpper = 0, lower = 0, upper = 0;
      span(kit, kitLow, kitHigh);
      span(moved, low, high);
      kit.GetBoundaries(kitLower, kitUpper);
      moved.GetBoundaries(lower, upper);
      EXPECT_NEAR(low - lower, kitLow - kitLower, 0.01f);
      EXPECT_NEAR(upper - high, kitUpper - kitHigh, 0.01f);
      // The next marker of the dye, in the kit and on the ladder.
      for (int n = 0; n < road.Loci.GetCount(); ++n) {
        ClLocus& kitNext = *panel_.Loci.GetAt(n);
        ClLocus& next = *road.Loci.GetAt(n);
        float kitNextLower = 0, kitNextUpper = 0, nextLower = 0, nextUpper = 0;
        kitNext.GetBoundaries(kitNextLower, kitNextUpper);
        next.GetBoundaries(nextLower, nextUpper);
        if (n == m || kitNext.DyeIndex != kit.DyeIndex || kitNextLower < kitUpper) continue;
        EXPECT_LT(upper, nextLower) << "runs into " << next.MarkerTitle;
      }
    }
  }
}

// Automatic markers over the AFLP runs: every dye with bands gets regions, each with one bin per
// band (bins at least the peak merge distance apart, inside their marker).
TEST(AflpRuns, AutomaticMarkersCoverTheBands)
{
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(ResourcePath("SizeStd/GS500_LIZ.xml")), 1);
  ClPanel panel;
  panel.AnalysisType = 2;
  CalledRuns runs;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::DataPath("binner-aflp"))) {
    if (entry.path().extension() != ".fsa")
      continue;
    auto stage = std::make_unique<ClAlleleData>();
    const std::string relative = "binner-aflp/" + entry.path().filename().string();
    SCOPED_TRACE(relative);
    if (SizeAndCall(relative, standard, &panel, *stage))
      runs.stages.push_back(std::move(stage));
  }
  ASSERT_EQ(runs.stages.size(), 8u);
  runs.Summarise();

  int markers = 0;
  for (int dye = 0; dye < 4; ++dye) {
    SCOPED_TRACE(dye);
    ClPointerArray<ClLocus> loci;
    if (!AutoCreateMarkers(runs.Samples(), runs.mean[dye], runs.max[dye], runs.mean.ColCount(), dye, loci, 2, 100))
      continue;
    for (const ClLocus* locus : loci.GetVector()) {
      ++markers;
      EXPECT_GT(locus->GetCount(), 0) << locus->MarkerTitle;
      for (int b = 0; b < locus->GetCount(); ++b) {
        const St_Allele& bin = *locus->GetAt(b);
        EXPECT_GE(bin.Size, locus->LowerBoundary - 0.05f) << locus->MarkerTitle;
        EXPECT_LE(bin.Size, locus->UpperBoundary + 0.05f) << locus->MarkerTitle;
        if (b > 0) {
          EXPECT_GE(bin.Size - locus->GetAt(b - 1)->Size, 0.55f) << locus->MarkerTitle << " " << bin.Label;
        }
      }
    }
  }
  EXPECT_GT(markers, 0);
}
