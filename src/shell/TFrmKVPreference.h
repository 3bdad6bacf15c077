// TFrmKVPreference.h: "Preferences": the program-wide preferences of the settings object on four
// pages (start-up, display, report, others), with the channel colours one button away.
#pragma once

#include <QDialog>

#include <functional>

#include "shell/headless/PreferenceForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TFrmKVPreference : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmKVPreference(QWidget* owner = nullptr);
  // The page shown last is remembered, after OK and after Cancel.
  ~TFrmKVPreference() override;

  // Builds the form on the settings, shows it modally and frees it; true after OK, the settings
  // then written in memory (the file follows when the main window closes).
  static bool Execute(QWidget* owner = nullptr);

  void Load(const PreferenceForm& form);
  PreferenceForm FromWidgets() const;
  // OK writes nothing until the three fitting numbers convert; the first bad one is named in a
  // message and focused on its page.
  void done(int result) override;

  QTabWidget* tabPerference = nullptr;
  QRadioButton* rbClassic = nullptr;
  QRadioButton* rbWizard = nullptr;
  QCheckBox* chkShowNavigator = nullptr;
  QCheckBox* chkShowReport = nullptr;
  QCheckBox* chkShowGelImage = nullptr;
  QCheckBox* chkMaxOpenChart = nullptr;
  QSpinBox* cseMaxOpenChart = nullptr;
  QSpinBox* cseMaxChartNumber = nullptr;
  QCheckBox* ckbMaxLabelLayer = nullptr;
  QSpinBox* cseMaxLabelLayer = nullptr;
  QCheckBox* ckbShowLociboxWithMultiline = nullptr;
  QSpinBox* spnDecimalPrecision = nullptr;
  QCheckBox* chkMarkOffAlleleOL = nullptr;
  QCheckBox* chkUseSizeForLabel = nullptr;
  QCheckBox* chkLargerFont = nullptr;
  QCheckBox* ckbShowAllAlleleLabels = nullptr;
  QCheckBox* cbPeakLabelSize = nullptr;
  QCheckBox* cbPeakLabelHeight = nullptr;
  QCheckBox* cbPeakLabelArea = nullptr;
  QCheckBox* cbPeakLabelScore = nullptr;
  QComboBox* cbPeakLabelPosition = nullptr;
  QCheckBox* chkIsGelGray = nullptr;
  QCheckBox* chkIsGelBackWhite = nullptr;
  QCheckBox* chkAutoSortReport = nullptr;
  QCheckBox* chkAutoScrollToAllele = nullptr;
  QCheckBox* chkShowDiabledSampleInReport = nullptr;
  QCheckBox* chkMutipleChartBroweReport = nullptr;
  QCheckBox* chkSampleGrouping = nullptr;
  QCheckBox* chkEuroDateFormat = nullptr;
  QCheckBox* chkLargeSizeFitPara = nullptr;
  QLineEdit* edSizeMax = nullptr;
  QLineEdit* edParabolic = nullptr;
  QLineEdit* edCubic = nullptr;
  QToolButton* btnLargeSizeHelp = nullptr;
  QCheckBox* ckbSaveRunWizardToIniFile = nullptr;
  QCheckBox* chbExportPeakFilter = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnChannels = nullptr;

 private:
  void ApplyEnabling();
  void btnLargeSizeHelpClick();
  void btnChannelsClick();

  QButtonGroup* rgRunMethord = nullptr;
};
