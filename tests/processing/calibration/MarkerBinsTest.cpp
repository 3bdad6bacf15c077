// MarkerBinsTest.cpp: bins built from synthetic samples: repeat ladders, stutter sides, every-peak
// markers, and the cases that must leave the marker alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/ClLogManager.h"
#include "panels/ClLocus.h"
#include "processing/calibration/MarkerBins.h"
#include "SyntheticSamples.h"

using calibrationtest::SynthPeak;
using calibrationtest::SyntheticSamples;

namespace {

// Sizes come back in the marker's own bin order, unsorted, so the tests that index the result also
// check that the builder leaves its bins in ascending order.
std::vector<float> BinSizes(const ClLocus& locus)
{
  std::vector<float> sizes;
  for (const St_Allele* bin : locus.GetVector())
    sizes.push_back(bin->Size);
  return sizes;
}

// Heterozygous samples of a 4-bp repeat marker, each allele with a stutter peak 4 bp below.
void AddRepeatSamples(SyntheticSamples& s)
{
  // No allele lies at 112, 128 or 140; those places carry only the 300-high stutter peaks of 116,
  // 132 and 144, yet the ladder is expected to have a bin at each.
  const float alleles[][2] = {{120, 136}, {124, 136}, {120, 144}, {116, 132}};
  for (const auto& pair : alleles) {
    std::vector<SynthPeak> peaks;
    for (float a : pair) {
      peaks.push_back({a - 4.0f, 300.0f});
      peaks.push_back({a, 2000.0f});
    }
    s.Add(peaks);
  }
}

// Sets just the range, in bp. Repeat keeps its default unless the test fills it in, and
// BuildMarkerBins may write it.
St_MarkerCreateOptions Options(float lower, float upper)
{
  St_MarkerCreateOptions o;
  o.LowerBoundary = lower;
  o.UpperBoundary = upper;
  return o;
}

// Only the pointer is kept, not a copy, so the logged text must still exist when the test reads it
// after the call has returned.
const char* gLogged = nullptr;
void CatchLog(const char* text, const char*) { gLogged = text; }

}  // namespace

TEST(BuildMarkerBins, RepeatSamplesGiveTheirRepeatAndALadderOfNarrowBins)
{
  SyntheticSamples s;
  AddRepeatSamples(s);
  ClLocus locus("D1", 0, 1);
  St_MarkerCreateOptions options = Options(108.0f, 152.0f);
  ASSERT_TRUE(BuildMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 0, options, 0, true));

  // The options are passed in and out: the repeat found is written back to them as well as stored
  // in the marker, and the two must agree.
  EXPECT_EQ(options.Repeat, 4);
  EXPECT_EQ(locus.n_NucleotideRepeats, 4);
  const std::vector<float> sizes = BinSizes(locus);
  // (144 - 112) / 4 + 1 = 9 bins. This is an ASSERT because the loop below indexes the marker by
  // position.
  ASSERT_EQ(sizes.size(), 9u);  // 112 .. 144, 128 filled in
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(sizes[i], 112.0f + 4.0f * i, 0.05f);
    EXPECT_FLOAT_EQ(locus.GetAt(static_cast<int>(i))->Left_Binning, 0.5f);
    EXPECT_FLOAT_EQ(locus.GetAt(static_cast<int>(i))->Right_Binning, 0.5f);
    EXPECT_EQ(std::string(locus.GetAt(static_cast<int>(i))->Label), std::to_string(112 + 4 * i));
  }
  EXPECT_STREQ(locus.MarkerTitle, "D1");  // fragment markers keep their name
}

TEST(BuildMarkerBins, WithoutARepeatTheStutterSideGetsWideBins)
{
  // Only the shape-checked peaks are known: no step and no spacing can be estimated, so the
  // manual repeat is used, and every allele has a shoulder 1 bp to its left.
  SyntheticSamples s;
  // The alleles are 120, 128 and 140, with shoulders at 119, 127 and 139. Each shoulder has 600 /
  // 2000 = 0.3 of its allele's height, the same ratio as the left shoulder case of the stutter
  // side test.
  const float alleles[][2] = {{120, 128}, {128, 140}, {120, 140}};
  for (const auto& pair : alleles) {
    std::vector<SynthPeak> peaks;
    for (float a : pair) {
      peaks.push_back({a - 1.0f, 600.0f, 5.0f});
      peaks.push_back({a, 2000.0f});
    }
    // The mask leaves out bits 1 and 2, the ones supplied in the tests of EstimateBaseStep (1) and
    // EstimateRepeatUnit (3).
    s.Add(peaks, 4 | 8);
  }
  ClLocus locus;
  St_MarkerCreateOptions options = Options(110.0f, 150.0f);
  // Must be set before the call, as it is the value the builder falls back on; the check after the
  // call shows that a failed estimate does not overwrite it.
  options.Repeat = 4;
  ASSERT_TRUE(BuildMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 0, options, 4, false));

  EXPECT_EQ(options.Repeat, 4);
  const std::vector<float> sizes = BinSizes(locus);
  ASSERT_EQ(sizes.size(), 6u);  // shoulders thinned out, 124/132/136 filled in
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(sizes[i], 120.0f + 4.0f * i, 0.05f);
    // The left side is widened to take in the shoulder: the bin at 120 reaches from 118.5 to 120.5
    // bp and so holds the peak at 119.
    EXPECT_FLOAT_EQ(locus.GetAt(static_cast<int>(i))->Left_Binning, 1.5f);
    EXPECT_FLOAT_EQ(locus.GetAt(static_cast<int>(i))->Right_Binning, 0.5f);
  }
}

