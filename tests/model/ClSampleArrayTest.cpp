// ClSampleArrayTest.cpp: loading files with the dye-count conflict, positions, SpectruMedix runs.
#include <gtest/gtest.h>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClLogManager.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "model/ShellPrompts.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/AbifImage.h"
#include "tracefiles/SmxImport.h"

using testsupport::DataPath;
using testsupport::FakeProgress;

namespace {

// Answers the dye-count question without a user: it returns a fixed number of dyes to go on with
// and records each (loaded, incoming) pair, so that tests can tell whether and how often it was
// asked.
class AnswerPrompt : public ClShellPrompts {
 public:
  explicit AnswerPrompt(int answer) : answer_(answer) {}
  int ColorWarn(int loaded, int incoming) override {
    asked.emplace_back(loaded, incoming);
    return answer_;
  }
  std::vector<std::pair<int, int>> asked;

 private:
  int answer_;
};

// One run with four dyes and two with five: loaded in this order, the conflict arises at the
// second file.
const std::string kFour = DataPath("biopython-abi/test.fsa");
const std::string kFiveA = DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa");
const std::string kFiveB = DataPath("seqinr-abif/1_0000206138_C01_005.fsa");

// A damaged run: dye traces DATA1-4, 105, 106, 107 (as many as asked), no dye names, Dye# 8 and
// DyeB 8 marked "S".
std::vector<uint8_t> MarkedOnDye8(int traces) {
  // traces may be at most 7, the length of this table. Five and six give different outcomes: with
  // five the standard falls to the last dye, with six the file is refused.
  const int numbers[7] = {1, 2, 3, 4, 105, 106, 107};
  std::vector<abiftest::Item> items;
  for (int t = 0; t < traces; ++t) items.push_back(abiftest::Trace("DATA", numbers[t], {1, 2, 3, 4, 5, 6, 7, 8}));
  items.push_back(abiftest::Short("Dye#", 1, 8));
  items.push_back(abiftest::Chars("DyeB", 8, "S"));
  return abiftest::Build(items).bytes;
}

}  // namespace

TEST(ClSampleArray, DyeCountConflictAnsweredEitherWay) {
  struct Row {
    const char* name;
    int answer;
    std::vector<int> status;
    int result;
    std::vector<std::string> lines;
    int dyeCount;
  } rows[] = {
      {"keep four",
       4,
       {1, 0, 0},
       1,
       {"test.fsa...Completed.", "1_FAC321_0000205983_B02_004.fsa...Color excluded!",
        "1_0000206138_C01_005.fsa...Color excluded!", "1 samples loaded.  2 failed."},
       4},
      {"switch to five",
       5,
       {0, 1, 1},
       2,
       {"test.fsa...Completed.", "1_FAC321_0000205983_B02_004.fsa...Change to load 5-color data.",
        "1_0000206138_C01_005.fsa...Completed.", "2 samples loaded.  1 failed."},
       5},
  };
  // Answer 4 keeps the first file and excludes the other two. Answer 5 drops the first file from
  // the array and sets its status back to 0, though its 'Completed.' line has already been shown,
  // so 2 are counted as loaded and 1 as failed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AnswerPrompt prompt(row.answer);
    // The address of a local is installed here, so it has to be taken out again before the row
    // ends.
    SetShellPrompts(&prompt);
    ClSampleArray array;
    FakeProgress progress;
    std::vector<int> status;
    EXPECT_EQ(array.LoadFiles({kFour, kFiveA, kFiveB}, status, &progress), row.result);
    SetShellPrompts(nullptr);
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(progress.lines, row.lines);
    // Whole percentages after each of three files: 100 / 3 = 33 and 200 / 3 = 66, with 0 at the
    // start.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(progress.title, "Loading Files...");
    EXPECT_TRUE(progress.cancelable);
    EXPECT_TRUE(progress.closed);
    // Set because a file failed; the load without failures in the next test leaves it false.
    EXPECT_TRUE(progress.finished);
    EXPECT_TRUE(progress.elapsedShown);
    EXPECT_EQ(prompt.asked, (std::vector<std::pair<int, int>>{{4, 5}}));  // asked once only
    EXPECT_EQ(array.GetCount(), row.result);
    EXPECT_EQ(array.DyeCount, row.dyeCount);
    EXPECT_EQ(array.StandardDye, row.dyeCount - 1);
    EXPECT_EQ(array.ProcessingState, 0);
    for (int i = 0; i < array.GetCount(); ++i) EXPECT_EQ(array.GetAt(i)->ListPosition, i);
  }
}

