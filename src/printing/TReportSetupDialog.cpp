// TReportSetupDialog.cpp: the "Print Report" dialog's widgets, binding and layout.
#include "printing/TReportSetupDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "charts/headless/DyeColors.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

// Builds the report setup dialog as a fixed-width column of panels and keeps its widgets in step
// with one record, form_. User input goes from widget signals into form_, and refresh carries
// form_ back to the widgets after Load and after the two choices handed to form functions. The
// constructor leaves the widgets unfilled, so Load has to run before the dialog is shown, and
// Store after it has closed because it passes on the dialog's result. Whether the advance panel
// shows is held outside the dialog, in ReportSetupAdvanceShown, which relayout reads.
constexpr int kWidth = 430;
constexpr int kPrintTypeHeight = 64;
constexpr int kNormalHeight = 136;
constexpr int kBottomHeight = 44;


}  // namespace

TReportSetupDialog::TReportSetupDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ReportSetupDialog");
  setWindowTitle("Print Report");
  setFont(ui::toQFont(ui::FontSpec{}));

  pnlPrintType_ = new QWidget(this);
  pnlPrintType_->setObjectName("pnlPrintType");
  rdgPrintType_ = new QGroupBox(" Print Type ", pnlPrintType_);
  rdgPrintType_->setObjectName("rdgPrintType");
  rdgPrintType_->setGeometry(8, 6, 178, 52);
  auto* typeGroup = new QButtonGroup(this);
  const char* typeItems[2] = {"Normal", "Chart Overlay"};
  for (int i = 0; i < 2; ++i) {
    printType_[i] = new QRadioButton(typeItems[i], rdgPrintType_);
    printType_[i]->setObjectName(QString("rdgPrintType%1").arg(i));
    printType_[i]->move(10 + i * 74, 22);
    printType_[i]->adjustSize();
    // The id is the loop index, so the number idClicked passes on is the same one refresh compares
    // with PrintType.
    typeGroup->addButton(printType_[i], i);
  }
  // idClicked answers a user's click and not setChecked, so refresh can set the buttons from
  // inside this slot without calling it again.
  connect(typeGroup, &QButtonGroup::idClicked, this, &TReportSetupDialog::rdgPrintTypeClick);
  rgCapillaryRange_ = new QGroupBox("Samples", pnlPrintType_);
  rgCapillaryRange_->setObjectName("rgCapillaryRange");
  rgCapillaryRange_->setGeometry(194, 6, 228, 52);
  auto* rangeGroup = new QButtonGroup(this);
  const char* rangeItems[2] = {"All Samples", "Selected Samples"};
  for (int i = 0; i < 2; ++i) {
    range_[i] = new QRadioButton(rangeItems[i], rgCapillaryRange_);
    range_[i]->setObjectName(QString("rgCapillaryRange%1").arg(i));
    range_[i]->move(10 + i * 96, 22);
    range_[i]->adjustSize();
    rangeGroup->addButton(range_[i], i);
  }
  connect(rangeGroup, &QButtonGroup::idClicked, this, [this](int i) { form_.PrintRange = i; });

  pnlNormal_ = new QWidget(this);
  pnlNormal_->setObjectName("pnlNormal");
  addCheck(pnlNormal_, "chGraph", "Electropherogram", 16, 8, &ReportSetupForm::Graph);
  addCheck(pnlNormal_, "chPeakTable", "PeakTable", 156, 8, &ReportSetupForm::PeakTable, &ReportSetupForm::PeakTableEnabled);
  addCheck(pnlNormal_, "chkMixDye", "Mix Dyes", 296, 8, &ReportSetupForm::MixDye);
  // "Dye1" .. "Dye6" in the dyes' colours, yellow drawn black.
  for (int i = 0; i < kDyeCount; ++i) {
    dyes_[i] = new QCheckBox(QString("Dye%1").arg(i + 1), pnlNormal_);
    dyes_[i]->setObjectName(QString("chkDye%1").arg(i + 1));
    dyes_[i]->move(16 + i * 70, 32);
    dyes_[i]->adjustSize();
    QPalette pal = dyes_[i]->palette();
    pal.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(DyeDrawColors[i])));
    dyes_[i]->setPalette(pal);
    // The index is captured by value because the loop variable is gone by the time a click
    // arrives.
    connect(dyes_[i], &QCheckBox::clicked, this, [this, i](bool on) { form_.Dye[i] = on; });
  }
  QCheckBox* comments = addCheck(pnlNormal_, "chkPrintComments", "Print Project Comments", 16, 56, &ReportSetupForm::PrintComments);
  // Slots run in the order they were connected: addCheck's handler has already written
  // PrintComments to form_ when chkPrintCommentsClick runs.
  connect(comments, &QCheckBox::clicked, this, &TReportSetupDialog::chkPrintCommentsClick);
  addCheck(pnlNormal_, "chkPrintPrjCommentsOnEachPage", "-- on Each Page", 186, 56, &ReportSetupForm::EachPage,
           &ReportSetupForm::EachPageEnabled);
  addCheck(pnlNormal_, "chkAutoWarpComments", "Word Wrap", 312, 56, &ReportSetupForm::WordWrap, &ReportSetupForm::WordWrapEnabled);
  // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
  addCheck(pnlNormal_, "chkDyeAndNum", "Label Dyes && Peak Numbers", 16, 80, &ReportSetupForm::DyeAndNum,
           &ReportSetupForm::DyeAndNumEnabled);
  auto* heightLabel = new QLabel("Chart Height (mm):", pnlNormal_);
  heightLabel->move(16, 109);
  heightLabel->adjustSize();
  edChartHeight_ = new QSpinBox(pnlNormal_);
  edChartHeight_->setObjectName("edChartHeight");
  // The range is set before valueChanged is connected, so moving the initial value into the range
  // does not write to form_.
  edChartHeight_->setRange(kMinChartHeight, kMaxChartHeight);
  edChartHeight_->setGeometry(130, 105, 64, 22);
  heightLabel->setBuddy(edChartHeight_);
  connect(edChartHeight_, &QSpinBox::valueChanged, this, [this](int v) { form_.ChartHeight = v; });

  pnlAdvance_ = new QWidget(this);
  pnlAdvance_->setObjectName("pnlAdvance");
  grpAdvance_ = new QGroupBox("Advance", pnlAdvance_);
  grpAdvance_->setObjectName("grpAdvance");
  addCheck(grpAdvance_, "chkUseChartY", "Implement  Y Axis Settings", 16, 20, &ReportSetupForm::UseChartY);
  addCheck(grpAdvance_, "chkNewPageForSample", "New Page for Each Sample", 216, 20, &ReportSetupForm::NewPageForSample);
  addCheck(grpAdvance_, "chkGroupByDye", "Grouped by Dye", 16, 44, &ReportSetupForm::GroupByDye);
  addCheck(grpAdvance_, "chkPrintReportHeader", "Print Report Header", 216, 44, &ReportSetupForm::PrintReportHeader);
  addCheck(grpAdvance_, "chkPrintMarkers", "Print Markers", 16, 68, &ReportSetupForm::PrintMarkers);
  addCheck(grpAdvance_, "chkPrintAlleles", "Print Alleles", 216, 68, &ReportSetupForm::PrintAlleles);
  addCheck(grpAdvance_, "chkAbideByPanel", "Abide By Panel", 16, 92, &ReportSetupForm::AbideByPanel);
  // This box is kept because it stands in the bottom row; its lower edge gives the height of the
  // advance panel. A row added below it has to take over this role.
  QCheckBox* lowest = addCheck(grpAdvance_, "chkScaleMarkers", "Auto Scale Markers", 216, 92, &ReportSetupForm::ScaleMarkers);

  pnlBottom_ = new QWidget(this);
  pnlBottom_->setObjectName("pnlBottom");
  // Created without a caption, since relayout sets the text that fits the current view.
  btnAdvance_ = new QPushButton(pnlBottom_);
  btnAdvance_->setObjectName("btnAdvance");
  btnAdvance_->setGeometry(8, 10, 80, 25);
  connect(btnAdvance_, &QPushButton::clicked, this, &TReportSetupDialog::btnAdvanceClick);
  btnPreview_ = new QPushButton("&Preview", pnlBottom_);
  btnPreview_->setObjectName("btnPreview");
  // Buttons sit on an 88 pixel pitch counted from the right edge: 430 - 264 = 166, then 254 and
  // 342. The last ends at 422, which leaves a margin of 8.
  btnPreview_->setGeometry(kWidth - 3 * 88, 10, 80, 25);
  btnPreview_->setDefault(true);
  connect(btnPreview_, &QPushButton::clicked, this, [this] { done(kResultYes); });
  btnPrint_ = new QPushButton("&Ok      ", pnlBottom_);
  btnPrint_->setObjectName("btnPrint");
  btnPrint_->setGeometry(kWidth - 2 * 88, 10, 80, 25);
  connect(btnPrint_, &QPushButton::clicked, this, [this] { done(kResultOk); });
  auto* cancel = new QPushButton("&Cancel", pnlBottom_);
  cancel->setObjectName("BitBtn1");
  cancel->setGeometry(kWidth - 88, 10, 80, 25);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  panels_.frame = 0;  // Qt's window frame lies outside the dialog's own height
  panels_.printType = kPrintTypeHeight;
  panels_.normal = kNormalHeight;
  // Measured rather than fixed, because adjustSize made the box as high as the font and style
  // need. A box 20 high at y 92 gives 112.
  panels_.advanceLowestBottom = lowest->y() + lowest->height();
  panels_.bottom = kBottomHeight;
  // Has to wait until the lowest box exists. The 24 added here is also part of the panel height in
  // relayout, so the two must change together.
  grpAdvance_->setGeometry(8, 0, kWidth - 16, panels_.advanceLowestBottom + 24);
  relayout();
}

