// grid_input.cpp: key table, mouse selection and column sizing of the string grid.
#include "ui/core/grid/grid_input.h"

#include <algorithm>
#include <cstdlib>

#include "ui/core/app_message.h"

namespace ui {

// Turns keys, pointer events and wheel steps into changes of the model's selection and column
// widths and of the layout's scroll position. A key yields a wished cell and top-left from the
// present state; the layout scrolls, then moveTo asks the model, which holds the cell to the data
// area and may refuse it. A press picks mode_, mouseMove acts by it, and mouseRelease sets it back
// to Idle.
GridMouse GridInput::event(GridButton button, int modifiers, int x, int y, bool doubleClick) const {
  return GridMouse{button, modifiers, x, y, layout_.mouseToCell(x, y), doubleClick};
}

void GridInput::moveTo(int col, int row, bool extend) {
  if (extend ? model_.extendTo(col, row) : model_.setCurrent(col, row)) {
    // Read back because the model may have held (col, row) to the data area. A refused move skips
    // the scroll; an accepted one scrolls even if the cell stays the same.
    const GridCoord cur = model_.current();
    layout_.ensureVisible(cur.col, cur.row);
  }
}

bool GridInput::keyDown(int vk, int modifiers) {
  if (onKeyDown && onKeyDown(vk, modifiers)) return true;
  const bool shift = (modifiers & Mod::Shift) != 0;
  const bool ctrl = (modifiers & Mod::Ctrl) != 0;
  const bool rowSelect = model_.options.rowSelect;
  const GridCoord cur = model_.current();
  GridCoord to = cur;
  int top = layout_.topRow();
  int left = layout_.leftCol();
  const int pageRows = std::max(1, layout_.visibleRowCount());
  const int pageCols = std::max(1, layout_.visibleColCount());
  bool extend = shift;
  if (ctrl) {
    switch (vk) {
      case Vk::Up: --top; break;
      case Vk::Down: ++top; break;
      case Vk::Left:
        if (!rowSelect) {
          to.col -= pageCols;
          left -= pageCols;
        }
        break;
      case Vk::Right:
        if (!rowSelect) {
          to.col += pageCols;
          left += pageCols;
        }
        break;
      case Vk::Prior: to.row = top; break;
      case Vk::Next: to.row = top + pageRows - 1; break;
      case Vk::Home: to = {model_.fixedCols(), model_.fixedRows()}; break;
      case Vk::End: to = {model_.colCount() - 1, model_.rowCount() - 1}; break;
      default: return false;
    }
  } else {
    switch (vk) {
      case Vk::Up: --to.row; break;
      case Vk::Down: ++to.row; break;
      case Vk::Left: rowSelect ? void(--left) : void(--to.col); break;
      case Vk::Right: rowSelect ? void(++left) : void(++to.col); break;
      case Vk::Prior:
        to.row -= pageRows;
        top -= pageRows;
        break;
      case Vk::Next:
        to.row += pageRows;
        top += pageRows;
        break;
      case Vk::Home: rowSelect ? void(to.row = model_.fixedRows()) : void(to.col = model_.fixedCols()); break;
      case Vk::End: rowSelect ? void(to.row = model_.rowCount() - 1) : void(to.col = model_.colCount() - 1); break;
      case Vk::Tab:
        if (!model_.options.tabs || (modifiers & Mod::Alt)) return false;
        // Shift gives Tab its direction here. In a 5 x 5 grid with one fixed row and column, Tab
        // goes from (4, 2) to (1, 3) and from (4, 4) to (1, 1).
        extend = false;
        if (shift) {
          if (--to.col < model_.fixedCols()) {
            to.col = model_.colCount() - 1;
            if (--to.row < model_.fixedRows()) to.row = model_.rowCount() - 1;
          }
        } else if (++to.col >= model_.colCount()) {
          to.col = model_.fixedCols();
          if (++to.row >= model_.rowCount()) to.row = model_.fixedRows();
        }
        break;
      default: return false;
    }
  }
  // Scrolled before the move, so that the cell keeps its place on screen. With top 1, row 3 and 10
  // visible rows in a long grid, Page Down gives top 11 and row 13; ensureVisible alone would stop
  // at top 4.
  if (top != layout_.topRow() || left != layout_.leftCol()) layout_.setTopLeft(left, top);
  if (to != cur) moveTo(to.col, to.row, extend);
  return true;
}

int GridInput::sizingColumnAt(int x, int y) const {
  const GridCoord cell = layout_.mouseToCell(x, y);
  if (cell.row < 0 || cell.row >= model_.fixedRows()) return -1;
  // r.right is the grid line's pixel: a column at 0 of width 64 is hit from x 63 to 65. Pixel 65
  // already belongs to the next column, so the columns are searched instead of taking cell.col.
  // The width test drops 0-wide columns and those not shown.
  auto edgeOf = [&](int c) {
    const IRect r = layout_.cellRect(c, cell.row);
    return r.width() > 0 && std::abs(x - r.right) < 2;
  };
  for (int c = 0; c < model_.fixedCols(); ++c)
    if (edgeOf(c)) return c;
  for (int c = layout_.leftCol(); c < model_.colCount(); ++c)
    if (edgeOf(c)) return c;
  return -1;
}

void GridInput::mousePress(GridButton button, int modifiers, int x, int y, bool doubleClick) {
  const GridMouse e = event(button, modifiers, x, y, doubleClick);
  if (onMouseDown && onMouseDown(e)) return;
  if (button != GridButton::Left) return;
  if (doubleClick) {
    if (onDoubleClick) onDoubleClick(e);
    return;
  }
  if (model_.options.colSizing) {
    // Tried before the fixed-cell test below, which would end the press, since these edges lie in
    // fixed rows.
    const int col = sizingColumnAt(x, y);
    if (col >= 0) {
      mode_ = Mode::Sizing;
      sizingCol_ = col;
      sizingLeft_ = layout_.cellRect(col, e.cell.row).left;
      return;
    }
  }
  // Also catches -1, a point outside the cells, as the fixed counts are at least 0.
  if (e.cell.col < model_.fixedCols() || e.cell.row < model_.fixedRows()) return;
  moveTo(e.cell.col, e.cell.row, (modifiers & Mod::Shift) != 0);
  mode_ = Mode::Selecting;
}

void GridInput::mouseMove(int modifiers, int x, int y) {
  const GridMouse e = event(GridButton::None, modifiers, x, y, false);
  if (onMouseMove) onMouseMove(e);
  switch (mode_) {
    case Mode::Sizing:
      // With the left edge at 65, a pointer at 145 gives width 80. The minimum of 1 keeps an edge
      // that can be grabbed again.
      model_.setColWidth(sizingCol_, std::max(1, x - sizingLeft_));
      break;
    case Mode::Selecting:
      // No scrolling while dragging: the cell under the pointer must stay under it.
      if (e.cell.col >= model_.fixedCols() && e.cell.row >= model_.fixedRows()) model_.extendTo(e.cell.col, e.cell.row);
      break;
    case Mode::Idle:
      hoverEdge_ = model_.options.colSizing && sizingColumnAt(x, y) >= 0;
      break;
  }
}

void GridInput::mouseRelease(GridButton button, int modifiers, int x, int y) {
  const GridMouse e = event(button, modifiers, x, y, false);
  mode_ = Mode::Idle;
  sizingCol_ = -1;
  if (onMouseUp) onMouseUp(e);
}

bool GridInput::wheel(int rows) {
  if (onWheel && onWheel(rows)) return true;
  layout_.setTopRow(layout_.topRow() + rows);
  return true;
}

}  // namespace ui
