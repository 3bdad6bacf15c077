// ShellPrintPreview.cpp: the program's print preview as one of the main window's long-lived forms.
#include "shell/ShellPrintPreview.h"

#include "printing/TFrmPrintPreview.h"
#include "shell/TProgressDlg.h"

ClShellPrintPreview::ClShellPrintPreview() : form_(std::make_unique<TFrmPrintPreview>()) {
  FrmPrintPreview = form_.get();
  form_->Progress = ProgressDlg;
}

ClShellPrintPreview::~ClShellPrintPreview() = default;
