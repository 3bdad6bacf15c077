// list_edit_frame.h: the list-edit grid frame: a GridView with an in-place CellEditor over one
// ui::ListEditModel (columns, items, commits and moves live in the model).
#pragma once

#include <QFrame>

#include "ui/core/grid/list_edit_model.h"

namespace ui {
class CellEditor;
class GridView;
}  // namespace ui

// The panel editor's marker table and the size-standard editor's size table. Owners add
// columns and items through the frame and set the closures on model(): onSelectItem,
// onCellColor, onSetCellText.
class TListEditFrame : public QFrame, private ui::ListEditSurface {
  Q_OBJECT
 public:
  explicit TListEditFrame(QWidget* parent = nullptr);
  ~TListEditFrame() override;

  ui::St_LEColumn* AddColumn(const std::string& title, uint16_t width, uint16_t maxTextLength);
  ui::St_LEItem* AddItem(const std::string& text, int32_t data, uint8_t checked);
  void Clear();
  int GetColumnCount() const { return model_.GetColumnCount(); }
  ui::St_LEColumn* GetColumn(int index) const { return model_.GetColumn(index); }
  int GetItemCount() const { return model_.GetItemCount(); }
  ui::St_LEItem* GetItem(int index) const { return model_.GetItem(index); }
  void SelectItemByData(int32_t data) { model_.SelectItemByData(data); }
  bool CanSetValueToColumn() const { return model_.CanSetValueToColumn(); }
  bool SetValueToColumn() { return model_.SetValueToColumn(); }
  ui::St_LEItem* GetCurrentItem() const { return model_.GetCurrentItem(); }
  ui::St_LEColumn* GetCurrentColumn() const { return model_.GetCurrentColumn(); }
  int GetCurrentColumnIndex() const { return model_.GetCurrentColumnIndex(); }
  // The grid's mouse-down handler; owners' own handlers call it first.
  void m_StringGridMouseDown(const ui::GridMouse& e) { model_.GridMouseDown(e); }

  ui::ListEditModel& model() { return model_; }
  ui::GridView& grid() { return *grid_; }
  ui::CellEditor& editor() { return *editor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showEditor() override;
  void hideEditor() override;
  void setEditorText(const std::string& text) override;
  void focusEditor() override;
  void focusGrid() override;
  void redrawRow(int row) override;
  void repaint() override;

  ui::GridView* grid_;
  ui::CellEditor* editor_;
  ui::ListEditModel model_;
};
