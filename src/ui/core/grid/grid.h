// grid.h: one string grid without a toolkit: its model, layout, input, font and cell painter.
#pragma once

#include <functional>

#include "ui/core/display_list.h"
#include "ui/core/font.h"
#include "ui/core/grid/grid_input.h"
#include "ui/core/grid/grid_layout.h"
#include "ui/core/grid/grid_model.h"

namespace ui {

// What a GridView shows and what its owner works on; tests drive it without a widget. The
// parts are wired here: a change of the model's sizes brings the layout's top-left cell back
// within its limits, and every change reaches `changed` (the view repaints on it).
class Grid {
 public:
  Grid();
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  GridModel model;
  GridLayout layout{model};
  GridInput input{model, layout};
  // The font of the cell texts (the class library's 8 pt "MS Sans Serif" by default).
  FontSpec font;

  // The class library's OnDrawCell: called for every painted cell with its rectangle (viewport
  // pixels, grid lines excluded), the GridDraw bits and the list to draw into, clipped to the
  // cell. With options.defaultDrawing the background and text are already in the list.
  using DrawCellFn = std::function<void(int col, int row, const IRect& rect, int state, DrawContext& ctx)>;
  DrawCellFn drawCell;

  // For the view that shows this grid.
  std::function<void(GridChange)> changed;
};

// Paints what the viewport shows: the background in clWindow, every shown cell (fixed cells
// in clBtnFace, data cells in clWindow, selected cells in clHighlight with white text), the grid
// lines, and on each cell the owner's drawCell. `focused`: the view has the keyboard focus, so
// its current cell is the focus cell (framed, or shown as selected with drawFocusSelected).
void drawGrid(const Grid& grid, const TextMetrics& metrics, bool focused, DisplayList& out);

}  // namespace ui
