// TDlgPeakTableColumn.h: "Set Peak Table Columns": which catalogue columns a Peak Table shows,
// and in which order.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "alleles/headless/PeakTableColumnForm.h"

class QLabel;
class QListWidget;
class QPushButton;

class TDlgPeakTableColumn : public QDialog {
  Q_OBJECT
 public:
  TDlgPeakTableColumn(const std::vector<std::string>& catalogue, const std::vector<int>& selection,
                      QWidget* owner = nullptr);
  // Runs the dialog through the dialog runner; on OK the selection becomes the chosen columns
  // from top to bottom (possibly none) and true comes back. Cancel leaves it as it was.
  static bool Execute(const std::vector<std::string>& catalogue, std::vector<int>& selection);
  std::vector<int> Selection() const { return form_.selection(); }

  void btnAddClick();
  void btnRemoveClick();
  void btnAddAllClick();
  void btnRemoveAllClick();

  QLabel* Label1;
  QListWidget* listAll;
  QLabel* Label2;
  QListWidget* listSelected;
  QPushButton* btnAdd;
  QPushButton* btnRemove;
  QPushButton* btnAddAll;
  QPushButton* btnRemoveAll;
  QPushButton* Button2;
  QPushButton* Button3;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadSelections();
  void ShowLists();
  PeakTableColumnForm form_;
};
