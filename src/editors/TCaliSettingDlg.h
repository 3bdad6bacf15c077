// TCaliSettingDlg.h: "Options": rows and columns of the calibration chart grid and the size
// limit of saved chart images.
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

class TCaliSettingDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TCaliSettingDlg(QWidget* owner = nullptr);
  // Through the dialog runner; true after OK with the three values read back (kept in their
  // ranges); Cancel changes nothing.
  static bool Execute(int& rows, int& columns, int& megabytes);

  QSpinBox* speMaxRow = nullptr;
  QSpinBox* speMaxCol = nullptr;
  QSpinBox* CSpinMb = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};
