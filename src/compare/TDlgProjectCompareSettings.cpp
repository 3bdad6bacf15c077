// TDlgProjectCompareSettings.cpp: the settings dialog's widgets; its rules are in the form model.
#include "compare/TDlgProjectCompareSettings.h"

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

#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

QCheckBox* Box(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(60);
  return edit;
}

}  // namespace

TDlgProjectCompareSettings::TDlgProjectCompareSettings(const St_PeakCompareSetting& setting, QWidget* owner)
    : QDialog(owner) {
  setObjectName("DlgProjectCompareSettings");
  setWindowTitle("Project Comparison Settings");
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);

  grpCompareItems = new QGroupBox("Peak Compare Items", this);
  grpCompareItems->setObjectName("grpCompareItems");
  chkCompareMarker = Box("chkCompareMarker", "Marker Name", grpCompareItems);
  chkCompareDye = Box("chkCompareDye", "Dye", grpCompareItems);
  chkCompareAllele = Box("chkCompareAllele", "Allele Name", grpCompareItems);
  chkCompareSize = Box("chkCompareSize", "Size", grpCompareItems);
  chkCompareHeight = Box("chkCompareHeight", "Height", grpCompareItems);
  chkCompareArea = Box("chkCompareArea", "Area", grpCompareItems);
  chkCompareQuality = Box("chkCompareQuality", "Quality", grpCompareItems);
  chkCompareScore = Box("chkCompareScore", "Score", grpCompareItems);
  chkCompareDelete = Box("chkCompareDelete", "Deleted", grpCompareItems);
  chkCompareConfirm = Box("chkCompareConfirm", "Confirmed", grpCompareItems);
  chkCompareComments = Box("chkCompareComments", "Comments", grpCompareItems);
  auto* items = new QGridLayout(grpCompareItems);
  QCheckBox* order[] = {chkCompareMarker, chkCompareDye,     chkCompareAllele, chkCompareSize,
                        chkCompareHeight, chkCompareArea,    chkCompareQuality, chkCompareScore,
                        chkCompareDelete, chkCompareConfirm, chkCompareComments};
  for (int i = 0; i < 11; ++i) items->addWidget(order[i], i / 2, i % 2);

  grpPeakIdentBy = new QGroupBox("Peak Matched By", this);
  grpPeakIdentBy->setObjectName("grpPeakIdentBy");
  identGroup_ = new QButtonGroup(this);
  auto* ident = new QVBoxLayout(grpPeakIdentBy);
  const char* identTexts[3] = {"Marker Name + Allele Name", "Marker Name + Peak Size", "Dye + Peak Size"};
  for (int i = 0; i < 3; ++i) {
    rbIdent[i] = new QRadioButton(identTexts[i], grpPeakIdentBy);
    rbIdent[i]->setObjectName(QString("rbIdent%1").arg(i));
    identGroup_->addButton(rbIdent[i], i);
    ident->addWidget(rbIdent[i]);
  }

  GroupBox1 = new QGroupBox("Peak Comparison Threshold", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* limits = new QGridLayout(GroupBox1);
  lblMaxSizeDiff = new QLabel("Max Size Diff:", GroupBox1);
  lblMaxHeightDiff = new QLabel("Max Height Diff:", GroupBox1);
  lblMaxAreaDiff = new QLabel("Max Area Diff:", GroupBox1);
  lblMaxScoreDiff = new QLabel("Max Score Diff:", GroupBox1);
  edMaxSizeDiff = Edit("edMaxSizeDiff", GroupBox1);
  edMaxHeightDiff = Edit("edMaxHeightDiff", GroupBox1);
  edMaxAreaDiff = Edit("edMaxAreaDiff", GroupBox1);
  edMaxScoreDiff = Edit("edMaxScoreDiff", GroupBox1);
  lblHeightPercent = new QLabel("%", GroupBox1);
  lblAreaPercent = new QLabel("%", GroupBox1);
  lblScorePercent = new QLabel("%", GroupBox1);
  limits->addWidget(lblMaxSizeDiff, 0, 0);
  limits->addWidget(edMaxSizeDiff, 0, 1);
  limits->addWidget(lblMaxHeightDiff, 1, 0);
  limits->addWidget(edMaxHeightDiff, 1, 1);
  limits->addWidget(lblHeightPercent, 1, 2);
  limits->addWidget(lblMaxAreaDiff, 2, 0);
  limits->addWidget(edMaxAreaDiff, 2, 1);
  limits->addWidget(lblAreaPercent, 2, 2);
  limits->addWidget(lblMaxScoreDiff, 3, 0);
  limits->addWidget(edMaxScoreDiff, 3, 1);
  limits->addWidget(lblScorePercent, 3, 2);

  btnOk = new QPushButton("&Ok", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);

  auto* right = new QVBoxLayout;
  right->addWidget(grpPeakIdentBy);
  right->addWidget(GroupBox1);
  auto* top = new QHBoxLayout;
  top->addWidget(grpCompareItems);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  for (QCheckBox* box : {chkCompareSize, chkCompareHeight, chkCompareArea, chkCompareScore})
    connect(box, &QCheckBox::clicked, this, &TDlgProjectCompareSettings::EnablingClick);
  connect(identGroup_, &QButtonGroup::idClicked, this, &TDlgProjectCompareSettings::EnablingClick);
  connect(btnOk, &QPushButton::clicked, this, &TDlgProjectCompareSettings::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  form_ = LoadCompareSettingsForm(setting);
  ShowForm();
}

void TDlgProjectCompareSettings::ShowForm() {
  const CompareSettingsForm& f = form_;
  chkCompareMarker->setChecked(f.marker);
  chkCompareDye->setChecked(f.dye);
  chkCompareAllele->setChecked(f.allele);
  chkCompareSize->setChecked(f.size);
  chkCompareHeight->setChecked(f.height);
  chkCompareArea->setChecked(f.area);
  chkCompareQuality->setChecked(f.quality);
  chkCompareScore->setChecked(f.score);
  chkCompareDelete->setChecked(f.deleted);
  chkCompareConfirm->setChecked(f.confirmed);
  chkCompareComments->setChecked(f.comments);
  for (int i = 0; i < 3; ++i) rbIdent[i]->setChecked(f.matchType == i);
  edMaxSizeDiff->setText(ui::toQString(f.sizeText));
  edMaxHeightDiff->setText(ui::toQString(f.heightText));
  edMaxAreaDiff->setText(ui::toQString(f.areaText));
  edMaxScoreDiff->setText(ui::toQString(f.scoreText));
  // A disabled edit takes the colour of its group box.
  const QString enabledStyle =
      QString("background-color: %1").arg(ui::toQColor(ui::Color::fromTColor(ui::tc::clWindow)).name());
  const QString disabledStyle =
      QString("background-color: %1").arg(ui::toQColor(ui::Color::fromTColor(ui::tc::clBtnFace)).name());
  const struct {
    bool on;
    QLabel* label;
    QLabel* percent;
    QLineEdit* edit;
  } rows[] = {{f.sizeEnabled, lblMaxSizeDiff, nullptr, edMaxSizeDiff},
              {f.heightEnabled, lblMaxHeightDiff, lblHeightPercent, edMaxHeightDiff},
              {f.areaEnabled, lblMaxAreaDiff, lblAreaPercent, edMaxAreaDiff},
              {f.scoreEnabled, lblMaxScoreDiff, lblScorePercent, edMaxScoreDiff}};
  for (const auto& row : rows) {
    row.label->setEnabled(row.on);
    if (row.percent) row.percent->setEnabled(row.on);
    row.edit->setEnabled(row.on);
    row.edit->setStyleSheet(row.on ? enabledStyle : disabledStyle);
  }
}

CompareSettingsForm TDlgProjectCompareSettings::ReadForm() const {
  CompareSettingsForm f = form_;
  f.marker = chkCompareMarker->isChecked();
  f.dye = chkCompareDye->isChecked();
  f.allele = chkCompareAllele->isChecked();
  f.size = chkCompareSize->isChecked();
  f.height = chkCompareHeight->isChecked();
  f.area = chkCompareArea->isChecked();
  f.quality = chkCompareQuality->isChecked();
  f.score = chkCompareScore->isChecked();
  f.deleted = chkCompareDelete->isChecked();
  f.confirmed = chkCompareConfirm->isChecked();
  f.comments = chkCompareComments->isChecked();
  for (int i = 0; i < 3; ++i)
    if (rbIdent[i]->isChecked()) f.matchType = i;
  f.sizeText = ui::fromQString(edMaxSizeDiff->text());
  f.heightText = ui::fromQString(edMaxHeightDiff->text());
  f.areaText = ui::fromQString(edMaxAreaDiff->text());
  f.scoreText = ui::fromQString(edMaxScoreDiff->text());
  return f;
}

void TDlgProjectCompareSettings::EnablingClick() {
  form_ = ReadForm();
  ApplyCompareSettingsEnabling(form_);
  ShowForm();
}

void TDlgProjectCompareSettings::btnOkClick() {
  form_ = ReadForm();
  if (const auto error = ValidateCompareSettings(form_)) {
    ui::message(error->text, error->caption, error->flags);
    QLineEdit* edits[] = {edMaxSizeDiff, edMaxHeightDiff, edMaxAreaDiff, edMaxScoreDiff};
    edits[int(error->field)]->setFocus();
    return;
  }
  accept();
}

bool TDlgProjectCompareSettings::Execute(St_PeakCompareSetting& setting) {
  TDlgProjectCompareSettings dialog(setting);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const CompareSettingsForm form = dialog.ReadForm();
  // Only a checked form is stored, however the dialog was closed.
  if (ValidateCompareSettings(form)) return false;
  StoreCompareSettings(form, setting);
  return true;
}
