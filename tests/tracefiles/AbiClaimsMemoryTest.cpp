// AbiClaimsMemoryTest.cpp: counts an ABIF file claims but cannot carry (a dye count, a colour
// matrix's values) are refused before anything is made for them. This source holds the
// program's counting operator new; the counter is only read around each call.
#define ALLOTRACE_COUNT_ALLOCATIONS
#include "testsupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include "core/ClByteWriter.h"
#include "tracefiles/AbiColorMatrix.h"
#include "tracefiles/AbifImage.h"
#include "tracefiles/Abidata.h"

// Dye# 32767 with one trace sized three tables of 32767 entries (35 MB per load) before the
// traces were checked. Dye counts up to the limit still read.
TEST(AbiDyeCount, ACountFarBeyondAnyInstrumentIsRefusedWithinTheBound) {
  struct Row {
    const char* name;
    int dyes;
    bool ok;
    std::string error;
  } rows[] = {
      {"Dye# 32767", 32767, false, "Dye# 32767 is more dyes than the 64 a trace file may hold"},
      {"Dye# 65", 65, false, "Dye# 65 is more dyes than the 64 a trace file may hold"},
      {"Dye# 64", 64, true, ""},
      {"Dye# 6", 6, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto image = abiftest::Build({abiftest::Trace("DATA", 1, {1, 2, 3}), abiftest::Short("Dye#", 1, row.dyes),
                                        abiftest::PString("DyeN", 1, "6-FAM")});
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    St_ABIReadTargets targets;
    targets.info = &info;
    targets.raw = &raw;
    St_ABIReadOptions options;
    std::string error;
    bool ok = false;
    long long peak = 0;
    {
      testsupport::PeakHeapBytes heap;
      ok = ReadAbiDirectory(image.bytes, targets, options, &error);
      peak = heap.Bytes();
    }
    EXPECT_EQ(ok, row.ok) << error;
    EXPECT_EQ(error, row.error);
    EXPECT_LT(peak, 20LL * static_cast<long long>(image.bytes.size()) + (16LL << 20));
    if (row.ok) {
      EXPECT_EQ(info.dyeNames.size(), size_t(row.dyes));
      EXPECT_EQ(info.dyeNames[0].Str(), "6-FAM");
      EXPECT_EQ(raw.RowCount(), 1);
    } else {
      EXPECT_TRUE(info.dyeNames.empty());
      EXPECT_EQ(raw.RowCount(), 0);
    }
  }
}

namespace {

std::vector<uint8_t> MatrixFloats(int n) {
  ClByteWriter w(En_ByteOrder::Big);
  for (int k = 0; k < n * n; ++k) w.F32(k % (n + 1) == 0 ? 1.0f : 0.0f);
  return w.Take();
}

}  // namespace

// An MRAW entry of 156 bytes claiming n x n floats inline (data size 4) had n x n floats made
// and zeroed before the read failed: 1 GB at n = 16,384. The claim is now checked against the
// entry and the file first, whatever the data size field says; MTRX the same.
TEST(AbiColorMatrixClaims, ValuesTheEntryOrTheFileCannotHoldAreRefusedWithinTheBound) {
  using abiftest::Item;
  auto claim = [](const char* tag, uint16_t type, uint16_t size, uint32_t count, uint32_t dataSize) {
    // The data bytes are what the entry's data size says; inline when 4 or less.
    return Item{tag, 1, type, size, count, std::vector<uint8_t>(dataSize, 0)};
  };
  struct Row {
    const char* name;
    Item item;
    bool ok;
    std::string why;
  } rows[] = {
      {"MRAW of 8,192 x 8,192 floats inline", claim("MRAW", 7, 4, 8192u * 8192u, 4), false,
       "its MRAW record claims 67108864 values, more than the record's 4 bytes hold"},
      {"MRAW of 16,384 x 16,384 floats inline", claim("MRAW", 7, 4, 16384u * 16384u, 4), false,
       "its MRAW record claims 268435456 values, more than the record's 4 bytes hold"},
      {"MTRX of 16,384 x 16,384 shorts inline", claim("MTRX", 4, 2, 16384u * 16384u, 4), false,
       "its MTRX record claims 268435456 values, more than the record's 4 bytes hold"},
      {"MRAW of 4 x 4 in 8 bytes", claim("MRAW", 7, 4, 16, 8), false,
       "its MRAW record claims 16 values, more than the record's 8 bytes hold"},
      {"MRAW of 65 x 65, all in the file", {"MRAW", 1, 7, 4, 65 * 65, MatrixFloats(65)}, false,
       "its MRAW record is a 65 x 65 matrix, more than the 64 dyes a trace file may hold"},
      {"MRAW of 64 x 64, all in the file", {"MRAW", 1, 7, 4, 64 * 64, MatrixFloats(64)}, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto image = abiftest::Build({row.item});
    ClMatrix<float> out;
    std::string why;
    bool ok = false;
    long long peak = 0;
    {
      testsupport::PeakHeapBytes heap;
      ok = ReadAbiColorMatrix(image.bytes, out, &why);
      peak = heap.Bytes();
    }
    EXPECT_EQ(ok, row.ok);
    if (!row.ok) {
      EXPECT_EQ(why, row.why);
    }
    EXPECT_LT(peak, 20LL * static_cast<long long>(image.bytes.size()) + (16LL << 20));
  }

  SCOPED_TRACE("an entry whose data lie past the end of the file");
  auto image = abiftest::Build({{"MRAW", 1, 7, 4, 16, MatrixFloats(4)}});
  // The data offset of the one entry (directory record bytes 20..23) from 128 to 0x100080.
  image.bytes[image.directoryOffset + 21] = 0x10;
  ClMatrix<float> out;
  std::string why;
  EXPECT_FALSE(ReadAbiColorMatrix(image.bytes, out, &why));
  EXPECT_EQ(why, "its MRAW record claims 64 bytes at offset 1048704, past the end of the file");
}
