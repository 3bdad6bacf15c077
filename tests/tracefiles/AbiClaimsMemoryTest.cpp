// AbiDyeCountMemoryTest.cpp: a dye count the trace file cannot carry is refused before the
// per-dye tables are made. This source holds the program's counting operator new; the counter
// is only read around the call.
#define ALLOTRACE_COUNT_ALLOCATIONS
#include "testsupport/AllocationCounter.h"

#include <gtest/gtest.h>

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
