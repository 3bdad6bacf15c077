// AlleleCallingTest.cpp - the allele call of a synthetic sized sample, re-calling one marker, ladder calls, inserted peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/CommentFlags.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/calling/CalledPeaks.h"
#include "processing/calling/CallingContext.h"
#include "processing/calling/PeakInsertion.h"
#include "processing/data/ClAlleleData.h"
#include "processing/records/St_DataProcOptions.h"

namespace {

// A row index is a size in tenths of a base pair, so 150.0 bp is column 1500, and the last valid
// column is 3999.
constexpr int kPoints = 4000;  // 0 .. 400 bp in tenths
constexpr int kCallingDye = 4;
constexpr float kSigma = 5.0f;  // tenths

// Adds onto what the row already holds, so peaks can overlap and sit on the noise. The matrix must
// have its size before this runs. The curve is cut 60 points from the centre, which is 12 sigma
// and far below any visible step, and clipped to the row at both ends.
void AddCallingGaussian(ClAlleleData& stage, int dye, double centre, double height) {
  float* row = stage.Data.GetRow(dye);
  for (int x = std::max(0, static_cast<int>(centre) - 60); x < std::min(kPoints, static_cast<int>(centre) + 60); ++x)
    row[x] += static_cast<float>(height * std::exp(-0.5 * std::pow((x - centre) / kSigma, 2)));
}

// A low, deterministic ripple, so the peak scores have a noise floor to measure against.
void FillNoise(ClAlleleData& stage) {
  // Sizing comes first because every later row access, here and in AddCallingGaussian, relies on
  // five rows of kPoints columns.
  stage.Data.GetMatrix()->Resize(5, kPoints);
  unsigned state = 12345;
  for (int d = 0; d < 5; ++d)
    for (int x = 0; x < kPoints; ++x) {
      // A fixed seed and unsigned wrap-around give the same sequence on each run. The state
      // carries on from dye to dye, so the rows differ from one another while two stages filled
      // this way are identical.
      state = state * 1103515245u + 12345u;
      // Values run from 20 to 26. This assigns rather than adds, so peaks put in before the noise
      // would be wiped out.
      stage.Data.At(d, x) = 20.0f + static_cast<float>((state >> 16) % 7);
    }
  // EndScan is the last usable index, not one past it.
  stage.StartScan = 0;
  stage.EndScan = kPoints - 1;
}

// Builds a marker from label and size pairs and returns the pointer that the panel's list holds,
// so a test can change its bins or boundaries later and the panel sees the change.
ClLocus* AddMarker(ClPanel& panel, const char* name, int dye, std::vector<std::pair<const char*, float>> bins) {
  ClLocus* marker = panel.Loci.Add(new ClLocus(name, dye, 1));
  for (const auto& [label, size] : bins) {
    St_Allele* bin = new St_Allele();
    // The copy stops one byte short of the array, so the last byte stays as the new bin had it and
    // a long label is cut.
    std::strncpy(bin->Label, label, sizeof bin->Label - 1);
    // Both sizes start equal. A test that shifts bins changes only Size, which leaves DefSize at
    // the original place.
    bin->DefSize = size;
    bin->Size = size;
    marker->Add(bin);
  }
  return marker;
}

// Returns the first peak of the dye within one tenth of the wanted position, or null. Peaks of one
// dye in SampleCall are at least 22 tenths apart, so the tolerance cannot pick a neighbour.
const St_AllelePeak* FindPeak(const ClAlleleData& stage, int dye, int tenths) {
  for (const St_AllelePeak* peak : stage.AllelePeaks.GetVector())
    if (peak->Dye == dye && std::abs(peak->SizeTenths - tenths) <= 1) return peak;
  return nullptr;
}

// Two markers: M1 (dye 0, bins 10/11/12 at 150/154/158 bp), M2 (dye 1, overlapping bins 7 and
// 7.2 at 200.0/200.6 bp); the size standard in dye 4 at 100 .. 350 bp.
class SampleCall : public ::testing::Test {
 protected:
  // The context keeps plain pointers to the fixture's own standard and panel, which therefore live
  // exactly as long as the context does. The standard sizes are turned from bp into trace columns,
  // 100 bp becoming 1000, and BuildStage needs them to place the dye 4 peaks.
  void SetUp() override {
    m1_ = AddMarker(panel_, "M1", 0, {{"10", 150.0f}, {"11", 154.0f}, {"12", 158.0f}});
    m2_ = AddMarker(panel_, "M2", 1, {{"7", 200.0f}, {"7.2", 200.6f}});
    standard_.sizes = {100, 150, 200, 250, 300, 350};
    standard_.flags = {1, 1, 1, 1, 1, 1};
    standard_.CollectUnflaggedIndices();
    for (float s : standard_.sizes) standardSizes_.push_back(static_cast<int>(s * 10));
    context_.HasProject = true;
    context_.SizeStandard = &standard_;
    context_.Panel = &panel_;
    BuildStage(stage_);
  }
  // Gives the same trace each time it is called, which lets a test compare two stages exactly. It
  // makes eleven peaks: six of the standard, four in dye 0 and one in dye 1. The noise has to go
  // in first because it overwrites the rows.
  void BuildStage(ClAlleleData& stage) {
    FillNoise(stage);
    for (int s : standardSizes_) AddCallingGaussian(stage, kCallingDye, s, 1000);
    AddCallingGaussian(stage, 0, 1500, 2000);  // "10"
    AddCallingGaussian(stage, 0, 1560, 1000);  // between bins
    AddCallingGaussian(stage, 0, 1582, 1500);  // "12", 0.2 bp right
    AddCallingGaussian(stage, 0, 3000, 1000);  // outside every marker
    AddCallingGaussian(stage, 1, 2002, 1800);  // in both bins of M2
  }
  // The null mask asks for all dyes; tests that want a subset call CallAlleles directly with one
  // byte per dye.
  bool Call(ClAlleleData& stage) {
    return stage.CallAlleles(&panel_, kCallingDye, standardSizes_, options_, nullptr, &context_);
  }
  ClPanel panel_;
  ClLocus* m1_ = nullptr;
  ClLocus* m2_ = nullptr;
  ClSizeStandard standard_;
  std::vector<int> standardSizes_;
  St_DataProcOptions options_;
  St_CallingContext context_;
  ClAlleleData stage_;
};

// Walks one full call from labels to lists. Each row places a peak differently against the bins,
// and the later checks count what the call stored per marker.
TEST_F(SampleCall, PeaksGetTheLabelsQualitiesAndReasonsOfTheirBins) {
  ASSERT_TRUE(Call(stage_));
  EXPECT_EQ(stage_.Panel, &panel_);
  struct Expected {
    const char* name;
    int dye, tenths;
    const char* marker;
    const char* allele;
    int quality;
    std::vector<uint16_t> reasons;
    float difference;
  };
  // The difference is the peak size minus the bin size, or -1 where no bin was matched. In the
  // overlap row the peak at 200.2 bp is 0.2 from "7" and 0.4 from "7.2", so "7" wins, but the
  // conflict still lowers the quality to PeakCheck.
  const Expected rows[] = {
      {"single bin", 0, 1500, "M1", "10", PeakPass, {}, 0.0f},
      {"between bins", 0, 1560, "M1", "", PeakUndetermined, {ReasonOutOfBin}, -1.0f},
      {"off centre", 0, 1582, "M1", "12", PeakPass, {}, 0.2f},
      {"outside the markers", 0, 3000, "", "", PeakUnknown, {}, -1.0f},
      {"overlapping bins, nearer wins", 1, 2002, "M2", "7", PeakCheck, {ReasonBinConflict}, 0.2f},
      {"standard peak", kCallingDye, 2500, "", "", PeakUnknown, {}, 0.0f},
  };
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.name);
    const St_AllelePeak* peak = FindPeak(stage_, row.dye, row.tenths);
    ASSERT_NE(peak, nullptr);
    EXPECT_STREQ(peak->MarkerName, row.marker);
    EXPECT_STREQ(peak->AlleleName, row.allele);
    EXPECT_EQ(peak->Quality, row.quality);
    EXPECT_EQ(peak->QualityReasons, row.reasons);
    EXPECT_NEAR(peak->Difference, row.difference, 1e-4);
    EXPECT_NEAR(peak->Size, 0.1f * static_cast<float>(peak->SizeTenths), 1e-4);
    EXPECT_GE(peak->Score, 0.05f);
    // Start and End must lie strictly on either side of the apex, so a peak has a real width and
    // its area exceeds its height.
    EXPECT_LT(peak->Start, peak->SizeTenths);
    EXPECT_GT(peak->End, peak->SizeTenths);
    EXPECT_GT(peak->Area, peak->Height);
  }
  // Six standard peaks, four in dye 0, one in dye 1; nothing from the flat dyes.
  EXPECT_EQ(stage_.AllelePeaks.GetCount(), 11);
  // The table is ordered by dye and then by size; equal sizes within a dye are allowed.
  for (int k = 1; k < stage_.AllelePeaks.GetCount(); ++k) {
    const St_AllelePeak* a = stage_.AllelePeaks.GetAt(k - 1);
    const St_AllelePeak* b = stage_.AllelePeaks.GetAt(k);
    EXPECT_TRUE(a->Dye < b->Dye || (a->Dye == b->Dye && a->Size <= b->Size)) << k;
  }
  // Lists: the standard and outside peaks are Unknown with high scores, so all are shown.
  EXPECT_EQ(stage_.ShownPeaks.size(), 11u);
  // The outer index follows the order in which markers were added to the panel. M1 holds three
  // peaks because the one between bins still belongs to the marker though it has no allele.
  ASSERT_EQ(stage_.MarkerPeaks.size(), 2u);
  EXPECT_EQ(stage_.MarkerPeaks[0].size(), 3u);
  EXPECT_EQ(stage_.MarkerPeaks[1].size(), 1u);
  // There is one list of filtered positions for each marker, even when nothing was dropped.
  ASSERT_EQ(stage_.FilteredPositions[FilterNPlusOne].size(), 2u);
  // The trace was drawn with a sigma of 5 tenths; the wide bounds leave room for noise and the
  // fit.
  EXPECT_GT(stage_.ReferenceSigma, 3.0f);
  EXPECT_LT(stage_.ReferenceSigma, 7.0f);
  EXPECT_GE(stage_.ShapeCheckedPeaks.GetCount(), 5);  // the clean Gaussians of dyes 0 and 1
  ASSERT_EQ(stage_.ShapeCheckedMarkerPeaks.size(), 2u);
  EXPECT_EQ(stage_.ShapeCheckedMarkerPeaks[0].size(), 3u);
}

