// MarkerAdjustTest.cpp: bins moved onto the peaks of synthetic samples, one marker or a whole dye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "panels/ClGeneMapperImport.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calibration/MarkerAdjust.h"
#include "SyntheticSamples.h"

using calibrationtest::SynthPeak;
using calibrationtest::SyntheticSamples;

namespace {

// A marker with bins at the given sizes (DefSize the same) and the given heights.
ClLocus* MakeMarker(ClLocus* locus, const std::vector<float>& sizes, const std::vector<int>& heights = {})
{
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    auto* bin = new St_Allele;
    bin->Size = bin->DefSize = sizes[i];
    if (i < heights.size())
      bin->AlleleReservedBlock.Height = static_cast<std::uint16_t>(heights[i]);
    locus->Add(bin);
  }
  return locus;
}

std::vector<float> Sizes(const ClLocus& locus)
{
  std::vector<float> out;
  for (const St_Allele* bin : locus.GetVector())
    out.push_back(bin->Size);
  return out;
}

void ExpectSizes(const ClLocus& locus, const std::vector<float>& expected, float tolerance)
{
  const std::vector<float> sizes = Sizes(locus);
  ASSERT_EQ(sizes.size(), expected.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    EXPECT_NEAR(sizes[i], expected[i], tolerance) << "bin " << i;
}

}  // namespace

TEST(AdjustMarkerBins, MovesMatchedBinsAndInterpolatesTheRest)
{
  struct Case {
    const char* what;
    std::vector<float> bins;
    std::vector<SynthPeak> peaks;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"two strong matches, the third extrapolated", {100, 104, 108}, {{100.5f, 1000}, {104.5f, 1000}},
       {100.5f, 104.5f, 108.5f}},
      {"only the middle bin matches", {100, 104, 108}, {{104.3f, 1000}}, {100, 104.3f, 108}},
      {"weak peak above the bin's own trace value", {100, 110, 120}, {{110.4f, 150}}, {100, 110.4f, 120}},
      {"two bins take the two strongest of three", {100, 110}, {{100.4f, 1000}, {105.0f, 300}, {110.4f, 1000}},
       {100.4f, 110.4f}},
      {"inner bin between two matches", {100, 104, 108}, {{100.2f, 1000}, {108.6f, 1000}}, {100.2f, 104.4f, 108.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticSamples s;
    s.Add(c.peaks);
    ClLocus locus("M", 0, 1);
    MakeMarker(&locus, c.bins);
    locus.SetBinWidth(0.7f);
    const float lower = locus.LowerBoundary, upper = locus.UpperBoundary;
    ASSERT_TRUE(AdjustMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 1));
    ExpectSizes(locus, c.expected, 0.02f);
    EXPECT_FLOAT_EQ(locus.LowerBoundary, lower);
    EXPECT_FLOAT_EQ(locus.UpperBoundary, upper);
    for (std::size_t i = 0; i < c.bins.size(); ++i) {
      EXPECT_FLOAT_EQ(locus.GetAt(static_cast<int>(i))->DefSize, c.bins[i]);
      EXPECT_FLOAT_EQ(locus.GetAt(static_cast<int>(i))->Left_Binning, 0.7f);
    }
  }
}

TEST(AdjustMarkerBins, NoPeakInTheRangeLeavesTheMarker)
{
  SyntheticSamples s;
  s.Add({{150.0f, 1000}});
  ClLocus locus("M", 0, 1);
  MakeMarker(&locus, {100, 104});
  EXPECT_FALSE(AdjustMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 1));
  ExpectSizes(locus, {100, 104}, 0.0f);
  EXPECT_FALSE(AdjustMarkerBins(nullptr, s.Samples(), s.Max(), s.Mean(), s.Count(), 1));
}

// A weak peak right under its bin (a faint run, or a bin the major adjustment already put there)
// is the bin's own: it counts as paired, so the ladder's sub-panel keeps that bin.
TEST(AdjustMarkerBins, BinsOnTheirOwnWeakPeaksCountAsPaired)
{
  SyntheticSamples s;
  s.Add({{100.0f, 150}, {104.0f, 150}, {108.3f, 150}});
  ClLocus locus("M", 0, 1);
  MakeMarker(&locus, {100, 104, 108});
  std::vector<bool> paired;
  ASSERT_TRUE(AdjustMarkerBins(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 1, &paired));
  EXPECT_EQ(paired, (std::vector<bool>{true, true, true}));
  ExpectSizes(locus, {100, 104, 108.3f}, 0.02f);
}

