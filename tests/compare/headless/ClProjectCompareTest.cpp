// ClProjectCompareTest.cpp: sample pairing by file name, peak pairing with the insertion
// position and the displaced peak, and filing under A's markers, on small model projects.
#include <gtest/gtest.h>

#include "compare/CompareModel.h"
#include "compare/headless/ClProjectCompare.h"

using namespace cmptest;

namespace {

// "A:<size>" / "B:<size>" per side of each pair, in pair order.
std::string PairsText(const St_SampleCompare& pair) {
  std::string out;
  for (const St_PeakCompare* p : pair.PeakPairs.GetVector()) {
    if (!out.empty()) out += " ";
    out += "(" + (p->PeakA ? std::to_string(int(p->PeakA->Size)) : std::string("-")) + "," +
           (p->PeakB ? std::to_string(int(p->PeakB->Size)) : std::string("-")) + ")";
  }
  return out;
}

std::string SamplesText(const ClProjectCompare& compare) {
  std::string out;
  for (const St_SampleCompare* p : compare.GetVector()) {
    if (!out.empty()) out += " ";
    out += (p->SampleA ? p->SampleA->GetFileName() : std::string("-")) + "|" +
           (p->SampleB ? p->SampleB->GetFileName() : std::string("-"));
  }
  return out;
}

}  // namespace