// M1 carries heights of 2000, 1000 and 1500. The limit for the third highest is 0.7 x 1500 = 1050,
// so the peak of 1000 goes and the two highest stay.
TEST_F(SampleCall, DiploidFilterDropsAThirdPeakBelowSeventyPercentOfTheSecond) {
  context_.DoDiploidFilter = true;
  ASSERT_TRUE(Call(stage_));
  EXPECT_EQ(FindPeak(stage_, 0, 1560), nullptr);  // 1000 < 0.7 x 1500
  EXPECT_NE(FindPeak(stage_, 0, 1500), nullptr);
  EXPECT_NE(FindPeak(stage_, 0, 1582), nullptr);
  // A dropped peak leaves the table, but its position is kept in the list of its marker, here
  // index 0 for M1.
  ASSERT_EQ(stage_.FilteredPositions[FilterDiploid].size(), 2u);
  EXPECT_EQ(stage_.FilteredPositions[FilterDiploid][0].size(), 1u);
}

// A plateau in the peak's own dye marks it as saturated, one in another dye as pull-up. Both ends
// are exclusive: 1500 lies inside 1495 to 1505, whereas the peak at 3000 sits on its plateau's
// start and is left alone.
TEST_F(SampleCall, SaturatedPlateausMarkThePeaksStrictlyInside) {
  auto saturated = [](int dye, int from, int to, uint8_t repair) {
    ST_SaturatePeak sat;
    sat.Dye = dye;
    sat.PlateauStart = from;
    sat.PlateauEnd = to;
    sat.Repair = repair;
    return sat;
  };
  // Fields are dye, plateau start, plateau end and repair. The last plateau covers the standard
  // peak at 2500 to show that the standard dye is skipped even under a foreign plateau.
  stage_.SaturatedPeaks = {saturated(0, 1495, 1505, 1), saturated(2, 1998, 2010, 0), saturated(0, 3000, 3010, 0),
                           saturated(0, 1575, 1590, 0), saturated(1, 2400, 2600, 0)};
  ASSERT_TRUE(Call(stage_));
  struct Expected {
    const char* name;
    int dye, tenths;
    std::string flags;
    int quality;
    std::vector<uint16_t> reasons;
    bool confirmed;
  };
  // Repaired or not, a plateau in the own dye gives the same quality reason; only the comment flag
  // tells them apart. In the pull-up row the bin conflict comes first, so reasons keep the order
  // in which the steps add them.
  const Expected rows[] = {
      {"own dye, repaired, labelled", 0, 1500, "<SAT (Repaired)>", PeakCheck, {ReasonSaturationRepaired}, true},
      {"own dye, labelled", 0, 1582, "<SAT>", PeakCheck, {ReasonSaturationRepaired}, true},
      {"other dye", 1, 2002, "<SAT (Pullup)>", PeakCheck, {ReasonBinConflict, ReasonSaturationPullup}, false},
      {"on the plateau start", 0, 3000, "", PeakUnknown, {}, false},
      {"standard dye is never marked", kCallingDye, 2500, "", PeakUnknown, {}, false},
  };
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.name);
    const St_AllelePeak* peak = FindPeak(stage_, row.dye, row.tenths);
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(GetCommentFlags(peak->Comment), row.flags);
    EXPECT_EQ(peak->Quality, row.quality);
    EXPECT_EQ(peak->QualityReasons, row.reasons);
    EXPECT_EQ(peak->Confirmed, row.confirmed);
  }
  // A pull-up hit leaves the peak with this fixed score in place of the measured one.
  EXPECT_FLOAT_EQ(FindPeak(stage_, 1, 2002)->Score, 1.1f);
}

