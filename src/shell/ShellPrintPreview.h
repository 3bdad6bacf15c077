// ShellPrintPreview.h: the program's print preview as one of the main window's long-lived forms.
#pragma once

#include <memory>

#include "ui/forms/ShellForms.h"

class TFrmPrintPreview;

// Owns the one preview for the whole run and makes it the program's FrmPrintPreview, with
// exports reporting to the progress window.
class ClShellPrintPreview : public ClPrintPreviewForm {
 public:
  ClShellPrintPreview();
  ~ClShellPrintPreview() override;

 private:
  std::unique_ptr<TFrmPrintPreview> form_;
};
