// PeakListsTest.cpp - the size-standard peak map, the shown-peak list, the per-marker lists and reference peaks.
#include <gtest/gtest.h>

#include <vector>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/calling/CallingContext.h"
#include "processing/data/ClAlleleData.h"

namespace {

// Size is worked out from the tenths, so 1060 becomes about 106.0 bp and the two fields agree. The
// peak goes into the stage's own table, and tests compare the returned pointer with the entries of
// the lists built from that table.
St_AllelePeak* AddPeak(ClAlleleData& stage, int dye, int tenths, int height = 100, const char* marker = "") {
  St_AllelePeak* peak = stage.AllelePeaks.AddNew();
  peak->Dye = dye;
  peak->SizeTenths = tenths;
  peak->Size = 0.1f * static_cast<float>(tenths);
  peak->Height = height;
  peak->SetMarkerName(marker);
  return peak;
}

TEST(SizeStandardPeakMap, PicksTheNearestStandardPeakBetweenTheNeighbouringSizes) {
  struct Case {
    const char* name;
    std::vector<float> sizes;
    std::vector<int32_t> flags;
    std::vector<int> peaks;     // positions of standard-dye peaks, table order
    std::vector<int> expected;  // mapped position per disabled size, -1 = none
  };
  // In the second row 100 bp finds nothing, because its window ends at the next size, 1050, and
  // the peak is at 1120. Sizes 105 and 120 both take that peak, at distances of 70 and 80. In the
  // tie row 1055 and 1045 are both 5 away from 1050, and the one listed first is kept.
  const Case cases[] = {
      // 250 bp: 2600 is c + 100 (upper end exclusive), 2400 is c - 100 and above 120 bp.
      {"window ends", {100, 105, 120, 250}, {1, 0, 0, 0}, {1060, 1290, 2600, 2400}, {1060, 1290, 2400}},
      {"neighbour sizes narrow the window", {100, 105, 120}, {0, 0, 0}, {1120}, {-1, 1120, 1120}},
      {"two sizes share one peak", {100, 105, 106}, {1, 0, 0}, {1055}, {1055, 1055}},
      {"first peak wins a tie", {100, 105}, {1, 0}, {1055, 1045}, {1055}},
      {"no disabled size", {100, 105}, {1, 1}, {1000}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ClSizeStandard standard;
    standard.sizes = row.sizes;
    standard.flags = row.flags;
    // Has to follow the two assignments, since it collects the sizes whose flag is 0; the map gets
    // one entry for each of these.
    standard.CollectUnflaggedIndices();
    ClAlleleData stage;
    for (int p : row.peaks) AddPeak(stage, 4, p);
    AddPeak(stage, 0, row.peaks.front());  // another dye never maps
    stage.MapSizeStandardPeaks(&standard, 4);
    ASSERT_EQ(stage.SizeStandardPeakMap.size(), row.expected.size());
    for (size_t k = 0; k < row.expected.size(); ++k) {
      const St_AllelePeak* mapped = stage.SizeStandardPeakMap[k];
      EXPECT_EQ(mapped ? mapped->SizeTenths : -1, row.expected[k]) << "entry " << k;
      if (mapped) {
        EXPECT_EQ(mapped->Dye, 4);
      }
    }
  }
}

TEST(SizeStandardPeakMap, WithoutAStandardTheMapIsEmptied) {
  ClAlleleData stage;
  // Three null entries stand in for an earlier result, so a map left untouched would fail the
  // check.
  stage.SizeStandardPeakMap.assign(3, nullptr);
  stage.MapSizeStandardPeaks(nullptr, 4);
  EXPECT_TRUE(stage.SizeStandardPeakMap.empty());
}

class PeakLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of the markers sets the index into MarkerPeaks: 0 is A in dye 0, 1 is B in dye 1.
    panel_.Loci.Add(new ClLocus("A", 0, 1));
    panel_.Loci.Add(new ClLocus("B", 1, 1));
    stage_.Panel = &panel_;
    project_.HasProject = true;
    project_.RejectScore = 1.0f;
  }
  St_AllelePeak* Add(int dye, int tenths, int height, const char* marker, int quality, float score) {
    St_AllelePeak* peak = AddPeak(stage_, dye, tenths, height, marker);
    peak->Quality = static_cast<uint8_t>(quality);
    peak->Score = score;
    return peak;
  }
  // Declared before stage_, which keeps its address, so it is destroyed after it.
  ClPanel panel_;
  ClAlleleData stage_;
  St_CallingContext project_;
};

