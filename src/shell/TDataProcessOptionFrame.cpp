// TDataProcessOptionFrame.cpp: the "Data Process" page bound to its form.
#include "shell/TDataProcessOptionFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "shell/RunRoadArt.h"
#include "shell/TRawDataCorrectDlg.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// Takes limits and step from the form's range constant. QSpinBox clamps typed and set values to
// these limits, so the page cannot hand a number outside them to the settings.
QSpinBox* Spin(QWidget* parent, const char* name, const St_SpinRange& range, int width) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(range.min, range.max);
  spin->setSingleStep(range.step);
  spin->setFixedWidth(width);
  return spin;
}

}  // namespace

// Builds the page in three groups (raw data, size call, allele call) plus the two default buttons,
// then connects the signals and fills the controls. Project and settings are held by reference and
// have to outlive the page.
TDataProcessOptionFrame::TDataProcessOptionFrame(QWidget* owner, ClProject& project, St_ProjectSettings& settings)
    : TOptionsFrame(owner, 604, 323), project_(project), settings_(settings) {
  setObjectName("DataProcessOptionFrame");
  PageCaption = "Data Process";
  // Each control gets its group box as parent, which owns it and greys it along with the group.
  auto check = [](QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
  };
  auto label = [](QWidget* parent, const char* name, const char* caption) {
    auto* text = new QLabel(caption, parent);
    text->setObjectName(name);
    return text;
  };

  auto* raw = new QGroupBox(" Raw Data Analysis ", this);
  raw->setObjectName("grpRawData");
  chkAutoStartEnd = check(raw, "chkAutoStartEnd", "Auto Range (frame)");
  lbStart = label(raw, "lbStart", "Start:");
  // Both frame limits share one range, while the two base-pair limits further down have a range
  // each.
  speStart = Spin(raw, "speStart", kFrameRange, 72);
  lbEnd = label(raw, "lbEnd", "End:");
  speEnd = Spin(raw, "speEnd", kFrameRange, 72);
  ckbDoSmooth = check(raw, "ckbDoSmooth", "Smooth");
  chkEnhancedSmooth = check(raw, "chkEnhancedSmooth", "Enhanced Smooth");
  ckbDoSubtract = check(raw, "ckbDoSubtract", "Baseline ");
  chkEnhancedSubtract = check(raw, "chkEnhancedSubtract", "Enhanced Baseline ");
  chbDoRefineMatrix = check(raw, "chbDoRefineMatrix", "Pull-up ");
  chbEnhancedDoRefineMatrix = check(raw, "chbEnhancedDoRefineMatrix", "Enhanced Pull-up");
  chkSpikeRemove = check(raw, "chkSpikeRemove", "Spike Removal");
  chkSaturatePeak = check(raw, "chkSaturatePeak", "Peak Saturation");
  spbRawDataCorrect = new QToolButton(raw);
  spbRawDataCorrect->setObjectName("spbRawDataCorrect");
  spbRawDataCorrect->setToolTip("Intensity Coefficients");
  spbRawDataCorrect->setIcon(IntensityCoefficientsIcon());
  spbRawDataCorrect->setAutoRaise(true);
  auto* range = new QHBoxLayout;
  // The indent places the limits visibly beneath the automatic-range box that governs them.
  range->addSpacing(18);
  range->addWidget(lbStart);
  range->addWidget(speStart);
  range->addSpacing(8);
  range->addWidget(lbEnd);
  range->addWidget(speEnd);
  range->addStretch(1);
  auto* rawGrid = new QGridLayout(raw);
  rawGrid->setContentsMargins(8, 4, 8, 4);
  rawGrid->setVerticalSpacing(4);
  rawGrid->addWidget(chkAutoStartEnd, 0, 0, 1, 2);
  rawGrid->addLayout(range, 1, 0, 1, 2);
  rawGrid->addWidget(ckbDoSmooth, 2, 0);
  rawGrid->addWidget(chkEnhancedSmooth, 2, 1);
  rawGrid->addWidget(ckbDoSubtract, 3, 0);
  rawGrid->addWidget(chkEnhancedSubtract, 3, 1);
  rawGrid->addWidget(chbDoRefineMatrix, 4, 0);
  rawGrid->addWidget(chbEnhancedDoRefineMatrix, 4, 1);
  rawGrid->addWidget(chkSpikeRemove, 5, 0);
  rawGrid->addWidget(chkSaturatePeak, 6, 0);
  rawGrid->addWidget(spbRawDataCorrect, 6, 1, Qt::AlignRight);

  auto* sizeCall = new QGroupBox("Size Call", this);
  sizeCall->setObjectName("grpSizeCall");
  // The two radio buttons exclude each other because they share the parent sizeCall; moving one
  // into another container would let both be marked.
  rbLocalSouthem = new QRadioButton("Local Southern", sizeCall);
  rbLocalSouthem->setObjectName("rbLocalSouthem");
  rbCubicSpline = new QRadioButton("Cubic Spline", sizeCall);
  rbCubicSpline->setObjectName("rbCubicSpline");
  cbLargeSize = check(sizeCall, "cbLargeSize", "Large Size");
  auto* sizeRow = new QHBoxLayout(sizeCall);
  sizeRow->setContentsMargins(8, 2, 8, 4);
  sizeRow->addWidget(rbLocalSouthem);
  sizeRow->addWidget(rbCubicSpline);
  sizeRow->addWidget(cbLargeSize);
  sizeRow->addStretch(1);

  auto* allele = new QGroupBox(" Allele Call ", this);
  allele->setObjectName("grpAlleleCall");
  chkAlleleRange = check(allele, "chkAlleleRange", "Auto Range (bps)");
  lbAlleleStart = label(allele, "lbAlleleStart", "Start:");
  speAlleleStart = Spin(allele, "speAlleleStart", kAlleleStartRange, 60);
  lbAlleleEnd = label(allele, "lbAlleleEnd", "End:");
  speAlleleEnd = Spin(allele, "speAlleleEnd", kAlleleEndRange, 60);
  auto* bpRange = new QHBoxLayout;
  bpRange->addSpacing(18);
  bpRange->addWidget(lbAlleleStart);
  bpRange->addWidget(speAlleleStart);
  bpRange->addSpacing(8);
  bpRange->addWidget(lbAlleleEnd);
  bpRange->addWidget(speAlleleEnd);
  bpRange->addStretch(1);
  auto* outside = new QGroupBox(" Outside Marker  ", allele);
  outside->setObjectName("grpOutsideMarker");
  spnIntensity = Spin(outside, "spnIntensity", kIntensityRange, 72);
  // The tooltip is fixed text, while the real limits come from kIntensityRange; a change of the
  // constant has to be repeated in both tooltips.
  spnIntensity->setToolTip("(50~32760)");
  spnMaxIntensity = Spin(outside, "spnMaxIntensity", kIntensityRange, 72);
  spnMaxIntensity->setToolTip("(50~32760)");
  auto* outsideGrid = new QGridLayout(outside);
  outsideGrid->setContentsMargins(8, 2, 8, 4);
  outsideGrid->setVerticalSpacing(3);
  outsideGrid->addWidget(new QLabel("Min Intensity:", outside), 0, 0);
  outsideGrid->addWidget(spnIntensity, 0, 1);
  outsideGrid->addWidget(new QLabel("Max Intensity: ", outside), 1, 0);
  outsideGrid->addWidget(spnMaxIntensity, 1, 1);
  outsideGrid->setColumnStretch(2, 1);
  auto* inside = new QGroupBox("Inside Marker  ", allele);
  inside->setObjectName("grpInsideMarker");
  spnNeighborPercent = Spin(inside, "spnNeighborPercent", kNeighborPercentRange, 56);
  auto* insideRow = new QHBoxLayout(inside);
  insideRow->setContentsMargins(8, 2, 8, 4);
  insideRow->addWidget(new QLabel("High-Low Peak Filter:", inside));
  insideRow->addWidget(spnNeighborPercent);
  insideRow->addStretch(1);
  chbDiploidFilter = check(allele, "chbDiploidFilter", "Diploid Filter");
  auto* alleleColumn = new QVBoxLayout(allele);
  alleleColumn->setContentsMargins(8, 4, 8, 4);
  alleleColumn->setSpacing(4);
  alleleColumn->addWidget(chkAlleleRange);
  alleleColumn->addLayout(bpRange);
  alleleColumn->addWidget(new QLabel("Peak Detection Threshold:", allele));
  alleleColumn->addWidget(outside);
  alleleColumn->addWidget(inside);
  alleleColumn->addWidget(chbDiploidFilter);
  alleleColumn->addStretch(1);

  btnLoadDefault = new QPushButton("Load Default", this);
  btnLoadDefault->setObjectName("btnLoadDefault");
  btnSaveDefault = new QPushButton("Save Default", this);
  btnSaveDefault->setObjectName("btnSaveDefault");
  // Push buttons in a QDialog are auto-default, so Enter in a page control could otherwise load or
  // save the defaults instead of reaching the dialog's own default button.
  for (QPushButton* button : {btnLoadDefault, btnSaveDefault}) button->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(raw);
  left->addWidget(sizeCall);
  auto* columns = new QHBoxLayout;
  // Equal stretch factors share the width evenly between the left column and the allele group.
  columns->addLayout(left, 1);
  columns->addWidget(allele, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnLoadDefault);
  buttons->addWidget(btnSaveDefault);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 4, 8, 4);
  page->setSpacing(4);
  page->addLayout(columns, 1);
  page->addLayout(buttons);

  // These are the boxes whose state decides whether other controls are usable. The signal is
  // clicked, not toggled: it comes from the user and not from setChecked, so ShowOptions can set
  // the controls one by one without ApplyEnabling running on a half-filled page.
  for (QCheckBox* box : {chkAutoStartEnd, ckbDoSmooth, ckbDoSubtract, chbDoRefineMatrix, chkAlleleRange})
    connect(box, &QCheckBox::clicked, this, &TDataProcessOptionFrame::ApplyEnabling);
  connect(spbRawDataCorrect, &QToolButton::clicked, this, &TDataProcessOptionFrame::spbRawDataCorrectClick);
  connect(btnLoadDefault, &QPushButton::clicked, this, &TDataProcessOptionFrame::btnLoadDefaultClick);
  connect(btnSaveDefault, &QPushButton::clicked, this, &TDataProcessOptionFrame::btnSaveDefaultClick);
  // A page the user never turns to still stores its controls when the dialog closes with OK:
  // they must hold the settings, not the form's defaults.
  ShowOptions();
}

