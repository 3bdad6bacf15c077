// ClTraceDataExportTest.cpp: the "Output Trace Data" exports on samples built in memory and on a
// real AFLP run: split files and their box, messages in order, the overwrite question, failed
// writes, SCF and KV1 files.
#include "printing/headless/ClTraceDataExport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "printing/headless/TraceSamples.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Tab-separated cells of one line.
std::vector<std::string> Cells(const std::string& line) {
  // A cell is text ended by a tab or by the end of the line, and blank cells are kept.
  // "S001.fsa\t\tS003.fsa\t\t" gives four cells: name, blank, name, blank. No extra blank follows
  // the last tab, because getline finds nothing left to extract there.
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  return cells;
}

// Splits at CR LF pairs and keeps blank lines. Text after the last pair is dropped, so a final
// line that lacks its line end is not counted, and a file with bare LF ends yields no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Sample names on line 3 of a table.
int SamplesInTable(const std::string& path) {
  const std::vector<std::string> lines = Lines(testsupport::ReadText(path));
  // -1 tells a table that is too short to have a name line from one whose name line is blank,
  // which gives 0.
  if (lines.size() < 3) return -1;
  int names = 0;
  // A sample's name stands over its first dye column and the columns of its other dyes are blank,
  // so counting the filled cells counts samples rather than columns.
  for (const std::string& cell : Cells(lines[2])) names += cell.empty() ? 0 : 1;
  return names;
}

// GoogleTest builds a new fixture for each test, so the folder, array and recorded messages start
// empty. scope must be declared after fakes: it is built from them, and members are destroyed in
// reverse order, so it goes while they still exist.
class TraceDataExportTest : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  TempDir dir;
  ClSampleArray array;
};

// The form takes its three targets from the folder of the first sample. A failed sample stays in
// the list but starts unchecked, while the dyes all start checked.
TEST_F(TraceDataExportTest, OpensWithTheFirstSamplesFolderAndChecks) {
  printtest::FillArray(array, 3, 4, 2, dir.Path());
  array.GetAt(1)->SetFailure("bad", true);
  const St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
  EXPECT_EQ(form.outputFile, dir.Path() + "/TraceData.txt");
  EXPECT_EQ(form.scfFolder, dir.Path() + "/");
  EXPECT_EQ(form.kv1Folder, dir.Path() + "/");
  EXPECT_EQ(form.sampleItems, (std::vector<std::string>{"S001.fsa", "S002.fsa", "S003.fsa"}));
  EXPECT_EQ(form.sampleChecked, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(form.dyeItems, (std::vector<std::string>{"Blue", "Green", "Yellow", "Red"}));
  EXPECT_EQ(form.dyeChecked, (std::vector<bool>(4, true)));
  EXPECT_TRUE(form.rawData);
  // The second argument is the stage being shown: 0 opens the form on raw data, 2 does not. An
  // array without samples must still give a form, with an empty file name.
  EXPECT_FALSE(LoadOutputTraceDataForm(array, 2).rawData);
  EXPECT_TRUE(LoadOutputTraceDataForm(ClSampleArray(), 0).outputFile.empty());
}

// The rows pin the split to both sides of its limit. 62 samples of 4 dyes make 248 columns and
// fit, 63 would make 252 and do not; with 5 dyes, 49 samples make 245 and fit, 50 would make 250.
// A sample is not divided between files, so 100 samples of 5 dyes become 49, 49 and 2.
TEST_F(TraceDataExportTest, SplitFilesAndTheirBox) {
  struct Row {
    const char* name;
    int samples, dyes;
    std::vector<std::pair<std::string, int>> files;  // name and samples held
  } rows[] = {
      {"4 dyes, 62 samples", 62, 4, {{"base.txt", 62}}},
      {"4 dyes, 63 samples", 63, 4, {{"base1.txt", 62}, {"base2.txt", 1}}},
      {"5 dyes, 100 samples", 100, 5, {{"base1.txt", 49}, {"base2.txt", 49}, {"base3.txt", 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new folder for each row, so that the file count below sees only what this row exported.
    TempDir out;
    ClSampleArray samples;
    printtest::FillArray(samples, row.samples, row.dyes, 3);
    St_OutputTraceDataForm form = LoadOutputTraceDataForm(samples, 0);
    // The fakes live for the whole test, so messages of the previous row have to go before they
    // are counted again.
    fakes.messages.calls.clear();
    ClTraceDataExport exporter(samples, form);
    ASSERT_TRUE(exporter.ExportTraceText(out / "base.txt"));
    std::string listed;
    for (const auto& [file, count] : row.files) {
      EXPECT_EQ(SamplesInTable(out / file), count) << file;
      // Builds the list expected in the box as it goes: each full path on its own line, in the
      // order of the numbers.
      listed += "\n" + (out / file);
    }
    // Counting the folder's entries also proves that a split export leaves no unnumbered base.txt
    // beside base1.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()),
              static_cast<long>(row.files.size()));
    // A table that fits in one file keeps the plain name and is exported without a box.
    if (row.files.size() == 1) {
      EXPECT_TRUE(fakes.messages.calls.empty());
      continue;
    }
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text,
              std::to_string(row.files.size()) + " trace data files have been successfully exported:" + listed);
    EXPECT_EQ(fakes.messages.calls[0].caption, "Trace Export");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconInformation);
  }
}

// In the filled array a value is 1000 * sample + 100 * dye + point, counted from 0: Green of S003
// at the first point is 2000 + 100 + 0 = 2100. The expected text therefore shows at once whether a
// column came from the wrong sample or dye.
TEST_F(TraceDataExportTest, WritesTheCheckedSamplesAndDyesInListOrder) {
  printtest::FillArray(array, 3, 4, 2);
  St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 1);
  // The unchecked middle sample and the unchecked dyes leave no blank columns behind. Two samples
  // with two dyes give four cells per row, and a tab follows the last cell too.
  form.sampleChecked = {true, false, true};
  form.dyeChecked = {false, true, false, true};
  ClTraceDataExport exporter(array, form);
  ASSERT_TRUE(exporter.ExportTraceText(dir / "t.txt"));
  // The processed stage (+0.4) rounds back to the whole numbers.
  EXPECT_EQ(testsupport::ReadText(dir / "t.txt"),
            "Corvanthiles Allotrace Trace Data Export\r\nSized Data\r\n"
            "S001.fsa\t\tS003.fsa\t\t\r\nGreen\tRed\tGreen\tRed\t\r\n"
            "100\t300\t2100\t2300\t\r\n101\t301\t2101\t2301\t\r\n");
}

