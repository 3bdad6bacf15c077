// TNewPanelDlg.cpp: the new-panel dialog bound to its form.
#include "editors/TNewPanelDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editors/FormDialogParts.h"
#include "ui/qt/qt_convert.h"

// Collects what a new panel needs: name, ploidy, way of creation, choice of samples and an
// optional fixed bin width. ShowForm and ReadForm move the values between the widgets and a
// NewPanelForm, which holds the rules for what is enabled and what is valid. The click handlers
// read the whole form again and apply its flags, and OK closes the dialog through the form's
// validation.
TNewPanelDlg::TNewPanelDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("NewPanelDlg");
  setWindowTitle("Create New Panel");
  edPanelName = new QLineEdit(this);
  edPanelName->setObjectName("edPanelName");
  cmbPloidy = new QComboBox(this);
  cmbPloidy->setObjectName("cmbPloidy");
  // The list position is the ploidy itself, 0 to 10, which is why index 2 preselects ploidy 2 and
  // ReadForm can return the index unchanged. Inserting or reordering entries would break that.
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
  // All four radio buttons share one parent and would otherwise exclude each other as a single
  // set. Two groups let one method and one sample choice be checked at the same time.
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
  // The empty first column indents the two sample choices under the automatic method.
  m->setColumnMinimumWidth(0, 16);
  const St_FixedBinWidth binWidth = MakeFixedBinWidth(this);
  chkFixBinWidth = binWidth.check;
  edFixBinWidth = binWidth.edit;
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Name:", this), 0, 0);
  fields->addWidget(edPanelName, 0, 1);
  fields->addWidget(new QLabel("Ploidy:", this), 1, 0);
  fields->addWidget(cmbPloidy, 1, 1);
  fields->addWidget(method, 2, 0, 1, 2);
  fields->addWidget(chkFixBinWidth, 3, 0);
  fields->addWidget(edFixBinWidth, 3, 1);
  const St_OkCancelButtons buttons = AddOkCancelRow(*this, fields);
  btnOk = buttons.ok;
  btnCancel = buttons.cancel;
  // Both method buttons share one handler, since it looks at the resulting state and not at the
  // button clicked.
  connect(rdManualCreate, &QRadioButton::clicked, this, &TNewPanelDlg::rdAutoCreateClick);
  connect(rdAutoCreate, &QRadioButton::clicked, this, &TNewPanelDlg::rdAutoCreateClick);
  connect(chkFixBinWidth, &QCheckBox::clicked, this, &TNewPanelDlg::chkFixBinWidthClick);
  connect(btnOk, &QPushButton::clicked, this, &TNewPanelDlg::btnOkClick);
}

// The caller's variables are captured by reference and written only when ExecuteForm calls the
// lambda with the form it has read.
bool TNewPanelDlg::Execute(std::string& name, int& ploidy, int& method, bool& allSamples, bool& fixedWidth,
                           float& width) {
  NewPanelForm form;
  form.load(name, ploidy, method, allSamples, fixedWidth, width);
  return ExecuteForm<TNewPanelDlg>(
      form, [&](const NewPanelForm& read) { read.store(name, ploidy, method, allSamples, fixedWidth, width); });
}

// Fills the widgets and sets their enabled state from the form's flags directly, because checking
// a button from code does not emit clicked and so runs no handler.
void TNewPanelDlg::ShowForm(const NewPanelForm& f) {
  edPanelName->setText(ui::toQString(f.name));
  cmbPloidy->setCurrentIndex(f.ploidy);
  (f.allSamples ? rdAllSamples : rdSelSamples)->setChecked(true);
  (f.method ? rdAutoCreate : rdManualCreate)->setChecked(true);
  ShowFixedBinWidth(chkFixBinWidth, edFixBinWidth, f.fixedWidth, f.width);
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
  ReadFixedBinWidth(chkFixBinWidth, edFixBinWidth, f.fixedWidth, f.width);
  // The enabled flags are derived from the choices, so this has to follow the reading of all
  // fields; both click handlers rely on the result.
  f.enabling();
  return f;
}

void TNewPanelDlg::rdAutoCreateClick() {
  const bool samples = ReadForm().samplesEnabled;
  for (QRadioButton* choice : {rdAllSamples, rdSelSamples}) choice->setEnabled(samples);
}

void TNewPanelDlg::chkFixBinWidthClick() { edFixBinWidth->setEnabled(ReadForm().widthEnabled); }

void TNewPanelDlg::btnOkClick() {
  // The form's verdict decides whether the dialog closes; the name and width edits are passed
  // along with the form's field names.
  AcceptUnlessError(*this, ReadForm().validate(), NewPanelForm::FieldName, edPanelName, edFixBinWidth);
}
