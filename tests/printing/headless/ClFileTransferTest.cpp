// ClFileTransferTest.cpp: reading melting-curve inputs: which mode a set of files gives, the
// checks of (X, Y) and time-record files with their messages, data lines, and a KV1 trace file
// written from a real run paired with a time file.
#include "printing/headless/ClFileTransfer.h"

#include <gtest/gtest.h>

#include "core/UserMessages.h"
#include "printing/headless/TransferFiles.h"
#include "model/ClSample.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Kv1_fileio.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using printtest::TimeText;
using printtest::XyText;
using testsupport::TempDir;
// Flags expected with each refusal checked below: a single OK button and the error icon.
constexpr int kStop = MsgBox::kOk | MsgBox::kIconError;

// Builds the list in the form Load takes: each name is followed by "$", the last one too, so {"a",
// "b"} becomes "a$b$".
std::string Joined(const std::vector<std::string>& files) {
  std::string names;
  for (const std::string& f : files) names += f + "$";
  return names;
}

// Each test gets its own folder, message recorder and transfer object. Most tests write small
// inputs with Write, run them through LoadFiles and then read the mode, the sets or the recorded
// messages. As scope is built from fakes, it has to be declared after it.
class FileTransferTest : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  TempDir dir;
  ClFileTransfer transfer;

  // Returns the full path for use in a file list. Loops that reuse one name, such as h.txt, rely
  // on the new text replacing the old.
  std::string Write(const std::string& name, const std::string& text) {
    testsupport::WriteText(dir / name, text);
    return dir / name;
  }
  // Clearing first lets several loads share one object: the mode and messages seen afterwards
  // belong to this load alone, even when it fails.
  bool LoadFiles(const std::vector<std::string>& files) {
    transfer.Clear();
    fakes.messages.calls.clear();
    return transfer.Load(Joined(files));
  }
};

