// ProgressDlgTest.cpp: the progress window's binding: cancel by the mouse only, coloured results
// in the event box, the other windows disabled during an operation, Finish through the runner.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "shell/TProgressDlg.h"
#include "shell/ShellTestSupport.h"
#include "ui/qt/qt_convert.h"

namespace {

// Exercises the progress window through its life: Start begins an operation and disables the other
// windows, ShowProgress displays it, messages fill the event box and move the bar, and
// CloseProgress ends it. Finish instead shows the same window modally through the runner with its
// button turned into OK. Each test gets its own dialog, built after the shell fixture base and
// destroyed before it.
class ProgressDlgTest : public shelltest::ShellFixture {
 protected:
  TProgressDlg dialog;
};

TEST_F(ProgressDlgTest, OnlyAMousePressAndReleaseOnCancelCancels) {
  struct Row {
    const char* name;
    std::function<void(TProgressDlg&)> input;
    int status;
  } rows[] = {
      {"click", [](TProgressDlg& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }, -1},
      {"release without press", [](TProgressDlg& d) { QTest::mouseRelease(d.btnCancel, Qt::LeftButton); }, 0},
      {"Esc", [](TProgressDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
      {"Enter on the default button", [](TProgressDlg& d) { QTest::keyClick(d.btnCancel, Qt::Key_Return); }, 0},
      {"Space on the button", [](TProgressDlg& d) { QTest::keyClick(d.btnCancel, Qt::Key_Space); }, 0},
      {"right button", [](TProgressDlg& d) { QTest::mouseClick(d.btnCancel, Qt::RightButton); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One dialog serves all rows, so Start must also clear the status: the first row leaves -1,
    // and the next expects 0.
    dialog.Start("Data processing...", true);
    dialog.ShowProgress();
    row.input(dialog);
    EXPECT_EQ(dialog.GetStatus(), row.status);
    EXPECT_TRUE(dialog.IsShown()) << "nothing closes a running operation's window";
    dialog.CloseProgress();
  }
}

TEST_F(ProgressDlgTest, ResultsAreColouredInTheEventBox) {
  dialog.Start("Load", true);
  dialog.ShowProgress();
  dialog.AddMessage("a.fsa", 10, true);
  dialog.EndMessage(true, nullptr);
  dialog.AddMessage("b.fsa", 20, true);
  dialog.EndMessage(false, "Not Ready!");
  dialog.AddMessage("c.fsa", 30, true);
  // With false as the last argument the message overwrites the last line instead of adding one, so
  // the box still holds three lines while the bar moves on to 40.
  dialog.AddMessage("c.fsa again", 40, false);
  EXPECT_EQ(dialog.reEvents->toPlainText(), "a.fsa...Completed.\nb.fsa...Not Ready!\nc.fsa again");
  EXPECT_EQ(dialog.reEvents->toPlainText(), dialog.EventsText());
  EXPECT_EQ(dialog.ProgressBar->value(), 40);
  auto colourAt = [this](int block, int column) {
    QTextCursor cursor(dialog.reEvents->document()->findBlockByNumber(block));
    // charFormat() describes the character before the cursor, so reaching column 10 takes 11
    // steps. In "a.fsa...Completed." the result starts at column 8, so column 10 lies inside it
    // and column 2 inside the file name.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column + 1);
    return cursor.charFormat().foreground().color();
  };
  EXPECT_EQ(colourAt(0, 2), QColor(Qt::black));
  EXPECT_EQ(colourAt(0, 10), QColor(0, 0, 255));
  EXPECT_EQ(colourAt(1, 10), QColor(255, 0, 0));
  dialog.DeleteLastMessage();
  EXPECT_EQ(dialog.reEvents->toPlainText(), "a.fsa...Completed.\nb.fsa...Not Ready!");
  dialog.DeleteLastMessage();
  // The third deletion empties the box; the next message must then become the first line, with no
  // blank line above it, even though it is added with false.
  dialog.DeleteLastMessage();
  EXPECT_EQ(dialog.reEvents->toPlainText(), "");
  dialog.AddMessage("fresh", 0, false);
  EXPECT_EQ(dialog.reEvents->toPlainText(), "fresh");
  dialog.CloseProgress();
}

TEST_F(ProgressDlgTest, AnOperationDisablesTheOtherWindowsUntilItsWindowCloses) {
  QMainWindow main;
  main.show();
  // Allocated on the heap so that it can be destroyed in the middle of the operation.
  auto* other = new QMainWindow;
  other->show();
  dialog.Start("Save Project", false);
  // The windows are already disabled by Start, before the progress window is shown.
  EXPECT_FALSE(main.isEnabled());
  EXPECT_FALSE(other->isEnabled());
  EXPECT_FALSE(dialog.btnCancel->isEnabled());
  EXPECT_TRUE(dialog.isEnabled());
  delete other;  // a window gone meanwhile is simply not re-enabled
  dialog.ShowProgress();
  dialog.CloseProgress();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_FALSE(dialog.IsShown());

  // A window disabled before the operation stays so.
  main.setEnabled(false);
  // ShowProgress is skipped here: Start and CloseProgress alone do the disabling and restoring.
  // Only windows that were enabled when the operation began may be enabled again.
  dialog.Start("Load", true);
  dialog.CloseProgress();
  EXPECT_FALSE(main.isEnabled());
}

TEST_F(ProgressDlgTest, FinishShowsTheEventsModallyWithOk) {
  QString caption;
  // -1 lies outside the bar's expected values, so a script that never ran cannot pass for a full
  // bar.
  int bar = -1;
  bool modalStart = true;
  runner.script([&](QDialog& d) {
    auto& shown = static_cast<TProgressDlg&>(d);
    caption = shown.btnCancel->text();
    bar = shown.ProgressBar->value();
    // The operation was started with the button disabled, so Finish has to enable it or the modal
    // window could not be closed with it.
    modalStart = shown.btnCancel->isEnabled();
    shown.btnCancel->click();  // the finished window's button closes it
    return shown.result();
  });
  dialog.Start("Run", false);
  dialog.ShowProgress();
  dialog.AddMessage("done", 50, true);
  dialog.Finish();  // a caller that forgot CloseProgress: the window is closed first
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "ProgressDlg");
  EXPECT_EQ(runner.calls[0].title, "Run");
  EXPECT_EQ(caption, "&Ok");
  // The last message left the bar at 50; Finish fills it.
  EXPECT_EQ(bar, 100);
  EXPECT_TRUE(modalStart);
  // The runner was given this same dialog object, so the result set by its button can be read
  // here.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ProgressDlgTest, ElapsedTimeLineUsesTheClock) {
  dialog.Start("Run", true);
  fakes.clock.advance(400);
  dialog.PauseTimer();
  // Time between PauseTimer and ResumeTimer must not count: 400 + 650 = 1050 ms gives 1.05s,
  // whereas including the pause would give 10.05s. The fake clock moves only when advanced, which
  // keeps the figure exact.
  fakes.clock.advance(9000);
  dialog.ResumeTimer();
  fakes.clock.advance(650);
  dialog.AddMessage("11 samples processed. ", 100, true);
  dialog.ShowElapsedTime();
  EXPECT_EQ(dialog.reEvents->document()->lastBlock().text(), "Analysis Time: 1.05s.");
  dialog.CloseProgress();
}

}  // namespace
