// TDataProcessOptionFrame.h: the "Data Process" options page: raw-data corrections, frame and bp
// ranges, the size-call method and the peak thresholds of the edited settings.
#pragma once

#include "shell/TOptionsFrame.h"
#include "shell/headless/DataProcessForm.h"

class ClProject;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class St_ProjectSettings;

class TDataProcessOptionFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  // Shows the settings at once, so a page closed with OK without being turned to stores them
  // unchanged. Leaves the settings' intensity correction as it is: switching it off here would
  // drop the user's correction at the next OK of the options.
  TDataProcessOptionFrame(QWidget* owner, ClProject& project, St_ProjectSettings& settings);

  void EnterPage() override;
  void LeavePage() override { StoreOptions(); }
  void FinishPage() override { StoreOptions(); }

  void ShowOptions();
  void StoreOptions();

  QCheckBox* chkAutoStartEnd = nullptr;
  QLabel* lbStart = nullptr;
  QSpinBox* speStart = nullptr;
  QLabel* lbEnd = nullptr;
  QSpinBox* speEnd = nullptr;
  QCheckBox* ckbDoSmooth = nullptr;
  QCheckBox* chkEnhancedSmooth = nullptr;
  QCheckBox* ckbDoSubtract = nullptr;
  QCheckBox* chkEnhancedSubtract = nullptr;
  QCheckBox* chbDoRefineMatrix = nullptr;
  QCheckBox* chbEnhancedDoRefineMatrix = nullptr;
  QCheckBox* chkSpikeRemove = nullptr;
  QCheckBox* chkSaturatePeak = nullptr;
  QToolButton* spbRawDataCorrect = nullptr;
  QRadioButton* rbLocalSouthem = nullptr;
  QRadioButton* rbCubicSpline = nullptr;
  QCheckBox* cbLargeSize = nullptr;
  QCheckBox* chkAlleleRange = nullptr;
  QLabel* lbAlleleStart = nullptr;
  QSpinBox* speAlleleStart = nullptr;
  QLabel* lbAlleleEnd = nullptr;
  QSpinBox* speAlleleEnd = nullptr;
  QSpinBox* spnIntensity = nullptr;
  QSpinBox* spnMaxIntensity = nullptr;
  QSpinBox* spnNeighborPercent = nullptr;
  QCheckBox* chbDiploidFilter = nullptr;
  QPushButton* btnLoadDefault = nullptr;
  QPushButton* btnSaveDefault = nullptr;

 private:
  DataProcessForm FromWidgets() const;
  void ApplyEnabling();
  void spbRawDataCorrectClick();
  void btnLoadDefaultClick();
  void btnSaveDefaultClick();

  ClProject& project_;
  St_ProjectSettings& settings_;
};