TEST(BuildMarkerBins, EveryPeakMarkersAreNamedAfterTheDyeAndLabelledBySize)
{
  struct Case {
    int analysisType;
    int dye;
    const char* name;
  };
  const Case cases[] = {{1, 0, "Blue1"}, {2, 1, "Green1"}, {1, 4, "Orange1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticSamples s;
    s.Add({{119.6f, 1500.0f}, {131.2f, 900.0f}}, 15, c.dye);
    ClLocus locus("Caller", 3, 0);
    // A leftover bin that a successful build has to clear. If it survived, the count below would
    // be 3 instead of 2.
    locus.AddNew();
    St_MarkerCreateOptions options = Options(110.0f, 140.0f);
    ASSERT_TRUE(BuildMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), c.dye, options, c.analysisType,
                                false));
    EXPECT_STREQ(locus.MarkerTitle, c.name);
    EXPECT_EQ(locus.DyeIndex, c.dye);
    EXPECT_EQ(locus.Enabled, 1);
    ASSERT_EQ(locus.GetCount(), 2);
    const St_Allele& first = *locus.GetAt(0);
    EXPECT_NEAR(first.Size, 119.6f, 1e-4f);
    EXPECT_NEAR(first.DefSize, 119.6f, 1e-4f);
    // Labels are rounded to the nearest bp, not cut off: 119.6 gives 120 and 131.2 gives 131,
    // while Size and DefSize keep the fraction.
    EXPECT_STREQ(first.Label, "120");
    EXPECT_STREQ(locus.GetAt(1)->Label, "131");
    EXPECT_EQ(first.AlleleReservedBlock.Height, 1500);
    // The widths reach the peak's bounds, at least 0.4 bp either side.
    EXPECT_GE(first.Left_Binning, 0.4f - 1e-5f);
    EXPECT_GE(first.Right_Binning, 0.4f - 1e-5f);
    // The reset unset the boundaries; the new bins set them again.
    EXPECT_GT(locus.LowerBoundary, 100.0f);
    // The marker's range has to enclose its outermost bins with their full widths, not just their
    // centres.
    EXPECT_LE(locus.LowerBoundary, first.Size - first.Left_Binning);
    EXPECT_GE(locus.UpperBoundary, locus.GetAt(1)->Size + locus.GetAt(1)->Right_Binning);
  }
}

