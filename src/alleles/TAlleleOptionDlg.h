// TAlleleOptionDlg.h: "Recall Allele - <scope>": how the samples are called again (by panel,
// by dye or by marker) and with which options; it edits the caller's settings copy and recall
// record and calls nothing itself but the panel manager's chooser.
#pragma once

#include <QDialog>
#include <string>

#include "alleles/headless/RecallOptionForm.h"
#include "alleles/headless/St_RecallOption.h"

class ClProject;
class ClSampleArray;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;
class St_ProjectSettings;

// The panel manager as a chooser: shown modally on the samples and the settings copy with the
// given panel preselected (empty: none); true on OK with the manager's selected panel name in
// selected (empty: none). The shell installs the pair once the panel manager exists; without
// it the two panel buttons are disabled.
using TRecallPanelChooser = bool (*)(ClSampleArray* samples, St_ProjectSettings* settings, const std::string& preselect,
                                     std::string& selected);
using TRecallPanelImporter = bool (*)(ClSampleArray* samples, St_ProjectSettings* settings, std::string& selected);

class TAlleleOptionDlg : public QDialog {
  Q_OBJECT
 public:
  // settings is the caller's copy that the dialog edits; the project gives the samples (dye
  // count, panel manager) and may be null.
  TAlleleOptionDlg(St_ProjectSettings& settings, ClSampleArray* samples, St_RecallOption& option,
                   QWidget* owner = nullptr);
  ~TAlleleOptionDlg() override;

  // Runs the dialog for scope (0 all samples, 1 opened, 2 current: stored in option.scope)
  // through the dialog runner on the settings copy; true when closed with OK, with the copy
  // and the record updated. Cancel leaves both as they were.
  static bool Execute(QWidget* owner, int scope, St_RecallOption& option, ClProject* project,
                      St_ProjectSettings& settings);

  static void SetPanelManagerHooks(TRecallPanelChooser chooser, TRecallPanelImporter importer);

  RecallOptionForm& Form() { return form_; }

  // ---- Event handlers
  void rdbByPanelClick();
  void rdbByDyeClick();
  void rdbByMarkerClick();
  void cmbMarkerChange();
  void chkAlleleRangeClick();
  void chbPeakRecoverClick();
  void edtPeakRecoverExit();
  void chbPlusAFilterClick();
  void rdgPlusAFilterClick();
  void chb2bpFilterClick();
  void spbPanelEditorClick();
  void spbImportPanelClick();

  // ---- Components
  QGroupBox* grbCallBy = nullptr;
  QRadioButton* rdbByPanel = nullptr;
  QComboBox* cmbPanel = nullptr;
  QToolButton* spbPanelEditor = nullptr;
  QToolButton* spbImportPanel = nullptr;
  QRadioButton* rdbByDye = nullptr;
  QWidget* pnlDyes = nullptr;
  QToolButton* spbDye[St_RecallOption::kDyes] = {};  // spbBlue .. spbPurple
  QRadioButton* rdbByMarker = nullptr;
  QComboBox* cmbMarker = nullptr;

  QGroupBox* grbCallAlleleOptions = nullptr;
  QCheckBox* chkAlleleRange = nullptr;
  QLabel* lblAlleleStart = nullptr;
  QSpinBox* speAlleleStart = nullptr;
  QLabel* lblAlleleEnd = nullptr;
  QSpinBox* speAlleleEnd = nullptr;
  QSpinBox* spnIntensity = nullptr;
  QSpinBox* spnMaxIntensity = nullptr;
  QSpinBox* spnNeighborPercent = nullptr;
  QCheckBox* chbDiploidFilter = nullptr;
  QLineEdit* edtScoreReject = nullptr;
  QLineEdit* edtScoreConfirm = nullptr;

  QGroupBox* grbCallMarkerOptions = nullptr;
  QComboBox* cboNucleotideRepeats = nullptr;
  QLineEdit* edtLowerBoundary = nullptr;
  QLineEdit* edtUpperBoundary = nullptr;
  QGroupBox* grbPeakRecover = nullptr;
  QCheckBox* chbPeakRecover = nullptr;
  QLineEdit* edtPeakRecover = nullptr;
  QLabel* lblRefRecoverAlleleName = nullptr;
  QLineEdit* edtSeriesPeakPer = nullptr;
  QLabel* lblSeriesPeakFrom = nullptr;
  QLabel* lblSeriesPeakPer = nullptr;
  QLabel* lblSeriesPeakPercent = nullptr;
  QCheckBox* chbPlusAFilter = nullptr;
  QGroupBox* rdgPlusAFilter = nullptr;
  QRadioButton* rdbPlusA[3] = {};
  QSpinBox* cseLeftPeakRatio = nullptr;
  QLabel* lblLeftPercent = nullptr;
  QSpinBox* cseRightPeakRatio = nullptr;
  QLabel* lblRightPercent = nullptr;
  QSpinBox* cseMinIntensity = nullptr;
  QSpinBox* cseMaxIntensity = nullptr;
  QCheckBox* chb2bpFilter = nullptr;
  QGroupBox* grb2bpFilter = nullptr;
  QLabel* lbl2bpLeft = nullptr;
  QLabel* lbl2bpRight = nullptr;
  QSpinBox* cse2bpFilterPercentLeft = nullptr;
  QSpinBox* cse2bpFilterPercentRight = nullptr;

  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void done(int result) override;

 private:
  void BuildWidgets();
  // Widgets <-> form.
  void ShowForm();
  void ReadForm();

  RecallOptionForm form_;
  ClSampleArray* samples_ = nullptr;
  bool showing_ = false;
};
