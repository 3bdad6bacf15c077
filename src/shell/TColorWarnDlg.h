// TColorWarnDlg.h: "Data Type Conflict": asked once per load when samples of another dye count
// turn up, it returns the dye count the project keeps.
#pragma once

#include <QDialog>

#include "shell/headless/ColorWarnForm.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TColorWarnDlg : public QDialog {
  Q_OBJECT

 public:
  TColorWarnDlg(int establishedCount, int newCount, QWidget* owner = nullptr);

  // Shows the question modally; the established count unless the new one was chosen with OK.
  static int Execute(int establishedCount, int newCount);

  QLabel* lbNote = nullptr;
  QLabel* lbChoose = nullptr;
  QLabel* lbInfo = nullptr;
  QRadioButton* rdOldColor = nullptr;
  QRadioButton* rbNewColor = nullptr;
  QPushButton* btnOk = nullptr;

 private:
  ColorWarnForm form_;
};
