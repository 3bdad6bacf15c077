// TNewPanelDlg.h: "Create New Panel": name, ploidy, manual or automatic creation, bin width.
#pragma once

#include <QDialog>
#include <string>

#include "editors/headless/PanelDialogForms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TNewPanelDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TNewPanelDlg(QWidget* owner = nullptr);
  // The values are written back only on OK.
  static bool Execute(std::string& name, int& ploidy, int& method, bool& allSamples, bool& fixedWidth, float& width);

  void ShowForm(const NewPanelForm& form);
  NewPanelForm ReadForm() const;
  void rdAutoCreateClick();
  void chkFixBinWidthClick();
  void btnOkClick();

  QLineEdit* edPanelName;
  QComboBox* cmbPloidy;
  QRadioButton* rdManualCreate;
  QRadioButton* rdAutoCreate;
  QRadioButton* rdAllSamples;
  QRadioButton* rdSelSamples;
  QCheckBox* chkFixBinWidth;
  QLineEdit* edFixBinWidth;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};
