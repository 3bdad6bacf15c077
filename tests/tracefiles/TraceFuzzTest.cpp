// TraceFuzzTest.cpp: truncated and bit-flipped copies of real ABIF and SCF files must read as a
// clean failure or a consistent result: no crash, no exception, no huge allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/ClByteWriter.h"
// The counter only: AbiClaimsMemoryTest.cpp holds this program's counting operator new.
#include "testsupport/AllocationCounter.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/AbiColorMatrix.h"
#include "tracefiles/AbifImage.h"
#include "tracefiles/Abidata.h"
#include "tracefiles/ClScfFile.h"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer any single allocation above 1 GiB aborts the run: a count taken from a
// damaged file must never get that far.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }
#endif

namespace {

// Damaged copies of one file: cuts at spread-out lengths, then runs of flipped bits, half of them
// aimed at the header and the directory (where a flip changes counts and offsets).
std::vector<std::vector<uint8_t>> Mutants(const std::vector<uint8_t>& good, size_t hotStart,
                                          size_t hotEnd, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::vector<uint8_t>> out;
  for (int k = 0; k < 30; ++k) {
    size_t cut = k < 15 ? good.size() * size_t(k) / 15 : rng() % good.size();
    out.emplace_back(good.begin(), good.begin() + long(cut));
  }
  for (int k = 0; k < 70; ++k) {
    std::vector<uint8_t> bytes = good;
    const int flips = 1 + int(rng() % 12);
    for (int f = 0; f < flips; ++f) {
      const bool hot = (k % 2 == 0) && hotEnd > hotStart;
      const size_t at = hot ? hotStart + rng() % (hotEnd - hotStart) : rng() % bytes.size();
      if (k % 5 == 0 && at + 4 <= bytes.size()) {
        // A whole word replaced: counts and offsets become anything.
        const uint32_t v = rng();
        for (int b = 0; b < 4; ++b) bytes[at + size_t(b)] = uint8_t(v >> (8 * b));
      } else {
        bytes[at] ^= uint8_t(1u << (rng() % 8));
      }
    }
    out.push_back(std::move(bytes));
  }
  return out;
}

TEST(TraceFuzz, DamagedAbifFiles) {
  const char* files[] = {"seqinr-abif/1_FAC321_0000205983_B02_004.fsa", "biopython-abi/310.ab1",
                         "osiris/globalfiler-3500-hid/GF_1_FTA_A01_01.hid", "fraggler/multiplex.fsa",
                         "trace-repeat/20230413_A07.fsa"};
  uint32_t seed = 1;
  int succeeded = 0, failed = 0;
  for (const char* name : files) {
    const auto good = testsupport::ReadBytes(testsupport::DataPath(name));
    ASSERT_GT(good.size(), 128u) << name;
    // The directory is at the end of these files; the stated one is the hot region.
    const size_t dir = size_t(good[26]) << 24 | size_t(good[27]) << 16 | size_t(good[28]) << 8 | good[29];
    int index = 0;
    for (const auto& bytes : Mutants(good, std::min(dir, good.size() - 1), good.size(), seed++)) {
      SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(index++));
      abif::St_ABIInfo info;
      ClMatrix<float> raw, analysed;
      std::vector<uint16_t> v, c, p, t;
      std::vector<uint32_t> saturated;
      St_ABIReadTargets targets{&info, &raw, &analysed, &v, &c, &p, &t, &saturated};
      St_ABIReadOptions options;
      options.readAnalysed = options.readVoltage = options.readCurrent = options.readPower =
          options.readTemperature = 1;
      bool ok = false;
      ASSERT_NO_THROW(ok = ReadAbiDirectory(bytes, targets, options));
      (ok ? succeeded : failed)++;
      if (ok) {
        // Every sample came from two bytes of the file.
        EXPECT_LE(uint64_t(raw.RowCount()) * uint64_t(raw.ColCount()) * 2, bytes.size() * 6);
        EXPECT_LE(saturated.size() * 4, bytes.size());
      }
      ClMatrix<float> colour;
      try {
        ReadAbiColorMatrix(bytes, colour);
      } catch (const XMatrixComputeError&) {
        // A damaged multicomponent matrix may be singular; that is the reader's documented failure.
      }
    }
  }
  // Both outcomes occur, so the mutants reach past the first checks.
  EXPECT_GT(succeeded, 50);
  EXPECT_GT(failed, 50);
}