// Calls MarkSaturation without a stage. The peak has no allele name, so even a hit in its own dye
// leaves it unconfirmed, unlike the labelled peaks of a full call.
TEST(SaturationMarks, AnUnlabelledPeakIsNotConfirmedAndHitsAddUp) {
  St_AllelePeak peak;
  peak.Dye = 0;
  peak.Quality = PeakPass;
  ST_SaturatePeak own;
  own.Dye = 0;
  own.PlateauStart = 10;
  own.PlateauEnd = 20;
  ST_SaturatePeak other = own;
  other.Dye = 3;
  // Position 15 lies inside all three plateaus of 10 to 20, so three reasons are appended in
  // record order, the repeated one included.
  MarkSaturation(peak, 15, {own, other, own});
  EXPECT_FALSE(peak.Confirmed);
  EXPECT_EQ(peak.Quality, PeakCheck);
  EXPECT_EQ(peak.QualityReasons,
            (std::vector<uint16_t>{ReasonSaturationRepaired, ReasonSaturationPullup, ReasonSaturationRepaired}));
  // Each flag is written once, however often it is hit.
  EXPECT_EQ(GetCommentFlags(peak.Comment), "<SAT><SAT (Pullup)>");
}

TEST(PossiblePullUpMarks, TheNearestRecordOfTheDyeWithinHalfABasePairNamesTheSource) {
  // Fields are dye, position in tenths, source dye and ratio. The record of dye 1 at 1502 lies
  // between the two of dye 0, so a search that ignored the dye would pick it for some positions.
  const std::vector<St_PossiblePullUp> records = {
      {0, 1500, 2, 0.31f}, {1, 1502, 0, 0.5f}, {0, 1504, 1, 0.22f}};
  struct Case {
    const char* name;
    int dye, at;
    En_PeakQuality quality;
    bool marked;
    int source;
    float ratio;
    En_PeakQuality after;
  };
  // At 1503 the records of dye 0 are 3 and 1 tenths away, so 1504 wins. At 1509 it is 5 away,
  // which still counts; at 1510 it is 6 away and nothing is marked. Marking lowers PeakPass to
  // PeakCheck but does not lift PeakUndetermined.
  const Case cases[] = {
      {"on the record", 0, 1500, PeakPass, true, 2, 0.31f, PeakCheck},
      {"the nearer of two", 0, 1503, PeakPass, true, 1, 0.22f, PeakCheck},
      {"half a base pair off", 0, 1509, PeakPass, true, 1, 0.22f, PeakCheck},
      {"further off", 0, 1510, PeakPass, false, -1, 0.0f, PeakPass},
      {"another dye's record", 3, 1502, PeakPass, false, -1, 0.0f, PeakPass},
      {"a worse quality stays", 0, 1500, PeakUndetermined, true, 2, 0.31f, PeakUndetermined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_AllelePeak peak;
    peak.Dye = c.dye;
    peak.Quality = c.quality;
    EXPECT_EQ(MarkPossiblePullUp(peak, c.at, records), c.marked);
    EXPECT_EQ(MarkPossiblePullUp(peak, c.at, records), c.marked);  // a re-call adds no second reason
    EXPECT_EQ(peak.QualityReasons,
              c.marked ? std::vector<uint16_t>{ReasonPossiblePullup} : std::vector<uint16_t>{});
    EXPECT_EQ(peak.PullUpSource, c.source);
    EXPECT_FLOAT_EQ(peak.PullUpRatio, c.ratio);
    EXPECT_EQ(peak.Quality, c.after);
  }
}

TEST(CallableScore, TheLimitIsInclusive) {
  struct Case {
    float score;
    bool kept;
  };
  // NaN fails every ordered comparison, so the test must ask whether the score reaches the limit;
  // asking whether it is below and negating the answer would let NaN through.
  const Case cases[] = {{0.05f, true}, {0.0499f, false}, {0.0f, false}, {500.0f, true}, {std::nanf(""), false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.score);
    EXPECT_EQ(IsCallableScore(row.score), row.kept);
  }
}

// A nonzero mask byte selects a dye. The old peaks of that dye must be replaced, not added to, so
// the total stays at 11, while peaks of unselected dyes keep their very records.
TEST_F(SampleCall, AMaskCallsOnlyItsDyesAndKeepsTheOthers) {
  ASSERT_TRUE(Call(stage_));
  St_AllelePeak* kept = const_cast<St_AllelePeak*>(FindPeak(stage_, 0, 1500));
  const unsigned char standardOnly[5] = {0, 0, 0, 0, 1};
  ASSERT_TRUE(stage_.CallAlleles(&panel_, kCallingDye, standardSizes_, options_, standardOnly, &context_));
  // Compares pointers, not values: an equal peak made anew would fail, and pointers held elsewhere
  // to the old one would dangle.
  EXPECT_EQ(FindPeak(stage_, 0, 1500), kept);  // the same record, untouched
  EXPECT_EQ(stage_.AllelePeaks.GetCount(), 11);
  EXPECT_EQ(stage_.ShownPeaks.size(), 11u);
}

// A call that cannot find its reference window must return before it clears the table, so the
// earlier result survives. A stage without any trace also fails.
TEST_F(SampleCall, FailuresKeepTheOldPeaks) {
  ASSERT_TRUE(Call(stage_));
  // No standard peak at the 30th-percentile size: no reference window.
  std::vector<int> beyond = {5000, 5100, 5200};
  EXPECT_FALSE(stage_.CallAlleles(&panel_, kCallingDye, beyond, options_, nullptr, &context_));
  EXPECT_EQ(stage_.AllelePeaks.GetCount(), 11);
  ClAlleleData empty;
  EXPECT_FALSE(empty.CallAlleles(&panel_, kCallingDye, standardSizes_, options_, nullptr, &context_));
}

// The peaks of a full call and of a re-call compare field by field.
void ExpectSamePeaks(const ClAlleleData& a, const ClAlleleData& b) {
  ASSERT_EQ(a.AllelePeaks.GetCount(), b.AllelePeaks.GetCount());
  for (int k = 0; k < a.AllelePeaks.GetCount(); ++k) {
    SCOPED_TRACE(k);
    const St_AllelePeak& p = *a.AllelePeaks.GetAt(k);
    const St_AllelePeak& q = *b.AllelePeaks.GetAt(k);
    EXPECT_EQ(p.Dye, q.Dye);
    EXPECT_EQ(p.SizeTenths, q.SizeTenths);
    EXPECT_EQ(p.Height, q.Height);
    EXPECT_EQ(p.Start, q.Start);
    EXPECT_EQ(p.End, q.End);
    EXPECT_EQ(p.Area, q.Area);
    EXPECT_EQ(p.Score, q.Score);
    EXPECT_STREQ(p.MarkerName, q.MarkerName);
    EXPECT_STREQ(p.AlleleName, q.AlleleName);
    EXPECT_EQ(p.Quality, q.Quality);
    EXPECT_EQ(p.QualityReasons, q.QualityReasons);
    EXPECT_STREQ(p.Comment, q.Comment);
  }
  // Only the lengths are compared, as the two lists point into different tables.
  EXPECT_EQ(a.ShownPeaks.size(), b.ShownPeaks.size());
}

// Re-calling a marker must reproduce what the full call gave it, and doing so twice must change
// nothing more. The plateau around 1500 brings the saturation flags into the comparison, so a
// re-call that skipped or repeated that step would show up.
TEST_F(SampleCall, ReCallingAMarkerWithUnchangedBoundariesEqualsTheFullCall) {
  stage_.SaturatedPeaks.resize(1);
  stage_.SaturatedPeaks[0].Dye = 0;
  stage_.SaturatedPeaks[0].PlateauStart = 1495;
  stage_.SaturatedPeaks[0].PlateauEnd = 1505;
  ASSERT_TRUE(Call(stage_));
  ClAlleleData again;
  BuildStage(again);
  // The plateaus are not part of BuildStage and have to be copied before the call that reads them.
  again.SaturatedPeaks = stage_.SaturatedPeaks;
  ASSERT_TRUE(Call(again));
  for (ClLocus* marker : {m1_, m2_}) {
    SCOPED_TRACE(marker->MarkerTitle);
    ASSERT_TRUE(again.CallMarkerPeaks(marker, kCallingDye, options_, &context_));
    ExpectSamePeaks(stage_, again);
    ASSERT_TRUE(again.CallMarkerPeaks(marker, kCallingDye, options_, &context_));
    ExpectSamePeaks(stage_, again);
  }
}

TEST_F(SampleCall, AFailedReCallLeavesNoListPointingAtDeletedPeaks) {
  ASSERT_TRUE(Call(stage_));
  // The trace under M1 goes flat: the old peaks are removed and no candidate is found.
  float* row = stage_.Data.GetRow(0);
  // Clears columns 1400 to 1699, which hold all three M1 peaks at 1500, 1560 and 1582. The dye 0
  // peak at 3000 is untouched, so 11 - 3 = 8 peaks remain.
  for (int x = 1400; x < 1700; ++x) row[x] = 0.0f;
  EXPECT_FALSE(stage_.CallMarkerPeaks(m1_, kCallingDye, options_, &context_));
  EXPECT_EQ(stage_.AllelePeaks.GetCount(), 8);
  EXPECT_EQ(stage_.ShownPeaks.size(), 8u);
  EXPECT_TRUE(stage_.MarkerPeaks[0].empty());
  // Shown peaks are pointers into the table. A removed peak left in this list would point at freed
  // memory, so each entry is looked up in the table.
  for (const St_AllelePeak* shown : stage_.ShownPeaks) {
    const auto& table = stage_.AllelePeaks.GetVector();
    EXPECT_NE(std::find(table.begin(), table.end(), shown), table.end());
  }
  EXPECT_FALSE(stage_.CallMarkerPeaks(nullptr, kCallingDye, options_, &context_));
}

// Starts from a stage that has had no full call, so the panel must come from the context. Only the
// marker's range is searched, which leaves the peak at 300 bp uncalled.
TEST_F(SampleCall, ReCallTakesTheProjectPanelAndUnsetBoundariesFindNothing) {
  ClAlleleData fresh;
  BuildStage(fresh);
  ASSERT_TRUE(fresh.CallMarkerPeaks(m1_, kCallingDye, options_, &context_));
  EXPECT_EQ(fresh.Panel, &panel_);
  EXPECT_NE(FindPeak(fresh, 0, 1500), nullptr);
  EXPECT_EQ(FindPeak(fresh, 0, 3000), nullptr);  // outside the marker's stored range

  // This marker has neither bins nor boundaries, so there is no range to search and the call
  // reports failure.
  ClLocus unset("U", 0, 1);
  EXPECT_FALSE(fresh.CallMarkerPeaks(&unset, kCallingDye, options_, &context_));
}

TEST(StandardPeakWindow, WidthAtThirtyPercentOfTheChosenPeak) {
  struct Case {
    const char* name;
    std::vector<int> trace;
    std::vector<int> sizes;
    int expected;
  };
  // The triangle loses 40 per point and touches 0 at 75 and 125. It is 320 high at 17 points from
  // the apex and 280 at 18, so the first points under 300 are 82 and 118, and the width is 36.
  std::vector<int> peak(200, 0);
  for (int x = 75; x <= 125; ++x) peak[x] = 1000 - 40 * std::abs(x - 100);  // 30 % at |dx| = 17.5
  std::vector<int> plateau(120, 1000);  // never falls to the level
  // Three outcomes besides a measured width: -1 when there is no trace or the size lies beyond it,
  // 10 as the fallback when no size is given or the trace ends first, and 100 when the search
  // reaches 50 points on both sides without a fall.
  const Case cases[] = {
      {"empty trace", {}, {1}, -1},
      {"no sizes", peak, {}, 10},
      {"triangle", peak, {100}, 36},
      {"trace ends within 50 points, no fall", plateau, {100}, 10},
      {"no fall within 50 either side", std::vector<int>(300, 1000), {150}, 100},
      {"size beyond the trace", peak, {500}, -1},
  };
  ClAlleleData stage;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(stage.EstimateStandardPeakWindow(row.trace, row.sizes), row.expected);
  }
}

