// TdlgGetStartEnd.h: "Get Start": the start point of the raw data, typed or found automatically.
#pragma once

#include <QDialog>

#include "charts/headless/GetStartEndForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TdlgGetStartEnd : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgGetStartEnd(QWidget* owner = nullptr);
  // Runs the dialog through the dialog runner; true after OK, the flag and start then written
  // back. Cancel changes nothing.
  static bool Execute(bool& automatic, int& start);
  void Load(const GetStartEndForm& form);
  GetStartEndForm Form() const;
  void ckbAutoStartClick();
  // The OK button: a start that is no integer shows "Invalid integer number!" and focuses it.
  void OKBtnClick();

  QCheckBox* ckbAutoStart = nullptr;
  QLabel* lblStartPoint = nullptr;
  QLineEdit* edtStart = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};