// Creates a check box tied to form_ through member pointers: clicks write the checked member, and
// refresh reads both members back. The parent owns the box, so the raw pointer kept in checks_ is
// good for as long as the dialog's widgets live.
QCheckBox* TReportSetupDialog::addCheck(QWidget* parent, const char* name, const char* caption, int x, int y,
                                        bool ReportSetupForm::*checked, bool ReportSetupForm::*enabled) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->move(x, y);
  box->adjustSize();
  // Without this entry clicks would still reach form_, but refresh would not show the form's value
  // in the box.
  checks_.push_back({box, checked, enabled});
  connect(box, &QCheckBox::clicked, this, [this, checked](bool on) { form_.*checked = on; });
  return box;
}

// Stacks the panels from the top by a running y. With the advance panel hidden the button panel
// starts at 64 + 136 = 200; with it shown and a lowest bottom of 112, it starts 112 + 24 + 15 =
// 151 lower, at 351.
void TReportSetupDialog::relayout() {
  const bool advanced = ReportSetupAdvanceShown;
  btnAdvance_->setText(ui::toQString(AdvanceButtonCaption(advanced)));
  int y = 0;
  pnlPrintType_->setGeometry(0, y, kWidth, panels_.printType);
  y += panels_.printType;
  pnlNormal_->setGeometry(0, y, kWidth, panels_.normal);
  y += panels_.normal;
  pnlAdvance_->setVisible(advanced);
  if (advanced) {
    const int h = panels_.advanceLowestBottom + 24 + 15;
    pnlAdvance_->setGeometry(0, y, kWidth, h);
    y += h;
  }
  pnlBottom_->setGeometry(0, y, kWidth, panels_.bottom);
  // The height comes from ReportSetupHeight and not from y, so a change to the stacking above has
  // to be matched there or the button panel is cut off or followed by a gap.
  setFixedSize(kWidth, ReportSetupHeight(panels_, advanced));
}

