// TInputQueryDlg.h: a one-line input box with a caption and a prompt, OK and Cancel.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TInputQueryDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TInputQueryDlg(QWidget* owner = nullptr);
  // Through the dialog runner, starting from value; true on OK with value read back, otherwise
  // value stays as it was.
  static bool Execute(const std::string& caption, const std::string& prompt, std::string& value);

  QLabel* lblPrompt = nullptr;
  QLineEdit* edtValue = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

// The libraries' questions (a name already taken) through message boxes and this input box.
// The program installs one for its run.
class ClDialogLibraryPrompt;
void InstallDialogLibraryPrompt();
void RemoveDialogLibraryPrompt();
