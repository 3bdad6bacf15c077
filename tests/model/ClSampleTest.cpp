// ClSampleTest.cpp: the sample's own rules, and loading real trace files by their extension.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/records/St_DataProcOptions.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/AbifImage.h"
#include "tracefiles/ClScfFile.h"

using testsupport::DataPath;
using testsupport::TempDir;

namespace {

// Keeps the codes in the order SetModified received them, so a test can compare the whole sequence
// and catch an extra report as well as a missing one.
class CountingSink : public ClCurrentProjectSink {
 public:
  void SetModified(int code) override { codes.push_back(code); }
  void BeginProcessing() override {}
  void EndProcessing() override {}
  std::vector<int> codes;
};

// The first row sets the column count, so it must be the longest: a longer later row would write
// beyond its matrix row. Shorter rows keep zeros in their remaining columns, and an empty list
// gives a matrix of 0 by 0.
ClMatrix<float> MakeMatrix(std::vector<std::vector<float>> rows) {
  ClMatrix<float> m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()), 0.0f);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) m[static_cast<int>(r)][c] = rows[r][c];
  return m;
}

// Restores the channel settings a test changes.
class ChannelSettings {
 public:
  // FragConfig is shared by the whole test program, so its values are copied here rather than
  // referred to. Create the object before the first change to the settings, or the changed values
  // are what gets restored.
  ChannelSettings() : auto_(FragConfig.IsAutoAdjustChannel) {
    std::copy(FragConfig.ChannelOrder4, FragConfig.ChannelOrder4 + 4, o4_);
    std::copy(FragConfig.ChannelOrder5, FragConfig.ChannelOrder5 + 5, o5_);
  }
  // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
  // Otherwise the changed order would leak into tests that run later in the same process.
  ~ChannelSettings() {
    FragConfig.IsAutoAdjustChannel = auto_;
    std::copy(o4_, o4_ + 4, FragConfig.ChannelOrder4);
    std::copy(o5_, o5_ + 5, FragConfig.ChannelOrder5);
  }

 private:
  bool auto_;
  int o4_[4], o5_[5];
};

}  // namespace

TEST(ClSample, SizingQualityLevelsAndReset) {
  ClSample s;
  EXPECT_EQ(s.SizingState.Quality, 0);
  EXPECT_EQ(s.GetSizingQualityLevel(), 0);
  // A quality of 0 still counts as level 0, while a reset gives -1, so the two states stay
  // distinguishable.
  s.ResetAnalysis();
  EXPECT_EQ(s.GetSizingQualityLevel(), -1);
  EXPECT_EQ(s.SizingState.RawMatchScore, -1);
  // The values sit on both sides of each threshold: 84 and 85 around the step to level 1, 91 and
  // 92 around the step to level 2. The quality of -1 maps to level -1 instead of falling into
  // level 0.
  struct Row {
    int16_t quality;
    int level;
  } rows[] = {{84, 0}, {85, 1}, {91, 1}, {92, 2}, {100, 2}, {-1, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.quality);
    s.SizingState.Quality = row.quality;
    EXPECT_EQ(s.GetSizingQualityLevel(), row.level);
  }
}