TEST(ClSampleArray, LoadsAndReportsFailuresAndCancels) {
  ClSampleArray array;
  FakeProgress progress;
  std::vector<int> status;
  // An empty list gives -1, which sets it apart from the 0 of a load whose files were tried and
  // failed.
  EXPECT_EQ(array.LoadFiles({}, status, &progress), -1);
  EXPECT_EQ(array.LoadFiles({kFiveA, DataPath("biopython-abi/fake.ab1"), kFiveB}, status, &progress), 2);
  // The status entries follow the files asked for, not the samples kept, so the failed middle file
  // has its own 0.
  EXPECT_EQ(status, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(progress.lines[1], "fake.ab1...Failed: not an ABIF or KV1 file.");
  EXPECT_EQ(progress.lines.back(), "2 samples loaded.  1 failed.");

  // Into an array that already holds five-dye samples: no question, a four-dye file is excluded.
  AnswerPrompt prompt(4);
  // An answer of 4 would switch the array to four dyes if the question were put. The empty asked
  // list shows that it was not: the samples already held settle the dye count.
  SetShellPrompts(&prompt);
  FakeProgress more;
  EXPECT_EQ(array.LoadFiles({kFour}, status, &more), 0);
  SetShellPrompts(nullptr);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(more.lines[0], "test.fsa...Color excluded!");
  EXPECT_EQ(array.GetCount(), 2);

  // A cancel ends the loop after the current file; what was loaded stays, visible in the array.
  ClSampleArray cancelled;
  FakeProgress stop;
  stop.cancelAfterLines = 1;
  // A cancelled load returns 0 even though one sample is in the array, so the return value does
  // not tell how many were added. The file not reached has status 0.
  EXPECT_EQ(cancelled.LoadFiles({kFiveA, kFiveB}, status, &stop), 0);
  EXPECT_EQ(stop.lines[0], "1_FAC321_0000205983_B02_004.fsa...Completed....User canceled!");
  EXPECT_EQ(cancelled.GetCount(), 1);
  EXPECT_EQ(status, (std::vector<int>{1, 0}));

  // Everything loaded: no failure, so no confirmation is waited for.
  ClSampleArray clean;
  FakeProgress ok;
  // Loading works without a progress object. The second call loads the same path again into the
  // same array and counts its own file alone.
  EXPECT_EQ(clean.LoadFiles({kFiveA, kFiveB}, status, nullptr), 2);
  EXPECT_EQ(clean.LoadFiles({kFiveA}, status, &ok), 1);
  EXPECT_EQ(ok.lines.back(), "1 samples loaded. ");
  EXPECT_FALSE(ok.finished);
}

TEST(ClSampleArray, AFileThatCannotBeLoadedSaysWhy) {
  // Each refused file ends its line with the reader's reason, the log says the same, and nothing
  // of the file is kept.
  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  testsupport::TempDir dir;
  // The run's ABIF directory: 93 entries of 28 bytes at byte 109089, so it ends at byte 111693.
  const std::vector<uint8_t> run = testsupport::ReadBytes(kFiveA);
  // The size checks pin the two input files, because the cut points and byte numbers expected
  // below follow from their layout: 109089 + 93 * 28 = 111693 and 128 + 14107 * 4 * 2 = 112984.
  ASSERT_EQ(run.size(), 111777u);
  // 14107 points of four 2-byte channels from byte 128: the samples end at byte 112984.
  const std::vector<uint8_t> scf = testsupport::ReadBytes(DataPath("bioperl-scf/version3.scf"));
  ASSERT_EQ(scf.size(), 126454u);
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    testsupport::WriteText(dir / name, std::string(bytes.begin(), bytes.end()));
    return dir / name;
  };
  // size must not exceed the length of bytes, as the end iterator is computed from it unchecked.
  auto cut = [](const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size));
  };
  // The write calls run while this table is being built, so the files exist before the loop
  // starts; the path in the last row is never written. A run cut at byte 60000 is reported by its
  // directory and not its traces, because the directory's end lies further on and is what gets
  // checked. A KV1 signature leads to the same header check as ABIF, hence the 34 bytes asked of a
  // 6-byte file.
  const struct {
    const char* name;
    std::string path;
    const char* line;
  } rows[] = {
      {"empty run", write("empty.fsa", {}), "empty.fsa...Failed: empty file."},
      {"text under a run's name", DataPath("biopython-abi/fake.ab1"), "fake.ab1...Failed: not an ABIF or KV1 file."},
      {"run cut inside its signature", write("cut3.fsa", cut(run, 3)),
       "cut3.fsa...Failed: truncated at byte 3 (expected up to byte 34 for the ABIF header)."},
      {"run cut inside its header", write("cut20.fsa", cut(run, 20)),
       "cut20.fsa...Failed: truncated at byte 20 (expected up to byte 34 for the ABIF header)."},
      {"run cut after its header", write("cut200.fsa", cut(run, 200)),
       "cut200.fsa...Failed: truncated at byte 200 (expected up to byte 111693 for the ABIF directory)."},
      {"run cut inside its traces", write("cut60000.fsa", cut(run, 60000)),
       "cut60000.fsa...Failed: truncated at byte 60000 (expected up to byte 111693 for the ABIF directory)."},
      {"run cut one byte inside its directory", write("cut111692.fsa", cut(run, 111692)),
       "cut111692.fsa...Failed: truncated at byte 111692 (expected up to byte 111693 for the ABIF directory)."},
      {"KV1 file cut after its signature", write("cut.KV1", {'K', 'V', '1', 'F', 0, 101}),
       "cut.KV1...Failed: truncated at byte 6 (expected up to byte 34 for the ABIF header)."},
      {"seven dye traces", write("seven.fsa", MarkedOnDye8(7)),
       "seven.fsa...Failed: the file holds 7 dye traces; at most 6 are read, as no kit or panel here uses more."},
      {"six unnamed dyes, the standard marked on the eighth", write("marked8.fsa", MarkedOnDye8(6)),
       "marked8.fsa...Failed: the size standard is marked on dye 8, which the file does not hold."},
      {"text as SCF", write("notes.scf", std::vector<uint8_t>(300, 'x')), "notes.scf...Failed: not an SCF file."},
      {"SCF cut inside its header", write("short.scf", {'.', 's', 'c', 'f'}),
       "short.scf...Failed: truncated at byte 4 (expected up to byte 128 for the SCF header)."},
      {"SCF cut inside its samples", write("cut.scf", cut(scf, 1000)),
       "cut.scf...Failed: truncated at byte 1000 (expected up to byte 112984 for the SCF samples)."},
      {"MegaBACE run without its reader component", write("run.esd", std::vector<uint8_t>(64, 0)),
       "run.esd...Failed: the MegaBACE reader cannot open it."},
      {"missing file", dir / "gone.fsa", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ClSampleArray array;
    FakeProgress progress;
    std::vector<int> status;
    EXPECT_EQ(array.LoadFiles({row.path}, status, &progress), 0);
    EXPECT_EQ(array.GetCount(), 0);
    ASSERT_EQ(progress.lines.size(), 2u);
    const std::string& line = progress.lines[0];
    if (row.line) {
      EXPECT_EQ(line, row.line);
    } else {
      // The file system's reason, whatever its words.
      EXPECT_EQ(line.rfind("gone.fsa...Failed: ", 0), 0u) << line;
    }
    EXPECT_EQ(progress.lines[1], "0 samples loaded.  1 failed.");
    // The log names the whole path with the same reason.
    const std::string reason = line.substr(line.find("Failed: ") + 8, line.size() - line.find("Failed: ") - 9);
    const std::string logged = " -- Load -- Cannot read '" + row.path + "': " + reason;
    EXPECT_NE(testsupport::ReadText(ClLogManager::LogFilePath()).find(logged), std::string::npos) << logged;
  }
  ClLogManager::Destroy();
}

