// FormDialogParts.h: what the panel editor's small form dialogs do alike: the OK and Cancel row
// under their fields, the OK check and the modal run that writes a form back only on OK.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "alleles/headless/EditorFormError.h"
#include "ui/core/services.h"

class QCheckBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

struct St_OkCancelButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// Lays out fields above "OK" ("btnOk", the default) and "Cancel" ("btnCancel", which rejects) at
// the right. OK is left unconnected: each dialog checks its own form first.
St_OkCancelButtons AddOkCancelRow(QDialog& dialog, QLayout* fields);

struct St_FixedBinWidth {
  QCheckBox* check = nullptr;  // "Fixed Bin Width:", "chkFixBinWidth"
  QLineEdit* edit = nullptr;   // "edFixBinWidth"
};
// The fixed bin width that a new panel and a new marker both offer, under parent.
St_FixedBinWidth MakeFixedBinWidth(QWidget* parent);
void ShowFixedBinWidth(QCheckBox* check, QLineEdit* edit, bool fixed, const std::string& width);
void ReadFixedBinWidth(const QCheckBox* check, const QLineEdit* edit, bool& fixed, std::string& width);

// OK's check: an error is shown and its field gets the focus (fieldName the name edit, any other
// the width edit) with the dialog left open; without one the dialog is accepted.
void AcceptUnlessError(QDialog& dialog, const std::optional<St_EditorFormError>& error, int fieldName,
                       QWidget* nameEdit, QWidget* widthEdit);

// Runs a Dialog over form modally; store gets the form read back only on OK and only when that
// form passes its check. False when there is no dialog runner.
template <class Dialog, class Form, class Store>
bool ExecuteForm(const Form& form, Store store) {
  Dialog dialog;
  dialog.ShowForm(form);
  if (!ui::services().dialogs || ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const Form read = dialog.ReadForm();
  if (read.validate()) return false;
  store(read);
  return true;
}