TEST(ClSample, NamesFromThePath) {
  // The file name starts after the last slash, backslash or drive colon, and the sample name loses
  // just the last extension: A01.sample.fsa becomes A01.sample. A leading dot does not start an
  // extension, so .hidden stays whole, and a path that ends in a separator yields "Error" for both
  // names.
  struct Row {
    const char* path;
    const char* fileName;
    const char* sampleName;
  } rows[] = {
      {"C:\\runs\\A01.sample.fsa", "A01.sample.fsa", "A01.sample"},
      {"/data/run/B02.fsa", "B02.fsa", "B02"},
      {"D:.hidden", ".hidden", ".hidden"},
      {"noext", "noext", "noext"},
      {"/data/run/", "Error", "Error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    ClSample s;
    s.FilePath = row.path;
    EXPECT_EQ(s.GetFileName(), row.fileName);
    EXPECT_EQ(s.GetSampleName(), row.sampleName);
  }
  ClSample s;
  // SetName stores the name in FilePath with .fsa added, and GetSampleName strips that extension
  // again, so the name survives the round trip.
  s.SetName("N");
  EXPECT_EQ(s.FilePath, "N.fsa");
  EXPECT_EQ(s.GetSampleName(), "N");
}

TEST(ClSample, FileTypeByExtension) {
  // Letter case does not matter (AB1, RSD), and .smr is recognised even when more text follows it,
  // as in "run.smr - Cap 3" or .smr2. A .kv1 file has no type of its own here although the loader
  // can read it, so TraceFileNone does not mean that a load must fail.
  struct Row {
    const char* path;
    int type;
  } rows[] = {
      {"a.fsa", TraceFileAbif}, {"a.AB1", TraceFileAbif},       {"a.abi", TraceFileAbif},
      {"a.hid", TraceFileAbif}, {"a.kv1", TraceFileNone},       {"a.esd", TraceFileMegaBace},
      {"a.RSD", TraceFileMegaBace}, {"a.scf", TraceFileScf},    {"run.smr - Cap 3", TraceFileSpectruMedix},
      {"sample.smr2", TraceFileSpectruMedix}, {"a.xyz", TraceFileNone}, {"dir.v2/file", TraceFileNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    ClSample s;
    s.FilePath = row.path;
    EXPECT_EQ(s.DetectFileType(), row.type);
  }
}

TEST(ClSample, FailureAndClearReportStatusChanges) {
  CountingSink sink;
  // The sink is a local object behind a global pointer, so it has to be unregistered before the
  // test ends. The checks up to that point are EXPECTs, which do not return early and so cannot
  // skip the unregistering.
  SetCurrentProjectSink(&sink);
  ClSample s;
  // With true as the second argument the failure also sets DisabledByProcessing, besides disabling
  // the sample and storing the message.
  s.SetFailure("Size Call Failed", true);
  EXPECT_TRUE(s.IsDisabled());
  EXPECT_EQ(s.SizingState.DisabledByProcessing, 1);
  EXPECT_EQ(s.StatusMessage, "Size Call Failed");
  s.ClearFailure();
  EXPECT_FALSE(s.IsDisabled());
  EXPECT_EQ(s.StatusMessage, "");
  SetCurrentProjectSink(nullptr);
  // One code comes from SetFailure and one from ClearFailure. A clear that reported nothing, or a
  // call that reported twice, would change the length of the list.
  EXPECT_EQ(sink.codes, (std::vector<int>{7, 7}));
  s.SetFailure("x", false);  // no project current: nothing to report to
}

TEST(ClSample, DataRangeAndStages) {
  ClSample s;
  *s.RawData.Data.GetMatrix() = MakeMatrix({{1, 2, 3, 4, 5}});
  // The raw matrix has five columns, so the last index is 4 and an end of 99 is cut back to it.
  s.SetDataRange(2, 99, StageRaw);
  int32_t a, b;
  s.GetDataRange(StageRaw, a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  // A start beyond the end is not kept: asking for 4 to 0 gives a start of 0.
  s.SetDataRange(4, 0, StageRaw);
  s.GetDataRange(StageRaw, a, b);
  EXPECT_EQ(a, 0);
  // Stage 7 has no data of its own and falls back to the raw data, so a caller gets a usable
  // pointer even for an unknown stage.
  EXPECT_EQ(s.GetData(7), &s.RawData);
  EXPECT_EQ(s.GetData(1), &s.SizeData);
  EXPECT_EQ(s.GetData(2), &s.AlleleData);
}

TEST(ClSample, ProjectPanelPicksTheSubPanelByName) {
  ClPanel project;
  project.PanelName = "Kit";
  auto* sub = new ClPanel;
  sub->SubPanelKey = "SubA";
  sub->PanelName = "SubA";
  project.SubPanels.Add(sub);
  ClSample s;
  s.PanelName = "SubA";
  // The sample's PanelName, set beforehand, selects the sub-panel. AlleleData holds its own panel
  // pointer, which has to follow the sample's or the two would refer to different panels.
  s.SetProjectPanel(&project);
  EXPECT_EQ(s.Panel, sub);
  EXPECT_EQ(s.AlleleData.Panel, sub);
  ClSample other;
  other.PanelName = "Missing";
  // When no sub-panel matches, the sample takes the project panel itself, and its PanelName is
  // overwritten with that panel's name. The name asked for, "Missing", is lost.
  other.SetProjectPanel(&project);
  EXPECT_EQ(other.Panel, &project);
  EXPECT_EQ(other.PanelName, "Kit");
}

TEST(ClSample, SaturatedRanges) {
  std::vector<St_Point> ranges;
  // Neighbouring scan numbers join into one range and a repeated number does not split it: 10, 11,
  // 12, 12 becomes 10 to 12, and the jump to 20 opens the second range. The return value is the
  // number of ranges.
  EXPECT_EQ(BuildSaturatedRanges({10, 11, 12, 12, 20, 21}, ranges, false), 2);
  EXPECT_EQ(ranges, (std::vector<St_Point>{{10, 12}, {20, 21}}));
  // The vector still holds the two ranges of the first call, so this also shows that the result
  // replaces its contents instead of being appended. Widening moves both ends out by one scan,
  // turning 10 to 12 into 9 to 13.
  BuildSaturatedRanges({10, 11, 12, 12, 20, 21}, ranges, true);
  EXPECT_EQ(ranges, (std::vector<St_Point>{{9, 13}, {19, 22}}));
  // Here 5 opens a range, 3 is passed over without closing it, and 6 still continues from 5, which
  // gives the single range 5 to 6.
  EXPECT_EQ(BuildSaturatedRanges({5, 3, 6}, ranges, false), 1);  // a lower number is skipped
  EXPECT_EQ(ranges, (std::vector<St_Point>{{5, 6}}));
  EXPECT_EQ(BuildSaturatedRanges({}, ranges, true), 0);
}

// A file's saturated scans may hold any 32-bit value: the widening step overflowed at either
// end of the type (and turned the range inside out in a build that wraps).
TEST(ClSample, SaturatedRangesAtTheEndsOfTheScanType) {
  constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  // Widening stops at the limits of the type while the other end still moves: kMax alone becomes
  // kMax - 1 to kMax. Scans are compared as signed numbers, so -1 and 0 are neighbours and widen
  // to -2 to 1. In the last row the two extremes must stay separate, although their difference
  // would wrap to -1 in 32 bits.
  struct Row {
    const char* name;
    std::vector<int32_t> scans;
    bool widen;
    std::vector<St_Point> ranges;
  } rows[] = {
      {"the largest scan", {kMax}, true, {{kMax - 1, kMax}}},
      {"the smallest scan (0x80000000)", {kMin}, true, {{kMin, kMin + 1}}},
      {"both ends, the smallest first", {kMin, kMin + 1, kMax - 1, kMax}, true, {{kMin, kMin + 2}, {kMax - 2, kMax}}},
      {"0xFFFFFFFF and 0", {-1, 0}, true, {{-2, 1}}},
      {"not widened, kept as read", {kMin, kMax}, false, {{kMin, kMin}, {kMax, kMax}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<St_Point> ranges;
    EXPECT_EQ(BuildSaturatedRanges(row.scans, ranges, row.widen), int(row.ranges.size()));
    EXPECT_EQ(ranges, row.ranges);
  }
}

TEST(ClSample, RunInformationRoundTrip) {
  St_SampleInfo info;
  info.SampleName = "S1";
  info.Well = "A01";
  info.Instrument = "3130xl";
  // Panel is filled in so that the check on the copy means something: it has to come back empty
  // because the stream does not carry it.
  info.Panel = "not stored";
  info.Lane = 3;
  info.DyeCount = 4;
  info.StandardDye = 3;
  info.ScanCount = 8000;
  info.DyeNames = {"6-FAM", "VIC", "NED", "ROX"};
  info.RunStartDate = {24, 12, 2002};
  info.RunStopTime = {0, 30, 15, 11};
  // The second item has an empty value on purpose, since an item without content must keep its key
  // and its place in the list.
  info.Items = {{"Plate ID", "P1"}, {"User", ""}};
  ClByteWriter out(En_ByteOrder::Little);
  info.WriteToStream(out);
  St_SampleInfo back;
  ClByteReader in(out.Bytes(), En_ByteOrder::Little);
  ASSERT_TRUE(back.ReadFromStream(in));
  EXPECT_TRUE(in.Ok());
  // Nothing may be left over: if the writer gained a field that the reader does not consume, the
  // values before it could still agree, but bytes would remain here.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.SampleName, "S1");
  EXPECT_EQ(back.Panel, "");
  EXPECT_EQ(back.DyeNames, info.DyeNames);
  EXPECT_EQ(back.RunStartDate.year, 2002);
  EXPECT_EQ(back.RunStopTime.minute, 15);
  EXPECT_EQ(back.Items, info.Items);
  EXPECT_EQ(back.GetValue("Plate ID"), "P1");
  // Keys are matched with their letter case, and a key that is not found gives an empty string. A
  // caller therefore cannot tell a missing item from one with an empty value, such as User above.
  EXPECT_EQ(back.GetValue("plate id"), "");

  // A dye count far beyond the bytes left fails the reader instead of allocating.
  std::vector<uint8_t> bytes = out.Bytes();
  bytes.resize(20);
  bytes[12] = 0xFF, bytes[13] = 0x7F;  // dye count 32767 (after version, 3 names, lane)
  ClByteReader cut(bytes, En_ByteOrder::Little);
  St_SampleInfo bad;
  bad.ReadFromStream(cut);
  EXPECT_TRUE(cut.Failed());
  EXPECT_TRUE(bad.DyeNames.empty());
}

TEST(ClSample, SizingStateImageIs64BytesAtItsOffsets) {
  St_SizingState st;
  // In 16 bits -2 is 0xFFFE, so little-endian order puts 0xFE into the first byte. A positive
  // small value would not show that the sign survives.
  st.Quality = -2;
  st.Disabled = 1;
  // Copies the four letters without a terminating zero, because the mark fills exactly bytes 16 to
  // 19 of the image.
  std::copy_n("SMPL", 4, st.Mark);
  // The two bytes differ, so finding 0x02 at offset 22 proves both the position and the
  // low-byte-first order.
  st.RawMatchScore = 0x0102;
  st.Confirmed = 1;
  ClByteWriter out(En_ByteOrder::Little);
  st.Write(out);
  // Has to be an ASSERT: the checks below index into the bytes and would read out of bounds if the
  // image were shorter.
  ASSERT_EQ(out.Size(), 64u);
  const auto& b = out.Bytes();
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[14], 1);
  EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 20), "SMPL");
  EXPECT_EQ(b[22], 0x02);
  EXPECT_EQ(b[24], 1);
  St_SizingState back;
  ClByteReader in(b, En_ByteOrder::Little);
  back.Read(in);
  EXPECT_TRUE(back.HasMark());
  EXPECT_EQ(back.RawMatchScore, 0x0102);
}

TEST(ClSample, ReorderRowsAndScale) {
  ClMatrix<float> m = MakeMatrix({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  // An exchange of two rows reads the same whether an entry names the source or the target row, so
  // this order does not settle which of the two ReorderRows means.
  const int swap[4] = {1, 0, 2, 3};
  EXPECT_TRUE(ReorderRows(m, swap, 4));
  EXPECT_EQ(m[0][0], 1);
  EXPECT_EQ(m[1][0], 0);
  // An order for five rows does not fit a matrix of four, and the next one names row 1 twice,
  // which would lose row 0. Both are refused before a row moves, so the matrix still shows the
  // result of the first swap afterwards.
  const int five[5] = {0, 1, 2, 3, 4};
  EXPECT_FALSE(ReorderRows(m, five, 5));
  const int repeated[4] = {1, 1, 2, 3};
  EXPECT_FALSE(ReorderRows(m, repeated, 4));
  EXPECT_EQ(m[0][0], 1);
  EXPECT_EQ(m[1][0], 0);
  ScaleMatrix(m, 0.5f);
  EXPECT_EQ(m[3][1], 1.5f);
}

TEST(ClSampleLoad, NormalisesWhateverWasLoaded) {
  TempDir dir;
  ChannelSettings keep;
  // Written as SCF so the loader takes its own path through every step.
  auto writeScf = [&](const std::string& name, std::vector<std::vector<uint16_t>> rows) {
    // Samples are two bytes wide, enough for the 64000 used below. The four channels are written
    // whatever the caller wants to test, so the list must hold four rows as long as the first.
    ClScfFile scf;
    scf.ResizeSamples(static_cast<unsigned>(rows[0].size()), 2);
    for (int c = 0; c < 4; ++c)
      for (size_t i = 0; i < rows[0].size(); ++i) scf.V3().samples2[c][static_cast<unsigned>(i)] = rows[c][i];
    EXPECT_TRUE(scf.SaveToFile(dir / name));
    return dir / name;
  };
  // The largest value, 64000, is twice the limit of 32000, so the whole matrix is multiplied by
  // 0.5 and 100 becomes 50. One factor for every row keeps the dyes in proportion to each other.
  std::string big = writeScf("big.scf", {{64000, 100, 0}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  ClSample s;
  ASSERT_TRUE(s.LoadFromFile(big));
  const ClMatrix<float>& m = *s.RawData.Data.GetMatrix();
  EXPECT_EQ(m[0][0], 32000.0f);
  EXPECT_EQ(m[0][1], 50.0f);
  EXPECT_EQ(s.GetFileType(), TraceFileScf);
  EXPECT_EQ(s.SampleName, "big.scf");
  // The standard dye is a zero-based index, here the last of four rows. EndScan below equals the
  // column count, not the index of the last column.
  EXPECT_EQ(s.SizingState.StandardDye, 3);
  EXPECT_EQ(s.RawData.StartScan, 150);
  EXPECT_EQ(s.RawData.EndScan, 3);

  // With automatic adjustment off, the loader applies the order in ChannelOrder4, which exchanges
  // the first two rows here. The 32000 of the first channel therefore turns up in row 1.
  FragConfig.IsAutoAdjustChannel = false;
  const int order[4] = {1, 0, 2, 3};
  std::copy(order, order + 4, FragConfig.ChannelOrder4);
  std::string exact = writeScf("exact.xyz", {{32000, 1, 1}, {7, 7, 7}, {0, 0, 0}, {0, 0, 0}});
  ClSample t;
  ASSERT_TRUE(t.LoadFromFile(exact));  // an unknown extension is tried as SCF
  const ClMatrix<float>& n = *t.RawData.Data.GetMatrix();
  EXPECT_EQ(n[0][0], 7.0f);
  EXPECT_EQ(n[1][0], 32000.0f);  // not scaled: exactly the limit
  EXPECT_EQ(t.GetFileType(), TraceFileNone);
}

TEST(ClSampleLoad, LiftsANegativeBaseline) {
  // Negative values only come from the readers' float paths; drive the step directly.
  ClSample s;
  s.FilePath = "none.scf";
  *s.RawData.Data.GetMatrix() = MakeMatrix({{-120, -6000, 10}, {5, 6, 7}, {0, 0, 0}, {1, 1, 1}});
  // The lift of a row comes from its lowest value above -5000. Here that is -120, so the row rises
  // by 120: -6000 is too deep to set the lift but moves along to -5880, and 10 becomes 130. The
  // second row has no negative value and stays as it was.
  EXPECT_FALSE(s.LoadFromFile("/nonexistent/none.scf"));  // failed load still normalises
  const ClMatrix<float>& m = *s.RawData.Data.GetMatrix();
  EXPECT_EQ(m[0][0], 0.0f);
  EXPECT_EQ(m[0][1], -5880.0f);
  EXPECT_EQ(m[0][2], 130.0f);
  EXPECT_EQ(m[1][0], 5.0f);
  // A failed load leaves the earlier path in place instead of taking over the one that could not
  // be read.
  EXPECT_EQ(s.FilePath, "none.scf");
  EXPECT_EQ(s.GetFileType(), TraceFileScf);
}

TEST(ClSampleLoad, AbifTracesAreLiftedAndScaledAsWhenScannedAfterTheRead) {
  // Rows of 19 values cover the eight-at-a-time decoding and its tail; the sixth row of a six-dye
  // file is dropped before the lift and the scaling, so it must not count.
  struct Case {
    // Most names tell which side of a limit is meant. In "lift pushes past 32000" the row rises by
    // 4999, so 31000 becomes 35999 and only then calls for scaling. In "only deep negatives"
    // nothing is lifted, but 32500 still scales the matrix.
    const char* name;
    std::vector<std::vector<int>> rows;
  } cases[] = {
      {"small positive values", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {0, 5000}}},
      {"above 32000 scales", {{0, 32767, 5, 6, 7, 8, 9, 10, 11}, {32001, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}},
      {"exactly 32000 stays", {{32000, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
      {"negative first value", {{-120, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {4, 4}}},
      {"negative in the tail", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -3, 18, 19}, {32767, 2, 3}}},
      {"lift pushes past 32000", {{-4999, 31000, 1, 2, 3, 4, 5, 6, 7, 8}}},
      {"only deep negatives", {{-6000, -5000, 32500, 1, 2, 3, 4, 5, 6, 7, 8}, {-32768, 9}}},
      {"deep and shallow negatives", {{-5001, -4000, 100, 1, 2, 3, 4, 5, 6, 7, 8}}},
      {"short row padded", {{1, 2, 3}, {-7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}}},
      {"sixth dye dropped", {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {-100, 32767, 1, 2, 3, 4, 5, 6, 7}}},
  };
  // The DATA entries of the first four dyes are numbered 1 to 4, while the fifth and sixth stand
  // under 105 and 106.
  const int numbers[6] = {1, 2, 3, 4, 105, 106};
  TempDir dir;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<abiftest::Item> items;
    for (size_t r = 0; r < test.rows.size(); ++r) {
      abiftest::Item trace{"DATA", numbers[r], 4, 2, uint32_t(test.rows[r].size()), {}};
      for (int v : test.rows[r]) {
        // ABIF stores numbers with the high byte first. The cast to 16 bits keeps the two's
        // complement pattern of negative values: -120 is written as 0xFF, 0x88.
        trace.data.push_back(uint8_t(uint16_t(v) >> 8));
        trace.data.push_back(uint8_t(v));
      }
      items.push_back(trace);
    }
    items.push_back(abiftest::Short("Dye#", 1, int(test.rows.size())));
    const std::vector<uint8_t> image = abiftest::Build(items).bytes;
    const std::string path = dir / "case.fsa";
    testsupport::WriteText(path, std::string(image.begin(), image.end()));

    // The plain way: read the traces, then scan each kept row for its lift and the largest value.
    ClSample plain;
    ASSERT_TRUE(plain.LoadAbifFile(path, false));
    // A copy, since the lift and the scaling below change it in place.
    ClMatrix<float> expected = *plain.RawData.Data.GetMatrix();
    // Starting at the limit instead of 0 means that largest exceeds 32000 only if some value does,
    // so traces below the limit are not scaled up.
    int largest = 32000;
    for (int r = 0; r < expected.RowCount(); ++r) {
      // Starting at 0 leaves a row without a shallow negative value unlifted. The scan has to
      // finish before the next loop, because the lowest value may stand in the last column.
      int lowest = 0;
      for (int c = 0; c < expected.ColCount(); ++c) {
        const int v = static_cast<int>(expected[r][c]);
        if (v < 0 && v > -5000) lowest = std::min(lowest, v);
      }
      for (int c = 0; c < expected.ColCount(); ++c) {
        expected[r][c] += static_cast<float>(-lowest);
        // The maximum is taken after the lift; measured before it, a row that only passes 32000
        // once lifted would be missed.
        largest = std::max(largest, static_cast<int>(expected[r][c]));
      }
    }
    if (largest > 32000) ScaleMatrix(expected, 32000.0f / static_cast<float>(largest));

    ClSample s;
    ASSERT_TRUE(s.LoadFromFile(path));
    const ClMatrix<float>& m = *s.RawData.Data.GetMatrix();
    ASSERT_EQ(m.RowCount(), std::min<int>(5, int(test.rows.size())));
    ASSERT_EQ(m.RowCount(), expected.RowCount());
    ASSERT_EQ(m.ColCount(), expected.ColCount());
    // The values are compared for exact equality, so the loader has to arrive at the same float
    // results as the plain calculation, not just close ones.
    for (int r = 0; r < m.RowCount(); ++r)
      for (int c = 0; c < m.ColCount(); ++c) EXPECT_EQ(m[r][c], expected[r][c]) << "row " << r << " column " << c;
  }
}

TEST(ClSampleLoad, ChannelOrderMovesEachRowWithItsOwnLift) {
  // Rows with different lifts, one of them pushing past 32000, under the orders of the settings;
  // each row must be lifted by its own lowest value wherever the order puts it.
  const std::vector<std::vector<int>> rows = {
      {-100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
      {5, 32767, -7, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -3000, 19},
      {-6000, -4999, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
  };
  struct Case {
    const char* name;
    int rowCount;
    std::vector<int> order;
  } cases[] = {
      {"four rows swapped", 4, {1, 0, 3, 2}},
      {"four rows rotated", 4, {3, 0, 1, 2}},
      {"five rows reversed", 5, {4, 3, 2, 1, 0}},
      {"five rows rotated", 5, {1, 2, 3, 4, 0}},
      {"a repeated target leaves the order", 5, {1, 1, 2, 3, 4}},
  };
  const int numbers[5] = {1, 2, 3, 4, 105};
  TempDir dir;
  // Declared outside the loop because every case overwrites the shared order; the settings from
  // before the test return when it ends.
  ChannelSettings keep;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<abiftest::Item> items;
    for (int r = 0; r < test.rowCount; ++r) {
      abiftest::Item trace{"DATA", numbers[r], 4, 2, uint32_t(rows[size_t(r)].size()), {}};
      for (int v : rows[size_t(r)]) {
        trace.data.push_back(uint8_t(uint16_t(v) >> 8));
        trace.data.push_back(uint8_t(v));
      }
      items.push_back(trace);
    }
    items.push_back(abiftest::Short("Dye#", 1, test.rowCount));
    const std::vector<uint8_t> image = abiftest::Build(items).bytes;
    const std::string path = dir / "order.fsa";
    testsupport::WriteText(path, std::string(image.begin(), image.end()));

    ClSample plain;
    ASSERT_TRUE(plain.LoadAbifFile(path, false));
    ClMatrix<float> expected = *plain.RawData.Data.GetMatrix();
    // The result is ignored on purpose: for the repeated target the call refuses and the rows keep
    // the order of the file, which is also what the loader is expected to do. Reordering comes
    // before the lift here, so each lift is computed from the row in its final place.
    ReorderRows(expected, test.order.data(), test.rowCount);
    int largest = 32000;
    for (int r = 0; r < expected.RowCount(); ++r) {
      int lowest = 0;
      for (int c = 0; c < expected.ColCount(); ++c) {
        const int v = static_cast<int>(expected[r][c]);
        if (v < 0 && v > -5000) lowest = std::min(lowest, v);
      }
      for (int c = 0; c < expected.ColCount(); ++c) {
        expected[r][c] += static_cast<float>(-lowest);
        largest = std::max(largest, static_cast<int>(expected[r][c]));
      }
    }
    // In each case the row that starts with 5 holds 32767 and is lifted by 7, so the largest value
    // is 32774 and the factor 32000/32774. Applying another row's lift to it, such as 3000, would
    // change the factor for the whole matrix.
    if (largest > 32000) ScaleMatrix(expected, 32000.0f / static_cast<float>(largest));

    FragConfig.IsAutoAdjustChannel = false;
    // The loader has a separate order for four and for five dyes, so the case must be written to
    // the one that matches its row count.
    std::copy(test.order.begin(), test.order.end(), test.rowCount == 4 ? FragConfig.ChannelOrder4 : FragConfig.ChannelOrder5);
    ClSample s;
    ASSERT_TRUE(s.LoadFromFile(path));
    const ClMatrix<float>& m = *s.RawData.Data.GetMatrix();
    ASSERT_EQ(m.RowCount(), expected.RowCount());
    ASSERT_EQ(m.ColCount(), expected.ColCount());
    for (int r = 0; r < m.RowCount(); ++r)
      for (int c = 0; c < m.ColCount(); ++c) EXPECT_EQ(m[r][c], expected[r][c]) << "row " << r << " column " << c;
  }
}

// Dye traces of different lengths were read without a word and padded with zeros: with DATA 2
// cut to 100 values or DATA 4 doubled the allele table had 36 to 38 lines instead of 45. The log
// and the sample's status name the dyes of odd length now.
TEST(ClSampleLoad, DyeTracesOfOddLengthAreNamedInTheLogAndTheStatus) {
  // The length most traces share counts as the regular one, and on a tie the longer wins. Padding
  // goes to the longest trace, which can be an odd one: with 4000, 4000, 4000 and 8000, dye 4 is
  // named as odd, yet 8000 is the padded length.
  struct Case {
    const char* name;
    std::vector<uint32_t> lengths;  // DATA 1 to 4
    bool names;                     // the file names its dyes
    const char* status;             // empty: nothing said
  } cases[] = {
      {"all alike", {4000, 4000, 4000, 4000}, true, ""},
      {"DATA 2 cut to 100", {4000, 100, 4000, 4000}, true,
       "Dye traces of odd length, padded with zeros to 4000 values: dye 2 (VIC) holds 100, the others 4000."},
      {"DATA 4 doubled", {4000, 4000, 4000, 8000}, false,
       "Dye traces of odd length, padded with zeros to 8000 values: dye 4 holds 8000, the others 4000."},
      {"an empty trace and a short one", {4000, 4000, 0, 1000}, true,
       "Dye traces of odd length, padded with zeros to 4000 values: dye 3 (NED) holds none, dye 4 (LIZ) holds 1000, "
       "the others 4000."},
      {"two and two: the longer is the rule", {100, 4000, 100, 4000}, false,
       "Dye traces of odd length, padded with zeros to 4000 values: dye 1 holds 100, dye 3 holds 100, the others "
       "4000."},
  };
  const char* const dyeNames[] = {"6-FAM", "VIC", "NED", "LIZ"};
  testsupport::ScopedHome home;
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dye count first: the names take their places from it.
    std::vector<abiftest::Item> items = {abiftest::Short("Dye#", 1, 4)};
    for (int d = 0; d < 4; ++d) {
      abiftest::Item trace{"DATA", d + 1, 4, 2, c.lengths[size_t(d)], {}};
      for (uint32_t i = 0; i < c.lengths[size_t(d)]; ++i) {
        // Values from 100 to 149 need neither lift nor scaling, so the lengths are the only
        // unusual thing about these files.
        const int v = 100 + int(i % 50);
        trace.data.push_back(uint8_t(v >> 8));
        trace.data.push_back(uint8_t(v));
      }
      items.push_back(trace);
      // Without these entries the message can give only the dye number, as in "dye 4" against "dye
      // 4 (LIZ)".
      if (c.names) items.push_back(abiftest::PString("DyeN", d + 1, dyeNames[d]));
    }
    const std::vector<uint8_t> image = abiftest::Build(items).bytes;
    const std::string path = dir / "odd.fsa";
    testsupport::WriteText(path, std::string(image.begin(), image.end()));
    ClSample s;
    ASSERT_TRUE(s.LoadFromFile(path));
    EXPECT_EQ(s.StatusMessage, c.status);
    // Odd lengths are only reported: the status carries text, but the sample stays enabled for
    // processing.
    EXPECT_FALSE(s.IsDisabled());
    ClLogManager::Destroy();
    const std::string log = testsupport::ReadText(AppFolders::DataHome() + "/Allotrace.LOG");
    // Compares two yes-or-no answers, so it also fails if the log mentions odd lengths for a file
    // whose traces are all alike.
    EXPECT_EQ(log.find("odd.fsa': Dye traces of odd length") != std::string::npos, *c.status != 0) << log;
    // Every case uses the same file name, so a line left over from one case would be taken for the
    // message of the next.
    std::filesystem::remove(AppFolders::DataHome() + "/Allotrace.LOG");
  }
}

TEST(ClSampleLoad, RealAbifFileWithItsRunInformation) {
  ClSample s;
  ASSERT_TRUE(s.LoadFromFile(DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa")));
  EXPECT_EQ(s.GetDyeCount(), 5);
  EXPECT_EQ(s.GetFileType(), TraceFileAbif);
  EXPECT_EQ(s.SizingState.StandardDye, 4);
  EXPECT_EQ(s.Info.DyeNames, (std::vector<std::string>{"6-FAM", "VIC", "NED", "PET", "LIZ"}));
  EXPECT_EQ(s.RawData.StartScan, 150);
  EXPECT_EQ(s.RawData.EndScan, s.RawData.Data.GetColCount());
  std::vector<std::string> keys;
  for (const St_KeyContent& item : s.Info.Items) keys.push_back(item.Key);
  std::vector<std::string> expected = {"Size Std File", "Analysis Parameter File", "Run Module File",
                                       "Machine Modal", "Plate ID", "Plate Owner", "Run Name", "User",
                                       "Result Group", "Power", "Current", "Voltage", "Temperature"};
  // Guards the copy of the first 13 keys below, which would run past the end of a shorter list.
  // More items may follow, but these must come first and in this order.
  ASSERT_GE(keys.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 13), expected);
  EXPECT_NE(s.Info.GetValue("Voltage").find(" ~ "), std::string::npos);

  // The same file under other names: .hid and .kv1 go through the ABIF reader, .xyz fails as SCF.
  TempDir dir;
  std::vector<uint8_t> bytes = testsupport::ReadBytes(DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa"));
  // The content is the same each time, so the extension alone decides the reader. A .kv1 copy
  // loads with its five dyes and still reports no type.
  struct Row {
    const char* name;
    bool loads;
    int type;
  } rows[] = {{"copy.hid", true, TraceFileAbif}, {"copy.kv1", true, TraceFileNone}, {"copy.xyz", false, TraceFileNone}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string path = dir / row.name;
    testsupport::WriteText(path, std::string(bytes.begin(), bytes.end()));
    ClSample c;
    EXPECT_EQ(c.LoadFromFile(path), row.loads);
    EXPECT_EQ(c.GetFileType(), row.type);
    if (row.loads) {
      EXPECT_EQ(c.GetDyeCount(), 5);
      EXPECT_EQ(c.FilePath, path);
    }
  }
}

TEST(ClSampleLoad, ExportsRoundTrip) {
  ClSample s;
  ASSERT_TRUE(s.LoadFromFile(DataPath("biopython-abi/test.fsa")));
  ASSERT_EQ(s.GetDyeCount(), 4);
  TempDir dir;
  bool two[5] = {true, false, true, false, false};  // fewer than four: dyes 0-3
  ASSERT_TRUE(s.ExportScf(dir / "out.scf", two, 0));
  ClSample back;
  ASSERT_TRUE(back.LoadFromFile(dir / "out.scf"));
  const ClMatrix<float>& a = *s.RawData.Data.GetMatrix();
  const ClMatrix<float>& b = *back.RawData.Data.GetMatrix();
  // The loop below takes its column range from the first matrix and uses it on both, so the widths
  // must agree before it runs.
  ASSERT_EQ(b.ColCount(), a.ColCount());
  // Checks one column in 97 to keep the test short. SCF samples are unsigned whole numbers, so the
  // expected value has negatives raised to 0 and fractions cut off: 12.7 would come back as 12 and
  // -3 as 0.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < a.ColCount(); c += 97) EXPECT_EQ(b[r][c], static_cast<float>(static_cast<long>(std::max(a[r][c], 0.0f))));

  // The external tool gives a second opinion on the file, independent of the project's own reader.
  // Where it is not installed the check is skipped and the test still passes.
  if (std::filesystem::exists("/usr/bin/scf_info")) {
    EXPECT_EQ(testsupport::ScfInfoSamples(dir / "out.scf"), a.ColCount());
  }

  ASSERT_TRUE(s.ExportKv1(dir / "out.kv1", false));
  ClSample kv;
  ASSERT_TRUE(kv.LoadFromFile(dir / "out.kv1"));
  EXPECT_EQ(kv.GetDyeCount(), 4);
  EXPECT_EQ(kv.RawData.Data.GetColCount(), a.ColCount());

  // A sample with fewer than four dyes writes zeros for the missing rows.
  ClSample small;
  *small.RawData.Data.GetMatrix() = MakeMatrix({{5, 6}, {7, 8}});
  ASSERT_TRUE(small.ExportScf(dir / "small.scf", nullptr, 0));
  ClScfFile scf;
  ASSERT_TRUE(scf.LoadFromFile(dir / "small.scf"));
  EXPECT_EQ(scf.Sample(1, 1), 8u);
  EXPECT_EQ(scf.Sample(3, 1), 0u);
  // Both targets cannot be written, an empty path and a folder that cannot be created under /proc,
  // and the export must say so through its return value.
  EXPECT_FALSE(small.ExportScf("", nullptr, 0));
  EXPECT_FALSE(small.ExportScf("/proc/no/such/folder/x.scf", nullptr, 0));
}

// One marker called again: a sample flagged as a ladder whose project panel holds its own
// sub-panel stays called bin by bin (every bin, "Ladder", against the sub-panel's bins); any
// other sample, or a ladder without its sub-panel, gets the ordinary marker call.
TEST(ClSampleCalling, AMarkerCalledAgainKeepsALaddersOwnCall) {
  struct Case {
    const char* name;
    bool flagged, ownSubPanel;
    bool ladderCall;
  } cases[] = {
      {"ladder with its sub-panel", true, true, true},
      {"ladder without one", true, false, false},
      {"sample with a sub-panel of its name", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClPanel project;
    project.PanelName = "Kit";
    // Builds a marker with bins labelled 8, 9 and 10 at 150, 154 and 158, plus the shift. The
    // boundaries move with the bins, so the marker still encloses them.
    auto addMarker = [](ClPanel& panel, float shift) {
      ClLocus* marker = panel.Loci.Add(new ClLocus("M", 0, 1));
      for (int k = 0; k < 3; ++k) {
        auto* bin = new St_Allele();
        std::snprintf(bin->Label, sizeof bin->Label, "%d", 8 + k);
        bin->DefSize = bin->Size = 150.0f + 4.0f * k + shift;
        marker->Add(bin);
      }
      marker->LowerBoundary = 147.0f + shift;
      marker->UpperBoundary = 161.0f + shift;
      return marker;
    };
    ClLocus* kit = addMarker(project, 3.0f);  // 3 bp off the peaks
    if (c.ownSubPanel) {
      auto* sub = new ClPanel;
      sub->PanelName = "Kit";
      // The key equals the sample's file name, and that is how the ladder finds its own sub-panel.
      // PanelName repeats the kit's name, so it cannot tell the two panels apart.
      sub->SubPanelKey = "LADDER.fsa";
      addMarker(*sub, 0.0f);
      project.SubPanels.Add(sub);
    }
    ClSample s;
    s.FilePath = "/runs/LADDER.fsa";
    s.SizingState.AllelicLadder = c.flagged ? 1 : 0;
    s.SizingState.StandardDye = 4;
    s.SetProjectPanel(&project);
    s.AlleleData.Data.GetMatrix()->Resize(5, 3000);
    // Gives each dye a low, uneven background between 20 and 24, so that the trace is not
    // perfectly flat between the peaks.
    for (int d = 0; d < 5; ++d)
      for (int x = 0; x < 3000; ++x) s.AlleleData.Data.At(d, x) = 20.0f + static_cast<float>((x * 7 + d) % 5);
    // Columns are tenths of a base here, so the centres lie at 150, 154 and 158, exactly on the
    // unshifted bins. Each peak is a bell curve 2000 high with a sigma of 5 columns, and at 40
    // columns from its centre it has practically faded out.
    for (int centre : {1500, 1540, 1580})
      for (int x = centre - 40; x <= centre + 40; ++x)
        s.AlleleData.Data.At(0, x) += static_cast<float>(2000 * std::exp(-0.5 * std::pow((x - centre) / 5.0, 2)));
    s.AlleleData.StartScan = 0;
    s.AlleleData.EndScan = 2999;
    // The marker passed in is the project panel's, whose bins are shifted by 3. A ladder has to be
    // called against its sub-panel all the same, so correct labels below show that the right bins
    // were used.
    s.CallMarkers(kit, St_DataProcOptions());
    int ladderPeaks = 0;
    for (const St_AllelePeak* peak : s.AlleleData.AllelePeaks.GetVector())
      if (std::string(peak->Comment).find("<Ladder>") != std::string::npos) {
        ++ladderPeaks;
        EXPECT_STREQ(peak->MarkerName, "M");
        // Derives the label from the size: 1540 gives 8 + 40/40 = 9. The division drops the
        // remainder, so a peak sized 1539 would be expected to read 8.
        EXPECT_EQ(peak->AlleleName, std::to_string(8 + (peak->SizeTenths - 1500) / 40));
      }
    EXPECT_EQ(ladderPeaks, c.ladderCall ? 3 : 0);
    // The sample must end on its sub-panel exactly when the ladder call applies. Without a
    // sub-panel the comparison is with null, and the expected false then means that the sample
    // still has a panel.
    EXPECT_EQ(s.Panel == (c.ownSubPanel ? project.FindSubPanel("LADDER.fsa") : nullptr), c.ladderCall);
    EXPECT_TRUE(s.AllelesCalled);
  }
}
