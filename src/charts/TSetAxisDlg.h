// TSetAxisDlg.h: "Set Axis Range": fixed X and Y ranges for the charts, each group used only
// when its check box is checked.
#pragma once

#include <QDialog>

#include "charts/headless/SetAxisForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TSetAxisDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSetAxisDlg(QWidget* owner = nullptr);
  // Runs the dialog through the dialog runner; true after OK, the values then written back.
  // Cancel changes nothing.
  static bool Execute(int& xMin, int& xMax, int& yMin, int& yMax, bool& fixY, bool& fixX);
  void Load(const SetAxisForm& form);
  SetAxisForm Form() const;
  void chkIsSetXClick();
  void chkIsSetYClick();
  // The OK button: a refused range shows "Input Data Error" and focuses its "To" edit.
  void BitBtn1Click();

  QCheckBox* chkIsSetX = nullptr;
  QLabel* lbMinX = nullptr;
  QSpinBox* cseMinX = nullptr;
  QLabel* lbMaxX = nullptr;
  QSpinBox* cseMaxX = nullptr;
  QCheckBox* chkIsSetY = nullptr;
  QLabel* lbMinY = nullptr;
  QSpinBox* cseMinY = nullptr;
  QLabel* lbMaxY = nullptr;
  QSpinBox* cseMaxY = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 private:
  void ApplyEnabling();
};
