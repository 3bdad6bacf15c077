// TFrmKVPreference.cpp: the preferences dialog bound to its form.
#include "shell/TFrmKVPreference.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "shell/TDlgAdjustChannel.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

const char* const kPeakLabelPositionNames[3] = {"Peak Top", "Peak Right", "Allele Label"};

QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QSpinBox* Spin(QWidget* parent, const char* name, const St_SpinRange& range) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(range.min, range.max);
  spin->setFixedWidth(56);
  return spin;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(80);
  return edit;
}

}  // namespace

TFrmKVPreference::TFrmKVPreference(QWidget* owner) : QDialog(owner) {
  setObjectName("FrmKVPreference");
  setWindowTitle("Preferences");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  tabPerference = new QTabWidget(this);
  tabPerference->setObjectName("tabPerference");

  // "Start up Settings"
  auto* startUp = new QWidget;
  startUp->setObjectName("tsStartUp");
  auto* runMethod = new QGroupBox("Run Method", startUp);
  runMethod->setObjectName("grpRunMethod");
  rbClassic = new QRadioButton("Classic", runMethod);
  rbClassic->setObjectName("rbClassic");
  rbWizard = new QRadioButton("Wizard", runMethod);
  rbWizard->setObjectName("rbWizard");
  rgRunMethord = new QButtonGroup(this);
  rgRunMethord->setObjectName("rgRunMethord");
  rgRunMethord->addButton(rbClassic, kRunMethodClassic);
  rgRunMethord->addButton(rbWizard, kRunMethodWizard);
  auto* methods = new QHBoxLayout(runMethod);
  methods->addWidget(rbClassic);
  methods->addWidget(rbWizard);
  methods->addStretch(1);
  chkShowNavigator = Check(startUp, "chkShowNavigator", "Show Navigator");
  chkShowReport = Check(startUp, "chkShowReport", "Show Report");
  chkShowGelImage = Check(startUp, "chkShowGelImage", "Show Gel Image");
  auto* note = new QLabel("*The above settings take effect only at start up", startUp);
  note->setObjectName("lbStartUpNote");
  auto* startColumn = new QVBoxLayout(startUp);
  startColumn->addWidget(runMethod);
  startColumn->addWidget(chkShowNavigator);
  startColumn->addWidget(chkShowReport);
  startColumn->addWidget(chkShowGelImage);
  startColumn->addStretch(1);
  startColumn->addWidget(note);

  // "Display Settings"
  auto* display = new QWidget;
  display->setObjectName("tsDisplay");
  chkMaxOpenChart = Check(display, "chkMaxOpenChart", "Max # of Open Charts:");
  cseMaxOpenChart = Spin(display, "cseMaxOpenChart", kMaxOpenChartRange);
  cseMaxChartNumber = Spin(display, "cseMaxChartNumber", kMaxChartInPageRange);
  ckbMaxLabelLayer = Check(display, "ckbMaxLabelLayer", "Max Allele Label Layers:");
  cseMaxLabelLayer = Spin(display, "cseMaxLabelLayer", kMaxLabelLayerRange);
  ckbShowLociboxWithMultiline = Check(display, "ckbShowLociboxWithMultiline", "Show Loci box with multi-line");
  spnDecimalPrecision = Spin(display, "spnDecimalPrecision", kDecimalPrecisionRange);
  chkMarkOffAlleleOL = Check(display, "chkMarkOffAlleleOL", "Mark Off-Allele as 'OL'");
  chkUseSizeForLabel = Check(display, "chkUseSizeForLabel", "Use Size String for Label");
  chkLargerFont = Check(display, "chkLargerFont", "Larger Font");
  ckbShowAllAlleleLabels = Check(display, "ckbShowAllAlleleLabels", "Show All Allele Labels");
  auto* peakLabels = new QGroupBox("Peak Labels", display);
  peakLabels->setObjectName("grpPeakLabels");
  cbPeakLabelSize = Check(peakLabels, "cbPeakLabelSize", "Size");
  cbPeakLabelHeight = Check(peakLabels, "cbPeakLabelHeight", "Height");
  cbPeakLabelArea = Check(peakLabels, "cbPeakLabelArea", "Area");
  cbPeakLabelScore = Check(peakLabels, "cbPeakLabelScore", "Score");
  cbPeakLabelPosition = new QComboBox(peakLabels);
  cbPeakLabelPosition->setObjectName("cbPeakLabelPosition");
  auto* labelGrid = new QGridLayout(peakLabels);
  labelGrid->addWidget(cbPeakLabelSize, 0, 0);
  labelGrid->addWidget(cbPeakLabelHeight, 0, 1);
  labelGrid->addWidget(cbPeakLabelArea, 1, 0);
  labelGrid->addWidget(cbPeakLabelScore, 1, 1);
  labelGrid->addWidget(new QLabel("Position:", peakLabels), 2, 0);
  labelGrid->addWidget(cbPeakLabelPosition, 2, 1);
  auto* gel = new QGroupBox("Gel Image", display);
  gel->setObjectName("grpGelImage");
  chkIsGelGray = Check(gel, "chkIsGelGray", "Gray for Single Dye");
  chkIsGelBackWhite = Check(gel, "chkIsGelBackWhite", "Background in White");
  chkIsGelBackWhite->setToolTip("Deselect to show background in black");
  auto* gelColumn = new QVBoxLayout(gel);
  gelColumn->addWidget(chkIsGelGray);
  gelColumn->addWidget(chkIsGelBackWhite);
  auto* charts = new QGridLayout;
  charts->addWidget(chkMaxOpenChart, 0, 0);
  charts->addWidget(cseMaxOpenChart, 0, 1);
  charts->addWidget(new QLabel("Max Chart # in Page:", display), 1, 0);
  charts->addWidget(cseMaxChartNumber, 1, 1);
  charts->addWidget(ckbMaxLabelLayer, 2, 0);
  charts->addWidget(cseMaxLabelLayer, 2, 1);
  charts->addWidget(new QLabel("Decimal Precision:", display), 3, 0);
  charts->addWidget(spnDecimalPrecision, 3, 1);
  charts->setColumnStretch(2, 1);
  auto* displayLeft = new QVBoxLayout;
  displayLeft->addLayout(charts);
  displayLeft->addWidget(ckbShowLociboxWithMultiline);
  displayLeft->addWidget(chkMarkOffAlleleOL);
  displayLeft->addWidget(chkUseSizeForLabel);
  displayLeft->addWidget(chkLargerFont);
  displayLeft->addWidget(ckbShowAllAlleleLabels);
  displayLeft->addStretch(1);
  auto* displayRight = new QVBoxLayout;
  displayRight->addWidget(peakLabels);
  displayRight->addWidget(gel);
  displayRight->addStretch(1);
  auto* displayColumns = new QHBoxLayout(display);
  displayColumns->addLayout(displayLeft, 1);
  displayColumns->addLayout(displayRight, 1);

  // "Report Settings"
  auto* report = new QWidget;
  report->setObjectName("tsReport");
  chkAutoSortReport = Check(report, "chkAutoSortReport", "Automatically Re-Sort Report");
  chkAutoScrollToAllele = Check(report, "chkAutoScrollToAllele", "Automatically Scroll Chart to Alleles When Selected in Report");
  chkShowDiabledSampleInReport = Check(report, "chkShowDiabledSampleInReport", "Show Disabled Samples in Report");
  chkMutipleChartBroweReport = Check(report, "chkMutipleChartBroweReport", "Open Mutiple Charts When Browsing Report");
  auto* reportColumn = new QVBoxLayout(report);
  for (QCheckBox* box : {chkAutoSortReport, chkAutoScrollToAllele, chkShowDiabledSampleInReport, chkMutipleChartBroweReport})
    reportColumn->addWidget(box);
  reportColumn->addStretch(1);

  // "Others"
  auto* others = new QWidget;
  others->setObjectName("tsOthers");
  chkSampleGrouping = Check(others, "chkSampleGrouping", "Enable Sample Grouping");
  chkEuroDateFormat = Check(others, "chkEuroDateFormat", "Apply International Date Format");
  chkLargeSizeFitPara = Check(others, "chkLargeSizeFitPara", "Large Size Std Fitting Parameters");
  edSizeMax = Edit(others, "edSizeMax");
  edParabolic = Edit(others, "edParabolic");
  edCubic = Edit(others, "edCubic");
  btnLargeSizeHelp = new QToolButton(others);
  btnLargeSizeHelp->setObjectName("btnLargeSizeHelp");
  btnLargeSizeHelp->setText("?");
  ckbSaveRunWizardToIniFile =
      Check(others, "ckbSaveRunWizardToIniFile", "Automatically Save Run-Wizard Parameters to INI file");
  chbExportPeakFilter = Check(others, "chbExportPeakFilter", "Export Peak Filter to Excel File");
  auto* fit = new QGridLayout;
  fit->setContentsMargins(20, 0, 0, 0);
  fit->addWidget(new QLabel("Size@max", others), 0, 0);
  fit->addWidget(edSizeMax, 0, 1);
  fit->addWidget(btnLargeSizeHelp, 0, 2);
  fit->addWidget(new QLabel("A(Parabolic)", others), 1, 0);
  fit->addWidget(edParabolic, 1, 1);
  fit->addWidget(new QLabel("B(Cubic)", others), 2, 0);
  fit->addWidget(edCubic, 2, 1);
  fit->setColumnStretch(3, 1);
  auto* othersColumn = new QVBoxLayout(others);
  othersColumn->addWidget(chkSampleGrouping);
  othersColumn->addWidget(chkEuroDateFormat);
  othersColumn->addWidget(chkLargeSizeFitPara);
  othersColumn->addLayout(fit);
  othersColumn->addWidget(ckbSaveRunWizardToIniFile);
  othersColumn->addWidget(chbExportPeakFilter);
  othersColumn->addStretch(1);

  QWidget* pages[kPreferencePageCount] = {startUp, display, report, others};
  for (int i = 0; i < kPreferencePageCount; ++i) tabPerference->addTab(pages[i], kPreferencePageNames[i]);

  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnChannels = new QPushButton("Channels...", this);
  btnChannels->setObjectName("btnChannels");
  btnChannels->setToolTip("Set Channel Colors");
  for (QPushButton* b : {btnCancel, btnChannels}) b->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnChannels, &QPushButton::clicked, this, &TFrmKVPreference::btnChannelsClick);
  connect(btnLargeSizeHelp, &QToolButton::clicked, this, &TFrmKVPreference::btnLargeSizeHelpClick);
  for (QCheckBox* box : {chkMaxOpenChart, ckbMaxLabelLayer, chkIsGelGray, chkLargeSizeFitPara})
    connect(box, &QCheckBox::clicked, this, &TFrmKVPreference::ApplyEnabling);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnChannels);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabPerference, 1);
  layout->addLayout(buttons);
  resize(560, 420);
}

