// fake_dialog_runner.cpp: scripted answers for modal dialogs.
#include "testsupport/ui/fake_dialog_runner.h"

#include <QAbstractButton>

namespace ui::testing {

// Answers modal dialogs from a queue of functions without an event loop of its own. The dialog is
// shown while its answer runs, and the result is also stored in it.
int FakeDialogRunner::exec(QDialog& dialog) {
  calls.push_back({dialog.objectName().toStdString(), dialog.windowTitle().toStdString()});
  int result = QDialog::Rejected;
  if (!answers_.empty()) {
    Answer answer = std::move(answers_.front());
    // Taken off before it runs, so a dialog opened inside the answer gets the next one.
    answers_.pop_front();
    dialog.show();
    result = answer(dialog);
    dialog.hide();
  }
  dialog.setResult(result);
  return result;
}

void FakeDialogRunner::press(const std::string& buttonObjectName) {
  script([name = QString::fromStdString(buttonObjectName)](QDialog& dialog) {
    dialog.setResult(QDialog::Rejected);
    if (auto* button = dialog.findChild<QAbstractButton*>(name)) button->click();
    return dialog.result();
  });
}

}  // namespace ui::testing
