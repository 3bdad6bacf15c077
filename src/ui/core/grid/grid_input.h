// grid_input.h: the string grid's keys, mouse and wheel, with the owners' handlers run first.
#pragma once

#include <functional>

#include "ui/core/grid/grid_layout.h"
#include "ui/core/grid/grid_model.h"

namespace ui {

// Keys follow the class library's grid (vk is a ui::Vk code, modifiers ui::Mod bits):
//   Up/Down            one row                     Ctrl: scroll one row, the cell stays
//   Left/Right         one column                  Ctrl: a page of columns (cell and view)
//                      (rowSelect: scroll instead)
//   Page Up/Down       the visible rows (cell and view)
//                                                  Ctrl: the top / last fully visible row
//   Home/End           first / last data column    Ctrl: first / last data cell
//                      (rowSelect: first / last row)
//   Tab, Shift+Tab     with tabs: next / previous cell, wrapping over rows and from the last
//                      cell to the first; Shift does not extend here
// Shift extends the selection with rangeSelect. A move ends with the current cell scrolled
// into view. Moves are held to the data cells, so a key at an edge changes nothing.
//
// Mouse: a left press on a data cell makes it current (Shift extends with rangeSelect) and a
// drag with the button held extends (rangeSelect) or moves the current cell. A press on a fixed
// cell changes nothing: owners handle those. With colSizing, a press less than 2 pixels from a
// column's right edge in a fixed row drags that column's width instead.
class GridInput {
 public:
  GridInput(GridModel& model, GridLayout& layout) : model_(model), layout_(layout) {}

  // True when the key was used (the view then eats it); keys the grid does not know give false.
  bool keyDown(int vk, int modifiers);
  void mousePress(GridButton button, int modifiers, int x, int y, bool doubleClick = false);
  void mouseMove(int modifiers, int x, int y);
  void mouseRelease(GridButton button, int modifiers, int x, int y);
  // Scrolls by rows (positive: down). Returns true when used.
  bool wheel(int rows);

  // A column edge of the own column sizing lies under the last mouse move, or is being dragged:
  // the view shows the split cursor.
  bool sizingEdgeHovered() const { return hoverEdge_ || mode_ == Mode::Sizing; }

  // Owners' handlers, run before the grid's own step. mouseDown, keyDown and wheel return true
  // when they used the event: the grid then does nothing more with it.
  std::function<bool(const GridMouse&)> onMouseDown;
  std::function<void(const GridMouse&)> onMouseMove;
  // Runs after the grid ended its drag.
  std::function<void(const GridMouse&)> onMouseUp;
  // A left double click (the second press), with the cell under the pointer.
  std::function<void(const GridMouse&)> onDoubleClick;
  std::function<bool(int vk, int modifiers)> onKeyDown;
  std::function<bool(int rows)> onWheel;

 private:
  enum class Mode { Idle, Selecting, Sizing };
  GridMouse event(GridButton button, int modifiers, int x, int y, bool doubleClick) const;
  // The column whose right edge lies less than 2 pixels from x, when y is in a fixed row; -1.
  int sizingColumnAt(int x, int y) const;
  void moveTo(int col, int row, bool extend);

  GridModel& model_;
  GridLayout& layout_;
  Mode mode_ = Mode::Idle;
  int sizingCol_ = -1;
  int sizingLeft_ = 0;
  bool hoverEdge_ = false;
};

}  // namespace ui
