// TdlgCaliSizeEditor.h: "Calibration Editor": the size of one calibration peak and whether it is
// fixed; OK checks the size first.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TdlgCaliSizeEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgCaliSizeEditor(QWidget* owner = nullptr);
  // Through the dialog runner. True after OK, with size and fixed read back; otherwise nothing
  // changes. A negative size shows an empty box.
  static bool Execute(int peakScan, float& size, bool& fixed);
  // The close test of OK: "Invalid value!" and the focus back on the size while it is wrong.
  bool FormCloseQuery();

  QLineEdit* edPeak = nullptr;
  QLineEdit* edSize = nullptr;
  QCheckBox* cbConfirm = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
};