// The three peaks are 200 points apart, many times their widest sigma of 6, so each can be fitted
// without its neighbours. The median of 4, 5 and 6 is 5.
TEST(StandardPeakSigma, MedianSigmaOfTheStandardPeaksAndSizesAtTheTraceEnds) {
  std::vector<float> row(600, 0.0f);
  const double sigmas[] = {4.0, 5.0, 6.0};
  const int centres[] = {100, 300, 500};
  for (int k = 0; k < 3; ++k)
    for (int x = 0; x < 600; ++x)
      row[x] += static_cast<float>(1000 * std::exp(-0.5 * std::pow((x - centres[k]) / sigmas[k], 2)));
  ClAlleleData stage;
  // Size 598 lies within 30 points of the row's end, and -3 and 9000 lie outside it; they must
  // neither read past the row nor shift the median.
  ASSERT_TRUE(stage.MeasureStandardPeakSigma(row.data(), 600, {100, 300, 500, 598, -3, 9000}, 30));
  EXPECT_NEAR(stage.ReferenceSigma, 5.0f, 0.05f);
  EXPECT_FALSE(stage.MeasureStandardPeakSigma(row.data(), 600, {}, 30));

  const float xs[] = {10, 11, 12, 13};
  const float ys[] = {100, 100, 100, 100};
  // A result of -1 means no fit. The first case is refused for its tiny last argument, the next
  // for having a single point.
  EXPECT_EQ(FitGaussianSigma(xs, ys, 4, 10, 0.0005f), -1.0f);
  EXPECT_EQ(FitGaussianSigma(xs, ys, 1, 10, 100), -1.0f);
  EXPECT_EQ(FitGaussianSigma(xs, ys, 4, 10, 100), -1.0f);  // flat: nothing to fit
}