TEST(BuildMarkerBins, RefusalsLeaveTheMarkerAsItWas)
{
  SyntheticSamples s;
  s.Add({{120.0f, 1500.0f}, {124.0f, 1500.0f}});
  SyntheticSamples none;
  struct Case {
    const char* what;
    const SyntheticSamples* samples;
    bool noSamples;
    float lower, upper;
    int analysisType;
  };
  const Case cases[] = {
      {"range without a peak", &s, false, 150.0f, 180.0f, 0},
      {"no samples", &s, true, 110.0f, 130.0f, 0},
      {"flat traces", &none, false, 110.0f, 130.0f, 1},
      {"analysis type of neither way", &s, false, 110.0f, 130.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClLocus locus("Kept", 2, 1);
    St_Allele* bin = locus.AddNew();
    // 99 bp lies outside both ranges tried here, 110 to 130 and 150 to 180, so a newly built bin
    // could not be mistaken for the old one.
    bin->Size = 99.0f;
    St_MarkerCreateOptions options = Options(c.lower, c.upper);
    const BinSamples samples = c.noSamples ? BinSamples{} : c.samples->Samples();
    // A fixture without samples would yield an empty list and merely repeat the "no samples" case.
    // A list with one null entry makes the flat traces the case under test, and means the builder
    // must refuse without using that entry.
    const BinSamples withOne = samples.empty() && !c.noSamples ? BinSamples{nullptr} : samples;
    EXPECT_FALSE(BuildMarkerBins(&locus, withOne, c.samples->Max(), c.samples->Mean(), c.samples->Count(), 0,
                                 options, c.analysisType, false));
    ASSERT_EQ(locus.GetCount(), 1);
    EXPECT_FLOAT_EQ(locus.GetAt(0)->Size, 99.0f);
    EXPECT_STREQ(locus.MarkerTitle, "Kept");
  }
  St_MarkerCreateOptions options = Options(110.0f, 130.0f);
  EXPECT_FALSE(BuildMarkerBins(nullptr, s.Samples(), s.Max(), s.Mean(), s.Count(), 0, options, 0, false));
}

TEST(BuildMarkerBins, MissingPeaksAreLoggedOnlyWhenAsked)
{
  SyntheticSamples s;
  s.Add({{120.0f, 1500.0f}});
  // The hook is global to the process, so the previous one is kept and put back at the end. The
  // loop uses EXPECT and not ASSERT, since an early return would leave CatchLog installed for
  // later tests.
  const LogMessageBoxHook previous = SetLogMessageBoxHook(CatchLog);
  for (bool report : {false, true}) {
    SCOPED_TRACE(report);
    // Cleared before each call, so that a text caught in one pass cannot count for the next.
    gLogged = nullptr;
    ClLocus locus;
    St_MarkerCreateOptions options = Options(150.0f, 160.0f);
    EXPECT_FALSE(BuildMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 0, options, 0, report));
    if (report)
      EXPECT_STREQ(gLogged, "No allele peaks detected for new marker!");
    else
      EXPECT_EQ(gLogged, nullptr);
  }
  SetLogMessageBoxHook(previous);
}

TEST(BuildMarkerBins, AnUpperBoundaryBeyondTheTraceStopsAtItsEnd)
{
  // Trace positions are tenths of a bp, so 1300 points end at 130 bp, whereas the upper boundary
  // of 400 bp would be position 4000. Both peaks lie before the end and must still get their bins.
  SyntheticSamples s(1300);
  s.Add({{120.0f, 1500.0f}, {126.0f, 1500.0f}});
  ClLocus locus;
  St_MarkerCreateOptions options = Options(110.0f, 400.0f);
  ASSERT_TRUE(BuildMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 0, options, 2, false));
  EXPECT_EQ(locus.GetCount(), 2);
}

TEST(MarkerBinSteps, BaseStepFromDistancesToTheHighestPeak)
{
  // Distances of 4, 8 and 16 bp at 10 tenths per bp.
  SyntheticSamples s;
  s.Add({{100.0f, 2000.0f}, {104.0f, 500.0f}, {108.0f, 400.0f}, {116.0f, 300.0f}}, 1);
  // The range is in tenths, 90 to 130 bp, and the result is tenths per bp. The distances from the
  // peak at 100 bp are 40, 80 and 160 tenths. -1 stands for no estimate, as with the reversed
  // range on the next line.
  EXPECT_FLOAT_EQ(EstimateBaseStep(s.Samples(), 900, 1300, 0), 10.0f);
  EXPECT_FLOAT_EQ(EstimateBaseStep(s.Samples(), 1300, 900, 0), -1.0f);
  EXPECT_FLOAT_EQ(EstimateBaseStep(s.Samples(), 900, 1300, 1), -1.0f);  // no peak of the dye

  // Two peaks on one position give no distance rather than a division by zero.
  SyntheticSamples same;
  same.Add({{100.0f, 2000.0f}, {100.0f, 500.0f}}, 1);
  EXPECT_FLOAT_EQ(EstimateBaseStep(same.Samples(), 900, 1300, 0), -1.0f);
}