TEST(InterpolateUnmatchedBins, AnchorsOfOneNominalSizeMoveNothing)
{
  ClLocus locus;
  MakeMarker(&locus, {100, 104, 108});
  locus.GetAt(0)->DefSize = locus.GetAt(1)->DefSize = 50.0f;
  locus.GetAt(0)->Size = 101.0f;
  EXPECT_TRUE(InterpolateUnmatchedBins(&locus, {true, true, false}));
  ExpectSizes(locus, {101, 104, 108}, 0.0f);
}

TEST(AdjustMarkerToSamples, ShiftsBinsAndBoundariesOntoTheTrace)
{
  struct Case {
    const char* what;
    float offset;  // of the trace peaks against the bins
    int count;
    float expectedShift;
  };
  const Case cases[] = {
      {"peaks 0.3 bp higher", 0.3f, 3000, 0.3f},
      {"peaks 2.1 bp lower", -2.1f, 3000, -2.1f},
      {"peaks 4.8 bp higher, near the edge of the search", 4.8f, 3000, 4.8f},
      {"trace ending inside the window", 0.4f, 1100, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticSamples s(c.count);
    for (float b : {100.0f, 104.0f, 108.0f})
      s.AddTracePeak(b + c.offset, 1000.0f);
    ClLocus locus;
    MakeMarker(&locus, {100, 104, 108});
    const float lower = locus.LowerBoundary, upper = locus.UpperBoundary;
    EXPECT_TRUE(AdjustMarkerToSamples(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 50));
    ExpectSizes(locus, {100 + c.expectedShift, 104 + c.expectedShift, 108 + c.expectedShift}, 0.01f);
    EXPECT_NEAR(locus.LowerBoundary, lower + c.expectedShift, 0.01f);
    EXPECT_NEAR(locus.UpperBoundary, upper + c.expectedShift, 0.01f);
    EXPECT_FLOAT_EQ(locus.GetAt(0)->DefSize, 100.0f);
  }
}

TEST(AdjustMarkerToSamples, FlatTracesAndEmptyMarkersStay)
{
  SyntheticSamples s;
  ClLocus locus;
  MakeMarker(&locus, {100, 104});
  EXPECT_TRUE(AdjustMarkerToSamples(&locus, s.Samples(), s.Max(), s.Mean(), s.Count(), 50));
  ExpectSizes(locus, {100, 104}, 0.0f);
  ClLocus empty;
  EXPECT_TRUE(AdjustMarkerToSamples(&empty, s.Samples(), s.Max(), s.Mean(), s.Count(), 50));
}

namespace {

// Two markers of dye 0 whose bins have unequal gaps, so the pattern can be found.
void MakeDyePanel(ClPanel& panel)
{
  ClLocus* a = panel.Loci.Add(new ClLocus("A", 0, 1));
  MakeMarker(a, {100, 104, 112, 116, 128}, {1000, 800, 1200, 900, 1100});
  ClLocus* b = panel.Loci.Add(new ClLocus("B", 0, 1));
  MakeMarker(b, {150, 158, 162, 170}, {1000, 700, 1300, 900});
  ClLocus* other = panel.Loci.Add(new ClLocus("C", 1, 1));
  MakeMarker(other, {100, 110}, {1000, 1000});
}

// Marker D lies inside A's range, its one bin between A's last two: the dye's bins, marker after
// marker, are then out of size order (164 then 162), which is no pair of equal sizes.
void MakeNestedPanel(ClPanel& panel)
{
  const std::vector<int> heights = {1000, 800, 1200, 900, 1100, 1000};
  MakeMarker(panel.Loci.Add(new ClLocus("A", 0, 1)), {100, 104, 124, 128, 160, 164}, heights);
  MakeMarker(panel.Loci.Add(new ClLocus("D", 0, 1)), {162}, {900});
  MakeMarker(panel.Loci.Add(new ClLocus("B", 0, 1)), {168, 172, 210, 214, 226, 230}, heights);
}

// The bins of dye 0, moved by offset, as trace peaks of their own heights.
void AddPanelPeaks(SyntheticSamples& s, ClPanel& panel, float offset, float scale = 1.0f)
{
  std::vector<SynthPeak> peaks;
  for (ClLocus* locus : panel.Loci.GetVector())
    if (locus->DyeIndex == 0)
      for (const St_Allele* bin : locus->GetVector())
        peaks.push_back({bin->Size * scale + offset, static_cast<float>(bin->AlleleReservedBlock.Height)});
  s.Add(peaks);
}

}  // namespace

TEST(MatchPanelToSamples, MapsEveryMarkerOfTheDyeOntoItsPeaks)
{
  struct Case {
    const char* what;
    void (*make)(ClPanel&);
    float offset, scale;
  };
  const Case cases[] = {{"shifted 1.5 bp", MakeDyePanel, 1.5f, 1.0f},
                        {"shifted -3 bp", MakeDyePanel, -3.0f, 1.0f},
                        {"stretched", MakeDyePanel, 0.5f, 1.01f},
                        {"a marker nested in another's range", MakeNestedPanel, 1.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClPanel panel;
    c.make(panel);
    SyntheticSamples s;
    AddPanelPeaks(s, panel, c.offset, c.scale);
    ASSERT_TRUE(MatchPanelToSamples(&panel, 0, s.Samples(), s.Max(), s.Mean(), s.Count(), 80));
    for (ClLocus* locus : panel.Loci.GetVector())
      for (const St_Allele* bin : locus->GetVector()) {
        const float expected = locus->DyeIndex == 0 ? bin->DefSize * c.scale + c.offset : bin->DefSize;
        EXPECT_NEAR(bin->Size, expected, 0.06f) << locus->MarkerTitle << " " << bin->DefSize;
      }
  }
}

// Shipped and imported panels carry no bin heights; such a bin counts as 3000, as in the marker
// shift, so the panel is matched (it was refused, its 95th percentile height being 0).
TEST(MatchPanelToSamples, BinsWithoutHeightsCountAs3000)
{
  ClPanel panel;
  MakeDyePanel(panel);
  SyntheticSamples s;
  AddPanelPeaks(s, panel, 2.0f);
  for (ClLocus* locus : panel.Loci.GetVector())
    for (St_Allele* bin : locus->GetVector())
      bin->AlleleReservedBlock.Height = 0;
  ASSERT_TRUE(MatchPanelToSamples(&panel, 0, s.Samples(), s.Max(), s.Mean(), s.Count(), 80));
  for (ClLocus* locus : panel.Loci.GetVector())
    for (const St_Allele* bin : locus->GetVector())
      EXPECT_NEAR(bin->Size, bin->DefSize + (locus->DyeIndex == 0 ? 2.0f : 0.0f), 0.06f) << locus->MarkerTitle;
}

TEST(MatchPanelToSamples, RefusesWithoutEnoughBinsOrPeaks)
{
  struct Case {
    const char* what;
    bool fewBins, noPeaks, noSamples;
  };
  const Case cases[] = {{"fewer than four bins", true, false, false},
                        {"no peaks", false, true, false},
                        {"no samples", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClPanel panel;
    if (c.fewBins)
      MakeMarker(panel.Loci.Add(new ClLocus("A", 0, 1)), {100, 104, 112}, {1000, 1000, 1000});
    else
      MakeDyePanel(panel);
    SyntheticSamples s;
    if (c.noPeaks)
      s.Add({});
    else if (!c.noSamples)
      AddPanelPeaks(s, panel, 1.0f);
    EXPECT_FALSE(MatchPanelToSamples(&panel, 0, s.Samples(), s.Max(), s.Mean(), s.Count(), 80));
    for (ClLocus* locus : panel.Loci.GetVector())
      for (const St_Allele* bin : locus->GetVector())
        EXPECT_FLOAT_EQ(bin->Size, bin->DefSize);
  }
  SyntheticSamples s;
  EXPECT_FALSE(MatchPanelToSamples(nullptr, 0, s.Samples(), s.Max(), s.Mean(), s.Count(), 80));
}

// Markers of one dye that lay apart and whose ranges now cross (the neighbours mapped with
// offsets that jump by nearly a repeat, or a boundary left inside its own bins, which would be
// snapped 2 bp out past them) meet halfway between their bins; markers nested or overlapping
// by design, markers of other dyes and markers whose bins cross keep their ranges.
TEST(KeepMarkersApart, PartsCrossingNeighboursBetweenTheirBins)
{
  struct Case {
    const char* what;
    int secondDye;
    std::vector<float> first, second;  // bins (0.5 bp wide on either side)
    float firstUpper, secondLower;     // boundaries now
    float beforeUpper, beforeLower;    // boundaries before
    float expectUpper, expectLower;    // as read after the parting
  };
  const Case cases[] = {
      {"crossing ranges", 0, {290, 294, 298}, {300, 304}, 301.0f, 297.5f, 298.5f, 302.0f, 298.95f, 299.05f},
      {"a boundary inside its own bins", 0, {290, 294, 298}, {300.2f, 304}, 298.2f, 299.5f, 298.5f, 302.0f, 299.05f, 299.5f},
      {"apart already", 0, {290, 294, 298}, {303, 307}, 299.0f, 301.5f, 299.0f, 301.5f, 299.0f, 301.5f},
      {"overlapping by design", 0, {290, 294, 298}, {300, 304}, 300.0f, 299.0f, 300.0f, 299.0f, 300.0f, 299.0f},
      {"another dye", 1, {290, 294, 298}, {300, 304}, 300.0f, 299.0f, 298.5f, 302.0f, 300.0f, 299.0f},
      {"bins that cross", 0, {290, 294, 298}, {298.1f, 304}, 299.0f, 297.0f, 298.5f, 302.0f, 299.0f, 297.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClLocus first("A", 0, 1), second("B", c.secondDye, 1);
    MakeMarker(&first, c.first);
    MakeMarker(&second, c.second);
    first.LowerBoundary = c.first.front() - 1.0f;
    first.UpperBoundary = c.firstUpper;
    second.LowerBoundary = c.secondLower;
    second.UpperBoundary = c.second.back() + 1.0f;
    KeepMarkersApart({&first, &second}, {{c.first.front() - 1.0f, c.beforeUpper}, {c.beforeLower, c.second.back() + 1.0f}});
    float lower = 0, upper = 0;
    first.GetBoundaries(lower, upper);
    EXPECT_NEAR(upper, c.expectUpper, 0.001f);
    second.GetBoundaries(lower, upper);
    EXPECT_NEAR(lower, c.expectLower, 0.001f);
  }
}

// A shipped kit panel marks its ladder alleles, so the major step pairs each marker by its own
// ladder. Here vWA's ladder shows one allele more than its marks (a peak a repeat above its
// last, as GenePrint 24's D8S1179 20): a register a repeat off pairs as many marked bins, and
// its distance from the ladder is the steady one of its neighbours (on real runs that distance
// jumps by nearly a repeat between markers). Marked, the markers are their ladders' own and
// the register nearest the bins wins; unmarked, the bins reach past the ladder and the steady
// distance decides, a repeat off.
TEST(MatchPanelToSamples, KitLadderMarksKeepEachMarkerOnItsOwnLadder)
{
  ClPanel kit;
  ASSERT_TRUE(kit.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Profiler_Plus_v1.xml").c_str()));
  const int dye = kit.FindLocus("D3S1358", -1)->DyeIndex;
  std::vector<ClLocus*> markers;
  kit.GetLociOfDye(dye, markers);
  const std::map<std::string, float> offset = {{"D3S1358", 3.0f}, {"vWA", -0.6f}, {"FGA", 3.0f}};
  ASSERT_EQ(markers.size(), offset.size());
  std::vector<SynthPeak> peaks;
  for (const ClLocus* m : markers) {
    float last = 0.0f;
    for (const St_Allele* bin : m->GetVector())
      if (bin->AlleleReservedBlock.Height == kLadderBinHeight) {
        peaks.push_back({bin->DefSize + offset.at(m->MarkerTitle), 1000.0f});
        last = bin->DefSize;
      }
    if (std::string(m->MarkerTitle) == "vWA")
      peaks.push_back({last + m->n_NucleotideRepeats + offset.at("vWA"), 1000.0f});
  }
  SyntheticSamples s(4000);
  s.Add(peaks);
  struct Case {
    const char* what;
    bool marked;
    float vWAOff;  // how far vWA's ladder alleles end up from their peaks (bp)
  };
  const Case cases[] = {{"marked", true, 0.0f}, {"unmarked", false, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClPanel panel(kit);
    if (!c.marked)
      for (ClLocus* m : panel.Loci.GetVector())
        for (St_Allele* bin : m->GetVector())
          bin->AlleleReservedBlock.Height = 0;
    ASSERT_TRUE(MatchPanelToSamples(&panel, dye, s.Samples(), s.Max(), s.Mean(), s.Count(), 80));
    for (const auto& [name, shift] : offset) {
      const ClLocus* m = panel.FindLocus(name.c_str(), -1);
      const ClLocus* was = kit.FindLocus(name.c_str(), -1);
      float worst = 0.0f;
      for (int b = 0; b < m->GetCount(); ++b)
        if (was->GetAt(b)->AlleleReservedBlock.Height == kLadderBinHeight)
          worst = std::max(worst, std::fabs(m->GetAt(b)->Size - (was->GetAt(b)->DefSize + shift)));
      EXPECT_NEAR(worst, name == "vWA" ? c.vWAOff : 0.0f, 0.1f) << name;
    }
  }
}