// The raw traces of real runs with their lengths changed in the directory (cut, emptied, run on
// into what follows them): each row holds its trace and zeros past it, and the row's range gives
// the trace's own length, so the sample can say which dyes are of odd length.
TEST(TraceFuzz, DyeTracesOfOddLength) {
  const char* files[] = {"osiris/identifiler-3100/Positive_Control.fsa", "seqinr-abif/1_FAC321_0000205983_B02_004.fsa"};
  std::mt19937 rng(90);
  int read = 0;
  for (const char* name : files) {
    const auto good = testsupport::ReadBytes(testsupport::DataPath(name));
    abif::St_ABIInfo info;
    ClMatrix<float> whole;
    St_ABIReadOptions options;
    ASSERT_TRUE(ReadAbiDirectory(good, St_ABIReadTargets{&info, &whole}, options)) << name;
    const uint32_t scans = uint32_t(whole.ColCount());
    for (int k = 0; k < 40; ++k) {
      SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(k));
      std::vector<uint8_t> bytes = good;
      std::vector<uint32_t> lengths;
      for (int r = 0; r < whole.RowCount(); ++r) {
        const uint32_t choice = rng() % 5;
        const uint32_t length = choice == 0 ? 0 : choice == 1 ? scans + rng() % 500 : choice == 2 ? rng() % scans : scans;
        lengths.push_back(length);
        ASSERT_TRUE(abiftest::SetTraceLength(bytes, "DATA", r < 4 ? r + 1 : 101 + r, length));
      }
      abif::St_ABIInfo readInfo;
      ClMatrix<float> raw;
      std::vector<St_ABIRowRange> ranges;
      St_ABIReadTargets targets{&readInfo, &raw};
      targets.rawRanges = &ranges;
      St_ABIReadOptions readOptions;
      if (!ReadAbiDirectory(bytes, targets, readOptions)) continue;
      ++read;
      ASSERT_EQ(ranges.size(), lengths.size());
      ASSERT_EQ(uint32_t(raw.ColCount()), *std::max_element(lengths.begin(), lengths.end()));
      for (size_t r = 0; r < lengths.size(); ++r) {
        EXPECT_EQ(ranges[r].length, lengths[r]) << "row " << r;
        const uint32_t kept = std::min(lengths[r], scans);
        for (uint32_t c = 0; c < kept; c += 97) EXPECT_EQ(raw[int(r)][c], whole[int(r)][c]) << r << "," << c;
        for (uint32_t c = lengths[r]; c < uint32_t(raw.ColCount()); ++c) ASSERT_EQ(raw[int(r)][c], 0.0f) << r << "," << c;
      }
    }
  }
  EXPECT_GT(read, 40);
}

// Pull-up matrix files (.MTX): an ABIF header and a directory of matrix entries. A damaged
// count or data size had the reader make the claimed matrix before it found the values missing
// (3.29 GB for a 129-byte file): the peak heap now stays within the file's bound.
TEST(TraceFuzz, DamagedColourMatrixFiles) {
  ClByteWriter raw(En_ByteOrder::Big);
  for (int k = 0; k < 16; ++k) raw.F32(k % 5 == 0 ? 1.0f : 0.05f);
  const std::vector<abiftest::Item> files[] = {
      {{"MRAW", 1, 7, 4, 16, raw.Take()},
       {"MTRX", 1, 4, 2, 16, abiftest::Shorts({4, 1, 0, 0, 0, 4, 1, 0, 0, 0, 4, 1, 1, 0, 0, 4})}},
      // One float inline: 156 bytes, as the file that asked for 1 GB.
      {{"MRAW", 1, 7, 4, 1, {0x40, 0, 0, 0}}},
  };
  uint32_t seed = 200;
  int found = 0, none = 0;
  for (const auto& items : files) {
    const auto good = abiftest::Build(items);
    std::vector<std::vector<uint8_t>> mutants = Mutants(good.bytes, good.directoryOffset, good.bytes.size(), seed);
    // A random flip seldom makes a count square; these claim n x n values for a large n.
    std::mt19937 rng(seed++);
    for (int k = 0; k < 40; ++k) {
      std::vector<uint8_t> bytes = good.bytes;
      const size_t entry = good.directoryOffset + 28 * (rng() % items.size());
      const uint32_t n = 65 + rng() % 65471;
      const uint32_t count = n * n;
      for (int b = 0; b < 4; ++b) bytes[entry + 12 + size_t(b)] = uint8_t(count >> (24 - 8 * b));
      if (k % 2 == 0)
        for (int b = 0; b < 4; ++b) bytes[entry + 16 + size_t(b)] = uint8_t(rng());
      mutants.push_back(std::move(bytes));
    }
    int index = 0;
    for (const auto& bytes : mutants) {
      SCOPED_TRACE("matrix mutant " + std::to_string(index++));
      ClMatrix<float> colour;
      bool ok = false;
      long long peak = 0;
      {
        testsupport::PeakHeapBytes heap;
        try {
          ok = ReadAbiColorMatrix(bytes, colour);
        } catch (const XMatrixComputeError&) {
          // A damaged multicomponent matrix may be singular: the reader's documented failure.
        }
        peak = heap.Bytes();
      }
      (ok ? found : none)++;
      EXPECT_LT(peak, 20LL * static_cast<long long>(bytes.size()) + (16LL << 20));
      if (ok) {
        EXPECT_LE(colour.RowCount(), kMaxAbiDyeCount);
      }
    }
  }
  EXPECT_GT(found, 20);
  EXPECT_GT(none, 20);
}

TEST(TraceFuzz, DamagedScfFiles) {
  const char* files[] = {"bioperl-scf/version2.scf", "bioperl-scf/version3.scf",
                         "sangerseqR/heterozygous.scf"};
  uint32_t seed = 100;
  int succeeded = 0, failed = 0;
  for (const char* name : files) {
    const auto good = testsupport::ReadBytes(testsupport::DataPath(name));
    ASSERT_GT(good.size(), 128u) << name;
    int index = 0;
    for (const auto& bytes : Mutants(good, 0, 128, seed++)) {
      SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(index++));
      ClScfFile scf;
      bool ok = false;
      ASSERT_NO_THROW(ok = scf.LoadFromBytes(bytes));
      (ok ? succeeded : failed)++;
      if (!ok) continue;
      // Whatever was read can be written and read again.
      std::vector<uint8_t> image;
      ASSERT_NO_THROW(image = scf.BuildImage());
      ClScfFile again;
      EXPECT_TRUE(again.LoadFromBytes(image));
      EXPECT_EQ(again.SampleCount(), scf.SampleCount());
    }
  }
  EXPECT_GT(succeeded, 20);
  EXPECT_GT(failed, 20);
}

}  // namespace
