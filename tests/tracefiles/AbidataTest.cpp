// AbidataTest.cpp: the ABIF/KV1 reader on every real instrument file and on small built images.
#include "tracefiles/Abidata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/FileIO.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/AbifImage.h"

namespace {

using abiftest::Build;
using abiftest::Item;

// What the reference table says of one trace: its length, smallest and largest value, sum and
// first few values. Together they show a shifted, cut or wrongly decoded trace without storing it
// whole.
struct Channel {
  std::string tag;
  int number = 0;
  long points = 0, min = 0, max = 0, sum = 0;
  std::vector<long> first;
};

// Gives 0 for text that does not start with a number or does not fit, since from_chars then leaves
// the value alone. Reading stops at the first character that is not part of the number, and the
// locale plays no part.
long ToLong(const std::string& s) {
  long v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// file -> channels, from the independent reader's table.
std::map<std::string, std::vector<Channel>> LoadCrosscheck() {
  std::map<std::string, std::vector<Channel>> out;
  std::istringstream in(testsupport::ReadText(testsupport::DataPath("crosscheck-abif-channels.tsv")));
  std::string line;
  while (std::getline(in, line)) {
    // Skips blank lines, # remarks and the row of column titles, which begins with "file" and a
    // tab.
    if (line.empty() || line[0] == '#' || line.rfind("file\t", 0) == 0) continue;
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
    // Cells up to f[7] are read below, so a shorter row is passed over instead of being read out
    // of bounds.
    if (f.size() < 8) continue;
    Channel c;
    c.tag = f[2];
    // The number follows the four letters of the tag: "DATA105" gives 105.
    c.number = int(ToLong(f[2].substr(4)));
    c.points = ToLong(f[3]);
    c.min = ToLong(f[4]);
    c.max = ToLong(f[5]);
    c.sum = ToLong(f[6]);
    std::istringstream firsts(f[7]);
    for (std::string v; std::getline(firsts, v, ',');) c.first.push_back(ToLong(v));
    out[f[0]].push_back(c);
  }
  return out;
}

// Tells raw traces from analysed ones by number: 1 to 4 are the first four dyes, and 105 and 106
// the fifth and sixth. The table's other numbers count as analysed.
bool IsRawNumber(int n) { return (n >= 1 && n <= 4) || n == 105 || n == 106; }

// Takes the channels by value because it sorts them. Matrix rows run in ascending trace number, so
// DATA 105 comes right after DATA 4, whatever order the table or the directory has.
void ExpectRowsMatch(const ClMatrix<float>& m, std::vector<Channel> channels) {
  std::sort(channels.begin(), channels.end(),
            [](const Channel& a, const Channel& b) { return a.number < b.number; });
  ASSERT_EQ(m.RowCount(), int(channels.size()));
  for (int r = 0; r < m.RowCount(); ++r) {
    const Channel& c = channels[size_t(r)];
    SCOPED_TRACE(c.tag);
    // The matrix is as wide as its longest trace, so a shorter one has fewer points than there are
    // columns.
    ASSERT_GE(m.ColCount(), c.points);
    long lo = 0, hi = 0, sum = 0;
    for (long i = 0; i < c.points; ++i) {
      long v = long(m.At(r, int(i)));
      // The first point sets both limits. Starting from 0 alone would give a minimum of 0 for a
      // trace whose values are all positive.
      if (i == 0 || v < lo) lo = v;
      if (i == 0 || v > hi) hi = v;
      sum += v;
    }
    EXPECT_EQ(lo, c.min);
    EXPECT_EQ(hi, c.max);
    EXPECT_EQ(sum, c.sum);
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(long(m.At(r, int(i))), c.first[i]);
    // Columns after the trace's last point must be zero, not remains of another row. ASSERT ends
    // at the first bad one instead of reporting thousands.
    for (int i = int(c.points); i < m.ColCount(); ++i) ASSERT_EQ(m.At(r, i), 0.0f) << "padding";
  }
}

TEST(AbiReaderRealFiles, RawAndAnalysedRowsMatchIndependentReader) {
  const auto table = LoadCrosscheck();
  // An empty or cut table would let the loop below pass without reading a file.
  ASSERT_GT(table.size(), 50u);
  for (const auto& [file, channels] : table) {
    SCOPED_TRACE(file);
    abif::St_ABIInfo info;
    ClMatrix<float> raw, analysed;
    std::vector<uint32_t> saturated;
    // The members are set by position: information, raw, analysed, four that are not wanted here,
    // and the saturated scans. A null target is not filled.
    St_ABIReadTargets targets{&info, &raw, &analysed, nullptr, nullptr, nullptr, nullptr, &saturated};
    St_ABIReadOptions options;
    options.readAnalysed = 1;
    std::string error;
    ASSERT_TRUE(ReadAbiDirectory(testsupport::DataPath(file), targets, options, &error)) << error;
    // The reader writes this member of the options: it is a result here, not a request.
    EXPECT_EQ(options.isKv1, 0);
    std::vector<Channel> rawChannels, analysedChannels;
    // Both branches are vectors of the same type, so the conditional picks the vector itself and
    // the push goes into it, not into a copy.
    for (const Channel& c : channels) (IsRawNumber(c.number) ? rawChannels : analysedChannels).push_back(c);
    ExpectRowsMatch(raw, rawChannels);
    ExpectRowsMatch(analysed, analysedChannels);
    EXPECT_EQ(info.dyeCount, raw.RowCount());
    // The reader's own standard dye is simply the last one for these files. ChooseStandardDye,
    // with its rules for marks and names, can differ: for a six-dye run with LIZ fifth it gives 4
    // where this member is 5.
    EXPECT_EQ(info.standardDye, info.dyeCount - 1);
  }
}

TEST(AbiReaderRealFiles, EveryTraceFileIsCoveredAndFakeIsRefused) {
  const auto table = LoadCrosscheck();
  namespace fs = std::filesystem;
  const fs::path root = testsupport::DataPath("");
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string ext = entry.path().extension().string();
    // Lower case first, so that .FSA and .fsa count as the same kind of file.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext != ".fsa" && ext != ".ab1" && ext != ".hid") continue;
    const std::string rel = fs::relative(entry.path(), root).string();
    SCOPED_TRACE(rel);
    // Counted before fake.ab1 is left out, which is why the total below is one more than the
    // table's rows.
    ++seen;
    if (rel == "biopython-abi/fake.ab1") continue;
    EXPECT_TRUE(table.count(rel)) << "no reference values";
  }
  // Works in the other direction from the lookup above: a table row whose file is gone makes the
  // counts differ.
  EXPECT_EQ(seen, int(table.size()) + 1);

  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  St_ABIReadTargets targets{&info, &raw};
  St_ABIReadOptions options;
  std::string error;
  EXPECT_FALSE(ReadAbiDirectory(testsupport::DataPath("biopython-abi/fake.ab1"), targets, options, &error));
  EXPECT_EQ(error, "not an ABIF or KV1 file");
  // A refused file leaves the matrix without rows, so a caller cannot take a half-read run for a
  // good one.
  EXPECT_EQ(raw.RowCount(), 0);
  EXPECT_FALSE(ReadAbiDirectory(testsupport::DataPath("no/such/file.fsa"), targets, options, &error));
  // Only part of the message is compared, so the rest of its wording is left open.
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The buffer kept from file to file starts on a page, where the kernel copies fastest, as it
// grows for a larger file and is reused for a smaller one.
TEST(AbiReaderRealFiles, TheKeptReadBufferStartsOnAPage) {
  for (const char* file : {"osiris/identifiler-3100/Positive_Control.fsa",
                           "osiris/identifiler-3100/A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
                           "osiris/identifiler-3100/Negative_Control.fsa"}) {
    SCOPED_TRACE(file);
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    St_ABIReadTargets targets{&info, &raw};
    St_ABIReadOptions options;
    std::string error;
    const std::string path = testsupport::DataPath(file);
    ASSERT_TRUE(ReadAbiDirectory(path, targets, options, &error)) << error;
    const std::span<const uint8_t> kept = AbiReadBuffer();
    // The span covers the bytes of the file just read, not the larger room that may remain from an
    // earlier file.
    EXPECT_EQ(kept.size(), std::filesystem::file_size(path));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(kept.data()) % FileIO::kReadBufferAlignment, 0u);
  }
  // The buffer outlives the reads that filled it, so it is given back explicitly. The span taken
  // in the loop must not be used after this.
  ReleaseAbiReadBuffer();
}

TEST(AbiReaderRealFiles, RunInformationOfA3130xlProfile) {
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  std::vector<uint32_t> saturated;
  St_ABIReadTargets targets{&info, &raw, nullptr, nullptr, nullptr, nullptr, nullptr, &saturated};
  St_ABIReadOptions options;
  ASSERT_TRUE(ReadAbiDirectory(testsupport::DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa"),
                               targets, options));
  EXPECT_EQ(info.sampleName.Str(), "FAC321_0000205983");
  EXPECT_EQ(info.well.Str(), "B2");
  EXPECT_EQ(info.lane, 4);
  EXPECT_EQ(info.capillaryEp, 1);
  EXPECT_EQ(info.instrument.Str(), "3130xl-1473-021");
  // The model is an array of characters without a terminator, so the string is built from its two
  // ends.
  EXPECT_EQ(std::string(info.model.begin(), info.model.end()), "3100");
  ASSERT_EQ(info.dyeCount, 5);
  std::vector<std::string> dyes;
  for (const auto& d : info.dyeNames) dyes.push_back(d.Str());
  EXPECT_EQ(dyes, (std::vector<std::string>{"6-FAM", "VIC", "NED", "PET", "LIZ"}));
  EXPECT_EQ(info.standardDye, 4) << "no DyeB marked S: the last dye";
  EXPECT_EQ(info.sizeStandardFile.Str(), "GS500LIZ(75-450)");
  EXPECT_EQ(info.runModuleFile.Str(), "module_1kV_10s");
  // SCAN is stored as a 32-bit value in this file.
  EXPECT_EQ(info.scanCount, 9960);
  EXPECT_EQ(raw.RowCount(), 5);
  EXPECT_EQ(raw.ColCount(), 9960);
  EXPECT_EQ(info.containerId.Str(), "JAA313");
  EXPECT_EQ(info.containerName.Str(), "JAA313");
  EXPECT_EQ(info.containerOwner.Str(), "[%currentuser%]");
  EXPECT_EQ(info.runName.Str(), "Run_3130xl_2008-11-06_14-03_5133");
  EXPECT_EQ(info.user.Str(), "[%currentuser%]") << "stored as a pString: no length byte in the text";
  EXPECT_EQ(info.resultsGroup.Str(), "RG96_Individus");
  EXPECT_EQ(info.panel.Str(), "Identifiler_v2");

  struct DateCase {
    uint8_t style;
    const char* start;
  } styles[] = {{1, "06/11/2008"}, {2, "2008/11/06"}, {0, "11/06/2008"}};
  for (const DateCase& c : styles) {
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(FormatAbiDate(info.runDate[0], c.style), c.start);
    EXPECT_EQ(FormatAbiDate(info.runDate[1], c.style), c.start);
  }
  EXPECT_EQ(FormatAbiTime(info.runTime[0]), "14:04:18");
  EXPECT_EQ(FormatAbiTime(info.runTime[1]), "14:46:55");

  // The list holds scan numbers, not a range: 1827 to 2503 would be 677 scans if none were left
  // out, and 309 are listed.
  ASSERT_EQ(saturated.size(), 309u);
  EXPECT_EQ(saturated.front(), 1827u);
  EXPECT_EQ(saturated[1], 1828u);
  EXPECT_EQ(saturated.back(), 2503u);

  // These pairs are filled although the options have not asked for a series and no target for one
  // is set.
  EXPECT_EQ(info.voltage, (std::pair<uint16_t, uint16_t>{0, 209}));
  EXPECT_EQ(info.current, (std::pair<uint16_t, uint16_t>{0, 13}));
  EXPECT_EQ(info.power, (std::pair<uint16_t, uint16_t>{0, 7}));
  EXPECT_EQ(info.temperature, (std::pair<uint16_t, uint16_t>{60, 60}));

  // With its switch on the whole series comes back, and the pair from it.
  abif::St_ABIInfo again;
  std::vector<uint16_t> voltage;
  // The raw and analysed targets are null: the run information and one series can be read without
  // the traces.
  St_ABIReadTargets withSeries{&again, nullptr, nullptr, &voltage};
  options.readVoltage = 1;
  ASSERT_TRUE(ReadAbiDirectory(testsupport::DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa"),
                               withSeries, options));
  // The series has its own length, 500 values against 9960 scans, so its index is not a scan
  // number.
  ASSERT_EQ(voltage.size(), 500u);
  EXPECT_EQ(voltage.back(), 209);
  EXPECT_EQ(again.voltage, info.voltage);
}

// Reads a built image with every target set.
struct Result {
  bool ok = false;
  std::string error;
  St_ABIReadOptions options;
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  ClMatrix<float> analysed;
  std::vector<uint32_t> saturated;
};

// The targets point into r and are used during the call alone. ReadAbiDirectory is given the
// options inside r as well, so what it writes there, such as isKv1, comes back with the result.
Result Read(const std::vector<uint8_t>& bytes) {
  Result r;
  St_ABIReadTargets targets{&r.info, &r.raw, &r.analysed, nullptr, nullptr, nullptr, nullptr, &r.saturated};
  r.options.readAnalysed = 1;
  r.ok = ReadAbiDirectory(bytes, targets, r.options, &r.error);
  return r;
}

TEST(AbiReaderImages, Kv1FileAsWeWriteIt) {
  // The first four bytes choose the format, and with it the tag under which traces are looked for:
  // TRAC for KV1F, DATA for ABIF.
  auto image = Build({abiftest::Trace("TRAC", 1, {1, 2, 3}), abiftest::Trace("TRAC", 2, {4, 5, 6}),
                      abiftest::Short("Dye#", 1, 2)},
                     "KV1F");
  Result r = Read(image.bytes);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.isKv1, 1);
  ASSERT_EQ(r.raw.RowCount(), 2);
  EXPECT_EQ(r.raw.At(1, 2), 6.0f);
  EXPECT_EQ(r.info.standardDye, 1);
  EXPECT_EQ(r.info.sampleName.length, 0);
  // Items missing from the file keep their empty values and do not make the read fail.
  EXPECT_EQ(r.info.voltage, (std::pair<uint16_t, uint16_t>{0, 0}));

