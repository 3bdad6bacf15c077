// list_edit_model.cpp: items, columns, the in-place editor's commit and moves, and the drawing
// of the list-edit grid.
#include "ui/core/grid/list_edit_model.h"

#include <algorithm>

#include "core/RunCursorSetup.h"
#include "ui/core/app_message.h"
#include "ui/core/fit_width.h"
#include "ui/core/text_metrics.h"

namespace ui {

namespace {

// The cell less 1 pixel at the right, top and bottom, its left edge moved in by the indent.
IRect CellTextRect(const St_LEColumn& column, const IRect& rect) {
  return {rect.left + column.indent, rect.top + 1, rect.right - 1, rect.bottom - 1};
}

// Drawing and CutCellText both shorten through here, so the tool tip test agrees with what is
// painted.
std::string ShownCellText(const TextMetrics& metrics, const FontSpec& font, const std::string& text, int room) {
  return ElideEnd(text, room, [&](const std::string& t) { return metrics.width(font, t); });
}

// The text at the left edge of its rectangle, or centred (rounded towards zero) when the
// alignment is 2 and it fits; a text that does not fit is cut at its end.
void WriteCellText(const St_LEColumn& column, const IRect& rect, const std::string& whole, DrawContext& ctx) {
  // The list's current font measures and draws the text, so the caller has to set it first.
  DisplayList& out = ctx.list;
  const IRect r = CellTextRect(column, rect);
  out.pushClip(DRect::from(r));
  const std::string text = ShownCellText(ctx.metrics, out.font(), whole, r.width());
  const int width = int(ctx.metrics.width(out.font(), text));
  // With 50 pixels of room and a text 21 wide, the centred text starts (50 - 21) / 2 = 14 pixels
  // in.
  const int x = column.alignment == 2 && r.width() > width ? r.left + (r.width() - width) / 2 : r.left;
  out.textOut(x, r.top + 1, text);
  out.popClip();
}

}  // namespace

// Left leaves the cell only from caret 0 with nothing selected, while Right looks at the caret
// alone: in a text of length 5, caret 5 moves on even with a selection and caret 4 stays. For Home
// and End, Ctrl wins over Shift.
int ListEditKeyDirection(int vk, int modifiers, int caret, int selectionLength, int textLength) {
  const bool shift = (modifiers & Mod::Shift) != 0;
  const bool ctrl = (modifiers & Mod::Ctrl) != 0;
  switch (vk) {
    case Vk::Tab: return shift ? LEMove::Left : LEMove::Right;
    case Vk::Left: return caret == 0 && selectionLength == 0 ? LEMove::Left : -1;
    case Vk::Right: return caret >= textLength ? LEMove::Right : -1;
    case Vk::Up: return LEMove::Up;
    case Vk::Down: return LEMove::Down;
    case Vk::Prior: return LEMove::PageUp;
    case Vk::Next: return LEMove::PageDown;
    case Vk::Home:
      if (ctrl) return LEMove::FirstRow;
      return shift ? LEMove::FirstCol : -1;
    case Vk::End:
      if (ctrl) return LEMove::LastRow;
      return shift ? LEMove::LastCol : -1;
    default: return -1;
  }
}

// A null surface is replaced by the do-nothing none_, so the other methods call surface_ without a
// test. The handlers installed here hold this model's pointer, so the grid may run them only while
// the model lives.
ListEditModel::ListEditModel(Grid& grid, ListEditSurface* surface) : grid_(grid), surface_(surface ? surface : &none_) {
  GridModel& m = grid_.model;
  m.setDefaultRowHeight(16);
  m.options.tabs = true;
  m.options.colSizing = true;
  m.options.drawFocusSelected = true;
  m.options.thumbTracking = true;
  m.options.rangeSelect = false;
  m.options.rowSelect = false;
  // Used as a notification more than a question: it moves the current item and the editor to the
  // cell and refuses nothing.
  m.canSelectCell = [this](int col, int row) {
    SelectCell(col, row);
    return true;
  };
  grid_.input.onMouseDown = [this](const GridMouse& e) {
    GridMouseDown(e);
    return false;
  };
  grid_.input.onWheel = [this](int) { return GridWheel(); };
  grid_.drawCell = [this](int col, int row, const IRect& rect, int state, DrawContext& ctx) {
    DrawCell(col, row, rect, state, ctx);
  };
  onSetCellText = &ListEditModel::SetCellTextDefault;
  Clear();
}

// The returned pointer stays good while more columns are added, because the vector holds owning
// pointers and not the columns themselves; Clear ends its life.
St_LEColumn* ListEditModel::AddColumn(const std::string& title, uint16_t width, uint16_t maxTextLength) {
  auto column = std::make_unique<St_LEColumn>();
  column->title = title;
  column->width = width;
  column->maxTextLength = maxTextLength;
  St_LEColumn* result = column.get();
  columns_.push_back(std::move(column));
  GridModel& m = grid_.model;
  // Keeps at least one column beside the fixed ones: with 1 fixed column the grid has 2 columns
  // after the first and second AddColumn, and 3 after the third.
  m.setColCount(std::max(m.fixedCols() + 1, GetColumnCount()));
  ApplyColumnWidth(GetColumnCount() - 1);
  return result;
}

void ListEditModel::ApplyColumnWidth(int index) {
  const St_LEColumn* column = GetColumn(index);
  if (!column) return;
  // A hidden column keeps its place with width 0, so grid column numbers and indices into columns_
  // stay the same.
  grid_.model.setColWidth(index, column->visible ? column->width : 0);
}

St_LEItem* ListEditModel::AddItem(const std::string& text, int32_t data, uint8_t checked) {
  auto item = std::make_unique<St_LEItem>();
  item->text = text;
  item->data = data;
  item->checked = checked;
  // Column 0 lives in text, so 4 columns need 3 entries. The test for no columns keeps the
  // unsigned size from wrapping below zero.
  item->texts.assign(columns_.empty() ? 0 : columns_.size() - 1, std::string());
  St_LEItem* result = item.get();
  items_.push_back(std::move(item));
  GridModel& m = grid_.model;
  // The added 1 is the title row: 3 items need 4 rows. Without items one blank data row remains.
  m.setRowCount(std::max(m.fixedRows() + 1, GetItemCount() + 1));
  return result;
}

// The current item is forgotten before items_ is emptied because it points into it. Pointers
// handed out earlier by AddColumn and AddItem are dead afterwards.
void ListEditModel::Clear() {
  HideEditor();
  current_ = nullptr;
  columns_.clear();
  items_.clear();
  GridModel& m = grid_.model;
  // Not a selection by the user: the select handler must not run while the grid shrinks.
  auto select = std::move(m.canSelectCell);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly before the
  // grid calls below.
  m.canSelectCell = nullptr;
  m.setRowCount(2);
  m.setColCount(2);
  m.setFixedRows(1);
  m.setFixedCols(1);
  m.setCurrent(1, 1);
  m.canSelectCell = std::move(select);
  grid_.layout.setTopLeft(1, 1);
  surface_->repaint();
}

St_LEColumn* ListEditModel::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? columns_[size_t(index)].get() : nullptr;
}