TFrmKVPreference::~TFrmKVPreference() { FragConfig.PreferenceDialogPage = tabPerference->currentIndex(); }

bool TFrmKVPreference::Execute(QWidget* owner) {
  TFrmKVPreference dialog(owner);
  dialog.Load(PreferenceForm::load(FragConfig, DateTimeStyle));
  return ui::runDialog(dialog) == QDialog::Accepted;
}

void TFrmKVPreference::Load(const PreferenceForm& f) {
  (f.RunMethod == kRunMethodClassic ? rbClassic : rbWizard)->setChecked(true);
  chkShowNavigator->setChecked(f.ShowNavigator);
  chkShowReport->setChecked(f.ShowReport);
  chkShowGelImage->setChecked(f.ShowGelImage);
  chkMaxOpenChart->setChecked(f.MaxOpenChartLimited);
  cseMaxOpenChart->setValue(f.MaxOpenChart);
  cseMaxChartNumber->setValue(f.MaxChartInPage);
  ckbMaxLabelLayer->setChecked(f.UseMaxLabelLayer);
  cseMaxLabelLayer->setValue(f.MaxLabelLayer);
  ckbShowLociboxWithMultiline->setChecked(f.LociboxMultiline);
  spnDecimalPrecision->setValue(f.DecimalPrecision);
  chkMarkOffAlleleOL->setChecked(f.MarkOffAlleleOL);
  chkUseSizeForLabel->setChecked(f.UseSizeForLabel);
  chkLargerFont->setChecked(f.LargerFont);
  ckbShowAllAlleleLabels->setChecked(f.ShowAllAlleleLabels);
  cbPeakLabelSize->setChecked(f.PeakLabelSize);
  cbPeakLabelHeight->setChecked(f.PeakLabelHeight);
  cbPeakLabelArea->setChecked(f.PeakLabelArea);
  cbPeakLabelScore->setChecked(f.PeakLabelScore);
  cbPeakLabelPosition->clear();
  for (const char* name : kPeakLabelPositionNames) cbPeakLabelPosition->addItem(name);
  cbPeakLabelPosition->setCurrentIndex(f.PeakLabelPosition);
  chkIsGelGray->setChecked(f.GelGray);
  chkIsGelBackWhite->setChecked(f.GelBackWhite);
  chkAutoSortReport->setChecked(f.AutoSortReport);
  chkAutoScrollToAllele->setChecked(f.AutoScrollToAllele);
  chkShowDiabledSampleInReport->setChecked(f.ShowDisabledSamples);
  chkMutipleChartBroweReport->setChecked(f.MultipleChartBrowse);
  chkSampleGrouping->setChecked(f.SampleGrouping);
  chkEuroDateFormat->setChecked(f.EuroDateFormat);
  chkLargeSizeFitPara->setChecked(f.LargeSizeFit);
  edSizeMax->setText(ui::toQString(f.SizeMax));
  edParabolic->setText(ui::toQString(f.Parabolic));
  edCubic->setText(ui::toQString(f.Cubic));
  ckbSaveRunWizardToIniFile->setChecked(f.SaveRunWizard);
  chbExportPeakFilter->setChecked(f.ExportPeakFilter);
  tabPerference->setCurrentIndex(f.Page);
  ApplyEnabling();
}

