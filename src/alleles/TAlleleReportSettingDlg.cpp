// TAlleleReportSettingDlg.cpp: the allele report settings dialog bound to its form.
#include "alleles/TAlleleReportSettingDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "alleles/TDlgPeakTableColumn.h"
#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "core/ClFragConfig.h"
#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

TAlleleReportSettingDlg::TAlleleReportSettingDlg(St_AlleleReportSettings* record, QWidget* owner)
    : QDialog(owner), record_(record) {
  setObjectName("AlleleReportSettingDlg");
  setWindowTitle("Allele Report Settings");
  setFixedSize(417, 323);
  auto check = [](QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
  };
  auto radio = [](QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
  };
  auto group = [this](const char* name, const char* caption) {
    auto* g = new QGroupBox(caption, this);
    g->setObjectName(name);
    return g;
  };

  rgReportStyle = group("rgReportStyle", "Report Style");
  auto* styles = new QVBoxLayout(rgReportStyle);
  auto* styleGroup = new QButtonGroup(this);
  for (int code = 0; code < 4; ++code) {
    rgReportStyleItems[code] = radio(rgReportStyle, ("rgReportStyle_" + std::to_string(code)).c_str(),
                                     AlleleReportStyleNames[4 + code]);
    styleGroup->addButton(rgReportStyleItems[code], code);
    styles->addWidget(rgReportStyleItems[code]);
  }
  grpOrient = group("grpOrient", "Orientation");
  rdHorizontal = radio(grpOrient, "rdHorizontal", "Horizontal");
  rdVertical = radio(grpOrient, "rdVertical", "Vertical");
  auto* orient = new QVBoxLayout(grpOrient);
  orient->addWidget(rdHorizontal);
  orient->addWidget(rdVertical);
  RadioGroup1 = group("RadioGroup1", "");
  rbShowSampleName = radio(RadioGroup1, "rbShowSampleName", "Sample Name");
  rbShowFileName = radio(RadioGroup1, "rbShowFileName", "File Name");
  auto* names = new QHBoxLayout(RadioGroup1);
  names->setContentsMargins(8, 2, 8, 2);
  names->addWidget(rbShowSampleName);
  names->addWidget(rbShowFileName);

  grpFragOptions = group("grpFragOptions", "Options");
  chkExtendDiploid = check(grpFragOptions, "chkExtendDiploid", "Extend Diploid Homozygous");
  chkShowAlleleName = check(grpFragOptions, "chkShowAlleleName", "Show Allele Name");
  chkShowAlleleSize = check(grpFragOptions, "chkShowAlleleSize", "Show Size (0.1bps)");
  chkShowAlleleHeight = check(grpFragOptions, "chkShowAlleleHeight", "Show Height");
  chkShowAlleleArea = check(grpFragOptions, "chkShowAlleleArea", "Show Area");
  chkShowAlleleScore = check(grpFragOptions, "chkShowAlleleScore", "Show Score");
  auto* frag = new QGridLayout(grpFragOptions);
  frag->addWidget(chkExtendDiploid, 0, 0, 1, 2);
  frag->addWidget(chkShowAlleleName, 1, 0);
  frag->addWidget(chkShowAlleleSize, 1, 1);
  frag->addWidget(chkShowAlleleHeight, 2, 0);
  frag->addWidget(chkShowAlleleArea, 2, 1);
  frag->addWidget(chkShowAlleleScore, 3, 0);

  grpAlleleListOptions = group("grpAlleleListOptions", "Options");
  chkSizeRange = check(grpAlleleListOptions, "chkSizeRange", "Size Range (bps)");
  lbSizeFrom = new QLabel("From", grpAlleleListOptions);
  lbSizeFrom->setObjectName("lbSizeFrom");
  edSizeFrom = new QLineEdit("0", grpAlleleListOptions);
  edSizeFrom->setObjectName("edSizeFrom");
  lbSizeTo = new QLabel("to", grpAlleleListOptions);
  lbSizeTo->setObjectName("lbSizeTo");
  edSizeTo = new QLineEdit("500", grpAlleleListOptions);
  edSizeTo->setObjectName("edSizeTo");
  for (QLineEdit* e : {edSizeFrom, edSizeTo}) e->setFixedWidth(50);
  chkPTAbideByPanel = check(grpAlleleListOptions, "chkPTAbideByPanel", "Abide By Panel");
  chkPTGroupByMarker = check(grpAlleleListOptions, "chkPTGroupByMarker", "Grouped by Markers");
  btnColumns = new QPushButton("Columns...", grpAlleleListOptions);
  btnColumns->setObjectName("btnColumns");
  btnColumns->setAutoDefault(false);
  auto* peak = new QGridLayout(grpAlleleListOptions);
  auto* range = new QHBoxLayout;
  range->addWidget(chkSizeRange);
  range->addWidget(lbSizeFrom);
  range->addWidget(edSizeFrom);
  range->addWidget(lbSizeTo);
  range->addWidget(edSizeTo);
  range->addStretch(1);
  peak->addLayout(range, 0, 0, 1, 2);
  peak->addWidget(chkPTAbideByPanel, 1, 0);
  peak->addWidget(chkPTGroupByMarker, 1, 1);
  peak->addWidget(btnColumns, 2, 1, Qt::AlignRight);

  chkShowSymbol = check(this, "chkShowSymbol", "Show");
  edtSymbol = new QLineEdit("**", this);
  edtSymbol->setObjectName("edtSymbol");
  edtSymbol->setFixedWidth(50);
  Label2 = new QLabel("when no allele call", this);
  Label2->setObjectName("Label2");
  chkShowUncertainOnly = check(this, "chkShowUncertainOnly", "Show Only Uncertain Alleles");
  chkIsPossiblyTrueAllele = check(this, "chkIsPossiblyTrueAllele", "Show Rejected Low Score Alleles");
  chkHideExtraSampleName = check(this, "chkHideExtraSampleName", "Hide Extra Sample Names");
  Button1 = new QPushButton("&Ok", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton("&Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setAutoDefault(false);

  auto* top = new QGridLayout;
  top->addWidget(rgReportStyle, 0, 0, 2, 1);
  top->addWidget(grpOrient, 0, 1);
  top->addWidget(RadioGroup1, 1, 1);
  // The two option groups share one place; at most one of them shows.
  auto* options = new QGridLayout;
  options->addWidget(grpFragOptions, 0, 0);
  options->addWidget(grpAlleleListOptions, 0, 0);
  auto* symbol = new QHBoxLayout;
  symbol->addWidget(chkShowSymbol);
  symbol->addWidget(edtSymbol);
  symbol->addWidget(Label2);
  symbol->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->addLayout(top);
  layout->addLayout(options);
  layout->addLayout(symbol);
  layout->addWidget(chkShowUncertainOnly);
  layout->addWidget(chkIsPossiblyTrueAllele);
  layout->addWidget(chkHideExtraSampleName);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(styleGroup, &QButtonGroup::idClicked, this, [this] { rgReportStyleClick(); });
  connect(rdHorizontal, &QRadioButton::clicked, this, &TAlleleReportSettingDlg::rdVerticalClick);
  connect(rdVertical, &QRadioButton::clicked, this, &TAlleleReportSettingDlg::rdVerticalClick);
  connect(chkSizeRange, &QCheckBox::clicked, this, &TAlleleReportSettingDlg::chkSizeRangeClick);
  connect(btnColumns, &QPushButton::clicked, this, &TAlleleReportSettingDlg::btnColumnsClick);
  connect(Button1, &QPushButton::clicked, this, &TAlleleReportSettingDlg::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  const AlleleReportSettingForm form = AlleleReportSettingForm::load(*record_);
  plainColumns_ = form.plainColumns;
  groupedColumns_ = form.groupedColumns;
  ShowForm(form);
}

bool TAlleleReportSettingDlg::Execute(St_AlleleReportSettings* record) {
  if (!record || !ui::services().dialogs) return false;
  TAlleleReportSettingDlg dialog(record);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  // Only a checked form is stored, however the dialog was accepted.
  if (AlleleReportSettingForm::validate(dialog.ReadForm())) return false;
  dialog.FormClose();
  return true;
}

void TAlleleReportSettingDlg::ShowForm(const AlleleReportSettingForm& f) {
  rgReportStyleItems[f.style]->setChecked(true);
  (f.vertical ? rdVertical : rdHorizontal)->setChecked(true);
  (f.showFileName ? rbShowFileName : rbShowSampleName)->setChecked(true);
  chkExtendDiploid->setChecked(f.extendDiploid);
  chkShowAlleleName->setChecked(f.showAlleleName);
  chkShowAlleleSize->setChecked(f.showAlleleSize);
  chkShowAlleleHeight->setChecked(f.showAlleleHeight);
  chkShowAlleleArea->setChecked(f.showAlleleArea);
  chkShowAlleleScore->setChecked(f.showAlleleScore);
  chkSizeRange->setChecked(f.sizeRange);
  edSizeFrom->setText(ui::toQString(f.sizeFrom));
  edSizeTo->setText(ui::toQString(f.sizeTo));
  chkPTAbideByPanel->setChecked(f.abideByPanel);
  chkPTGroupByMarker->setChecked(f.groupByMarker);
  chkShowSymbol->setChecked(f.showSymbol);
  edtSymbol->setText(ui::toQString(f.symbol));
  chkShowUncertainOnly->setChecked(f.showUncertainOnly);
  chkIsPossiblyTrueAllele->setChecked(f.possiblyTrue);
  chkHideExtraSampleName->setChecked(f.hideExtra);
  ShowEnabling(f);
}

void TAlleleReportSettingDlg::ShowEnabling(const AlleleReportSettingForm& f) {
  grpFragOptions->setVisible(f.fragOptionsVisible);
  grpAlleleListOptions->setVisible(f.peakOptionsVisible);
  for (QWidget* w : std::initializer_list<QWidget*>{chkShowSymbol, Label2, edtSymbol}) w->setEnabled(f.symbolEnabled);
  chkShowUncertainOnly->setEnabled(f.uncertainEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{grpOrient, rdHorizontal, rdVertical})
    w->setEnabled(f.orientationEnabled);
  for (QCheckBox* box : {chkShowAlleleName, chkShowAlleleSize, chkShowAlleleHeight, chkShowAlleleArea, chkShowAlleleScore})
    box->setEnabled(f.alleleFieldsEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{lbSizeFrom, lbSizeTo, edSizeFrom, edSizeTo})
    w->setEnabled(f.sizeFieldsEnabled);
  const QColor back = ui::toQColor(ui::Color::fromTColor(f.sizeFieldsEnabled ? ui::tc::clWindow : ui::tc::clBtnFace));
  for (QLineEdit* edit : {edSizeFrom, edSizeTo}) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, back);
    edit->setPalette(p);
  }
}

AlleleReportSettingForm TAlleleReportSettingDlg::ReadForm() const {
  AlleleReportSettingForm f;
  for (int code = 0; code < 4; ++code)
    if (rgReportStyleItems[code]->isChecked()) f.style = code;
  f.vertical = !rdHorizontal->isChecked();
  f.showFileName = rbShowFileName->isChecked();
  f.extendDiploid = chkExtendDiploid->isChecked();
  f.showAlleleName = chkShowAlleleName->isChecked();
  f.showAlleleSize = chkShowAlleleSize->isChecked();
  f.showAlleleHeight = chkShowAlleleHeight->isChecked();
  f.showAlleleArea = chkShowAlleleArea->isChecked();
  f.showAlleleScore = chkShowAlleleScore->isChecked();
  f.sizeRange = chkSizeRange->isChecked();
  f.sizeFrom = ui::fromQString(edSizeFrom->text());
  f.sizeTo = ui::fromQString(edSizeTo->text());
  f.abideByPanel = chkPTAbideByPanel->isChecked();
  f.groupByMarker = chkPTGroupByMarker->isChecked();
  f.showSymbol = chkShowSymbol->isChecked();
  f.symbol = ui::fromQString(edtSymbol->text());
  f.showUncertainOnly = chkShowUncertainOnly->isChecked();
  f.possiblyTrue = chkIsPossiblyTrueAllele->isChecked();
  f.hideExtra = chkHideExtraSampleName->isChecked();
  f.plainColumns = plainColumns_;
  f.groupedColumns = groupedColumns_;
  AlleleReportSettingForm::enabling(f);
  return f;
}

void TAlleleReportSettingDlg::rgReportStyleClick() { ShowEnabling(ReadForm()); }

void TAlleleReportSettingDlg::rdVerticalClick() { ShowEnabling(ReadForm()); }

void TAlleleReportSettingDlg::chkSizeRangeClick() { ShowEnabling(ReadForm()); }

void TAlleleReportSettingDlg::btnColumnsClick() {
  std::vector<int>& columns = chkPTGroupByMarker->isChecked() ? groupedColumns_ : plainColumns_;
  // The working copy changes only when the columns dialog is accepted.
  TDlgPeakTableColumn::Execute(PeakColumnTitles(), columns);
}

void TAlleleReportSettingDlg::Button1Click() {
  if (const auto error = AlleleReportSettingForm::validate(ReadForm())) {
    ui::message(error->text, error->caption, error->flags);
    (error->field == AlleleReportSettingForm::Field::SizeFrom ? edSizeFrom : edSizeTo)->setFocus();
    return;
  }
  accept();
}

void TAlleleReportSettingDlg::FormClose() { AlleleReportSettingForm::store(ReadForm(), *record_, FragConfig); }
