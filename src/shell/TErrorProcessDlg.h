// TErrorProcessDlg.h: the program's handler of unexpected errors: an exception that escapes an
// event handler is shown here, and an operation in progress is ended by closing its progress
// window.
#pragma once

#include <QDialog>

#include <string>

#include "shell/headless/ErrorReport.h"

class ProgressBase;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TErrorProcessDlg : public QDialog {
  Q_OBJECT

 public:
  // Becomes the application's handler of escaped exceptions; the destructor gives that up.
  TErrorProcessDlg();
  ~TErrorProcessDlg() override;

  // The progress window to close after the next error; the progress window's Start sets it.
  void SetProgressDlg(ProgressBase* progress) { progress_ = progress; }
  // A progress window that goes away is forgotten.
  void ForgetProgressDlg(ProgressBase* progress);
  ProgressBase* ProgressWindow() const { return progress_; }

  // Shows the error (modal, unless the dialog is already up: then only its text changes), then
  // closes the remembered progress window.
  void ApplicationException(const St_ExceptionInfo& error);
  bool IsShowing() const { return showing_; }

  QLabel* lbHeader = nullptr;
  QPlainTextEdit* memErrorInfo = nullptr;
  QLabel* lbProgramPosition = nullptr;
  QPushButton* btnOk = nullptr;

 private:
  ProgressBase* progress_ = nullptr;
  bool showing_ = false;
};

// The one error dialog of the run, or null.
extern TErrorProcessDlg* ErrorProcessDlg;