// A standard marked on a dye the run does not hold: the rule chooses among the five it holds,
// and the log says what the file claimed.
TEST(ClSampleArray, AStandardMarkedBeyondTheTracesIsChosenAmongThem) {
  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  testsupport::TempDir dir;
  const std::vector<uint8_t> bytes = MarkedOnDye8(5);
  const std::string path = dir / "marked8.fsa";
  testsupport::WriteText(path, std::string(bytes.begin(), bytes.end()));
  ClSampleArray array;
  FakeProgress progress;
  std::vector<int> status;
  ASSERT_EQ(array.LoadFiles({path}, status, &progress), 1) << progress.lines[0];
  const ClSample& s = *array.GetAt(0);
  EXPECT_EQ(s.GetDyeCount(), 5);
  EXPECT_EQ(s.Info.DyeCount, 5);
  // Index 4 is the dye the log calls 5: the sample counts from 0, the message from 1.
  EXPECT_EQ(s.SizingState.StandardDye, 4);
  const std::string log = testsupport::ReadText(ClLogManager::LogFilePath());
  for (const std::string& said :
       {"'" + path + "': the size standard is marked on dye 8, which the file does not hold; dye 5 is taken (last dye)",
        "'" + path + "': Dye# gives 8 dyes, the file holds 5 dye traces"})
    EXPECT_NE(log.find(said), std::string::npos) << said;
  ClLogManager::Destroy();
}

