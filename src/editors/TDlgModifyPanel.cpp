// TDlgModifyPanel.cpp: the marker parameters dialog bound to its form.
#include "editors/TDlgModifyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {
// Shows one marker's parameters in a fixed-size dialog and carries them between the widgets and a
// ModifyPanelForm, which holds the values and the flags for what is enabled. SetMarker fills form_
// and ShowForm writes it to the widgets; ReadForm goes the other way, laying the widgets' contents
// over a copy of form_. The click handlers store that copy in form_ and then apply its flags. The
// close test, GetMarker and HasChanges each work on a freshly read form, so they also see edits
// that no handler has stored yet.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int step, const char* hint) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(low, high);
  s->setSingleStep(step);
  if (hint) s->setToolTip(hint);
  return s;
}
}  // namespace

TDlgModifyPanel::TDlgModifyPanel(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgModifyPanel");
  setWindowTitle("Edit Marker");
  auto* params = new QGroupBox("Marker Parameters", this);
  edtMarkerTitle = new QLineEdit(params);
  edtMarkerTitle->setObjectName("edtMarkerTitle");
  // The limit also cuts text set by the program, so a longer title from the form is shown, and
  // later read back, with its first 31 characters.
  edtMarkerTitle->setMaxLength(31);
  cboNucleotideRepeats = new QComboBox(params);
  cboNucleotideRepeats->setObjectName("cboNucleotideRepeats");
  // The list position is one less than the number shown, so a repeatIndex of 3 selects "4".
  for (int i = 1; i <= 6; ++i) cboNucleotideRepeats->addItem(QString::number(i));
  edtLowerBoundary = new QLineEdit(params);
  edtLowerBoundary->setObjectName("edtLowerBoundary");
  // ApplyEnabling never touches the two boundary fields, so they stay display only; ReadForm still
  // reads them back.
  edtLowerBoundary->setEnabled(false);
  edtUpperBoundary = new QLineEdit(params);
  edtUpperBoundary->setObjectName("edtUpperBoundary");
  edtUpperBoundary->setEnabled(false);

  auto* maize = new QGroupBox(" Maize ", params);
  grpSeriesPeak = new QGroupBox(maize);
  // The check box belongs to the outer group, not to grpSeriesPeak. Disabling that group disables
  // all its children, and a check box inside it could then never be used to switch it on again.
  // The other two filters are built the same way.
  chbPeakRecover = new QCheckBox("Series Peak", maize);
  chbPeakRecover->setObjectName("chbPeakRecover");
  edtPeakRecover = new QLineEdit(grpSeriesPeak);
  edtPeakRecover->setObjectName("edtPeakRecover");
  lblRefRecoverAlleleName = new QLabel("------", grpSeriesPeak);
  lblRefRecoverAlleleName->setObjectName("lblRefRecoverAlleleName");
  edtSeriesPeakPer = new QLineEdit(grpSeriesPeak);
  edtSeriesPeakPer->setObjectName("edtSeriesPeakPer");
  auto* series = new QGridLayout(grpSeriesPeak);
  series->addWidget(new QLabel("Do Series Peak from the Size:", grpSeriesPeak), 0, 0);
  series->addWidget(edtPeakRecover, 0, 1);
  series->addWidget(lblRefRecoverAlleleName, 1, 0, 1, 2);
  series->addWidget(new QLabel("Series Peak Percentage:", grpSeriesPeak), 2, 0);
  series->addWidget(edtSeriesPeakPer, 2, 1);
  series->addWidget(new QLabel("%", grpSeriesPeak), 2, 2);

  rdgPlusAFilter = new QGroupBox(maize);
  rdgPlusAFilter->setObjectName("rdgPlusAFilter");
  chbPlusAFilter = new QCheckBox("N+1 Filter", maize);
  chbPlusAFilter->setObjectName("chbPlusAFilter");
  const char* methods[3] = {"Call Left Peak", "Call Right Peak", "Call Highest Peak "};
  auto* plus = new QGridLayout(rdgPlusAFilter);
  for (int i = 0; i < 3; ++i) {
    // Radio buttons with the same parent exclude each other, so at most one of the three is on.
    // The array index is the value kept in plusAMethod.
    rdPlusA[i] = new QRadioButton(methods[i], rdgPlusAFilter);
    plus->addWidget(rdPlusA[i], i, 0);
    connect(rdPlusA[i], &QRadioButton::clicked, this, &TDlgModifyPanel::rdgPlusAFilterClick);
  }
  cseLeftPeakRatio = Spin(rdgPlusAFilter, "cseLeftPeakRatio", 0, 100, 1, nullptr);
  cseRightPeakRatio = Spin(rdgPlusAFilter, "cseRightPeakRatio", 0, 100, 1, nullptr);
  lblLeftPercent = new QLabel("%", rdgPlusAFilter);
  lblRightPercent = new QLabel("%", rdgPlusAFilter);
  // The two ratios stand in the rows of "Call Left Peak" and "Call Right Peak"; the third method
  // has none.
  plus->addWidget(cseLeftPeakRatio, 0, 1);
  plus->addWidget(lblLeftPercent, 0, 2);
  plus->addWidget(cseRightPeakRatio, 1, 1);
  plus->addWidget(lblRightPercent, 1, 2);

  auto* intensity = new QGroupBox(" Intensity Filter  ", maize);
  // A spin box pulls values into its range, so a stored 20 appears as 50 and ReadForm returns 50.
  // The step of 10 concerns the arrows only; any whole number in the range can be typed.
  cseMinIntensity = Spin(intensity, "cseMinIntensity", 50, 32760, 10, "(50~32760)");
  cseMaxIntensity = Spin(intensity, "cseMaxIntensity", 50, 32760, 10, "(50~32760)");
  auto* inten = new QGridLayout(intensity);
  inten->addWidget(new QLabel("Minimum: ", intensity), 0, 0);
  inten->addWidget(cseMinIntensity, 0, 1);
  inten->addWidget(new QLabel("Maximum: ", intensity), 1, 0);
  inten->addWidget(cseMaxIntensity, 1, 1);

  grp2bpFilter = new QGroupBox(maize);
  chb2bpFilter = new QCheckBox("Neighbor Peak Filter", maize);
  chb2bpFilter->setObjectName("chb2bpFilter");
  cse2bpFilterPercentLeft = Spin(grp2bpFilter, "cse2bpFilterPercentLeft", 0, 100, 1, "(0~100)");
  cse2bpFilterPercentRight = Spin(grp2bpFilter, "cse2bpFilterPercentRight", 0, 100, 1, "(0~100)");
  auto* nb = new QGridLayout(grp2bpFilter);
  nb->addWidget(new QLabel("Left:", grp2bpFilter), 0, 0);
  nb->addWidget(cse2bpFilterPercentLeft, 0, 1);
  nb->addWidget(new QLabel("%", grp2bpFilter), 0, 2);
  nb->addWidget(new QLabel("Right:", grp2bpFilter), 1, 0);
  nb->addWidget(cse2bpFilterPercentRight, 1, 1);
  nb->addWidget(new QLabel("%", grp2bpFilter), 1, 2);

  auto* m = new QVBoxLayout(maize);
  m->addWidget(chbPeakRecover);
  m->addWidget(grpSeriesPeak);
  m->addWidget(chbPlusAFilter);
  m->addWidget(rdgPlusAFilter);
  m->addWidget(intensity);
  m->addWidget(chb2bpFilter);
  m->addWidget(grp2bpFilter);

  auto* p = new QGridLayout(params);
  p->addWidget(new QLabel("Marker Name:", params), 0, 0);
  p->addWidget(edtMarkerTitle, 0, 1, 1, 3);
  p->addWidget(new QLabel("Nucleotide Repeats:", params), 1, 0);
  p->addWidget(cboNucleotideRepeats, 1, 1, 1, 3);
  p->addWidget(new QLabel("Boundary:", params), 2, 0);
  p->addWidget(edtLowerBoundary, 2, 1);
  p->addWidget(new QLabel("To", params), 2, 2);
  p->addWidget(edtUpperBoundary, 2, 3);
  p->addWidget(maize, 3, 0, 1, 4);

  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  // Created without a parent; addLayout below hands it to the outer layout, which then owns it.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(2);
  layout->addWidget(params);
  layout->addLayout(buttons);

  // The clicked signal comes from the user only. With toggled, the setChecked calls in ShowForm
  // would start the handlers midway and read half-updated widgets back into form_.
  connect(chbPeakRecover, &QCheckBox::clicked, this, &TDlgModifyPanel::chbPeakRecoverClick);
  connect(chbPlusAFilter, &QCheckBox::clicked, this, &TDlgModifyPanel::chbPlusAFilterClick);
  connect(chb2bpFilter, &QCheckBox::clicked, this, &TDlgModifyPanel::chb2bpFilterClick);
  // Raised when Enter is pressed or the field loses the focus, not on each key, so the label is
  // looked up for a finished size.
  connect(edtPeakRecover, &QLineEdit::editingFinished, this, &TDlgModifyPanel::edtPeakRecoverExit);
  connect(btnOk, &QPushButton::clicked, this, &TDlgModifyPanel::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The fixed 311 x 496 dialog holds all groups only with tight layouts.
  for (QLayout* l : findChildren<QLayout*>()) {
    l->setContentsMargins(4, 1, 4, 1);
    l->setSpacing(1);
  }
  for (QGroupBox* g : findChildren<QGroupBox*>()) g->setFlat(true);
  setFixedSize(311, 496);
}

// Overwrites every widget from the new marker, so edits not yet fetched with GetMarker are lost.
void TDlgModifyPanel::SetMarker(const ClLocus* marker, float leftLimit, float rightLimit) {
  form_.SetMarker(marker, leftLimit, rightLimit);
  ShowForm();
}

void TDlgModifyPanel::SetReadOnly() {
  // The widgets are read first so that form_ holds what the user sees before the mode changes.
  // Only the enabling is applied afterwards, and the displayed values stay untouched.
  form_ = ReadForm();
  form_.SetReadOnly();
  ApplyEnabling();
}

// Keeps the same order as SetReadOnly: read the widgets, change the mode, apply the flags.
void TDlgModifyPanel::SetProjectMode() {
  form_ = ReadForm();
  form_.SetProjectMode();
  ApplyEnabling();
}

bool TDlgModifyPanel::Run() {
  if (!ui::services().dialogs || ui::services().dialogs->exec(*this) != QDialog::Accepted) return false;
  // validate returns an error or nothing, so the negation is true for a form without errors.
  // Testing again here covers a runner that ends with Accepted without passing through btnOkClick.
  return !ReadForm().validate();
}

// Works on a temporary form: the results go to the three arguments, while form_ and the widgets
// stay as they are. It can therefore be called after the dialog has closed, as long as the object
// lives.
void TDlgModifyPanel::GetMarker(std::string& name, ClLocus& marker, bool& changed) {
  ReadForm().GetMarker(name, marker, changed);
}

bool TDlgModifyPanel::HasChanges(const ClLocus& marker) { return ReadForm().HasChanges(marker); }

void TDlgModifyPanel::ShowForm() {
  const ModifyPanelForm& f = form_;
  edtMarkerTitle->setText(ui::toQString(f.title));
  cboNucleotideRepeats->setCurrentIndex(f.repeatIndex);
  edtLowerBoundary->setText(ui::toQString(f.lower));
  edtUpperBoundary->setText(ui::toQString(f.upper));
  chbPeakRecover->setChecked(f.peakRecover);
  edtPeakRecover->setText(ui::toQString(f.peakRecoverSize));
  lblRefRecoverAlleleName->setText(ui::toQString(f.refLabel));
  edtSeriesPeakPer->setText(ui::toQString(f.seriesPer));
  chbPlusAFilter->setChecked(f.plusA);
  // The checked button of an exclusive set ignores setChecked(false). Going from method 0 to 2,
  // the first call changes nothing and the third turns button 2 on, which turns button 0 off.
  for (int i = 0; i < 3; ++i) rdPlusA[i]->setChecked(i == f.plusAMethod);
  cseLeftPeakRatio->setValue(f.leftRatio);
  cseRightPeakRatio->setValue(f.rightRatio);
  cseMinIntensity->setValue(f.minIntensity);
  cseMaxIntensity->setValue(f.maxIntensity);
  chb2bpFilter->setChecked(f.twoBp);
  cse2bpFilterPercentLeft->setValue(f.twoBpLeft);
  cse2bpFilterPercentRight->setValue(f.twoBpRight);
  ApplyEnabling();
}

// Starts from a copy of form_ so that whatever has no widget, such as the mode, is carried along.
// Being const, it leaves form_ alone; a caller that wants to keep the result must assign it.
ModifyPanelForm TDlgModifyPanel::ReadForm() const {
  ModifyPanelForm f = form_;
  f.title = ui::fromQString(edtMarkerTitle->text());
  f.repeatIndex = cboNucleotideRepeats->currentIndex();
  f.lower = ui::fromQString(edtLowerBoundary->text());
  f.upper = ui::fromQString(edtUpperBoundary->text());
  f.peakRecover = chbPeakRecover->isChecked();
  f.peakRecoverSize = ui::fromQString(edtPeakRecover->text());
  f.refLabel = ui::fromQString(lblRefRecoverAlleleName->text());
  f.seriesPer = ui::fromQString(edtSeriesPeakPer->text());
  f.plusA = chbPlusAFilter->isChecked();
  // With no button on, plusAMethod keeps the value it had in form_.
  for (int i = 0; i < 3; ++i)
    if (rdPlusA[i]->isChecked()) f.plusAMethod = i;
  f.leftRatio = cseLeftPeakRatio->value();
  f.rightRatio = cseRightPeakRatio->value();
  f.minIntensity = cseMinIntensity->value();
  f.maxIntensity = cseMaxIntensity->value();
  f.twoBp = chb2bpFilter->isChecked();
  f.twoBpLeft = cse2bpFilterPercentLeft->value();
  f.twoBpRight = cse2bpFilterPercentRight->value();
  // The flags are worked out from the values just read, so a caller can assign the result to form_
  // and go straight to ApplyEnabling.
  f.enabling();
  return f;
}

// Copies the flags of form_ to the widgets and decides nothing itself, so form_ must be up to date
// before the call. Each filter has one flag for its check box and another for its group, which
// lets the group be grey while the box can still be clicked.
void TDlgModifyPanel::ApplyEnabling() {
  const ModifyPanelForm& f = form_;
  edtMarkerTitle->setEnabled(f.titleEnabled);
  cboNucleotideRepeats->setEnabled(f.repeatEnabled);
  chbPeakRecover->setEnabled(f.peakRecoverCheckEnabled);
  grpSeriesPeak->setEnabled(f.peakRecoverEnabled);
  chbPlusAFilter->setEnabled(f.plusACheckEnabled);
  rdgPlusAFilter->setEnabled(f.plusAMethodEnabled);
  cseLeftPeakRatio->setEnabled(f.leftRatioEnabled);
  lblLeftPercent->setEnabled(f.leftRatioEnabled);
  cseRightPeakRatio->setEnabled(f.rightRatioEnabled);
  lblRightPercent->setEnabled(f.rightRatioEnabled);
  cseMinIntensity->setEnabled(f.intensityEnabled);
  cseMaxIntensity->setEnabled(f.intensityEnabled);
  chb2bpFilter->setEnabled(f.twoBpCheckEnabled);
  grp2bpFilter->setEnabled(f.twoBpEnabled);
}

// The flags are recalculated for the whole form, whichever control was clicked, so the other check
// boxes and the radio buttons simply call this handler.
void TDlgModifyPanel::chbPeakRecoverClick() {
  form_ = ReadForm();
  ApplyEnabling();
}
void TDlgModifyPanel::chbPlusAFilterClick() { chbPeakRecoverClick(); }
void TDlgModifyPanel::rdgPlusAFilterClick() { chbPeakRecoverClick(); }
void TDlgModifyPanel::chb2bpFilterClick() { chbPeakRecoverClick(); }

void TDlgModifyPanel::edtPeakRecoverExit() {
  // peakRecoverExit works on the form, so the size just typed has to be in form_ first. Afterwards
  // only the label is written back, and no field the user is editing gets changed.
  form_ = ReadForm();
  form_.peakRecoverExit();
  lblRefRecoverAlleleName->setText(ui::toQString(form_.refLabel));
}

// Turns the field named by a validation error into the widget to focus. Any value without its own
// case leads to the series percentage, so a new field in the form needs a case here.
QWidget* TDlgModifyPanel::FieldWidget(int field) const {
  switch (field) {
    case ModifyPanelForm::FieldTitle: return edtMarkerTitle;
    case ModifyPanelForm::FieldLower: return edtLowerBoundary;
    case ModifyPanelForm::FieldUpper: return edtUpperBoundary;
    case ModifyPanelForm::FieldPeakRecover: return edtPeakRecover;
    default: return edtSeriesPeakPer;
  }
}

// On an error the message is shown first, then the focus moves to the field concerned and the
// dialog stays open. accept is reached only when validate reports nothing.
void TDlgModifyPanel::btnOkClick() {
  if (const auto error = ReadForm().validate()) {
    ui::message(error->text, error->caption, error->flags);
    FieldWidget(error->field)->setFocus();
    return;
  }
  accept();
}