PreferenceForm TFrmKVPreference::FromWidgets() const {
  PreferenceForm f;
  f.RunMethod = rbClassic->isChecked() ? kRunMethodClassic : kRunMethodWizard;
  f.ShowNavigator = chkShowNavigator->isChecked();
  f.ShowReport = chkShowReport->isChecked();
  f.ShowGelImage = chkShowGelImage->isChecked();
  f.MaxOpenChartLimited = chkMaxOpenChart->isChecked();
  f.MaxOpenChart = cseMaxOpenChart->value();
  f.MaxChartInPage = cseMaxChartNumber->value();
  f.UseMaxLabelLayer = ckbMaxLabelLayer->isChecked();
  f.MaxLabelLayer = cseMaxLabelLayer->value();
  f.LociboxMultiline = ckbShowLociboxWithMultiline->isChecked();
  f.DecimalPrecision = spnDecimalPrecision->value();
  f.MarkOffAlleleOL = chkMarkOffAlleleOL->isChecked();
  f.UseSizeForLabel = chkUseSizeForLabel->isChecked();
  f.LargerFont = chkLargerFont->isChecked();
  f.ShowAllAlleleLabels = ckbShowAllAlleleLabels->isChecked();
  f.PeakLabelSize = cbPeakLabelSize->isChecked();
  f.PeakLabelHeight = cbPeakLabelHeight->isChecked();
  f.PeakLabelArea = cbPeakLabelArea->isChecked();
  f.PeakLabelScore = cbPeakLabelScore->isChecked();
  f.PeakLabelPosition = cbPeakLabelPosition->currentIndex();
  f.GelGray = chkIsGelGray->isChecked();
  f.GelBackWhite = chkIsGelBackWhite->isChecked();
  f.AutoSortReport = chkAutoSortReport->isChecked();
  f.AutoScrollToAllele = chkAutoScrollToAllele->isChecked();
  f.ShowDisabledSamples = chkShowDiabledSampleInReport->isChecked();
  f.MultipleChartBrowse = chkMutipleChartBroweReport->isChecked();
  f.SampleGrouping = chkSampleGrouping->isChecked();
  f.EuroDateFormat = chkEuroDateFormat->isChecked();
  f.LargeSizeFit = chkLargeSizeFitPara->isChecked();
  f.SizeMax = ui::fromQString(edSizeMax->text());
  f.Parabolic = ui::fromQString(edParabolic->text());
  f.Cubic = ui::fromQString(edCubic->text());
  f.SaveRunWizard = ckbSaveRunWizardToIniFile->isChecked();
  f.ExportPeakFilter = chbExportPeakFilter->isChecked();
  f.Page = tabPerference->currentIndex();
  PreferenceForm::enabling(f);
  return f;
}