TEST(ClSampleArray, PositionsFollowTheListAndEnabledSamples) {
  ClSampleArray array;
  for (int i = 0; i < 5; ++i) array.AddNew();
  // After the removal and the insertion alike, the samples behind the changed place must be
  // renumbered; a stale position would show as a gap or a repeat.
  array.RemoveAt(1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(array.GetAt(i)->ListPosition, i);
  array.InsertAt(1, new ClSample);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array.GetAt(i)->ListPosition, i);
  array.GetAt(0)->SizingState.Disabled = 1;
  array.GetAt(3)->SizingState.Disabled = 1;
  std::vector<ClSample*> enabled;
  EXPECT_EQ(array.GetEnabledSamples(enabled), 3);
  EXPECT_EQ(enabled, (std::vector<ClSample*>{array.GetAt(1), array.GetAt(2), array.GetAt(4)}));
}

// Holds the texts for the hook below, which has no test object to write to. As a static it lasts
// beyond a test, so a test has to clear it before relying on it.
std::vector<std::string>& ShownMessages() {
  static std::vector<std::string> shown;
  return shown;
}

int RecordShownMessage(const std::string& text, const std::string&, int) {
  ShownMessages().push_back(text);
  return MsgBox::kIdOk;
}

// A run file is the whole import: when it cannot be read the user is told why, and the log names
// the file, whether an importer is missing or refuses the run.
TEST(ClSampleArray, ASpectruMedixRunThatCannotBeReadSaysWhy) {
  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  const struct {
    const char* name;
    bool importer;
    const char* why;
  } rows[] = {
      {"no importer", false, "no SpectruMedix importer is installed"},
      {"importer refuses the run", true, "the SpectruMedix importer cannot read it"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An importer that returns null is how a refused run looks to LoadSmrFile. The first row
    // counts on no importer being registered, so importers are taken out again after use.
    if (row.importer) SetSmxImporter([](const char*) -> SmxIOData* { return nullptr; });
    ShownMessages().clear();
    const MessageBoxHook before = SetMessageBoxHook(RecordShownMessage);
    ClSampleArray array;
    EXPECT_FALSE(array.LoadSmrFile("/runs/plate.smr"));
    SetMessageBoxHook(before);
    SetSmxImporter({});
    EXPECT_EQ(array.GetCount(), 0);
    const std::string text = std::string("Cannot read '/runs/plate.smr': ") + row.why;
    EXPECT_EQ(ShownMessages(), std::vector<std::string>{text + "."});
    EXPECT_NE(testsupport::ReadText(ClLogManager::LogFilePath()).find(" -- Load -- " + text), std::string::npos);
  }
  ClLogManager::Destroy();
}

TEST(ClSampleArray, SpectruMedixRunGivesOneSamplePerCapillary) {
  SetSmxImporter([](const char*) {
    auto* run = new SmxIOData;
    // The header agrees with the data made below: 16 capillaries, each with 5 traces of 100
    // points.
    run->Header = {16, 5, 100};
    run->Capillaries.resize(16);
    for (int i = 0; i < 16; ++i) {
      // 70000 lies above 65535, where the load caps the trace values.
      run->Capillaries[static_cast<size_t>(i)].Trace = ClMatrix<float>(5, 100, 70000.0f);
      // Two capillaries have a range that leaves the trace: the start of -3 on the first becomes
      // 0, and the end of 500 on the second becomes 99, the last of 100 scans. The third keeps its
      // start of 20.
      run->Capillaries[static_cast<size_t>(i)].ValidStart = i == 0 ? -3 : 20;
      run->Capillaries[static_cast<size_t>(i)].ValidEnd = i == 1 ? 500 : 80;
    }
    return run;
  });
  ClSampleArray array;
  ASSERT_TRUE(array.LoadSmrFile("/runs/plate.smr"));
  SetSmxImporter({});
  ASSERT_EQ(array.GetCount(), 16);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const ClSample* s = array.GetAt(i);
    // The samples share one run file, so the capillary number, counted from 1, is added to the
    // path to tell them apart.
    EXPECT_EQ(s->FilePath, "/runs/plate.smr - Cap " + std::to_string(i + 1));
    EXPECT_EQ(s->GetFileType(), TraceFileSpectruMedix);
    EXPECT_EQ((*s->RawData.Data.GetMatrix())[0][0], 65535.0f);
    EXPECT_EQ(s->SizingState.StandardDye, 4);
  }
  EXPECT_EQ(array.GetAt(0)->RawData.StartScan, 0);
  EXPECT_EQ(array.GetAt(1)->RawData.EndScan, 99);
  EXPECT_EQ(array.GetAt(2)->RawData.StartScan, 20);
  EXPECT_EQ(array.DyeCount, 4);  // an .smr run is taken as four dyes
  EXPECT_EQ(array.SourcePath, "/runs/plate.smr");
  EXPECT_FALSE(array.LoadSmrFile("/runs/other.smd"));  // no importer any more
}

