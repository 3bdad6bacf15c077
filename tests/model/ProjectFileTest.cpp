// ProjectFileTest.cpp: project file round trips, refused files, safe saves, old versions, fuzzing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFileSource.h"
#include "core/ClFragConfig.h"
#include "core/FileIO.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ProjectFile.h"
#include "model/ProjectSettingsStream.h"
#include "panels/PanelFiles.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/MemorySource.h"
#include "testsupport/TestSupport.h"

using testsupport::FakeProgress;
using testsupport::TempDir;

namespace {

// Builds small projects in memory, turns them into project file bytes, reads those back and
// compares, which pins down the file's layout and the handling of damaged, old and changing files.
// MakeProject fills samples and settings with distinct values, Image gives a project's saved bytes
// and ReadImage loads them, so equal images stand for equal saved state. Other tests go through
// the disk or write single sections byte by byte. Reading a file changes process-wide settings,
// which the ProjectFileTest fixture puts back. RealProjectFile repeats the work on a processed
// plate and on damaged copies of it.
St_AllelePeak* MakePeak(int dye, float size, const char* comment, std::vector<uint16_t> reasons) {
  // Allocated with new because the callers hand it straight to a stage's AllelePeaks; nothing in
  // this file deletes it.
  auto* p = new St_AllelePeak;
  p->Dye = dye;
  p->Size = size;
  // Rounded to the nearest tenth: 152.2 gives 1522, which with dye 2 is the position the pull-up
  // records below use to find this peak.
  p->SizeTenths = static_cast<int32_t>(size * 10 + 0.5f);
  p->Height = 1200 + dye;
  p->Start = p->SizeTenths - 5;
  p->End = p->SizeTenths + 5;
  p->Area = 4000;
  // Dye 1 is deleted and dye 2 confirmed, so among the three peaks of a sample a lost or swapped
  // flag shows up.
  p->Deleted = dye == 1;
  std::strcpy(p->Comment, comment);
  p->SetMarkerName("D8S1179");
  p->SetAlleleName("13");
  p->Score = 8.5f;
  p->Quality = PeakCheck;
  p->Confirmed = dye == 2;
  p->QualityReasons = std::move(reasons);
  return p;
}

// Fills a stage with values that tell their own place: row 2, column 4 on a base of 10 holds 10 +
// 2000 + 2 = 2012. A transposed or shifted matrix therefore compares unequal, and the halves are
// exact in a float, so the comparison needs no tolerance.
void FillMatrix(ClMatrixData& stage, int rows, int cols, float base) {
  stage.Data.GetMatrix()->Resize(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) stage.Data.At(r, c) = base + r * 1000 + c * 0.5f;
  // Both ends lie inside the matrix, 3 and 38 for 40 columns, so a reader that just assumed the
  // full range would be caught.
  stage.StartScan = 3;
  stage.EndScan = cols - 2;
}

// Fills one sample, with k choosing the variant: sample 0 has refined sizing and a group, sample 1
// is disabled by processing with a status text, and later ones have neither. The sized stage stays
// empty, so the round trip covers an empty matrix too.
void FillSample(ClSample& s, int k) {
  s.FilePath = "/runs/plate/sample" + std::to_string(k) + ".fsa";
  s.StatusMessage = k == 1 ? "Size Call Failed" : "";
  FillMatrix(s.RawData, 5, 40, 10.0f + k);
  // The called stage has 60 columns against the raw stage's 40, so the two cannot be mixed up on
  // reading.
  FillMatrix(s.AlleleData, 5, 60, 2.5f);
  // ExpectSamplesEqual does not look at size peaks; a lost one shows in the byte comparison of the
  // resaved image.
  auto* sp = new St_SizePeak;
  sp->Dye = 4;
  sp->Size = 100.0f;
  std::strcpy(sp->Comment, "[Deleted]ladder");
  s.AlleleData.SizePeaks.Add(sp);
  s.AlleleData.AllelePeaks.Add(MakePeak(0, 150.2f, "", {}));
  // The peaks carry no reason, two and one, so reason lists of different lengths have to find
  // their own peak again.
  s.AlleleData.AllelePeaks.Add(MakePeak(1, 151.2f, "[Edited]note", {ReasonOutOfBin, ReasonImbalance}));
  s.AlleleData.AllelePeaks.Add(MakePeak(2, 152.2f, "x", {ReasonLO}));
  s.SizingPoints = {{100, 1000}, {200, 2000}, {310, 3000}};
  s.SizingState.Quality = 91;
  s.SizingState.RawMatchScore = 88;
  s.SizingState.StandardDye = 4;
  s.SizingState.RefinedSizing = k == 0;
  s.ReferenceScan = k == 0 ? 1234 : -1;  // stored only with the refined sizing
  s.ReferenceWidth = k == 0 ? 17 : -1;
  s.SizingState.Disabled = k == 1;
  s.SizingState.DisabledByProcessing = k == 1;
  s.Info.SampleName = "S" + std::to_string(k);
  s.Info.Well = "A0" + std::to_string(k + 1);
  s.Info.Instrument = "3100";
  s.Info.DyeCount = 5;
  s.Info.DyeNames = {"6-FAM", "VIC", "NED", "PET", "LIZ"};
  s.Info.Items = {{"Plate ID", "P1"}};
  // The two stages use different slots, so offsets stored for one stage and read into the other do
  // not pass.
  s.RawData.Offsets[0] = 2.5f;
  s.RawData.Offsets[3] = -1.0f;
  s.AlleleData.Offsets[4] = 7.0f;
  s.RawData.SaturatedRanges = {{10, 14}};
  s.AlleleData.SaturatedRanges = {{30, 31}, {40, 44}};
  // Sample 0 alone has a group, and the test of misdirected directory entries relies on its "GRUP"
  // entry coming right after the settings entries.
  s.GroupInfo = k == 0 ? St_GroupInfo{2, 5, 7} : St_GroupInfo{};
  s.AllelesCalled = 1;
}

// Makes a marker with a single bin, both of whose sizes are the same. The boundaries are worked
// out after the bin is added, since they depend on it.
ClLocus* MakeLocus(const char* name, int dye, float binSize) {
  auto* locus = new ClLocus(name, dye, 1);
  auto* bin = new St_Allele;
  std::strcpy(bin->Label, "13");
  bin->DefSize = bin->Size = binSize;
  locus->Add(bin);
  locus->UpdateBoundaries();  // as a panel file leaves them
  return locus;
}

// Gives the project's settings values that differ from each other, so that a field read from the
// wrong place shows. It runs after the samples are added and before MakeProject refers to the
// project's own sub-panel.
void FillSettings(ClProject& p) {
  p.SetTemplateName("Identifiler run");
  ClPanel panel;
  panel.PanelName = "TestPanel";
  ClLocus* a = MakeLocus("D8S1179", 0, 150.0f);
  a->MinIntensity = 150;
  a->TwoBpFilterLeftRatio = 0.25f;
  panel.Loci.Add(a);
  panel.Loci.Add(MakeLocus("D21S11", 1, 230.0f));
  // Copied while the panel's SubPanels is still empty, so the sub-panel does not hold a copy of
  // itself.
  auto* sub = new ClPanel(panel);
  sub->SubPanelKey = "LADDER";
  sub->PanelName = "TestPanel_Ladder";
  panel.SubPanels.Add(sub);
  ClSizeStandard standard;
  standard.name = "GS500";
  standard.dyeIndex = 4;
  standard.sizes = {75, 100, 139, 150, 160};
  // One size, 139, is switched off, so the flags have to be stored beside the sizes and cannot be
  // taken as all on.
  standard.flags = {1, 1, 0, 1, 1};
  p.Comments = "plate comments";
  p.Options.PeakCountPercent = 30;
  p.Options.SmoothStrength = 40;
  p.DiploidFilter.DiploidRatioB = 0.25f;
  p.DoLargeSizeModify = 1;
  p.DoEnhancedSubtract = 1;
  p.isUseLargeSizeFitPara = 1;
  p.SizeMax = 450;
  // Both coefficients have at most four decimals. The file keeps them as whole ten-thousandths,
  // 0.33 as 3300, so these come back unchanged while longer ones are rounded.
  p.Parabolic = 0.33;
  p.Cubic = -0.25;
  p.AnalysisType = 6;
  p.TargetStep = 1;
  // The panel and the size standard are locals that end with this function, so the project has to
  // take copies; MakeProject reads the sub-panel from the project's own Panel right afterwards.
  p.SetPanel(&panel);
  p.SetSizeStandard(&standard);
}

// Builds the project most tests start from: the samples first, then the settings, then what refers
// to both. With 0 samples the dye count is 0 and no sub-panel is assigned.
std::unique_ptr<ClProject> MakeProject(int samples) {
  auto p = std::make_unique<ClProject>();
  for (int k = 0; k < samples; ++k) FillSample(*p->Samples.AddNew(), k);
  p->Samples.ProcessingState = 3;
  p->Samples.DyeCount = samples > 0 ? 5 : 0;
  FillSettings(*p);
  p->SetStandardColor(4);
  p->SetLadderIndex(0);
  // Has to follow FillSettings, because the project's Panel holds the sub-panel only from then on.
  // Sample 0 now differs from the others in its panel, which the round trip must restore.
  if (samples > 0) p->Samples.GetAt(0)->SetPanel(p->Panel.SubPanels.GetAt(0));
  return p;
}

// The complete file as bytes. The tests compare two projects through it, so a difference in
// anything that is saved counts, including fields no single check names.
std::vector<uint8_t> Image(ClProject& p) { return p.BuildFileImage(nullptr); }

// Offset of the first differing byte, or -1; shown when two images differ.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  // When one image is the start of the other, the first difference is the shorter length: {1, 2}
  // against {1, 2, 3} gives 2.
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Reads an image under the name "test.kfp", which the expected messages below quote. A caller that
// does not care for the message may leave it out.
bool ReadImage(ClProject& p, const std::vector<uint8_t>& bytes, std::string* message = nullptr) {
  std::string m;
  const bool ok = p.ReadFileImage(bytes, "test.kfp", false, nullptr, m);
  if (message) *message = m;
  return ok;
}

bool MatricesEqual(const ClMatrixData& a, const ClMatrixData& b) {
  // Compared before the loops, which index both matrices by the size of the first.
  if (a.Data.GetRowCount() != b.Data.GetRowCount() || a.Data.GetColCount() != b.Data.GetColCount()) return false;
  for (int r = 0; r < a.Data.GetRowCount(); ++r)
    for (int c = 0; c < a.Data.GetColCount(); ++c)
      if (a.Data.At(r, c) != b.Data.At(r, c)) return false;
  return a.StartScan == b.StartScan && a.EndScan == b.EndScan;
}

// Compares two samples field by field, so a failure names what was lost. Most checks go on after a
// failure. The list is not complete: size peaks, for one, are covered by comparing images.
void ExpectSamplesEqual(const ClSample& a, const ClSample& b) {
  EXPECT_EQ(a.FilePath, b.FilePath);
  EXPECT_EQ(a.StatusMessage, b.StatusMessage);
  EXPECT_TRUE(MatricesEqual(a.RawData, b.RawData));
  EXPECT_TRUE(MatricesEqual(a.SizeData, b.SizeData));
  EXPECT_TRUE(MatricesEqual(a.AlleleData, b.AlleleData));
  EXPECT_EQ(a.SizingPoints, b.SizingPoints);
  EXPECT_EQ(a.SizingState.Quality, b.SizingState.Quality);
  EXPECT_EQ(a.SizingState.RawMatchScore, b.SizingState.RawMatchScore);
  EXPECT_EQ(a.SizingState.Disabled, b.SizingState.Disabled);
  EXPECT_EQ(a.Info.SampleName, b.Info.SampleName);
  EXPECT_EQ(a.Info.DyeNames, b.Info.DyeNames);
  EXPECT_EQ(a.Info.Items, b.Info.Items);
  EXPECT_EQ(a.GroupInfo, b.GroupInfo);
  EXPECT_EQ(a.RawData.SaturatedRanges, b.RawData.SaturatedRanges);
  EXPECT_EQ(a.AlleleData.SaturatedRanges, b.AlleleData.SaturatedRanges);
  for (int d = 0; d < kStageDyeSlots; ++d) {
    EXPECT_EQ(a.RawData.Offsets[d], b.RawData.Offsets[d]);
    EXPECT_EQ(a.AlleleData.Offsets[d], b.AlleleData.Offsets[d]);
  }
  EXPECT_EQ(a.ReferenceScan, b.ReferenceScan);
  EXPECT_EQ(a.AllelesCalled, b.AllelesCalled);
  const auto& pa = a.AlleleData.AllelePeaks.GetVector();
  const auto& pb = b.AlleleData.AllelePeaks.GetVector();
  // Fatal, because the loop indexes both peak lists with the count of the first.
  ASSERT_EQ(pa.size(), pb.size());
  for (size_t i = 0; i < pa.size(); ++i) {
    EXPECT_STREQ(pa[i]->Comment, pb[i]->Comment);
    EXPECT_EQ(pa[i]->Deleted, pb[i]->Deleted);
    EXPECT_EQ(pa[i]->Confirmed, pb[i]->Confirmed);
    EXPECT_EQ(pa[i]->QualityReasons, pb[i]->QualityReasons);
    EXPECT_EQ(pa[i]->Size, pb[i]->Size);
  }
}

// Keeps the globals a file read touches as they were before the test.
class ProjectFileTest : public ::testing::Test {
 protected:
  // gtest runs this after a failed ASSERT as well, so a test that stops half-way does not pass its
  // file version or coefficients on to the next one.
  void TearDown() override {
    FragConfig.IsNewMatrixFormat = matrix_;
    SetProjectFileVersion(version_);
    FragConfig.isUseLargeSizeFitPara = fit_;
    FragConfig.SizeMax = sizeMax_;
    FragConfig.Parabolic = parabolic_;
    FragConfig.Cubic = cubic_;
  }
  // These initialisers run when gtest constructs the fixture, which it does anew for each test and
  // before the test body, so they hold the values from before any read.
  bool matrix_ = FragConfig.IsNewMatrixFormat;
  uint16_t version_ = GetProjectFileVersion();
  bool fit_ = FragConfig.isUseLargeSizeFitPara;
  int sizeMax_ = FragConfig.SizeMax;
  double parabolic_ = FragConfig.Parabolic;
  double cubic_ = FragConfig.Cubic;
};

}  // namespace

