// TDlgProjectCompareSettings.h: "Project Comparison Settings": how peaks are matched, which
// properties are compared and the tolerances, bound to its form model.
#pragma once

#include <QDialog>

#include "compare/headless/CompareSettingsForm.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TDlgProjectCompareSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgProjectCompareSettings(const St_PeakCompareSetting& setting, QWidget* owner = nullptr);
  // Shows the dialog on the record without an owner; on OK the record takes the controls and
  // true comes back. Cancel leaves the record as it was.
  static bool Execute(St_PeakCompareSetting& setting);

  // The form as the controls now stand.
  CompareSettingsForm ReadForm() const;

  QGroupBox* grpCompareItems;
  QCheckBox *chkCompareMarker, *chkCompareDye, *chkCompareAllele, *chkCompareSize, *chkCompareHeight, *chkCompareArea;
  QCheckBox *chkCompareQuality, *chkCompareScore, *chkCompareDelete, *chkCompareConfirm, *chkCompareComments;
  QGroupBox* grpPeakIdentBy;
  QRadioButton* rbIdent[3];
  QGroupBox* GroupBox1;
  QLabel *lblMaxSizeDiff, *lblMaxHeightDiff, *lblMaxAreaDiff, *lblMaxScoreDiff;
  QLabel *lblHeightPercent, *lblAreaPercent, *lblScorePercent;
  QLineEdit *edMaxSizeDiff, *edMaxHeightDiff, *edMaxAreaDiff, *edMaxScoreDiff;
  QPushButton *btnOk, *btnCancel;

 private slots:
  void EnablingClick();
  void btnOkClick();

 private:
  void ShowForm();
  QButtonGroup* identGroup_;
  CompareSettingsForm form_;
};
