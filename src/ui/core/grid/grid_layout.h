// grid_layout.h: where the cells of a string grid lie in a viewport, and which part is scrolled in.
#pragma once

#include <functional>

#include "ui/core/geometry.h"
#include "ui/core/grid/grid_model.h"

namespace ui {

// The fixed columns start at x = 0 and the fixed rows at y = 0; after them come the scrolled
// cells from leftCol and topRow. Each column takes its width plus a 1-pixel grid line on its
// right (a 0-wide column takes nothing), each row its height plus the line below it. A point on
// a grid line belongs to the cell left of or above it.
class GridLayout {
 public:
  static constexpr int kLineWidth = 1;

  explicit GridLayout(const GridModel& model)
      : model_(model), topRow_(model.fixedRows()), leftCol_(model.fixedCols()) {}

  // Viewport size in pixels (the view's area without its scroll bars). Keeps the top-left cell
  // within its limits.
  void setViewport(int width, int height);
  ISize viewport() const { return viewport_; }

  // The first scrolled row and column, at least the fixed counts.
  int topRow() const { return topRow_; }
  int leftCol() const { return leftCol_; }
  // Held to fixed count..maxTopRow / maxLeftCol; topLeftChanged runs once when either moved.
  void setTopRow(int row) { setTopLeft(leftCol_, row); }
  void setLeftCol(int col) { setTopLeft(col, topRow_); }
  void setTopLeft(int col, int row);
  // The largest top row (left column) that still leaves the last row (column) fully visible;
  // the fixed count when everything fits or there is nothing to scroll.
  int maxTopRow() const;
  int maxLeftCol() const;
  // Scrolled rows (columns) fully visible from the top row (left column); may be 0.
  int visibleRowCount() const;
  int visibleColCount() const;

  // The cell's rectangle in viewport pixels, without its grid lines, when the cell is shown
  // (fixed, or scrolled in, possibly cut by the viewport's edge); an empty {0,0,0,0} otherwise.
  // A 0-wide column gives a rectangle of width 0.
  IRect cellRect(int col, int row) const;
  // The left pixel of a shown column and the top pixel of a shown row; -1 when not shown.
  int colLeft(int col) const;
  int rowTop(int row) const;
  // The cell under a viewport point; -1 on each axis where the point lies outside the cells.
  GridCoord mouseToCell(int x, int y) const;
  // Scrolls the least needed for the cell to be fully visible (as far as the viewport allows);
  // fixed cells and cells outside the grid are left alone.
  void ensureVisible(int col, int row);
  // Brings the top-left cell back within its limits after the model's sizes changed.
  void clamp() { setTopLeft(leftCol_, topRow_); }

  // The class library's OnTopLeftChanged, for owners (an in-place editor following its cell).
  std::function<void()> topLeftChanged;
  // The one listener for the Grid that holds this layout.
  void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 private:
  int colExtent(int col) const;
  int rowExtent() const { return model_.rowHeight() + kLineWidth; }
  int fixedWidth() const;
  int fixedHeight() const { return model_.fixedRows() * rowExtent(); }
  // Scrolled rows that fit fully below the fixed rows; at least 1.
  int rowsThatFit() const;

  const GridModel& model_;
  ISize viewport_;
  int topRow_;
  int leftCol_;
  std::function<void()> observer_;
};

}  // namespace ui
