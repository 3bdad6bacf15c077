// SampleViewerDialogsTest.cpp: the pull-up, axis range and start point dialogs: a refused OK
// shows its exact message and focuses the edit, Cancel keeps the caller's values, and OK writes
// them back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "charts/TDlg_RevPullUp.h"
#include "charts/TSetAxisDlg.h"
#include "charts/TdlgGetStartEnd.h"
#include "core/UserMessages.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Runs the axis range, start point and pull-up dialogs through a fake runner, with message boxes
// and file choosers replaced by recording fakes. A test queues a script that fills in widgets
// found by object name and presses OK, then calls Execute with its own variables and checks the
// result, the focused widget, the recorded message and whether those variables changed. The runs
// inside a test build on each other, since the values a refused run leaves in place are the input
// of the next.
struct Dialogs {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

// Presses OK with the dialog shown, after fill; the dialog's result and the focused widget's
// name come back.
struct Pressed {
  int result = QDialog::Rejected;
  std::string focus;
};

// The fill step is copied into the script, but out is captured by reference, so the Pressed object
// must outlive the Execute call that runs the script. The name in ok must belong to an existing
// button, as the result of findChild is used unchecked.
template <typename Fill>
void ScriptOk(Dialogs& d, const char* ok, Fill fill, Pressed& out) {
  d.runner.script([ok, fill, &out](QDialog& dialog) {
    fill(dialog);
    // Set before the click so that a refused OK, which leaves the dialog open, reads as Rejected;
    // an accepted one overwrites it.
    dialog.setResult(QDialog::Rejected);
    dialog.findChild<QPushButton*>(ok)->click();
    QWidget* focus = dialog.focusWidget();
    out.focus = focus ? focus->objectName().toStdString() : std::string();
    out.result = dialog.result();
    return out.result;
  });
}

TEST(TSetAxisDlg, ARefusedRangeNamesTheErrorAndFocusesItsToEdit) {
  Dialogs d;
  Pressed pressed;
  // With xMin at 100, a maximum of 100 makes an empty range, which is refused just like a reversed
  // one.
  ScriptOk(d, "BitBtn1", [](QDialog& dialog) { dialog.findChild<QSpinBox*>("cseMaxX")->setValue(100); }, pressed);
  int xMin = 100, xMax = 900, yMin = 0, yMax = 1000;
  bool fixY = false, fixX = true;
  EXPECT_FALSE(TSetAxisDlg::Execute(xMin, xMax, yMin, yMax, fixY, fixX));
  EXPECT_EQ(pressed.focus, "cseMaxX");
  ASSERT_EQ(d.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(d.fakes.messages.calls[0].text, "Input Data Error");
  EXPECT_EQ(xMax, 900) << "the caller's values stay";

  ScriptOk(d, "BitBtn1", [](QDialog& dialog) {
    // Y starts out not fixed, so its box is ticked first; then 0 to -1 is a reversed range, while
    // X still holds the valid 100 to 900.
    dialog.findChild<QCheckBox*>("chkIsSetY")->click();
    dialog.findChild<QSpinBox*>("cseMaxY")->setValue(-1);
  }, pressed);
  EXPECT_FALSE(TSetAxisDlg::Execute(xMin, xMax, yMin, yMax, fixY, fixX));
  EXPECT_EQ(pressed.focus, "cseMaxY") << "X valid, Y invalid";

  ScriptOk(d, "BitBtn1", [](QDialog& dialog) {
    EXPECT_TRUE(dialog.findChild<QSpinBox*>("cseMinX")->isEnabled());
    // The refused run ticked this box, yet fixY was not written back, so the dialog opens again
    // with the Y edits disabled.
    EXPECT_FALSE(dialog.findChild<QSpinBox*>("cseMinY")->isEnabled());
    dialog.findChild<QSpinBox*>("cseMaxX")->setValue(5000);
  }, pressed);
  EXPECT_TRUE(TSetAxisDlg::Execute(xMin, xMax, yMin, yMax, fixY, fixX));
  EXPECT_EQ(pressed.result, int(QDialog::Accepted));
  EXPECT_EQ(xMax, 5000);
  EXPECT_TRUE(fixX);
  EXPECT_FALSE(fixY);
}

TEST(TdlgGetStartEnd, AStartThatIsNoIntegerIsRefusedEvenWhenAutomatic) {
  Dialogs d;
  Pressed pressed;
  ScriptOk(d, "OKBtn", [](QDialog& dialog) {
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("edtStart")->isEnabled());
    // Setting the text from code works on a disabled edit, so the check on OK meets "12a" although
    // automatic start is on.
    dialog.findChild<QLineEdit*>("edtStart")->setText("12a");
  }, pressed);
  bool automatic = true;
  int start = 300;
  EXPECT_FALSE(TdlgGetStartEnd::Execute(automatic, start));
  ASSERT_EQ(d.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(d.fakes.messages.calls[0].text, "Invalid integer number!");
  EXPECT_EQ(d.fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(d.fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  EXPECT_EQ(start, 300);

  ScriptOk(d, "OKBtn", [](QDialog& dialog) {
    // One click turns automatic start off, so the typed value is what counts; a negative start
    // such as -5 is a valid integer and is accepted.
    dialog.findChild<QCheckBox*>("ckbAutoStart")->click();
    dialog.findChild<QLineEdit*>("edtStart")->setText("-5");
  }, pressed);
  EXPECT_TRUE(TdlgGetStartEnd::Execute(automatic, start));
  EXPECT_FALSE(automatic);
  EXPECT_EQ(start, -5);
}

TEST(TDlg_RevPullUp, AnInvalidCoefficientIsRefusedAndCancelKeepsTheMatrix) {
  Dialogs d;
  Pressed pressed;
  ScriptOk(d, "BitBtn1", [](QDialog& dialog) { dialog.findChild<QLineEdit*>("edCoef23")->setText("x"); }, pressed);
  ClMatrix<float> m(4, 4, 0.0f);
  int dye = 3, mode = 1;
  EXPECT_FALSE(TDlg_RevPullUp::Execute(dye, m, mode));
  EXPECT_EQ(pressed.focus, "edCoef23");
  ASSERT_EQ(d.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(d.fakes.messages.calls[0].text, "Invalid value!");
  EXPECT_EQ(d.fakes.messages.calls[0].caption, "Error");

  d.runner.reject();
  // A non-zero mark set before the cancelled run; a dialog that wrote its edits or zeros back
  // would change it.
  m.At(0, 1) = 0.25f;
  EXPECT_FALSE(TDlg_RevPullUp::Execute(dye, m, mode));
  EXPECT_FLOAT_EQ(m.At(0, 1), 0.25f);

  ScriptOk(d, "BitBtn1", [](QDialog& dialog) {
    // The dialog opens with dye 3 and mode 1. Choosing the single mode and index 2 disables the
    // third coefficient, the chosen dye's own, and frees the fourth.
    dialog.findChild<QRadioButton*>("rbSingle")->click();
    dialog.findChild<QComboBox*>("cbSelDye")->setCurrentIndex(2);
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("edCoef3")->isEnabled()) << "Yellow is not cut by itself";
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("edCoef4")->isEnabled()) << "Red, chosen before, is enabled again";
    dialog.findChild<QLineEdit*>("edCoef1")->setText("0.08");
  }, pressed);
  EXPECT_TRUE(TDlg_RevPullUp::Execute(dye, m, mode));
  EXPECT_EQ(dye, 2);
  EXPECT_EQ(mode, 0);
  // In single mode the first coefficient edit lands in row 0, column 0 of the matrix.
  EXPECT_FLOAT_EQ(m.At(0, 0), 0.08f);
}

TEST(TDlg_RevPullUp, LoadReportsAMatrixOfAnotherSize) {
  Dialogs d;
  d.fakes.files.answerOpen({std::string(ALLOTRACE_TEST_DATA) + "/biopython-abi/310.ab1"});
  ClMatrix<float> five(5, 5, 0.0f);
  // The dialog is built directly and its load handler called, so no script is needed; the file
  // chooser answers with the path queued above.
  TDlg_RevPullUp dialog(1, five, 0);
  dialog.btnLoadClick();
  ASSERT_EQ(d.fakes.files.openCalls.size(), 1u);
  EXPECT_EQ(d.fakes.files.openCalls[0].filter,
            "All Supported (*.txt; *.mtx)|*.TXT; *.MTX|TXT Files (*.txt)|*.TXT|ABI Matrix Files (*.mtx)|*.MTX");
  // Not a ".MTX" name: read as a text matrix, which this binary file is not.
  ASSERT_EQ(d.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(d.fakes.messages.calls[0].text,
            "Failed to read matrix from file!\n310.ab1: not a text matrix (it holds binary data).");
  // After the failed load the edit still shows the zero it was built with, at four decimals.
  EXPECT_EQ(dialog.edCoef[0][0]->text(), "0.0000");
}

}  // namespace
