// TraceDataRecordsTest.cpp - the three stage blocks of the project file: round trip, old 16-bit form, damaged input.
#include "processing/calling/TraceDataRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFragConfig.h"
#include "processing/data/ClAlleleData.h"

namespace {

// Cells differ from one another as long as there are at most 1000 columns, so a swapped row or
// column shows up. Row 1, column 2 holds 0.25 * 1002 - 3 = 247.5. Quarter steps are exact in a
// float, and the first cells are negative, which a 16-bit unsigned form could not hold.
void FillMatrix(ClMatrixData& stage, int rows, int columns) {
  stage.Data.GetMatrix()->Resize(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) stage.Data.At(r, c) = 0.25f * static_cast<float>(r * 1000 + c) - 3.0f;
}

// A called allele stage: 2 dyes x 5 points, one size peak, two allele peaks.
void BuildAlleleStage(ClAlleleData& stage) {
  FillMatrix(stage, 2, 5);
  stage.StartScan = 1;
  stage.EndScan = 4;
  St_SizePeak* size = stage.SizePeaks.AddNew();
  size->Dye = 1;
  size->SizeTenths = 3;
  size->Height = 250;
  size->Size = 0.3f;
  std::strcpy(size->Comment, "[Deleted]gone");
  size->Deleted = true;
  for (int k = 0; k < 2; ++k) {
    St_AllelePeak* peak = stage.AllelePeaks.AddNew();
    peak->Dye = k;
    peak->SizeTenths = 1234 + k;
    peak->Height = 800 - k;
    peak->Start = 1220;
    peak->End = 1250;
    peak->Area = 4000;
    peak->Size = 123.4f + 0.1f * static_cast<float>(k);
    peak->SetMarkerName("D8S1179");
    peak->SetAlleleName(k ? "13" : "12");
    peak->Difference = -0.05f;
    peak->Score = 42.5f;
    peak->Quality = PeakCheck;
    peak->Confirmed = k == 1;
    // Set so that the round trip can show that the reasons are dropped.
    peak->QualityReasons = {6};
  }
  // These lists hold pointers into AllelePeaks, not copies, so they are valid only as long as the
  // peaks in that table are.
  stage.ShownPeaks.assign(stage.AllelePeaks.GetVector().begin(), stage.AllelePeaks.GetVector().end());
  stage.MarkerPeaks.assign(1, stage.ShownPeaks);
}

// Compares without tolerance, because the float form must return the same values. A failed ASSERT
// leaves just this helper, and the calling test goes on.
void ExpectSameMatrix(const ClMatrixData& a, const ClMatrixData& b) {
  ASSERT_EQ(a.Data.GetRowCount(), b.Data.GetRowCount());
  ASSERT_EQ(a.Data.GetColCount(), b.Data.GetColCount());
  for (int r = 0; r < a.Data.GetRowCount(); ++r)
    for (int c = 0; c < a.Data.GetColCount(); ++c) EXPECT_EQ(a.Data.At(r, c), b.Data.At(r, c)) << r << "," << c;
  EXPECT_EQ(a.StartScan, b.StartScan);
  EXPECT_EQ(a.EndScan, b.EndScan);
}

// Also takes allele peaks, through their size-peak part; the fields that only allele peaks have
// are compared by the caller.
void ExpectSameSizePeak(const St_SizePeak& a, const St_SizePeak& b) {
  EXPECT_EQ(a.Dye, b.Dye);
  EXPECT_EQ(a.SizeTenths, b.SizeTenths);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Start, b.Start);
  EXPECT_EQ(a.End, b.End);
  EXPECT_EQ(a.Area, b.Area);
  EXPECT_EQ(a.Size, b.Size);
  EXPECT_EQ(a.Deleted, b.Deleted);
  EXPECT_STREQ(a.Comment, b.Comment);
}

// Besides returning the bytes, this switches the global FragConfig.IsNewMatrixFormat to true, so a
// test that needs the old form must set the flag after calling it.
std::vector<uint8_t> Written(const ClAlleleData& stage) {
  ClByteWriter out(En_ByteOrder::Little);
  WriteAlleleData(out, stage);
  return out.Take();
}

class TraceDataRecords : public ::testing::Test {
 protected:
  void TearDown() override { FragConfig.IsNewMatrixFormat = saved_; }
  // Read when the fixture is built, which happens anew for each test and before its body, so
  // TearDown puts back the value from before the test changed the global flag.
  bool saved_ = FragConfig.IsNewMatrixFormat;
};

