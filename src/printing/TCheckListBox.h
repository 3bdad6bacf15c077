// TCheckListBox.h: a list of check-marked items with multiple selection and the pop-up menu that
// checks or unchecks the selected items or all of them.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

class QMenu;

class TCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  // withMenu adds "&Select", "&Deselect", "Select &All" and "D&eselect All".
  TCheckListBox(QWidget* parent, bool withMenu);

  void SetItems(const std::vector<std::string>& texts, const std::vector<bool>& checked);
  std::vector<bool> Checked() const;
  void SetChecked(int index, bool on);
  // Checks (or unchecks) the selected items, or every item.
  void CheckSelected(bool on);
  void CheckAll(bool on);

  QMenu* PopupMenu = nullptr;
};