St_LEItem* ListEditModel::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[size_t(index)].get() : nullptr;
}

int ListEditModel::IndexOfItem(const St_LEItem* item) const {
  for (size_t k = 0; k < items_.size(); ++k)
    if (items_[k].get() == item) return int(k);
  return -1;
}

int ListEditModel::RowOfItem(const St_LEItem* item) const {
  const int index = IndexOfItem(item);
  return index < 0 ? -1 : index + grid_.model.fixedRows();
}

// A fixed row gives a negative index and a row past the items one that is too large; both come
// back as null.
St_LEItem* ListEditModel::ItemOfRow(int row) const { return GetItem(row - grid_.model.fixedRows()); }

const std::string& ListEditModel::CellText(const St_LEItem& item, int column) const {
  // The result is a reference, so the empty text needs storage that outlives the call.
  static const std::string empty;
  if (column == 0) return item.text;
  if (column < 1 || size_t(column - 1) >= item.texts.size()) return empty;
  return item.texts[size_t(column - 1)];
}

bool ListEditModel::SetCellTextDefault(St_LEItem* item, int column, const std::string&, std::string& newText) {
  if (!item) return false;
  if (column == 0) {
    item->text = newText;
  } else if (column > 0) {
    // An item made before later columns were added has too few texts: writing column 3 of an item
    // with 1 text grows it to 3 and fills texts[2].
    if (item->texts.size() < size_t(column)) item->texts.resize(size_t(column));
    item->texts[size_t(column - 1)] = newText;
  }
  return true;
}

