// TCreateMarkerDlg.h: "Create Marker": the name and creation options of a marker over a region.
#pragma once

#include <QDialog>
#include <string>

#include "editors/headless/PanelDialogForms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct St_MarkerCreateOptions;

class TCreateMarkerDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TCreateMarkerDlg(QWidget* owner = nullptr);
  // The name and options are written back only on OK.
  static bool Execute(std::string& name, St_MarkerCreateOptions& options, int analysisType);

  void ShowForm(const CreateMarkerForm& form);
  CreateMarkerForm ReadForm() const;
  void Enable();
  void btnOkClick();

  QLineEdit* edMarkerName;
  QLineEdit* edLowerBoundary;
  QLineEdit* edUpperBoundary;
  QGroupBox* grpRepeat;
  QRadioButton* rdAutoDetectNP;
  QRadioButton* rdManualSetNP;
  QSpinBox* udNucleotideRepeat;
  QCheckBox* chkAutoBin;
  QGroupBox* groupAutoBin;
  QCheckBox* chkAutoLabel;
  QLabel* lbStartRepeatNum;
  QSpinBox* udStartRepeatNum;
  QCheckBox* chkFixBinWidth;
  QLineEdit* edFixBinWidth;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 private:
  CreateMarkerForm form_;
};