// Only names are looked at, so none of these files exists. One KV1 file with one other file is a
// time and trace pair in either order, upper or lower case; no KV1 file means (X, Y) data whatever
// the extension; other mixtures give -1.
TEST_F(FileTransferTest, TheFilesChooseTheMode) {
  struct Row {
    const char* name;
    std::vector<std::string> files;
    int mode;
    int kv1Index;
  } rows[] = {
      {"text and KV1", {"a.txt", "b.KV1"}, ClFileTransfer::kModeTimeAndTrace, 1},
      {"KV1 first, upper-case text", {"b.kv1", "a.TXT"}, ClFileTransfer::kModeTimeAndTrace, 0},
      {"KV1 alone", {"x.kv1"}, -1, 0},
      {"KV1 with two text files", {"x.kv1", "a.txt", "b.txt"}, -1, 0},
      {"two KV1 and a text file", {"x.kv1", "y.kv1", "a.txt"}, -1, 1},
      {"text files", {"a.txt", "b.txt"}, ClFileTransfer::kModeXy, -1},
      {"other extension", {"a.csv"}, ClFileTransfer::kModeXy, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    // -2 is neither an index nor the "no KV1 file" value -1, so a call that left it alone would be
    // noticed. With two KV1 files the later index is expected.
    int kv1Index = -2;
    EXPECT_EQ(transfer.ClassifyFiles(row.files, kv1Index), row.mode);
    EXPECT_EQ(kv1Index, row.kv1Index);
    if (row.mode >= 0) {
      EXPECT_TRUE(fakes.messages.calls.empty());
      continue;
    }
    // The table has a row with two KV1 files, where a check made per file could report the same
    // mismatch twice.
    ASSERT_EQ(fakes.messages.calls.size(), 1u) << "said once";
    EXPECT_EQ(fakes.messages.calls[0].text, "Data is not matched each other");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(fakes.messages.calls[0].flags, kStop);
  }
}

TEST_F(FileTransferTest, RefusedInputsAndTheirMessages) {
  const std::string good = Write("good.txt", XyText(6, 1, 20));
  const std::string six = Write("six.txt", XyText(6, 1, 20));
  const std::string twelve = Write("twelve.txt", XyText(12, 2, 20));
  const std::string eight = Write("eight.txt", XyText(8, 1, 20));
  const std::string three = Write("three.txt", XyText(3, 0, 0) + "p\t1\t2\r\n");
  const std::string empty = Write("empty.txt", "");
  // The length is given because the text holds zero bytes, which would otherwise end it early: the
  // two-byte UTF-16 mark, then "h" and a tab of two bytes each, 6 in all.
  const std::string utf16 = Write("utf16.txt", std::string("\xFF\xFEh\0\t\0", 6));
  // The third line is empty while the others convert, so an empty line inside a time file is
  // refused, not skipped.
  const std::string badTime = Write("time.txt", "0.0\n0.5\n\n1.5\n");
  const std::string wordTime = Write("word.txt", "0.0\nabc\n");
  const std::string notKv1 = Write("fake.kv1", "not a trace file");
  const std::string goodTime = Write("goodtime.txt", "0.0\n0.5\n1.0\n");
  // Two good lines come first, so the bad number is met while data is already being collected.
  const std::string badNumber = Write("badnum.txt", XyText(6, 1, 2) + "p\tx1\t2\r\n");
  struct Row {
    const char* name;
    std::vector<std::string> files;
    const char* text;  // null: refused without a message
    const char* caption;
  } rows[] = {
      {"five text files", {good, good, good, good, good}, "File Input Error", "Error"},
      {"eight columns", {eight}, "Wrong Data", "Erorr"},
      {"three columns give no data set", {three}, "Wrong Data", "Erorr"},
      {"an empty file", {empty}, "Wrong Data", "Erorr"},
      {"12 and 6 columns", {twelve, six}, nullptr, nullptr},
      {"UTF-16 (X, Y) file", {utf16}, "Don't Support UNICODE Formate", "Error"},
      {"UTF-16 time file", {utf16, notKv1}, "Don't Support UNICODE Formate", "Error"},
      {"empty time line", {badTime, notKv1}, "Time Record Txt File Data Error", "Error"},
      {"word in a time line", {wordTime, notKv1}, "Time Record Txt File Data Error", "Error"},
      {"KV1 that does not read", {goodTime, notKv1}, "File Input Error", "Error"},
      {"a number that does not convert", {badNumber}, "\"x1\" is not a valid float string!", "Error"},
      {"a file that is missing", {dir / "none.txt"}, nullptr, "Error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(LoadFiles(row.files));
    // A refused load must leave no mode behind, whichever check stopped it.
    EXPECT_EQ(transfer.GetMode(), ClFileTransfer::kModeNone);
    // The caption alone marks a silent refusal. The missing file has a caption but no text: its
    // message must appear with the right caption and flags, but its wording is left open.
    if (!row.caption) {
      EXPECT_TRUE(fakes.messages.calls.empty());
      continue;
    }
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    if (row.text) {
      EXPECT_EQ(fakes.messages.calls[0].text, row.text);
    }
    EXPECT_EQ(fakes.messages.calls[0].caption, row.caption);
    EXPECT_EQ(fakes.messages.calls[0].flags, kStop);
  }
}

TEST_F(FileTransferTest, HeaderTabsGiveTheDataSets) {
  struct Row {
    const char* name;
    // The rows fit columns / 6 rounded down: 6 and 9 give one set, 12 gives two and 24 gives four.
    // Not every width is accepted, as eight columns are refused in the test above.
    int columns, sets;
  } rows[] = {{"5 tabs", 6, 1}, {"8 tabs", 9, 1}, {"11 tabs", 12, 2}, {"23 tabs", 24, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = Write("h.txt", XyText(row.columns, row.sets, 30));
    // The same file is given twice, so results are kept per file and not per name; the checks on
    // entry 1 show that the second file got its own sets.
    ASSERT_TRUE(LoadFiles({file, file}));
    EXPECT_EQ(transfer.GetMode(), ClFileTransfer::kModeXy);
    EXPECT_EQ(transfer.GetSetsPerFile(), row.sets);
    ASSERT_EQ(transfer.FileResampledSets().size(), 2u);
    EXPECT_EQ(transfer.FileResampledSets()[1].size(), size_t(row.sets));
    EXPECT_EQ(transfer.FileWaveletSets()[1].size(), size_t(row.sets));
  }
}

// A triple is a label, X and Y separated by tabs. One without its Y is dropped whole, the triples
// before it stay, and those past maxTriples are ignored.
TEST_F(FileTransferTest, DataLinesAsTriples) {
  struct Row {
    const char* name;
    std::string line;
    int maxTriples;
    std::vector<std::pair<double, double>> points;
  } rows[] = {
      {"two triples", "a\t1\t2\tb\t3\t4\t", 2, {{1, 2}, {3, 4}}},
      {"a third triple is ignored", "a\t1\t2\tb\t3\t4\tc\t5\t6\t", 2, {{1, 2}, {3, 4}}},
      {"runs of tabs between triples", "a\t1\t2\t\t\t\tb\t3\t4", 2, {{1, 2}, {3, 4}}},
      {"last field ends the line", "a\t1.5\t-2e-3", 1, {{1.5, -0.002}}},
      {"fewer triples than sets", "a\t1\t2\t", 3, {{1, 2}}},
      {"a triple cut short", "a\t1\t2\tb\t3", 2, {{1, 2}}},
      {"a triple without Y", "a\t1\t2\tb\t3\t", 2, {{1, 2}}},
      {"an empty line", "", 2, {}},
      {"blanks around numbers", "a\t 7 \t 8 \t", 1, {{7, 8}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<St_FTPoint> points = ParseXyLine(row.line, row.maxTriples);
    // Stops here on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(points.size(), row.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_DOUBLE_EQ(points[i].X, row.points[i].first);
      EXPECT_DOUBLE_EQ(points[i].Y, row.points[i].second);
    }
  }
}

TEST_F(FileTransferTest, TextLinesAsATextModeReaderGivesThem) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } rows[] = {
      {"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
      {"LF lines, no final line feed", "a\nb", {"a", "b"}},
      {"an empty line inside", "a\n\nb\n", {"a", "", "b"}},
      {"a lone CR stays", "a\rb\n", {"a\rb"}},
      {"empty file", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> lines;
    // Starts as true so that the call has to set it to false itself for plain text.
    bool utf16 = true;
    std::string error;
    ASSERT_TRUE(ReadTextLines(Write("lines.txt", row.bytes), lines, utf16, error));
    EXPECT_FALSE(utf16);
    EXPECT_EQ(lines, row.lines);
  }
}

TEST_F(FileTransferTest, ProgressWhileLoadingAndProcessing) {
  std::vector<std::pair<int, St_FTProgress>> reports;
  // Each report is stored as a copy, so the checks see the figures as they were at that call and
  // not the final ones.
  transfer.OnProgress = [&reports](int percent, const St_FTProgress& p) { reports.emplace_back(percent, p); };
  const std::string file = Write("p.txt", XyText(18, 3, 40));
  ASSERT_TRUE(LoadFiles({file}));
  ASSERT_EQ(reports.size(), 4u) << "one while loading, one per data set";
  EXPECT_EQ(reports[0].first, 0);
  EXPECT_EQ(reports[0].second.CurrentDataSet, -1);
  EXPECT_EQ(reports[0].second.DataSetCount, 3);
  // Three sets of 40 lines. The total is known before the first set is processed, which is why the
  // current set is still -1.
  EXPECT_EQ(reports[0].second.PointTotal, 3 * 40);
  // The values fit 100 / (3 - i) in whole numbers: 33, 50, 100. They do not rise evenly, but the
  // last set ends at 100.
  const int percents[] = {33, 50, 100};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reports[size_t(i) + 1].first, percents[i]);
    EXPECT_EQ(reports[size_t(i) + 1].second.CurrentDataSet, i);
    EXPECT_EQ(reports[size_t(i) + 1].second.CurrentDataNum, 40);
    EXPECT_DOUBLE_EQ(reports[size_t(i) + 1].second.Interval, 0.1);
    // One value at each 0.1 from 0 to 100, both ends included, and so independent of the 40 points
    // read.
    EXPECT_EQ(reports[size_t(i) + 1].second.PointsProduced, 1001);
  }
}

TEST_F(FileTransferTest, RealRunAsKv1WithItsTimeFile) {
  ClSample ladder;
  ASSERT_TRUE(ladder.LoadFromFile(testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa")));
  ASSERT_TRUE(ladder.ExportKv1(dir / "ladder.kv1", false));
  const std::string times = Write("times.txt", TimeText(13450));
  ASSERT_TRUE(LoadFiles({times, dir / "ladder.kv1"}));
  EXPECT_TRUE(fakes.messages.calls.empty());
  EXPECT_EQ(transfer.GetMode(), ClFileTransfer::kModeTimeAndTrace);
  const FTSetCollection resampled = transfer.GetResampledSets();
  // Must hold before the loop, which indexes five sets and five rows of the raw matrix.
  ASSERT_EQ(resampled.size(), 5u);
  const ClMatrix<float>& raw = *ladder.RawData.Data.GetMatrix();
  for (size_t d = 0; d < 5; ++d) {
    SCOPED_TRACE(d);
    // Times 0 .. 6724.5 by 0.5: the grid is the times themselves. A grid value that falls on a
    // time is taken between the times either side of it.
    ASSERT_EQ(resampled[d].size(), 13450u);
    EXPECT_DOUBLE_EQ(resampled[d][100].X, 50.0);
    // Grid value 100 is X = 50.0, itself a measured time, yet the expected Y is the mean of the
    // points at 49.5 and 50.5; raw point 100 plays no part.
    EXPECT_DOUBLE_EQ(resampled[d][100].Y, (raw[int(d)][99] + raw[int(d)][101]) / 2.0);
    EXPECT_EQ(transfer.GetNeighbourSets()[d].size(), 2 * 13450u);
  }
}

TEST_F(FileTransferTest, TracesShorterThanTheTimeFile) {
  std::vector<std::vector<int16_t>> traces(4, std::vector<int16_t>(480));
  for (auto& trace : traces)
    for (size_t i = 0; i < trace.size(); ++i) trace[i] = static_cast<int16_t>(i);
  ASSERT_TRUE(WriteKv1File((dir / "short.kv1").c_str(), traces, false));
  const std::string times = Write("t500.txt", TimeText(500));
  std::vector<St_FTProgress> reports;
  transfer.OnProgress = [&reports](int, const St_FTProgress& p) { reports.push_back(p); };
  // The KV1 file comes first here, the reverse of the test above, so the pairing cannot depend on
  // the order.
  ASSERT_TRUE(LoadFiles({dir / "short.kv1", times}));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0].DataSetCount, 4);
  // The shorter side decides: 480 trace points against 500 times leave 4 * 480 = 1920 points, and
  // the last 20 times go unused.
  EXPECT_EQ(reports[0].PointTotal, 4 * 480);
  for (const FTDataSet& set : transfer.ResampledSets()) EXPECT_EQ(set.size(), 480u);
}

}  // namespace
