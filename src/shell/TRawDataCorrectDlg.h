// TRawDataCorrectDlg.h: "Data Intensity Correction": switches the per-dye multiplication of the
// raw traces on or off and edits its per-dye coefficients.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "shell/headless/IntensityCorrectionForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TRawDataCorrectDlg : public QDialog {
  Q_OBJECT

 public:
  // Edits and labels of dyes at or past dyeCount are disabled (still checked and stored).
  explicit TRawDataCorrectDlg(int dyeCount, QWidget* owner = nullptr);

  // Shows the stored switch and coefficients; on OK both take the dialog's values. Cancel
  // changes neither. True on OK.
  static bool Execute(uint8_t& doCorrection, float (&coefficients)[kCorrectionDyes], int dyeCount,
                      QWidget* owner = nullptr);

  void Load(const IntensityCorrectionForm& form);
  IntensityCorrectionForm FromWidgets() const;
  // OK closes only when every coefficient is a number above 0; otherwise the message and the
  // focus on the first bad edit.
  void done(int result) override;

  QCheckBox* chkDoCorrection = nullptr;
  std::array<QLabel*, kCorrectionDyes> lbDye{};
  std::array<QLineEdit*, kCorrectionDyes> edDye{};
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 private:
  int dyeCount_;
};