// Pins the fixed places in the header that other readers depend on, from a file really written to
// disk.
TEST_F(ProjectFileTest, SavedFileStartsWithHeaderAndPointsAtDirectory) {
  TempDir dir;
  auto p = MakeProject(2);
  FakeProgress progress;
  ASSERT_TRUE(p->SaveToFile(dir / "a.kfp", &progress));
  EXPECT_EQ(p->FilePath, dir / "a.kfp");
  // A successful save takes over the path and clears the modified mark; the failed saves further
  // down must do neither.
  EXPECT_FALSE(p->IsModified);
  const std::vector<uint8_t> bytes = testsupport::ReadBytes(dir / "a.kfp");
  ASSERT_GT(bytes.size(), 132u);
  // The word after "KFP" and its zero is the version, 291 = 0x0123, stored low byte first as 23
  // 01.
  const uint8_t head[] = {'K', 'F', 'P', 0, 0x23, 0x01, '1', '.', '2', '6'};
  EXPECT_EQ(0, std::memcmp(bytes.data(), head, sizeof head));
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  // Byte 16 holds the offset of the edit history directory as a little-endian number. The tests
  // that damage or walk the directory start from the same place.
  in.Seek(16);
  const int32_t dirOffset = in.I32();
  in.Seek(24);
  EXPECT_EQ(in.I32(), 1);
  // The directory cannot lie inside the 132-byte header.
  ASSERT_GT(dirOffset, 132);
  // Four bytes are compared, so the zero after "ADD" is part of the tag.
  EXPECT_EQ(0, std::memcmp(bytes.data() + dirOffset, "ADD", 4));
}

// Writes three samples, reads them into an empty project and compares twice: by field for a
// readable failure, then by bytes for whatever the fields leave out.
TEST_F(ProjectFileTest, RoundTripKeepsEverythingAndResavesIdentically) {
  auto p = MakeProject(3);
  const std::vector<uint8_t> first = Image(*p);
  ClProject q;
  ASSERT_TRUE(ReadImage(q, first));
  ASSERT_EQ(q.Samples.GetCount(), 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ExpectSamplesEqual(*p->Samples.GetAt(k), *q.Samples.GetAt(k));
  }
  EXPECT_EQ(q.Comments, "plate comments");
  EXPECT_EQ(q.GetTemplateName(), "Identifiler run");
  EXPECT_EQ(q.Options, p->Options);
  EXPECT_EQ(q.DiploidFilter, p->DiploidFilter);
  EXPECT_EQ(q.DoLargeSizeModify, 1);
  EXPECT_EQ(q.SizeMax, 450);
  EXPECT_DOUBLE_EQ(q.Parabolic, 0.33);
  EXPECT_DOUBLE_EQ(q.Cubic, -0.25);
  EXPECT_EQ(q.CurrentStep, 1);
  // The read project has to point at its own Panel; a pointer to another project's panel would
  // dangle once that project is gone.
  ASSERT_EQ(q.CurrentPanel, &q.Panel);
  ASSERT_EQ(q.Panel.Loci.GetCount(), 2);
  EXPECT_EQ(q.Panel.Loci.GetAt(0)->MinIntensity, 150);
  EXPECT_FLOAT_EQ(q.Panel.Loci.GetAt(0)->TwoBpFilterLeftRatio, 0.25f);
  ASSERT_EQ(q.Panel.SubPanels.GetCount(), 1);
  EXPECT_EQ(q.Samples.GetAt(0)->Panel, q.Panel.SubPanels.GetAt(0));  // found again by its match text
  // Sample 2 was given no sub-panel, so it falls back to the project's main panel.
  EXPECT_EQ(q.Samples.GetAt(2)->Panel, &q.Panel);
  EXPECT_EQ(q.CurrentSizeStandard, &q.SizeStandard);
  EXPECT_EQ(q.Samples.GetAt(1)->SizeStandard, &q.SizeStandard);
  // The ladder is a link between samples, so it must lead to the sample in the project just read,
  // here index 0.
  EXPECT_EQ(q.Samples.GetAt(1)->LadderSample, q.Samples.GetAt(0));
  // Resaving what was read must give the same bytes. This also catches a field that is written but
  // not read back.
  EXPECT_EQ(FirstDifference(Image(q), first), -1);
}

