// ClScfFileTest.cpp: SCF 2.00/3.00 reading on real files, our 3.00 writer, and damaged images.
#include "tracefiles/ClScfFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/ClByteWriter.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

std::vector<unsigned> ScfChannel(const ClScfFile& scf, int c) {
  std::vector<unsigned> out(scf.SampleCount());
  for (unsigned i = 0; i < out.size(); ++i) out[i] = scf.Sample(c, i);
  return out;
}

TEST(ClScfFile, ReadsEveryRealFile) {
  struct Case {
    const char* file;
    const char* version;
    unsigned samples;
    unsigned bases;
  } cases[] = {
      {"bioperl-scf/chad100.scf", "2.00", 8893, 761},
      {"bioperl-scf/version2.scf", "2.00", 14107, 1106},
      {"bioperl-scf/version3.scf", "3.00", 14107, 1106},
      {"sangerseqR/heterozygous.scf", "3.00", 16215, 605},
      {"sangerseqR/homozygous.scf", "3.00", 16275, 722},
      {"staden-course/000256_11cF.scf", "3.00", 8144, 632},
      {"staden-course/000256_11cR.scf", "3.00", 8062, 643},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClScfFile scf;
    std::string error;
    ASSERT_TRUE(scf.LoadFromFile(testsupport::DataPath(c.file), &error)) << error;
    EXPECT_EQ(scf.Version(), c.version);
    EXPECT_EQ(scf.SampleCount(), c.samples);
    EXPECT_EQ(scf.V3().peakIndex.Count(), c.bases);
    EXPECT_EQ(scf.V3().baseChars.Count(), c.bases);
    for (int ch = 0; ch < 4; ++ch) {
      const unsigned n = scf.SampleSize() == 1 ? scf.V3().samples1[ch].Count() : scf.V3().samples2[ch].Count();
      EXPECT_EQ(n, c.samples);
    }
    // Called bases lie on the trace: a decoding slip would scatter them.
    for (unsigned i = 0; i < scf.V3().peakIndex.Count(); ++i)
      ASSERT_LT(scf.V3().peakIndex[i], c.samples) << "base " << i;
  }
}

TEST(ClScfFile, Version2AndVersion3HoldTheSameTrace) {
  ClScfFile v2, v3;
  ASSERT_TRUE(v2.LoadFromFile(testsupport::DataPath("bioperl-scf/version2.scf")));
  ASSERT_TRUE(v3.LoadFromFile(testsupport::DataPath("bioperl-scf/version3.scf")));
  ASSERT_EQ(v2.SampleSize(), v3.SampleSize());
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(ScfChannel(v2, c), ScfChannel(v3, c));
    EXPECT_EQ(std::vector<uint8_t>(v2.V3().prob[c].Data(), v2.V3().prob[c].Data() + v2.V3().prob[c].Count()),
              std::vector<uint8_t>(v3.V3().prob[c].Data(), v3.V3().prob[c].Data() + v3.V3().prob[c].Count()));
  }
  for (unsigned i = 0; i < v2.V3().peakIndex.Count(); ++i) {
    ASSERT_EQ(v2.V3().peakIndex[i], v3.V3().peakIndex[i]);
    ASSERT_EQ(v2.V3().baseChars[i], v3.V3().baseChars[i]);
  }
}

