// fake_dialog_runner.h: answers modal dialogs from a script instead of running an event loop.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/services.h"

namespace ui::testing {

// Each exec takes the next scripted answer: a function that may fill the dialog's widgets (it
// gets the dialog as shown, not yet accepted) and returns the result code. With no script left
// the dialog is rejected. Records each dialog's object name and window title.
class FakeDialogRunner : public DialogRunner {
 public:
  using Answer = std::function<int(QDialog&)>;
  int exec(QDialog& dialog) override;
  void script(Answer answer) { answers_.push_back(std::move(answer)); }
  void accept() { script([](QDialog&) { return int(QDialog::Accepted); }); }
  void reject() { script([](QDialog&) { return int(QDialog::Rejected); }); }
  // Fills nothing, clicks the dialog's button of that object name (so its own OK handler
  // validates and closes) and answers whatever result the dialog then holds.
  void press(const std::string& buttonObjectName);

  struct Call {
    std::string objectName;
    std::string title;
  };
  std::vector<Call> calls;

 private:
  std::deque<Answer> answers_;
};

}  // namespace ui::testing
