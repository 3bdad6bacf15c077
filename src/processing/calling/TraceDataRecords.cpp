// TraceDataRecords.cpp - writing and reading the trace-data, size-data and allele-data blocks.
#include "processing/calling/TraceDataRecords.h"

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFragConfig.h"
#include "processing/data/ClAlleleData.h"

namespace {

// Writes and reads nested blocks: the allele functions call the size functions, which call the
// matrix functions, and then add their own peak table, so readers and writers must keep the same
// order. Failure travels in the reader's state, which the outer readers test before going on to
// their peaks. Matrix rows pass through one template that checks the counts before it allocates.
// FragConfig's format flag is shared state: writing sets it, reading obeys it.
constexpr std::int32_t kMaxEmptyRows = 64;

// Rows and columns, then each row through readRow(in, row, columns). The matrix is 0 x 0 unless the
// whole matrix part was there.
template <class T, class ReadRow>
ClByteReader& ReadMatrix(ClByteReader& in, ClMatrix<T>& matrix, std::uint64_t elementSize, ReadRow readRow) {
  matrix.Resize(0, 0);
  const std::int32_t rows = in.I32();
  const std::int32_t columns = in.I32();
  if (in.Failed()) return in;
  if (rows < 0 || columns < 0) return in;  // no values follow; nothing to shape
  // Widened before multiplying: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits.
  const std::uint64_t count = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns);
  // Without columns the byte check bounds nothing, yet every row is still built: a trace has a
  // row per dye, so more than kMaxEmptyRows empty rows come only from a damaged file.
  if (columns == 0 && rows > kMaxEmptyRows) {
    in.Fail();
    return in;
  }
  // Ahead of the allocation: 5 rows of 1000 floats, for example, need 20000 more bytes in the
  // reader.
  if (!ClMatrix<T>::IsValidSize(rows, columns) || !in.CanRead(count, elementSize)) {
    in.Fail();
    return in;
  }
  ClMatrix<T> values(rows, columns);
  if (rows >= 1 && columns >= 1) {
    for (int r = 0; r < rows; ++r) readRow(in, values[r], columns);
  }
  matrix.Swap(values);
  return in;
}

}  // namespace

ClByteWriter& WriteFloatMatrix(ClByteWriter& out, const ClMatrix<float>& matrix) {
  const int rows = matrix.RowCount();
  const int columns = matrix.ColCount();
  out.I32(rows);
  out.I32(columns);
  if (rows >= 1 && columns >= 1) {
    for (int r = 0; r < rows; ++r) out.F32Array(matrix[r], static_cast<size_t>(columns));
  }
  return out;
}

ClByteReader& ReadFloatMatrix(ClByteReader& in, ClMatrix<float>& matrix) {
  return ReadMatrix(in, matrix, 4, [](ClByteReader& r, float* row, int n) { r.F32Array(row, static_cast<size_t>(n)); });
}

ClByteReader& ReadShortMatrix(ClByteReader& in, ClMatrix<std::uint16_t>& matrix) {
  return ReadMatrix(in, matrix, 2, [](ClByteReader& r, std::uint16_t* row, int n) {
    for (int c = 0; c < n; ++c) row[c] = r.U16();
  });
}

ClByteWriter& WriteMatrixData(ClByteWriter& out, const ClMatrixData& stage) {
  FragConfig.IsNewMatrixFormat = true;
  WriteFloatMatrix(out, *stage.Data.GetMatrix());
  out.I32(stage.StartScan);
  out.I32(stage.EndScan);
  return out;
}

ClByteReader& ReadMatrixData(ClByteReader& in, ClMatrixData& stage) {
  ClMatrix<float>& target = *stage.Data.GetMatrix();
  if (FragConfig.IsNewMatrixFormat) {
    ReadFloatMatrix(in, target);
  } else {
    ClMatrix<std::uint16_t> shorts;
    ReadShortMatrix(in, shorts);
    // A float32 holds every uint16 exactly, so this conversion loses nothing.
    ClMatrix<float> values(shorts.RowCount(), shorts.ColCount());
    for (int r = 0; r < shorts.RowCount(); ++r)
      for (int c = 0; c < shorts.ColCount(); ++c) values[r][c] = static_cast<float>(shorts[r][c]);
    target.Swap(values);
  }
  const std::int32_t start = in.I32();
  const std::int32_t end = in.I32();
  // One test covers the matrix and both scan numbers, so it relies on a failed reader staying
  // failed. The scans wait in locals until then.
  if (in.Failed()) {
    // The values may have been read whole and only the scan numbers cut off; the matrix is dropped
    // in that case too.
    target.Resize(0, 0);
    return in;
  }
  stage.StartScan = start;
  stage.EndScan = end;
  return in;
}

ClByteWriter& WriteSizeData(ClByteWriter& out, const ClSizeData& stage) {
  WriteMatrixData(out, stage);
  return WriteSizePeaks(out, stage.SizePeaks);
}

ClByteReader& ReadSizeData(ClByteReader& in, ClSizeData& stage) {
  ReadMatrixData(in, stage);
  // The peak reader is not reached on this path, so the table is emptied here.
  if (in.Failed()) {
    stage.SizePeaks.Clear();
    return in;
  }
  return ReadSizePeaks(in, stage.SizePeaks);
}

ClByteWriter& WriteAlleleData(ClByteWriter& out, const ClAlleleData& stage) {
  WriteSizeData(out, stage);
  return WriteAllelePeaks(out, stage.AllelePeaks);
}

ClByteReader& ReadAlleleData(ClByteReader& in, ClAlleleData& stage) {
  // Emptied before anything is read, so the failure path leaves no pointers to old peaks either.
  stage.ShownPeaks.clear();
  stage.SizeStandardPeakMap.clear();
  stage.MarkerPeaks.clear();
  stage.MarkerPeaksKept.clear();
  ReadSizeData(in, stage);
  if (in.Failed()) {
    stage.AllelePeaks.Clear();
    return in;
  }
  return ReadAllelePeaks(in, stage.AllelePeaks);
}
