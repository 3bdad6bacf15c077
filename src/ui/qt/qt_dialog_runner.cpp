// qt_dialog_runner.cpp: runs modal dialogs.
#include "ui/qt/qt_dialog_runner.h"

#include <QDialog>

namespace ui {

// Starts modal dialogs; runDialog looks the runner up on every call, so one installed later takes
// effect at once.
int QtDialogRunner::exec(QDialog& dialog) { return dialog.exec(); }

int runDialog(QDialog& dialog) {
  if (DialogRunner* runner = services().dialogs) return runner->exec(dialog);
  QtDialogRunner plain;
  return plain.exec(dialog);
}

}  // namespace ui
