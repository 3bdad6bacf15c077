// TNameEditForm.h: "Group Name Edit": a list of names with a column to type replacements in.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

class TNameEditForm : public QDialog {
  Q_OBJECT
 public:
  // In suffix mode every name is shown and returned with ".fsa $ ".
  TNameEditForm(QWidget* owner, bool suffixMode, std::vector<std::string> names);
  // One name per row after OK (the typed one, else the old); empty after Cancel.
  std::vector<std::string> Names;
  bool SuffixMode = false;
  std::vector<QLineEdit*> values;  // the "Modify Name" cells, in row order

 public slots:
  void btnFinishClick();

 private:
  std::vector<std::string> keys_;
};
