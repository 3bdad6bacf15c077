// TraceExportDialogsTest.cpp: the wiring of "Output Trace Data", "Export Electropherograms" and
// "File Conversion": lists, pages, boxes and buttons reach the exports; options come back; the
// conversion window's load, views, progress window and save; real pictures of a processed run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "printing/TCheckListBox.h"
#include "printing/TDlgOutputTraceData.h"
#include "printing/TDlgOutputTraceGraph.h"
#include "printing/TFormFileTranProcess.h"
#include "printing/TFormFileTransfer.h"
#include "printing/headless/TraceSamples.h"
#include "printing/headless/TransferFiles.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Kv1_fileio.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Base of the dialog tests. Services are replaced for the life of one test: a message the code
// shows is recorded in fakes.messages.calls, and a file or folder box returns the answer queued
// beforehand, so a click runs through without a user.
class TraceExportDialogs : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Has to stay below fakes and runner: members are built in declaration order and this one is
  // built from both. It is also destroyed before them, so the services are never left pointing at
  // dead fakes.
  ui::ScopedServices scope{fakes.services(&runner)};
  TempDir dir;

  // Message texts in the order they were shown. Comparing the whole list checks the wording and
  // also that nothing else was said.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& call : fakes.messages.calls) out.push_back(call.text);
    return out;
  }
};

