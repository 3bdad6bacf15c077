// FileTransferViewTest.cpp: what the conversion window shows of a load (list rows, result grids,
// progress lines) and its KV1 saves: names, traces, questions and outcomes.
#include "printing/headless/FileTransferView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/UserMessages.h"
#include "printing/headless/TransferFiles.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"
#include "tracefiles/Kv1_fileio.h"
#include "ui/core/grid/grid_model.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

ClMatrix<float> ReadTraces(const std::string& path) {
  abif::St_ABIInfo info;
  ClMatrix<float> traces;
  St_ABIReadTargets targets{&info, &traces};
  St_ABIReadOptions options;
  EXPECT_TRUE(ReadAbiDirectory(path, targets, options)) << path;
  return traces;
}

class FileTransferViewTest : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  TempDir dir;
  ClFileTransfer transfer;

  // files (X, Y) files of sets data sets; file f starts at 40 + f so that each reads as its own.
  void LoadXy(int files, int sets, int points = 60) {
    std::string names;
    for (int f = 0; f < files; ++f) {
      const std::string path = dir / ("xy" + std::to_string(f) + ".txt");
      testsupport::WriteText(path, printtest::XyText(6 * sets, sets, points, 40 + f));
      names += path + "$";
    }
    transfer.Clear();
    ASSERT_TRUE(transfer.Load(names));
  }
  void LoadTimeAndTrace() {
    std::vector<std::vector<int16_t>> traces(2, std::vector<int16_t>(40));
    for (size_t i = 0; i < 40; ++i) {
      traces[0][i] = static_cast<int16_t>(i);
      traces[1][i] = static_cast<int16_t>(100 - i);
    }
    ASSERT_TRUE(WriteKv1File((dir / "in.kv1").c_str(), traces, false));
    testsupport::WriteText(dir / "in.txt", printtest::TimeText(40));
    transfer.Clear();
    ASSERT_TRUE(transfer.Load(dir / "in.txt" + "$" + dir / "in.kv1" + "$"));
  }
};

TEST_F(FileTransferViewTest, DataSetListRows) {
  const auto rows = DataSetListRows(3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>("1", "Sample1")));
  EXPECT_EQ(rows[2], (std::pair<std::string, std::string>("3", "Sample3")));
  EXPECT_TRUE(DataSetListRows(0).empty());
}

TEST_F(FileTransferViewTest, XyResultsGridAndItsCells) {
  LoadXy(2, 2);
  ui::GridModel grid;
  ASSERT_TRUE(FillXyResults(grid, transfer, 1));
  const FTDataSet& set = transfer.FileResampledSets()[1][1];
  EXPECT_EQ(grid.colCount(), 2 * 8 - 1);
  EXPECT_EQ(grid.rowCount(), 1 + 1001);
  EXPECT_EQ(grid.fixedRows(), 1);
  EXPECT_EQ(grid.fixedCols(), 0);
  const char* headers[] = {"X", "X Minimal", "Y Minimal", "X Maximum", "Y Maximum", "Y", "Wavelet Y", ""};
  for (int h = 0; h < 8; ++h) EXPECT_EQ(grid.cell(h, 0), headers[h]) << h;
  EXPECT_EQ(grid.cell(8, 0), "X");
  // Row 451 of the second file is grid value 45.0 between its points 44.5 and 45.5 (it starts
  // at 41).
  EXPECT_EQ(grid.cell(8, 451), FormatResultNumber(set[450].X));
  EXPECT_EQ(grid.cell(9, 451), "44.5");
  EXPECT_EQ(grid.cell(11, 451), "45.5");
  EXPECT_EQ(grid.cell(13, 451), FormatResultNumber(set[450].Y));
  EXPECT_EQ(grid.cell(14, 451), FormatResultNumber(transfer.FileWaveletSets()[1][1][450].Y));
  EXPECT_EQ(grid.cell(7, 451), "") << "the spacer";
  EXPECT_FALSE(FillXyResults(grid, transfer, 2)) << "no third data set";
}