TEST_F(TraceDataRecords, AlleleStageReadsBackEqualAndEmptiesItsPeakLists) {
  ClAlleleData stage;
  BuildAlleleStage(stage);
  // Starts from the old form so that the switch made by the writer can be seen.
  FragConfig.IsNewMatrixFormat = false;
  const std::vector<uint8_t> bytes = Written(stage);
  EXPECT_TRUE(FragConfig.IsNewMatrixFormat);  // writing marks the float form
  // 8 + 2 x 5 x 4 + 8, then 4 + 96, then 4 + 2 x 172.
  EXPECT_EQ(bytes.size(), 56u + 100u + 348u);

  ClAlleleData back;
  BuildAlleleStage(back);  // old lists point into the table the reader replaces
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  ReadAlleleData(in, back);
  ASSERT_TRUE(in.Ok());
  // Nothing left over means that reader and writer agree on the length of every record.
  EXPECT_EQ(in.Remaining(), 0u);
  ExpectSameMatrix(stage, back);
  ASSERT_EQ(back.SizePeaks.GetCount(), 1);
  ExpectSameSizePeak(*stage.SizePeaks.GetAt(0), *back.SizePeaks.GetAt(0));
  ASSERT_EQ(back.AllelePeaks.GetCount(), 2);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const St_AllelePeak& a = *stage.AllelePeaks.GetAt(k);
    const St_AllelePeak& b = *back.AllelePeaks.GetAt(k);
    ExpectSameSizePeak(a, b);
    EXPECT_STREQ(a.MarkerName, b.MarkerName);
    EXPECT_STREQ(a.AlleleName, b.AlleleName);
    EXPECT_EQ(a.Difference, b.Difference);
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.Quality, b.Quality);
    EXPECT_EQ(a.Confirmed, b.Confirmed);
    EXPECT_TRUE(b.QualityReasons.empty());  // reasons are not stored
  }
  EXPECT_TRUE(back.ShownPeaks.empty());
  EXPECT_TRUE(back.MarkerPeaks.empty());
}

