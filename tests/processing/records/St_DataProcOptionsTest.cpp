// St_DataProcOptionsTest.cpp: the 72-byte options image and the INI readers and writers.
#include "processing/records/St_DataProcOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClIniFile.h"

namespace {

// The options record is checked in its two stored forms, a fixed binary image and an INI section.
// The image is compared byte by byte as hex text, eight bytes to a line, so a mismatch points at
// an offset; it is then written and read back. The INI tests write keys into a ClIniFile object
// and read them from the same object, with a path that names no real file. The two forms do not
// share all defaults: a new record ends the allele range at 6000, an empty INI section at 600.
std::string HexDump(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
    text += (i % 8 == 7) ? '\n' : ' ';
  }
  return text;
}

TEST(DataProcOptionsImage, DefaultImageMatchesTheStoredLayout) {
  // The byte order is part of the layout: 32760 is 0x7FF8 and appears as F8 7F, and 6000 is 0x1770
  // and appears as 70 17.
  ClByteWriter out(En_ByteOrder::Little);
  St_DataProcOptions().WriteImage(out);
  // clang-format off
  const char* expected =
      "00 00 F8 7F 01 01 0C 0C\n"   //  0 params 1-2, MaxIntensity 32760, params 3-6
      "00 00 F0 41 00 00 80 3F\n"   //  8 param 7 = 30.0, RejectScore 1.0
      "00 00 E0 40 01 00 00 00\n"   // 16 ConfirmScore 7.0, AutoCallAlleleRange 1, CallAlleleStart 0
      "70 17 F4 01 01 00 14 00\n"   // 24 CallAlleleEnd 6000, MinIntensity 500, PeakCountPercent 1, neighbour 20
      "02 01 01 01 00 00 00 40\n"   // 32 params 8-11, param 12 = 2.0
      "00 00 80 3F 14 00 05 00\n"   // 40 param 13 = 1.0, params 14-15
      "01 00 00 00 00 00 00 00\n"   // 48 AutoRawDataRange, fill, ValidDataStart 0
      "10 27 00 00 01 01 01 00\n"   // 56 ValidDataEnd 10000, spikes, saturation, smooth, fill
      "41 00 00 00 01 01 00 00\n";  // 64 SmoothStrength 65, EnhancedSmooth 0, baseline, pull-up, method 0, fill
  // clang-format on
  EXPECT_EQ(HexDump(out.Bytes()), expected);
}