  // The same entries under DATA are not traces of a KV1 file.
  auto dataTagged = Build({abiftest::Trace("DATA", 1, {1, 2, 3}), abiftest::Short("Dye#", 1, 1)}, "KV1F");
  r = Read(dataTagged.bytes);
  // Having no traces is not an error, even with a dye count of 1; the raw matrix is just empty.
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.raw.RowCount(), 0);
}

TEST(AbiReaderImages, TraceOrderPaddingAndDyeCount) {
  // The entries are out of order on purpose, and of different lengths. The longest, DATA 2 with
  // four points, sets the width, and DATA 105 comes first in the directory but last in the matrix.
  auto image = Build({abiftest::Trace("DATA", 105, {5, 5}), abiftest::Trace("DATA", 2, {2, 2, 2, 2}),
                      abiftest::Trace("DATA", 1, {-1, 1, -1}), abiftest::Trace("DATA", 3, {3}),
                      abiftest::Trace("DATA", 4, {4, 4}), abiftest::Trace("DATA", 9, {9, 9}),
                      abiftest::Trace("DATA", 205, {7, 7}), abiftest::Short("Dye#", 1, 5)});
  Result r = Read(image.bytes);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.raw.RowCount(), 5);
  ASSERT_EQ(r.raw.ColCount(), 4);
  const float expected[5][4] = {{-1, 1, -1, 0}, {2, 2, 2, 2}, {3, 0, 0, 0}, {4, 4, 0, 0}, {5, 5, 0, 0}};
  for (int row = 0; row < 5; ++row)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.raw.At(row, c), expected[row][c]) << row << "," << c;
  // DATA 9 and DATA 205 are the analysed traces, in that order, so row 1 starts with the 7 of DATA
  // 205.
  ASSERT_EQ(r.analysed.RowCount(), 2);
  EXPECT_EQ(r.analysed.At(1, 0), 7.0f);

  // Five raw traces but four dyes: refused, and no matrix is filled.
  auto tooMany = Build({abiftest::Trace("DATA", 1, {1}), abiftest::Trace("DATA", 2, {1}),
                        abiftest::Trace("DATA", 3, {1}), abiftest::Trace("DATA", 4, {1}),
                        abiftest::Trace("DATA", 105, {1}), abiftest::Short("Dye#", 1, 4)});
  r = Read(tooMany.bytes);
  // More raw traces than dyes is an error, while fewer is accepted.
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.raw.RowCount(), 0);
  EXPECT_EQ(r.info.dyeCount, 4) << "information items are read before the check";

  // Without Dye# (some Sanger files) the raw traces give the dye count.
  auto noDyeCount = Build({abiftest::Trace("DATA", 1, {1}), abiftest::Trace("DATA", 2, {2})});
  r = Read(noDyeCount.bytes);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.info.dyeCount, 2);
  EXPECT_EQ(r.raw.RowCount(), 2);
}