void ListEditModel::RedrawItem(St_LEItem* item) {
  // A null item has no row, so callers can pass an old current item without testing it.
  const int row = RowOfItem(item);
  if (row >= 0) surface_->redrawRow(row);
}

void ListEditModel::HideEditor() {
  const bool was = editor_.shown;
  // The state is reset before the surface hides the editor: if that makes it lose the focus,
  // EditorExit finds nothing shown and commits nothing. Text not yet committed is dropped here.
  editor_ = Editor{};
  if (was) surface_->hideEditor();
}

void ListEditModel::SelectCell(int col, int row) {
  St_LEItem* item = ItemOfRow(row);
  if (item != current_) {
    St_LEItem* old = current_;
    // Set before the redraws, so that both rows are painted with the new current item: the old one
    // loses the highlight and the new one gains it.
    current_ = item;
    RedrawItem(old);
    RedrawItem(item);
  }
  const St_LEColumn* column = GetColumn(col);
  if (!column || !column->editable || !item) {
    HideEditor();
    surface_->focusGrid();
  } else {
    // showEditor reads its cell, text and maximum length from editor_, so every field is filled
    // before the call.
    editor_.shown = true;
    editor_.row = row;
    editor_.col = col;
    editor_.startText = CellText(*item, col);
    editor_.text = editor_.startText;
    editor_.modified = false;
    editor_.maxLength = column->maxTextLength;
    surface_->showEditor();
  }
  // Runs on each selection of a row with an item, also when only the column changed, and after the
  // editor is in place.
  if (item && onSelectItem) onSelectItem(item);
}

void ListEditModel::EditorTextEdited(const std::string& text) {
  if (!editor_.shown) return;
  editor_.text = text;
  editor_.modified = true;
}

bool ListEditModel::Commit() {
  if (!editor_.shown || !editor_.modified) return true;
  // The item comes from the editor's own row, not from current_, which SelectItemByData can change
  // while the editor stays open.
  St_LEItem* item = ItemOfRow(editor_.row);
  // The closure works on a copy, so a refusal leaves the typed text alone unless the test below
  // takes the copy over.
  std::string text = editor_.text;
  // The frame's ValidateEdit: the set-cell-text closure decides, or the text is taken.
  const bool accepted = !onSetCellText || onSetCellText(item, editor_.col, editor_.startText, text);
  if (accepted) {
    editor_.text = text;
    // The accepted text becomes the old text of the next edit, and so the one a later refusal can
    // go back to.
    editor_.startText = text;
    editor_.modified = false;
    surface_->setEditorText(text);
    surface_->redrawRow(editor_.row);
    return true;
  }
  // A closure refuses and undoes by setting the new text back to the old one; otherwise the user's
  // typing stays for correction. Either way modified stays set, so the next Commit asks again.
  if (text == editor_.startText) {
    editor_.text = text;
    surface_->setEditorText(text);
  }
  surface_->focusEditor();
  return false;
}

bool ListEditModel::EditorKeyDown(int vk, int modifiers, int caret, int selectionLength, int textLength) {
  if (!editor_.shown) return false;
  if (vk == Vk::Return) {
    Commit();
    surface_->focusEditor();
    return true;
  }
  const int direction = ListEditKeyDirection(vk, modifiers, caret, selectionLength, textLength);
  if (direction < 0) return false;
  // Copied before Commit, whose closure belongs to the owner and may move or hide the editor.
  const int row = editor_.row, col = editor_.col;
  if (Commit()) MoveEditCell(row, col, direction);
  // The key is used up even when the commit was refused, so it does not act on the text that has
  // to be corrected.
  return true;
}

