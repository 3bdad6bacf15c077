// TAlleleInfoDlg.h: "Alelle Peak Info": the main facts of one allele peak, read-only.
#pragma once

#include <QDialog>

#include "alleles/headless/AlleleInfoForm.h"

class ClSample;
struct St_AllelePeak;
class QFrame;
class QLineEdit;
class QPushButton;

class TAlleleInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TAlleleInfoDlg(QWidget* owner = nullptr);

  // Nothing for a null peak; otherwise the dialog, filled, through the dialog runner.
  static void ShowPeakInfo(ClSample* sample, St_AllelePeak* peak);
  void Fill(const AlleleInfoForm& form);

  QFrame* Bevel1;
  QLineEdit* edSample;
  QLineEdit* edDye;
  QLineEdit* edSize;
  QLineEdit* edMarker;
  QLineEdit* edAllele;
  QLineEdit* edScore;
  QLineEdit* edComments;
  QPushButton* OKBtn;
};
