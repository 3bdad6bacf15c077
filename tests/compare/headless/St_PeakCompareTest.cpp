// St_PeakCompareTest.cpp: matching two peaks, the difference bits and the detail of one pair.
#include <gtest/gtest.h>

#include "compare/headless/St_PeakCompare.h"
#include "core/ClFragConfig.h"
#include "panels/St_Peak.h"

namespace {

// Tests how two allele peaks are matched, how their differences become a bit mask, and how a pair
// is turned into rows of text. MakePeak gives a baseline peak, which the tests copy and change so
// that just the property under test differs. IsSamePeak answers from the match type in the
// setting. St_PeakCompare works in two steps: ComputeDifferences fills Differences, then
// IsDifferent and GetDetail read that mask through the setting's CompareItems, so it has to run
// before them.
St_AllelePeak MakePeak(int dye, float size, const char* marker, const char* allele) {
  St_AllelePeak p;
  p.Dye = dye;
  p.Size = size;
  p.SetMarkerName(marker);
  p.SetAlleleName(allele);
  p.Height = 1000;
  p.Area = 5000;
  p.Score = 9.0f;
  p.Quality = PeakPass;
  return p;
}

}  // namespace

TEST(IsSamePeak, ByMatchType) {
  struct Row {
    const char* name;
    int type;
    St_AllelePeak a, b;
    bool same;
  };
  // The size limit is exclusive, and float noise must not decide it. 100.2f is stored slightly
  // low, so its raw distance to 100.0f is about 0.199997, while 400.1f - 399.9f comes out near
  // 0.200012; both rows must still count as 0.2 apart and not match. Type 1 needs an equal marker
  // but ignores the dye (0 against 3 matches). Type 0 ignores the size when names are equal (150
  // against 153), and falls back to the size text when both peaks are unnamed.
  const Row rows[] = {
      {"dye+size 0.1 apart", 2, MakePeak(0, 100.0f, "M", "10"), MakePeak(0, 100.1f, "M", "10"), true},
      {"dye+size exactly 0.2 apart", 2, MakePeak(0, 100.0f, "M", "10"), MakePeak(0, 100.2f, "M", "10"), false},
      {"dye+size exactly 0.2 apart near 400 bp", 2, MakePeak(1, 399.9f, "M", ""), MakePeak(1, 400.1f, "M", ""), false},
      {"dye+size other dye", 2, MakePeak(0, 100.0f, "M", "10"), MakePeak(1, 100.0f, "M", "10"), false},
      {"dye+size ignores the marker", 2, MakePeak(0, 100.0f, "M", "10"), MakePeak(0, 100.0f, "N", "11"), true},
      {"stored type 7 reads as dye+size", 7, MakePeak(0, 100.0f, "M", ""), MakePeak(0, 100.15f, "N", ""), true},
      {"marker+size exactly 0.2 apart", 1, MakePeak(0, 150.0f, "M", "10"), MakePeak(0, 150.2f, "M", "10"), false},
      {"marker+size 0.19 apart", 1, MakePeak(0, 150.0f, "M", "10"), MakePeak(3, 150.19f, "M", "10"), true},
      {"marker+size other marker", 1, MakePeak(0, 150.0f, "M", "10"), MakePeak(0, 150.0f, "N", "10"), false},
      {"marker+allele", 0, MakePeak(0, 150.0f, "M", "10"), MakePeak(0, 153.0f, "M", "10"), true},
      {"marker+allele other allele", 0, MakePeak(0, 150.0f, "M", "10"), MakePeak(0, 150.0f, "M", "11"), false},
      {"two unnamed peaks by their size texts", 0, MakePeak(0, 150.004f, "", ""), MakePeak(2, 150.001f, "", ""), true},
      {"unnamed peaks of other size texts", 0, MakePeak(0, 150.0f, "", ""), MakePeak(0, 150.1f, "", ""), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_PeakCompareSetting s;
    s.PeakIdenticalType = static_cast<int8_t>(row.type);
    EXPECT_EQ(IsSamePeak(&row.a, &row.b, s), row.same);
  }
  St_PeakCompareSetting s;
  const St_AllelePeak p = MakePeak(0, 100, "M", "1");
  // Two missing peaks count as the same, one missing peak matches nothing, and neither case may
  // dereference the null side.
  EXPECT_TRUE(IsSamePeak(nullptr, nullptr, s));
  EXPECT_TRUE(IsSamePeak(&p, &p, s));
  EXPECT_FALSE(IsSamePeak(&p, nullptr, s));
  EXPECT_FALSE(IsSamePeak(nullptr, &p, s));
}

TEST(HasRelativeDifference, AgainstProjectA) {
  struct Row {
    const char* name;
    int a, b, percent;
    bool differs;
  };
  // The percentage is taken from A and cut to a whole number, then has to exceed the threshold:
  // 101 * 100 / 1000 = 10.1 becomes 10, which is not above 10, while 1110 gives 11. Swapping the
  // sides changes the base, so 100 * 100 / 1100 gives 9. Threshold 0 is a case of its own, since
  // 1000 against 1001 would be cut to 0 % and yet must differ. In the last row 1900000000 * 100
  // would not fit in 32 bits.
  const Row rows[] = {
      {"1000/1101 is 10 %", 1000, 1101, 10, false},
      {"1000/1100 is 10 %", 1000, 1100, 10, false},
      {"1000/1110 is 11 %", 1000, 1110, 10, true},
      {"1100 (A)/1000 (B) is 9 %", 1100, 1000, 10, false},
      {"1100 (A)/1000 (B) against 8 %", 1100, 1000, 8, true},
      {"threshold 0: any inequality", 1000, 1001, 0, true},
      {"threshold 0: equal", 1000, 1000, 0, false},
      {"A 0, B not 0", 0, 5, 10, true},
      {"A 0, B 0", 0, 0, 10, false},
      {"large areas do not overflow", 2000000000, 100000000, 10, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HasRelativeDifference(row.a, row.b, row.percent), row.differs);
  }
}

TEST(PeakCompareDifferences, OneBitPerProperty) {
  struct Row {
    const char* name;
    // Captureless lambdas convert to this plain function pointer, so a row can carry its own edit
    // of B.
    void (*change)(St_AllelePeak& b);
    uint32_t bits;
  };
  // Score is measured against B, unlike height and area: |9 - 8| / 8 is 12.5 %, |9 - 8.5| / 8.5 is
  // 5.9 %. Difference is compared as rounded to one decimal, so 0.04 equals 0.0. Setting the
  // deleted or confirmed mark also raises the comments bit, hence two bits in those rows.
  const Row rows[] = {
      {"identical", [](St_AllelePeak&) {}, 0},
      {"marker", [](St_AllelePeak& b) { b.SetMarkerName("N"); }, PeakCmpBit(PeakCmpMarker)},
      {"allele", [](St_AllelePeak& b) { b.SetAlleleName("11"); }, PeakCmpBit(PeakCmpAllele)},
      {"dye", [](St_AllelePeak& b) { b.Dye = 1; }, PeakCmpBit(PeakCmpDye)},
      {"size exactly 0.2 apart gets no bit", [](St_AllelePeak& b) { b.Size = 100.2f; }, 0},
      {"size 0.3 apart", [](St_AllelePeak& b) { b.Size = 100.3f; }, PeakCmpBit(PeakCmpSize)},
      {"height 11 %", [](St_AllelePeak& b) { b.Height = 1110; }, PeakCmpBit(PeakCmpHeight)},
      {"height 10 %", [](St_AllelePeak& b) { b.Height = 1101; }, 0},
      {"difference at one decimal", [](St_AllelePeak& b) { b.Difference = 0.2f; }, PeakCmpBit(PeakCmpDifference)},
      {"difference below one decimal", [](St_AllelePeak& b) { b.Difference = 0.04f; }, 0},
      {"area", [](St_AllelePeak& b) { b.Area = 6000; }, PeakCmpBit(PeakCmpArea)},
      {"quality", [](St_AllelePeak& b) { b.Quality = PeakCheck; }, PeakCmpBit(PeakCmpQuality)},
      {"score 12.5 % of B", [](St_AllelePeak& b) { b.Score = 8.0f; }, PeakCmpBit(PeakCmpScore)},
      {"score 5.9 % of B", [](St_AllelePeak& b) { b.Score = 8.5f; }, 0},
      {"deleted", [](St_AllelePeak& b) { b.SetDeleted(true); },
       PeakCmpBit(PeakCmpDeleted) | PeakCmpBit(PeakCmpComments)},
      {"confirmed", [](St_AllelePeak& b) { b.SetConfirmed(true); },
       PeakCmpBit(PeakCmpConfirmed) | PeakCmpBit(PeakCmpComments)},
  };
  // This switch is global, so it is set here rather than left to whatever ran before.
  FragConfig.IsUseSizeForAllele = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_AllelePeak a = MakePeak(0, 100.0f, "M", "10");
    a.Difference = 0.0f;
    // B starts as a full copy of A; a bit outside the row's mask therefore points to a wrong
    // comparison, not to the test data.
    St_AllelePeak b = a;
    row.change(b);
    St_PeakCompareSetting s;
    St_PeakCompare pair(&a, &b, &s);
    // The return value says whether both peaks were there to compare, not whether they differ: it
    // is 0 even for rows that set bits.
    EXPECT_EQ(pair.ComputeDifferences(), 0);
    EXPECT_EQ(pair.Differences, row.bits);
  }
}

