// TFormCaliPrintOption.cpp: the calibration print options dialog.
#include "editors/TFormCaliPrintOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/UserMessages.h"
#include "ui/core/services.h"

namespace {
// Preview ends the dialog with this code, Ok with Accepted.
constexpr int kPreviewResult = 6;
}  // namespace

// Builds the dialog and ties each button to its own result code: Preview ends with kPreviewResult,
// Ok with Accepted, Cancel with Rejected, and Execute reads the code to tell them apart. The
// widgets are made with a Qt parent, which deletes them, so the raw member pointers stay good for
// as long as the dialog lives.
TFormCaliPrintOption::TFormCaliPrintOption(QWidget* owner) : QDialog(owner) {
  setObjectName("FormCaliPrintOption");
  setWindowTitle("Calibration Print");
  resize(296, 250);
  grpIcons = new QGroupBox("Print Icon Select", this);
  ckbCaliCharts = new QCheckBox("Calibration Charts", grpIcons);
  ckbCaliCharts->setObjectName("ckbCaliCharts");
  speMaxCol = new QSpinBox(grpIcons);
  speMaxCol->setObjectName("speMaxCol");
  speMaxCol->setRange(CaliPrintOptionForm::kMinColumns, CaliPrintOptionForm::kMaxColumns);
  speMaxCol->setValue(3);
  ckbPrintSampleList = new QCheckBox("Sample List", grpIcons);
  ckbPrintSampleList->setObjectName("ckbPrintSampleList");
  speMaxChart = new QSpinBox(grpIcons);
  speMaxChart->setObjectName("speMaxChart");
  speMaxChart->setRange(CaliPrintOptionForm::kMinCharts, CaliPrintOptionForm::kMaxCharts);
  speMaxChart->setValue(3);
  ckbCaliCharts->setChecked(true);
  ckbPrintSampleList->setChecked(true);
  auto* grid = new QGridLayout(grpIcons);
  grid->addWidget(ckbCaliCharts, 0, 0);
  grid->addWidget(new QLabel("Max Col:", grpIcons), 0, 1);
  grid->addWidget(speMaxCol, 0, 2);
  grid->addWidget(ckbPrintSampleList, 1, 0);
  grid->addWidget(new QLabel("Max Chart:", grpIcons), 1, 1);
  grid->addWidget(speMaxChart, 1, 2);

  rdgSortSamples = new QGroupBox("Sort Samples", this);
  rdgSortSamples->setObjectName("rdgSortSamples");
  // Radio buttons under one parent exclude each other in Qt, so these two need no button group.
  rbByScore = new QRadioButton("Sort by Score", rdgSortSamples);
  rbByFilename = new QRadioButton("Sort by Filename", rdgSortSamples);
  rbByScore->setChecked(true);
  auto* sort = new QHBoxLayout(rdgSortSamples);
  sort->addWidget(rbByScore);
  sort->addWidget(rbByFilename);

  bitbtnPreview = new QPushButton("&Preview", this);
  bitbtnPreview->setObjectName("bitbtnPreview");
  bitbtnPreview->setDefault(true);
  bitbtnPrint = new QPushButton("&Ok      ", this);
  bitbtnPrint->setObjectName("bitbtnPrint");
  bitbtnCancel = new QPushButton("&Cancel", this);
  bitbtnCancel->setObjectName("bitbtnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bitbtnPreview);
  buttons->addWidget(bitbtnPrint);
  buttons->addWidget(bitbtnCancel);

  grid->setContentsMargins(6, 4, 6, 4);
  sort->setContentsMargins(6, 4, 6, 4);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(grpIcons);
  layout->addWidget(rdgSortSamples);
  layout->addLayout(buttons);

  // clicked comes from the user only; a setChecked from code leaves speMaxCol as it is.
  connect(ckbCaliCharts, &QCheckBox::clicked, this, &TFormCaliPrintOption::ckbCaliChartsClick);
  // The code must differ from Rejected (0) and Accepted (1), or Execute could not tell Preview
  // from the other buttons.
  connect(bitbtnPreview, &QPushButton::clicked, this, [this] { done(kPreviewResult); });
  connect(bitbtnPrint, &QPushButton::clicked, this, &QDialog::accept);
  connect(bitbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Whether the column count can be edited is decided by the form, which is read afresh from the
// widgets at each click.
void TFormCaliPrintOption::ckbCaliChartsClick() { speMaxCol->setEnabled(ReadForm().MaxColumnsEnabled()); }

CaliPrintOptionForm TFormCaliPrintOption::ReadForm() const {
  CaliPrintOptionForm form;
  form.Charts = ckbCaliCharts->isChecked();
  form.SampleList = ckbPrintSampleList->isChecked();
  form.MaxColumns = speMaxCol->value();
  form.MaxCharts = speMaxChart->value();
  // Index 0 is the order by score and 1 the order by filename; anything but a checked filename
  // button gives 0.
  form.SortIndex = rbByFilename->isChecked() ? 1 : 0;
  return form;
}

// Runs the dialog and writes to options only at the end, so a missing dialog runner or a Cancel
// returns false with options untouched.
bool TFormCaliPrintOption::Execute(St_CaliPrintOptions& options) {
  if (!ui::services().dialogs) return false;
  TFormCaliPrintOption dialog;
  const int result = ui::services().dialogs->exec(dialog);
  if (result != kPreviewResult && result != QDialog::Accepted) return false;
  const CaliPrintOptionForm form = dialog.ReadForm();
  bool adjust = false;
  // The question comes once the dialog has closed. Answering No does not cancel the print: the
  // form is still stored, with adjust false, and the result is true.
  if (form.AsksToAdjust())
    adjust = ui::message(CaliPrintOptionForm::kAdjustQuestion, "Warning", MsgBox::kYesNo | MsgBox::kIconWarning) ==
             MsgBox::kIdYes;
  // The second argument is what carries Preview or Ok into the options.
  CaliPrintOptionForm::store(form, result == kPreviewResult, adjust, options);
  return true;
}
