// TSetAxisDlg.cpp: the axis range dialog bound to its form.
#include "charts/TSetAxisDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include "core/UserMessages.h"
#include "ui/core/services.h"

namespace {

// Lets the user switch on and edit a fixed range for each axis. Execute loads the caller's values
// into the widgets, runs the dialog and copies them back only after it was accepted. Form() takes
// a snapshot of the widgets, and both the enabling of the edits and the check on OK work from it,
// so the rules stay in SetAxisForm. Labels and edits start disabled, and ApplyEnabling has to run
// after each change of a check box to bring them into line.
QSpinBox* spinEdit(QWidget* parent, const char* name) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  // A spin box defaults to 0..99 and clamps what it is given: without this, loading 4000 would
  // show 99.
  edit->setRange(INT_MIN, INT_MAX);
  edit->setEnabled(false);
  edit->setMinimumWidth(72);
  return edit;
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setEnabled(false);
  return l;
}

QCheckBox* groupCheck(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  // font() gives a read-only reference, so a copy is made bold and set back.
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  return box;
}

}  // namespace

TSetAxisDlg::TSetAxisDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("SetAxisDlg");
  setWindowTitle("Set Axis Range");
  setFixedSize(265, 188);
  chkIsSetX = groupCheck(this, "chkIsSetX", "X:");
  lbMinX = label(this, "lbMinX", "From");
  cseMinX = spinEdit(this, "cseMinX");
  lbMaxX = label(this, "lbMaxX", "To");
  cseMaxX = spinEdit(this, "cseMaxX");
  chkIsSetY = groupCheck(this, "chkIsSetY", "Y:");
  lbMinY = label(this, "lbMinY", "From");
  cseMinY = spinEdit(this, "cseMinY");
  lbMaxY = label(this, "lbMaxY", "To");
  cseMaxY = spinEdit(this, "cseMaxY");
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setAutoDefault(false);
  // clicked fires for the user's clicks but not for setChecked, which is why Load calls
  // ApplyEnabling itself.
  connect(chkIsSetX, &QCheckBox::clicked, this, &TSetAxisDlg::chkIsSetXClick);
  connect(chkIsSetY, &QCheckBox::clicked, this, &TSetAxisDlg::chkIsSetYClick);
  // OK goes through the range check instead of straight to accept, so a refused range keeps the
  // dialog open.
  connect(BitBtn1, &QPushButton::clicked, this, &TSetAxisDlg::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(chkIsSetX, 0, 0, 1, 4);
  grid->addWidget(lbMinX, 1, 0);
  grid->addWidget(cseMinX, 1, 1);
  grid->addWidget(lbMaxX, 1, 2);
  grid->addWidget(cseMaxX, 1, 3);
  grid->addWidget(chkIsSetY, 2, 0, 1, 4);
  grid->addWidget(lbMinY, 3, 0);
  grid->addWidget(cseMinY, 3, 1);
  grid->addWidget(lbMaxY, 3, 2);
  grid->addWidget(cseMaxY, 3, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

// Without a dialog runner or after Cancel it returns false before any reference is written. Mind
// the argument order: the Y flag comes before the X flag, here and in SetAxisForm::load.
bool TSetAxisDlg::Execute(int& xMin, int& xMax, int& yMin, int& yMax, bool& fixY, bool& fixX) {
  if (!ui::services().dialogs) return false;
  TSetAxisDlg dialog;
  dialog.Load(SetAxisForm::load(xMin, xMax, yMin, yMax, fixY, fixX));
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const SetAxisForm form = dialog.Form();
  xMin = form.XMin;
  xMax = form.XMax;
  yMin = form.YMin;
  yMax = form.YMax;
  fixY = form.FixY;
  fixX = form.FixX;
  return true;
}

void TSetAxisDlg::Load(const SetAxisForm& form) {
  cseMinX->setValue(form.XMin);
  cseMaxX->setValue(form.XMax);
  cseMinY->setValue(form.YMin);
  cseMaxY->setValue(form.YMax);
  chkIsSetY->setChecked(form.FixY);
  chkIsSetX->setChecked(form.FixX);
  ApplyEnabling();
}

// Reads all four numbers even when their group is unchecked, so a disabled range keeps its values
// through OK.
SetAxisForm TSetAxisDlg::Form() const {
  SetAxisForm form;
  form.XMin = cseMinX->value();
  form.XMax = cseMaxX->value();
  form.YMin = cseMinY->value();
  form.YMax = cseMaxY->value();
  form.FixX = chkIsSetX->isChecked();
  form.FixY = chkIsSetY->isChecked();
  // Must follow the two flags, because ApplyEnabling reads the enabled states from the returned
  // form.
  SetAxisForm::enabling(form);
  return form;
}

void TSetAxisDlg::ApplyEnabling() {
  const SetAxisForm form = Form();
  // The casts give the braced list one element type; labels and spin boxes mixed would not deduce.
  for (QWidget* w : {static_cast<QWidget*>(lbMinX), static_cast<QWidget*>(cseMinX), static_cast<QWidget*>(lbMaxX),
                     static_cast<QWidget*>(cseMaxX)})
    w->setEnabled(form.XEnabled);
  for (QWidget* w : {static_cast<QWidget*>(lbMinY), static_cast<QWidget*>(cseMinY), static_cast<QWidget*>(lbMaxY),
                     static_cast<QWidget*>(cseMaxY)})
    w->setEnabled(form.YEnabled);
}

void TSetAxisDlg::chkIsSetXClick() { ApplyEnabling(); }

void TSetAxisDlg::chkIsSetYClick() { ApplyEnabling(); }

void TSetAxisDlg::BitBtn1Click() {
  // An empty optional means the ranges are accepted; otherwise it names the field to correct.
  const std::optional<SetAxisField> refused = SetAxisForm::validate(Form());
  if (!refused) {
    accept();
    return;
  }
  ui::message(kSetAxisErrorText, "Allotrace", MsgBox::kOk);
  // Any field other than MaxX leads to the Y edit.
  QSpinBox* to = *refused == SetAxisField::MaxX ? cseMaxX : cseMaxY;
  to->setFocus();
  // With the whole number selected, the next typing replaces it.
  to->selectAll();
}
