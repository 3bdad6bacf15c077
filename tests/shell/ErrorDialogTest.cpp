// ErrorDialogTest.cpp: an exception that escapes an event handler reaches the error dialog
// through the application object, closes the running operation's window and frees the others.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <stdexcept>

#include "shell/TErrorProcessDlg.h"
#include "core/SecretMask.h"
#include "shell/TProgressDlg.h"
#include "shell/ShellTestSupport.h"

namespace {

// Throws from its event handler, as a command's slot might.
class Thrower : public QObject {
 public:
  std::function<void()> action;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User && action) action();
    return QObject::event(event);
  }
};

// Emits its signal from its event handler, as a menu command's action does.
class Command : public QObject {
  Q_OBJECT

 signals:
  void triggered();

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) emit triggered();
    return QObject::event(event);
  }
};

void Fire(Thrower& thrower) {
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &event);
}

class ErrorDialogTest : public shelltest::ShellFixture {
 protected:
  ErrorDialogTest() {
    ErrorProcessDlg = &error;
    ProgressDlg = &progress;
  }
  ~ErrorDialogTest() override {
    ProgressDlg = nullptr;
    ErrorProcessDlg = nullptr;
  }
  TErrorProcessDlg error;
  TProgressDlg progress;
};

TEST_F(ErrorDialogTest, AnExceptionInASlotDuringAnOperationEndsTheOperation) {
  QMainWindow main;
  main.show();
  // A command whose slot throws, run from an event the way a menu or button runs its command.
  // (A real mouse click would do as well, but Qt's widget code does not unwind cleanly: the
  // click's own event data would be reported as leaked under the sanitizers.)
  Command command;
  QObject::connect(&command, &Command::triggered, [this] {
    progress.Start("Data processing...", true);
    progress.ShowProgress();
    progress.AddMessage("Checking options...", 0, true);
    throw std::runtime_error("disk gone");
  });
  bool mainDisabledMeanwhile = false;
  runner.script([&](QDialog&) {
    mainDisabledMeanwhile = !main.isEnabled();
    return int(QDialog::Accepted);
  });
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&command, &event);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "ErrorProcessDlg");
  EXPECT_EQ(runner.calls[0].title, "Kestrova Error Handler");
  EXPECT_EQ(error.memErrorInfo->toPlainText(),
            "Exception caught in class::std::runtime_error with the message:disk gone");
  EXPECT_TRUE(mainDisabledMeanwhile);
  EXPECT_FALSE(progress.IsShown());
  EXPECT_TRUE(main.isEnabled()) << "the main window takes input again";
  EXPECT_EQ(error.ProgressWindow(), nullptr);
}

TEST_F(ErrorDialogTest, ASecondExceptionOnlyUpdatesTheText) {
  Thrower first, second;
  second.action = [] { throw std::logic_error("second"); };
  first.action = [] { throw std::out_of_range("first"); };
  QString textMeanwhile;
  runner.script([&](QDialog&) {
    Fire(second);
    textMeanwhile = error.memErrorInfo->toPlainText();
    return int(QDialog::Accepted);
  });
  progress.Start("Load", true);
  Fire(first);
  EXPECT_EQ(runner.calls.size(), 1u) << "not shown a second time";
  EXPECT_EQ(textMeanwhile, "Exception caught in class::std::logic_error with the message:second");
  EXPECT_FALSE(progress.IsShown());
}

TEST_F(ErrorDialogTest, WithNoOperationRunningNothingIsClosed) {
  QMainWindow main;
  main.show();
  Thrower thrower;
  thrower.action = [] { throw 42; };
  runner.accept();
  Fire(thrower);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(error.memErrorInfo->toPlainText(), "Exception caught in class::int with the message:");
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(error.lbProgramPosition->text(), "");
}

TEST_F(ErrorDialogTest, TheCredentialNeverReachesTheDialog) {
  SetMaskedSecret("pw-4711");
  Thrower thrower;
  thrower.action = [] { throw std::runtime_error("login alice/pw-4711 refused"); };
  runner.accept();
  Fire(thrower);
  SetMaskedSecret("");
  EXPECT_EQ(error.memErrorInfo->toPlainText(),
            "Exception caught in class::std::runtime_error with the message:login alice/*** refused");
}

TEST_F(ErrorDialogTest, WithoutTheDialogAnEscapedExceptionGoesOn) {
  Thrower thrower;
  thrower.action = [] { throw std::runtime_error("nobody handles this"); };
  {
    TErrorProcessDlg gone;
  }  // its destructor gives up the handler
  EXPECT_THROW(Fire(thrower), std::runtime_error);
}

}  // namespace

#include "ErrorDialogTest.moc"
