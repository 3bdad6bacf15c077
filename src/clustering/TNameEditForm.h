// TNameEditForm.h: "Group Name Edit": a list of names with a column to type replacements in.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

namespace ui {
class CellEditor;
class GridView;
}  // namespace ui

class TNameEditForm : public QDialog {
  Q_OBJECT
 public:
  // In suffix mode every name is shown and returned with ".fsa $ ".
  TNameEditForm(QWidget* owner, bool suffixMode, std::vector<std::string> names);
  // One name per row after OK (the typed one, else the old); empty after Cancel.
  std::vector<std::string> Names;
  bool SuffixMode = false;

  // Keys in the "Group Name" column, the typed names in "Modify Name"; the editor sits on the
  // current row's value and writes every change straight into its cell.
  ui::GridView* vlNameEdit = nullptr;
  ui::CellEditor* edtValue = nullptr;

 public slots:
  void btnFinishClick();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PlaceEditor();
  std::vector<std::string> keys_;
};