// Entries are taken in directory order, and Dye# sizes the lists of names and comments. A name or
// comment that comes before it, or whose number is beyond it, has no place and is dropped without
// an error.
TEST(AbiReaderImages, DyeListsAndStandardDye) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    int standardDye;
    std::vector<std::string> dyeNames;
    std::string comment1;
  } cases[] = {
      {"DyeB 4 marked S", {abiftest::Short("Dye#", 1, 4), abiftest::Chars("DyeB", 4, "S")}, 3, {"", "", "", ""}, ""},
      {"DyeB 7 clamped", {abiftest::Short("Dye#", 1, 4), abiftest::Chars("DyeB", 7, "S")}, 3, {"", "", "", ""}, ""},
      {"DyeB not S", {abiftest::Short("Dye#", 1, 4), abiftest::Chars("DyeB", 1, " ")}, 3, {"", "", "", ""}, ""},
      {"CMNT before Dye# dropped",
       {abiftest::PString("CMNT", 1, "early"), abiftest::Short("Dye#", 1, 4), abiftest::PString("CMNT", 2, "x")},
       3, {"", "", "", ""}, ""},
      {"DyeN 5 of four dropped",
       {abiftest::Short("Dye#", 1, 4), abiftest::PString("DyeN", 1, "6-FAM"), abiftest::PString("DyeN", 5, "LIZ"),
        abiftest::PString("CMNT", 1, "late")},
       3, {"6-FAM", "", "", ""}, "late"},
      {"Dye# of two elements skipped", {{"Dye#", 1, 4, 2, 2, abiftest::Shorts({4, 4})}}, -1, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = Read(Build(c.items).bytes);
    ASSERT_TRUE(r.ok) << r.error;
    // Counted from 0. DyeB 7 of four dyes is brought down to the last, 3, and a DyeB that is not S
    // leaves the same default. Without a usable Dye# there are no dyes and the value is -1.
    EXPECT_EQ(r.info.standardDye, c.standardDye);
    std::vector<std::string> names;
    for (const auto& d : r.info.dyeNames) names.push_back(d.Str());
    EXPECT_EQ(names, c.dyeNames);
    EXPECT_EQ(r.info.comments.empty() ? "" : r.info.comments[0].Str(), c.comment1);
  }
}

