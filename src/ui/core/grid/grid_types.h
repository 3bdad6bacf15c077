// grid_types.h: cell coordinates, cell blocks, options and event records of the string grid.
#pragma once

namespace ui {

// A cell as (column, row); -1 on an axis means "outside the cells".
struct GridCoord {
  int col = 0;
  int row = 0;
  friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

// A block of cells, inclusive on every side, as the class library's TGridRect: {2, 1, 2, 1} is
// the single cell (2, 1). Not to be confused with IRect, whose right and bottom are exclusive.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

// The class library's grid options that change behaviour here. Grid lines are always drawn.
struct GridOptions {
  bool rangeSelect = false;        // Shift and drags select a block; otherwise one cell
  bool rowSelect = false;          // the selection spans every data column of its rows
  bool tabs = false;               // Tab and Shift+Tab move between cells instead of focus
  bool colSizing = false;          // a press on a column's right edge in a fixed row drags its width
  bool drawFocusSelected = false;  // the focus cell shows as selected, not framed
  bool thumbTracking = false;      // the view scrolls while a scroll-bar thumb is dragged
  bool defaultDrawing = true;      // background and text are drawn before the owner's drawCell
};

// Cell states handed to drawCell (bits).
namespace GridDraw {
constexpr int Selected = 1;
constexpr int Focused = 2;  // the current cell of a view that has the keyboard focus
constexpr int Fixed = 4;
}  // namespace GridDraw

enum class GridButton { None, Left, Right, Middle };

// A mouse event on the grid: viewport pixels, the cell under them (-1 per axis outside the
// cells) and the ui::Mod bits.
struct GridMouse {
  GridButton button = GridButton::None;
  int modifiers = 0;
  int x = 0;
  int y = 0;
  GridCoord cell{-1, -1};
  bool doubleClick = false;
};

// What changed, for the view that repaints: texts and objects, the selection, counts, fixed
// counts or sizes (the scroll limits move), or the top-left cell.
enum class GridChange { Content, Selection, Structure, TopLeft };

}  // namespace ui