TEST(DataProcOptionsImage, EveryFieldRoundTripsAndShortImagesFail) {
  // The values differ from the defaults, and the negative ones show that the sign survives the
  // stored width.
  St_DataProcOptions options;
  options.AlleleCallParam1 = 7;
  options.MaxIntensity = -2;
  options.AlleleCallParam7 = 12.5f;
  options.RejectScore = 2.5f;
  options.CallAlleleEnd = 450;
  options.PeakCountPercent = 80;
  options.AlleleCallParam15 = -9;
  options.AutoRawDataRange = 0;
  options.ValidDataStart = 1500;
  options.ValidDataEnd = -1;
  options.SmoothStrength = 30;
  options.SizeAlignMethod = -1;
  ClByteWriter out(En_ByteOrder::Little);
  options.WriteImage(out);
  ASSERT_EQ(out.Size(), St_DataProcOptions::kImageSize);

  St_DataProcOptions back;
  ClByteReader in(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
  back.ReadImage(in);
  EXPECT_TRUE(in.Ok());
  // Nothing may remain, so the reader has to consume the fill bytes as well as the fields.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back, options);

  St_DataProcOptions untouched;
  // At 71 bytes only the final fill byte is absent and every field is still there. The read must
  // fail all the same and leave the record at its defaults, not half filled.
  ClByteReader shortIn(out.Bytes().data(), 71, En_ByteOrder::Little);
  untouched.ReadImage(shortIn);
  EXPECT_TRUE(shortIn.Failed());
  EXPECT_EQ(untouched, St_DataProcOptions());
}

TEST(DataProcOptionsIni, SectionValuesWithTheirDefaultsAndTruncation) {
  struct Row {
    const char* name;
    const char* key;    // written as text before reading; null = empty section
    const char* value;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*check)(const St_DataProcOptions&);
  };
  // 70000 - 65536 leaves 4464 in the low 16 bits, and 257 is 0x101, whose low byte is 1.
  const Row rows[] = {
      {"empty section takes the INI defaults", nullptr, nullptr,
       [](const St_DataProcOptions& o) {
         EXPECT_EQ(o.CallAlleleStart, 60);
         EXPECT_EQ(o.CallAlleleEnd, 600);
         EXPECT_EQ(o.ValidDataStart, 0);
         EXPECT_EQ(o.ValidDataEnd, 30000);
         EXPECT_EQ(o.MaxIntensity, 32760);
         EXPECT_EQ(o.MinIntensity, 500);
         EXPECT_EQ(o.RejectScore, 1.0f);
         EXPECT_EQ(o.ConfirmScore, 7.0f);
         EXPECT_EQ(o.AutoRawDataRange, 1);
         EXPECT_EQ(o.DoPullup, 1);
         EXPECT_EQ(o.SizeAlignMethod, 0);
       }},
      {"CallAlleleStart keeps its low 16 bits", "CallAlleleStart", "70000",
       [](const St_DataProcOptions& o) { EXPECT_EQ(o.CallAlleleStart, 4464); }},
      {"cubic-spline sizing", "SizeAlignMethod", "1",
       [](const St_DataProcOptions& o) { EXPECT_EQ(o.SizeAlignMethod, 1); }},
      {"SizeAlignMethod keeps its low byte", "SizeAlignMethod", "257",
       [](const St_DataProcOptions& o) { EXPECT_EQ(o.SizeAlignMethod, 1); }},
      {"unreadable float takes the default", "ConfirmScore", "7,5",
       [](const St_DataProcOptions& o) { EXPECT_EQ(o.ConfirmScore, 7.0f); }},
      {"boolean zero switches off", "DoSmooth", "0",
       [](const St_DataProcOptions& o) { EXPECT_EQ(o.DoSmooth, 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClIniFile ini("/nonexistent/options.ini");
    if (row.key) ini.WriteString("Default", row.key, row.value);
    St_DataProcOptions options;
    // Reading reports success even when the section is empty, since each key falls back to its
    // default.
    EXPECT_TRUE(options.ReadFromIni(ini, "Default"));
    row.check(options);
    // Keyless fields are never touched by a section.
    EXPECT_EQ(options.SmoothStrength, 65);
    EXPECT_EQ(options.PeakCountPercent, 1);
  }
}

TEST(DataProcOptionsIni, WrittenSectionReadsBackEqual) {
  // The fields set here are moved off their defaults, so a key lost in writing or reading would
  // show in the comparison. Fields without a key, such as SmoothStrength, have to stay at their
  // defaults because the section cannot carry them.
  St_DataProcOptions options;
  options.AutoRawDataRange = 0;
  options.ValidDataStart = 250;
  options.ValidDataEnd = 9000;
  options.DoSmooth = 0;
  options.EnhancedSmooth = 1;
  options.DoSpikeRemoval = 0;
  options.SizeAlignMethod = 1;
  options.AutoCallAlleleRange = 0;
  options.CallAlleleStart = 75;
  options.CallAlleleEnd = 480;
  options.MinIntensity = 150;
  options.MaxIntensity = 30000;
  options.nNeighborPercentage = 35;
  // 0.75 and 6.5 are exact in binary, which lets the trip through text be compared for equality.
  options.RejectScore = 0.75f;
  options.ConfirmScore = 6.5f;
  ClIniFile ini("/nonexistent/options.ini");
  EXPECT_TRUE(options.WriteToIni(ini, "T"));
  // Counted before the extra options go into the same section, which would add their own keys.
  EXPECT_EQ(ini.ReadSection("T").size(), 18u);
  St_DataProcOptions back;
  back.ReadFromIni(ini, "T");
  EXPECT_EQ(back, options);

  DiploidFilterRecord filters;
  filters.EnhancedPullup = 0;
  WriteExtraProcessOptions(filters, ini, "T");
  DiploidFilterRecord read;
  // Starts opposite to the written 0, so a match can only come from the section.
  read.EnhancedPullup = 1;
  read.DoDiploidFilter = 0;
  ReadExtraProcessOptions(read, ini, "T");
  EXPECT_EQ(read, filters);
  // A missing section does not keep the current values: EnhancedPullup was just read as 0 and goes
  // to its default of 1.
  ReadExtraProcessOptions(read, ini, "missing");
  EXPECT_EQ(read.EnhancedPullup, 1);
  EXPECT_EQ(read.DoDiploidFilter, 1);
}

}  // namespace