void ListEditModel::MoveEditCell(int row, int col, int direction) {
  const GridModel& m = grid_.model;
  const int F = m.fixedRows(), C = m.fixedCols(), R = m.rowCount(), K = m.colCount();
  // At least 1, because with 0 visible rows PageUp would step down: row - (0 - 1) is row + 1.
  const int V = std::max(1, grid_.layout.visibleRowCount());
  int topRow = -1;
  switch (direction) {
    case LEMove::Left:
      // Stepping off the left edge goes to the last column of the row above. With 1 fixed row and
      // column, 5 rows and 4 columns, Left from column 1 of row 1 gives column 3 of row 0, which
      // the wrap below turns into row 4.
      if (--col < C) {
        col = K - 1;
        --row;
      }
      break;
    case LEMove::Right:
      if (++col >= K) {
        col = C;
        ++row;
      }
      break;
    case LEMove::Up: row = std::max(F, row - 1); break;
    case LEMove::Down: row = std::min(R - 1, row + 1); break;
    case LEMove::PageUp: row = std::max(F, row - (V - 1)); break;
    case LEMove::PageDown:
      row = std::min(R - 1, row + V - 1);
      // With 30 rows and 10 visible, PageDown from row 5 goes to row 14 and puts it on top; from
      // row 25 it stops at row 29 with row 20 on top. When there are fewer rows than visible
      // places the value is negative and no scroll is asked for.
      topRow = std::min(row, R - V);
      break;
    case LEMove::FirstRow: row = F; break;
    case LEMove::LastRow: row = R - 1; break;
    case LEMove::FirstCol: col = C; break;
    case LEMove::LastCol: col = K - 1; break;
    default: return;
  }
  if (row < F) row = R - 1;
  if (row >= R) row = F;
  if (topRow >= 0) grid_.layout.setTopRow(topRow);
  if (m.current() == GridCoord{col, row}) return;
  // The grid takes the focus first; the select handler then gives it back to the editor if the new
  // cell can be edited.
  surface_->focusGrid();
  // Column and row are set one after the other, so a move that changes both also selects the cell
  // between: from column 3 of row 2 to column 1 of row 3 by way of column 1 of row 2, with
  // onSelectItem run for both rows.
  SetGridCol(col);
  SetGridRow(row);
}

void ListEditModel::SetGridCol(int col) {
  GridModel& m = grid_.model;
  // Nothing happens for the column already current, so the select handler does not run again.
  if (m.current().col == col) return;
  if (m.setCurrent(col, m.current().row)) grid_.layout.ensureVisible(m.current().col, m.current().row);
}

void ListEditModel::SetGridRow(int row) {
  GridModel& m = grid_.model;
  if (m.current().row == row) return;
  if (m.setCurrent(m.current().col, row)) grid_.layout.ensureVisible(m.current().col, m.current().row);
}

// A left press on a title changes only the column, one on a fixed cell beside an item only the
// row. A right press on a data cell moves there unless the selection already holds it. The corner
// and left presses on data cells match no branch.
void ListEditModel::GridMouseDown(const GridMouse& e) {
  const GridModel& m = grid_.model;
  const int col = e.cell.col, row = e.cell.row;
  if (col < 0 || row < 0) return;
  const int F = m.fixedRows(), C = m.fixedCols();
  if (row < F && col >= C) {
    if (e.button == GridButton::Left) SetGridCol(col);
  } else if (col < C && row >= F) {
    if (e.button == GridButton::Left && ItemOfRow(row)) SetGridRow(row);
  } else if (col >= C && row >= F && e.button == GridButton::Right) {
    if (!m.selection().contains(col, row)) {
      grid_.model.setCurrent(col, row);
    }
  }
}

// A refused text uses the wheel up, which keeps the view from scrolling away from the cell to be
// corrected.
bool ListEditModel::GridWheel() { return !Commit(); }