// The title follows the analysis type, which may differ from one entry to the next. Reloading the
// controls also picks up settings changed while another page was in front.
void TDataProcessOptionFrame::EnterPage() {
  PageTitle = DataProcessPageTitle(settings_.AnalysisType);
  PageDescription = "Set data process options";
  ShowOptions();
}

// Copies the settings into the controls and overwrites whatever was entered but not stored. It
// writes nothing back, so it can be called at any time to discard the page's edits.
void TDataProcessOptionFrame::ShowOptions() {
  const DataProcessForm f = DataProcessForm::load(settings_);
  chkAutoStartEnd->setChecked(f.AutoStartEnd);
  speStart->setValue(f.Start);
  speEnd->setValue(f.End);
  ckbDoSmooth->setChecked(f.DoSmooth);
  chkEnhancedSmooth->setChecked(f.EnhancedSmooth);
  ckbDoSubtract->setChecked(f.DoBaseline);
  chkEnhancedSubtract->setChecked(f.EnhancedBaseline);
  chbDoRefineMatrix->setChecked(f.DoPullup);
  chbEnhancedDoRefineMatrix->setChecked(f.EnhancedPullup);
  chkSpikeRemove->setChecked(f.SpikeRemoval);
  chkSaturatePeak->setChecked(f.SaturatePeak);
  // The two conditions are opposites, so one button is always marked, and a value other than Local
  // Southern appears as Cubic Spline. Going from Local Southern to Cubic Spline, Qt ignores the
  // first call, as the marked button of an exclusive pair cannot be cleared directly; the second
  // call marks the other button and thereby clears this one.
  rbLocalSouthem->setChecked(f.SizeCall == kSizeCallLocalSouthern);
  rbCubicSpline->setChecked(f.SizeCall != kSizeCallLocalSouthern);
  cbLargeSize->setChecked(f.LargeSize);
  chkAlleleRange->setChecked(f.AutoAlleleRange);
  speAlleleStart->setValue(f.AlleleStart);
  speAlleleEnd->setValue(f.AlleleEnd);
  spnIntensity->setValue(f.MinIntensity);
  spnMaxIntensity->setValue(f.MaxIntensity);
  spnNeighborPercent->setValue(f.NeighborPercent);
  chbDiploidFilter->setChecked(f.DiploidFilter);
  // setChecked emits no clicked signal, so the enabling has to be brought up to date by hand, once
  // all the boxes are set.
  ApplyEnabling();
}