TEST_F(FileTransferViewTest, LongerDataSetsAreCutToTheFirst) {
  // The second file reaches to 120: its grid is longer than the first file's and is cut.
  testsupport::WriteText(dir / "a.txt", printtest::XyText(6, 1, 60));
  testsupport::WriteText(dir / "b.txt", printtest::XyText(6, 1, 161));
  ASSERT_TRUE(transfer.Load(dir / "a.txt" + "$" + dir / "b.txt" + "$"));
  ASSERT_GT(transfer.FileResampledSets()[1][0].size(), transfer.FileResampledSets()[0][0].size());
  ui::GridModel grid;
  ASSERT_TRUE(FillXyResults(grid, transfer, 0));
  EXPECT_EQ(grid.rowCount(), 1 + 1001);
  EXPECT_EQ(grid.cell(8, 1001), FormatResultNumber(transfer.FileResampledSets()[1][0][1000].X));
}

TEST_F(FileTransferViewTest, EachModesGridShowsOnlyItsOwnResults) {
  LoadTimeAndTrace();
  ui::GridModel grid;
  EXPECT_FALSE(FillXyResults(grid, transfer, 0)) << "a text and a KV1 file load as time and trace";
  ASSERT_TRUE(FillTimeAndTraceResults(grid, transfer));
  EXPECT_EQ(grid.colCount(), 2 * 7 - 1);
  EXPECT_EQ(grid.rowCount(), 1 + 40);
  EXPECT_EQ(grid.cell(7, 0), "X");
  EXPECT_EQ(grid.cell(12, 0), "Y");
  EXPECT_EQ(grid.cell(7, 3), "1");
  EXPECT_EQ(grid.cell(12, 4), "97") << "1.5 taken from 1.0 and 2.0";

  LoadXy(1, 1);
  ui::GridModel other;
  EXPECT_FALSE(FillTimeAndTraceResults(other, transfer));
}

TEST_F(FileTransferViewTest, ProgressLines) {
  St_FTProgress loading;
  loading.DataSetCount = 3;
  loading.PointTotal = 180;
  EXPECT_EQ(ProgressLines(loading), (std::vector<std::string>{"Data Sets Num: 3", "Loading Data Num: 180"}));
  St_FTProgress processing = loading;
  processing.CurrentDataSet = 2;
  processing.CurrentDataNum = 60;
  processing.Interval = 0.1;
  processing.PointsProduced = 1001;
  EXPECT_EQ(ProgressLines(processing),
            (std::vector<std::string>{"", "DataSet Index: 2", "Current Data Num: 60", "Time Interval: 0.1",
                                      "Calculate Data Sum: 1001"}));
  EXPECT_EQ(ProgressLabelLength("Time Interval: 0.1"), 15u);
  EXPECT_EQ(ProgressLabelLength(""), 0u);
}

TEST_F(FileTransferViewTest, TraceValuesFromY) {
  struct Row {
    const char* name;
    double y, scale;
    int16_t expected;
  } rows[] = {
      {"(X, Y) value times 10000", 0.00012345, kXyTraceScale, 1},
      {"half rounds up", 2.5, 1, 3},
      {"negative half rounds up", -2.5, 1, -2},
      {"negative", -7.2, 1, -7},
      {"low 16 bits kept", 40000, 1, -25536},
      {"a whole 65536 wraps to the rest", 65541, 1, 5},
      {"not a number", std::nan(""), 1, 0},
      {"infinite", INFINITY, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TraceValueFromY(row.y, row.scale), row.expected);
  }
}

TEST_F(FileTransferViewTest, XySaveWritesRawAndFilteredFilesPerDataSet) {
  LoadXy(3, 2);
  ASSERT_TRUE(SaveXyFiles(transfer, dir / "run"));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Save All Successfully!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Correct");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  for (const char* name : {"run_raw_1.kv1", "run_wav_1.kv1", "run_raw_2.kv1", "run_wav_2.kv1"}) {
    SCOPED_TRACE(name);
    const ClMatrix<float> traces = ReadTraces(dir / name);
    ASSERT_EQ(traces.RowCount(), 4);
    ASSERT_EQ(traces.ColCount(), 1001);
    bool thirdHasData = false;
    for (int i = 0; i < 1001; ++i) {
      ASSERT_EQ(traces[3][i], 0.0f) << "no fourth file";
      thirdHasData = thirdHasData || traces[2][i] != 0;
    }
    EXPECT_TRUE(thirdHasData);
  }
  // Data set 2 of the first file at grid value 50.0: Y = 50 / 1000 + 1, stored ten thousand
  // times larger.
  EXPECT_EQ(ReadTraces(dir / "run_raw_2.kv1")[0][500], 10500.0f);
}

