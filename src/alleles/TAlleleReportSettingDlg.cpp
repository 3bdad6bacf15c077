// TAlleleReportSettingDlg.cpp: the allele report settings dialog bound to its form.
#include "alleles/TAlleleReportSettingDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "alleles/TDlgPeakTableColumn.h"
#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "core/ClFragConfig.h"
#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Edits an allele report settings record through widgets. The constructor turns the record into an
// AlleleReportSettingForm with load and puts it on screen with ShowForm; from then on ReadForm
// rebuilds a form from the widgets whenever one is needed. Click handlers pass that form to
// ShowEnabling, Button1Click passes it to validate, and FormClose passes it to store, the one
// place here that writes the record. The two column lists have no widget, so they travel as
// members beside the controls. The record is held by pointer and has to outlive the dialog.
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

  // Laid out by hand, as the form is: the dialog has a fixed size and no room to spare.
  rgReportStyle = group("rgReportStyle", "Report Style");
  rgReportStyle->setGeometry(8, 4, 200, 106);
  auto* styleGroup = new QButtonGroup(this);
  // The style code serves as array index, as button id and as the form's style value, so the order
  // of the buttons matters. Codes 0 to 3 take entries 4 to 7 of AlleleReportStyleNames. The last
  // button starts at 20 + 21 * 3 = 83 and ends at 103, just inside the box's height of 106.
  for (int code = 0; code < 4; ++code) {
    rgReportStyleItems[code] = radio(rgReportStyle, ("rgReportStyle_" + std::to_string(code)).c_str(),
                                     AlleleReportStyleNames[4 + code]);
    rgReportStyleItems[code]->setGeometry(10, 20 + 21 * code, 184, 20);
    styleGroup->addButton(rgReportStyleItems[code], code);
  }
  grpOrient = group("grpOrient", "Orientation");
  grpOrient->setGeometry(216, 4, 193, 52);
  // Qt makes radio buttons exclusive among those with the same parent. The orientation pair and
  // the name pair therefore each need their own group box; put straight on the dialog, the four
  // would clear one another.
  rdHorizontal = radio(grpOrient, "rdHorizontal", "Horizontal");
  rdHorizontal->setGeometry(10, 22, 88, 20);
  rdVertical = radio(grpOrient, "rdVertical", "Vertical");
  rdVertical->setGeometry(104, 22, 84, 20);
  RadioGroup1 = group("RadioGroup1", "");
  RadioGroup1->setGeometry(216, 62, 193, 48);
  rbShowSampleName = radio(RadioGroup1, "rbShowSampleName", "Sample Name");
  rbShowSampleName->setGeometry(4, 16, 106, 20);
  rbShowFileName = radio(RadioGroup1, "rbShowFileName", "File Name");
  rbShowFileName->setGeometry(111, 16, 80, 20);

  // The two option groups share one place; at most one of them shows.
  grpFragOptions = group("grpFragOptions", "Options");
  grpFragOptions->setGeometry(8, 114, 401, 94);
  chkExtendDiploid = check(grpFragOptions, "chkExtendDiploid", "Extend Diploid Homozygous");
  chkExtendDiploid->setGeometry(10, 20, 260, 20);
  chkShowAlleleName = check(grpFragOptions, "chkShowAlleleName", "Show Allele Name");
  chkShowAlleleName->setGeometry(10, 44, 130, 20);
  chkShowAlleleSize = check(grpFragOptions, "chkShowAlleleSize", "Show Size (0.1bps)");
  chkShowAlleleSize->setGeometry(142, 44, 138, 20);
  chkShowAlleleHeight = check(grpFragOptions, "chkShowAlleleHeight", "Show Height");
  chkShowAlleleHeight->setGeometry(284, 44, 110, 20);
  chkShowAlleleArea = check(grpFragOptions, "chkShowAlleleArea", "Show Area");
  chkShowAlleleArea->setGeometry(10, 68, 130, 20);
  chkShowAlleleScore = check(grpFragOptions, "chkShowAlleleScore", "Show Score");
  chkShowAlleleScore->setGeometry(142, 68, 138, 20);

  grpAlleleListOptions = group("grpAlleleListOptions", "Options");
  grpAlleleListOptions->setGeometry(8, 114, 401, 94);
  chkSizeRange = check(grpAlleleListOptions, "chkSizeRange", "Size Range (bps)");
  chkSizeRange->setGeometry(10, 20, 132, 22);
  lbSizeFrom = new QLabel("From", grpAlleleListOptions);
  lbSizeFrom->setObjectName("lbSizeFrom");
  lbSizeFrom->setGeometry(148, 20, 36, 22);
  // The texts given to the line edits here and below are placeholders: ShowForm overwrites them
  // with the record's values before the constructor ends.
  edSizeFrom = new QLineEdit("0", grpAlleleListOptions);
  edSizeFrom->setObjectName("edSizeFrom");
  edSizeFrom->setGeometry(186, 20, 56, 22);
  lbSizeTo = new QLabel("to", grpAlleleListOptions);
  lbSizeTo->setObjectName("lbSizeTo");
  lbSizeTo->setGeometry(250, 20, 20, 22);
  edSizeTo = new QLineEdit("500", grpAlleleListOptions);
  edSizeTo->setObjectName("edSizeTo");
  edSizeTo->setGeometry(272, 20, 56, 22);
  chkPTAbideByPanel = check(grpAlleleListOptions, "chkPTAbideByPanel", "Abide By Panel");
  chkPTAbideByPanel->setGeometry(10, 50, 132, 20);
  chkPTGroupByMarker = check(grpAlleleListOptions, "chkPTGroupByMarker", "Grouped by Markers");
  chkPTGroupByMarker->setGeometry(148, 50, 150, 20);
  btnColumns = new QPushButton("Columns...", grpAlleleListOptions);
  btnColumns->setObjectName("btnColumns");
  // Push buttons in a QDialog are auto-default, so one that has the focus would take the Enter key
  // from Ok. Button2 is switched off for the same reason.
  btnColumns->setAutoDefault(false);
  btnColumns->setGeometry(304, 60, 88, 26);

  chkShowSymbol = check(this, "chkShowSymbol", "Show");
  chkShowSymbol->setGeometry(10, 214, 60, 22);
  edtSymbol = new QLineEdit("**", this);
  edtSymbol->setObjectName("edtSymbol");
  edtSymbol->setGeometry(72, 214, 50, 22);
  Label2 = new QLabel("when no allele call", this);
  Label2->setObjectName("Label2");
  Label2->setGeometry(128, 214, 160, 22);
  chkShowUncertainOnly = check(this, "chkShowUncertainOnly", "Show Only Uncertain Alleles");
  chkShowUncertainOnly->setGeometry(10, 240, 230, 20);
  chkIsPossiblyTrueAllele = check(this, "chkIsPossiblyTrueAllele", "Show Rejected Low Score Alleles");
  chkIsPossiblyTrueAllele->setGeometry(10, 262, 230, 20);
  chkHideExtraSampleName = check(this, "chkHideExtraSampleName", "Hide Extra Sample Names");
  chkHideExtraSampleName->setGeometry(10, 284, 230, 20);
  Button1 = new QPushButton("&Ok", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button1->setGeometry(250, 288, 75, 26);
  Button2 = new QPushButton("&Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setAutoDefault(false);
  Button2->setGeometry(334, 288, 75, 26);

  // These signals come from clicks and not from setChecked, so ShowForm can set every control
  // without running a handler halfway through. Grouped by Markers has no handler, as its state is
  // read when the columns button is pressed and when the form is read.
  connect(styleGroup, &QButtonGroup::idClicked, this, [this] { rgReportStyleClick(); });
  connect(rdHorizontal, &QRadioButton::clicked, this, &TAlleleReportSettingDlg::rdVerticalClick);
  connect(rdVertical, &QRadioButton::clicked, this, &TAlleleReportSettingDlg::rdVerticalClick);
  connect(chkSizeRange, &QCheckBox::clicked, this, &TAlleleReportSettingDlg::chkSizeRangeClick);
  connect(btnColumns, &QPushButton::clicked, this, &TAlleleReportSettingDlg::btnColumnsClick);
  connect(Button1, &QPushButton::clicked, this, &TAlleleReportSettingDlg::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // The column lists are copied out here because the form is a local; without these members
  // ReadForm would hand empty lists to store.
  const AlleleReportSettingForm form = AlleleReportSettingForm::load(*record_);
  plainColumns_ = form.plainColumns;
  groupedColumns_ = form.groupedColumns;
  ShowForm(form);
}

// Returns false for a null record, a missing dialog runner, a cancel or a form that fails the
// check. The dialog is a local that outlives exec, so its widgets can still be read after it has
// closed.
bool TAlleleReportSettingDlg::Execute(St_AlleleReportSettings* record) {
  if (!record || !ui::services().dialogs) return false;
  TAlleleReportSettingDlg dialog(record);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  // Only a checked form is stored, however the dialog was accepted.
  if (AlleleReportSettingForm::validate(dialog.ReadForm())) return false;
  dialog.FormClose();
  return true;
}

// Expects a form with its enabling flags already worked out, since it ends in ShowEnabling. The
// style is used as an index without a check and has to lie in 0 to 3. Checking one radio button
// clears its siblings, so one call per group is enough.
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

// Changes only visibility, enabled state and colour, never a value. What the user typed into a
// field therefore survives while that field is disabled or hidden, and ReadForm still picks it up.
void TAlleleReportSettingDlg::ShowEnabling(const AlleleReportSettingForm& f) {
  grpFragOptions->setVisible(f.fragOptionsVisible);
  grpAlleleListOptions->setVisible(f.peakOptionsVisible);
  // The list type is spelled out because the pointers are of different widget classes, from which
  // no common element type can be deduced. The lists made up of one class do without it.
  for (QWidget* w : std::initializer_list<QWidget*>{chkShowSymbol, Label2, edtSymbol}) w->setEnabled(f.symbolEnabled);
  chkShowUncertainOnly->setEnabled(f.uncertainEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{grpOrient, rdHorizontal, rdVertical})
    w->setEnabled(f.orientationEnabled);
  for (QCheckBox* box : {chkShowAlleleName, chkShowAlleleSize, chkShowAlleleHeight, chkShowAlleleArea, chkShowAlleleScore})
    box->setEnabled(f.alleleFieldsEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{lbSizeFrom, lbSizeTo, edSizeFrom, edSizeTo})
    w->setEnabled(f.sizeFieldsEnabled);
  // The background follows the enabled state by hand: window colour when the size fields can be
  // edited, button face when they can't.
  const QColor back = ui::toQColor(ui::Color::fromTColor(f.sizeFieldsEnabled ? ui::tc::clWindow : ui::tc::clBtnFace));
  for (QLineEdit* edit : {edSizeFrom, edSizeTo}) {
    // The palette is copied, changed in one role and set back, which keeps the edit's other
    // colours.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, back);
    edit->setPalette(p);
  }
}

// Reads every control, including disabled and hidden ones, so options of a style that is not
// chosen keep their values too.
AlleleReportSettingForm TAlleleReportSettingDlg::ReadForm() const {
  AlleleReportSettingForm f;
  // With no button checked the style would keep the form's default; ShowForm checks one at the
  // start, so there is a match.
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
  // Has to come last: it works out the enabling flags from the values read above, and the click
  // handlers hand those flags straight to ShowEnabling.
  AlleleReportSettingForm::enabling(f);
  return f;
}

// The button has already changed when the handler runs, so a fresh form holds the new state. All
// three handlers recompute the whole enabling instead of patching single widgets, which keeps the
// rules in one place.
void TAlleleReportSettingDlg::rgReportStyleClick() { ShowEnabling(ReadForm()); }

void TAlleleReportSettingDlg::rdVerticalClick() { ShowEnabling(ReadForm()); }

void TAlleleReportSettingDlg::chkSizeRangeClick() { ShowEnabling(ReadForm()); }

void TAlleleReportSettingDlg::btnColumnsClick() {
  // Bound by reference, so the columns dialog edits the member itself. The grouped and the plain
  // list stay separate: a change to one is kept when the box is toggled and the other is edited.
  // The record sees neither until FormClose.
  std::vector<int>& columns = chkPTGroupByMarker->isChecked() ? groupedColumns_ : plainColumns_;
  // The working copy changes only when the columns dialog is accepted.
  TDlgPeakTableColumn::Execute(PeakColumnTitles(), columns);
}

void TAlleleReportSettingDlg::Button1Click() {
  // An empty result means the form passed. On an error the focus goes to the lower limit if that
  // is the field named, and to the upper limit for any other field.
  if (const auto error = AlleleReportSettingForm::validate(ReadForm())) {
    ui::message(error->text, error->caption, error->flags);
    (error->field == AlleleReportSettingForm::Field::SizeFrom ? edSizeFrom : edSizeTo)->setFocus();
    return;
  }
  accept();
}

// Does no checking of its own, so callers validate first, as Execute does. The widgets must still
// exist, since the form is read from them here.
void TAlleleReportSettingDlg::FormClose() { AlleleReportSettingForm::store(ReadForm(), *record_, FragConfig); }