// Without samples the file still has its sample count and its directory, and it must read back as
// a project and not as a damaged file.
TEST_F(ProjectFileTest, EmptyProjectWritesOnlySettingsEntries) {
  auto p = MakeProject(0);
  const std::vector<uint8_t> bytes = Image(*p);
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  // The sample count follows the 132-byte header and a block of 264 bytes, the same layout
  // OldStyleFile writes by hand.
  in.Seek(132 + 264);
  EXPECT_EQ(in.I32(), 0);
  in.Seek(16);
  // The offset is read before the seek takes place; adding 4 steps over the "ADD" tag to the
  // number of entries.
  in.Seek(in.I32() + 4);
  // Nine entries belong to the settings. They come first in the directory, so with samples present
  // the entries of sample 0 start after these nine.
  EXPECT_EQ(in.I32(), 9);
  ClProject q;
  ASSERT_TRUE(ReadImage(q, bytes));
  EXPECT_EQ(q.Samples.GetCount(), 0);
  EXPECT_EQ(FirstDifference(Image(q), bytes), -1);
}

// Sends each bad file through four ways in: from memory, through CheckFile, and through both loads
// from disk. All must refuse it with the same message, and the project must still give the image
// it gave before.
TEST_F(ProjectFileTest, RefusedFilesChangeNothing) {
  auto p = MakeProject(2);
  const std::vector<uint8_t> good = Image(*p);
  ClProject q;
  ASSERT_TRUE(ReadImage(q, good));
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[0] = 'X';
  std::vector<uint8_t> tooOld = good;
  // Version 90 is the last one refused as too old; OlderVersionsAndLayouts shows that 91 still
  // loads.
  tooOld[4] = 90;
  tooOld[5] = 0;
  // A newer build's file: its word above this build's, low byte first.
  const auto withVersion = [&good](uint16_t version) {
    std::vector<uint8_t> bytes = good;
    // For example 292 = 0x0124 is stored as 24 01 and 1000 = 0x03E8 as E8 03.
    bytes[4] = static_cast<uint8_t>(version & 0xFF);
    bytes[5] = static_cast<uint8_t>(version >> 8);
    return bytes;
  };
  const auto newer = [](const char* version) {
    return std::string("The project version of 'test.kfp' (") + version +
           ") is newer than this program reads!\n    To open it, use the program version that saved it or a later one.";
  };
  std::vector<uint8_t> badDirectory = good;
  // The four bytes FF FF FF 0F, low byte first, give 268435455: still positive as a signed number,
  // so the reader has to compare it with the file's length and not just look at its sign.
  badDirectory[16] = 0xFF;  // offset far beyond the end
  badDirectory[17] = 0xFF;
  badDirectory[18] = 0xFF;
  badDirectory[19] = 0x0F;
  const std::string cutAt = "cannot be read (the file holds ";
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string message;
    std::string reason;  // what CheckFile gives for the log
  } rows[] = {
      {"empty", {}, "test.kfp is not a valid Videdariv project file!",
       "it does not begin with a project header (\"KFP\")"},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 100),
       "test.kfp is not a valid Videdariv project file!", "its header " + cutAt + "100 bytes: cut short or damaged)"},
      {"wrong magic", wrongMagic, "test.kfp is not a valid Videdariv project file!",
       "it does not begin with a project header (\"KFP\")"},
      {"version 90", tooOld,
       "The project version of 'test.kfp' is too old and unsupported by this program!\n    To solve this problem, "
       "please contact Corvanthiles.",
       "its project version 90 is too old"},
      {"version 292", withVersion(292), newer("292"), "its project version 292 is newer than this program reads (up to 291)"},
      {"version 1000", withVersion(1000), newer("1000"),
       "its project version 1000 is newer than this program reads (up to 291)"},
      {"version 65535", withVersion(65535), newer("65535"),
       "its project version 65535 is newer than this program reads (up to 291)"},
      {"cut inside the samples", std::vector<uint8_t>(good.begin(), good.begin() + 2000),
       "test.kfp is not a valid Videdariv project file!", "its samples " + cutAt + "2000 bytes: cut short or damaged)"},
      {"cut inside the directory", std::vector<uint8_t>(good.begin(), good.end() - 5),
       "Failed to read data edit history", "its edit history cannot be read"},
      {"directory beyond the end", badDirectory, "Failed to read data edit history", "its edit history cannot be read"},
  };
  // The project holds a good file's contents at this point, so a refusal that had already cleared
  // or replaced something would change this image.
  const std::vector<uint8_t> before = Image(q);
  TempDir dir;
  const std::string path = dir / "test.kfp";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string message;
    EXPECT_FALSE(ReadImage(q, row.bytes, &message));
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(Image(q), before);
    // The matrix format is a process-wide setting taken from the file being read, so a refused
    // file must not leave its own value behind.
    EXPECT_TRUE(FragConfig.IsNewMatrixFormat);
    // The same file on disk, read in place.
    ASSERT_TRUE(FileIO::WriteAtomically(path, row.bytes, message));
    std::string reason;
    // CheckFile returns a message for the user and a separate reason for the log; the reason is
    // the more exact one and gives the number of bytes the file holds.
    EXPECT_FALSE(ClProject::CheckFile(path, message, &reason));
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(reason, row.reason);
    FakeProgress log;
    // The logged load reports through its progress lines, so the message is looked for inside the
    // last line and not compared as a whole.
    EXPECT_FALSE(q.LoadFromFileLogged(path, &log));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find(row.message), std::string::npos) << log.lines.back();
    FakeProgress progress;
    EXPECT_FALSE(q.LoadFromFile(path, &progress));
    EXPECT_EQ(Image(q), before);
    // This project was read from memory and has no path. A failed load must not give it that of
    // the refused file, or a later save could overwrite it.
    EXPECT_TRUE(q.FilePath.empty());
    EXPECT_TRUE(FragConfig.IsNewMatrixFormat);
  }
}

// Application data is written through its own object and only located on reading.
TEST_F(ProjectFileTest, ApplicationDataIsLocatedNotRead) {
  struct FakeAppData : ClAppData {
    // The length is given because the tag's fourth byte is a zero, at which a plain string literal
    // would end.
    std::string GetTag() const override { return std::string("PED\0", 4); }
    void WriteToStream(ClByteWriter& out) override { out.Raw("payload", 7); }
  } data;
  auto p = MakeProject(1);
  // The project is handed a pointer to a local object. The object is declared before the project,
  // so it is destroyed after it.
  p->AppData.push_back(&data);
  const std::vector<uint8_t> bytes = Image(*p);
  // Building the image fills in the descriptions, with the place at which each object's bytes
  // ended up.
  ASSERT_EQ(p->AppDataDescriptions.size(), 1u);
  const int32_t at = p->AppDataDescriptions[0].Position;
  EXPECT_EQ(0, std::memcmp(bytes.data() + at, "payload", 7));
  ClProject q;
  ASSERT_TRUE(ReadImage(q, bytes));
  ASSERT_EQ(q.AppDataDescriptions.size(), 1u);
  EXPECT_EQ(0, std::memcmp(q.AppDataDescriptions[0].Tag, "PED\0", 4));
  // Reading gives back the tag and the place but calls no object, so the owner of the data can
  // fetch it from the file later.
  EXPECT_EQ(q.AppDataDescriptions[0].Position, at);
}