TEST_F(PeakLists, LowScoresOfUncalledPeaksAreHiddenUnlessConfirmed) {
  struct Case {
    const char* name;
    int quality;
    float score;
    bool confirmed;
    bool shown;
  };
  // The score decides just for unknown and undetermined peaks: 0.99 is below the reject score of
  // 1.0 and hides the peak, 1.0 itself does not. Confirming a peak overrides its low score.
  const Case cases[] = {
      {"non-real peak, any score", PeakNonRealPeak, 0.1f, false, true},
      {"unknown, low score", PeakUnknown, 0.5f, false, false},
      {"unknown, low score, confirmed", PeakUnknown, 0.5f, true, true},
      {"undetermined, low score", PeakUndetermined, 0.99f, false, false},
      {"undetermined at the reject score", PeakUndetermined, 1.0f, false, true},
      {"pass, low score", PeakPass, 0.5f, false, true},
      {"check, low score", PeakCheck, 0.5f, false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    stage_.AllelePeaks.Clear();
    St_AllelePeak* peak = Add(0, 1000, 300, "A", row.quality, row.score);
    peak->Confirmed = row.confirmed;
    EXPECT_EQ(stage_.UpdatePeakLists(&project_), row.shown ? 1 : 0);
    ASSERT_EQ(stage_.MarkerPeaks.size(), 2u);
    EXPECT_EQ(stage_.MarkerPeaks[0].size(), row.shown ? 1u : 0u);
    St_CallingContext none;
    EXPECT_EQ(stage_.UpdatePeakLists(&none), 1) << "without a project every peak is shown";
  }
}

TEST_F(PeakLists, ShownPeaksGoToTheMarkerOfTheirNameAndDye) {
  St_AllelePeak* a1 = Add(0, 1000, 300, "A", PeakPass, 9.0f);
  St_AllelePeak* b1 = Add(1, 1000, 200, "B", PeakPass, 9.0f);
  Add(1, 1100, 200, "A", PeakPass, 9.0f);  // marker name of another dye
  St_AllelePeak* stray = Add(0, 1200, 200, "Z", PeakPass, 9.0f);
  St_AllelePeak* a2 = Add(0, 1300, 500, "A", PeakPass, 9.0f);
  EXPECT_EQ(stage_.UpdatePeakLists(&project_), 5);
  ASSERT_EQ(stage_.MarkerPeaks.size(), 2u);
  EXPECT_EQ(stage_.MarkerPeaks[0], (ClAlleleData::PeakList{a1, a2}));
  EXPECT_EQ(stage_.MarkerPeaks[1], (ClAlleleData::PeakList{b1}));
  // ShownPeaks keeps table order and includes peaks that fit no marker, so the fourth peak added
  // is at index 3.
  EXPECT_EQ(stage_.ShownPeaks[3], stray);
  // The reference is the highest peak of the marker's list: 500 beats 300, and a lone peak refers
  // to itself.
  EXPECT_EQ(a1->RefPeak, a2);
  EXPECT_EQ(b1->RefPeak, b1);
  EXPECT_EQ(stray->RefPeak, nullptr);

  // Losing the panel must clear the marker lists of the previous call, while the shown peaks do
  // not depend on it.
  stage_.Panel = nullptr;
  stage_.UpdatePeakLists(&project_);
  EXPECT_TRUE(stage_.MarkerPeaks.empty());
  EXPECT_EQ(stage_.ShownPeaks.size(), 5u);
}

TEST_F(PeakLists, DeletingTheHighestPeakMovesTheReferenceToTheNextHighest) {
  St_AllelePeak* low = Add(0, 1000, 300, "A", PeakPass, 9.0f);
  St_AllelePeak* high = Add(0, 1100, 900, "A", PeakPass, 9.0f);
  St_AllelePeak* tie = Add(0, 1200, 300, "A", PeakPass, 9.0f);
  stage_.UpdatePeakLists(&project_);
  EXPECT_EQ(low->RefPeak, high);

  // The peak object is still read after this; the rebuild leaves it out of MarkerPeaksKept but
  // gives it the new reference too.
  high->SetDeleted(true);
  stage_.RebuildMarkerPeakLists();
  EXPECT_EQ(stage_.MarkerPeaksKept[0], (ClAlleleData::PeakList{low, tie}));
  for (St_AllelePeak* peak : {low, high, tie}) EXPECT_EQ(peak->RefPeak, low) << "equal heights keep the first";

  low->SetDeleted(true);
  tie->SetDeleted(true);
  stage_.RebuildMarkerPeakLists();
  EXPECT_TRUE(stage_.MarkerPeaksKept[0].empty());
  // With no peak kept there is nothing to refer to, so the pointer set by the previous rebuild
  // must become null.
  EXPECT_EQ(high->RefPeak, nullptr);
}

}  // namespace