void ListEditModel::SelectItemByData(int32_t data) {
  St_LEItem* item = nullptr;
  for (const auto& it : items_)
    if (it->data == data) {
      item = it.get();
      break;
    }
  if (!item) {
    if (!current_) return;
    St_LEItem* old = current_;
    current_ = nullptr;
    RedrawItem(old);
    return;
  }
  const GridModel& m = grid_.model;
  const int F = m.fixedRows(), R = m.rowCount();
  const int row = IndexOfItem(item) + F;
  // SetGridRow would return at once for the row already current, as after Clear, when the grid
  // stands on row 1 but no item is current. The item is therefore set directly, without
  // onSelectItem and without showing the editor.
  if (row == m.current().row) {
    St_LEItem* old = current_;
    current_ = item;
    RedrawItem(old);
    RedrawItem(item);
  } else if (row >= F && row < R) {
    SetGridRow(row);
  }
  GridLayout& layout = grid_.layout;
  const int V = layout.visibleRowCount();
  if (row < layout.topRow())
    layout.setTopRow(row);
  else if (row > layout.topRow() + V + F)
    layout.setTopRow(row - V - F);
}

bool ListEditModel::CanSetValueToColumn() const {
  const St_LEColumn* column = GetCurrentColumn();
  return current_ && column && column->editable && column->setValueAllowed;
}

bool ListEditModel::SetValueToColumn() {
  const St_LEColumn* column = GetCurrentColumn();
  if (!current_ || !column || !column->setValueAllowed) return false;
  // Committing first gives the current row the value and makes editor_.text the accepted text, as
  // the closure may have altered it.
  if (!Commit()) return false;
  {
    __RunCursorSetup hourglass;
    const int col = GetCurrentColumnIndex();
    const std::string value = editor_.text;
    // The closure must not add or remove items, because this loop walks items_ itself.
    for (const auto& item : items_) {
      if (item.get() == current_) continue;
      // Each item gets a fresh copy, so a text the closure alters for one row does not carry over
      // to the next.
      std::string text = value;
      if (onSetCellText) onSetCellText(item.get(), col, value, text);
    }
  }
  surface_->repaint();
  return true;
}

void ListEditModel::DrawCell(int col, int row, const IRect& rect, int, DrawContext& ctx) const {
  const St_LEColumn* column = GetColumn(col);
  if (!column) return;
  const GridModel& m = grid_.model;
  DisplayList& out = ctx.list;
  std::string text;
  if (row == 0) {
    text = column->title;
  } else {
    const St_LEItem* item = ItemOfRow(row);
    if (!item) return;
    text = CellText(*item, col);
    const dl::SetBrush savedBrush = out.brush();
    if (col >= m.fixedCols()) {
      out.setBrush(Color::fromTColor(tc::clWindow));
      FontSpec font = grid_.font;
      font.color = Color::fromTColor(0);
      out.setFont(font);
      // Runs after the default brush and font are set, so the owner can replace both. On the
      // current row the highlight then overrides the brush, while the owner's font stays.
      if (onCellColor) onCellColor(const_cast<St_LEItem*>(item), col, out);
      if (item == current_) out.setBrush(Color::fromTColor(kHighlight));
      out.fillRect(DRect::from(rect));
    } else {
      out.setFont(grid_.font);
    }
    // The background is already filled, so the text is written with a clear brush; the caller's
    // brush is put back afterwards.
    out.setBrush(out.brush().color, BrushStyle::Clear);
    WriteCellText(*column, rect, text, ctx);
    out.setBrush(savedBrush.color, savedBrush.style);
    return;
  }
  out.setFont(grid_.font);
  WriteCellText(*column, rect, text, ctx);
}

std::string ListEditModel::CutCellText(int col, int row, const IRect& rect, const TextMetrics& metrics) const {
  const St_LEColumn* column = GetColumn(col);
  if (!column) return {};
  std::string text;
  if (row == 0) {
    text = column->title;
  } else if (const St_LEItem* item = ItemOfRow(row)) {
    text = CellText(*item, col);
  }
  // Bold rows are the widest a cell's text is drawn in.
  FontSpec font = grid_.font;
  font.bold = true;
  const FontSpec plain = grid_.font;
  const int room = CellTextRect(*column, rect).width();
  // Either font cutting the text is enough: with 60 pixels of room, a text 58 wide in the grid's
  // font and 63 in bold is returned whole.
  if (ShownCellText(metrics, plain, text, room) == text && ShownCellText(metrics, font, text, room) == text) return {};
  return text;
}

}  // namespace ui