// Peaks of A with height or area 0, and peaks of B with score 0: no division, and a change
// from nothing counts as a difference.
TEST(PeakCompareDifferences, ZeroDivisors) {
  struct Row {
    const char* name;
    int heightA, heightB, areaA, areaB;
    float scoreA, scoreB;
    uint32_t bits;
  };
  // The fields a row does not test are equal and nonzero on both sides, so they add no bits. Score
  // needs both directions, because its divisor is B: 0 in B would divide by zero, and 0 in A is an
  // ordinary 100 % change.
  const Row rows[] = {
      {"height 0 in A, 0 in B", 0, 0, 10, 10, 5, 5, 0},
      {"height 0 in A, 50 in B", 0, 50, 10, 10, 5, 5, PeakCmpBit(PeakCmpHeight)},
      {"area 0 in A, 40 in B", 10, 10, 0, 40, 5, 5, PeakCmpBit(PeakCmpArea)},
      {"score 0 in B, 0 in A", 10, 10, 10, 10, 0, 0, 0},
      {"score 0 in B, 3 in A", 10, 10, 10, 10, 3, 0, PeakCmpBit(PeakCmpScore)},
      {"score 0 in A, 3 in B", 10, 10, 10, 10, 0, 3, PeakCmpBit(PeakCmpScore)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_AllelePeak a = MakePeak(0, 100.0f, "M", "10"), b = a;
    a.Height = row.heightA;
    b.Height = row.heightB;
    a.Area = row.areaA;
    b.Area = row.areaB;
    a.Score = row.scoreA;
    b.Score = row.scoreB;
    St_PeakCompareSetting s;
    St_PeakCompare pair(&a, &b, &s);
    pair.ComputeDifferences();
    // The quality bit is left out of the check; the other bits must match the row exactly.
    EXPECT_EQ(pair.Differences & ~PeakCmpBit(PeakCmpQuality), row.bits);
  }
}

TEST(PeakCompareDifferences, MissingSideAndMask) {
  St_AllelePeak a = MakePeak(0, 100.0f, "M", "10"), b = a;
  b.Height = 5000;
  b.SetDeleted(true);
  St_PeakCompareSetting s;
  St_PeakCompare lost(&a, nullptr, &s);
  // A stale value is planted to show that ComputeDifferences clears the mask even when it returns
  // -1 for a missing side.
  lost.Differences = 7;
  EXPECT_EQ(lost.ComputeDifferences(), -1);
  EXPECT_EQ(lost.Differences, 0u);
  // IsDifferent has three results: -1 for a missing side, 0 for no compared difference, 1 for at
  // least one. Code that treats it as a bool would take -1 for a difference.
  EXPECT_EQ(lost.IsDifferent(), -1);
  EXPECT_EQ(St_PeakCompare(nullptr, &b, &s).IsDifferent(), -1);

  St_PeakCompare pair(&a, &b, &s);
  pair.ComputeDifferences();
  EXPECT_EQ(pair.IsDifferent(), 1);  // deleted is compared by default
  // The pair reads the setting through its pointer at call time, so a new CompareItems takes
  // effect without computing again, and the setting has to outlive the pair.
  s.CompareItems = PeakCmpBit(PeakCmpSize);
  EXPECT_EQ(pair.IsDifferent(), 0);  // height and deleted differ, neither compared
  s.CompareItems = 0;
  EXPECT_EQ(pair.IsDifferent(), 0);
  // The output vectors start filled to show that GetDetail empties them even when it has no rows
  // to add.
  std::vector<std::string> labels{"x"}, va{"x"}, vb{"x"};
  std::vector<bool> flags{true};
  EXPECT_EQ(pair.GetDetail(labels, va, vb, flags), 0);
  EXPECT_TRUE(labels.empty() && va.empty() && vb.empty() && flags.empty());
}

TEST(PeakCompareDetail, DefaultItemsAndValueTexts) {
  St_AllelePeak a = MakePeak(0, 100.04f, "M", "10"), b = a;
  // The sizes are 0.02 apart, far below 0.2, yet print as 100.0 and 100.1. The flag must come from
  // the difference bits and not from comparing the texts, so the Size row stays false.
  b.Size = 100.06f;
  b.SetDeleted(true);
  St_PeakCompareSetting s;
  St_PeakCompare pair(&a, &b, &s);
  pair.ComputeDifferences();
  std::vector<std::string> labels, va, vb;
  std::vector<bool> flags;
  // The count is the number of compared items, not of differing ones. The comments bit is set as
  // well, but that item is not compared by default and gets no row.
  ASSERT_EQ(pair.GetDetail(labels, va, vb, flags), 3);
  EXPECT_EQ(labels, (std::vector<std::string>{"Size", "Quality", "Deleted"}));
  EXPECT_EQ(va, (std::vector<std::string>{"100.0", "Pass", "0"}));
  EXPECT_EQ(vb, (std::vector<std::string>{"100.1", "Pass", "1"}));
  EXPECT_EQ(flags, (std::vector<bool>{false, false, true}));

  // Every item, with a dye beyond the name table and a missing side.
  s.CompareItems = 0xFFF;
  a.Dye = 7;
  // 0.25 is exact in binary and is expected as 0.3, so halves round up here; printf's usual
  // rounding to even would give 0.2.
  a.Difference = 0.25f;
  St_PeakCompare lost(&a, nullptr, &s);
  lost.ComputeDifferences();
  ASSERT_EQ(lost.GetDetail(labels, va, vb, flags), 12);
  EXPECT_EQ(labels, (std::vector<std::string>{"Marker", "Allele Name", "Dye", "Size", "Height", "Differnece", "Area",
                                              "Quality", "Score", "Deleted", "Confirmed", "Comments"}));
  EXPECT_EQ(va, (std::vector<std::string>{"M", "10", "7", "100.0", "1000", "0.3", "5000", "Pass", "9.0", "0", "0", ""}));
  // A missing side still yields one empty text per row, which keeps the four vectors equally long.
  EXPECT_EQ(vb, std::vector<std::string>(12));
  // The dye is taken from A here because B is missing; with neither peak the result is -1.
  EXPECT_EQ(lost.GetDye(), 7);
  EXPECT_EQ(St_PeakCompare(nullptr, nullptr, &s).GetDye(), -1);
}
