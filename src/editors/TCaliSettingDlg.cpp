// TCaliSettingDlg.cpp: the chart layout options dialog bound to its form.
#include "editors/TCaliSettingDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "editors/headless/CalibrationForms.h"
#include "ui/core/services.h"

// Lets the user edit three numbers in a fixed-size form and hands them back after OK. Execute is
// the way in: it loads the caller's values through CaliSettingForm, shows them in the spin boxes,
// runs the dialog through the dialog service and stores the result. The spin box ranges come from
// the constants of that same form class. The caller's variables are written in the last step, so
// every earlier return leaves them as they were.
TCaliSettingDlg::TCaliSettingDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("CaliSettingDlg");
  setWindowTitle("Options");
  setFixedSize(269, 290);
  // The range is set before the value because a spin box cuts a value to its current range, which
  // is 0 to 99 by default; in the other order a start value of 500 would end up as 99.
  auto spin = [](QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lo, hi);
    box->setValue(value);
    return box;
  };
  auto* layoutBox = new QGroupBox("Chart Layout:", this);
  layoutBox->setGeometry(8, 8, 253, 90);
  (new QLabel("Max Row:", layoutBox))->setGeometry(16, 26, 90, 18);
  speMaxRow = spin(layoutBox, "speMaxRow", CaliSettingForm::kMinRows, CaliSettingForm::kMaxRows, 3);
  speMaxRow->setGeometry(120, 24, 60, 22);
  (new QLabel("Max Column:", layoutBox))->setGeometry(16, 58, 90, 18);
  speMaxCol = spin(layoutBox, "speMaxCol", CaliSettingForm::kMinColumns, CaliSettingForm::kMaxColumns, 3);
  speMaxCol->setGeometry(120, 56, 60, 22);
  auto* advanced = new QGroupBox("Advanced Setting", this);
  advanced->setGeometry(8, 106, 253, 138);
  (new QLabel("* Maximum Capcity ", advanced))->setGeometry(16, 26, 120, 18);
  CSpinMb = spin(advanced, "CSpinMb", CaliSettingForm::kMinMegabytes, CaliSettingForm::kMaxMegabytes, 50);
  CSpinMb->setGeometry(16, 50, 70, 22);
  (new QLabel("Mb (50-1000)", advanced))->setGeometry(94, 52, 120, 18);
  auto* warning = new QLabel("Warrning: High value with less picture files generated, but may case errorr!", advanced);
  warning->setObjectName("lbWarning");
  warning->setWordWrap(true);
  warning->setStyleSheet("color: red;");
  warning->setGeometry(16, 80, 225, 48);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  OKBtn->setGeometry(98, 254, 75, 25);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  // A push button in a dialog otherwise becomes the default when it gets the focus; switching that
  // off keeps Enter on OK.
  CancelBtn->setAutoDefault(false);
  CancelBtn->setGeometry(184, 254, 75, 25);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TCaliSettingDlg::Execute(int& rows, int& columns, int& megabytes) {
  // Without a dialog service nothing can be shown, and the caller sees the same false as after
  // Cancel.
  if (!ui::services().dialogs) return false;
  TCaliSettingDlg dialog;
  const CaliSettingForm form = CaliSettingForm::load(rows, columns, megabytes);
  dialog.speMaxRow->setValue(form.Rows);
  dialog.speMaxCol->setValue(form.Columns);
  dialog.CSpinMb->setValue(form.Megabytes);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  CaliSettingForm result;
  result.Rows = dialog.speMaxRow->value();
  result.Columns = dialog.speMaxCol->value();
  result.Megabytes = dialog.CSpinMb->value();
  CaliSettingForm::store(result, rows, columns, megabytes);
  return true;
}