TEST(PeakPairing, InsertionPositionAndDisplacedPeaks) {
  struct Row {
    const char* name;
    std::vector<float> a, b;
    const char* pairs;
  };
  const Row rows[] = {
      {"all matched", {100, 110}, {100, 110}, "(100,100) (110,110)"},
      {"B-only before any match go to the front in B's order", {120}, {100, 105, 120}, "(-,100) (-,105) (120,120)"},
      {"B-only after a match go before the matched pair", {100, 120}, {100, 108, 120}, "(-,108) (100,100) (120,120)"},
      {"B-only after the last match", {100}, {100, 130}, "(-,130) (100,100)"},
      {"A-only stays", {100, 110}, {110}, "(100,-) (110,110)"},
      {"empty B", {100}, {}, "(100,-)"},
      {"empty A", {}, {100, 101}, "(-,100) (-,101)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClProject a, b;
    ClSample* sa = AddSample(a, "s.fsa");
    ClSample* sb = AddSample(b, "s.fsa");
    for (float size : row.a) AddPeak(*sa, {.size = size});
    for (float size : row.b) AddPeak(*sb, {.size = size});
    St_PeakCompareSetting s;
    St_SampleCompare pair(sa, sb, &s);
    pair.BuildPeakPairs();
    EXPECT_EQ(PairsText(pair), row.pairs);
  }
}

// Two peaks of B within the tolerance of one peak of A: the later one takes the pair, the
// earlier one stays listed as a B-only pair just before it.
TEST(PeakPairing, DisplacedPeakOfBIsListed) {
  ClProject a, b;
  ClSample* sa = AddSample(a, "s.fsa");
  ClSample* sb = AddSample(b, "s.fsa");
  AddPeak(*sa, {.size = 100.0f});
  AddPeak(*sa, {.size = 120.0f});
  St_AllelePeak* first = AddPeak(*sb, {.size = 99.9f});
  St_AllelePeak* second = AddPeak(*sb, {.size = 100.1f});
  AddPeak(*sb, {.size = 110.0f});
  St_PeakCompareSetting s;
  St_SampleCompare pair(sa, sb, &s);
  pair.BuildPeakPairs();
  ASSERT_EQ(pair.PeakPairs.GetCount(), 4);
  EXPECT_EQ(pair.PeakPairs.GetAt(0)->PeakA, nullptr);
  EXPECT_EQ(pair.PeakPairs.GetAt(0)->PeakB, first);
  EXPECT_EQ(pair.PeakPairs.GetAt(2)->PeakB, second);
  // The unmatched 110 went in at the matched pair's place, after the displaced peak.
  EXPECT_EQ(PairsText(pair), "(-,99) (-,110) (100,100) (120,-)");
  EXPECT_EQ(pair.RefreshDifferences(), 3);
}

TEST(PeakPairing, FiledUnderAMarkersByDyeAndInclusiveBoundaries) {
  ClPanel panel;
  ClLocus* m0 = AddMarker(panel, "D8", 0, 130.0f, 150.0f);  // [127.5, 152.5]
  ClLocus* m1 = AddMarker(panel, "D21", 0, 190.0f, 230.0f);
  ClLocus* m2 = AddMarker(panel, "D7", 1, 130.0f, 150.0f);
  float lower = 0, upper = 0;
  m0->GetBoundaries(lower, upper);
  ASSERT_FLOAT_EQ(lower, 127.5f);
  ASSERT_FLOAT_EQ(upper, 152.5f);
  ClProject a, b;
  ClSample* sa = AddSample(a, "s.fsa", &panel);
  ClSample* sb = AddSample(b, "s.fsa", nullptr);
  AddPeak(*sa, {.dye = 0, .size = 127.5f});  // on the lower boundary
  AddPeak(*sa, {.dye = 0, .size = 152.5f});  // on the upper one
  AddPeak(*sa, {.dye = 0, .size = 170.0f});  // between the markers
  AddPeak(*sa, {.dye = 1, .size = 140.0f});
  AddPeak(*sb, {.dye = 0, .size = 200.0f});  // B only: filed by its own size
  St_PeakCompareSetting s;
  St_SampleCompare pair(sa, sb, &s);
  pair.BuildPeakPairs();
  ASSERT_EQ(pair.GetMarkerCount(), 3);
  EXPECT_EQ(pair.GetMarker(0), m0);
  EXPECT_EQ(pair.GetMarker(2), m2);
  EXPECT_EQ(pair.GetMarkerPairs(0).size(), 2u);
  ASSERT_EQ(pair.GetMarkerPairs(1).size(), 1u);
  EXPECT_EQ(pair.GetMarkerPairs(1)[0]->PeakA, nullptr);
  EXPECT_EQ(pair.GetMarkerPairs(2).size(), 1u);
  (void)m1;
  // The peak between the markers is compared but filed nowhere.
  EXPECT_EQ(pair.PeakPairs.GetCount(), 5);
  size_t filed = 0;
  for (int m = 0; m < pair.GetMarkerCount(); ++m) filed += pair.GetMarkerPairs(m).size();
  EXPECT_EQ(filed, 4u);
}

TEST(SamplePairing, ByExactFileName) {
  ClProject a, b;
  AddSample(a, "one.fsa");
  AddSample(a, "two.fsa");
  AddSample(a, "one.fsa");  // a second A sample of the same name pairs with B's first too
  AddSample(a, "Three.fsa");
  Disable(*AddSample(a, "four.fsa"));
  AddSample(b, "two.fsa");
  AddSample(b, "one.fsa");
  AddSample(b, "one.fsa");
  AddSample(b, "three.fsa");  // the case differs
  AddSample(b, "four.fsa");
  ClProjectCompare compare;
  EXPECT_EQ(compare.PairSamplesByFileName(), 0);  // no projects yet
  compare.SetProjects(&a, &b);
  EXPECT_EQ(compare.PairSamplesByFileName(), 8);
  EXPECT_EQ(SamplesText(compare),
            "one.fsa|one.fsa two.fsa|two.fsa one.fsa|one.fsa Three.fsa|- four.fsa|- -|one.fsa -|three.fsa -|four.fsa");
  EXPECT_EQ(compare.GetAt(0)->SampleB, b.Samples.GetAt(1));
  EXPECT_EQ(compare.GetAt(2)->SampleB, b.Samples.GetAt(1));
  // A sample disabled in B stays one-sided too.
  Disable(*b.Samples.GetAt(0));
  compare.PairSamplesByFileName();
  EXPECT_EQ(SamplesText(compare),
            "one.fsa|one.fsa one.fsa|one.fsa two.fsa|- Three.fsa|- four.fsa|- -|two.fsa -|one.fsa -|three.fsa -|four.fsa");
  compare.Reset();
  EXPECT_EQ(compare.GetCount(), 0);
  EXPECT_EQ(compare.GetProjectA(), nullptr);
}

TEST(SamplePairing, PeaksPairedOnlyWithBothSides) {
  ClProject a, b;
  ClSample* sa = AddSample(a, "one.fsa");
  AddPeak(*sa, {.size = 100});
  AddSample(a, "alone.fsa");
  AddPeak(*AddSample(b, "one.fsa"), {.size = 100});
  ClProjectCompare compare;
  compare.SetProjects(&a, &b);
  compare.PairSamplesByFileName();
  compare.BuildAllPeakPairs();
  EXPECT_TRUE(compare.RefreshDifferences());
  EXPECT_EQ(compare.GetAt(0)->PeakPairs.GetCount(), 1);
  EXPECT_EQ(compare.GetAt(0)->PeakPairs.GetAt(0)->IsDifferent(), 0);
  EXPECT_EQ(compare.GetAt(1)->PeakPairs.GetCount(), 0);
  // A changed tolerance re-pairs the peaks of the same sample pairs.
  compare.Settings.PeakIdenticalType = PeakIdentMarkerAllele;
  b.Samples.GetAt(0)->AlleleData.ShownPeaks[0]->SetAlleleName("12");
  compare.BuildAllPeakPairs();
  compare.RefreshDifferences();
  EXPECT_EQ(compare.GetAt(0)->PeakPairs.GetCount(), 2);
}
