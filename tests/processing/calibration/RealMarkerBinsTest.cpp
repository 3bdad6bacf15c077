// RealMarkerBinsTest.cpp: bin building and panel matching on real runs, sized and called with
// the shipped size standard and panel.
#include <gtest/gtest.h>

#include <charconv>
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
#include "processing/calibration/MarkerAdjust.h"
#include "processing/calibration/MarkerBins.h"
#include "processing/data/ClAlleleData.h"
#include "processing/data/SummaryTraces.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/signal/SignalLib.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/LadderPanel.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

std::string ResourcePath(const std::string& relative)
{
  return (std::filesystem::path(ALLOTRACE_TEST_SOURCE) / "../../resources" / relative).string();
}

constexpr int kStandardDye = 4;

int Tenths(float size) { return static_cast<int>(size * 10.0f + 0.5f); }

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
  stage.DetectValidDataRange(kStandardDye, &standard);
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
  if (!stage.CallSizes(standard, kStandardDye, kSizeMethodLocalSouthern, points, score, raw, false)) {
    ADD_FAILURE() << relative << ": size call failed";
    return false;
  }
  called.CopyFromSizeData(stage);
  std::vector<int> standardSizes;
  for (std::size_t i = 0; i < standard.sizes.size(); ++i)
    if (i >= standard.flags.size() || standard.flags[i] != 0)
      standardSizes.push_back(static_cast<int>(standard.sizes[i] * 10.0f + 0.5f));
  St_DataProcOptions options;
  if (!called.CallAlleles(panel, kStandardDye, standardSizes, options, nullptr)) {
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

namespace {

// Strong peaks of one dye of the summary traces (tenths), as the panel match sees them: detected
// over the whole trace, heights from the mean trace, those up to a fifth of the 95th percentile
// dropped.
std::vector<int> StrongPeaks(const float* mean, const float* max, int count)
{
  St_PeakTable found;
  DetectMarkerRegionPeaks(mean, max, count, 0, count - 1, 50, 6, found);
  std::vector<std::int32_t> heights;
  for (const St_Peak* peak : found.GetVector())
    heights.push_back(static_cast<std::int32_t>(TraceAt(mean, count, peak->SizeTenths)));
  std::vector<std::int32_t> sorted = heights;
  const std::int32_t p95 = PercentileInt(sorted.data(), static_cast<int>(sorted.size()), 95);
  std::vector<int> positions;
  for (int k = 0; k < found.GetCount(); ++k)
    if (heights[k] > 0.2 * p95)
      positions.push_back(found.GetAt(k)->SizeTenths);
  return positions;
}

// Base pairs from allele a to allele b by their names ("24.2" is 24 repeats and 2 bp), or by
// their nominal sizes where the names are no repeat counts (X, Y). The names, not the nominal
// sizes, because the shipped D2S1338 puts 18 at 319.3 bp, 2 bp from 17 and 6 bp from 19.
double NamedGap(const St_Allele& a, const St_Allele& b, int repeat)
{
  auto basePairs = [repeat](const char* label, double& bp) {
    const char* end = label + std::strlen(label);
    int repeats = 0, extra = 0;
    auto [p, ec] = std::from_chars(label, end, repeats);
    if (ec != std::errc() || p == label)
      return false;
    if (p != end && (*p != '.' || std::from_chars(p + 1, end, extra).ptr != end))
      return false;
    bp = repeats * static_cast<double>(repeat) + extra;
    return true;
  };
  double from = 0.0, to = 0.0;
  if (basePairs(a.Label, from) && basePairs(b.Label, to))
    return to - from;
  return b.DefSize - a.DefSize;
}

// Lays the ladder alleles of a marker (its bins in order) onto strong peaks in the same order,
// the first and the last within 8 bp of their nominal sizes, so that the peak gaps best follow
// the named gaps (the sum of |log2(peak gap / named gap)| is least); peaks between may be passed
// over (a weak extra peak inside FGA). Empty when no such order exists.
std::vector<int> LadderPeaksOf(const std::vector<const St_Allele*>& alleles, int repeat,
                               const std::vector<int>& peaks)
{
  const std::size_t n = alleles.size(), m = peaks.size();
  constexpr double kNone = 1e30;
  auto near = [&](std::size_t j, const St_Allele* a) { return std::abs(peaks[j] - a->DefSize * 10.0f) <= 80.0f; };
  std::vector<std::vector<double>> cost(n, std::vector<double>(m, kNone));
  std::vector<std::vector<std::size_t>> from(n, std::vector<std::size_t>(m, 0));
  for (std::size_t j = 0; n > 0 && j < m; ++j)
    if (near(j, alleles[0]))
      cost[0][j] = 0.0;
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j < m; ++j)
      for (std::size_t k = i - 1; k < j; ++k) {
        if (cost[i - 1][k] >= kNone)
          continue;
        const double nominal = NamedGap(*alleles[i - 1], *alleles[i], repeat) * 10.0;
        const double c = cost[i - 1][k] + std::fabs(std::log2((peaks[j] - peaks[k]) / nominal));
        if (c < cost[i][j]) {
          cost[i][j] = c;
          from[i][j] = k;
        }
      }
  std::vector<int> chosen;
  std::size_t last = m;
  for (std::size_t j = 0; n > 0 && j < m; ++j)
    if (cost[n - 1][j] < kNone && near(j, alleles[n - 1]) && (last == m || cost[n - 1][j] < cost[n - 1][last]))
      last = j;
  if (last == m)
    return chosen;
  chosen.resize(n);
  for (std::size_t i = n; i-- > 0;) {
    chosen[i] = peaks[last];
    last = from[i][last];
  }
  return chosen;
}

}  // namespace

