// TSizeEditorDlg.h: "Edit Size": one size of a size standard, its enabled flag and comment.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TSizeEditorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSizeEditorDlg(QWidget* owner = nullptr);
  // Through the dialog runner. True after OK with the three values read back; a size that is
  // not a number throws the conversion error and leaves all three as they were.
  static bool Execute(float& size, bool& enabled, std::string& comment);

  QLineEdit* edSize = nullptr;
  QLineEdit* edtComments = nullptr;
  QCheckBox* chkEnabled = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};
