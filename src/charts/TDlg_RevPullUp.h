// TDlg_RevPullUp.h: "Pull-up Correction ": the coefficients of the manual pull-up command, as a
// dye x dye matrix or, for one dye, the fractions of the other dyes cut from it; matrices load
// from ABI ".MTX" or text files.
#pragma once

#include <QDialog>

#include "charts/headless/RevPullUpForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TDlg_RevPullUp : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSize = RevPullUpForm::kSize;

  // mode 1 "Matrix", 0 "Single Dye".
  TDlg_RevPullUp(int mode, const ClMatrix<float>& matrix, int dye, QWidget* owner = nullptr);
  // Runs the dialog through the dialog runner; true after OK, dye, matrix and mode then written
  // back. Cancel changes nothing.
  static bool Execute(int& dye, ClMatrix<float>& matrix, int& mode);
  void GetResult(int& dye, ClMatrix<float>& matrix, int& mode) const;
  RevPullUpForm Form() const;
  void UpdateMode();
  void rgSwitchClick() { UpdateMode(); }
  void cbSelDyeChange();
  void btnLoadClick();
  // The OK button: the first edit holding no number shows "Invalid value!" and takes the focus.
  void BitBtn1Click();

  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QGroupBox* rgSwitch = nullptr;
  QRadioButton* rbSingle = nullptr;
  QRadioButton* rbMatrix = nullptr;
  QGroupBox* pnlMulti = nullptr;
  QGroupBox* pnlSingle = nullptr;
  QPushButton* btnLoad = nullptr;
  QComboBox* cbSelDye = nullptr;
  QLabel* lbRow[kSize] = {};
  QLabel* lbColumn[kSize] = {};
  QLabel* lbSingle[kSize] = {};
  QLineEdit* edCoef[kSize][kSize] = {};
  QLineEdit* edSingle[kSize] = {};

 private:
  void Show(const RevPullUpForm& form);
  // The form as loaded, with the texts and the selection of the widgets.
  RevPullUpForm m_Form;
};
