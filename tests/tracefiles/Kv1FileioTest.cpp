// Kv1FileioTest.cpp: KV1 files as written, read back through the ABIF reader.
#include "tracefiles/Kv1_fileio.h"

#include <gtest/gtest.h>

#include <ctime>

#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

// Checks the KV1 writers from both ends: files are read back through ReadAbiDirectory and compared
// with what went in, and their bytes are checked at fixed offsets. U32At joins four big-endian
// bytes for those checks and tests no bounds, so an offset must leave four bytes in the buffer.
// The first three tests write the same path more than once, so leftovers of an earlier write would
// show. The last two cover rounding and refused input.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(Kv1Writer, MatrixOfARealFileReadsBackIdentically) {
  // A six-dye file marks its standard (DyeB), which the reader finds again; a five-dye file
  // stays as it was written before there were six dyes.
  struct Case {
    const char* file;
    int dyes;
    int standardDye;  // passed to the writer
    int marked;       // what DyeB says on reading back
  } cases[] = {
      {"osiris/globalfiler-3500-hid/GF_1_FTA_A01_01.hid", 6, 4, 4},
      {"seqinr-abif/1_FAC321_0000205983_B02_004.fsa", 5, 4, -1},
  };
  // Declared outside the loop because the date checks at the end use what the last case read back;
  // before and after belong to that same last write.
  abif::St_ABIInfo backInfo;
  testsupport::TempDir dir;
  const std::string path = dir / "run.kv1";
  time_t before = 0, after = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    St_ABIReadTargets targets{&info, &raw};
    St_ABIReadOptions options;
    ASSERT_TRUE(ReadAbiDirectory(testsupport::DataPath(c.file), targets, options));
    ASSERT_EQ(raw.RowCount(), c.dyes);

    std::string error;
    before = std::time(nullptr);
    ASSERT_TRUE(WriteKv1Matrix(path.c_str(), raw, false, &error, c.standardDye)) << error;
    after = std::time(nullptr);

    // Starts from a fresh struct, so a field that the reader leaves untouched cannot pass with a
    // value from the previous file.
    backInfo = abif::St_ABIInfo();
    ClMatrix<float> back;
    St_ABIReadTargets backTargets{&backInfo, &back};
    St_ABIReadOptions backOptions;
    ASSERT_TRUE(ReadAbiDirectory(path, backTargets, backOptions, &error)) << error;
    EXPECT_EQ(backOptions.isKv1, 1);
    ASSERT_EQ(back.RowCount(), raw.RowCount());
    ASSERT_EQ(back.ColCount(), raw.ColCount());
    for (int r = 0; r < raw.RowCount(); ++r)
      for (int c2 = 0; c2 < raw.ColCount(); ++c2) ASSERT_EQ(back.At(r, c2), raw.At(r, c2)) << r << "," << c2;
    EXPECT_EQ(backInfo.dyeCount, c.dyes);
    EXPECT_EQ(backInfo.markedStandardDye, c.marked);
    // Both cases expect 4 although only the six-dye file carries the mark, so without a DyeB the
    // reader must arrive at the same standard by itself.
    EXPECT_EQ(backInfo.standardDye, 4);
    EXPECT_EQ(backInfo.sampleName.length, 0);
  }

  // RUND/RUNT 1 and 2 carry the moment of writing, hundredths 0.
  St_ABIDate d0, d1;
  St_ABITime t0, t1;
  SplitTimeT(before, d0, t0);
  SplitTimeT(after, d1, t1);
  EXPECT_EQ(FormatAbiDate(backInfo.runDate[0], 2), FormatAbiDate(backInfo.runDate[1], 2));
  EXPECT_EQ(FormatAbiTime(backInfo.runTime[0]), FormatAbiTime(backInfo.runTime[1]));
  const std::string written = FormatAbiDate(backInfo.runDate[0], 2) + " " + FormatAbiTime(backInfo.runTime[0]);
  // Texts are compared in place of times, which works only if they have a fixed width with the
  // largest unit first. Equal texts are allowed, as a write can end within the second it began.
  EXPECT_GE(written, FormatAbiDate(d0, 2) + " " + FormatAbiTime(t0));
  EXPECT_LE(written, FormatAbiDate(d1, 2) + " " + FormatAbiTime(t1));
  EXPECT_EQ(backInfo.runTime[0].hundredths, 0);
}

