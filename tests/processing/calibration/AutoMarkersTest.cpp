// AutoMarkersTest.cpp: marker regions from groups of peaks, one marker per region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/ClLocus.h"
#include "processing/calibration/AutoMarkers.h"
#include "SyntheticSamples.h"

using calibrationtest::SynthPeak;
using calibrationtest::SyntheticSamples;

namespace {

// Samples whose bands sit in the given groups; each sample shows every band of the groups.
// traceGroups picks the groups that also show in the traces.
void AddGroups(SyntheticSamples& s, const std::vector<std::vector<float>>& groups, int samples,
               const std::vector<bool>& traceGroups = {}, float score = 20.0f)
{
  for (int k = 0; k < samples; ++k) {
    std::vector<SynthPeak> tablePeaks;
    for (std::size_t g = 0; g < groups.size(); ++g)
      for (float size : groups[g]) {
        tablePeaks.push_back({size, 1000.0f, score});
        const bool inTrace = traceGroups.empty() || traceGroups[g];
        if (inTrace && k == 0)
          s.AddTracePeak(size, 1000.0f);
      }
    s.Add(tablePeaks, 4);
  }
}

std::vector<std::string> Names(const ClPointerArray<ClLocus>& loci)
{
  std::vector<std::string> names;
  for (const ClLocus* locus : loci.GetVector())
    names.push_back(locus->MarkerTitle);
  return names;
}

}  // namespace

TEST(AutoCreateMarkers, OneMarkerPerGroupOfBandsWithABinPerBand)
{
  SyntheticSamples s;
  AddGroups(s, {{100, 103, 107}, {150, 155}}, 4);
  ClPointerArray<ClLocus> loci;
  ASSERT_TRUE(AutoCreateMarkers(s.Samples(), s.Mean(), s.Max(), s.Count(), 0, loci, 2, 100));
  EXPECT_EQ(Names(loci), (std::vector<std::string>{"Blue1", "Blue2"}));
  ASSERT_EQ(loci.GetCount(), 2);
  const std::vector<std::vector<float>> bands = {{100, 103, 107}, {150, 155}};
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(m);
    const ClLocus& locus = *loci.GetAt(m);
    ASSERT_EQ(locus.GetCount(), static_cast<int>(bands[m].size()));
    for (int b = 0; b < locus.GetCount(); ++b)
      EXPECT_NEAR(locus.GetAt(b)->Size, bands[m][b], 0.05f);
    EXPECT_EQ(locus.DyeIndex, 0);
  }
}

TEST(AutoCreateMarkers, RegionsWithoutTracePeaksLoseTheirMarkerAndTheNumbersKeepGaps)
{
  SyntheticSamples s;
  AddGroups(s, {{100, 104}, {150, 154}, {200, 204}}, 3, {true, false, true});
  ClPointerArray<ClLocus> loci;
  ASSERT_TRUE(AutoCreateMarkers(s.Samples(), s.Mean(), s.Max(), s.Count(), 0, loci, 1, 100));
  EXPECT_EQ(Names(loci), (std::vector<std::string>{"Blue1", "Blue3"}));
}

TEST(AutoCreateMarkers, NothingFoundLeavesTheListEmpty)
{
  struct Case {
    const char* what;
    int dye;
    float score;
  };
  const Case cases[] = {{"no peak of the dye", 2, 20.0f}, {"only peaks of score 10 or less", 0, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticSamples s;
    AddGroups(s, {{100, 104}}, 3, {}, c.score);
    ClPointerArray<ClLocus> loci;
    loci.Add(new ClLocus("old", 0, 1));
    EXPECT_FALSE(AutoCreateMarkers(s.Samples(), s.Mean(), s.Max(), s.Count(), c.dye, loci, 2, 100));
    EXPECT_EQ(loci.GetCount(), 0);
  }
  ClPointerArray<ClLocus> loci;
  EXPECT_FALSE(AutoCreateMarkers({}, nullptr, nullptr, 0, 0, loci, 2, 100));
}

TEST(FindMarkerRegions, GroupsSplitWhereFewSamplesHavePeaksAndWidenOverFaintCells)
{
  SyntheticSamples s;
  // Ten samples: a common group at 100-106 bp and one at 140-144 bp; a single sample's band at
  // 120 bp is below a tenth of the samples and splits nothing.
  for (int k = 0; k < 10; ++k) {
    std::vector<SynthPeak> peaks = {{100, 1000}, {103, 1000}, {106, 1000}, {140, 800}, {144, 800}};
    if (k == 0)
      peaks.push_back({120, 900});
    s.Add(peaks, 4);
  }
  St_MarkerRegions regions;
  ASSERT_TRUE(FindMarkerRegions(s.Samples(), regions, 0));
  ASSERT_EQ(regions.Starts.size(), 2u);
  ASSERT_EQ(regions.Ends.size(), 2u);
  EXPECT_LE(regions.Starts[0], 1000);
  EXPECT_GE(regions.Ends[0], 1060);
  EXPECT_LT(regions.Ends[0], regions.Starts[1]);
  EXPECT_LE(regions.Starts[1], 1400);
  EXPECT_GE(regions.Ends[1], 1420);
  // The faint 120-bp band does not pull either region over it.
  EXPECT_TRUE(regions.Ends[0] < 1200 || regions.Starts[1] > 1200);

  EXPECT_FALSE(FindMarkerRegions({}, regions, 0));
}