// A ladder call goes from bin to bin and looks for a top in the window around each, rather than
// giving found peaks a label. Bins without a usable top yield no peak.
TEST(LadderCall, BinWindowsGiveLabelledLadderPeaks) {
  ClAlleleData stage;
  FillNoise(stage);
  ClPanel ladder;
  // Bins "9" and "9.1" are 0.1 bp apart, so their windows share one trace peak. The bin at 0.3 bp
  // is column 3, where a window would reach past the start of the row.
  AddMarker(ladder, "L", 0, {{"0.3", 0.3f}, {"8", 150.0f}, {"9", 154.0f}, {"9.1", 154.1f}, {"10", 158.0f}, {"11", 162.0f}});
  AddCallingGaussian(stage, 0, 1502, 2000);  // right of the "8" centre
  AddCallingGaussian(stage, 0, 1537, 1800);  // left of "9" and "9.1"
  AddCallingGaussian(stage, 0, 1580, 60);    // "10": far too low for the threshold
  // "11": only a falling flank inside the window, centre no local top.
  AddCallingGaussian(stage, 0, 1610, 3000);
  std::vector<int> standardSizes;
  for (int s : {1000, 2000, 3000}) {
    AddCallingGaussian(stage, kCallingDye, s, 900);
    standardSizes.push_back(s);
  }
  standardSizes.push_back(3990);  // near the end: measured, score 1.0
  St_DataProcOptions options;
  St_CallingContext project;
  project.HasProject = true;
  ASSERT_TRUE(stage.CallLadderAlleles(&ladder, standardSizes, kCallingDye, options, &project));
  EXPECT_EQ(stage.Panel, &ladder);
  struct Expected {
    const char* allele;
    int tenths;
    float difference;
  };
  // The top at 153.7 bp is recorded twice, 0.3 below "9" and 0.4 below "9.1". The differences are
  // signed, so a peak left of its bin is negative.
  const Expected rows[] = {{"8", 1502, 0.2f}, {"9", 1537, -0.3f}, {"9.1", 1537, -0.4f}};
  std::vector<const St_AllelePeak*> dye0;
  for (const St_AllelePeak* peak : stage.AllelePeaks.GetVector())
    if (peak->Dye == 0) dye0.push_back(peak);
  ASSERT_EQ(dye0.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(rows[k].allele);
    const St_AllelePeak* peak = dye0[k];
    EXPECT_EQ(peak->SizeTenths, rows[k].tenths);
    EXPECT_STREQ(peak->AlleleName, rows[k].allele);
    EXPECT_STREQ(peak->MarkerName, "L");
    EXPECT_NEAR(peak->Difference, rows[k].difference, 1e-4);
    EXPECT_EQ(peak->Quality, PeakPass);
    EXPECT_EQ(GetCommentFlags(peak->Comment), "<Ladder>");
    EXPECT_TRUE(peak->QualityReasons.empty());
  }
  int standard = 0;
  for (const St_AllelePeak* peak : stage.AllelePeaks.GetVector()) {
    if (peak->Dye != kCallingDye) continue;
    ++standard;
    EXPECT_EQ(peak->Quality, PeakUnknown);
    EXPECT_EQ(peak->Difference, 0.0f);
  }
  // The count includes the size at 3990, where no Gaussian was drawn: standard sizes are recorded
  // at their given position without needing a top.
  EXPECT_EQ(standard, 4);
  ASSERT_EQ(stage.MarkerPeaks.size(), 1u);
  EXPECT_EQ(stage.MarkerPeaks[0].size(), 3u);

  // The sample then re-calls the standard dye alone, with the ploidy filter on: the ladder
  // alleles (three in one marker of a diploid panel) must come through untouched.
  project.DoDiploidFilter = true;
  const unsigned char standardOnly[5] = {0, 0, 0, 0, 1};
  ASSERT_TRUE(stage.CallAlleles(&ladder, kCallingDye, standardSizes, options, standardOnly, &project));
  std::vector<const St_AllelePeak*> after;
  for (const St_AllelePeak* peak : stage.AllelePeaks.GetVector())
    if (peak->Dye == 0) after.push_back(peak);
  // Comparing the pointers shows that the ladder records were neither filtered nor rebuilt.
  EXPECT_EQ(after, dye0);
  for (const St_AllelePeak* peak : after) EXPECT_EQ(peak->Quality, PeakPass);
}