// Sorted because a directory iterator promises no order. A folder that does not exist makes the
// iterator throw, so a test reading a folder it never created also proves that the export created
// it.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(TraceExportDialogs, TraceDataDialogBindsItsPagesAndBoxes) {
  ClSampleArray array;
  printtest::FillArray(array, 3, 4, 5, dir.Path());
  // The failure is set before the dialog is built, since the list takes its first check marks from
  // the samples: the failed one starts unchecked and the others checked.
  array.GetAt(1)->SetFailure("bad", true);
  TDlgOutputTraceData dialog(nullptr, &array, 1);
  dialog.FormShow();
  EXPECT_EQ(dialog.windowTitle(), "Output Trace Data");
  EXPECT_EQ(dialog.clbSampleFiles->count(), 3);
  EXPECT_EQ(dialog.clbSampleFiles->Checked(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(dialog.clbDyes->Checked(), (std::vector<bool>(4, true)));
  EXPECT_TRUE(dialog.rdoSizedData->isChecked());
  EXPECT_EQ(dialog.edtOutputFile->text().toStdString(), dir.Path() + "/TraceData.txt");
  // Both folder boxes start with the same text. The folder buttons further down must then change
  // one without the other.
  EXPECT_EQ(dialog.edOutputFolder->text(), dialog.edOutputFolderKV1->text());

  // The pop-up menu's four commands.
  dialog.clbSampleFiles->CheckAll(false);
  EXPECT_EQ(dialog.clbSampleFiles->Checked(), (std::vector<bool>(3, false)));
  dialog.clbSampleFiles->item(1)->setSelected(true);
  dialog.clbSampleFiles->CheckSelected(true);
  EXPECT_EQ(dialog.clbSampleFiles->Checked(), (std::vector<bool>{false, true, false}));
  ASSERT_EQ(dialog.clbSampleFiles->PopupMenu->actions().size(), 4);
  // From {false, true, false} only checking all boxes gives three true values; inverting them
  // would give {true, false, true}.
  dialog.clbSampleFiles->PopupMenu->actions()[2]->trigger();
  EXPECT_EQ(dialog.clbSampleFiles->Checked(), (std::vector<bool>(3, true)));

  // Pages choose the output; a typed name is what the text export writes.
  dialog.pgOutput->setCurrentIndex(2);
  // The page index decides what btnExport writes: 0 is the text file, 1 the SCF folder and 2 the
  // KV1 folder.
  EXPECT_EQ(dialog.Form().outputKind, St_OutputTraceDataForm::kKv1Files);
  dialog.pgOutput->setCurrentIndex(0);
  dialog.edtOutputFile->setText(QString::fromStdString(dir / "out.txt"));
  dialog.rdoRawData->click();
  dialog.btnExport->click();
  ASSERT_TRUE(fs::exists(dir / "out.txt"));
  // 52 characters are exactly the first two lines: 40 for the title, 8 for "Raw Data" and two line
  // ends of 2. The second line shows that the radio button reached the export.
  EXPECT_EQ(testsupport::ReadText(dir / "out.txt").substr(0, 52), "Corvanthiles Allotrace Trace Data Export\r\nRaw Data\r\n");

  // An empty name does nothing.
  dialog.edtOutputFile->clear();
  dialog.btnExport->click();
  // The list has not been cleared since the test began, so this also shows that the successful
  // text export above was silent.
  EXPECT_TRUE(fakes.messages.calls.empty());

  // Browse: the chosen name goes into the box; the folder button serves the page shown.
  fakes.files.answerSave(dir / "chosen.txt");
  dialog.btnBrowse->click();
  EXPECT_EQ(dialog.edtOutputFile->text().toStdString(), dir / "chosen.txt");
  EXPECT_EQ(fakes.files.saveCalls.at(0).defaultExt, "txt");
  dialog.pgOutput->setCurrentIndex(1);
  fakes.files.answerFolder("/scf/here");
  // The answer must be queued before the click, because the folder box opens and closes inside it.
  // Only the box of the SCF page may change; Button2 below does the same for the KV1 page.
  dialog.Button1->click();
  EXPECT_EQ(dialog.edOutputFolder->text(), "/scf/here");
  EXPECT_NE(dialog.edOutputFolderKV1->text(), "/scf/here");
  dialog.pgOutput->setCurrentIndex(2);
  fakes.files.answerFolder("/kv1/here");
  dialog.Button2->click();
  EXPECT_EQ(dialog.edOutputFolderKV1->text(), "/kv1/here");
}

TEST_F(TraceExportDialogs, TraceDataKv1PageWritesOneFilePerSample) {
  ClSampleArray array;
  printtest::FillArray(array, 2, 4, 5, dir.Path());
  TDlgOutputTraceData dialog(nullptr, &array, 0);
  dialog.FormShow();
  const fs::path out = dir / "kv1";
  fs::create_directory(out);
  dialog.pgOutput->setCurrentIndex(2);
  dialog.edOutputFolderKV1->setText(QString::fromStdString(out.string()));
  dialog.btnExport->click();
  // The exact list shows one file for each of the two samples and no extra file in the folder.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"S001.KV1", "S002.KV1"}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{" KV1 files have been successfully exported"}));
}

TEST_F(TraceExportDialogs, ElectropherogramOptionsComeBackNextTime) {
  ClSampleArray array;
  printtest::FillArray(array, 2, 4, 5, dir.Path());
  {
    // The inner block destroys this dialog before the second one is built, so the values seen
    // later can only have come through the stored options, not from live widgets.
    TDlgOutputTraceGraph dialog(nullptr, &array, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Export Electropherograms");
    EXPECT_EQ(dialog.cbFormat->count(), 3);
    EXPECT_EQ(dialog.cbFormat->itemText(1), "JPEG file");
    dialog.FormShow();
    EXPECT_EQ(dialog.edOutputFolder->text().toStdString(), dir.Path() + "/");
    EXPECT_EQ(dialog.clbDyes->Checked(), (std::vector<bool>{true, true, true, false}));
    // A hexadecimal text shows that the box is stored as typed: a value that had been converted
    // would come back as 512.
    dialog.edWidth->setText("0x200");
    dialog.edHeight->setText("300");
    dialog.edPrefix->setText("P");
    dialog.edSuffix->setText("S");
    dialog.chkOnefile->setChecked(false);
    dialog.chkAutoSize->setChecked(false);
    dialog.cbFormat->setCurrentIndex(2);
  }
  TDlgOutputTraceGraph again(nullptr, &array, nullptr);
  EXPECT_EQ(again.edWidth->text(), "0x200");
  EXPECT_EQ(again.edHeight->text(), "300");
  EXPECT_EQ(again.edPrefix->text(), "P");
  EXPECT_EQ(again.edSuffix->text(), "S");
  EXPECT_FALSE(again.chkOnefile->isChecked());
  EXPECT_FALSE(again.chkAutoSize->isChecked());
  // Not touched in the first dialog, so it comes back with its default while its neighbours come
  // back changed.
  EXPECT_TRUE(again.chkAutoScaleMarker->isChecked());
  EXPECT_EQ(again.cbFormat->currentIndex(), 2);
  // The format is stored as the text of its list index, not as its name; reordering the list would
  // change what a stored value means.
  EXPECT_EQ(FragConfig.ReadString("OutputTraceGraph", "ImageType", ""), "2");
  // Put the defaults back for the tests that follow.
  again.edWidth->setText("1024");
  again.edHeight->setText("768");
  again.edPrefix->clear();
  again.edSuffix->clear();
  again.chkOnefile->setChecked(true);
  again.chkAutoSize->setChecked(true);
  again.cbFormat->setCurrentIndex(0);
}

TEST_F(TraceExportDialogs, ElectropherogramSizeRefusalFocusesItsBox) {
  ClSampleArray array;
  printtest::FillArray(array, 1, 4, 5, dir.Path());
  TDlgOutputTraceGraph dialog(nullptr, &array, nullptr);
  dialog.FormShow();
  struct Row {
    const char* name;
    const char* width;
    const char* height;
    bool widthFocused;
  };
  // Each row spoils one box and leaves the other valid, so the focus shows which was refused.
  // "abc" is not a number; "5000" is one, so the height is also checked against a limit.
  const Row rows[] = {{"width", "abc", "768", true}, {"height", "1024", "5000", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    dialog.edWidth->setText(row.width);
    dialog.edHeight->setText(row.height);
    EXPECT_FALSE(dialog.ExportImages(dir / "out"));
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, "Invalid size value!");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    // focusWidget() gives the child that last asked for focus within the dialog, which works even
    // when its window is not the active one.
    EXPECT_EQ(dialog.focusWidget(), row.widthFocused ? dialog.edWidth : dialog.edHeight);
  }
  dialog.edWidth->setText("1024");
  dialog.edHeight->setText("768");
  // An empty folder text does nothing.
  fakes.messages.calls.clear();
  dialog.edOutputFolder->clear();
  dialog.BitBtn1->click();
  EXPECT_TRUE(fakes.messages.calls.empty());
}

TEST_F(TraceExportDialogs, ElectropherogramsOfTheProcessedPlate) {
  navtest::RealNavigatorProject project;
  ASSERT_TRUE(project.run);
  ClSampleArray& samples = project.nav.Project.Samples;
  const int count = samples.GetCount();
  int checked = 0;
  // Disabled samples get no page, so the expected number of files counts the enabled ones only.
  for (int i = 0; i < count; ++i) checked += samples.GetAt(i)->IsDisabled() ? 0 : 1;
  // Without this guard a plate with no enabled sample would pass the count check below as 0 == 0.
  ASSERT_GT(checked, 0);

  TDlgOutputTraceGraph dialog(nullptr, &samples, nullptr);
  dialog.FormShow();
  EXPECT_EQ(dialog.clbDyes->Checked(), (std::vector<bool>{true, true, true, true, false}));

  const fs::path pages = dir / "pages";
  ASSERT_TRUE(dialog.ExportImages(pages.string()));
  // The message is put together from the format's list text, "PNG file", and a fixed ending, hence
  // the doubled word.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"PNG file files have been successfully exported"}));
  const std::vector<std::string> written = FilesIn(pages);
  ASSERT_EQ(static_cast<int>(written.size()), checked);
  for (const std::string& name : written) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(name.ends_with(".fsa.png"));
    // The reader takes the size from the image header, so the large pages need not be decoded one
    // by one.
    QImageReader reader(QString::fromStdString((pages / name).string()));
    EXPECT_EQ(reader.size(), QSize(1024, 3092));
  }
  // The right size does not prove that anything was drawn; this looks at the pixels of one page.
  EXPECT_TRUE(ui::testing::isNonBlankPng(
      ui::testing::shotImage(QImage(QString::fromStdString((pages / "Identifiler_LADDER.fsa.png").string())),
                             "printing/electropherogram_ladder_page")));

  fakes.messages.calls.clear();
  dialog.chkOnefile->setChecked(false);
  dialog.cbFormat->setCurrentIndex(1);
  const fs::path dyes = dir / "dyes";
  ASSERT_TRUE(dialog.ExportImages(dyes.string()));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"JPEG file files have been successfully exported"}));
  const std::vector<std::string> perDye = FilesIn(dyes);
  // With one file per dye, the four checked dyes give four files for each enabled sample, and the
  // dye name is added after the sample name.
  EXPECT_EQ(static_cast<int>(perDye.size()), 4 * checked);
  EXPECT_TRUE(std::find(perDye.begin(), perDye.end(), "Identifiler_LADDER.fsa_Blue.jpg") != perDye.end());
  // Put back for the same reason as in the options test: the choices are remembered beyond this
  // dialog.
  dialog.chkOnefile->setChecked(true);
  dialog.cbFormat->setCurrentIndex(0);
}

