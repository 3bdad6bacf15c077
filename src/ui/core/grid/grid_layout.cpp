// grid_layout.cpp: cell geometry, scroll limits and hit tests of the string grid.
#include "ui/core/grid/grid_layout.h"

#include <algorithm>

namespace ui {

// Converts between cells and viewport pixels and holds the scroll position. Only the viewport size
// and the top-left cell are stored; positions are summed from the model's sizes at each call, so
// they follow the model at once. The top-left cell does not, and clamp must run after a size
// change. Scrolling goes through setTopLeft, which applies the limits and tells the listeners.
void GridLayout::setViewport(int width, int height) {
  viewport_ = {std::max(0, width), std::max(0, height)};
  clamp();
}

int GridLayout::colExtent(int col) const {
  const int w = model_.colWidth(col);
  return w > 0 ? w + kLineWidth : 0;
}

int GridLayout::fixedWidth() const {
  int x = 0;
  for (int c = 0; c < model_.fixedCols(); ++c) x += colExtent(c);
  return x;
}

int GridLayout::rowsThatFit() const {
  const int room = viewport_.h - fixedHeight() + kLineWidth;  // the last line may fall outside
  // With 24-pixel rows, one of them fixed, and a height of 124, room is 100 and 4 rows fit;
  // without the spare line pixel it would be 3. The minimum of 1 keeps maxTopRow on an existing
  // row in a tiny viewport.
  return std::max(1, room / rowExtent());
}

void GridLayout::setTopLeft(int col, int row) {
  const int newCol = std::clamp(col, model_.fixedCols(), std::max(model_.fixedCols(), maxLeftCol()));
  const int newRow = std::clamp(row, model_.fixedRows(), std::max(model_.fixedRows(), maxTopRow()));
  if (newCol == leftCol_ && newRow == topRow_) return;
  leftCol_ = newCol;
  topRow_ = newRow;
  // Both indices are set by now, so a listener that asks for cell positions gets the new ones.
  if (observer_) observer_();
  if (topLeftChanged) topLeftChanged();
}

int GridLayout::maxTopRow() const {
  if (model_.rowCount() <= model_.fixedRows()) return model_.fixedRows();
  return std::max(model_.fixedRows(), model_.rowCount() - rowsThatFit());
}

int GridLayout::maxLeftCol() const {
  const int fixed = model_.fixedCols();
  if (model_.colCount() <= fixed) return fixed;
  const int room = viewport_.w - fixedWidth() + kLineWidth;
  // Starts at the last column, so one wider than the room can still be scrolled to. With five
  // columns of 64, one fixed, and a width of 200, room is 136: columns 4 and 3 take 130, column 2
  // would make 195, so the result is 3.
  int best = model_.colCount() - 1;
  int sum = 0;
  for (int c = model_.colCount() - 1; c >= fixed; --c) {
    sum += colExtent(c);
    if (sum > room) break;
    best = c;
  }
  return best;
}

int GridLayout::visibleRowCount() const {
  const int room = viewport_.h - fixedHeight() + kLineWidth;
  // Unlike rowsThatFit this may be 0, so callers that page by it need their own minimum.
  const int fit = room > 0 ? room / rowExtent() : 0;
  return std::clamp(model_.rowCount() - topRow_, 0, fit);
}

int GridLayout::visibleColCount() const {
  int x = fixedWidth();
  int n = 0;
  for (int c = leftCol_; c < model_.colCount(); ++c) {
    // Tests the width without its grid line, which may fall outside. A 0-wide column is counted
    // too.
    if (x + model_.colWidth(c) > viewport_.w) break;
    x += colExtent(c);
    ++n;
  }
  return n;
}

int GridLayout::colLeft(int col) const {
  if (col < 0 || col >= model_.colCount()) return -1;
  int x = 0;
  if (col < model_.fixedCols()) {
    for (int c = 0; c < col; ++c) x += colExtent(c);
  } else {
    if (col < leftCol_) return -1;
    x = fixedWidth();
    for (int c = leftCol_; c < col; ++c) x += colExtent(c);
  }
  return x < viewport_.w ? x : -1;
}

int GridLayout::rowTop(int row) const {
  if (row < 0 || row >= model_.rowCount()) return -1;
  int y;
  if (row < model_.fixedRows()) {
    y = row * rowExtent();
  } else {
    if (row < topRow_) return -1;
    y = fixedHeight() + (row - topRow_) * rowExtent();
  }
  return y < viewport_.h ? y : -1;
}

IRect GridLayout::cellRect(int col, int row) const {
  const int x = colLeft(col);
  const int y = rowTop(row);
  if (x < 0 || y < 0) return {};
  return {x, y, x + model_.colWidth(col), y + model_.rowHeight()};
}

GridCoord GridLayout::mouseToCell(int x, int y) const {
  GridCoord cell{-1, -1};
  if (x >= 0 && x < viewport_.w) {
    int start = 0;
    // start carries over between the two scans, so the scrolled columns begin where the fixed ones
    // end.
    auto scan = [&](int from, int to) {
      for (int c = from; c < to && cell.col < 0; ++c) {
        const int e = colExtent(c);
        if (e > 0 && x < start + e) cell.col = c;
        start += e;
      }
    };
    scan(0, model_.fixedCols());
    if (cell.col < 0) scan(leftCol_, model_.colCount());
  }
  if (y >= 0 && y < viewport_.h) {
    const int fixedH = fixedHeight();
    if (y < fixedH) {
      cell.row = y / rowExtent();
    } else {
      const int row = topRow_ + (y - fixedH) / rowExtent();
      if (row < model_.rowCount()) cell.row = row;
    }
  }
  return cell;
}

void GridLayout::ensureVisible(int col, int row) {
  int top = topRow_;
  int left = leftCol_;
  // With top 1 and 4 rows fitting, row 7 gives top 4, which shows rows 4 to 7.
  if (row >= model_.fixedRows() && row < model_.rowCount()) {
    if (row < top) top = row;
    else if (row >= top + rowsThatFit()) top = row - rowsThatFit() + 1;
  }
  if (col >= model_.fixedCols() && col < model_.colCount()) {
    if (col < left) {
      left = col;
    } else {
      // Tells whether col ends inside the viewport when from is the left column. The loop below
      // stops at col itself, even if that is too wide to fit.
      auto fits = [&](int from) {
        int x = fixedWidth();
        for (int c = from; c < col; ++c) x += colExtent(c);
        return x + model_.colWidth(col) <= viewport_.w;
      };
      while (left < col && !fits(left)) ++left;
    }
  }
  setTopLeft(left, top);
}

}  // namespace ui
