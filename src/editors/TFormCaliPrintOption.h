// TFormCaliPrintOption.h: "Calibration Print": what of the calibration charts to print, how
// many per page and in which order; Preview or Ok hand the choice back.
#pragma once

#include <QDialog>

#include "editors/headless/CalibrationPrintPlan.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormCaliPrintOption : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCaliPrintOption(QWidget* owner = nullptr);
  // Through the dialog runner; true for Preview (Output 0) or Ok (Output 1), with the options
  // filled in. Fewer charts per page than columns ask whether to use that many columns.
  static bool Execute(St_CaliPrintOptions& options);
  void ckbCaliChartsClick();
  CaliPrintOptionForm ReadForm() const;

  QGroupBox* grpIcons = nullptr;
  QCheckBox* ckbCaliCharts = nullptr;
  QSpinBox* speMaxCol = nullptr;
  QCheckBox* ckbPrintSampleList = nullptr;
  QSpinBox* speMaxChart = nullptr;
  QGroupBox* rdgSortSamples = nullptr;
  QRadioButton* rbByScore = nullptr;
  QRadioButton* rbByFilename = nullptr;
  QPushButton* bitbtnPreview = nullptr;
  QPushButton* bitbtnPrint = nullptr;
  QPushButton* bitbtnCancel = nullptr;
};
