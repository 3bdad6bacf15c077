// TNewPanelDlg.cpp: the new-panel dialog bound to its form.
#include "editors/TNewPanelDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

TNewPanelDlg::TNewPanelDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("NewPanelDlg");
  setWindowTitle("Create New Panel");
  edPanelName = new QLineEdit(this);
  edPanelName->setObjectName("edPanelName");
  cmbPloidy = new QComboBox(this);
  cmbPloidy->setObjectName("cmbPloidy");
  for (int i = 0; i <= 10; ++i) cmbPloidy->addItem(QString::number(i) + " - " + kPloidyNames[i]);
  cmbPloidy->setCurrentIndex(2);
  auto* method = new QGroupBox("Method", this);
  rdManualCreate = new QRadioButton("Manually Create", method);
  rdManualCreate->setObjectName("rdManualCreate");
  rdAutoCreate = new QRadioButton("Automatically Create", method);
  rdAutoCreate->setObjectName("rdAutoCreate");
  rdAllSamples = new QRadioButton("Use All Samples", method);
  rdAllSamples->setObjectName("rdAllSamples");
  rdSelSamples = new QRadioButton("Use Selected Samples", method);
  rdSelSamples->setObjectName("rdSelSamples");
  auto* methods = new QButtonGroup(this);
  methods->addButton(rdManualCreate);
  methods->addButton(rdAutoCreate);
  auto* samples = new QButtonGroup(this);
  samples->addButton(rdAllSamples);
  samples->addButton(rdSelSamples);
  auto* m = new QGridLayout(method);
  m->addWidget(rdManualCreate, 0, 0, 1, 2);
  m->addWidget(rdAutoCreate, 1, 0, 1, 2);
  m->addWidget(rdAllSamples, 2, 1);
  m->addWidget(rdSelSamples, 3, 1);
  m->setColumnMinimumWidth(0, 16);
  chkFixBinWidth = new QCheckBox("Fixed Bin Width:", this);
  chkFixBinWidth->setObjectName("chkFixBinWidth");
  edFixBinWidth = new QLineEdit(this);
  edFixBinWidth->setObjectName("edFixBinWidth");
  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Name:", this), 0, 0);
  fields->addWidget(edPanelName, 0, 1);
  fields->addWidget(new QLabel("Ploidy:", this), 1, 0);
  fields->addWidget(cmbPloidy, 1, 1);
  fields->addWidget(method, 2, 0, 1, 2);
  fields->addWidget(chkFixBinWidth, 3, 0);
  fields->addWidget(edFixBinWidth, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(rdManualCreate, &QRadioButton::clicked, this, &TNewPanelDlg::rdAutoCreateClick);
  connect(rdAutoCreate, &QRadioButton::clicked, this, &TNewPanelDlg::rdAutoCreateClick);
  connect(chkFixBinWidth, &QCheckBox::clicked, this, &TNewPanelDlg::chkFixBinWidthClick);
  connect(btnOk, &QPushButton::clicked, this, &TNewPanelDlg::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TNewPanelDlg::Execute(std::string& name, int& ploidy, int& method, bool& allSamples, bool& fixedWidth,
                           float& width) {
  TNewPanelDlg dialog;
  NewPanelForm form;
  form.load(name, ploidy, method, allSamples, fixedWidth, width);
  dialog.ShowForm(form);
  if (!ui::services().dialogs || ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const NewPanelForm read = dialog.ReadForm();
  if (read.validate()) return false;
  read.store(name, ploidy, method, allSamples, fixedWidth, width);
  return true;
}

void TNewPanelDlg::ShowForm(const NewPanelForm& f) {
  edPanelName->setText(ui::toQString(f.name));
  cmbPloidy->setCurrentIndex(f.ploidy);
  (f.allSamples ? rdAllSamples : rdSelSamples)->setChecked(true);
  (f.method ? rdAutoCreate : rdManualCreate)->setChecked(true);
  chkFixBinWidth->setChecked(f.fixedWidth);
  edFixBinWidth->setText(ui::toQString(f.width));
  rdAllSamples->setEnabled(f.samplesEnabled);
  rdSelSamples->setEnabled(f.samplesEnabled);
  edFixBinWidth->setEnabled(f.widthEnabled);
}

NewPanelForm TNewPanelDlg::ReadForm() const {
  NewPanelForm f;
  f.name = ui::fromQString(edPanelName->text());
  f.ploidy = cmbPloidy->currentIndex();
  f.method = rdManualCreate->isChecked() ? 0 : 1;
  f.allSamples = rdAllSamples->isChecked();
  f.fixedWidth = chkFixBinWidth->isChecked();
  f.width = ui::fromQString(edFixBinWidth->text());
  f.enabling();
  return f;
}

void TNewPanelDlg::rdAutoCreateClick() {
  const NewPanelForm f = ReadForm();
  rdAllSamples->setEnabled(f.samplesEnabled);
  rdSelSamples->setEnabled(f.samplesEnabled);
}

void TNewPanelDlg::chkFixBinWidthClick() { edFixBinWidth->setEnabled(ReadForm().widthEnabled); }

void TNewPanelDlg::btnOkClick() {
  if (const auto error = ReadForm().validate()) {
    ui::message(error->text, error->caption, error->flags);
    (error->field == NewPanelForm::FieldName ? edPanelName : edFixBinWidth)->setFocus();
    return;
  }
  accept();
}