// A ladder marker called again after its bins moved: its peaks follow the bins, an ordinary
// call's leftover peak in its range goes, and the other marker's peaks stay as they were.
TEST(LadderCall, OneMarkerCalledAgainFollowsItsBinsAndKeepsTheOthers) {
  ClAlleleData stage;
  FillNoise(stage);
  ClPanel ladder;
  ClLocus* moved = AddMarker(ladder, "L", 0, {{"8", 148.0f}, {"9", 152.0f}, {"10", 156.0f}});
  AddMarker(ladder, "K", 1, {{"5", 200.0f}, {"6", 204.0f}});
  for (int tenths : {1500, 1540, 1580}) AddCallingGaussian(stage, 0, tenths, 2000);
  for (int tenths : {2000, 2040}) AddCallingGaussian(stage, 1, tenths, 1500);
  St_DataProcOptions options;
  St_CallingContext project;
  project.HasProject = true;
  // The empty list of standard sizes is accepted, and the call succeeds although marker L gets no
  // peak.
  ASSERT_TRUE(stage.CallLadderAlleles(&ladder, {}, kCallingDye, options, &project));
  auto peaksOf = [&](int dye) {
    std::vector<const St_AllelePeak*> out;
    for (const St_AllelePeak* peak : stage.AllelePeaks.GetVector())
      if (peak->Dye == dye) out.push_back(peak);
    return out;
  };
  EXPECT_TRUE(peaksOf(0).empty()) << "the bins lie 2 bp off the peaks";
  const std::vector<const St_AllelePeak*> other = peaksOf(1);
  ASSERT_EQ(other.size(), 2u);
  // Added by hand to stand for a peak of an ordinary call. At 152.0 bp it lies inside the range
  // set below, but has no matching top in the trace.
  St_AllelePeak* leftover = stage.AllelePeaks.Add(new St_AllelePeak);
  leftover->Dye = 0;
  leftover->SizeTenths = 1520;
  leftover->Size = 152.0f;

  // Moves the bins to 150, 154 and 158 bp, right on the drawn peaks. The boundaries are set by
  // hand to match, since they decide which old peaks are removed before the new ones are added.
  for (St_Allele* bin : moved->GetVector()) bin->Size += 2.0f;
  moved->LowerBoundary = 148.0f;
  moved->UpperBoundary = 160.0f;
  ASSERT_TRUE(stage.CallLadderMarker(moved, options, &project));
  struct Expected {
    const char* allele;
    int tenths;
  };
  const Expected rows[] = {{"8", 1500}, {"9", 1540}, {"10", 1580}};
  const std::vector<const St_AllelePeak*> called = peaksOf(0);
  ASSERT_EQ(called.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(rows[k].allele);
    EXPECT_EQ(called[k]->SizeTenths, rows[k].tenths);
    EXPECT_STREQ(called[k]->MarkerName, "L");
    EXPECT_STREQ(called[k]->AlleleName, rows[k].allele);
    EXPECT_EQ(GetCommentFlags(called[k]->Comment), "<Ladder>");
  }
  // The peaks of marker K must be the same records as before, not equal copies.
  EXPECT_EQ(peaksOf(1), other);
  EXPECT_FALSE(stage.CallLadderMarker(nullptr, options, &project));
}