// Collects the page's present state into a fresh form without touching the settings. Both
// StoreOptions and ApplyEnabling start from it, so what is stored and what is greyed rest on the
// same reading. A new control has to be added here as well as in ShowOptions, or its value is lost
// on storing.
DataProcessForm TDataProcessOptionFrame::FromWidgets() const {
  DataProcessForm f;
  f.AutoStartEnd = chkAutoStartEnd->isChecked();
  f.Start = speStart->value();
  f.End = speEnd->value();
  f.DoSmooth = ckbDoSmooth->isChecked();
  // Greyed controls are read like the others. ApplyEnabling leaves their ticks and numbers alone,
  // so switching the main option off and on again brings back the user's earlier choice.
  f.EnhancedSmooth = chkEnhancedSmooth->isChecked();
  f.DoBaseline = ckbDoSubtract->isChecked();
  f.EnhancedBaseline = chkEnhancedSubtract->isChecked();
  f.DoPullup = chbDoRefineMatrix->isChecked();
  f.EnhancedPullup = chbEnhancedDoRefineMatrix->isChecked();
  f.SpikeRemoval = chkSpikeRemove->isChecked();
  f.SaturatePeak = chkSaturatePeak->isChecked();
  // The reverse of the test in ShowOptions: a setting that held neither known method was shown as
  // Cubic Spline and is stored as that from here on.
  f.SizeCall = rbLocalSouthem->isChecked() ? kSizeCallLocalSouthern : kSizeCallCubicSpline;
  f.LargeSize = cbLargeSize->isChecked();
  f.AutoAlleleRange = chkAlleleRange->isChecked();
  f.AlleleStart = speAlleleStart->value();
  f.AlleleEnd = speAlleleEnd->value();
  f.MinIntensity = spnIntensity->value();
  f.MaxIntensity = spnMaxIntensity->value();
  f.NeighborPercent = spnNeighborPercent->value();
  f.DiploidFilter = chbDiploidFilter->isChecked();
  // Has to come after the fields are read, since it works out the enabled flags from them.
  DataProcessForm::enabling(f);
  return f;
}

