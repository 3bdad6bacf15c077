// TRawDataCorrectDlg.cpp: the intensity coefficients dialog bound to its form.
#include "shell/TRawDataCorrectDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "charts/headless/DyeColors.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

TRawDataCorrectDlg::TRawDataCorrectDlg(int dyeCount, QWidget* owner) : QDialog(owner), dyeCount_(dyeCount) {
  setObjectName("RawDataCorrectDlg");
  setWindowTitle("Data Intensity Correction");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* bevel = new QFrame(this);
  bevel->setObjectName("Bevel1");
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setFixedWidth(184);
  chkDoCorrection = new QCheckBox("Do Intensity Correction", bevel);
  chkDoCorrection->setObjectName("chkDoCorrection");
  auto* group = new QGroupBox(" Coefficients ", bevel);
  group->setObjectName("grpCoefficients");
  auto* rows = new QGridLayout(group);
  for (int i = 0; i < kCorrectionDyes; ++i) {
    auto* label = new QLabel(QString("Dye%1:").arg(i + 1), group);
    label->setObjectName(QString("lbDye%1").arg(i + 1));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(DyeDrawColors[i])));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     ui::toQColor(ui::Color::fromTColor(DyeDrawColors[i])).lighter(250));
    label->setPalette(palette);
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString("edDye%1").arg(i + 1));
    edit->setFixedWidth(80);
    const bool enabled = i < dyeCount;
    label->setEnabled(enabled);
    edit->setEnabled(enabled);
    rows->addWidget(label, i, 0);
    rows->addWidget(edit, i, 1);
    lbDye[static_cast<size_t>(i)] = label;
    edDye[static_cast<size_t>(i)] = edit;
  }
  rows->setColumnStretch(2, 1);
  auto* inner = new QVBoxLayout(bevel);
  inner->addWidget(chkDoCorrection);
  inner->addWidget(group);
  inner->addStretch(1);

  Button1 = new QPushButton("&Ok", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton("&Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 8, 0);
  layout->addWidget(bevel);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setFixedSize(278, 252);  // room for the sixth dye's row
}

bool TRawDataCorrectDlg::Execute(uint8_t& doCorrection, float (&coefficients)[kCorrectionDyes], int dyeCount,
                                 QWidget* owner) {
  TRawDataCorrectDlg dialog(dyeCount, owner);
  dialog.Load(IntensityCorrectionForm::load(doCorrection, coefficients, dyeCount));
  if (ui::runDialog(dialog) != QDialog::Accepted) return false;
  IntensityCorrectionForm::store(dialog.FromWidgets(), doCorrection, coefficients);
  return true;
}

void TRawDataCorrectDlg::Load(const IntensityCorrectionForm& form) {
  chkDoCorrection->setChecked(form.DoCorrection);
  for (size_t i = 0; i < edDye.size(); ++i) edDye[i]->setText(ui::toQString(form.Coefficients[i]));
}

IntensityCorrectionForm TRawDataCorrectDlg::FromWidgets() const {
  IntensityCorrectionForm form;
  form.DoCorrection = chkDoCorrection->isChecked();
  for (size_t i = 0; i < edDye.size(); ++i) {
    form.Coefficients[i] = ui::fromQString(edDye[i]->text());
    form.Enabled[i] = static_cast<int>(i) < dyeCount_;
  }
  return form;
}

void TRawDataCorrectDlg::done(int result) {
  if (result == QDialog::Accepted) {
    if (const auto error = IntensityCorrectionForm::validate(FromWidgets())) {
      ui::message(error->text, error->caption, error->flags);
      edDye[static_cast<size_t>(error->field)]->setFocus();
      return;
    }
  }
  QDialog::done(result);
}