namespace {

// Adds input files for the conversion window to the same fakes and temporary folder.
class FileConversion : public TraceExportDialogs {
 protected:
  // files (X, Y) files of two data sets each.
  std::vector<std::string> XyFiles(int files) {
    std::vector<std::string> paths;
    for (int f = 0; f < files; ++f) {
      const std::string path = dir / ("xy" + std::to_string(f) + ".txt");
      testsupport::WriteText(path, printtest::XyText(12, 2, 60, 40 + f));
      paths.push_back(path);
    }
    return paths;
  }
};

}  // namespace

TEST_F(FileConversion, XyLoadShowsListGridAndProgressWindow) {
  TFormFileTransfer form(nullptr);
  EXPECT_EQ(form.windowTitle(), "File Conversion");
  EXPECT_TRUE(form.lvSampleList->isHidden());
  fakes.files.answerOpen(XyFiles(3));
  form.btnLoadFileXY->click();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_EQ(fakes.files.openCalls[0].filter, "Transfer File Type(*.txt)|*.txt");
  EXPECT_TRUE(fakes.files.openCalls[0].multiSelect);
  EXPECT_TRUE(fakes.messages.calls.empty());

  TFormFileTranProcess* process = form.ProcessForm();
  EXPECT_EQ(process->windowTitle(), "Data Analysis Process ...");
  EXPECT_TRUE(process->isVisible());
  // It blocks the conversion window by modality, as its child: disabling would disable it too.
  EXPECT_EQ(process->parentWidget(), &form);
  EXPECT_EQ(process->windowModality(), Qt::WindowModal);
  EXPECT_EQ(process->cgProcessBar->value(), 100);
  EXPECT_NE(process->redtDyInfo->toPlainText().indexOf("Data Sets Num: 2"), -1);
  EXPECT_NE(form.redtStatisticInfo->toPlainText().indexOf("DataSet Index: 1"), -1);

  ASSERT_FALSE(form.lvSampleList->isHidden());
  // Rows stand for data sets, not files: three files of two sets each give two rows, and a row
  // shows its set from all three files side by side.
  ASSERT_EQ(form.lvSampleList->topLevelItemCount(), 2);
  EXPECT_EQ(form.lvSampleList->topLevelItem(1)->text(1), "Sample2");
  EXPECT_EQ(form.lvSampleList->currentItem(), form.lvSampleList->topLevelItem(0));
  const ui::GridModel& grid = form.sgIntervalResult->model();
  // Eight columns per file, less the one that would follow the last file: 23. The rows are one
  // header and the 1001 grid values from 0 to 100 in steps of 0.1.
  EXPECT_EQ(grid.colCount(), 3 * 8 - 1);
  EXPECT_EQ(grid.rowCount(), 1002);
  EXPECT_EQ(grid.cell(6, 0), "Wavelet Y");
  // Row 0 is the header, so row 500 holds grid value 499, X = 49.9. The text is copied because the
  // grid is refilled when another row is chosen.
  const std::string firstSetY = grid.cell(5, 500);

  form.lvSampleList->topLevelItem(1)->setSelected(true);
  form.lvSampleList->setCurrentItem(form.lvSampleList->topLevelItem(1));
  EXPECT_NE(grid.cell(5, 500), firstSetY);

  process->btnOk->click();
  EXPECT_FALSE(process->isVisible());
  EXPECT_TRUE(form.isEnabled());

  fakes.files.answerSave(dir / "run");
  form.btnSaveFile->click();
  EXPECT_EQ(fakes.files.saveCalls.at(0).title, "Melting Curve Transfer Data");
  // The chosen name is only a stem. Each data set, counted from 1, gives a raw and a wavelet file,
  // so two sets make four files however many inputs were loaded.
  for (const char* name : {"run_raw_1.kv1", "run_wav_1.kv1", "run_raw_2.kv1", "run_wav_2.kv1"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_EQ(Texts().back(), "Save All Successfully!");
}

TEST_F(FileConversion, LoadButtonsAndTheModeTheFilesChoose) {
  std::vector<std::vector<int16_t>> traces(2, std::vector<int16_t>(40, 7));
  ASSERT_TRUE(WriteKv1File((dir / "in.kv1").c_str(), traces, false));
  testsupport::WriteText(dir / "in.txt", printtest::TimeText(40));
  const std::vector<std::string> pair = {dir / "in.txt", dir / "in.kv1"};

  TFormFileTransfer form(nullptr);
  {
    SCOPED_TRACE("time file and KV1 on the (X, Y) button");
    fakes.files.answerOpen(pair);
    form.btnLoadFileXY->click();
    // The files decide the mode, not the button. This button's view has nothing to show for a time
    // and trace pair, so the list stays hidden and the grid empty.
    EXPECT_EQ(form.Transfer().GetMode(), ClFileTransfer::kModeTimeAndTrace);
    EXPECT_TRUE(form.lvSampleList->isHidden());
    EXPECT_EQ(form.sgIntervalResult->model().cell(0, 0), "");
  }
  form.ProcessForm()->btnOk->click();
  {
    SCOPED_TRACE("three files on the (time file, KV1 file) button");
    fakes.files.answerOpen(XyFiles(3));
    form.btnLoadFileXFYF->click();
    // One entry in the list also shows that the mismatched button in the first block raised no
    // message.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Please enter the correct file set"}));
    EXPECT_EQ(fakes.messages.calls.back().caption, "Error");
    EXPECT_TRUE(form.isEnabled());
  }
  {
    SCOPED_TRACE("time file and KV1 on their own button");
    fakes.files.answerOpen(pair);
    form.btnLoadFileXFYF->click();
    EXPECT_EQ(fakes.files.openCalls.back().filter, "Transfer File Type(*.txt; *.kv1)|*.txt;*.kv1");
    const ui::GridModel& grid = form.sgIntervalResult->model();
    // Seven columns per trace here, less the one after the last: 2 * 7 - 1 = 13.
    EXPECT_EQ(grid.colCount(), 2 * 7 - 1);
    EXPECT_EQ(grid.cell(0, 0), "X");
    // Both traces are flat at 7, so interpolating between points gives 7 again and the cell needs
    // no tolerance.
    EXPECT_EQ(grid.cell(5, 1), "7");
  }
}