// The reference the match must come back to is the shipped panel laid onto these runs by what
// the ladder really holds. The shipped bins carry no heights (the match refuses such a panel) and
// lie on the nominal grid, which these runs miss by up to 7 bp and unevenly within a marker
// (D2S1338 lies 2 bp low at allele 15 and 7 bp low at 28, D16S539 5 bp low), more than half a
// repeat, so the bin adjustment cannot lay them; and most bins are virtual alleles the ladder does
// not hold, whose trace height would be that of a valley or a neighbour's flank. So each marker's
// ladder alleles are laid onto their own peaks (the order of strong peaks that follows their
// gaps), the virtual bins follow by interpolation over the nominal sizes, and only the ladder
// alleles get heights (the mean trace); the virtual bins get 0, which the match leaves out as too
// low. That panel, shifted, must come back: every bin of every marker within 0.3 bp.
TEST_F(IdentifilerLadders, MatchingAShiftedPanelBringsItBack)
{
  const testsupport::Genotypes ladder =
      testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
  const int count = runs_.mean.ColCount();
  std::vector<std::vector<int>> strong;
  for (int dye = 0; dye < runs_.mean.RowCount(); ++dye)
    strong.push_back(StrongPeaks(runs_.mean[dye], runs_.max[dye], count));

  ClPanel aligned;
  aligned.Assign(panel_);
  for (ClLocus* locus : aligned.Loci.GetVector()) {
    SCOPED_TRACE(locus->MarkerTitle);
    const int dye = locus->DyeIndex;
    ASSERT_LT(dye, kStandardDye);
    const auto known = ladder.find(locus->MarkerTitle);
    ASSERT_NE(known, ladder.end());
    std::vector<const St_Allele*> alleles;
    std::vector<bool> isAllele;
    for (const St_Allele* bin : locus->GetVector()) {
      isAllele.push_back(known->second.count(bin->Label) != 0);
      if (isAllele.back())
        alleles.push_back(bin);
    }
    ASSERT_EQ(alleles.size(), known->second.size()) << "a ladder allele without a bin";
    const std::vector<int> peaks = LadderPeaksOf(alleles, locus->n_NucleotideRepeats, strong[dye]);
    ASSERT_EQ(peaks.size(), alleles.size()) << "the ladder alleles are not found";
    for (std::size_t a = 1; a < alleles.size(); ++a) {
      const double named = NamedGap(*alleles[a - 1], *alleles[a], locus->n_NucleotideRepeats) * 10.0;
      EXPECT_LT(std::fabs(std::log2((peaks[a] - peaks[a - 1]) / named)), std::log2(1.25))
          << "ladder gap below " << alleles[a]->Label;
    }
    for (int b = 0, a = 0; b < locus->GetCount(); ++b) {
      St_Allele* bin = locus->GetAt(b);
      bin->AlleleReservedBlock.Height = 0;
      if (isAllele[b]) {
        bin->Size = peaks[a++] * 0.1f;
        bin->AlleleReservedBlock.Height = BinHeightOf(TraceAt(runs_.mean[dye], count, Tenths(bin->Size)));
      }
    }
    InterpolateUnmatchedBins(locus, isAllele);
  }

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
    for (int dye = 0; dye < kStandardDye; ++dye) {
      SCOPED_TRACE(dye);
      EXPECT_TRUE(MatchPanelToSamples(&shifted, dye, runs_.Samples(), runs_.max[dye], runs_.mean[dye], count, 80));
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
