// TCreateMarkerDlg.cpp: the create-marker dialog bound to its form.
#include "editors/TCreateMarkerDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "editors/FormDialogParts.h"
#include "processing/calibration/MarkerBins.h"
#include "ui/qt/qt_convert.h"

// Lets the user edit a marker's name, repeat and bin options by moving a CreateMarkerForm into the
// widgets and back. Execute loads the form from the caller's values and stores it through the
// callback it gives to ExecuteForm. ShowForm keeps a copy in form_, and ReadForm starts from that
// copy, so values without a widget are carried through. Enable and the OK button both work on a
// fresh ReadForm, which leaves the rules for enabling and validation in the form itself.
TCreateMarkerDlg::TCreateMarkerDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("CreateMarkerDlg");
  setWindowTitle("Create Marker");
  edMarkerName = new QLineEdit(this);
  edMarkerName->setObjectName("edMarkerName");
  edLowerBoundary = new QLineEdit(this);
  edLowerBoundary->setObjectName("edLowerBoundary");
  // Enable never touches the two boundary fields, so they stay read-only and show what ShowForm
  // puts there.
  edLowerBoundary->setEnabled(false);
  edUpperBoundary = new QLineEdit(this);
  edUpperBoundary->setObjectName("edUpperBoundary");
  edUpperBoundary->setEnabled(false);
  grpRepeat = new QGroupBox(" Nucleotide Repeat ", this);
  // Both radio buttons have the same parent, which is what makes Qt treat them as exclusive.
  rdAutoDetectNP = new QRadioButton("Auto Detect", grpRepeat);
  rdAutoDetectNP->setObjectName("rdAutoDetectNP");
  rdManualSetNP = new QRadioButton("Set by Manual", grpRepeat);
  rdManualSetNP->setObjectName("rdManualSetNP");
  udNucleotideRepeat = new QSpinBox(grpRepeat);
  udNucleotideRepeat->setObjectName("udNucleotideRepeat");
  // A spin box forces values into its range, so a form value outside the limits comes back from
  // ReadForm as the nearest limit.
  udNucleotideRepeat->setRange(CreateMarkerForm::kMinRepeat, CreateMarkerForm::kMaxRepeat);
  auto* r = new QGridLayout(grpRepeat);
  r->addWidget(rdAutoDetectNP, 0, 0);
  r->addWidget(rdManualSetNP, 1, 0);
  r->addWidget(udNucleotideRepeat, 1, 1);
  chkAutoBin = new QCheckBox("Auto Bining", this);
  chkAutoBin->setObjectName("chkAutoBin");
  chkAutoBin->setEnabled(false);
  groupAutoBin = new QGroupBox(this);
  groupAutoBin->setObjectName("groupAutoBin");
  chkAutoLabel = new QCheckBox("Auto Label:", groupAutoBin);
  chkAutoLabel->setObjectName("chkAutoLabel");
  lbStartRepeatNum = new QLabel("Start Repeat Number", groupAutoBin);
  udStartRepeatNum = new QSpinBox(groupAutoBin);
  udStartRepeatNum->setObjectName("udStartRepeatNum");
  udStartRepeatNum->setRange(CreateMarkerForm::kMinRepeat, CreateMarkerForm::kMaxRepeat);
  // The start number stays hidden, but ShowForm and ReadForm still pass its value through the spin
  // box.
  lbStartRepeatNum->setVisible(false);
  udStartRepeatNum->setVisible(false);
  const St_FixedBinWidth binWidth = MakeFixedBinWidth(groupAutoBin);
  chkFixBinWidth = binWidth.check;
  edFixBinWidth = binWidth.edit;
  auto* b = new QGridLayout(groupAutoBin);
  b->addWidget(chkAutoLabel, 0, 0);
  b->addWidget(lbStartRepeatNum, 1, 0);
  b->addWidget(udStartRepeatNum, 1, 1);
  b->addWidget(chkFixBinWidth, 2, 0);
  b->addWidget(edFixBinWidth, 2, 1);
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Marker Name:", this), 0, 0);
  fields->addWidget(edMarkerName, 0, 1, 1, 3);
  fields->addWidget(new QLabel("Boundary (bps):", this), 1, 0);
  fields->addWidget(edLowerBoundary, 1, 1);
  fields->addWidget(new QLabel("To", this), 1, 2);
  fields->addWidget(edUpperBoundary, 1, 3);
  fields->addWidget(grpRepeat, 2, 0, 1, 4);
  fields->addWidget(chkAutoBin, 3, 0, 1, 4);
  fields->addWidget(groupAutoBin, 4, 0, 1, 4);
  const St_OkCancelButtons buttons = AddOkCancelRow(*this, fields);
  btnOk = buttons.ok;
  btnCancel = buttons.cancel;
  // The clicked signal is sent for user clicks and not for setChecked, so ShowForm can fill the
  // widgets without Enable running on a half-filled form. The list's type is spelled out because
  // it mixes radio buttons and check boxes.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{rdAutoDetectNP, rdManualSetNP, chkAutoBin,
                                                                         chkAutoLabel, chkFixBinWidth})
    connect(button, &QAbstractButton::clicked, this, &TCreateMarkerDlg::Enable);
  connect(btnOk, &QPushButton::clicked, this, &TCreateMarkerDlg::btnOkClick);
}

