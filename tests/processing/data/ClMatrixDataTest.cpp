// ClMatrixDataTest.cpp - the data stages: whole-matrix scalings, data test and what clearing keeps.
#include "processing/data/ClAlleleData.h"

#include "panels/ClPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Rows = std::vector<std::vector<float>>;

// Copies literal rows into the stage's matrix, sized first to the row count and the length of the
// first row. A row shorter than the first would be read past its end, and values beyond the first
// row's length are left out. An empty table gives a 0 by 0 matrix.
void Fill(ClMatrixData& stage, const Rows& rows)
{
  const int cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  stage.Data.GetMatrix()->Resize(static_cast<int>(rows.size()), cols);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < cols; ++c)
      stage.Data.At(static_cast<int>(r), c) = rows[r][c];
}

// Turns the matrix back into nested vectors so a whole stage compares with one EXPECT_EQ. Rows
// without columns come back as empty vectors, and a matrix without rows equals the {} of the empty
// case.
Rows Read(const ClMatrixData& stage)
{
  Rows out(stage.Data.GetRowCount());
  for (int r = 0; r < stage.Data.GetRowCount(); ++r)
    for (int c = 0; c < stage.Data.GetColCount(); ++c)
      out[r].push_back(stage.Data.At(r, c));
  return out;
}

} // namespace

// Runs each operation on a fresh stage, since the operations change the matrix in place and a
// shared one would carry one case's result into the next.
TEST(ClMatrixData, WholeMatrixOperations)
{
  // Seven offsets against the six a stage stores, so the case with seven rows shows that the last
  // row stays at 0 although a value was passed for it.
  const float offsets[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
  const float twoFactors[] = {2.0f, 3.0f};
  const float fiveFactors[] = {2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  struct Row {
    const char* name;
    Rows input;
    std::function<void(ClMatrixData&)> op;
    Rows want;
  };
  // In the first case the largest value is 40 and the target 20, so the factor 0.5 applies to both
  // rows: 10, 40 become 5, 20, and 20, -5 become 10, -2.5. ScaleToMaximum lowers values but does
  // not raise them: with -3, 0, -7, -1 and a target of 0.5 the matrix stays as it is.
  const Row rows[] = {
      {"largest above the target scales all dyes", {{10, 40}, {20, -5}},
       [](ClMatrixData& d) { d.ScaleToMaximum(20.0f); }, {{5, 20}, {10, -2.5f}}},
      {"largest equal to the target changes nothing", {{10, 20}, {20, -5}},
       [](ClMatrixData& d) { d.ScaleToMaximum(20.0f); }, {{10, 20}, {20, -5}}},
      {"all values negative or zero change nothing", {{-3, 0}, {-7, -1}},
       [](ClMatrixData& d) { d.ScaleToMaximum(0.5f); }, {{-3, 0}, {-7, -1}}},
      {"extra rows beyond the factors stay", {{1, 2}, {1, 2}, {1, 2}},
       [&](ClMatrixData& d) { d.ScaleDyes(twoFactors, 2); }, {{2, 4}, {3, 6}, {1, 2}}},
      {"factors beyond the rows are not read", {{1, 2}, {1, 2}},
       [&](ClMatrixData& d) { d.ScaleDyes(fiveFactors, 5); }, {{2, 4}, {3, 6}}},
      {"offsets are added per dye", {{1, 2}, {1, 2}},
       [&](ClMatrixData& d) { d.ApplyDyeOffsets(offsets, 7); }, {{2, 3}, {3, 4}}},
      {"a sixth dye gets its offset, a seventh row none", {{0}, {0}, {0}, {0}, {0}, {0}, {0}},
       [&](ClMatrixData& d) { d.ApplyDyeOffsets(offsets, 7); }, {{1}, {2}, {3}, {4}, {5}, {6}, {0}}},
      {"offsets beyond the count are not read", {{0}, {0}, {0}},
       [&](ClMatrixData& d) { d.ApplyDyeOffsets(offsets, 2); }, {{1}, {2}, {0}}},
      {"an empty matrix is left alone", {},
       [&](ClMatrixData& d) { d.ScaleToMaximum(1.0f); d.ScaleDyes(fiveFactors, 5); d.ApplyDyeOffsets(offsets, 7); }, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClMatrixData stage;
    Fill(stage, row.input);
    row.op(stage);
    EXPECT_EQ(Read(stage), row.want);
  }
}

TEST(ClMatrixData, ScaleToMaximumFindsTheLargestValueWhereverItLies)
{
  // Rows of 37 values: two blocks of sixteen and a tail. The largest value (40 against a target
  // of 20) goes to every position of either row, among NaNs and values at or below the target.
  const int cols = 37;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int row = 0; row < 2; ++row) {
    for (int at = 0; at < cols; ++at) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << at);
      Rows input(2, std::vector<float>(cols));
      // Row 0 cycles through -1, 6, 13 and row 1 through 2, 9, 16, so without the planted 40
      // nothing would exceed the target of 20.
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < cols; ++c)
          input[r][c] = static_cast<float>((c * 7 + r * 3) % 21) - 1.0f;
      // The NaN goes to the other row, so the 40 written next can't overwrite it. Its column wraps
      // at the end: for column 35 it lands in (35 + 5) % 37 = 3.
      input[1 - row][(at + 5) % cols] = nan;
      input[row][at] = 40.0f;
      ClMatrixData stage;
      Fill(stage, input);
      stage.ScaleToMaximum(20.0f);
      const Rows out = Read(stage);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < cols; ++c) {
          // A NaN equals nothing, itself included, so these places need their own check. Scaling
          // must leave them NaN.
          if (std::isnan(input[r][c])) {
            EXPECT_TRUE(std::isnan(out[r][c]));
          } else {
            // The factor is 20 / 40 = 0.5, which a float holds exactly, so the comparison needs no
            // tolerance.
            EXPECT_EQ(out[r][c], input[r][c] * 0.5f) << r << "," << c;
          }
        }
    }
  }

  // Nothing above the target (a NaN is not larger than anything): nothing changes.
  Rows level(3, std::vector<float>(cols, 20.0f));
  // Column 17 falls in the second block of sixteen, so the NaN meets the block comparison and not
  // the tail.
  level[2][17] = nan;
  level[0][3] = -50.0f;
  ClMatrixData stage;
  Fill(stage, level);
  stage.ScaleToMaximum(20.0f);
  const Rows out = Read(stage);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < cols; ++c) {
      if (!std::isnan(level[r][c])) {
        EXPECT_EQ(out[r][c], level[r][c]);
      }
    }
}