TEST(AbiReaderImages, ItemWidthsAndTextLimits) {
  // Longer than the 1024 characters a text item keeps, so that the cut is tested.
  const std::string longText(1500, 'x');
  auto image = Build({
      {"SCAN", 1, 5, 4, 1, {0x00, 0x01, 0x86, 0xA0}},  // 100000 as a 32-bit value
      abiftest::Short("LANE", 1, 12),
      abiftest::CStringItem("RunN", longText),
      abiftest::PString("SpNm", 1, "ab"),           // inline pString: 3 bytes
      {"TUBE", 1, 18, 1, 3, {0x09, 'A', '1'}},      // length byte claims more than the item holds
      abiftest::Chars("MODL", 1, "3730"),
      {"RUND", 1, 10, 4, 1, {0x07, 0xD9, 0x03, 0x07}},
      {"RUNT", 2, 11, 4, 1, {23, 4, 5, 99}},
      {"RUND", 3, 10, 4, 1, {0x07, 0xDA, 0x01, 0x01}},  // other numbers ignored
  });
  Result r = Read(image.bytes);
  ASSERT_TRUE(r.ok) << r.error;
  // The stored bytes 00 01 86 A0 are 100000, and the member stops at 32767. Keeping the low 16
  // bits would have given a negative count.
  EXPECT_EQ(r.info.scanCount, 32767) << "saturated, not wrapped";
  EXPECT_EQ(r.info.lane, 12);
  EXPECT_EQ(r.info.runName.length, 1024);
  // The terminator stands after the 1024 kept characters, so the array needs room for one more
  // than the limit.
  EXPECT_EQ(r.info.runName.text[1024], '\0');
  EXPECT_EQ(r.info.sampleName.Str(), "ab");
  // The length byte claims 9 characters, but the item has 3 bytes, of which one is that length.
  // The text is limited to the remaining two.
  EXPECT_EQ(r.info.well.Str(), "A1");
  EXPECT_EQ(std::string(r.info.model.begin(), r.info.model.end()), "3730");
  // The date is stored as a 16-bit year, a month and a day: 07 D9 is 2009.
  EXPECT_EQ(FormatAbiDate(r.info.runDate[0], 2), "2009/03/07");
  // Entry numbers 1 and 2 fill places 0 and 1. RUND 2 is not in the image, and RUND 3 must not end
  // up in its place.
  EXPECT_EQ(FormatAbiDate(r.info.runDate[1], 2), "");
  // In the file the hour comes first and the hundredths last, the reverse of the order in the
  // record, so the bytes cannot be copied over as they stand.
  EXPECT_EQ(FormatAbiTime(r.info.runTime[1]), "23:04:05");
  EXPECT_EQ(r.info.runTime[1].hundredths, 99);
}

