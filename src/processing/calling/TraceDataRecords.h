// TraceDataRecords.h - the three data stages of a sample as little-endian blocks of the project file.
#pragma once

#include <cstdint>

#include "core/ClMatrix.h"

class ClByteReader;
class ClByteWriter;
class ClMatrixData;
class ClSizeData;
class ClAlleleData;

// Trace-data block: int32 rows, int32 columns, the values row by row (absent when either count
// is below 1), int32 data start, int32 data end. A size-data block adds the counted 96-byte
// size peaks, an allele-data block (the allele stage's size-data block first) the counted
// 172-byte allele peaks.
//
// Values are written as float32 and read as float32 when FragConfig.IsNewMatrixFormat is set,
// else as uint16 (projects of old versions); writing sets the flag.
//
// Counts from the file are checked against the bytes left before anything is allocated. A
// block that does not fit fails the reader; the stage's matrix is then empty and its data
// start and end keep their values. The peak tables follow their own readers (empty on failure).

// The matrix part: rows, columns, values.
ClByteWriter& WriteFloatMatrix(ClByteWriter& out, const ClMatrix<float>& matrix);
ClByteReader& ReadFloatMatrix(ClByteReader& in, ClMatrix<float>& matrix);
ClByteReader& ReadShortMatrix(ClByteReader& in, ClMatrix<std::uint16_t>& matrix);

ClByteWriter& WriteMatrixData(ClByteWriter& out, const ClMatrixData& stage);
ClByteReader& ReadMatrixData(ClByteReader& in, ClMatrixData& stage);
ClByteWriter& WriteSizeData(ClByteWriter& out, const ClSizeData& stage);
ClByteReader& ReadSizeData(ClByteReader& in, ClSizeData& stage);
ClByteWriter& WriteAlleleData(ClByteWriter& out, const ClAlleleData& stage);
// The peak lists of the stage point into the table it replaces, so they are emptied; the
// caller rebuilds them (UpdatePeakLists, MapSizeStandardPeaks) once the sample is loaded.
ClByteReader& ReadAlleleData(ClByteReader& in, ClAlleleData& stage);