TEST(ClScfFile, EqualsAnalysedChannelsOfTheAbifFileInFilterWheelOrder) {
  ClScfFile scf;
  ASSERT_TRUE(scf.LoadFromFile(testsupport::DataPath("sangerseqR/heterozygous.scf")));

  const std::string abifPath = testsupport::DataPath("sangerseqR/heterozygous.ab1");
  abif::St_ABIInfo info;
  ClMatrix<float> analysed;
  St_ABIReadTargets targets{&info, nullptr, &analysed};
  St_ABIReadOptions options;
  options.readAnalysed = 1;
  ASSERT_TRUE(ReadAbiDirectory(abifPath, targets, options));
  // The filter-wheel order names the base of DATA9, 10, 11, 12.
  auto bytes = testsupport::ReadBytes(abifPath);
  ClByteReader file(bytes.data(), bytes.size(), En_ByteOrder::Big);
  file.Seek(18);
  const uint32_t count = file.U32();
  file.Seek(26);
  const uint32_t dir = file.U32();
  std::string order;
  for (uint32_t i = 0; i < count; ++i) {
    St_ABIRecord rec = ReadAbiRecord(file, dir + 28ull * i);
    char text[4];
    if (rec.TagIs("FWO_") && ReadAbiChars(file, rec, text, 4) == 4) order.assign(text, 4);
  }
  ASSERT_EQ(order, "GATC");
  ASSERT_EQ(analysed.RowCount(), 4);
  ASSERT_EQ(unsigned(analysed.ColCount()), scf.SampleCount());
  for (int row = 0; row < 4; ++row) {
    const int channel = int(std::string("ACGT").find(order[size_t(row)]));
    SCOPED_TRACE(order[size_t(row)]);
    for (unsigned i = 0; i < scf.SampleCount(); ++i)
      ASSERT_EQ(float(scf.Sample(channel, i)), analysed.At(row, int(i))) << "point " << i;
  }
}

TEST(ClScfFile, WrittenFileReadsBackAndIsAcceptedByIoLib) {
  testsupport::TempDir dir;
  for (const char* source : {"sangerseqR/heterozygous.scf", "bioperl-scf/version2.scf"}) {
    SCOPED_TRACE(source);
    ClScfFile in;
    ASSERT_TRUE(in.LoadFromFile(testsupport::DataPath(source)));
    const std::string out = dir / "out.scf";
    ASSERT_TRUE(in.SaveToFile(out));
    ClScfFile back;
    std::string error;
    ASSERT_TRUE(back.LoadFromFile(out, &error)) << error;
    EXPECT_EQ(back.Version(), "3.00");
    ASSERT_EQ(back.SampleCount(), in.SampleCount());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(ScfChannel(back, c), ScfChannel(in, c)) << c;
    ASSERT_EQ(back.V3().peakIndex.Count(), in.V3().peakIndex.Count());
    for (unsigned i = 0; i < in.V3().peakIndex.Count(); ++i) {
      ASSERT_EQ(back.V3().peakIndex[i], in.V3().peakIndex[i]);
      ASSERT_EQ(back.V3().baseChars[i], in.V3().baseChars[i]);
    }
    EXPECT_EQ(std::string(back.V3().comments.Data(), back.V3().comments.Count()),
              std::string(in.V3().comments.Data(), in.V3().comments.Count()));
    if (!std::filesystem::exists("/usr/bin/scf_info")) continue;
    EXPECT_EQ(testsupport::ScfInfoSamples(out), long(in.SampleCount()));
  }
  if (!std::filesystem::exists("/usr/bin/scf_info")) GTEST_SKIP() << "scf_info not installed";
}

TEST(ClScfFile, ExportOfFourChannels) {
  testsupport::TempDir dir;
  ClScfFile scf;
  EXPECT_FALSE(scf.ResizeSamples(3000, 3));
  ASSERT_TRUE(scf.ResizeSamples(3000, 2));
  for (int c = 0; c < 4; ++c)
    for (unsigned i = 0; i < 3000; ++i) scf.V3().samples2[c][i] = uint16_t((i * (c + 3)) % 40000);
  const std::string path = dir / "four.scf";
  ASSERT_TRUE(scf.SaveToFile(path));
  auto bytes = testsupport::ReadBytes(path);
  ASSERT_EQ(bytes.size(), 24128u);
  ClByteReader r(bytes.data(), bytes.size(), En_ByteOrder::Big);
  struct Field {
    const char* name;
    size_t at;
    uint32_t value;
  } fields[] = {{"samples", 4, 3000},         {"samples offset", 8, 128}, {"bases", 12, 0},
                {"bases offset", 24, 24128},  {"comments size", 28, 0},   {"comments offset", 32, 24128},
                {"sample size", 40, 2},       {"private size", 48, 0},    {"private offset", 52, 24128}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    r.Seek(f.at);
    EXPECT_EQ(r.U32(), f.value);
  }
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), ".scf");
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "3.00");

  // A save that cannot happen leaves what was there.
  ClScfFile empty;
  EXPECT_FALSE(empty.SaveToFile(path)) << "sample size 0";
  EXPECT_EQ(testsupport::ReadBytes(path).size(), 24128u);
  EXPECT_THROW(scf.SaveToFile(dir / "missing/four.scf"), ClScfFile::XFailedToOpen);
}

