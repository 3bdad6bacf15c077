// SampleFuzzTest.cpp: trace files whose saturated-scan list ("Satd") holds damaged values load
// as a sample with ranges that are ranges: no overflow, no range turned inside out.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/ClSample.h"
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