// Covers what happens to the project's path: not set by a missing file, set by a good load, and
// kept at the last good file when a later load fails.
TEST_F(ProjectFileTest, LoadFromFileReportsMissingFileAndKeepsPath) {
  TempDir dir;
  ClProject q;
  FakeProgress progress;
  EXPECT_FALSE(q.LoadFromFile(dir / "missing.kfp", &progress));
  EXPECT_TRUE(q.FilePath.empty());
  auto p = MakeProject(1);
  ASSERT_TRUE(p->SaveToFile(dir / "b.kfp", nullptr));
  ASSERT_TRUE(q.LoadFromFile(dir / "b.kfp", &progress));
  EXPECT_EQ(q.FilePath, dir / "b.kfp");
  ClProject logged;
  FakeProgress log;
  ASSERT_TRUE(logged.LoadFromFileLogged(dir / "b.kfp", &log));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("Load Project Successfully!"), std::string::npos);
  testsupport::WriteText(dir / "bad.kfp", "not a project");
  // This project already holds b.kfp, so the failed load has something to lose.
  FakeProgress badLog;
  EXPECT_FALSE(logged.LoadFromFileLogged(dir / "bad.kfp", &badLog));
  EXPECT_EQ(logged.FilePath, dir / "b.kfp");
  ASSERT_FALSE(badLog.lines.empty());
  EXPECT_NE(badLog.lines.back().find("bad.kfp is not a valid Videdariv project file!"), std::string::npos);
}

// Two windows (or two running programs) with one project open: the last save won without a word.
// Each knows whether the file it would replace is still the one it read or last saved.
TEST_F(ProjectFileTest, ASecondWriterKnowsTheFileChangedSinceItWasOpened) {
  TempDir dir;
  const std::string path = dir / "shared.kfp";
  ASSERT_TRUE(MakeProject(1)->SaveToFile(path, nullptr));
  ClProject first, second, logged;
  FakeProgress progress;
  ASSERT_TRUE(first.LoadFromFile(path, &progress));
  ASSERT_TRUE(second.LoadFromFile(path, &progress));
  ASSERT_TRUE(logged.LoadFromFileLogged(path, &progress));
  // The steps build on each other: a step's expectations hold for the file as all the saves up to
  // it have left it.
  struct Step {
    const char* name;
    ClProject* saves;  // the project that saves first, or null
    bool firstChanged, secondChanged, loggedChanged;
  } steps[] = {
      {"all three read the same file", nullptr, false, false, false},
      {"the first saves: the others' file changed", &first, false, true, true},
      {"the second saves over it (its user said yes): the first's changed", &second, true, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.saves) {
      // Nothing was edited, and a resaved project gives the same bytes, so comparing contents
      // alone could miss that the file was replaced.
      ASSERT_TRUE(step.saves->SaveToFile(path, nullptr));
    }
    EXPECT_EQ(first.ChangedSinceOpened(path), step.firstChanged);
    EXPECT_EQ(second.ChangedSinceOpened(path), step.secondChanged);
    // This project does not save at any step, so once the file has been replaced its answer stays
    // true.
    EXPECT_EQ(logged.ChangedSinceOpened(path), step.loggedChanged);
  }
  // Another file, a file gone, a project never saved: nothing to lose.
  EXPECT_FALSE(first.ChangedSinceOpened(dir / "other.kfp"));
  // With the file gone, a save would not overwrite anybody's work, so there is nothing to warn
  // about.
  std::filesystem::remove(path);
  EXPECT_FALSE(first.ChangedSinceOpened(path));
  EXPECT_FALSE(ClProject().ChangedSinceOpened(path));
}

