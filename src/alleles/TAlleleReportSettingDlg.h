// TAlleleReportSettingDlg.h: "Allele Report Settings": the report style, the orientation and
// each style's options of an allele report's settings record.
#pragma once

#include <QDialog>

#include "alleles/headless/AlleleReportSettingForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct St_AlleleReportSettings;

class TAlleleReportSettingDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TAlleleReportSettingDlg(St_AlleleReportSettings* record, QWidget* owner = nullptr);
  // Runs the dialog through the dialog runner; on OK the record and the [AlleleReport] settings
  // it points to take every control, and true comes back. Cancel changes nothing.
  static bool Execute(St_AlleleReportSettings* record);

  // The widgets as a form (the working column lists included).
  AlleleReportSettingForm ReadForm() const;
  void rgReportStyleClick();
  void rdVerticalClick();
  void chkSizeRangeClick();
  void btnColumnsClick();
  // OK: the size check (message, focus, the dialog stays open), then accept.
  void Button1Click();
  // The OK close: every control back into the record.
  void FormClose();

  QGroupBox* rgReportStyle;
  QRadioButton* rgReportStyleItems[4];
  QGroupBox* grpOrient;
  QRadioButton* rdHorizontal;
  QRadioButton* rdVertical;
  QGroupBox* RadioGroup1;
  QRadioButton* rbShowSampleName;
  QRadioButton* rbShowFileName;
  QGroupBox* grpFragOptions;
  QCheckBox* chkExtendDiploid;
  QCheckBox* chkShowAlleleName;
  QCheckBox* chkShowAlleleSize;
  QCheckBox* chkShowAlleleHeight;
  QCheckBox* chkShowAlleleArea;
  QCheckBox* chkShowAlleleScore;
  QGroupBox* grpAlleleListOptions;
  QCheckBox* chkSizeRange;
  QLabel* lbSizeFrom;
  QLineEdit* edSizeFrom;
  QLabel* lbSizeTo;
  QLineEdit* edSizeTo;
  QCheckBox* chkPTAbideByPanel;
  QCheckBox* chkPTGroupByMarker;
  QPushButton* btnColumns;
  QCheckBox* chkShowSymbol;
  QLineEdit* edtSymbol;
  QLabel* Label2;
  QCheckBox* chkShowUncertainOnly;
  QCheckBox* chkIsPossiblyTrueAllele;
  QCheckBox* chkHideExtraSampleName;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  void ShowForm(const AlleleReportSettingForm& form);
  void ShowEnabling(const AlleleReportSettingForm& form);

  St_AlleleReportSettings* record_;
  std::vector<int> plainColumns_, groupedColumns_;
};