TEST(Kv1Writer, LayoutOfFourTracesOf8000) {
  testsupport::TempDir dir;
  const std::string path = dir / "four.kv1";
  std::vector<std::vector<int16_t>> traces(4, std::vector<int16_t>(8000, 7));
  traces[0][0] = -2;
  ASSERT_TRUE(WriteKv1File(path.c_str(), traces, false));
  auto b = testsupport::ReadBytes(path);
  // 128 bytes of header, 4 traces of 8000 two-byte samples (64000) and 9 directory entries of 28
  // bytes (252) give 64380.
  ASSERT_EQ(b.size(), 64380u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "KV1F");
  EXPECT_EQ(b[4], 0x00);
  EXPECT_EQ(b[5], 0x65);
  EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 10), "tdir");
  EXPECT_EQ(U32At(b, 18), 9u);
  EXPECT_EQ(U32At(b, 22), 252u);
  EXPECT_EQ(U32At(b, 26), 64128u);
  EXPECT_EQ(b[128], 0xFF) << "-2 high byte";
  EXPECT_EQ(b[129], 0xFE);

  const char* tags[9] = {"TRAC", "TRAC", "TRAC", "TRAC", "Dye#", "RUND", "RUND", "RUNT", "RUNT"};
  const uint32_t numbers[9] = {1, 2, 3, 4, 1, 1, 2, 1, 2};
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    // Within an entry the tag is at 0, its number at 4, the element count at 12, the byte size at
    // 16 and the data offset at 20.
    const size_t e = 64128 + 28 * i;
    EXPECT_EQ(std::string(b.begin() + long(e), b.begin() + long(e) + 4), tags[i]);
    EXPECT_EQ(U32At(b, e + 4), numbers[i]);
    if (i < 4) {
      EXPECT_EQ(U32At(b, e + 12), 8000u);
      EXPECT_EQ(U32At(b, e + 16), 16000u);
      EXPECT_EQ(U32At(b, e + 20), 128u + 16000u * i);
    }
  }
  // Data of four bytes or less sits in the offset field itself; a 16-bit 4 fills the upper half,
  // giving 0x00040000.
  EXPECT_EQ(U32At(b, 64128 + 28 * 4 + 20), 4u << 16) << "Dye# 4 in bytes 20-21";

  // Writing again replaces the whole content.
  ASSERT_TRUE(WriteKv1File(path.c_str(), {std::vector<int16_t>(10, 1)}, false));
  EXPECT_EQ(testsupport::ReadBytes(path).size(), 128u + 20u + 28u * 6u) << "one trace: 6 entries";
}

