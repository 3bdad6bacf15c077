// OldCalibrationPromptTest.cpp: the "Use Old Calibration" prompt counts down by its ticks, stops
// at a key, answers through the model's prompt interface and keeps its time off the progress
// window's clock.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "model/ShellPrompts.h"
#include "shell/ClShellDialogPrompts.h"
#include "shell/TColorWarnDlg.h"
#include "shell/TDlgUseOldCalibration.h"
#include "shell/TProgressDlg.h"
#include "shell/ShellTestSupport.h"

namespace {

using OldCalibrationPromptTest = shelltest::ShellFixture;

// Runs the calibration prompt through its static Execute and through the model's prompt interface,
// with queued callbacks acting as the user. The bool passed in sets the initial choice and carries
// the answer back, while the return value tells "apply to all" from "apply to current". Ticks and
// clock advances are made by hand, so no test waits in real time. The progress window and the
// prompt interface are reached through globals, which the tests put back before their local
// objects go.
TEST_F(OldCalibrationPromptTest, LeftAloneItClosesAfterThirtyTicksWithTheChoiceUnchanged) {
  for (bool useOld : {true, false}) {
    SCOPED_TRACE(useOld);
    runner.script([useOld](QDialog& dialog) {
      auto& d = static_cast<TDlgUseOldCalibration&>(dialog);
      // The box asks the opposite of the flag: it is ticked when the old calibration is not to be
      // used.
      EXPECT_EQ(d.chkCallAgain->isChecked(), !useOld);
      EXPECT_EQ(d.windowTitle(), "Use Old Calibration - Being closed in 30 seconds");
      // The caption starts at 30, so 29 ticks leave 1 and the prompt still open; the thirtieth
      // closes it.
      for (int i = 0; i < 29; ++i) d.tick();
      EXPECT_EQ(d.windowTitle(), "Use Old Calibration - Being closed in 1 seconds");
      EXPECT_TRUE(d.isVisible());
      d.tick();
      EXPECT_FALSE(d.isVisible()) << "closed at 0";
      return dialog.result();
    });
    bool answer = useOld;
    EXPECT_TRUE(TDlgUseOldCalibration::Execute(answer)) << "apply to all";
    EXPECT_EQ(answer, useOld);
  }
}

TEST_F(OldCalibrationPromptTest, AKeyOrAClickOnTheFormFreezesTheCaption) {
  struct Row {
    const char* name;
    std::function<void(TDlgUseOldCalibration&)> interrupt;
  } rows[] = {
      {"a key", [](TDlgUseOldCalibration& d) {
         // Shift does not toggle a check box, so the choice stays as it was; the key goes to a
         // child, and the prompt must notice it there too.
         QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
         QCoreApplication::sendEvent(d.chkCallAgain, &key);
       }},
      {"a click on the header text", [](TDlgUseOldCalibration& d) {
         QLabel* text = d.findChild<QLabel*>("lbText");
         QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), text->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(text, &press);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    runner.script([&row](QDialog& dialog) {
      auto& d = static_cast<TDlgUseOldCalibration&>(dialog);
      for (int i = 0; i < 10; ++i) d.tick();
      row.interrupt(d);
      EXPECT_EQ(d.windowTitle(), "Use Old Calibration");
      // With the 10 ticks before the interruption this makes 50, well past the 30 that would close
      // a running countdown.
      for (int i = 0; i < 40; ++i) d.tick();
      EXPECT_TRUE(d.isVisible()) << "waits for a button";
      d.chkCallAgain->setChecked(true);
      d.btnCurrent->click();
      return dialog.result();
    });
    // Starts as true so that the false expected afterwards can only come from the ticked box.
    bool useOld = true;
    EXPECT_FALSE(TDlgUseOldCalibration::Execute(useOld)) << "apply to current";
    EXPECT_FALSE(useOld) << "call size again";
  }
}

TEST_F(OldCalibrationPromptTest, ThePromptsTimeIsNotCountedByTheProgressWindow) {
  TProgressDlg progress;
  ProgressDlg = &progress;
  progress.Start("Data processing...", true);
  fakes.clock.advance(1200);
  runner.script([this](QDialog& dialog) {
    fakes.clock.advance(25000);
    static_cast<TDlgUseOldCalibration&>(dialog).btnAll->click();
    return dialog.result();
  });
  bool useOld = true;
  EXPECT_TRUE(TDlgUseOldCalibration::Execute(useOld));
  // The clock moves 1200 + 25000 + 340 ms in all; leaving out the 25000 spent in the prompt gives
  // 1540 ms, shown as 1.54s.
  fakes.clock.advance(340);
  progress.StampTime();
  EXPECT_EQ(progress.Core().ElapsedTimeText(), "Analysis Time: 1.54s.");
  // The window is a local object, so the global pointer is cleared before it is destroyed.
  ProgressDlg = nullptr;
}

TEST_F(OldCalibrationPromptTest, TheModelsQuestionsReachTheShellsDialogs) {
  struct Earlier : ClShellPrompts {
    // Returns the new count, so the question with 4 and 5 would give 5 here; the 4 expected below
    // shows that the dialog answered instead.
    int ColorWarn(int, int newDyeCount) override { return newDyeCount; }
  } earlier;
  ClShellPrompts* before = SetShellPrompts(&earlier);
  {
    // Constructing this object makes it the current prompt interface, and the end of the block
    // brings the earlier one back.
    ClShellDialogPrompts prompts;
    runner.script([](QDialog& dialog) {
      static_cast<TDlgUseOldCalibration&>(dialog).btnAll->click();
      return dialog.result();
    });
    bool useOld = false;
    EXPECT_TRUE(ShellPrompts().UseOldCalibration(useOld));
    EXPECT_FALSE(useOld);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].objectName, "DlgUseOldCalibration");
    // The dye-count question is the shell's too: OK keeps the kind loaded first.
    runner.script([](QDialog& dialog) {
      static_cast<TColorWarnDlg&>(dialog).btnOk->click();
      return dialog.result();
    });
    EXPECT_EQ(ShellPrompts().ColorWarn(4, 5), 4);
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[1].objectName, "ColorWarnDlg");
  }
  EXPECT_EQ(&ShellPrompts(), &earlier);
  // The earlier prompts live on this test's stack, so the global must stop referring to them
  // before the test returns.
  SetShellPrompts(before);
}

}  // namespace