TEST(ClScfFile, DeltaCoding) {
  Array<uint16_t> in(3), out;
  in[0] = 10;
  in[1] = 12;
  in[2] = 11;
  EncodeDeltaDelta(out, in);
  ASSERT_EQ(out.Count(), 3u);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 65528);
  EXPECT_EQ(out[2], 65533);
  DecodeDeltaDelta(out);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 12);
  EXPECT_EQ(out[2], 11);
}

// A small SCF image: header, samples, no bases; version and layout as asked.
std::vector<uint8_t> Image(const char* magic, const char* version, uint32_t sampleSize,
                           const std::vector<uint16_t>& a, bool interleaved, uint32_t samplesOffset = 128) {
  const uint32_t n = uint32_t(a.size());
  ClByteWriter w(En_ByteOrder::Big);
  w.Raw(magic, 4);
  w.U32(n);
  w.U32(samplesOffset);
  w.U32(0);                                    // bases
  w.U32(0);
  w.U32(0);
  w.U32(128 + n * sampleSize * 4);             // bases offset
  w.U32(3);                                    // comments size
  w.U32(128 + n * sampleSize * 4);             // comments offset
  w.Raw(version, 4);
  w.U32(sampleSize);
  w.U32(0);
  w.U32(0);
  w.U32(0);
  w.Zeros(72);
  for (uint32_t i = 0; i < n * 4; ++i) {
    // Channel c, point i holds a[i] + c; delta coded by columns for the 3.00 layout.
    const uint32_t c = interleaved ? i % 4 : i / n, p = interleaved ? i / 4 : i % n;
    uint16_t v = uint16_t(a[p] + c);
    if (!interleaved) {
      uint16_t v1 = p >= 1 ? uint16_t(a[p - 1] + c) : 0, v2 = p >= 2 ? uint16_t(a[p - 2] + c) : 0;
      v = uint16_t(v - 2 * v1 + v2);
    }
    if (sampleSize == 2) w.U16(v); else w.U8(uint8_t(v));
  }
  w.Raw("abc", 3);
  return w.Take();
}