TEST(AbiReaderImages, Version300DirectoryRepair) {
  // A stated directory whose first entry's tag also occurs earlier: the copy there is used.
  std::vector<Item> items = {abiftest::Trace("DATA", 1, {7, 8, 9}), abiftest::Short("Dye#", 1, 1)};
  auto plain = Build(items, "ABIF", 300);
  // Append a decoy directory (its DATA entry points nowhere) and state it as the directory.
  std::vector<uint8_t> bytes = plain.bytes;
  // The copy will start at the present end of the image, so this is its offset in the file.
  const uint32_t decoy = uint32_t(bytes.size());
  bytes.insert(bytes.end(), bytes.begin() + plain.directoryOffset, bytes.begin() + plain.directoryOffset + 56);
  // Byte 20 of an entry begins its big-endian data offset. Setting the top byte to 0x7F puts the
  // trace about two billion bytes into a file of a few hundred.
  bytes[decoy + 20] = 0x7F;  // DATA 1 offset far past the end
  auto setDirOffset = [&](uint32_t v) {
    // Writes the offset big-endian, the highest byte first: k = 0 shifts by 24 and k = 3 by 0.
    // Byte 26 is where the header states the directory's offset.
    for (int k = 0; k < 4; ++k) bytes[26 + k] = uint8_t(v >> (24 - 8 * k));
  };
  setDirOffset(decoy);
  Result r = Read(bytes);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.raw.RowCount(), 1);
  // The value 9 can only come from the undamaged entry, because the copy's data offset leads
  // nowhere.
  EXPECT_EQ(r.raw.At(0, 2), 9.0f);

  // Version 101 takes the stated directory as it is and so meets the broken trace.
  bytes[5] = 101;
  r = Read(bytes);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("trace"), std::string::npos) << r.error;

  // A stated offset near the end is not searched and fails cleanly.
  bytes[4] = 0x01;
  // With the byte before it this is 0x012C, version 300 again.
  bytes[5] = 0x2C;
  // Two bytes are left from there to the end, too few for the 28 bytes of a single entry.
  setDirOffset(uint32_t(bytes.size() - 2));
  r = Read(bytes);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("directory"), std::string::npos) << r.error;
}