// With neither checked, only the sample message appears, which fixes the order: samples are
// checked before dyes, and the first failure ends the export.
TEST_F(TraceDataExportTest, CheckMessagesInOrder) {
  printtest::FillArray(array, 2, 4, 2);
  struct Row {
    const char* name;
    bool anySample, anyDye;
    const char* expected;
  } rows[] = {
      {"neither", false, false, "No sample selected!"},
      {"no sample", false, true, "No sample selected!"},
      {"no dye", true, false, "No dye Selected!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
    form.sampleChecked.assign(2, row.anySample);
    form.dyeChecked.assign(4, row.anyDye);
    fakes.messages.calls.clear();
    EXPECT_FALSE(ClTraceDataExport(array, form).ExportTraceText(dir / "m.txt"));
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, row.expected);
    EXPECT_EQ(fakes.messages.calls[0].caption, "Allotrace");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk);
    // The checks run before the output is created, so a refused export leaves no empty file.
    EXPECT_FALSE(fs::exists(dir / "m.txt"));
  }
}

// Covers both answers to the overwrite question, and a read-only target. The answer decides the
// return value as well: No makes the export return false without a further message.
TEST_F(TraceDataExportTest, AnExistingFileIsReplacedOnlyAfterYes) {
  printtest::FillArray(array, 1, 1, 2);
  const St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
  const std::string path = dir / "old.txt";
  struct Row {
    const char* name;
    int answer;
    bool readOnly;
    bool replaced;
  } rows[] = {
      {"No keeps the file", MsgBox::kIdNo, false, false},
      {"Yes replaces it", MsgBox::kIdYes, false, true},
      {"Yes replaces a read-only file", MsgBox::kIdYes, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::WriteText(path, "old table");
    // The mode is set after the old text is written, since a read-only file could not take that
    // text.
    fs::permissions(path, row.readOnly ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    fakes.messages.calls.clear();
    fakes.messages.answer(row.answer);
    EXPECT_EQ(ClTraceDataExport(array, form).ExportTraceText(path), row.replaced);
    ASSERT_EQ(fakes.messages.calls.size(), 1u) << "only the question, no other message";
    EXPECT_EQ(fakes.messages.calls[0].text, "File " + path + " exists, overwrite it?");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Info");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
    const std::string text = testsupport::ReadText(path);
    // Compares two truth values, so it fails both when a kept file was changed and when a file to
    // be replaced was not.
    EXPECT_EQ(text == "old table", !row.replaced);
    if (row.replaced) {
      // rfind with position 0 can match only at the very start, so this tests for a prefix.
      EXPECT_EQ(text.rfind("Corvanthiles Allotrace Trace Data Export\r\n", 0), 0u);
      // The replacement must be writable by its owner even when the file it replaced was
      // read-only.
      EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
    }
    // Gives write access back whatever the export left, because the next row writes "old table" to
    // the same path.
    fs::permissions(path, fs::perms::owner_all);
  }
  // Only the one file was touched: no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Two rows fail before any data is written and one fails in the middle. In each case the last
// message gives the reason, and what was in the folder before must still be there unchanged.
TEST_F(TraceDataExportTest, FailedWritesSayFailedAndLeaveNoHalfFile) {
  // 500 points of 8 columns, with at least a digit and a tab per cell, come to 8000 bytes or more,
  // far above the 100-byte limit used below. A small table might fit and not fail.
  printtest::FillArray(array, 2, 4, 500);
  const St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
  testsupport::WriteText(dir / "plain-file", "x");
  testsupport::WriteText(dir / "kept.txt", "kept");
  struct Row {
    const char* name;
    std::string path;
    bool fullDisk;
    int answer;
    std::string why;  // the line after "Failed to write file!"
  } rows[] = {
      {"folder is a file", dir / "plain-file/t.txt", false, 0,
       "Cannot create a temporary file for '" + dir / "plain-file/t.txt" + "': Not a directory."},
      {"missing folder", dir / "none/t.txt", false, 0,
       "Cannot create a temporary file for '" + dir / "none/t.txt" + "': No such file or directory."},
      {"disk full part-way, old file kept", dir / "kept.txt", true, MsgBox::kIdYes,
       "Cannot write '" + dir / "kept.txt" + "': File too large."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    // 0 marks the rows whose target does not exist: no overwrite question is expected, so no
    // answer is prepared.
    if (row.answer) fakes.messages.answer(row.answer);
    bool ok;
    {
      // The limit ends with this block. If it lasted longer, it would also apply to files written
      // after the export, outside the case under test.
      std::unique_ptr<testsupport::ScopedFileSizeLimit> limit;
      if (row.fullDisk) limit = std::make_unique<testsupport::ScopedFileSizeLimit>(100);
      ok = ClTraceDataExport(array, form).ExportTraceText(row.path);
    }
    EXPECT_FALSE(ok);
    ASSERT_FALSE(fakes.messages.calls.empty());
    // The last message is the one to check, because in the disk-full row the overwrite question
    // comes before it.
    EXPECT_EQ(fakes.messages.calls.back().text, "Failed to write file!\n" + row.why);
    EXPECT_EQ(fakes.messages.calls.back().caption, "Allotrace");
  }
  EXPECT_EQ(testsupport::ReadText(dir / "kept.txt"), "kept");
  // The two entries are plain-file and kept.txt; a third would be a temporary file left by a
  // failed write.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// The count of checked dyes decides, not their position: the accepted row skips the second of five
// dyes. Fewer or more than four are refused before a file is made.
TEST_F(TraceDataExportTest, ScfNeedsExactlyFourDyes) {
  printtest::FillArray(array, 2, 5, 20);
  struct Row {
    const char* name;
    std::vector<bool> dyes;
    bool written;
  } rows[] = {
      {"three dyes", {true, true, true, false, false}, false},
      {"five dyes", {true, true, true, true, true}, false},
      {"four dyes", {true, false, true, true, true}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir out;
    St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
    form.dyeChecked = row.dyes;
    fakes.messages.calls.clear();
    EXPECT_EQ(ClTraceDataExport(array, form).ExportScfFiles(out.Path()), row.written);
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    if (!row.written) {
      EXPECT_EQ(fakes.messages.calls[0].text, "SCF format can only support 4 dyes!");
      EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
      EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
      EXPECT_TRUE(fs::is_empty(out.Path()));
      continue;
    }
    // The expected text begins with a space, and the comparison is exact.
    EXPECT_EQ(fakes.messages.calls[0].text, " SCF files have been successfully exported");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Trace Export");
    EXPECT_TRUE(fs::exists(out / "S001.SCF"));
    EXPECT_TRUE(fs::exists(out / "S002.SCF"));
  }
}

// The dye checks apply to the text table and to SCF, but KV1 takes the whole raw matrix. One
// checked dye out of five must still give five rows when the file is read back.
TEST_F(TraceDataExportTest, Kv1WritesEveryDyeWhateverIsChecked) {
  printtest::FillArray(array, 1, 5, 30);
  // Set before the form is loaded, since the KV1 folder comes from this path, and so does the file
  // name: A01.fsa becomes A01.KV1.
  array.GetAt(0)->FilePath = dir.Path() + "/A01.fsa";
  St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
  form.dyeChecked = {false, true, false, false, false};
  ASSERT_TRUE(ClTraceDataExport(array, form).ExportKv1Files(form.kv1Folder));
  EXPECT_EQ(fakes.messages.calls.back().text, " KV1 files have been successfully exported");
  const std::string path = dir / "A01.KV1";
  ASSERT_TRUE(fs::exists(path)) << "one separator between folder and name";
  abif::St_ABIInfo info;
  ClMatrix<float> traces;
  // The targets hold pointers to the two locals above, which the reader fills, so these must
  // outlive the read.
  St_ABIReadTargets targets{&info, &traces};
  St_ABIReadOptions options;
  ASSERT_TRUE(ReadAbiDirectory(path, targets, options));
  ASSERT_EQ(traces.RowCount(), 5);
  // Rows are dyes and columns are points. One point per dye is enough to show a missing or swapped
  // channel.
  for (int d = 0; d < 5; ++d) EXPECT_EQ(traces[d][7], (*array.GetAt(0)->RawData.Data.GetMatrix())[d][7]);
}

// A plain file stands where the folder should be, so the first sample already fails. Two samples
// but one message show that the second is not tried.
TEST_F(TraceDataExportTest, Kv1FileThatCannotBeWrittenSaysSo) {
  printtest::FillArray(array, 2, 4, 10);
  testsupport::WriteText(dir / "file", "x");
  const St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
  EXPECT_FALSE(ClTraceDataExport(array, form).ExportKv1Files(dir / "file"));
  ASSERT_EQ(fakes.messages.calls.size(), 1u) << "stops after the first failure";
  EXPECT_EQ(fakes.messages.calls[0].text, "Failed to write file!\nCannot create a temporary file for '" + dir / "file" +
                                              "/S001.KV1': Not a directory.");
}

// Export picks the writer by outputKind. An empty target makes it return false without a message,
// unlike the failed checks and writes in the tests above.
TEST_F(TraceDataExportTest, ExportButtonIgnoresEmptyNamesAndFolders) {
  printtest::FillArray(array, 1, 4, 10);
  St_OutputTraceDataForm form = LoadOutputTraceDataForm(array, 0);
  form.outputFile.clear();
  form.scfFolder.clear();
  form.kv1Folder.clear();
  for (int kind : {St_OutputTraceDataForm::kTextTable, St_OutputTraceDataForm::kScfFiles,
                   St_OutputTraceDataForm::kKv1Files}) {
    form.outputKind = kind;
    EXPECT_FALSE(ClTraceDataExport(array, form).Export());
  }
  EXPECT_TRUE(fakes.messages.calls.empty());
  form.outputKind = St_OutputTraceDataForm::kTextTable;
  form.outputFile = dir / "t.txt";
  EXPECT_TRUE(ClTraceDataExport(array, form).Export());
  EXPECT_TRUE(fs::exists(dir / "t.txt"));
  // front() below needs a non-empty history. The first cursor set must be the hourglass, so it is
  // shown before any other cursor.
  ASSERT_FALSE(fakes.cursor.history.empty());
  EXPECT_EQ(fakes.cursor.history.front(), crHourGlass) << "the wait cursor while the table is written";
}

// The AFLP run whose raw channels go down to -17; the reference values come from an
// independent reader.
constexpr const char* kAflpRun = "binner-aflp/AFLP_A01_001_TS_SW_174CRAN5TH_1_AFLP_ONAB-6-5_Frag89.fsa";

struct St_ChannelReference {
  long points = 0, minimum = 0, sum = 0;
  std::vector<long> first5;
};

std::vector<St_ChannelReference> ReferenceChannels() {
  std::ifstream in(testsupport::DataPath("crosscheck-abif-channels.tsv"));
  std::vector<St_ChannelReference> channels;
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Cells(line);
    // Keeps only the rows of this run; short rows are skipped because cells up to index 7 are read
    // below. Channels stay in file order, which has to match the dye order of the export.
    if (cells.size() < 8 || cells[0] != kAflpRun) continue;
    St_ChannelReference ref;
    ref.points = std::stol(cells[3]);
    ref.minimum = std::stol(cells[4]);
    ref.sum = std::stol(cells[6]);
    std::istringstream values(cells[7]);
    // The eighth cell is itself a list, separated by commas.
    for (std::string v; std::getline(values, v, ',');) ref.first5.push_back(std::stol(v));
    channels.push_back(ref);
  }
  return channels;
}

// Compares the table with the reference channels by their first five values and their sum, so a
// shift, a lost point or a swapped channel shows without storing the whole run.
TEST_F(TraceDataExportTest, RealAflpRunExportedRightAfterLoading) {
  const std::vector<St_ChannelReference> reference = ReferenceChannels();
  // The loops below index reference[0] to reference[4], so the test must stop here if the count
  // differs.
  ASSERT_EQ(reference.size(), 5u) << "DATA1-4 and DATA105";
  struct Row {
    const char* name;
    bool openData;  // through the program's load, which lifts a negative baseline
  } rows[] = {{"the run as read", false}, {"the run as Open Data loads it", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClSampleArray samples;
    ClSample* sample = samples.AddNew();
    const std::string path = testsupport::DataPath(kAflpRun);
    ASSERT_TRUE(row.openData ? sample->LoadFromFile(path) : sample->LoadAbifFile(path, false));
    sample->FilePath = path;
    samples.DyeCount = sample->GetDyeCount();
    ASSERT_EQ(samples.DyeCount, 5);
    const St_OutputTraceDataForm form = LoadOutputTraceDataForm(samples, 0);
    TempDir out;
    ASSERT_TRUE(ClTraceDataExport(samples, form).ExportTraceText(out / "aflp.txt"));
    const std::vector<std::string> lines = Lines(testsupport::ReadText(out / "aflp.txt"));
    // Four heading lines come first: title, stage, sample names and dye names. After them there is
    // one line per point.
    ASSERT_EQ(lines.size(), 4 + 8959u);
    for (size_t d = 0; d < 5; ++d) {
      SCOPED_TRACE("dye " + std::to_string(d));
      // Open Data lifts each channel by its lowest value between -4999 and -1.
      const long lift = row.openData && reference[d].minimum < 0 ? -reference[d].minimum : 0;
      long sum = 0;
      for (size_t r = 4; r < lines.size(); ++r) {
        const long value = std::stol(Cells(lines[r]).at(d));
        if (r < 9) {
          EXPECT_EQ(value, reference[d].first5[r - 4] + lift) << "row " << r - 4;
        }
        sum += value;
      }
      // A lift moves every point, so the sum grows by lift times points: a minimum of -17 over
      // 8959 points adds 17 * 8959 = 152303.
      EXPECT_EQ(sum, reference[d].sum + lift * reference[d].points);
    }
  }
}

TEST_F(TraceDataExportTest, RealAflpRunAsScfAndKv1) {
  ClSampleArray samples;
  ClSample* sample = samples.AddNew();
  ASSERT_TRUE(sample->LoadAbifFile(testsupport::DataPath(kAflpRun), false));
  sample->FilePath = testsupport::DataPath(kAflpRun);
  samples.DyeCount = sample->GetDyeCount();
  St_OutputTraceDataForm form = LoadOutputTraceDataForm(samples, 0);
  // SCF needs exactly four dyes, so the fifth is left out. KV1 ignores these checks, and the
  // comparison below expects all the channels.
  form.dyeChecked = {true, true, true, true, false};
  ClTraceDataExport exporter(samples, form);
  ASSERT_TRUE(exporter.ExportScfFiles(dir.Path()));
  ASSERT_TRUE(exporter.ExportKv1Files(dir.Path()));
  const std::string stem = dir.Path() + "/AFLP_A01_001_TS_SW_174CRAN5TH_1_AFLP_ONAB-6-5_Frag89";
  // The SCF content is checked only where this external tool is installed; elsewhere the test
  // still requires that the export succeeds.
  if (fs::exists("/usr/bin/scf_info")) {
    EXPECT_EQ(testsupport::ScfInfoSamples(stem + ".SCF"), 8959);
  }
  abif::St_ABIInfo info;
  ClMatrix<float> traces;
  St_ABIReadTargets targets{&info, &traces};
  St_ABIReadOptions options;
  ASSERT_TRUE(ReadAbiDirectory(stem + ".KV1", targets, options));
  const ClMatrix<float>& raw = *sample->RawData.Data.GetMatrix();
  // Equal sizes must be certain before the loops, which index both matrices with the bounds of
  // one.
  ASSERT_EQ(traces.RowCount(), raw.RowCount());
  ASSERT_EQ(traces.ColCount(), raw.ColCount());
  for (int d = 0; d < raw.RowCount(); ++d) {
    for (int i = 0; i < raw.ColCount(); ++i) {
      // An ASSERT stops at the first difference; an EXPECT could print one failure for each of the
      // 5 * 8959 = 44795 values.
      ASSERT_EQ(traces[d][i], raw[d][i]) << d << "," << i;
    }
  }
}

}  // namespace
