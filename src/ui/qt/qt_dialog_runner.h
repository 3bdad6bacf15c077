// qt_dialog_runner.h: runs modal dialogs; the one place in the program that starts one.
#pragma once

#include "ui/core/services.h"

namespace ui {

class QtDialogRunner : public DialogRunner {
 public:
  int exec(QDialog& dialog) override;
};

// Runs a dialog through the installed runner (a test's fake answers it), or a plain Qt runner
// when none is installed.
int runDialog(QDialog& dialog);

}  // namespace ui