// The sample section as the project merge reads it: the count alone first, then the samples of
// each file with its project index and a running count; a header cut short counts nothing.
TEST(ClSampleArray, MergeReadsTheSampleCountThenTheSamples) {
  ClSampleArray source;
  for (const char* name : {"a.fsa", "b.fsa", "c.fsa"}) source.AddNew()->FilePath = name;
  source.ProcessingState = 3;
  source.SourcePath = "plate.smr";
  ClByteWriter out(En_ByteOrder::Little);
  source.SaveToStream(out, nullptr);
  const std::vector<uint8_t>& bytes = out.Bytes();

  ClSampleArray merged;
  ClByteReader header(bytes, En_ByteOrder::Little);
  // Takes over the processing state along with the count and adds no samples. The full read
  // further down gets a new reader so as to start from the first byte again.
  EXPECT_EQ(merged.ReadSampleCount(header), 3);
  EXPECT_EQ(merged.ProcessingState, 3);
  EXPECT_EQ(merged.GetCount(), 0);

  // The counter goes on across files: it enters at 5 and leaves at 5 + 3 = 8. The 2 passed with it
  // becomes the ProjectIndex of each sample read.
  int32_t counter = 5;
  merged.DyeCount = 4;
  ClByteReader in(bytes, En_ByteOrder::Little);
  EXPECT_TRUE(merged.ReadFromStream(in, counter, 2));
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(counter, 8);
  EXPECT_EQ(merged.DyeCount, 0);
  EXPECT_EQ(merged.SourcePath, "plate.smr");
  ASSERT_EQ(merged.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(merged.GetAt(i)->ProjectIndex, 2);
    EXPECT_EQ(merged.GetAt(i)->FilePath, source.GetAt(i)->FilePath);
  }

  ClSampleArray cut;
  // The -1 would show a state taken from a partial read: the 100 bytes end inside the header, so
  // the count is 0 and the state has to stay as it was.
  cut.ProcessingState = -1;
  ClByteReader shortHeader(bytes.data(), 100, En_ByteOrder::Little);
  EXPECT_EQ(cut.ReadSampleCount(shortHeader), 0);
  EXPECT_EQ(cut.ProcessingState, -1);
}