TEST_F(TraceDataRecords, EmptyStageWritesItsCountsAndRange) {
  ClMatrixData stage;
  stage.StartScan = 7;
  stage.EndScan = 9;
  ClByteWriter out(En_ByteOrder::Little);
  WriteMatrixData(out, stage);
  // Four 32-bit numbers: rows, columns, first scan and last scan. The raw reads below pin that
  // order independently of ReadMatrixData.
  ASSERT_EQ(out.Size(), 16u);
  ClByteReader in(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
  EXPECT_EQ(in.I32(), 0);
  EXPECT_EQ(in.I32(), 0);
  EXPECT_EQ(in.I32(), 7);
  EXPECT_EQ(in.I32(), 9);

  ClMatrixData back;
  // Starts with one cell, so the reader has to shrink the matrix and not merely leave it alone.
  FillMatrix(back, 1, 1);
  ClByteReader again(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
  ReadMatrixData(again, back);
  EXPECT_TRUE(again.Ok());
  ExpectSameMatrix(stage, back);
}

TEST_F(TraceDataRecords, OldSixteenBitMatricesLoadAsEqualFloats) {
  ClByteWriter out(En_ByteOrder::Little);
  out.I32(2);
  out.I32(3);
  // 32768 and 65535 would turn negative if they were read as signed 16-bit numbers.
  const uint16_t values[6] = {0, 1, 32767, 32768, 65535, 500};
  for (uint16_t v : values) out.U16(v);
  out.I32(0);
  out.I32(3);
  // The bytes carry no mark of their form in this block; the global flag tells the reader to take
  // 2 bytes per value instead of 4.
  FragConfig.IsNewMatrixFormat = false;
  ClMatrixData back;
  ClByteReader in(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
  ReadMatrixData(in, back);
  ASSERT_TRUE(in.Ok());
  ASSERT_EQ(back.Data.GetRowCount(), 2);
  ASSERT_EQ(back.Data.GetColCount(), 3);
  // Values are stored row by row: i = 4 is row 1, column 1, and holds 65535.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.Data.At(i / 3, i % 3), static_cast<float>(values[i])) << i;
  EXPECT_EQ(back.EndScan, 3);
}

// A damaged project file claiming two billion rows of no columns passed the byte check (no
// values follow) and then built every empty row; it is refused at once. A handful of empty
// rows, as a stage without scans has, still reads.
TEST_F(TraceDataRecords, ManyRowsWithoutColumnsAreRefused) {
  struct Case {
    const char* name;
    int32_t rows;
    bool refused;
  };
  const Case cases[] = {{"two billion rows", std::numeric_limits<int32_t>::max(), true},
                        {"a hundred rows", 100, true},
                        {"five dye rows", 5, false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ClByteWriter out(En_ByteOrder::Little);
    out.I32(row.rows);
    out.I32(0);
    // Begins as 2 x 2, so a refused read must also empty what was there before.
    ClMatrix<float> matrix(2, 2, 1.0f);
    ClByteReader in(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
    ReadFloatMatrix(in, matrix);
    EXPECT_EQ(in.Failed(), row.refused);
    EXPECT_EQ(matrix.RowCount(), row.refused ? 0 : row.rows);
    EXPECT_EQ(matrix.ColCount(), 0);
  }
}

// Damaged blocks fail the reader without allocating what the counts claim; the stage keeps its
// range and ends with an empty matrix.
TEST_F(TraceDataRecords, DamagedBlocksFailTheReader) {
  ClAlleleData stage;
  BuildAlleleStage(stage);
  // 504 bytes: matrix and range take 0 to 55, the size peaks 56 to 155, and the allele peaks start
  // with their count at 156.
  const std::vector<uint8_t> good = Written(stage);
  struct Case {
    const char* name;
    size_t cut;       // keep this many bytes (0 = all)
    int32_t rows;     // patched at offset 0 unless 0
    int32_t columns;  // patched at offset 4 unless 0
    uint32_t peakCount;  // patched over the allele-peak count unless 0
  };
  // Squared, this no longer fits 32 bits, and multiplied by 4 bytes per value it no longer fits a
  // signed 64-bit number, so a byte check done in a narrow type would wrap.
  const int32_t big = std::numeric_limits<int32_t>::max();
  // The cuts follow the layout: counts end at 8, values at 48, the range at 56. The size-peak
  // record covers 60 to 155, and byte 400 lies in the second allele peak, which starts at 332.
  const Case cases[] = {
      {"cut inside the counts", 6, 0, 0, 0},
      {"cut inside the values", 30, 0, 0, 0},
      {"cut inside the range", 52, 0, 0, 0},
      {"cut inside a size peak", 100, 0, 0, 0},
      {"cut inside an allele peak", 400, 0, 0, 0},
      {"rows x columns beyond the bytes", 0, big, big, 0},
      {"allele-peak count beyond the bytes", 0, 0, 0, 0xFFFFFFF},
  };
  FragConfig.IsNewMatrixFormat = true;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> bytes = good;
    ClByteWriter patch(En_ByteOrder::Little);
    // Rows and columns are set together in the table, because the patch is copied to offset 0 as
    // one piece and columns reach offset 4 only behind rows.
    if (row.rows) patch.I32(row.rows);
    if (row.columns) patch.I32(row.columns);
    if (patch.Size() > 0) std::memcpy(bytes.data(), patch.Bytes().data(), patch.Size());
    if (row.peakCount) {
      const size_t at = 56 + 100;
      // Lowest byte first, to match the little-endian block: 0xFFFFFFF is stored as FF FF FF 0F.
      for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<uint8_t>(row.peakCount >> (8 * b));
    }
    if (row.cut) bytes.resize(row.cut);
    ClAlleleData back;
    // A value the block does not contain, since the stored first scan is 1; it shows whether the
    // range was overwritten.
    back.StartScan = -5;
    ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
    ReadAlleleData(in, back);
    EXPECT_TRUE(in.Failed());
    // Holds for the cut at 400 as well, where the first allele peak is complete: a partly read
    // table is not kept.
    EXPECT_EQ(back.AllelePeaks.GetCount(), 0);
    // With the cut at 52 the first scan is still readable, yet it is not taken over, so the range
    // changes as a whole or not at all.
    if (row.cut && row.cut < 56) {
      EXPECT_EQ(back.Data.GetRowCount(), 0);
      EXPECT_EQ(back.StartScan, -5);
    }
  }
}

}  // namespace