TEST_F(FileTransferViewTest, DecliningARawFileSkipsItsIndex) {
  LoadXy(1, 2);
  for (const char* name : {"run_raw_1.kv1", "run_wav_1.kv1"}) testsupport::WriteText(dir / name, "old");
  fakes.messages.answer(MsgBox::kIdNo);
  ASSERT_TRUE(SaveXyFiles(transfer, dir / "run"));
  ASSERT_EQ(fakes.messages.calls.size(), 2u) << "one question, then the outcome";
  EXPECT_EQ(fakes.messages.calls[0].text,
            "The File" + (dir / "run_raw_1.kv1") + "is exist already, do you want to replace it?");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Warnning");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
  EXPECT_EQ(testsupport::ReadText(dir / "run_raw_1.kv1"), "old");
  EXPECT_EQ(testsupport::ReadText(dir / "run_wav_1.kv1"), "old");
  EXPECT_TRUE(fs::exists(dir / "run_raw_2.kv1"));
  EXPECT_TRUE(fs::exists(dir / "run_wav_2.kv1"));

  // No for the filtered file alone keeps only that one.
  fakes.messages.calls.clear();
  fakes.messages.answer(MsgBox::kIdYes);
  fakes.messages.answer(MsgBox::kIdNo);
  fakes.messages.answer(MsgBox::kIdYes);
  fakes.messages.answer(MsgBox::kIdYes);
  ASSERT_TRUE(SaveXyFiles(transfer, dir / "run"));
  EXPECT_NE(testsupport::ReadText(dir / "run_raw_1.kv1"), "old");
  EXPECT_EQ(testsupport::ReadText(dir / "run_wav_1.kv1"), "old");
}

TEST_F(FileTransferViewTest, SaveButtonMessagesAndQuestion) {
  // Before anything was loaded.
  SaveTransferData(transfer);
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "There are no analyzed datas!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Warnning");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  EXPECT_TRUE(fakes.files.saveCalls.empty());

  // The time-and-trace file is the chosen name with ".kv1"; the question concerns that file.
  LoadTimeAndTrace();
  struct Row {
    const char* name;
    bool existing;
    int answer;
    bool written;
  } rows[] = {
      {"new file, no question", false, 0, true},
      {"existing run.kv1, No", true, MsgBox::kIdNo, false},
      {"existing run.kv1, Yes", true, MsgBox::kIdYes, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(dir / "run.kv1");
    if (row.existing) testsupport::WriteText(dir / "run.kv1", "old");
    fakes.messages.calls.clear();
    if (row.answer) fakes.messages.answer(row.answer);
    fakes.files.answerSave(dir / "run");
    SaveTransferData(transfer);
    EXPECT_EQ(fakes.files.saveCalls.back().title, "Melting Curve Transfer Data");
    EXPECT_EQ(fakes.files.saveCalls.back().filter, "Corvanthiles File (*.KV1)|*.kv1");
    ASSERT_EQ(fakes.messages.calls.size(), size_t(row.existing) + size_t(row.written));
    if (row.existing) {
      EXPECT_EQ(fakes.messages.calls[0].text, "The File is exist already, do you want to replace it?");
      EXPECT_EQ(fakes.messages.calls[0].caption, "Warnning");
    }
    if (row.written) {
      EXPECT_EQ(fakes.messages.calls.back().text, "Save Successfully!");
      const ClMatrix<float> traces = ReadTraces(dir / "run.kv1");
      ASSERT_EQ(traces.RowCount(), 2);
      EXPECT_EQ(traces[1][3], 97.0f);
    } else {
      EXPECT_EQ(testsupport::ReadText(dir / "run.kv1"), "old");
    }
    EXPECT_FALSE(fs::exists(dir / "run")) << "nothing under the bare name";
  }
}

TEST_F(FileTransferViewTest, SavesThatCannotBeWrittenSaySo) {
  LoadTimeAndTrace();
  EXPECT_FALSE(SaveTimeAndTraceFile(transfer, dir / "none/run"));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  const std::string why = "\nCannot create a temporary file for '" + dir / "none/run.kv1" + "': No such file or directory.";
  EXPECT_EQ(fakes.messages.calls[0].text, "Save Failed (Data is not matched the standard format of KV1!)" + why);
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconError);
  LoadXy(1, 1);
  fakes.messages.calls.clear();
  EXPECT_FALSE(SaveXyFiles(transfer, dir / "none/run"));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Save Failed (Some of Data are not matched the standard format of KV1!)");
}

}  // namespace