// Copies form_ into the widgets with their signals blocked, so that showing a value is not taken
// for a user's input.
void TReportSetupDialog::refresh() {
  for (const CheckBinding& b : checks_) {
    QSignalBlocker block(b.box);
    b.box->setChecked(form_.*b.checked);
    b.box->setEnabled(b.enabled ? form_.*b.enabled : true);
  }
  for (int i = 0; i < kDyeCount; ++i) {
    QSignalBlocker block(dyes_[i]);
    dyes_[i]->setChecked(form_.Dye[i]);
    dyes_[i]->setEnabled(form_.DyeEnabled[i]);
  }
  for (int i = 0; i < 2; ++i) {
    QSignalBlocker a(printType_[i]), b(range_[i]);
    // An exclusive group ignores unchecking its checked button. Going from 0 to 1, the false for
    // button 0 has no effect, and the true for button 1 then clears it.
    printType_[i]->setChecked(form_.PrintType == i);
    range_[i]->setChecked(form_.PrintRange == i);
  }
  rdgPrintType_->setEnabled(form_.PrintTypeEnabled);
  rgCapillaryRange_->setEnabled(form_.RangeEnabled);
  {
    // setValue emits valueChanged, unlike clicked on the boxes, so here the blocker is what keeps
    // the handler from writing back to form_.
    QSignalBlocker block(edChartHeight_);
    edChartHeight_->setValue(form_.ChartHeight);
  }
  btnPreview_->setText(ui::toQString(PreviewButtonCaption(form_)));
  btnPrint_->setVisible(form_.ShowPrintButton);
}

void TReportSetupDialog::Load(const St_ReportPrintOption& options, bool showPrintButton) {
  LoadReportSetup(form_, options, showPrintButton);
  refresh();
}

// Reads result(), so it is meaningful once the dialog has been closed or given a result by
// setResult.
void TReportSetupDialog::Store(St_ReportPrintOption& options) const { StoreReportSetup(form_, result(), options); }

// The form function may change other fields than the print type, so the whole form is shown again.
void TReportSetupDialog::rdgPrintTypeClick(int index) {
  ChoosePrintType(form_, index);
  refresh();
}

void TReportSetupDialog::chkPrintCommentsClick(bool checked) {
  ChoosePrintComments(form_, checked);
  refresh();
}

// No form field changes here, so the panels are laid out again without a refresh.
void TReportSetupDialog::btnAdvanceClick() {
  ReportSetupAdvanceShown = !ReportSetupAdvanceShown;
  relayout();
}

bool TReportSetupDialog::Execute(St_ReportPrintOption& options, bool showPrintButton) {
  TReportSetupDialog dialog;
  dialog.Load(options, showPrintButton);
  const int result = ui::runDialog(dialog);
  // Any other result, such as the one reject gives, returns before Store and leaves options
  // untouched.
  if (result != kResultYes && result != kResultOk) return false;
  // Store takes the action from result(), so the code that runDialog returned is put back into the
  // dialog first.
  dialog.setResult(result);
  dialog.Store(options);
  return true;
}