// An inserted peak stays at the column asked for and is not moved to the nearest top. At 206 the
// trace is 30 + 1000 x exp(-0.72), about 516.8, so the height is cut to 516.
TEST(PeakInsertion, InsertedPeaksAreMeasuredAndConfirmed) {
  std::vector<float> row(400, 30.0f);
  for (int x = 0; x < 400; ++x) row[x] += static_cast<float>(1000 * std::exp(-0.5 * std::pow((x - 200) / 5.0, 2)));
  struct Case {
    const char* name;
    int position;
    bool inserted;
  };
  const Case cases[] = {
      {"apex", 200, true}, {"flank, kept where asked", 206, true}, {"near the end", 397, true},
      {"before the trace", -1, false}, {"past the trace", 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_AllelePeak peak;
    peak.Dye = 2;
    peak.SizeTenths = c.position;
    ASSERT_EQ(InsertPeakFromTrace(peak, row.data(), 400, 0, 399), c.inserted);
    if (!c.inserted) {
      // A refused position leaves the peak as it was constructed, with its height of -1 and an
      // empty comment. Position 400 is refused because the last column is 399.
      EXPECT_EQ(peak.Height, -1);
      EXPECT_FALSE(peak.Confirmed);
      EXPECT_EQ(peak.Comment[0], 0);
      continue;
    }
    EXPECT_EQ(peak.SizeTenths, c.position);
    EXPECT_EQ(peak.Height, static_cast<int>(row[c.position]));
    EXPECT_TRUE(peak.Confirmed);
    EXPECT_EQ(GetCommentFlags(peak.Comment), "<Inserted><Confirmed>");
    EXPECT_LE(peak.Start, c.position);
    EXPECT_GE(peak.End, c.position);
    // Three points from the end there is too little trace for a measured score, so a fixed 1.0 is
    // given.
    if (c.position == 397) {
      EXPECT_EQ(peak.Score, 1.0f);
    }
    if (c.position == 200) {
      EXPECT_GT(peak.Area, 5000);
    }
  }
}

}  // namespace
