// SampleToolBarRulesTest.cpp: Show Color cycling, the dye-menu image, the second derivative and
// the program-wide pull-up memory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/headless/SampleToolBarRules.h"
#include "model/ClSample.h"

namespace {

// Checks the rules behind the sample tool bar's dye and correction tools: which dye a click shows
// next, which picture the dye menu has, the in-place derivative, the remembered pull-up matrix and
// the list of samples it does not fit. Exactly one shown dye moves on to the next and wraps after
// the last, so 3 of four goes to 0. With several shown the lowest is taken, and with none dye 0.
TEST(NextShowColorDye, CyclesThroughSingleDyes) {
  struct Row {
    const char* name;
    std::vector<int> shown;
    int next;
  };
  const Row rows[] = {
      {"blue and red of four: blue", {0, 3}, 0},
      {"blue alone: green", {0}, 1},
      {"red alone: wraps to blue", {3}, 0},
      {"all four: blue", {0, 1, 2, 3}, 0},
      {"none: blue", {}, 0},
      {"green and yellow: green", {1, 2}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NextShowColorDye(row.shown, 4), row.next);
  }
}

// A single checked dye gives its index plus one, so dye 2 gives 3, and 0 stands for no check or
// several. Only the flags below the dye count are looked at.
TEST(ShowColorImageIndex, TheDyeImageOnlyForExactlyOneCheck) {
  bool flags[11] = {};
  EXPECT_EQ(ShowColorImageIndex(flags, 4), 0) << "none";
  flags[2] = true;
  EXPECT_EQ(ShowColorImageIndex(flags, 4), 3) << "yellow alone: its entry's image";
  flags[3] = true;
  EXPECT_EQ(ShowColorImageIndex(flags, 4), 0) << "two";
  flags[3] = false;
  flags[7] = true;
  EXPECT_EQ(ShowColorImageIndex(flags, 4), 3) << "flags past the dye count do not count";
}

// Each inner value becomes twice itself less the values four places to either side, with 0 as the
// floor. The first and last four have no such neighbour on one side and stay as they were.
TEST(SecondDerivativeRow, KeepsTheEndsAndNeverGoesNegative) {
  std::vector<float> row = {5, 6, 7, 8, 10, 20, 40, 20, 10, 8, 7, 6, 5};
  // The row is overwritten in place, so the untouched ends can only be checked against a copy.
  const std::vector<float> before = row;
  SecondDerivativeRow(row.data(), int(row.size()));
  for (int i : {0, 1, 2, 3, 9, 10, 11, 12}) EXPECT_FLOAT_EQ(row[size_t(i)], before[size_t(i)]) << i;
  EXPECT_FLOAT_EQ(row[4], 2 * 10 - 5 - 10);
  EXPECT_FLOAT_EQ(row[6], 2 * 40 - 7 - 7);
  EXPECT_FLOAT_EQ(row[5], 2 * 20 - 6 - 8);
  for (float v : row) EXPECT_GE(v, 0.0f);
  // Nine values leave just the middle one to compute: 2 * 0 - 50 - 50 is -100, which is cut to 0.
  std::vector<float> valley = {50, 50, 50, 50, 0, 50, 50, 50, 50};
  SecondDerivativeRow(valley.data(), int(valley.size()));
  EXPECT_FLOAT_EQ(valley[4], 0.0f) << "a negative result becomes 0";

  // Eight values are four kept at each end, so this is the longest row that comes back unchanged.
  std::vector<float> tiny = {1, 2, 3, 4, 5, 6, 7, 8};
  SecondDerivativeRow(tiny.data(), int(tiny.size()));
  EXPECT_EQ(tiny, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8})) << "nothing between the ends";
}

TEST(St_PullUpMemory, StartsAllZeroWithTheStandardDye) {
  St_PullUpMemory memory;
  const ClMatrix<float> first = memory.MatrixFor(4);
  ASSERT_EQ(first.RowCount(), 4);
  ASSERT_EQ(first.ColCount(), 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(first.At(r, c), 0.0f);
  EXPECT_EQ(memory.StartDye(4, 3), 3) << "the size-standard dye the first time";
  memory.Dye = 1;
  EXPECT_EQ(memory.StartDye(4, 3), 1) << "then the dye chosen last";
  // With four dyes the valid indexes are 0 to 3, so a remembered 4 gives way to the size-standard
  // dye.
  memory.Dye = 4;
  EXPECT_EQ(memory.StartDye(4, 3), 3) << "a dye the samples lack falls back";

  ClMatrix<float> accepted(4, 4, 0.0f);
  accepted.At(0, 1) = 0.05f;
  accepted.At(3, 3) = 1.0f;
  // Storing a 4 x 4 matrix replaces only that corner of the remembered one. A five-dye request
  // then sees the new corner plus the old fifth row and column.
  memory.Store(accepted);
  const ClMatrix<float> five = memory.MatrixFor(5);
  EXPECT_FLOAT_EQ(five.At(0, 1), 0.05f);
  EXPECT_FLOAT_EQ(five.At(3, 3), 1.0f);
  EXPECT_FLOAT_EQ(five.At(4, 4), 0.0f) << "the fifth dye keeps its old values";
  EXPECT_EQ(memory.MatrixFor(6).RowCount(), 6) << "a six-dye run gets the whole matrix";
  // Requests above six dyes are cut to six, so a caller must go by the size of the matrix it gets
  // back and not by the one it asked for.
  EXPECT_EQ(memory.MatrixFor(9).RowCount(), 6);
}

TEST(SamplesWithOtherDyeCount, NamesTheSamplesAMatrixDoesNotFit) {
  auto make = [](int dyes, int scans) {
    auto s = std::make_unique<ClSample>();
    s->RawData.Data.GetMatrix()->Resize(dyes, scans);
    return s;
  };
  auto four = make(4, 100), five = make(5, 100), empty = make(0, 0);
  // Only this sample needs a path, because the message names just the samples that do not fit, by
  // file name without folder.
  five->FilePath = "/runs/B01.fsa";
  const std::vector<ClSample*> all = {four.get(), five.get(), empty.get()};
  const std::vector<ClSample*> other = SamplesWithOtherDyeCount(all, 0, 4);
  ASSERT_EQ(other.size(), 1u) << "a sample without data is left to the correction itself";
  EXPECT_EQ(other[0], five.get());
  EXPECT_EQ(OtherDyeCountMessage(other, 4), "These samples do not have 4 dyes and were not corrected:\nB01.fsa");
}

}  // namespace