TEST(ClScfFile, BuiltImagesAndDamage) {
  const std::vector<uint16_t> a{5, 9, 200, 7, 0, 33};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {"3.00 columns delta coded", Image(".scf", "3.00", 2, a, false), true},
      {"2.00 interleaved", Image(".scf", "2.00", 2, a, true), true},
      {"upper-case magic", Image(".SCF", "2.00", 2, a, true), true},
      {"mixed-case magic", Image(".sCf", "3.00", 2, a, false), true},
      {"3.00 one byte per sample", Image(".scf", "3.00", 1, a, false), true},
      {"2.00 one byte per sample", Image(".scf", "2.00", 1, a, true), true},
      {"magic without full stop", Image("xscf", "3.00", 2, a, false), false},
      {"sample size 3", Image(".scf", "3.00", 3, a, false), false},
      {"sample size 0", Image(".scf", "2.00", 0, a, true), false},
      {"3.10 columns", Image(".scf", "3.10", 2, a, false), true},
      // Versions never published: from "3" on by columns, below it interleaved.
      {"version 4.00 columns", Image(".scf", "4.00", 2, a, false), true},
      {"version 9.99 columns", Image(".scf", "9.99", 2, a, false), true},
      {"version of spaces interleaved", Image(".scf", "    ", 2, a, true), true},
      {"version of NULs interleaved", Image(".scf", "\0\0\0\0", 2, a, true), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClScfFile scf;
    std::string error;
    bool ok = false;
    EXPECT_NO_THROW(ok = scf.LoadFromBytes(c.bytes, &error));
    ASSERT_EQ(ok, c.ok) << error;
    if (!ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_EQ(scf.SampleCount(), a.size());
    for (int ch = 0; ch < 4; ++ch)
      for (unsigned i = 0; i < a.size(); ++i)
        EXPECT_EQ(scf.Sample(ch, i), unsigned((a[i] + ch) & (scf.SampleSize() == 1 ? 0xFF : 0xFFFF)));
    EXPECT_EQ(std::string(scf.V3().comments.Data(), 3), "abc");
  }

  // A 3.00 file whose samples offset is 0 is read as interleaved 2.00 samples from byte 0.
  ClScfFile zeroOffset;
  ASSERT_TRUE(zeroOffset.LoadFromBytes(Image(".scf", "3.00", 2, a, true, 0)));
  EXPECT_EQ(zeroOffset.Sample(0, 0), unsigned('.' << 8 | 's'));
  EXPECT_EQ(zeroOffset.Sample(1, 0), unsigned('c' << 8 | 'f'));

  // Truncations: inside the header, inside the samples, inside the comments.
  const auto good = Image(".scf", "3.00", 2, a, false);
  for (size_t cut : {size_t(0), size_t(127), size_t(140), good.size() - 1}) {
    SCOPED_TRACE(cut);
    ClScfFile scf;
    std::vector<uint8_t> bytes(good.begin(), good.begin() + long(cut));
    EXPECT_FALSE(scf.LoadFromBytes(bytes));
  }
}

// A file without samples whose short private block sits at offset 0 reads; written back, the
// block moves behind the comments, where the reader took it for a second header and refused
// our own file. Whatever is written reads back, the private bytes equal.
TEST(ClScfFile, NoSamplesAndAShortPrivateBlockReadBackAfterAWrite) {
  ClByteWriter w(En_ByteOrder::Big);
  w.Raw(".scf", 4);
  for (int k = 0; k < 8; ++k) w.U32(0);  // samples .. comments offset
  w.Raw("3.00", 4);
  w.U32(2);  // sample size
  w.U32(0);
  w.U32(5);  // private size
  w.U32(0);  // private offset: the first bytes of the file
  w.Zeros(72);
  ClScfFile scf;
  std::string error;
  ASSERT_TRUE(scf.LoadFromBytes(w.Bytes(), &error)) << error;
  const std::vector<uint8_t> image = scf.BuildImage();
  ASSERT_FALSE(image.empty());
  ClScfFile back;
  ASSERT_TRUE(back.LoadFromBytes(image, &error)) << error;
  EXPECT_EQ(back.SampleCount(), 0u);
  ASSERT_EQ(back.V3().privateData.Count(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.V3().privateData.Data()), 4), ".scf");
}

TEST(ClScfFile, SamplesBehindASecondHeaderInThePrivateBlock) {
  // Outer header: 0 samples, a private block whose first 128 bytes are a header of 5000 samples.
  const uint32_t n = 5000;
  ClByteWriter w(En_ByteOrder::Big);
  w.Raw(".scf", 4);
  w.U32(0);          // samples
  w.U32(0);          // samples offset (taken from the private block)
  w.U32(0);          // bases
  w.U32(0);
  w.U32(0);
  w.U32(0);          // bases offset
  w.U32(0);          // comments size
  w.U32(0);
  w.Raw("3.00", 4);
  w.U32(1);          // sample size
  w.U32(0);
  w.U32(128 + n * 4);  // private size
  w.U32(128);          // private offset
  w.Zeros(72);
  w.Raw(".scf", 4);
  w.U32(n);
  w.Zeros(120);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t point[4] = {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2), uint8_t(i + 3)};
    w.Raw(point, 4);
  }
  ClScfFile scf;
  std::string error;
  ASSERT_TRUE(scf.LoadFromBytes(w.Bytes(), &error)) << error;
  EXPECT_EQ(scf.Version()[0], '2');
  ASSERT_EQ(scf.SampleCount(), n);
  EXPECT_EQ(scf.Sample(0, 4999), uint8_t(4999));
  EXPECT_EQ(scf.Sample(3, 10), 13u);
}

}  // namespace
