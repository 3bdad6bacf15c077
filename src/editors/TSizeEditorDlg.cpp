// TSizeEditorDlg.cpp: the size dialog of the size-standard editor.
#include "editors/TSizeEditorDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/TextUtils.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Builds a small fixed-size form for one size, its enabled flag and its comment, and runs it as a
// modal question. The constructor only lays out widgets and ties the two buttons to accept and
// reject. The static Execute makes a dialog for a single question, fills it from the caller's
// variables and copies the fields back after OK, so no state survives between calls.
TSizeEditorDlg::TSizeEditorDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("SizeEditorDlg");
  setWindowTitle("Edit Size");
  setFixedSize(276, 193);
  auto* sizeLabel = new QLabel("Size:", this);
  sizeLabel->setGeometry(16, 20, 70, 16);
  edSize = new QLineEdit("0", this);
  edSize->setObjectName("edSize");
  edSize->setGeometry(92, 16, 160, 22);
  auto* commentLabel = new QLabel("Comments:", this);
  commentLabel->setGeometry(16, 56, 70, 16);
  edtComments = new QLineEdit(this);
  edtComments->setObjectName("edtComments");
  edtComments->setGeometry(92, 52, 160, 22);
  chkEnabled = new QCheckBox("Enabled", this);
  chkEnabled->setObjectName("chkEnabled");
  chkEnabled->setChecked(true);
  chkEnabled->setGeometry(92, 88, 120, 20);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  OKBtn->setGeometry(60, 148, 75, 25);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setAutoDefault(false);
  CancelBtn->setGeometry(148, 148, 75, 25);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Without a dialog runner this answers false, the same as Cancel, and the caller's values stay
// untouched.
bool TSizeEditorDlg::Execute(float& size, bool& enabled, std::string& comment) {
  if (!ui::services().dialogs) return false;
  TSizeEditorDlg dialog;
  dialog.edSize->setText(ui::toQString(FormatFloatFixed(size, 1)));
  dialog.chkEnabled->setChecked(enabled);
  dialog.edtComments->setText(ui::toQString(comment));
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  // Converted into a local before anything is written back: when the text is no number the
  // exception leaves here, ahead of the first assignment to the caller's variables.
  const float typed = float(StringToFloat(ui::fromQString(dialog.edSize->text())));
  size = typed;
  enabled = dialog.chkEnabled->isChecked();
  comment = ui::fromQString(dialog.edtComments->text());
  return true;
}