// Makes a save fail in two ways, once while writing and once before a file can be created, and
// checks that the user keeps the old file, the modified mark and a clean folder.
TEST_F(ProjectFileTest, FailedSaveLeavesOldFileByteIdentical) {
  struct Row {
    const char* name;
    bool readOnlyFolder;
  } rows[] = {{"disk full part-way", false}, {"read-only folder", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.readOnlyFolder && geteuid() == 0) continue;  // permissions do not bind root
    TempDir dir;
    const std::string path = dir / "keep.kfp";
    auto p = MakeProject(1);
    ASSERT_TRUE(p->SaveToFile(path, nullptr));
    const std::vector<uint8_t> old = testsupport::ReadBytes(path);
    // An edit, so that the new image differs from the old file and a partly written one could not
    // pass as the old.
    p->Comments = "changed";
    p->IsModified = true;
    FakeProgress progress;
    bool saved;
    if (row.readOnlyFolder) {
      // Without write permission on the folder no temporary file can be created in it. The
      // permission comes back right after the save, before the checks and the removal of the
      // folder.
      chmod(dir.Path().c_str(), 0500);
      saved = p->SaveToFile(path, &progress);
      chmod(dir.Path().c_str(), 0700);
    } else {
      // Half the old size lets the write begin and then fail, as a full disk would. The limit ends
      // with this block, so it does not affect later writes.
      testsupport::ScopedFileSizeLimit limit(old.size() / 2);
      saved = p->SaveToFile(path, &progress);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(p->IsModified);
    EXPECT_EQ(testsupport::ReadBytes(path), old);
    // The one entry left is keep.kfp itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
  }
  // A folder in the way of the file is refused and left alone.
  TempDir dir;
  auto p = MakeProject(0);
  std::filesystem::create_directory(dir / "folder.kfp");
  EXPECT_FALSE(p->SaveToFile(dir / "folder.kfp", nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.kfp"));
}

// A read-only project is left as it was and named in the refusal, as the settings file is;
// the same file made writable again saves.
TEST_F(ProjectFileTest, AReadOnlyProjectIsRefusedByName) {
  TempDir dir;
  const std::string path = dir / "p.kfp";
  auto p = MakeProject(1);
  ASSERT_TRUE(p->SaveToFile(path, nullptr));
  const std::vector<uint8_t> old = testsupport::ReadBytes(path);
  // The folder stays writable, so renaming a new file over this one would succeed in spite of its
  // mode. The save has to look at the file's own permission.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  p->Comments = "changed";
  p->IsModified = true;
  // Static so that the lambda below can use it without a capture. It outlives the test, hence the
  // clear before use in case the test runs again in one process.
  static std::vector<std::string> shown;
  shown.clear();
  MessageBoxHook previous = SetMessageBoxHook([](const std::string& text, const std::string&, int) {
    shown.push_back(text);
    return MsgBox::kIdOk;
  });
  EXPECT_FALSE(p->SaveToFile(path, nullptr));
  // The hook is shared by the whole process, so the old one is put back before anything is
  // checked.
  SetMessageBoxHook(previous);
  EXPECT_EQ(shown, std::vector<std::string>{"Cannot write to file " + path + "!"});
  EXPECT_TRUE(p->IsModified);
  EXPECT_EQ(testsupport::ReadBytes(path), old);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The refusal must not loosen the mode either.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_TRUE(p->SaveToFile(path, nullptr));
}

// Hidden temporary files beside path: what saves of it leave.
int TemporariesBeside(const std::string& path) {
  // For p.kfp the prefix is ".p.kfp.". The user's copy ".p.kfp.backup" begins with it too, so the
  // count below leaves it out by its full name.
  const std::string prefix = "." + std::filesystem::path(path).filename().string() + ".";
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    count += e.path().filename().string().rfind(prefix, 0) == 0 && e.path().filename() != ".p.kfp.backup";
  return count;
}

// A save killed part-way (here a child that dies before its commit) leaves its temporary file,
// as large as the project; opening the project removes it, and leaves the user's hidden copy.
TEST_F(ProjectFileTest, OpeningAProjectRemovesWhatAKilledSaveLeft) {
  // Both ways of opening a project have to clean up, so the same scene is set once for each.
  for (const bool logged : {false, true}) {
    SCOPED_TRACE(logged ? "opened by the batch upload" : "opened by the user");
    TempDir dir;
    const std::string path = dir / "p.kfp";
    auto p = MakeProject(1);
    ASSERT_TRUE(p->SaveToFile(path, nullptr));
    testsupport::WriteText(dir / ".p.kfp.backup", "the user's own copy");
    const std::vector<uint8_t> image = testsupport::ReadBytes(path);
    // A child process stands in for the killed save, because its end without a commit cannot be
    // staged in the test's own process: the file object's destructor would run there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileIO::AtomicFile file;
      std::string error;
      // The child makes no test assertions. If it cannot open the file, the parent notices because
      // it counts no temporary file.
      if (file.Open(path, error)) file.Append(image);
      ::_exit(0);  // killed before the commit: no destructor runs
    }
    int status = 0;
    // Waits until the child is gone, so that its temporary file is finished and no longer in use
    // when the project is opened.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that there is something to remove; otherwise the count of 0 after the load would mean
    // nothing.
    ASSERT_EQ(TemporariesBeside(path), 1);
    ClProject q;
    FakeProgress progress;
    ASSERT_TRUE(logged ? q.LoadFromFileLogged(path, &progress) : q.LoadFromFile(path, &progress));
    EXPECT_EQ(TemporariesBeside(path), 0);
    EXPECT_EQ(testsupport::ReadText(dir / ".p.kfp.backup"), "the user's own copy");
    // The project itself is still the last complete save.
    EXPECT_EQ(testsupport::ReadBytes(path), image);
  }
}

// A message box hook for tests in which no box may appear: showing one fails the test with its
// text, and the return value merely lets the caller go on.
int RecordMessageBox(const std::string& text, const std::string&, int) {
  ADD_FAILURE() << "message box shown: " << text;
  return 0;
}

// A link that names itself cannot be saved into: that is a file that cannot be created, not a
// full disk, and the user is not told to free disk space.
TEST_F(ProjectFileTest, ASaveThroughALinkLoopIsNotAFullDisk) {
  TempDir dir;
  // A relative target is looked up in the link's own folder, so the link leads back to itself and
  // opening it fails however much room the disk has.
  std::filesystem::create_symlink("loop.kfp", dir / "loop.kfp");
  auto p = MakeProject(1);
  FakeProgress progress;
  const MessageBoxHook before = SetMessageBoxHook(RecordMessageBox);
  EXPECT_FALSE(p->SaveToFile(dir / "loop.kfp", &progress));
  SetMessageBoxHook(before);
  ASSERT_FALSE(progress.lines.empty());
  EXPECT_NE(progress.lines.back().find("Cannot create project file!"), std::string::npos) << progress.lines.back();
  // The link must not be replaced by a regular file either.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop.kfp"));
}

// With the setting on, a save also writes the run's settings as text beside the project, named
// after it without its extension: run1.kfp gives run1_RunWizardSettings.ini.
TEST_F(ProjectFileTest, RunSettingsExportBesideTheProject) {
  TempDir dir;
  auto p = MakeProject(1);
  p->DoRawDataCorrect = 1;
  // The text numbers the coefficients from 1, so index 1 appears as rawDataCoef_2 below.
  p->RawDataCoef[1] = 1.5f;
  const bool keep = FragConfig.SaveRunWizardToIniFile;
  FragConfig.SaveRunWizardToIniFile = true;
  ASSERT_TRUE(p->SaveToFile(dir / "run1.kfp", nullptr));
  FragConfig.SaveRunWizardToIniFile = keep;
  const std::string ini = testsupport::ReadText(dir / "run1_RunWizardSettings.ini");
  EXPECT_NE(ini.find("TemplateName=Identifiler run"), std::string::npos);
  EXPECT_NE(ini.find("PanelType=TestPanel"), std::string::npos);
  EXPECT_NE(ini.find("SizeType=GS500"), std::string::npos);
  // The dye index 4 that MakeProject sets is written by its name.
  EXPECT_NE(ini.find("StandardColor=Orange"), std::string::npos);
  EXPECT_NE(ini.find("rawDataCoef_2=1.5"), std::string::npos);
}

// Settings values that are stored scaled or corrected when read back.
TEST_F(ProjectFileTest, SettingsCorrectionsOnReading) {
  struct Row {
    const char* name;
    void (*change)(ClProject&);
    bool (*check)(const ClProject&);
  } rows[] = {
      {"PeakCountPercent 250 reads 100", [](ClProject& p) { p.Options.PeakCountPercent = 250; },
       [](const ClProject& p) { return p.Options.PeakCountPercent == 100; }},
      {"PeakCountPercent -3 reads 0", [](ClProject& p) { p.Options.PeakCountPercent = -3; },
       [](const ClProject& p) { return p.Options.PeakCountPercent == 0; }},
      {"MaxIntensity 0 reads 32760", [](ClProject& p) { p.Options.MaxIntensity = 0; },
       [](const ClProject& p) { return p.Options.MaxIntensity == 32760; }},
      {"MinIntensity -1 reads 500", [](ClProject& p) { p.Options.MinIntensity = -1; },
       [](const ClProject& p) { return p.Options.MinIntensity == 500; }},
      {"marker MinIntensity 20 reads the project's", [](ClProject& p) {
         // 321 is an unusual number, so finding it in the marker shows that it came from this
         // project's options and not from a fixed default.
         p.Options.MinIntensity = 321;
         p.Panel.Loci.GetAt(0)->MinIntensity = 20;
       },
       [](const ClProject& p) { return p.Panel.Loci.GetAt(0)->MinIntensity == 321; }},
      {"marker TwoBpFilterLeftRatio 1.5 reads 0.5", [](ClProject& p) { p.Panel.Loci.GetAt(0)->TwoBpFilterLeftRatio = 1.5f; },
       [](const ClProject& p) { return p.Panel.Loci.GetAt(0)->TwoBpFilterLeftRatio == 0.5f; }},
      {"Parabolic 0.1234567 rounds to 0.1235", [](ClProject& p) { p.Parabolic = 0.1234567; },
       [](const ClProject& p) { return std::abs(p.Parabolic - 0.1235) < 1e-12; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto p = MakeProject(1);
    row.change(*p);
    ClProject q;
    ASSERT_TRUE(ReadImage(q, Image(*p)));
    EXPECT_TRUE(row.check(q));
  }
  EXPECT_EQ(ScaledCoefficient(0.33), 3300);  // truncation would give 3299
  // A negative coefficient has to keep its sign and its full size when scaled.
  EXPECT_EQ(ScaledCoefficient(-0.25), -2500);
}

// A file may hold more marker records than its panel has markers. The extra ones must still be
// read past, or whatever follows in the file would be taken from the wrong place.
TEST_F(ProjectFileTest, LocusRecordsBeyondThePanelAreSkipped) {
  auto p = MakeProject(0);
  ClByteWriter out(En_ByteOrder::Little);
  out.U16(3);  // three records for a panel of two markers
  for (int i = 0; i < 3; ++i) {
    // The four fields take 1 + 4 + 1 + 4 = 10 bytes, and zeros fill the record up to its 48.
    out.U8(0);
    out.F32(1.0f);
    out.U8(0);
    // Gives the records 7, 8 and 9. The two markers must receive 7 and 8, and 9 must not end up
    // anywhere.
    out.I32(7 + i);
    out.Zeros(48 - 10);
  }
  const std::vector<uint8_t> bytes = out.Take();
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  // 0 means that the section was known and handled; the last line of the test shows -1 for a tag
  // this reader does not handle.
  EXPECT_EQ(ReadSettingsSection(*p, in, "LOCU", 0), 0);
  EXPECT_TRUE(in.Ok());
  // Nothing is left over, so the third record was consumed although it had no marker to go to.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(p->Panel.Loci.GetAt(0)->PlusAMethod, 7);
  EXPECT_EQ(p->Panel.Loci.GetAt(1)->PlusAMethod, 8);
  EXPECT_EQ(ReadSettingsSection(*p, in, "PED", 0), -1);
}

// A hand-built file of an older layout: 16-bit matrices, no run information, no directory.
std::vector<uint8_t> OldStyleFile(uint16_t version, int32_t matrixFormat, int16_t enhancedSmooth) {
  ClByteWriter out(En_ByteOrder::Little);
  St_ProjectFileHeader header;
  // Version and matrix format are set separately, because the reader has to take the width of the
  // matrix values from the format field and not from the version.
  header.Version = version;
  header.MatrixFormat = matrixFormat;
  header.Write(out);
  // This number and the 260 zeros are the 264 bytes between the header and the sample count.
  out.I32(3);
  out.Zeros(260);
  out.I32(2);
  for (int k = 0; k < 2; ++k) {
    WriteShortString(out, "old" + std::to_string(k) + ".fsa");
    WriteShortString(out, "");
    WriteShortString(out, "");
    WriteShortString(out, "");
    // One row and two columns, so the two values below are the entire raw matrix.
    out.I32(1);
    out.I32(2);
    if (matrixFormat) {
      out.F32(60000.0f);
      out.F32(7.0f);
    } else {
      // 60000 does not fit a signed 16-bit number; read as one it would come back as -5536.
      out.U16(60000);
      out.U16(7);
    }
    out.I32(0);
    out.I32(2);
    // The two later stages are empty matrices with no scan range.
    for (int stage = 0; stage < 2; ++stage) {
      out.I32(0);
      out.I32(0);
      out.I32(-1);
      out.I32(-1);
      out.I32(0);  // size peaks
    }
    out.I32(0);  // allele peaks
    out.I32(0);  // sizing points
    St_SizingState state;
    state.Quality = 85;
    // A score of 0 beside a quality of 85 stands for a file without the score; the test expects
    // the reader to use the quality, 85, in its place.
    state.RawMatchScore = 0;
    state.Disabled = 1;
    state.Write(out);  // no "SMPL": the next record follows directly
  }
  St_ProjectSettings settings;
  // The settings are written in the current layout by the real writer, and older versions are then
  // made from them by cutting bytes out.
  settings.Options.EnhancedSmooth = enhancedSmooth;
  settings.Panel.PanelName = "Old";
  ClLocus* marker = settings.Panel.Loci.Add(new ClLocus("TH01", 1, 1));
  // The marker comment tells whether the cut below took the right 64 bytes.
  std::strcpy(marker->MarkerComments, "note");
  ClByteWriter block(En_ByteOrder::Little);
  WriteProjectSettings(block, settings);
  std::vector<uint8_t> bytes = block.Take();
  // Before 290 a marker carries no comment block: template 64, panel head 81, marker head 85.
  constexpr size_t kComments = 64 + 81 + 85;
  // 64 + 81 + 85 = 230, so bytes 230 to 293 go. A wrong start or length would shift the fields
  // behind the panel, which the check of StdColor would notice.
  if (version < 290) bytes.erase(bytes.begin() + kComments, bytes.begin() + kComments + 64);
  out.Raw(bytes);
  WriteShortString(out, "");
  // The file ends here without an edit history directory, which the reader must accept for such
  // files.
  return out.Take();
}

// The versions sit on both sides of each change in the format. The file always stores 1 for
// EnhancedSmooth and for Disabled; the first counts from version 100 on, the second from 287, and
// below that both are read as 0.
TEST_F(ProjectFileTest, OlderVersionsAndLayouts) {
  struct Row {
    uint16_t version;
    int32_t matrixFormat;
    bool loads;
    int16_t enhancedSmooth;
    uint8_t disabled;
  } rows[] = {
      {90, 1, false, 0, 0}, {91, 0, true, 0, 0},  {99, 1, true, 0, 0},  {100, 1, true, 1, 0},
      {286, 0, true, 1, 0}, {287, 1, true, 1, 1}, {289, 1, true, 1, 1}, {290, 1, true, 1, 1},
      {291, 0, true, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    ClProject q;
    // Both matrix formats appear among the old and the new versions, 91 and 291 with 16-bit
    // values, so the format field alone must decide.
    ASSERT_EQ(ReadImage(q, OldStyleFile(row.version, row.matrixFormat, 1)), row.loads);
    if (!row.loads) continue;
    ASSERT_EQ(q.Samples.GetCount(), 2);
    // The second sample is checked because it is in place only if the first one was read to its
    // exact end.
    const ClSample& s = *q.Samples.GetAt(1);
    EXPECT_EQ(s.FilePath, "old1.fsa");
    EXPECT_EQ(s.RawData.Data.At(0, 0), 60000.0f);
    EXPECT_EQ(s.RawData.Data.At(0, 1), 7.0f);
    EXPECT_EQ(s.SizingState.RawMatchScore, 85);
    EXPECT_TRUE(s.Info.SampleName.empty());
    EXPECT_EQ(q.Options.EnhancedSmooth, row.enhancedSmooth);
    EXPECT_EQ(s.SizingState.Disabled, row.disabled);
    EXPECT_EQ(q.DoLargeSizeModify, 0);  // no directory: reset
    ASSERT_EQ(q.Panel.Loci.GetCount(), 1);
    EXPECT_STREQ(q.Panel.Loci.GetAt(0)->MarkerTitle, "TH01");
    EXPECT_STREQ(q.Panel.Loci.GetAt(0)->MarkerComments, row.version >= 290 ? "note" : "");
    EXPECT_EQ(q.StdColor, 0);  // the fields after the panel line up in both layouts
  }
}

// Writes several edit history sections into one buffer, noting where each begins, and hands them
// to ReadEditHistory one at a time by tag and position, as the directory would.
TEST_F(ProjectFileTest, EditHistorySections) {
  ClSample s;
  FillSample(s, 2);
  ClByteWriter out(En_ByteOrder::Little);
  const size_t satr = out.Size();
  out.U32(4);
  // The raw stage stores single scans. A run is joined and widened by one on both sides: 100, 101,
  // 102 become 99 to 103, and the lone 200 becomes 199 to 201.
  for (int32_t scan : {100, 101, 102, 200}) out.I32(scan);
  const size_t prsn = out.Size();
  out.U16(2);
  // The sample has three peaks, so index 7 is out of range. The list still has to be read past for
  // peak 0's list to be found.
  out.U16(7);  // no such peak: its list is dropped
  WriteU16List(out, {ReasonLowIntensity});
  out.U16(0);
  WriteU16List(out, {ReasonBinConflict, ReasonIHE});
  const size_t shfr = out.Size();
  // One offset per dye of this five-dye sample.
  for (float v : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) out.F32(v);
  const size_t cut = out.Size();
  out.U32(1000);  // a range count the bytes cannot hold
  const std::vector<uint8_t> bytes = out.Take();

  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  // Kept to show that reading the offsets does not add them to the traces a second time.
  const float before = s.RawData.Data.At(0, 0);
  ClSample::ReadEditHistory(in, s, "SATR", static_cast<int32_t>(satr));
  EXPECT_EQ(s.RawData.SaturatedRanges, (std::vector<St_Point>{{99, 103}, {199, 201}}));
  ClSample::ReadEditHistory(in, s, "PRSN", static_cast<int32_t>(prsn));
  // Peak 0 started without reasons, so these two came from the section.
  EXPECT_EQ(s.AlleleData.AllelePeaks.GetAt(0)->QualityReasons,
            (std::vector<uint16_t>{ReasonBinConflict, ReasonIHE}));
  ClSample::ReadEditHistory(in, s, "SHFR", static_cast<int32_t>(shfr));
  EXPECT_EQ(s.RawData.Offsets[4], 5.0f);
  EXPECT_EQ(s.RawData.Data.At(0, 0), before);  // the stored traces hold their offsets already
  // An unknown tag is passed over without an error, so a file with further sections stays
  // readable.
  ClSample::ReadEditHistory(in, s, "XXXX", 0);
  EXPECT_TRUE(in.Ok());
  // The count of 1000 is the last thing in the buffer, so no range can follow it. The read has to
  // fail before it touches the ranges the sample already has.
  ClSample::ReadEditHistory(in, s, "STPR", static_cast<int32_t>(cut));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(s.AlleleData.SaturatedRanges, (std::vector<St_Point>{{30, 31}, {40, 44}}));
}

// A possible pull-up is stored in two sections: the reason with its peak, and the source dye and
// ratio in records of their own. The peak gets its source back by matching dye and position.
TEST_F(ProjectFileTest, AClosePullUpCallKeepsItsSourceAndRatio) {
  auto p = MakeProject(2);
  ClAlleleData& stage = p->Samples.GetAt(1)->AlleleData;
  St_AllelePeak* called = stage.AllelePeaks.GetAt(2);
  called->QualityReasons = {ReasonLO, ReasonPossiblePullup};
  called->PullUpSource = 0;
  called->PullUpRatio = 0.27f;
  // The first record matches the called peak, dye 2 at 1522. The second has no peak at all and
  // must be kept as well, or a resave would lose it.
  stage.PossiblePullUps = {{2, called->SizeTenths, 0, 0.27f}, {3, 900, 1, 0.5f}};
  const std::vector<uint8_t> bytes = Image(*p);
  ClProject q;
  ASSERT_TRUE(ReadImage(q, bytes));
  const ClAlleleData& read = q.Samples.GetAt(1)->AlleleData;
  ASSERT_EQ(read.PossiblePullUps.size(), 2u);
  EXPECT_EQ(read.PossiblePullUps[1].Dye, 3);
  EXPECT_EQ(read.PossiblePullUps[1].Position, 900);
  EXPECT_EQ(read.PossiblePullUps[1].SourceDye, 1);
  EXPECT_FLOAT_EQ(read.PossiblePullUps[1].Ratio, 0.5f);
  const St_AllelePeak* peak = read.AllelePeaks.GetAt(2);
  EXPECT_EQ(peak->QualityReasons, (std::vector<uint16_t>{ReasonLO, ReasonPossiblePullup}));
  // Dye 0 is a real source, to be told from -1, which means that no source is known.
  EXPECT_EQ(peak->PullUpSource, 0);
  EXPECT_FLOAT_EQ(peak->PullUpRatio, 0.27f);
  EXPECT_TRUE(q.Samples.GetAt(0)->AlleleData.PossiblePullUps.empty());
  EXPECT_EQ(FirstDifference(Image(q), bytes), -1);

  // The records may come before the reasons; a reason without its record names no source.
  ClSample s;
  FillSample(s, 2);
  ClByteWriter out(En_ByteOrder::Little);
  // One record: dye 2, position 1522, source dye 1, ratio 0.4.
  out.U32(1);
  out.I32(2);
  out.I32(1522);
  out.I32(1);
  out.F32(0.4f);
  const size_t prsn = out.Size();
  // Two peaks get the reason, number 2 and number 1. Peak 1 is dye 1 at 1512, which the record
  // does not match.
  out.U16(2);
  out.U16(2);
  WriteU16List(out, {ReasonPossiblePullup});
  out.U16(1);
  WriteU16List(out, {ReasonPossiblePullup});
  const std::vector<uint8_t> history = out.Take();
  ClByteReader in(history.data(), history.size(), En_ByteOrder::Little);
  // Read before the reasons, so at this moment no peak carries the pull-up reason yet; the source
  // has to be filled in when the reasons arrive.
  ClSample::ReadEditHistory(in, s, "PUPS", 0);
  ClSample::ReadEditHistory(in, s, "PRSN", static_cast<int32_t>(prsn));
  ASSERT_TRUE(in.Ok());
  EXPECT_EQ(s.AlleleData.AllelePeaks.GetAt(2)->PullUpSource, 1);
  EXPECT_FLOAT_EQ(s.AlleleData.AllelePeaks.GetAt(2)->PullUpRatio, 0.4f);
  // No record fits this peak, so its source stays unknown and its text below names none.
  EXPECT_EQ(s.AlleleData.AllelePeaks.GetAt(1)->PullUpSource, -1);
  EXPECT_EQ(QualityReasonText(*s.AlleleData.AllelePeaks.GetAt(1), ReasonPossiblePullup), "possible pull-up");

  // A count the bytes cannot hold fails the read and keeps the records there were.
  ClByteWriter bad(En_ByteOrder::Little);
  // A count and nothing after it.
  bad.U32(1000);
  const std::vector<uint8_t> damaged = bad.Take();
  ClByteReader cut(damaged.data(), damaged.size(), En_ByteOrder::Little);
  ClSample::ReadEditHistory(cut, s, "PUPS", 0);
  EXPECT_TRUE(cut.Failed());
  EXPECT_EQ(s.AlleleData.PossiblePullUps.size(), 1u);
}

// A directory entry names the sample it belongs to. An entry for a sample that is not there must
// be dropped, and not given to another sample or used as an index.
TEST_F(ProjectFileTest, DirectoryEntryOfAMissingSampleIsIgnored) {
  auto p = MakeProject(3);
  // Without a group of its own, the last sample would show one that was wrongly handed to it.
  p->Samples.GetAt(2)->GroupInfo = St_GroupInfo{};
  std::vector<uint8_t> bytes = Image(*p);
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  in.Seek(16);
  const int32_t directory = in.I32();
  // Re-own sample 0's first entry ("GRUP") to sample 5.
  const size_t entry = directory + 12 + 9 * 12;
  // Confirms the computed place before a byte is changed; a new settings entry would move it and
  // stop the test here.
  ASSERT_EQ(0, std::memcmp(bytes.data() + entry + 4, "GRUP", 4));
  // The entry begins with the sample's index, low byte first, so one byte is enough. With three
  // samples, 5 is out of range.
  bytes[entry] = 5;
  ClProject q;
  ASSERT_TRUE(ReadImage(q, bytes));
  // Sample 0 lost its entry, so it reads back without its group.
  EXPECT_EQ(q.Samples.GetAt(0)->GroupInfo, St_GroupInfo{});
  EXPECT_EQ(q.Samples.GetAt(2)->GroupInfo, St_GroupInfo{});
}

TEST_F(ProjectFileTest, SaveAndReopenAreTheIdentity) {
  // Offsets, rounded coefficients and fixed ranges: a second round trip changes nothing.
  auto p = MakeProject(2);
  // A fixed range instead of the automatic one is the setting that a read passes on to the
  // samples.
  p->Options.AutoRawDataRange = 0;
  p->Options.ValidDataStart = 5;
  p->Options.ValidDataEnd = 30;
  std::vector<uint8_t> bytes = Image(*p);
  // The first round may change the image; the second and third must give back exactly the bytes
  // they read.
  for (int round = 0; round < 3; ++round) {
    ClProject q;
    ASSERT_TRUE(ReadImage(q, bytes));
    std::vector<uint8_t> again = Image(q);
    if (round > 0) {  // the first read hands the fixed range to the samples
      EXPECT_EQ(FirstDifference(again, bytes), -1);
    }
    // The next round reads what this one wrote, so small drifts would add up and show.
    bytes = std::move(again);
  }
}

// A file read in place can change between the proof and the load. A save renames its new file
// over the path, and the load still reads the file it opened; another program rewriting the
// file in place fails the second pass, which then leaves no half-read samples behind and the
// project's settings and the program's state as they were.
TEST_F(ProjectFileTest, AFileChangedBetweenThePassesIsReadWholeOrRefusedCleanly) {
  // Runs a change to the file at an exact moment. Each pass of the reader begins at offset 0, so
  // the second read from there is the start of the second pass, and the hook runs before that pass
  // has seen a byte.
  struct HookedFile : ClFileSource {
    std::function<void()> beforeSecondPass;
    int starts = 0;
    size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
      if (offset == 0 && ++starts == 2 && beforeSecondPass) beforeSecondPass();
      return ClFileSource::ReadAt(offset, dst, count);
    }
  };
  TempDir dir;
  const std::string path = dir / "p.kfp";
  const std::vector<uint8_t> image = Image(*MakeProject(2));
  // A read from memory cannot be disturbed, so its result is what an undisturbed load has to give.
  ClProject fromMemory;
  ASSERT_TRUE(ReadImage(fromMemory, image));
  const std::vector<uint8_t> loaded = Image(fromMemory);
  auto other = MakeProject(1);
  other->Comments = "another project";
  auto overwrite = [&](off_t at, std::vector<uint8_t> bytes) {
    // Opened without truncating, so the bytes change within the same file and the reader that has
    // it open sees them.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  };
  struct Row {
    const char* name;
    std::function<void()> change;
    bool loads;
  } rows[] = {
      {"a save renames a new file over it", [&] { ASSERT_TRUE(other->SaveToFile(path, nullptr)); }, true},
      {"cut in place", [&] { ASSERT_EQ(::truncate(path.c_str(), 2000), 0); }, false},
      {"its version rewritten in place", [&] { overwrite(4, {90, 0}); }, false},
      {"its directory rewritten in place", [&] { overwrite(16, {0xFF, 0xFF, 0xFF, 0x0F}); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    // Written anew for each row, because the row before replaced or damaged the file.
    ASSERT_TRUE(FileIO::WriteAtomically(path, image, error)) << error;
    ClProject q;
    // Values that differ from the file's and from the defaults, so it can be told whether they
    // were kept, replaced or reset.
    q.Comments = "before";
    q.Options.SmoothStrength = 77;
    ClPanel panel;
    panel.PanelName = "Kept";
    q.SetPanel(&panel);
    const int sizeMax = FragConfig.SizeMax;
    const uint16_t version = GetProjectFileVersion();
    HookedFile file;
    ASSERT_TRUE(file.Open(path, error)) << error;
    // Set after opening, so the reader already holds the file when the change comes.
    file.beforeSecondPass = row.change;
    std::string message;
    FakeProgress progress;
    const bool ok = q.ReadFileSource(file, "p.kfp", false, &progress, message);
    // If the reader took more or fewer passes, the change would have come at another moment and
    // the row would prove nothing.
    EXPECT_EQ(file.starts, 2);
    ASSERT_EQ(ok, row.loads) << message;
    if (ok) {
      // The rename gave the path a new file, while the open one still holds the old contents to
      // its end.
      EXPECT_EQ(FirstDifference(Image(q), loaded), -1);
      continue;
    }
    EXPECT_EQ(message, "p.kfp is not a valid Videdariv project file!");
    // The second pass fills the project's samples directly, so a failure there can no longer bring
    // back the old ones and leaves none. The settings are taken over later and are still the old
    // ones.
    EXPECT_EQ(q.Samples.GetCount(), 0);
    EXPECT_TRUE(q.Comments.empty());
    EXPECT_EQ(q.Options.SmoothStrength, 77);
    EXPECT_EQ(q.Panel.PanelName, "Kept");
    // The pointer must lead to the project's own panel and not to one that was read and thrown
    // away.
    EXPECT_EQ(q.CurrentPanel, &q.Panel);
    EXPECT_EQ(FragConfig.SizeMax, sizeMax);
    EXPECT_EQ(GetProjectFileVersion(), version);
  }
}

// The main window's open: a check, then a load given the check's stamp. While the file bears that
// stamp the load reads it once, straight into the project; a file replaced or rewritten since the
// check is proved again, so a damaged one leaves the project as it was.
TEST_F(ProjectFileTest, ALoadTrustsACheckOnlyForTheFileItChecked) {
  TempDir dir;
  const std::string path = dir / "p.kfp";
  const std::vector<uint8_t> image = Image(*MakeProject(2));
  const std::vector<uint8_t> before = Image(*MakeProject(3));
  auto other = MakeProject(1);
  auto rewriteVersion = [&] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Overwrites the version word at offset 4 with 90, which is too old to load. The file's size
    // stays the same.
    const uint8_t tooOld[2] = {90, 0};
    EXPECT_EQ(::pwrite(fd, tooOld, 2, 4), 2);
    ::close(fd);
  };
  struct Row {
    const char* name;
    std::function<void(std::filesystem::file_time_type checked)> change;
    int samples;  // after the load; -1: refused
    bool untouched;  // a refusal left the project's samples as they were
  } rows[] = {
      {"unchanged", [](auto) {}, 2, false},
      {"replaced by a save", [&](auto) { ASSERT_TRUE(other->SaveToFile(path, nullptr)); }, 1, false},
      {"rewritten in place later",
       [&](auto checked) {
         rewriteVersion();
         // Setting the time a full second later makes the stamp differ however coarse the file
         // system's clock is.
         std::filesystem::last_write_time(path, checked + std::chrono::seconds(1));
       },
       -1, true},
      // Bytes changed without a trace in the stamp are not read twice: the load alone refuses them.
      {"rewritten in place under the same stamp",
       [&](auto checked) {
         rewriteVersion();
         // Size and time are now those of the check, so the stamp cannot tell that the bytes
         // changed.
         std::filesystem::last_write_time(path, checked);
       },
       -1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error, message;
    ASSERT_TRUE(FileIO::WriteAtomically(path, image, error)) << error;
    St_FileStamp stamp;
    ASSERT_TRUE(ClProject::CheckFile(path, message, nullptr, &stamp)) << message;
    EXPECT_EQ(stamp.Size, image.size());
    // The row gets the file's time as it was at the check, so it can move it on or put it back.
    row.change(std::filesystem::last_write_time(path));
    ClProject q;
    ASSERT_TRUE(ReadImage(q, before));
    FakeProgress progress;
    const bool ok = q.LoadFromFile(path, &progress, &stamp);
    EXPECT_EQ(ok, row.samples >= 0);
    if (ok) {
      EXPECT_EQ(q.Samples.GetCount(), row.samples);
      EXPECT_EQ(q.FilePath, path);
    } else {
      // When the file is proved again the damage is found before the project is touched, and its 3
      // samples remain. Loaded straight, the samples are already gone when the damage shows, which
      // leaves 0.
      EXPECT_EQ(q.Samples.GetCount(), row.untouched ? 3 : 0);
      EXPECT_TRUE(q.FilePath.empty());
    }
  }
  // A stamp that passed no check proves nothing.
  std::string message;
  St_FileStamp stamp;
  EXPECT_FALSE(ClProject::CheckFile(dir / "missing.kfp", message, nullptr, &stamp));
  // A failed check has to leave the stamp empty, so that it cannot match a file later.
  EXPECT_EQ(stamp, St_FileStamp());
}

// Real samples: the Identifiler plate as loaded from its trace files.
class RealProjectFile : public ProjectFileTest {
 protected:
  static std::vector<std::string> PlateFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("osiris/identifiler-3100")))
      if (e.path().extension() == ".fsa") files.push_back(e.path().string());
    // The order in which a folder is listed is not defined; sorting gives the samples the same
    // order on every machine.
    std::sort(files.begin(), files.end());
    return files;
  }
  // Returns null if the import fails, which the tests check before they use the project.
  static std::unique_ptr<ClProject> LoadPlate() {
    auto p = std::make_unique<ClProject>();
    std::vector<int> status;
    FakeProgress progress;
    if (!p->ImportSampleFiles(PlateFiles(), status, &progress)) return nullptr;
    return p;
  }
  // Sized against the GS500 fragments and called.
  static void ProcessPlate(ClProject& p) {
    ClSizeStandard standard;
    standard.name = "GS500";
    standard.dyeIndex = 4;
    standard.sizes = {75, 100, 139, 150, 160, 200, 250, 300, 340, 350, 400, 450, 490, 500};
    // Switches all 14 sizes on, with as many flags as there are sizes.
    standard.flags.assign(standard.sizes.size(), 1);
    p.SetSizeStandard(&standard);
    FakeProgress run;
    ASSERT_TRUE(p.RunStep(0, 1, &run));
  }
};

// The round trip on measured data: eleven processed samples are saved, loaded and saved again
// through real files.
TEST_F(RealProjectFile, PlateRoundTrip) {
  auto p = LoadPlate();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->Samples.GetCount(), 11);
  ProcessPlate(*p);
  size_t peaks = 0;
  for (ClSample* s : p->Samples.GetVector()) peaks += s->AlleleData.AllelePeaks.GetCount();
  // Guards against an empty comparison: if calling found nothing, the peak lists would be equal
  // without proving anything.
  EXPECT_GT(peaks, 100u);
  TempDir dir;
  ASSERT_TRUE(p->SaveToFile(dir / "plate.kfp", nullptr));
  // The save streams megabytes through a small buffer: the file must be the image built whole.
  EXPECT_EQ(testsupport::ReadBytes(dir / "plate.kfp"), Image(*p));
  ClProject q;
  FakeProgress progress;
  ASSERT_TRUE(q.LoadFromFile(dir / "plate.kfp", &progress));
  ASSERT_EQ(q.Samples.GetCount(), 11);
  for (int k = 0; k < 11; ++k) {
    SCOPED_TRACE(k);
    ExpectSamplesEqual(*p->Samples.GetAt(k), *q.Samples.GetAt(k));
    EXPECT_EQ(q.Samples.GetAt(k)->Info.Well, p->Samples.GetAt(k)->Info.Well);
    EXPECT_EQ(q.Samples.GetAt(k)->FileType, TraceFileAbif);
  }
  ASSERT_TRUE(q.SaveToFile(dir / "again.kfp", nullptr));
  // The second file is written from what was read from the first, so equal bytes mean that nothing
  // was lost on the way through the disk.
  EXPECT_EQ(testsupport::ReadBytes(dir / "again.kfp"), testsupport::ReadBytes(dir / "plate.kfp"));
}

// Damages a good file in a thousand ways and reads each copy both from memory and through a small
// window. A copy may be refused or read, but both readers must agree and a refusal must leave the
// project as it was.
TEST_F(RealProjectFile, DamagedCopiesAreRefusedOrReadWithoutHarm) {
  auto p = LoadPlate();
  ASSERT_TRUE(p);
  // Two samples keep the copies small enough to read a thousand times.
  while (p->Samples.GetCount() > 2) p->Samples.RemoveAt(p->Samples.GetCount() - 1);
  ProcessPlate(*p);
  // Adds a peak with a reason and a saturated range by hand, so the edit history surely has such
  // sections to damage.
  p->Samples.GetAt(0)->AlleleData.AllelePeaks.Add(MakePeak(0, 150.0f, "c", {ReasonLO}));
  p->Samples.GetAt(0)->RawData.SaturatedRanges = {{5, 9}};
  const std::vector<uint8_t> good = Image(*p);
  ClProject target;
  ASSERT_TRUE(ReadImage(target, good));
  const std::vector<uint8_t> before = Image(target);
  // Each copy is also read in place through a small window, as a reopen reads it.
  ClProject streamed;
  ASSERT_TRUE(ReadImage(streamed, good));
  // With a window of 7 bytes many values lie across its edge, while the largest holds whole
  // stretches of the file.
  const size_t windows[] = {7, 256, 64 << 10};
  // The fixed seed gives the same copies on each run, so the copy number in a failure can be
  // looked at again.
  std::mt19937 rng(1234);
  // Puts the directory's offset together from the header bytes 16 to 19, low byte first.
  const size_t directory = good[16] | good[17] << 8 | good[18] << 16 | size_t(good[19]) << 24;
  int refused = 0;
  for (int i = 0; i < 1000; ++i) {
    std::vector<uint8_t> copy = good;
    // Kind 0 is cut short, kind 1 damaged in its first 801 bytes, kind 2 near the directory and
    // after it, and kind 3 anywhere.
    const int kind = i % 4;
    if (kind == 0) {
      copy.resize(std::uniform_int_distribution<size_t>(0, good.size() - 1)(rng));
    } else {
      // Flip bits where the structure is: the first records, the settings and the directory.
      for (int f = 0; f < 1 + i % 5; ++f) {
        // The comparison with 3000 keeps the subtraction from wrapping round, since the offset is
        // unsigned.
        const size_t low = kind == 2 && directory > 3000 ? directory - 3000 : 0;
        const size_t high = kind == 1 ? 800 : good.size() - 1;
        const size_t at = std::uniform_int_distribution<size_t>(low, high)(rng);
        copy[at] ^= static_cast<uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(rng));
      }
    }
    std::string message;
    const bool read = target.ReadFileImage(copy, "copy.kfp", false, nullptr, message);
    // The windows change with i % 3 and the kinds with i % 4, so within twelve copies each kind of
    // damage meets each window size.
    testsupport::MemorySource source(copy, windows[i % 3]);
    std::string streamedMessage;
    EXPECT_EQ(streamed.ReadFileSource(source, "copy.kfp", false, nullptr, streamedMessage), read) << "copy " << i;
    EXPECT_EQ(streamedMessage, message) << "copy " << i;
    // Compared for refused copies as well as for read ones, so a damaged copy that loads must load
    // to the same project both ways.
    ASSERT_EQ(Image(streamed), Image(target)) << "copy " << i;
    if (!read) {
      ++refused;
      EXPECT_FALSE(message.empty());
      // Fatal, since a project changed by a refused copy would spoil the comparison for all the
      // copies after it.
      ASSERT_EQ(Image(target), before) << "copy " << i;
    } else if (!ReadImage(target, good) || !ReadImage(streamed, good)) {
      FAIL() << "good image refused after copy " << i;
    }
  }
  // At most 250 of the refusals can be cut files, so at least one copy with flipped bits must have
  // been refused too.
  EXPECT_GT(refused, 250);
}
