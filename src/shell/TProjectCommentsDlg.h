// TProjectCommentsDlg.h: the "Project Comments" editor of the open project's comment text.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

class TProjectCommentsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TProjectCommentsDlg(QWidget* parent = nullptr);

  // Shows comments for editing. "&Ok" writes the text back, marks the current project changed
  // (code 5) and returns true; "&Cancel" changes nothing.
  bool Execute(std::string& comments);

  QPlainTextEdit* memComments = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
};