void TFrmKVPreference::ApplyEnabling() {
  const PreferenceForm f = FromWidgets();
  cseMaxOpenChart->setEnabled(f.MaxOpenChartEnabled);
  cseMaxLabelLayer->setEnabled(f.MaxLabelLayerEnabled);
  chkIsGelBackWhite->setEnabled(f.GelBackWhiteEnabled);
  for (QWidget* w : {static_cast<QWidget*>(edSizeMax), static_cast<QWidget*>(edParabolic),
                     static_cast<QWidget*>(edCubic), static_cast<QWidget*>(btnLargeSizeHelp)})
    w->setEnabled(f.FitEditsEnabled);
}

void TFrmKVPreference::done(int result) {
  if (result == QDialog::Accepted) {
    const PreferenceForm form = FromWidgets();
    if (const auto error = PreferenceForm::validate(form)) {
      ui::message(error->text, error->caption, error->flags);
      tabPerference->setCurrentIndex(kPreferenceOthersPage);
      QLineEdit* edits[] = {edSizeMax, edParabolic, edCubic};
      edits[error->field]->setFocus();
      return;
    }
    PreferenceForm::store(form, FragConfig, DateTimeStyle);
  }
  QDialog::done(result);
}

void TFrmKVPreference::btnLargeSizeHelpClick() {
  ui::message(LargeSizeHelpText(AppFolders::ProgramFolder()), "Attention", MsgBox::kOk | MsgBox::kIconWarning);
}

void TFrmKVPreference::btnChannelsClick() { TDlgAdjustChannel::Execute(this); }
