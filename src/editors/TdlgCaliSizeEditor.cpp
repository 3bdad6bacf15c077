// TdlgCaliSizeEditor.cpp: the calibration size editor bound to its form.
#include "editors/TdlgCaliSizeEditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editors/headless/CalibrationForms.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// A small form edits the size of one calibration peak and its fixed flag, with the peak itself
// shown read-only. Execute loads the values as text into a local dialog, runs it through the
// dialog service and writes back only after acceptance. OK accepts only when FormCloseQuery finds
// the size text valid, so Execute converts text that has already passed the check.
TdlgCaliSizeEditor::TdlgCaliSizeEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("dlgCaliSizeEditor");
  setWindowTitle("Calibration Editor");
  setFixedSize(273, 173);
  auto* pnlSizeEdit = new QFrame(this);
  pnlSizeEdit->setObjectName("pnlSizeEdit");
  pnlSizeEdit->setFrameShape(QFrame::StyledPanel);
  pnlSizeEdit->setGeometry(8, 8, 257, 113);
  auto* peakLabel = new QLabel("Peak", pnlSizeEdit);
  peakLabel->setGeometry(16, 18, 60, 16);
  auto* sizeLabel = new QLabel("Size", pnlSizeEdit);
  sizeLabel->setGeometry(16, 50, 60, 16);
  edPeak = new QLineEdit(pnlSizeEdit);
  edPeak->setObjectName("edPeak");
  edPeak->setReadOnly(true);
  edPeak->setGeometry(80, 14, 150, 22);
  edPeak->setStyleSheet("QLineEdit { background: palette(button); }");
  edSize = new QLineEdit(pnlSizeEdit);
  edSize->setObjectName("edSize");
  edSize->setGeometry(80, 46, 150, 22);
  cbConfirm = new QCheckBox("Fixed", pnlSizeEdit);
  cbConfirm->setObjectName("cbConfirm");
  cbConfirm->setChecked(true);
  cbConfirm->setGeometry(80, 80, 120, 20);
  auto* Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(8, 129, 257, 36);
  btnOk = new QPushButton("Ok", Panel1);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnOk->setGeometry(88, 6, 75, 25);
  btnCancel = new QPushButton("Cancel", Panel1);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  btnCancel->setGeometry(172, 6, 75, 25);
  connect(btnOk, &QPushButton::clicked, this, [this] {
    if (FormCloseQuery()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only OK comes through here: Cancel is wired straight to reject, so a wrong size never keeps the
// user from leaving. The temporary form carries just the size text.
bool TdlgCaliSizeEditor::FormCloseQuery() {
  CaliSizeEditorForm form;
  form.Size = ui::fromQString(edSize->text());
  if (const auto error = CaliSizeEditorForm::validate(form)) {
    ui::message(error->text, error->caption, error->flags);
    edSize->setFocus();
    return false;
  }
  return true;
}

bool TdlgCaliSizeEditor::Execute(int peakScan, float& size, bool& fixed) {
  // Without a dialog service nobody can be asked, so this ends like a cancel, with size and fixed
  // untouched.
  if (!ui::services().dialogs) return false;
  TdlgCaliSizeEditor dialog;
  // fixed is output only: load gets just the scan and the size, and the check box starts from the
  // form's own Fixed.
  const CaliSizeEditorForm form = CaliSizeEditorForm::load(peakScan, size);
  dialog.edPeak->setText(ui::toQString(form.Peak));
  dialog.edSize->setText(ui::toQString(form.Size));
  dialog.cbConfirm->setChecked(form.Fixed);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  CaliSizeEditorForm result;
  result.Size = ui::fromQString(dialog.edSize->text());
  result.Fixed = dialog.cbConfirm->isChecked();
  CaliSizeEditorForm::store(result, size, fixed);
  return true;
}