TEST(MarkerBinSteps, RepeatUnitAndSpacing)
{
  struct Case {
    const char* what;
    std::vector<float> sizes;
    int unit;  // at 10 tenths per bp
    int spacing;
  };
  // The unit is in whole bp and the spacing in tenths, so 4 goes with 40. In the second case the
  // gaps are 2, 4, 4, 2 and 4 bp; their common divisor 2 wins over the more frequent 4.
  const Case cases[] = {
      {"4-bp neighbours", {100, 104, 108, 112}, 4, 40},
      {"2 and 4 bp: their divisor", {100, 102, 106, 110, 112, 116}, 2, 20},
      {"one peak", {100}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SynthPeak> peaks;
    // The first peak is made the highest so that distances to the highest peak all run in one
    // direction, from the lower end.
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      peaks.push_back({c.sizes[i], i == 0 ? 2000.0f : 500.0f});
    SyntheticSamples s;
    s.Add(peaks, 3);
    EXPECT_EQ(EstimateRepeatUnit(s.Samples(), 900, 1300, 0, 10.0f), c.unit);
    EXPECT_EQ(EstimateRepeatSpacing(s.Samples(), 900, 1300, 0), c.spacing);
  }
}

TEST(MarkerBinSteps, GreatestCommonDivisor)
{
  // A second value of 0 or below gives back the first unchanged, so the -1 that the estimators
  // return for no result does not disturb a divisor.
  const int cases[][3] = {{12, 8, 4}, {4, 6, 2}, {5, 3, 1}, {7, 0, 7}, {6, -1, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(GreatestCommonDivisor(c[0], c[1]), c[2]);
  }
}

TEST(MarkerBinSteps, ThinRepeatPeaksKeepsTheHigherOfClosePeaks)
{
  St_PeakTable table;
  const int positions[] = {1000, 1010, 1045, 1080, 1090};
  const int heights[] = {500, 900, 800, 700, 300};
  for (int i = 0; i < 5; ++i) {
    St_Peak* p = table.AddNew();
    p->SizeTenths = positions[i];
    p->Height = heights[i];
  }
  std::vector<St_Peak*> list = table.GetVector();
  // 1000 yields to the higher 1010 and 1090 to the higher 1080, each 10 tenths away. The 35-tenth
  // gaps around 1045 survive, so the spacing of 40 is not a strict minimum distance.
  ThinRepeatPeaks(list, 40);
  std::vector<int> kept;
  for (const St_Peak* p : list)
    kept.push_back(p->SizeTenths);
  EXPECT_EQ(kept, (std::vector<int>{1010, 1045, 1080}));
  // Thinning drops pointers from the copied list only; the table keeps all its peaks, so the
  // pointers still in the list stay valid.
  EXPECT_EQ(table.GetCount(), 5);
}

TEST(MarkerBinSteps, StutterSideFromOneBasePairNeighbours)
{
  struct Case {
    const char* what;
    float leftRatio, rightRatio;
    int side;
  };
  const Case cases[] = {
      {"left shoulder", 0.3f, 0.0f, 1},
      {"right shoulder", 0.0f, 0.3f, 2},
      {"both, the right stronger", 0.25f, 0.4f, 2},
      {"both, the left stronger", 0.4f, 0.25f, 1},
      {"none", 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticSamples s;
    // Three identical samples, so the median ratio equals the ratio of each one.
    for (int k = 0; k < 3; ++k) {
      std::vector<SynthPeak> peaks;
      if (c.leftRatio > 0)
        peaks.push_back({119.0f, 1000.0f * c.leftRatio, 3.0f});
      peaks.push_back({120.0f, 1000.0f});
      if (c.rightRatio > 0)
        peaks.push_back({121.0f, 1000.0f * c.rightRatio, 3.0f});
      s.Add(peaks, 4, 0, 0.0f);
    }
    // Each ratio is the neighbour's height over the main peak's, 300 / 1000 = 0.3 for the left
    // shoulder, and a missing neighbour counts as 0. Element 0 holds the neighbours 1 bp away.
    const St_StutterStats stats = ComputeStutterRatios(s.Samples(), 1100, 1300, 10.0f, 0);
    EXPECT_NEAR(stats.MedianLeft[0], c.leftRatio, 1e-5f);
    EXPECT_NEAR(stats.MedianRight[0], c.rightRatio, 1e-5f);
    EXPECT_EQ(ClassifyStutterSide(stats), c.side);
  }
}

TEST(MarkerBinSteps, DeconvolutionTakesOffTheNeighboursShare)
{
  // Two peaks 3 tenths apart with sigma 3 overlap by exp(-0.5); the solved heights reproduce
  // the observed ones.
  const std::vector<int> positions = {100, 103};
  std::vector<float> heights = {1000.0f, 1000.0f};
  // The heights are replaced in place: observed values go in, solved ones come out.
  DeconvolvePeakHeights(positions, heights, 2, 3.0f);
  // exp(-3² / (2 · 3²)) = 0.607. Solved exactly, both heights would be 1000 / 1.607, about 622;
  // the tolerance of 30 below leaves room for an approximate solution.
  const float c = std::exp(-0.5f);
  EXPECT_LT(heights[0], 1000.0f);
  EXPECT_NEAR(heights[0] + c * heights[1], 1000.0f, 30.0f);
  std::vector<float> one = {500.0f};
  DeconvolvePeakHeights({100}, one, 1, 3.0f);
  EXPECT_FLOAT_EQ(one[0], 500.0f);
}