bool TCreateMarkerDlg::Execute(std::string& name, St_MarkerCreateOptions& options, int analysisType) {
  CreateMarkerForm form;
  form.load(name, options, analysisType);
  // The callback holds name and options by reference, so it may run only while the caller's
  // variables exist.
  return ExecuteForm<TCreateMarkerDlg>(form, [&](const CreateMarkerForm& read) { read.store(name, options); });
}

void TCreateMarkerDlg::ShowForm(const CreateMarkerForm& f) {
  // This must come before Enable, because ReadForm starts from form_.
  form_ = f;
  edMarkerName->setText(ui::toQString(f.name));
  edLowerBoundary->setText(ui::toQString(f.lower));
  edUpperBoundary->setText(ui::toQString(f.upper));
  rdAutoDetectNP->setChecked(f.autoDetect);
  // Checking the other button is necessary: Qt ignores an attempt to uncheck the checked button of
  // an exclusive group, so setChecked(false) above would not switch to manual by itself.
  rdManualSetNP->setChecked(!f.autoDetect);
  udNucleotideRepeat->setValue(f.repeat);
  chkAutoBin->setChecked(f.autoBin);
  chkAutoLabel->setChecked(f.autoLabel);
  udStartRepeatNum->setValue(f.startRepeat);
  ShowFixedBinWidth(chkFixBinWidth, edFixBinWidth, f.fixedWidth, f.width);
  // Runs last, since it reads the widgets back to decide what is enabled.
  Enable();
}

CreateMarkerForm TCreateMarkerDlg::ReadForm() const {
  CreateMarkerForm f = form_;
  f.name = ui::fromQString(edMarkerName->text());
  f.lower = ui::fromQString(edLowerBoundary->text());
  f.upper = ui::fromQString(edUpperBoundary->text());
  f.autoDetect = rdAutoDetectNP->isChecked();
  f.repeat = udNucleotideRepeat->value();
  f.autoBin = chkAutoBin->isChecked();
  f.autoLabel = chkAutoLabel->isChecked();
  f.startRepeat = udStartRepeatNum->value();
  ReadFixedBinWidth(chkFixBinWidth, edFixBinWidth, f.fixedWidth, f.width);
  // The enabled flags depend on the values just read, so they are worked out after the last of
  // them.
  f.enabling();
  return f;
}

void TCreateMarkerDlg::Enable() {
  // The flags come from the widgets as they are now; form_ is left unchanged.
  const CreateMarkerForm f = ReadForm();
  grpRepeat->setEnabled(f.repeatGroupEnabled);
  udNucleotideRepeat->setEnabled(f.repeatEditEnabled);
  groupAutoBin->setEnabled(f.autoBinGroupEnabled);
  chkAutoLabel->setEnabled(f.fragment);
  lbStartRepeatNum->setEnabled(f.startRepeatEnabled);
  udStartRepeatNum->setEnabled(f.startRepeatEnabled);
  edFixBinWidth->setEnabled(f.widthEnabled);
}

void TCreateMarkerDlg::btnOkClick() {
  // The check uses what is in the widgets at this moment, not form_, which still holds the values
  // given to ShowForm.
  AcceptUnlessError(*this, ReadForm().validate(), CreateMarkerForm::FieldName, edMarkerName, edFixBinWidth);
}
