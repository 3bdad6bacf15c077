// CompareFileGroupsTest.cpp: re-pairing the samples through the real grouping library.
#include <gtest/gtest.h>

#include "compare/CompareModel.h"
#include "compare/headless/ClProjectCompare.h"
#include "compare/headless/CompareFileGroups.h"

using namespace cmptest;

namespace {

std::string GroupSamplesText(const ClProjectCompare& compare) {
  std::string out;
  for (const St_SampleCompare* p : compare.GetVector()) {
    if (!out.empty()) out += " ";
    out += (p->SampleA ? p->SampleA->GetFileName() : std::string("-")) + "|" +
           (p->SampleB ? p->SampleB->GetFileName() : std::string("-"));
  }
  return out;
}

// Runs renamed between the two projects: the names differ, their groups do not.
struct GroupFixture : ::testing::Test {
  GroupFixture() {
    AddPeak(*AddSample(a, "Smith_A01.fsa"), {.size = 100});
    AddSample(a, "Jones_A02.fsa");
    AddSample(a, "Ladder_A03.fsa");
    Disable(*AddSample(a, "Brown_A04.fsa"));
    AddSample(b, "Ladder_B03.fsa");
    AddPeak(*AddSample(b, "Smith_B01.fsa"), {.size = 100});
    AddSample(b, "Brown_B04.fsa");
    AddSample(b, "Jones_B02.fsa");
    AddSample(b, "Jones_B05.fsa");
    compare.SetProjects(&a, &b);
    compare.PairSamplesByFileName();
  }
  ClProject a, b;
  ClProjectCompare compare;
};

}  // namespace

TEST_F(GroupFixture, PairsFollowTheGroups) {
  ASSERT_EQ(GroupSamplesText(compare),
            "Smith_A01.fsa|- Jones_A02.fsa|- Ladder_A03.fsa|- Brown_A04.fsa|- -|Ladder_B03.fsa -|Smith_B01.fsa "
            "-|Brown_B04.fsa -|Jones_B02.fsa -|Jones_B05.fsa");
  std::string error;
  EXPECT_GT(RegroupByFileGroups(compare, error, QUILLGATHER_LIBRARY), 0);
  EXPECT_EQ(error, "");
  // Side A first in each pair, whatever position the library gave each name in its group; the
  // disabled sample of A stays alone.
  EXPECT_EQ(GroupSamplesText(compare),
            "Smith_A01.fsa|Smith_B01.fsa Jones_A02.fsa|Jones_B02.fsa Ladder_A03.fsa|Ladder_B03.fsa Brown_A04.fsa|- "
            "-|Brown_B04.fsa -|Jones_B05.fsa");
  // The peaks were paired again.
  ASSERT_EQ(compare.GetAt(0)->PeakPairs.GetCount(), 1);
  EXPECT_EQ(compare.GetAt(0)->PeakPairs.GetAt(0)->IsDifferent(), 0);
}

TEST_F(GroupFixture, MissingLibraryChangesNothing) {
  const std::string before = GroupSamplesText(compare);
  std::string error;
  EXPECT_EQ(RegroupByFileGroups(compare, error, "/nonexistent/libQuillgather.so"), 0);
  EXPECT_EQ(error, "Failed to load DLL file '/nonexistent/libQuillgather.so'.");
  EXPECT_EQ(GroupSamplesText(compare), before);
}
