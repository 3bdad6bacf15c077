// TSearchFileDialog.h: "File Search": finds names of a list by a match string with "*" and "?"
// and returns the positions of the chosen ones. Knows nothing of samples.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "charts/headless/SearchFileForm.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

class TSearchFileDialog : public QDialog {
  Q_OBJECT

 public:
  // names and result stay the caller's; the edit starts with the initial pattern, or with the
  // run's last pattern when that is empty.
  TSearchFileDialog(QWidget* owner, const std::string& initialPattern, const std::vector<std::string>* names,
                    std::vector<int>* result);

  void btnSearchClick();
  void miSelectAllClick();
  // A double click closes with OK, returning every row selected at that moment.
  void listMatchedFileDblClick();
  // The OK close: the selected rows' positions into the result, the pattern kept for the run.
  void FormClose();
  const SearchFileForm& Form() const { return form_; }

  QLabel* Label1 = nullptr;
  QLineEdit* edMatchString = nullptr;
  QCheckBox* chkCaseSensitive = nullptr;
  QTreeWidget* listMatchedFile = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* miSelectAll = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* Button2 = nullptr;

 private:
  SearchFileForm form_;
  const std::vector<std::string>* names_;
  std::vector<int>* result_;
};

// Shows the dialog through the dialog runner; result is emptied first and, after an OK close,
// holds the chosen positions. Returns their number.
int SearchFiles(const char* initialPattern, const std::vector<std::string>& names, std::vector<int>& result);