TEST(Kv1Writer, FiveTracesAndAbifForm) {
  testsupport::TempDir dir;
  const std::string path = dir / "five.fsa";
  std::vector<std::vector<int16_t>> traces(5, std::vector<int16_t>(3));
  for (int t = 0; t < 5; ++t) traces[size_t(t)] = {int16_t(t), int16_t(10 * t), int16_t(-t)};
  ASSERT_TRUE(WriteKv1File(path.c_str(), traces, true));
  auto b = testsupport::ReadBytes(path);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ABIF");
  const size_t dir0 = U32At(b, 26);
  EXPECT_EQ(std::string(b.begin() + long(dir0), b.begin() + long(dir0) + 4), "DATA");
  // The fifth trace is numbered 105 rather than 5, since ABIF uses DATA 5 to 8 for voltage,
  // current, power and temperature.
  EXPECT_EQ(U32At(b, dir0 + 28 * 4 + 4), 105u);
  EXPECT_EQ(U32At(b, dir0 + 28 * 5 + 20), 0x00050000u);

  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  St_ABIReadTargets targets{&info, &raw};
  St_ABIReadOptions options;
  ASSERT_TRUE(ReadAbiDirectory(path, targets, options));
  EXPECT_EQ(options.isKv1, 0);
  ASSERT_EQ(raw.RowCount(), 5);
  // Trace t holds t, 10t and -t, so row 4 has 40 at column 1 and row 3 has -3 at column 2; swapped
  // rows or columns would show.
  EXPECT_EQ(raw.At(4, 1), 40.0f);
  EXPECT_EQ(raw.At(3, 2), -3.0f);

  // A sixth trace is DATA106.
  traces.push_back({6, 60, -6});
  ASSERT_TRUE(WriteKv1File(path.c_str(), traces, true));
  b = testsupport::ReadBytes(path);
  const size_t dir6 = U32At(b, 26);
  EXPECT_EQ(U32At(b, dir6 + 28 * 5 + 4), 106u);
  ASSERT_TRUE(ReadAbiDirectory(path, targets, options));
  ASSERT_EQ(raw.RowCount(), 6);
  EXPECT_EQ(raw.At(5, 1), 60.0f);
}

// The halves in the table go up, 99.5 to 100 and -2.5 to -2, while -1.7 still goes to -2, so
// neither rounding halves away from zero nor adding 0.5 and truncating would pass. Values beyond
// the 16-bit range stop at its limits, which must happen before the cast, because converting an
// out-of-range float is undefined.
TEST(Kv1Writer, SampleConversion) {
  struct Case {
    float in;
    int16_t out;
  } cases[] = {{99.5f, 100},      {99.49f, 99},      {-0.3f, 0},         {-0.5f, 0},
               {-1.0f, -1},       {-1.2f, -1},       {-1.7f, -2},        {-2.5f, -2},
               {32767.4f, 32767}, {40000.f, 32767},  {-40000.f, -32768}, {1e30f, 32767},
               {-1e30f, -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Kv1SampleFromFloat(c.in), c.out);
  }
  // NaN compares false with both limits, so clamping by comparison alone would not settle it.
  EXPECT_EQ(Kv1SampleFromFloat(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Kv1Writer, RefusalsLeaveNoFile) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::vector<int16_t>> traces;
  } cases[] = {
      {"no trace", {}},
      {"seven traces", std::vector<std::vector<int16_t>>(7, std::vector<int16_t>(10))},
      {"empty first trace", {{}, {1, 2}}},
      {"unequal lengths", {{1, 2, 3}, {1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "refused.kv1";
    std::string error;
    EXPECT_FALSE(WriteKv1File(path.c_str(), c.traces, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(testsupport::ReadBytes(path).empty());
  }
  std::string error;
  EXPECT_FALSE(WriteKv1File((dir / "missing/x.kv1").c_str(), {{1, 2, 3}}, false, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteKv1Matrix((dir / "m.kv1").c_str(), ClMatrix<float>(), false));

  // A one-sample trace fits the entry itself and still reads back.
  const std::string tiny = dir / "tiny.kv1";
  // Each trace is a single sample of two bytes, so its value is held in the entry's offset field
  // and the reader must not follow it as an offset.
  ASSERT_TRUE(WriteKv1File(tiny.c_str(), {{-5}, {6}}, false));
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  St_ABIReadTargets targets{&info, &raw};
  St_ABIReadOptions options;
  ASSERT_TRUE(ReadAbiDirectory(tiny, targets, options));
  ASSERT_EQ(raw.RowCount(), 2);
  EXPECT_EQ(raw.At(0, 0), -5.0f);
  EXPECT_EQ(raw.At(1, 0), 6.0f);
}

}  // namespace
