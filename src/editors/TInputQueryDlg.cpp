// TInputQueryDlg.cpp: the input box and the libraries' prompt built on it.
#include "editors/TInputQueryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/UserMessages.h"
#include "panels/PanelMessages.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Asks the user for one line of text and also answers the libraries' questions through message
// boxes and that same input box. Execute fills a temporary dialog from the caller's value, runs it
// through the dialog runner and copies the text back on OK only. The library prompt is one object
// kept for the whole program; it takes part only between InstallDialogLibraryPrompt and
// RemoveDialogLibraryPrompt.
TInputQueryDlg::TInputQueryDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("InputQueryDlg");
  setFixedSize(320, 110);
  lblPrompt = new QLabel(this);
  lblPrompt->setObjectName("lblPrompt");
  lblPrompt->setGeometry(8, 10, 300, 16);
  edtValue = new QLineEdit(this);
  edtValue->setObjectName("edtValue");
  edtValue->setGeometry(8, 32, 304, 22);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnOK->setGeometry(156, 74, 75, 25);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  // Push buttons in a QDialog are auto-default; without this, Cancel would take over the Enter key
  // from OK whenever it has the focus.
  btnCancel->setAutoDefault(false);
  btnCancel->setGeometry(237, 74, 75, 25);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TInputQueryDlg::Execute(const std::string& caption, const std::string& prompt, std::string& value) {
  if (!ui::services().dialogs) return false;
  TInputQueryDlg dialog;
  dialog.setWindowTitle(ui::toQString(caption));
  dialog.lblPrompt->setText(ui::toQString(prompt));
  dialog.edtValue->setText(ui::toQString(value));
  // With the old text selected, the first key typed replaces it.
  dialog.edtValue->selectAll();
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  value = ui::fromQString(dialog.edtValue->text());
  return true;
}

class ClDialogLibraryPrompt : public ClLibraryPrompt {
 public:
  En_PromptAnswer AskYesNo(const std::string& text, const std::string& caption) override {
    return ui::message(text, caption, MsgBox::kYesNo | MsgBox::kIconWarning) == MsgBox::kIdYes ? En_PromptAnswer::Yes
                                                                                              : En_PromptAnswer::No;
  }
  En_PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override {
    const int answer = ui::message(text, caption, MsgBox::kYesNoCancel | MsgBox::kIconWarning);
    if (answer == MsgBox::kIdYes) return En_PromptAnswer::Yes;
    if (answer == MsgBox::kIdNo) return En_PromptAnswer::No;
    // An answer that is neither Yes nor No counts as Cancel.
    return En_PromptAnswer::Cancel;
  }
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override {
    return TInputQueryDlg::Execute(caption, prompt, value);
  }
};

namespace {
// Static lifetime keeps the registered pointer good until it is removed.
ClDialogLibraryPrompt g_prompt;
}  // namespace

void InstallDialogLibraryPrompt() { SetLibraryPrompt(&g_prompt); }

void RemoveDialogLibraryPrompt() {
  // Clears the slot only while it still holds this object, so a prompt installed later by others
  // stays in place.
  if (GetLibraryPrompt() == &g_prompt) SetLibraryPrompt(nullptr);
}