// Three hundred DATA entries pointing at the one block of a small file claim three hundred
// times its bytes of traces (a 340 KB file asked for 1.4 GB): refused as damaged.
TEST(AbiReaderImages, TracesSharingOneBlockAreRefused) {
  std::vector<abiftest::Item> items;
  std::vector<uint8_t> values(2000, 1);
  // One real block of 1000 two-byte values, the first data in the image.
  items.push_back({"DATA", 1, 4, 2, 1000, values});
  for (int i = 0; i < 299; ++i) items.push_back(abiftest::Trace("DATA", 2, {7}));
  items.push_back(abiftest::Short("Dye#", 1, 300));
  auto image = Build(items);
  // The 299 small traces keep their own value inside the entry. Their entries are rewritten here
  // to describe the large block instead; entry 0 owns it and entry 300 is Dye#, so both are left
  // out.
  for (int i = 1; i < 300; ++i) {
    const size_t entry = image.directoryOffset + 28 * size_t(i);
    // Big-endian: 0x03E8 is 1000 values, 0x07D0 is 2000 bytes, and 128 is where the first item's
    // data start. Bytes 12, 16 and 20 of an entry hold these three fields.
    const uint8_t count[4] = {0, 0, 0x03, 0xE8}, size[4] = {0, 0, 0x07, 0xD0}, offset[4] = {0, 0, 0, 128};
    std::copy(count, count + 4, image.bytes.begin() + long(entry + 12));
    std::copy(size, size + 4, image.bytes.begin() + long(entry + 16));
    std::copy(offset, offset + 4, image.bytes.begin() + long(entry + 20));
  }
  Result r = Read(image.bytes);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("trace"), std::string::npos) << r.error;
  EXPECT_EQ(r.raw.RowCount(), 0);
}

