// list_edit_model.h: a table of items with named columns over a string grid, edited in place one
// cell at a time, without a toolkit. The widget (TListEditFrame) binds it to a GridView and a
// CellEditor; tests drive it on a bare ui::Grid.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/grid/grid.h"

namespace ui {

// One column, made by AddColumn and owned by the model.
struct St_LEColumn {
  std::string title;
  uint16_t width = 12;          // pixels (AddColumn sets it)
  uint16_t indent = 5;          // pixels left of the title and the cell texts
  uint16_t maxTextLength = 16;  // the in-place editor's maximum length (AddColumn sets it)
  uint8_t visible = 1;          // a hidden column gets grid width 0
  uint8_t editable = 1;
  uint8_t setValueAllowed = 0;  // SetValueToColumn may copy into this column
  uint8_t alignment = 0;        // 2 centres the title and the texts; anything else is left
};

// One row, made by AddItem and owned by the model. texts[k] is the text of column k + 1; the
// text of column 0 is `text`.
struct St_LEItem {
  std::string text;
  int32_t data = 0;  // the owner's key for the row
  std::vector<std::string> texts;
  uint8_t checked = 0;  // stored, not otherwise used
};

// Directions handed to the navigation step (MoveEditCell).
namespace LEMove {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Up = 2;
constexpr int Down = 3;
constexpr int PageUp = 4;
constexpr int PageDown = 5;
constexpr int FirstRow = 6;
constexpr int LastRow = 7;
constexpr int FirstCol = 8;
constexpr int LastCol = 9;
}  // namespace LEMove

// The key table of the in-place editor: the direction a key moves in, or -1 when the key edits
// the text as usual. caret is the cursor position, selectionLength the selected characters and
// textLength the text's length; modifiers are ui::Mod bits.
int ListEditKeyDirection(int vk, int modifiers, int caret, int selectionLength, int textLength);

// What the model asks of the widget that shows it. Every call is optional for tests.
class ListEditSurface {
 public:
  virtual ~ListEditSurface() = default;
  // Put the editor on its cell (row, column, text and maximum length are in editor()), show it,
  // bring it to the front, give it the focus and select its text.
  virtual void showEditor() {}
  virtual void hideEditor() {}
  // The editor's text changed from the model's side (a commit showed another text).
  virtual void setEditorText(const std::string&) {}
  // Focus back into the editor with its text selected (Enter, a refused commit).
  virtual void focusEditor() {}
  // The grid takes the keyboard focus (when it is visible and can take it).
  virtual void focusGrid() {}
  virtual void redrawRow(int /*row*/) {}
  virtual void repaint() {}
};

class ListEditModel {
 public:
  static constexpr uint32_t kHighlight = 0xC0DCC0;       // TColor: the current row's background
  static constexpr uint32_t kEditorBackground = 0xF0CAA6;  // TColor

  // Takes over the grid: row height 16, tabs, column sizing, focus drawn as selected, thumb
  // tracking, the select-cell, mouse-down, wheel and draw-cell handlers; then Clear.
  explicit ListEditModel(Grid& grid, ListEditSurface* surface = nullptr);
  ListEditModel(const ListEditModel&) = delete;
  ListEditModel& operator=(const ListEditModel&) = delete;

  void setSurface(ListEditSurface* surface) { surface_ = surface ? surface : &none_; }
  Grid& grid() { return grid_; }

  St_LEColumn* AddColumn(const std::string& title, uint16_t width, uint16_t maxTextLength);
  St_LEItem* AddItem(const std::string& text, int32_t data, uint8_t checked);
  // Drops every column and item and the current item; 2 x 2 cells, 1 fixed row and column;
  // the editor hidden.
  void Clear();
  int GetColumnCount() const { return int(columns_.size()); }
  St_LEColumn* GetColumn(int index) const;
  int GetItemCount() const { return int(items_.size()); }
  St_LEItem* GetItem(int index) const;
  int IndexOfItem(const St_LEItem* item) const;
  // The grid row that shows the item; -1 for none.
  int RowOfItem(const St_LEItem* item) const;
  // A column's width, visibility or title changed: its grid width follows.
  void ApplyColumnWidth(int index);

  St_LEItem* GetCurrentItem() const { return current_; }
  St_LEColumn* GetCurrentColumn() const { return GetColumn(grid_.model.current().col); }
  int GetCurrentColumnIndex() const { return grid_.model.current().col; }

  // The first item with that data becomes the current row; an unknown value forgets the
  // current item.
  void SelectItemByData(int32_t data);
  bool CanSetValueToColumn() const;
  // Copies the editor's text into the current column of every other item through the
  // set-cell-text closure; false when it could not run (no current item, a column that does
  // not allow it, a refused commit).
  bool SetValueToColumn();

  // The grid's mouse-down handler; owners' own handlers call it first. Never uses the event up.
  void GridMouseDown(const GridMouse& e);
  // The wheel turned over the grid: true when it is used up (a refused commit).
  bool GridWheel();

  // --- the in-place editor ---
  struct Editor {
    bool shown = false;
    int row = -1;
    int col = -1;
    std::string startText;
    std::string text;
    bool modified = false;
    int maxLength = 0;
  };
  const Editor& editor() const { return editor_; }
  // The user changed the editor's text.
  void EditorTextEdited(const std::string& text);
  // A key in the editor (ui::Vk, ui::Mod bits) with the caret, the selected length and the
  // text's length; true when the key is used up (the editor must not see it).
  bool EditorKeyDown(int vk, int modifiers, int caret, int selectionLength, int textLength);
  // The editor lost the focus.
  void EditorExit() { Commit(); }
  // Runs on Enter, on leaving the editor, before every keyboard move, wheel scroll and column
  // copy; false when the closure refused the text.
  bool Commit();
  void MoveEditCell(int row, int col, int direction);

  // The draw-cell handler (also reachable for tests).
  void DrawCell(int col, int row, const IRect& rect, int state, DrawContext& ctx) const;
  // The whole text of the cell at rect when the cell shows it cut (in the grid's font, plain or
  // bold); empty when it shows whole. The widget shows it as the cell's tool tip.
  std::string CutCellText(int col, int row, const IRect& rect, const TextMetrics& metrics) const;

  // Closures the owners set.
  std::function<void(St_LEItem*)> onSelectItem;
  std::function<void(St_LEItem*, int column, DisplayList& canvas)> onCellColor;
  std::function<bool(St_LEItem*, int column, const std::string& oldText, std::string& newText)> onSetCellText;
  static bool SetCellTextDefault(St_LEItem* item, int column, const std::string& oldText, std::string& newText);

  const std::string& CellText(const St_LEItem& item, int column) const;

 private:
  St_LEItem* ItemOfRow(int row) const;
  void SelectCell(int col, int row);
  void HideEditor();
  void RedrawItem(St_LEItem* item);
  // The class library's setting of the grid's column and then its row: each runs the select
  // handler and scrolls the cell into view.
  void SetGridCol(int col);
  void SetGridRow(int row);

  Grid& grid_;
  ListEditSurface none_;
  ListEditSurface* surface_;
  std::vector<std::unique_ptr<St_LEColumn>> columns_;
  std::vector<std::unique_ptr<St_LEItem>> items_;
  St_LEItem* current_ = nullptr;
  Editor editor_;
};

}  // namespace ui
