// PeakCandidatesTest.cpp: candidate peaks and the marker, outside-marker and ploidy filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/NumericRoutines.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/candidates/PeakCandidates.h"
#include "processing/records/St_DataProcOptions.h"
#include "testsupport/TestSupport.h"

namespace {

using Ints = std::vector<int>;

// A flat trace with triangular peaks (apex, height, half width).
struct Spike {
  // The sides would reach zero at halfWidth + 1 from the apex, so the outermost scans are still
  // above the base line for the heights used here.
  int apex, height, halfWidth;
};
// Where peaks overlap the higher value wins; they are not added up. With apex 100, height 2000 and
// half width 20, scan 110 holds 2000 - 2000 * 10 / 21 = 1048 in whole numbers.
Ints TraceWith(int length, const std::vector<Spike>& spikes) {
  Ints t(static_cast<size_t>(length), 0);
  for (const Spike& s : spikes)
    for (int d = -s.halfWidth; d <= s.halfWidth; ++d) {
      const int x = s.apex + d;
      // Flanks that run past either end of the trace are cut off, so a peak may sit close to the
      // edge.
      if (x >= 0 && x < length) t[x] = std::max(t[x], s.height - s.height * std::abs(d) / (s.halfWidth + 1));
    }
  return t;
}

// A marker from lo to hi bp in dye 0 with every filter off; tests switch on what they test.
ClLocus Marker(const char* name, float lo, float hi, int dye = 0) {
  // Boundaries are in bp while candidate positions are in tenths, so a marker from 10 to 20 bp
  // covers positions 100 to 200.
  ClLocus m(name, dye, 1);
  m.LowerBoundary = lo;
  m.UpperBoundary = hi;
  m.AdjustBegin = lo;
  m.DoPlusA = 0;
  m.AdjustPeakHeight = 0;
  m.TwoBpFilter = 0;
  m.MinIntensity = 0;
  m.MaxIntensity = 100000;
  return m;
}

// The default score of 10 lies above the reject score of 1.0 used by the ploidy tests, so a peak
// counts there unless a test lowers its score.
St_AllelePeak* AddCandidatePeak(St_AllelePeakTable& table, const char* marker, int dye, int position, int height,
                       float score = 10.0f, int quality = PeakPass) {
  St_AllelePeak* p = table.AddNew();
  p->SetMarkerName(marker);
  p->Dye = dye;
  p->SizeTenths = position;
  p->Height = height;
  p->Score = score;
  p->Quality = static_cast<std::uint8_t>(quality);
  return p;
}

TEST(PeakCandidates, ScanThresholdAndCloseFilter) {
  // Apexes 3 apart: the scan looks again at i + 3, so both are found; the close filter keeps
  // only the higher unless it is skipped.
  Ints t(200, 0);
  // Placed from position 98 on, this puts 900 at 100 and 700 at 103, with a gap of two scans at
  // 100 between them.
  const Ints shape = {100, 300, 900, 100, 100, 700, 300, 100};
  for (size_t k = 0; k < shape.size(); ++k) t[98 + k] = shape[k];
  Ints pos, hts;
  ASSERT_TRUE(FindPeakCandidates(t, 0, 200, pos, hts, true, 50));
  EXPECT_EQ(pos, (Ints{100, 103}));
  ASSERT_TRUE(FindPeakCandidates(t, 0, 200, pos, hts, false, 50));
  EXPECT_EQ(pos, (Ints{100}));
  EXPECT_EQ(hts, (Ints{900}));

  EXPECT_FALSE(FindPeakCandidates(t, 0, 200, pos, hts, true, 1000));  // nothing reaches 1000
  // The lists still held the result of the call before, so a search without a hit must clear them.
  EXPECT_TRUE(pos.empty());
  // The scan keeps 10 points from the start and 11 from the end.
  const Ints edge = TraceWith(60, {{9, 500, 3}, {30, 500, 3}, {49, 500, 3}});
  // Position 9 lies before the first scan looked at, 10, and 49 equals 60 - 11, where the scan has
  // already stopped.
  ASSERT_TRUE(FindPeakCandidates(edge, 0, 60, pos, hts, true, 50));
  EXPECT_EQ(pos, (Ints{30}));
}

TEST(PeakCandidates, LowProminenceAndShoulders) {
  // A small bump on the flank of a big peak rises less than the threshold above its valley.
  Ints t = TraceWith(200, {{100, 2000, 20}});
  // The flank is 1048 here and 1143 one scan earlier, so the raised value of 1068 is still below
  // its neighbour on the side of the big peak.
  t[110] += 20;
  Ints pos = {100, 110}, hts = {t[100], t[110]};
  RemoveLowProminencePeaks(t, pos, hts, 30, 6);
  EXPECT_EQ(pos, (Ints{100}));

  struct Case {
    const char* name;
    Ints heights;  // of candidates at 50 and 58
    int valley;    // trace between them
    Ints kept;
  };
  // The valley is weighed against the lower candidate: 750 is about 94 % of 800 and one peak goes,
  // 600 is 75 % and both stay. In the last row 1150 is about 96 % of 1200, but peaks of that
  // height are exempt.
  const Case cases[] = {
      {"shoulder below 1000 goes", {900, 800}, 750, {50}},
      {"left shoulder goes", {800, 900}, 750, {58}},
      {"deep valley keeps both", {900, 800}, 600, {50, 58}},
      {"tall shoulder stays", {1500, 1200}, 1150, {50, 58}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ints trace(100, 0);
    // Fills just the gap between the candidates. Their heights come from the list, and the trace
    // at 50 and 58 itself stays 0.
    for (int x = 51; x < 58; ++x) trace[x] = c.valley;
    Ints p = {50, 58}, h = c.heights;
    RemoveShoulderPeaks(trace, p, h, 12);
    EXPECT_EQ(p, c.kept);
  }
}

TEST(PeakCandidates, PlusAGroupsAndMethods) {
  struct Case {
    const char* name;
    Ints positions, heights;
    int method;
    Ints kept;
  };
  // With both ratios at 0.7, a neighbour of 800 beside a highest peak of 1000 is at 0.8 and drops
  // the highest, while 500 or 600 is too low and the highest stays. In the fifth row that leaves
  // 100 and 120, so a group can keep more than one peak. Method 2 ignores the ratios in these rows
  // and keeps the highest.
  const Case cases[] = {
      {"12 apart is one group", {100, 112}, {1000, 500}, 2, {100}},
      {"13 apart are two groups", {100, 113}, {1000, 500}, 2, {100, 113}},
      {"chain of 12 steps is one group", {100, 112, 124}, {500, 1000, 500}, 2, {112}},
      {"highest survives method 2", {100, 110, 120}, {800, 1000, 300}, 2, {110}},
      {"left: high left neighbour drops the highest", {100, 110, 120}, {800, 1000, 300}, 0, {100, 120}},
      {"left: low left neighbour keeps the highest", {100, 110, 120}, {500, 1000, 300}, 0, {110}},
      {"left: highest first drops the next", {100, 110}, {1000, 800}, 0, {100}},
      {"right: high right neighbour drops the highest", {100, 110}, {1000, 800}, 1, {110}},
      {"right: low right neighbour keeps the highest", {100, 110}, {1000, 600}, 1, {100}},
      {"right: highest last drops the one before", {100, 110}, {800, 1000}, 1, {110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ints p = c.positions, h = c.heights;
    ApplyPlusAFilter(p, h, c.method, 0.7f, 0.7f);
    EXPECT_EQ(p, c.kept);
    // Positions and heights are parallel lists, so a filter must remove the same entry from both.
    ASSERT_EQ(h.size(), p.size());
  }
}

TEST(PeakCandidates, NeighborSeriesAndHighLow) {
  struct NeighborCase {
    const char* name;
    int gap, small, big;
    size_t kept;
  };
  // The limit is 0.5 * 300 = 150: a neighbour of 100 goes, one of exactly 150 stays.
  const NeighborCase neighbors[] = {
      {"25 apart are neighbours", 25, 100, 300, 1},
      {"26 apart are not", 26, 100, 300, 2},
      {"exactly at the ratio survives", 25, 150, 300, 2},
  };
  for (const NeighborCase& c : neighbors) {
    SCOPED_TRACE(c.name);
    Ints p = {100, 100 + c.gap}, h = {c.small, c.big};
    ApplyNeighborPeakFilter(0, 1000, p, h, 0.5f, 0.5f);
    EXPECT_EQ(p.size(), c.kept);
  }
  {
    SCOPED_TRACE("right ratio on the later peak, outside the range untouched");
    // Both pairs have the same heights and distance, so the range of 0 to 200 alone explains why
    // 510 survives and 110 does not.
    Ints p = {100, 110, 500, 510}, h = {300, 100, 300, 100};
    ApplyNeighborPeakFilter(0, 200, p, h, 0.5f, 0.5f);
    EXPECT_EQ(p, (Ints{100, 500, 510}));
  }

  struct SeriesCase {
    const char* name;
    Ints positions, heights;
    Ints keptPositions, keptHeights;
  };
  // A run needs at least three peaks, and its last one receives the sum: 100 + 200 + 190 = 490.
  // After 200 the next height must reach 0.87 * 200 = 174, so 190 continues the run and 150 ends
  // it. A step from 100 to 600 exceeds five times 100 and breaks it. The sum of 79000 in the
  // fourth row is cut to 32760.
  const SeriesCase series[] = {
      {"rising three merge into the last", {100, 110, 120}, {100, 200, 190}, {120}, {490}},
      {"the fall below the percentage ends the run", {100, 110, 120}, {100, 200, 150}, {100, 110, 120}, {100, 200, 150}},
      {"two rising are no series", {100, 110, 300}, {100, 200, 100}, {100, 110, 300}, {100, 200, 100}},
      {"sum is capped", {100, 110, 120}, {20000, 30000, 29000}, {120}, {32760}},
      {"a jump above five times breaks it", {100, 110, 120}, {100, 600, 590}, {100, 110, 120}, {100, 600, 590}},
  };
  for (const SeriesCase& c : series) {
    SCOPED_TRACE(c.name);
    Ints p = c.positions, h = c.heights;
    ApplySeriesPeakFilter(0, 1000, p, h, 0.87f);
    EXPECT_EQ(p, c.keptPositions);
    EXPECT_EQ(h, c.keptHeights);
  }

  struct HighLowCase {
    int percent;
    Ints kept;
  };
  // The limit is a share of the highest peak, 1000. At 20 % it is 200, so 100 goes and 200 itself
  // stays; at 10 % the peak of 100 sits exactly on the limit and stays; 0 removes nothing.
  const HighLowCase highLow[] = {{0, {1, 2, 3}}, {20, {2, 3}}, {10, {1, 2, 3}}};
  for (const HighLowCase& c : highLow) {
    SCOPED_TRACE(c.percent);
    Ints p = {1, 2, 3}, h = {100, 200, 1000};
    ApplyHighLowPeakFilter(p, h, c.percent);
    EXPECT_EQ(p, c.kept);
  }
}

TEST(PeakCandidates, MarkerChainRecordsWhatEachFilterRemoved) {
  ClLocus m = Marker("M1", 10.0f, 30.0f);
  m.DoPlusA = 1;
  m.PlusAMethod = 2;
  m.TwoBpFilter = 1;
  m.TwoBpFilterLeftRatio = 0.5f;
  m.TwoBpFilterRightRatio = 0.5f;
  m.MinIntensity = 50;
  St_DataProcOptions options;
  options.nNeighborPercentage = 20;
  // 150/160: N+1 pair; 200 is a low neighbour of 220; 250 is low (below 20 % of 3000); 296
  // below the marker's minimum.
  Ints p = {150, 160, 200, 220, 250, 296}, h = {3000, 1000, 400, 1000, 500, 40};
  // Filled with a value that is no candidate, so a record that is not cleared first would be
  // noticed.
  Ints plusA = {999}, neighbor = {999}, series = {999}, highLow = {999};
  ApplyMarkerPeakFilters(m, options, p, h, plusA, neighbor, series, highLow);
  // Position 200 goes because 400 is below half of 1000, and 250 because 500 is below 600.
  // Position 296 fails the marker's minimum of 50 and turns up in none of the four records.
  EXPECT_EQ(p, (Ints{150, 220}));
  EXPECT_EQ(plusA, (Ints{160}));
  EXPECT_EQ(neighbor, (Ints{200}));
  EXPECT_TRUE(series.empty());
  EXPECT_EQ(highLow, (Ints{250}));

  // Series from AdjustBegin on; an unset AdjustBegin starts at the lower boundary.
  ClLocus s = Marker("M2", 10.0f, 30.0f);
  s.AdjustPeakHeight = 1;
  // The lower boundary of 10 bp is position 100, so the series may begin at 150.
  s.AdjustBegin = -1.0f;
  Ints sp = {150, 160, 170}, sh = {100, 200, 190};
  ApplyMarkerPeakFilters(s, options, sp, sh, plusA, neighbor, series, highLow);
  EXPECT_EQ(sp, (Ints{170}));
  EXPECT_EQ(sh, (Ints{490}));
  EXPECT_EQ(series, (Ints{150, 160}));
  // The records are reused from the first marker, where this one held 160, so an empty list shows
  // that it was replaced.
  EXPECT_TRUE(plusA.empty());
  EXPECT_EQ(s.AdjustBegin, -1.0f);  // the marker itself is not touched
}

TEST(PeakCandidates, MarkerStepOfOneDyeLeavesNoStaleLists) {
  ClPanel panel;
  // The pointer to the marker inside the panel is kept, because the flag has to be set on that
  // copy and not on the temporary one.
  ClLocus* a = panel.Loci.Add(new ClLocus(Marker("A", 10.0f, 20.0f)));
  panel.Loci.Add(new ClLocus(Marker("B", 30.0f, 40.0f)));
  panel.Loci.Add(new ClLocus(Marker("C", 10.0f, 40.0f, 1)));
  a->DoPlusA = 1;
  St_DataProcOptions options;
  options.nNeighborPercentage = 0;
  std::array<std::vector<std::vector<int>>, PeakFilterCount> records;
  // Indexed by filter and then by the marker's place in the panel, across dyes: A is 0, B is 1 and
  // C is 2.
  records[FilterNPlusOne] = {{}, {777}, {888}};  // left by an earlier call
  // Positions 50 and 500 lie outside both markers of dye 0. 155 is close enough to 150 to form a
  // group with it and is the lower of the two.
  Ints p = {50, 150, 155, 500}, h = {900, 1000, 400, 700};
  ApplyMarkerFiltersOfDye(&panel, 0, options, p, h, records);
  EXPECT_EQ(p, (Ints{50, 150, 500}));  // back in place, outside candidates untouched
  EXPECT_EQ(records[FilterNPlusOne][0], (Ints{155}));
  EXPECT_TRUE(records[FilterNPlusOne][1].empty());       // B had no candidate this time
  EXPECT_EQ(records[FilterNPlusOne][2], (Ints{888}));    // C is of another dye
  // Records that began empty are also brought to one list per marker, so callers can index any
  // filter by marker.
  for (const auto& r : records) EXPECT_EQ(r.size(), 3u);
}

TEST(PeakCandidates, OutsideMarkerLimits) {
  ClPanel panel;
  panel.Loci.Add(new ClLocus(Marker("A", 10.0f, 20.0f)));
  St_DataProcOptions options;
  options.MinIntensity = 100;
  options.MaxIntensity = 5000;
  options.PeakCountPercent = 10;
  // 150 is inside A (kept even when tiny); 300: below 10 % of 6000; 400 above the maximum;
  // 500 within the limits.
  Ints p = {150, 300, 400, 500}, h = {20, 500, 6000, 700};
  FilterPeaksOutsideMarkers(&panel, options, 0, p, h);
  EXPECT_EQ(p, (Ints{150, 500}));
  // Fresh copies, because the filter shortens its lists in place.
  Ints p2 = {150, 300, 400, 500}, h2 = {20, 500, 6000, 700};
  FilterPeaksOutsideMarkers(&panel, options, 1, p2, h2);  // no marker in dye 1
  EXPECT_EQ(p2, (Ints{500}));
  Ints p3 = {150, 300, 400, 500}, h3 = {20, 500, 6000, 700};
  // Here the exempt region is given directly: 300 and 400 lie in it and stay despite their
  // heights, 150 is outside and too low, and 500 passes on its own with 700.
  FilterPeaksOutsideRange(options, 250, 450, p3, h3);
  EXPECT_EQ(p3, (Ints{300, 400, 500}));
  EXPECT_EQ(MaxUnsigned(-1, 5), -1);  // a negative limit counts as huge
}

TEST(PeakCandidates, PloidyKeepsOrDeletesTheNextPeak) {
  struct Case {
    const char* name;
    int ploidy;
    int third;
    int tableAfter;
    int quality;  // of the third peak when kept
    Ints removed;
  };
  // The share is taken of the second peak, 100, not of the highest, 200: a third peak of 70 is
  // kept but marked, and 69 is removed. A ploidy of 0 means no limit.
  const Case cases[] = {
      {"70 % stays as Non-RealPeak", 2, 70, 3, PeakNonRealPeak, {}},
      {"69 % is deleted", 2, 69, 2, -1, {300}},
      {"ploidy 3 keeps all three", 3, 69, 3, PeakPass, {}},
      {"unlimited keeps everything", 0, 10, 3, PeakPass, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClPanel panel;
    panel.n_Ploidy = c.ploidy;
    panel.Loci.Add(new ClLocus(Marker("A", 10.0f, 40.0f)));
    St_AllelePeakTable table;
    AddCandidatePeak(table, "A", 0, 100, 200);
    AddCandidatePeak(table, "A", 0, 200, 100);
    St_AllelePeak* third = AddCandidatePeak(table, "A", 0, 300, c.third);
    // Two stale lists for a panel of one marker: the call must both replace the contents and
    // correct the length.
    std::vector<std::vector<int>> removed = {{1, 2}, {3}};
    ApplyDiploidFilter(&panel, table, removed, 1.0f);
    EXPECT_EQ(table.GetCount(), c.tableAfter);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], c.removed);
    // The row whose third peak is deleted carries -1, so the pointer is not followed after its
    // peak has left the table.
    if (c.quality >= 0) {
      EXPECT_EQ(third->Quality, c.quality);
    }
  }
}

TEST(PeakCandidates, DiploidFilterOfOneMarker) {
  St_DataProcOptions options;
  options.RejectScore = 1.0f;
  const ClLocus m = Marker("A", 10.0f, 40.0f);
  St_AllelePeakTable table;
  AddCandidatePeak(table, "A", 0, 100, 100);
  AddCandidatePeak(table, "A", 0, 120, 300, 10.0f);
  AddCandidatePeak(table, "A", 0, 140, 300, 20.0f);                  // same height, higher score: first
  AddCandidatePeak(table, "A", 0, 160, 5000, 0.5f, PeakUndetermined);  // rejected: not counted, kept
  AddCandidatePeak(table, "B", 0, 180, 50);                             // another marker
  AddCandidatePeak(table, "A", 0, 200, 90);
  // The two places go to 140 and 120, both 300 high, so 100 and 90 are removed. The peak at 160 is
  // the highest, but its score of 0.5 is below 1.0, so it takes no place.
  ApplyDiploidFilterToMarker(m, options, table);
  Ints left;
  for (const St_AllelePeak* p : table.GetVector()) left.push_back(p->SizeTenths);
  // The ranking by height and score does not reorder the table; the survivors keep the order in
  // which they were added.
  EXPECT_EQ(left, (Ints{120, 140, 160, 180}));
}

// Noise of few distinct levels: ties, flat tops and notches at every offset, also where the
// scan's blocks of 64 meet.
Ints LevelNoise(int length, int levels, std::uint32_t seed) {
  Ints t(static_cast<size_t>(length));
  for (int& v : t) {
    // Heights are multiples of 40: three levels give 0, 40 and 80, of which just 80 passes a
    // threshold of 50.
    v = static_cast<int>((testsupport::NextRandom(seed) >> 16) % static_cast<std::uint32_t>(levels)) * 40;
  }
  return t;
}

TEST(FindPeakCandidates, FindsTheApexesTheStepwiseScanFinds) {
  struct Case {
    int length, levels, start, end, minHeight;
    bool skipClose;
  };
  // Includes ranges beyond the trace, which are clamped (-20 to 5000 becomes 10 to 139 for 150
  // scans), a trace of 25 scans that leaves only 10 to 13 to search, and a start after the end,
  // which finds nothing.
  const std::vector<Case> cases = {{400, 3, 0, 400, 50, false}, {400, 2, 0, 400, 1, true},   {1000, 5, 37, 800, 50, false},
                                   {150, 4, -20, 5000, 80, true}, {90, 3, 0, 90, 0, false},  {30, 3, 0, 30, 50, false},
                                   {25, 3, 0, 25, 50, false},     {300, 3, 200, 100, 50, false}};
  // Fixed start and one step per round, so the traces differ from each other but are the same in
  // every run.
  std::uint32_t seed = 5;
  for (const Case& c : cases)
    for (int round = 0; round < 20; ++round) {
      const Ints trace = LevelNoise(c.length, c.levels, seed++);
      // The scan one scan at a time, then the same filters.
      Ints wantPositions, wantHeights;
      // A minimum of 0 is raised to 1, so stretches of zero can never count as peaks.
      const int threshold = std::max(1, c.minHeight);
      const int from = std::max(c.start, 10), to = std::min(c.end, c.length - 11);
      for (int i = from; i < to;) {
        if (trace[static_cast<size_t>(i)] >= threshold && IsPeakApex(trace, i)) {
          wantPositions.push_back(i);
          wantHeights.push_back(trace[static_cast<size_t>(i)]);
          // The next two scans are passed over after an apex, which is why the loop header has no
          // step of its own.
          i += 3;
        } else {
          ++i;
        }
      }
      // Taken before the filters run, so the expected result tells whether the scan found an apex,
      // not how many peaks survived.
      const bool wantFound = !wantPositions.empty();
      if (wantFound) {
        // The required rise is 30 % of the threshold, cut to a whole number: 15 for 50, 24 for 80
        // and 0 for 1. The order of the filters matters, since each one sees just the neighbours
        // that the one before has left.
        RemoveLowProminencePeaks(trace, wantPositions, wantHeights, static_cast<int>(threshold * 0.3), 6);
        RemoveShoulderPeaks(trace, wantPositions, wantHeights, 12);
        if (!c.skipClose) RemoveCloseLowerPeaks(trace, wantPositions, wantHeights, 7);
      }
      // Leftovers of unequal length, so the search must clear both lists even when it finds
      // nothing.
      Ints positions = {1, 2}, heights = {3};
      SCOPED_TRACE(::testing::Message() << c.length << " scans, " << c.levels << " levels, round " << round);
      ASSERT_EQ(wantFound, FindPeakCandidates(trace, c.start, c.end, positions, heights, c.skipClose, c.minHeight));
      ASSERT_EQ(wantPositions, positions);
      ASSERT_EQ(wantHeights, heights);
    }
}

}  // namespace
