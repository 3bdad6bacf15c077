// TdlgGetStartEnd.cpp: the start point dialog bound to its form.
#include "charts/TdlgGetStartEnd.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/UserMessages.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Asks for a start point, found automatically or typed, and carries its values between caller and
// widgets in a GetStartEndForm. Load fills the widgets from a form and Form reads them back, while
// checking and enabling rules are left to the form's static functions. Execute makes the whole
// round trip: load the caller's values, run the dialog, read, validate, store.
TdlgGetStartEnd::TdlgGetStartEnd(QWidget* owner) : QDialog(owner) {
  setObjectName("dlgGetStartEnd");
  setWindowTitle("Get Start");
  setFixedSize(313, 150);
  auto* bevel = new QFrame(this);
  bevel->setObjectName("Bevel1");
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  ckbAutoStart = new QCheckBox("Get Start Point Automatically", bevel);
  ckbAutoStart->setObjectName("ckbAutoStart");
  ckbAutoStart->setChecked(true);
  lblStartPoint = new QLabel("Start Point", bevel);
  lblStartPoint->setObjectName("lblStartPoint");
  edtStart = new QLineEdit(bevel);
  edtStart->setObjectName("edtStart");
  edtStart->setEnabled(false);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take the Enter
  // key from OK.
  CancelBtn->setAutoDefault(false);
  connect(ckbAutoStart, &QCheckBox::clicked, this, &TdlgGetStartEnd::ckbAutoStartClick);
  connect(OKBtn, &QPushButton::clicked, this, &TdlgGetStartEnd::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* start = new QHBoxLayout;
  start->addWidget(lblStartPoint);
  start->addWidget(edtStart, 1);
  auto* inner = new QVBoxLayout(bevel);
  inner->addWidget(ckbAutoStart);
  inner->addLayout(start);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel, 1);
  layout->addLayout(buttons);
  // Comes last because Load writes to the widgets created above.
  Load(GetStartEndForm::load(true, 0));
}

bool TdlgGetStartEnd::Execute(bool& automatic, int& start) {
  if (!ui::services().dialogs) return false;
  TdlgGetStartEnd dialog;
  dialog.Load(GetStartEndForm::load(automatic, start));
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const GetStartEndForm form = dialog.Form();
  // The result code comes from the dialog runner, so the form is checked again here before the
  // caller's variables are written.
  if (!GetStartEndForm::validate(form)) return false;
  GetStartEndForm::store(form, automatic, start);
  return true;
}

void TdlgGetStartEnd::Load(const GetStartEndForm& form) {
  ckbAutoStart->setChecked(form.Automatic);
  edtStart->setText(ui::toQString(form.Start));
  // setChecked does not emit clicked, so the handler is called directly to bring the edit and
  // label in line.
  ckbAutoStartClick();
}

GetStartEndForm TdlgGetStartEnd::Form() const {
  GetStartEndForm form;
  form.Automatic = ckbAutoStart->isChecked();
  form.Start = ui::fromQString(edtStart->text());
  // The flags that ckbAutoStartClick reads have no widget of their own; they are worked out from
  // the values just read.
  GetStartEndForm::enabling(form);
  return form;
}

void TdlgGetStartEnd::ckbAutoStartClick() {
  const GetStartEndForm form = Form();
  edtStart->setEnabled(form.StartEnabled);
  QPalette p = lblStartPoint->palette();
  p.setColor(QPalette::WindowText, form.LabelGrey ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
  lblStartPoint->setPalette(p);
}

void TdlgGetStartEnd::OKBtnClick() {
  if (GetStartEndForm::validate(Form())) {
    accept();
    return;
  }
  ui::message(kInvalidIntegerText, "Error", MsgBox::kOk | MsgBox::kIconWarning);
  // Without accept the dialog stays open, and the selected text is replaced by the next typing.
  edtStart->setFocus();
  edtStart->selectAll();
}
