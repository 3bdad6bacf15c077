// PrintDialogsTest.cpp: the wiring of "Print Report", "Page Setup" and "Export Report to Files":
// buttons and results, dependent boxes, messages and focus, browse answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/UserMessages.h"
#include "printing/TDlgExportReportOptions.h"
#include "printing/TDlgPageSetup.h"
#include "printing/TReportSetupDialog.h"
#include "ui/qt/qt_dialog_runner.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

class PrintDialogs : public ::testing::Test {
 protected:
  // PaperSizeTable is global and its entry 0 can be edited through Page Setup, so each test puts
  // it back. TearDown also resets the shared view flag that the Advance button changes.
  void SetUp() override { savedPaper_ = PaperSizeTable[0]; }
  void TearDown() override {
    PaperSizeTable[0] = savedPaper_;
    ReportSetupAdvanceShown = false;
  }
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Declared after the fakes and the runner it refers to; members are destroyed in reverse order,
  // so the services are withdrawn while both still exist.
  ui::ScopedServices scope{fakes.services(&runner)};
  St_PaperSize savedPaper_{};
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong name is
// reported with the name, and null is returned.
template <class T>
T* child(QWidget& w, const char* name) {
  T* found = w.findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

St_ReportPrintOption fourDyes() {
  St_ReportPrintOption o;
  // Four dyes leave the fifth dye's box disabled in the tests below.
  o.DyeCount = 4;
  return o;
}

}  // namespace

TEST_F(PrintDialogs, ReportSetupButtonsAndActions) {
  struct Row {
    const char* name;
    bool printButton;
    const char* press;
    bool accepted;
    int8_t action;
  };
  const Row rows[] = {
      {"Preview", true, "btnPreview", true, 0},
      {"Ok prints", true, "btnPrint", true, 1},
      {"Cancel", true, "BitBtn1", false, 5},
      {"from the preview: &OK", false, "btnPreview", true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_ReportPrintOption o = fourDyes();
    // 5 is neither preview (0) nor print (1), so finding it afterwards proves that Cancel wrote
    // nothing.
    o.Action = 5;
    o.Options.IsMixDye = true;
    // The script plays the user: it gets the dialog that Execute opens, clicks in it and hands
    // back the dialog's result.
    runner.script([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Print Report");
      EXPECT_EQ(child<QPushButton>(d, "btnPreview")->text(), row.printButton ? "&Preview" : "&OK");
      // isVisibleTo asks whether the button would show if the dialog did, so it does not depend on
      // the dialog being on screen.
      EXPECT_EQ(child<QPushButton>(d, "btnPrint")->isVisibleTo(&d), row.printButton);
      child<QCheckBox>(d, "chkMixDye")->click();  // unchecked: stored only when accepted
      child<QPushButton>(d, row.press)->click();
      return d.result();
    });
    EXPECT_EQ(TReportSetupDialog::Execute(o, row.printButton), row.accepted);
    EXPECT_EQ(o.Action, row.action);
    // The box starts checked and the click clears it, so the option is false after acceptance and
    // still true after Cancel.
    EXPECT_EQ(o.Options.IsMixDye, !row.accepted);
  }
}

TEST_F(PrintDialogs, ReportSetupDependentBoxes) {
  TReportSetupDialog d;
  d.Load(fourDyes(), true);
  auto* dye5 = child<QCheckBox>(d, "chkDye5");
  EXPECT_FALSE(dye5->isEnabled());
  // A dye beyond DyeCount has its box disabled, but its check mark is left alone.
  EXPECT_TRUE(dye5->isChecked());
  EXPECT_TRUE(child<QCheckBox>(d, "chkDye4")->isEnabled());
  // Yellow is drawn black, orange 0x0080FF.
  EXPECT_EQ(child<QCheckBox>(d, "chkDye3")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  // The red part is the lowest byte of 0x0080FF: FF, 80, 00 give red 255, green 128, blue 0.
  EXPECT_EQ(dye5->palette().color(QPalette::WindowText), QColor(255, 128, 0));
  const char* followers[] = {"chPeakTable", "chkDyeAndNum", "chkPrintComments"};
  // Print type 1 clears the follower boxes. Going back to type 0 enables them again but does not
  // restore their check marks, so the user has to choose anew.
  child<QRadioButton>(d, "rdgPrintType1")->click();
  for (const char* name : followers) EXPECT_FALSE(child<QCheckBox>(d, name)->isChecked()) << name;
  EXPECT_FALSE(child<QCheckBox>(d, "chPeakTable")->isEnabled());
  EXPECT_FALSE(child<QCheckBox>(d, "chkPrintPrjCommentsOnEachPage")->isEnabled());
  child<QRadioButton>(d, "rdgPrintType0")->click();
  for (const char* name : followers) {
    EXPECT_TRUE(child<QCheckBox>(d, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QCheckBox>(d, name)->isChecked()) << name;
  }
  child<QCheckBox>(d, "chkPrintComments")->click();
  EXPECT_TRUE(child<QCheckBox>(d, "chkAutoWarpComments")->isEnabled());
  auto* height = child<QSpinBox>(d, "edChartHeight");
  EXPECT_EQ(height->minimum(), 10);
  EXPECT_EQ(height->maximum(), 100);
  height->setValue(60);
  // Form reads the controls as they stand, without the dialog being accepted.
  EXPECT_EQ(d.Form().ChartHeight, 60);
}

TEST_F(PrintDialogs, ReportSetupSelectabilityAndAdvanceView) {
  St_ReportPrintOption o = fourDyes();
  // Locks the print type group alone; the capillary range stays open to the user.
  o.PrintTypeSelectable = false;
  TReportSetupDialog d;
  d.Load(o, true);
  EXPECT_FALSE(child<QGroupBox>(d, "rdgPrintType")->isEnabled());
  EXPECT_TRUE(child<QGroupBox>(d, "rgCapillaryRange")->isEnabled());
  const int compact = d.height();
  auto* advance = child<QPushButton>(d, "btnAdvance");
  EXPECT_EQ(advance->text(), "&Advance");
  advance->click();
  EXPECT_EQ(advance->text(), "&Normal");
  EXPECT_GT(d.height(), compact);
  EXPECT_TRUE(child<QWidget>(d, "pnlAdvance")->isVisibleTo(&d));
  // The view is kept for the next dialog of the run.
  TReportSetupDialog next;
  // The new dialog takes the advanced view from the shared flag when it is constructed, before
  // Load.
  EXPECT_EQ(next.height(), d.height());
  advance->click();
  EXPECT_EQ(d.height(), compact);
}

TEST_F(PrintDialogs, PageSetupRefusesABadBoxAndFocusesIt) {
  struct Row {
    const char* name;
    const char* width;
    const char* message;
  };
  const Row rows[] = {
      {"not a number", "abc", "Invalid Input! Illegal charactors! "},
      {"too wide", "600", "Invalid Input! Input value should be within 2.6 ~ 558.7. "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture's message list lives through both rows, so it is emptied to let each row count
    // exactly one message.
    fakes.messages.calls.clear();
    St_PageSetupOption page;
    // Entry 0 is the paper whose width can be typed; the default paper in the next test has a
    // read-only box.
    page.PaperIndex = 0;
    QString focused;  // taken while the dialog lives
    QString selected;
    runner.script([&](QDialog& d) {
      auto* width = child<QLineEdit>(d, "edPaperWidth");
      EXPECT_FALSE(width->isReadOnly());
      width->setText(row.width);
      // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
      // sent by hand.
      emit width->textEdited(width->text());
      // BitBtn1 is the OK button here, while in the Print Report dialog the same name is Cancel.
      child<QPushButton>(d, "BitBtn1")->click();
      if (QWidget* f = d.focusWidget()) focused = f->objectName();
      selected = width->selectedText();
      return d.result();
    });
    EXPECT_FALSE(TDlgPageSetup::Execute(page));
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, row.message);
    EXPECT_EQ(fakes.messages.calls[0].caption, "Input Error");
    // The mask keeps the icon bits and drops the button flags.
    EXPECT_EQ(fakes.messages.calls[0].flags & 0xF0, MsgBox::kIconWarning);
    EXPECT_EQ(focused, "edPaperWidth");
    // The whole entry is selected, so the user's next key replaces it.
    EXPECT_EQ(selected, row.width);
  }
}

TEST_F(PrintDialogs, PageSetupLandscapeOnlyReportsAndOk) {
  // These report kinds allow landscape alone: portrait is disabled and landscape is already chosen
  // after Load.
  for (uint8_t kind : {1, 2, 3}) {
    SCOPED_TRACE(int(kind));
    St_PageSetupOption page;
    page.ReportKind = kind;
    TDlgPageSetup d;
    d.Load(page);
    EXPECT_FALSE(child<QRadioButton>(d, "rdgOrientation0")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(d, "rdgOrientation1")->isChecked());
  }
  St_PageSetupOption page;
  runner.script([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Page Setup");
    EXPECT_EQ(child<QComboBox>(d, "cbPaperSize")->count(), 13);
    EXPECT_TRUE(child<QLineEdit>(d, "edPaperWidth")->isReadOnly());
    auto* paper = child<QComboBox>(d, "cbPaperSize");
    paper->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt sends for a choice by the user, so the
    // handler needs this signal.
    emit paper->activated(4);
    child<QRadioButton>(d, "rdgOrientation1")->click();
    child<QPushButton>(d, "BitBtn1")->click();
    return d.result();
  });
  EXPECT_TRUE(TDlgPageSetup::Execute(page));
  EXPECT_EQ(page.PaperIndex, 4);
  EXPECT_EQ(page.Height, 29700);
  EXPECT_FALSE(page.Portrait);
  EXPECT_TRUE(fakes.messages.calls.empty());
}

TEST_F(PrintDialogs, ExportDialogBrowseAndStore) {
  St_SaveReportToFileOption o;
  o.Path = "/data/Report.png";
  // Sets the answer beforehand; the browse click below gets it in place of a real file dialog.
  fakes.files.answerSave("/data/out/plate.jpg");
  runner.script([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Export Report to Files");
    auto* format = child<QComboBox>(d, "cbFormat");
    EXPECT_EQ(format->itemText(0), "PNG Image");
    EXPECT_EQ(format->itemText(1), "JPEG Image");
    format->setCurrentIndex(1);
    emit format->activated(1);
    child<QRadioButton>(d, "rbNameByPage")->click();
    EXPECT_FALSE(child<QCheckBox>(d, "chkStartByPageNumber")->isEnabled());
    // With naming by page the box shows the whole file path, and its ending has followed the
    // format from png to jpg.
    EXPECT_EQ(child<QLineEdit>(d, "edDirectory")->text(), "/data/Report.jpg");
    child<QPushButton>(d, "btnBrowse")->click();
    child<QPushButton>(d, "btnOk")->click();
    return d.result();
  });
  EXPECT_TRUE(TDlgExportReportOptions::Execute(o));
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  // Browse splits the path in the box, so the file dialog opens in /data/ with Report.jpg
  // proposed, not the Report.png that was loaded.
  EXPECT_EQ(fakes.files.saveCalls[0].initialDir, "/data/");
  EXPECT_EQ(fakes.files.saveCalls[0].fileName, "Report.jpg");
  EXPECT_EQ(o.Path, "/data/out/plate.jpg");
  EXPECT_EQ(o.Format, 1);
  EXPECT_EQ(o.Naming, 1);
  // Cancel keeps the options.
  runner.reject();
  // Holds the accepted options, so the check after Cancel compares with those and not with the
  // first path.
  St_SaveReportToFileOption before = o;
  EXPECT_FALSE(TDlgExportReportOptions::Execute(o));
  EXPECT_EQ(o.Path, before.Path);
}

TEST_F(PrintDialogs, ExportDialogForTheCalibrationCharts) {
  St_SaveReportToFileOption o;
  // This context renames the first naming choice and hides the page number box.
  o.Context = "CalibrationCharts";
  TDlgExportReportOptions d;
  d.Load(o);
  auto* sample = child<QRadioButton>(d, "rbNameBySample");
  EXPECT_EQ(sample->text(), "Name by Project");
  EXPECT_FALSE(child<QCheckBox>(d, "chkStartByPageNumber")->isVisibleTo(&d));
  St_SaveReportToFileOption plain;
  TDlgExportReportOptions p;
  p.Load(plain);
  // Compared with a plain dialog rather than fixed coordinates: the sample button sits 4 pixels
  // lower and the page button 4 pixels higher.
  EXPECT_EQ(child<QRadioButton>(p, "rbNameBySample")->y() + 4, sample->y());
  EXPECT_EQ(child<QRadioButton>(p, "rbNameByPage")->y() - 4, child<QRadioButton>(d, "rbNameByPage")->y());
}

// The dialog as the user meets it: its own modal loop, the box cleared and typed into by keys.
TEST(ExportDialogModal, AnEmptyDirectoryIsRefusedAndATypedOneTaken) {
  ui::testing::FakeServices fakes;
  // The real runner blocks inside Execute until the dialog closes, so a script cannot drive it.
  // The messages still go to the fakes.
  ui::QtDialogRunner modal;
  ui::ScopedServices scope{fakes.services(&modal)};
  St_SaveReportToFileOption o;
  o.Path = "/runs/plate9/plate9.png";
  bool stillOpen = false;
  std::string shownAtFirst;
  // Must be queued before Execute is called; the dialog's own event loop then runs it once the
  // dialog is up.
  QTimer::singleShot(0, [&] {
    TDlgExportReportOptions* d = nullptr;
    // Execute owns the dialog and does not hand it out, so it is looked up among the visible
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<TDlgExportReportOptions*>(w); found && found->isVisible()) d = found;
    ASSERT_NE(d, nullptr);
    QWindow* window = d->windowHandle();
    auto* box = d->findChild<QLineEdit*>("edDirectory");
    shownAtFirst = box->text().toStdString();
    // The events go to the window, not to the box, so Qt's own focus handling decides where the
    // keys land. mapTo turns the centre of the box into dialog coordinates.
    QTest::mouseClick(window, Qt::LeftButton, {}, box->mapTo(d, box->rect().center()));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_Return);
    // Recorded now, since the second Return is expected to close the dialog.
    stillOpen = d->isVisible() && box->hasFocus();
    for (char c : std::string("/tmp/pages")) QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_Return);
    // Ends the modal loop if the typed folder was not accepted; Execute would otherwise never
    // return and the test would hang.
    if (d->isVisible()) d->reject();
  });
  EXPECT_TRUE(TDlgExportReportOptions::Execute(o));
  // Naming is left at its default here, and the box opens with the folder alone.
  EXPECT_EQ(shownAtFirst, "/runs/plate9/");
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Please enter the Export Directory: the folder the image files are saved in.");
  // The typed folder replaces /runs/plate9, a separator is added and the file name plate9.png is
  // kept.
  EXPECT_EQ(o.Path, "/tmp/pages/plate9.png");
}