// Works from the controls rather than the settings, so a click shows its effect at once, before
// anything is stored. It changes only the enabled state, never a value.
void TDataProcessOptionFrame::ApplyEnabling() {
  const DataProcessForm f = FromWidgets();
  // The captions are greyed together with their spin boxes, so the whole range reads as inactive.
  for (QWidget* w : {static_cast<QWidget*>(lbStart), static_cast<QWidget*>(speStart), static_cast<QWidget*>(lbEnd),
                     static_cast<QWidget*>(speEnd)})
    w->setEnabled(f.StartEndEnabled);
  for (QWidget* w : {static_cast<QWidget*>(lbAlleleStart), static_cast<QWidget*>(speAlleleStart),
                     static_cast<QWidget*>(lbAlleleEnd), static_cast<QWidget*>(speAlleleEnd)})
    w->setEnabled(f.AlleleRangeEnabled);
  // The rules for these flags live in DataProcessForm::enabling; this method only applies the
  // result, so a changed dependency belongs there. A new main box must also join the clicked
  // connections in the constructor.
  chkEnhancedSmooth->setEnabled(f.EnhancedSmoothEnabled);
  chkEnhancedSubtract->setEnabled(f.EnhancedBaselineEnabled);
  chbEnhancedDoRefineMatrix->setEnabled(f.EnhancedPullupEnabled);
}

// Writes the whole page in one go, changed or not. That is why the controls have to be filled from
// the settings before the first LeavePage or FinishPage.
void TDataProcessOptionFrame::StoreOptions() { DataProcessForm::store(FromWidgets(), settings_); }

// The intensity correction has no control of its own here: the dialog gets the two settings fields
// directly, bypassing DataProcessForm, and there is nothing on the page to refresh afterwards. The
// dye count comes from the project's samples, not from the settings.
void TDataProcessOptionFrame::spbRawDataCorrectClick() {
  TRawDataCorrectDlg::Execute(settings_.DoRawDataCorrect, settings_.RawDataCoef, project_.Samples.DyeCount, this);
}

// Loads the defaults straight into the edited settings, so entries on the page that were not
// stored are replaced.
void TDataProcessOptionFrame::btnLoadDefaultClick() {
  std::string why;
  if (!settings_.LoadDefaultOptions(&why)) ui::message(why, "Error", MsgBox::kOk | MsgBox::kIconWarning);
  // Runs after a failure too, so the page shows what the settings hold now, whatever the load left
  // in them.
  ShowOptions();
}

void TDataProcessOptionFrame::btnSaveDefaultClick() {
  // The defaults are saved from the settings, so the page has to be stored first; otherwise the
  // values of the last store would be saved instead of those on the screen. The edited settings
  // therefore take the page's values even when saving fails.
  StoreOptions();
  std::string why;
  // A failure is only reported: the page stays open with its values, and the user can try again.
  if (!settings_.SaveDefaultOptions(&why)) ui::message(why, "Error", MsgBox::kOk | MsgBox::kIconWarning);
}
