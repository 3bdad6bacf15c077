// FormDialogParts.cpp: the form dialogs' shared button row and OK check.
#include "editors/FormDialogParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt/qt_convert.h"

// Builds widgets that form dialogs have in common, copies a fixed bin width between its two
// widgets and plain values, and ends an OK click. A dialog hands its field layout to
// AddOkCancelRow, connects the returned ok button itself and passes the outcome of its check to
// AcceptUnlessError. The returned structs hold plain pointers; the Qt parents own the widgets.
St_OkCancelButtons AddOkCancelRow(QDialog& dialog, QLayout* fields) {
  St_OkCancelButtons b;
  b.ok = new QPushButton("OK", &dialog);
  b.ok->setObjectName("btnOk");
  b.ok->setDefault(true);
  b.cancel = new QPushButton("Cancel", &dialog);
  b.cancel->setObjectName("btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(b.ok);
  buttons->addWidget(b.cancel);
  // This becomes the dialog's own layout, so the dialog must not have one yet, and fields must not
  // belong to another layout.
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  QObject::connect(b.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return b;
}

St_FixedBinWidth MakeFixedBinWidth(QWidget* parent) {
  St_FixedBinWidth w;
  w.check = new QCheckBox("Fixed Bin Width:", parent);
  w.check->setObjectName("chkFixBinWidth");
  w.edit = new QLineEdit(parent);
  w.edit->setObjectName("edFixBinWidth");
  return w;
}

void ShowFixedBinWidth(QCheckBox* check, QLineEdit* edit, bool fixed, const std::string& width) {
  check->setChecked(fixed);
  // The width is shown even when fixed is false, so an unused value is not lost on the way through
  // the dialog.
  edit->setText(ui::toQString(width));
}

void ReadFixedBinWidth(const QCheckBox* check, const QLineEdit* edit, bool& fixed, std::string& width) {
  fixed = check->isChecked();
  width = ui::fromQString(edit->text());
}

void AcceptUnlessError(QDialog& dialog, const std::optional<St_EditorFormError>& error, int fieldName,
                       QWidget* nameEdit, QWidget* widthEdit) {
  if (error) {
    ui::message(error->text, error->caption, error->flags);
    (error->field == fieldName ? nameEdit : widthEdit)->setFocus();
    // Returning without accept keeps the dialog open with the user's entries in place.
    return;
  }
  dialog.accept();
}
