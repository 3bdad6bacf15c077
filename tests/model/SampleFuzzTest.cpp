// SampleFuzzTest.cpp: trace files whose saturated-scan list ("Satd") holds damaged values load
// as a sample with ranges that are ranges: no overflow, no range turned inside out; a real run
// whose dye traces are cut, emptied or lengthened loads padded, with a status naming those dyes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/records/St_DataProcOptions.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/AbifImage.h"

namespace {

std::vector<uint8_t> Longs(const std::vector<uint32_t>& values) {
  std::vector<uint8_t> out;
  for (uint32_t v : values)
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
  return out;
}

}  // namespace

// Every value of the list replaced by one of the type's ends, a value next to them, or anything;
// the list of six first, so its values stand at byte 128 of the image.
TEST(SampleFuzz, DamagedSaturatedScanLists) {
  const uint32_t ends[] = {0x7FFFFFFFu, 0x80000000u, 0x7FFFFFFEu, 0x80000001u, 0xFFFFFFFFu, 0u};
  std::vector<abiftest::Item> items = {{"Satd", 1, 5, 4, 6, Longs({100, 101, 102, 103, 104, 105})}};
  for (int dye = 1; dye <= 4; ++dye)
    items.push_back(abiftest::Trace("DATA", dye, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  items.push_back(abiftest::Short("Dye#", 1, 4));
  const std::vector<uint8_t> good = abiftest::Build(items).bytes;
  constexpr size_t kSatdAt = 128;
  testsupport::TempDir dir;
  std::mt19937 rng(81);
  for (int k = 0; k < 100; ++k) {
    SCOPED_TRACE("mutant " + std::to_string(k));
    std::vector<uint8_t> bytes = good;
    for (size_t v = 0; v < 6; ++v) {
      if (rng() % 3 == 0) continue;
      const uint32_t value = rng() % 4 == 0 ? uint32_t(rng()) : ends[rng() % std::size(ends)];
      for (int b = 0; b < 4; ++b) bytes[kSatdAt + 4 * v + size_t(b)] = uint8_t(value >> (24 - 8 * b));
    }
    const std::string path = dir / "satd.fsa";
    testsupport::WriteText(path, std::string(bytes.begin(), bytes.end()));
    ClSample sample;
    bool ok = false;
    ASSERT_NO_THROW(ok = sample.LoadFromFile(path));
    ASSERT_TRUE(ok);
    for (const St_Point& r : sample.RawData.SaturatedRanges) EXPECT_LE(r.x, r.y) << r.x << ".." << r.y;
  }
}

// The four sample traces and the standard's of a real run, each kept, cut, emptied or doubled:
// the sample loads with every row padded to the longest, and its status names exactly the dyes
// whose length differs from most; processed, it keeps that status. Before, nothing was said.
TEST(SampleFuzz, RealRunsWithDyeTracesOfOddLength) {
  const std::string run = testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa");
  const std::vector<uint8_t> good = testsupport::ReadBytes(run);
  const int32_t numbers[] = {1, 2, 3, 4, 105};
  ClSample original;
  ASSERT_TRUE(original.LoadFromFile(run));
  ASSERT_EQ(original.RawData.Data.GetRowCount(), 5);
  const uint32_t scans = uint32_t(original.RawData.Data.GetColCount());
  ASSERT_EQ(original.StatusMessage, "");
  testsupport::TempDir dir;
  std::mt19937 rng(90);
  int told = 0;
  for (int k = 0; k < 60; ++k) {
    SCOPED_TRACE("mutant " + std::to_string(k));
    std::vector<uint8_t> bytes = good;
    std::vector<uint32_t> lengths;
    for (const int32_t number : numbers) {
      const uint32_t choice = rng() % 6;
      const uint32_t length = choice == 0 ? 0 : choice == 1 ? 2 * scans : choice == 2 ? rng() % scans : scans;
      lengths.push_back(length);
      ASSERT_TRUE(abiftest::SetTraceLength(bytes, "DATA", number, length));
    }
    const std::string path = dir / "odd.fsa";
    testsupport::WriteText(path, std::string(bytes.begin(), bytes.end()));
    ClSample sample;
    if (!sample.LoadFromFile(path)) {
      // A doubled trace may run past the end of the file: refused with the trace named.
      EXPECT_NE(sample.LoadError.find("trace"), std::string::npos) << sample.LoadError;
      continue;
    }
    const uint32_t longest = *std::max_element(lengths.begin(), lengths.end());
    EXPECT_EQ(uint32_t(sample.RawData.Data.GetColCount()), longest);
    std::map<uint32_t, int> counts;
    for (uint32_t length : lengths) ++counts[length];
    if (counts.size() == 1) {
      EXPECT_EQ(sample.StatusMessage, "");
      continue;
    }
    ++told;
    uint32_t common = 0;
    int most = 0;
    for (const auto& [length, count] : counts)
      if (count >= most) std::tie(common, most) = std::pair{length, count};
    EXPECT_EQ(sample.StatusMessage.rfind("Dye traces of odd length, padded with zeros to " + std::to_string(longest) +
                                             " values:",
                                         0),
              0u)
        << sample.StatusMessage;
    for (size_t d = 0; d < lengths.size(); ++d) {
      const bool named = sample.StatusMessage.find("dye " + std::to_string(d + 1) + " (") != std::string::npos;
      EXPECT_EQ(named, lengths[d] != common) << "dye " << d + 1 << ": " << sample.StatusMessage;
    }
  }
  EXPECT_GT(told, 30);

  // DATA 2 cut to 100 values: processed, the run keeps its status.
  std::vector<uint8_t> bytes = good;
  ASSERT_TRUE(abiftest::SetTraceLength(bytes, "DATA", 2, 100));
  const std::string path = dir / "cut.fsa";
  testsupport::WriteText(path, std::string(bytes.begin(), bytes.end()));
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
  ClSampleArray plate;
  std::vector<int> status;
  ASSERT_EQ(plate.LoadFiles({path}, status, nullptr), 1);
  ClSample* cut = plate.GetAt(0);
  cut->SizeStandard = &standard;
  cut->SetProjectPanel(&panel);
  ASSERT_TRUE(plate.ProcessAll(St_DataProcOptions(), nullptr));
  EXPECT_FALSE(cut->IsDisabled());
  EXPECT_EQ(cut->StatusMessage,
            "Dye traces of odd length, padded with zeros to " + std::to_string(scans) + " values: dye 2 (VIC) holds "
            "100, the others " + std::to_string(scans) + ".");
}