TEST(AbiReaderImages, DamagedFilesFailCleanly) {
  const auto good = Build({abiftest::Trace("DATA", 1, {1, 2, 3, 4}), abiftest::Short("Dye#", 1, 1),
                           {"Satd", 1, 5, 4, 2, {0, 0, 0, 1, 0, 0, 0, 2}}});
  // The image must read well before it is damaged; otherwise the failures below would prove
  // nothing about the patches.
  ASSERT_TRUE(Read(good.bytes).ok);
  // The three entries start here, at dir + 28 and at dir + 56, in the order of the list above. The
  // patches reach a field by adding its place in the entry: 10 for element size, 12 for count, 20
  // for data offset.
  const uint32_t dir = good.directoryOffset;
  struct Case {
    const char* name;
    long truncateTo;  // -1: keep the length
    // Where the patch bytes are written. Cases that shorten the file have an empty patch, so
    // nothing is written past the new end.
    size_t at;
    std::vector<uint8_t> patch;
    const char* errorPart;  // null: the read succeeds
  } cases[] = {
      {"empty", 0, 0, {}, "empty file"},
      {"five bytes", 5, 0, {}, "truncated at byte 5 (expected up to byte 34 for the ABIF header)"},
      {"header cut in root", 20, 0, {}, "truncated at byte 20 (expected up to byte 34 for the ABIF header)"},
      {"root not tdir", -1, 6, {'t', 'd', 'i', 'X'}, "tdir"},
      {"directory cut", long(dir) + 30, 0, {}, "directory"},
      {"record count huge", -1, 18, {0xFF, 0xFF, 0xFF, 0xFF}, "directory"},
      {"directory offset huge", -1, 26, {0xFF, 0xFF, 0xFF, 0xF0}, "directory"},
      {"trace offset past end", -1, dir + 20, {0x7F, 0xFF, 0xFF, 0xF0}, "trace"},
      {"trace count huge", -1, dir + 12, {0xFF, 0xFF, 0xFF, 0xFF}, "trace"},
      {"trace element size 1", -1, dir + 10, {0x00, 0x01}, "trace"},
      {"Dye# zero", -1, dir + 28 + 20, {0x00, 0x00}, "more traces"},
      {"Satd count huge: item skipped", -1, dir + 56 + 12, {0x3F, 0xFF, 0xFF, 0xFF}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so the damage does not add up.
    std::vector<uint8_t> bytes = good.bytes;
    if (c.truncateTo >= 0) bytes.resize(size_t(c.truncateTo));
    std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + long(c.at));
    Result r = Read(bytes);
    // Damage to the header, the directory or a trace refuses the file. The Satd item is extra
    // information, so a count it cannot hold loses that item alone.
    EXPECT_EQ(r.ok, c.errorPart == nullptr) << r.error;
    if (c.errorPart) {
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
      EXPECT_EQ(r.raw.RowCount(), 0);
    } else {
      // The damaged list is left out whole: the two values that are really there are not returned
      // as if they were complete.
      EXPECT_TRUE(r.saturated.empty());
      EXPECT_EQ(r.raw.RowCount(), 1);
    }
  }
}

}  // namespace