// The traces add up over the two calls while the stored offsets do not: row 0 ends at 9 + 1 = 10,
// but its stored offset is 1. Entries for dyes the matrix lacks are stored as 0, even though five
// values were passed for two rows.
TEST(ClMatrixData, ApplyDyeOffsetsReplacesTheStoredOffsets)
{
  ClMatrixData stage;
  Fill(stage, {{0, 0}, {0, 0}});
  const float first[] = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
  const float second[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  stage.ApplyDyeOffsets(first, 5);
  stage.ApplyDyeOffsets(second, 5);
  EXPECT_EQ(Read(stage), (Rows{{10, 10}, {11, 11}}));
  const std::vector<float> stored(std::begin(stage.Offsets), std::end(stage.Offsets));
  EXPECT_EQ(stored, (std::vector<float>{1, 2, 0, 0, 0, 0}));
}

// Checks what counts as data in each kind of stage, then which fields Clear empties and which it
// keeps.
TEST(ClMatrixData, HasDataAndClear)
{
  ClMatrixData raw;
  ClSizeData sized;
  ClAlleleData called;
  for (ClMatrixData* stage : {&raw, static_cast<ClMatrixData*>(&sized), static_cast<ClMatrixData*>(&called)}) {
    // Four rows without columns tell the kinds apart: the plain matrix stage reports data, while
    // the sized and allele stages report none until there is a column too.
    stage->Data.GetMatrix()->Resize(4, 0);
    stage->StartScan = 10;
    stage->EndScan = 900;
    stage->SaturatedRanges = {St_Point(5, 8)};
    stage->SaturatedPeaks.resize(1);
    stage->PullUpLists = {{1, 2}, {}, {}, {}};
  }
  EXPECT_TRUE(raw.HasData());
  EXPECT_FALSE(sized.HasData());
  EXPECT_FALSE(called.HasData());
  Fill(sized, {{1}});
  EXPECT_TRUE(sized.HasData());

  sized.SizePeaks.AddNew();
  called.SizePeaks.AddNew();
  called.AllelePeaks.AddNew();
  called.ShapeCheckedPeaks.AddNew();
  // The shown list gets the entry that AllelePeaks hands out, so clearing has to empty both lists
  // together.
  called.ShownPeaks.push_back(called.AllelePeaks.GetAt(0));
  called.MarkerPeaks.resize(3);
  called.FilteredPositions[FilterDiploid] = {{1500}};
  ClPanel panel;
  // The panel is a local of this test and is merely pointed to. Clear resets the pointer and must
  // not delete the panel.
  called.Panel = &panel;
  called.ExtraFlag = 1;

  for (ClMatrixData* stage : {&raw, static_cast<ClMatrixData*>(&sized), static_cast<ClMatrixData*>(&called)}) {
    // The call goes through a base pointer, yet the peak lists of the derived stages must be empty
    // afterwards, so Clear has to dispatch to the derived class.
    stage->Clear();
    EXPECT_EQ(stage->Data.GetRowCount(), 0);
    EXPECT_TRUE(stage->PullUpLists.empty());
    // The scan range and the saturation records outlive Clear, unlike the traces and the pull-up
    // lists.
    EXPECT_EQ(stage->StartScan, 10);
    EXPECT_EQ(stage->EndScan, 900);
    EXPECT_EQ(stage->SaturatedRanges.size(), 1u);
    EXPECT_EQ(stage->SaturatedPeaks.size(), 1u);
  }
  EXPECT_EQ(sized.SizePeaks.GetCount(), 0);
  EXPECT_EQ(called.AllelePeaks.GetCount(), 0);
  EXPECT_EQ(called.ShapeCheckedPeaks.GetCount(), 0);
  EXPECT_TRUE(called.ShownPeaks.empty());
  EXPECT_TRUE(called.MarkerPeaks.empty());
  EXPECT_TRUE(called.FilteredPositions[FilterDiploid].empty());
  EXPECT_EQ(called.Panel, nullptr);
  EXPECT_EQ(called.ExtraFlag, 1);
  EXPECT_EQ(called.SizePeaks.GetCount(), 1);  // the allele stage clears as the data stage does
}

// Copies between two different derived stages through their common base, so what arrives is the
// base part.
TEST(ClMatrixData, StageCopyTakesTracesRangeAndRecords)
{
  ClSizeData sized;
  Fill(sized, {{1, 2}, {3, 4}});
  // The start lies after the end on purpose: the copy must pass the range on as it is, without
  // ordering or clamping it.
  sized.StartScan = 3;
  sized.EndScan = 2;
  sized.Factors[1] = 0.5f;
  sized.Offsets[0] = 7.0f;
  sized.SaturatedRanges = {St_Point(1, 2)};
  sized.PeaksUnderSaturate.resize(2);
  sized.PullUpLists = {{4}, {}};
  ClAlleleData called;
  // The cast selects the base assignment. It copies the ClMatrixData part of the sized stage and
  // leaves the allele stage's own fields alone.
  static_cast<ClMatrixData&>(called) = sized;
  sized.Data.At(0, 0) = 100.0f;  // the copy has its own storage
  EXPECT_EQ(Read(called), (Rows{{1, 2}, {3, 4}}));
  EXPECT_EQ(called.StartScan, 3);
  EXPECT_EQ(called.EndScan, 2);
  EXPECT_EQ(called.Factors[1], 0.5f);
  EXPECT_EQ(called.Offsets[0], 7.0f);
  EXPECT_EQ(called.SaturatedRanges, sized.SaturatedRanges);
  EXPECT_EQ(called.PeaksUnderSaturate.size(), 2u);
  EXPECT_EQ(called.PullUpLists, sized.PullUpLists);
}

// Uses CopyFromSizeData as the yardstick for TakeFromSizeData: both targets must end up alike, and
// the difference shows in the source, which loses its traces to the take.
TEST(ClMatrixData, TakingTheSizedStageMovesOnlyTheTraces)
{
  ClSizeData sized;
  Fill(sized, {{1, 2, 3}, {4, 5, 6}});
  sized.StartScan = 1;
  sized.EndScan = 3;
  sized.SaturatedRanges = {St_Point(1, 2)};
  sized.CandidateScans = {5, 9};
  sized.SizePeaks.AddNew()->SizeTenths = 42;

  ClAlleleData copied, taken;
  copied.CandidateScans = {1};  // cleared first, like the copy does
  taken.CandidateScans = {1};
  // The copy has to come first, because the take empties the matrix that the copy reads.
  copied.CopyFromSizeData(sized);
  taken.TakeFromSizeData(sized);

  EXPECT_EQ(Read(taken), Read(copied));
  EXPECT_EQ(Read(taken), (Rows{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(taken.StartScan, copied.StartScan);
  EXPECT_EQ(taken.EndScan, copied.EndScan);
  EXPECT_EQ(taken.SaturatedRanges, copied.SaturatedRanges);
  EXPECT_EQ(taken.CandidateScans, (std::vector<int>{5, 9}));
  ASSERT_EQ(taken.SizePeaks.GetCount(), 1);
  EXPECT_EQ(taken.SizePeaks.GetAt(0)->SizeTenths, 42);
  // The source keeps everything but its traces, and the size peaks are the taker's own.
  EXPECT_EQ(sized.Data.GetRowCount(), 0);
  EXPECT_EQ(sized.CandidateScans, (std::vector<int>{5, 9}));
  ASSERT_EQ(sized.SizePeaks.GetCount(), 1);
  // Different addresses show that the peak record was duplicated, so neither stage depends on the
  // other's list.
  EXPECT_NE(sized.SizePeaks.GetAt(0), taken.SizePeaks.GetAt(0));
}
