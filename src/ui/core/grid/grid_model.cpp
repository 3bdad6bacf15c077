// grid_model.cpp: cell storage, sizes and the selection rules of the string grid.
#include "ui/core/grid/grid_model.h"

#include <algorithm>

namespace ui {

namespace {
// An index held to the data cells of one axis; without data cells, the first index past the
// fixed ones.
int holdIndex(int value, int fixed, int count) {
  if (count <= fixed) return fixed;
  return std::clamp(value, fixed, count - 1);
}
}  // namespace

GridModel::GridModel()
    : colCount_(5), rowCount_(5), fixedCols_(1), fixedRows_(1), cells_(25), widths_(5, defaultColWidth_) {}

void GridModel::setColCount(int n) {
  n = std::max(0, n);
  if (n == colCount_) return;
  std::vector<Cell> cells(size_t(n) * size_t(rowCount_));
  const int keep = std::min(n, colCount_);
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < keep; ++c) cells[size_t(r) * size_t(n) + size_t(c)] = std::move(at(c, r));
  cells_ = std::move(cells);
  widths_.resize(size_t(n), defaultColWidth_);
  colCount_ = n;
  fixedCols_ = std::min(fixedCols_, n);
  reholdSelection();
  notify(GridChange::Structure);
}

void GridModel::setSize(int cols, int rows) {
  cols = std::max(0, cols);
  rows = std::max(0, rows);
  if (cols == colCount_) {
    setRowCount(rows);
    return;
  }
  std::vector<Cell> cells(size_t(cols) * size_t(rows));
  const int keepCols = std::min(cols, colCount_);
  const int keepRows = std::min(rows, rowCount_);
  for (int r = 0; r < keepRows; ++r)
    for (int c = 0; c < keepCols; ++c) cells[size_t(r) * size_t(cols) + size_t(c)] = std::move(at(c, r));
  cells_ = std::move(cells);
  widths_.resize(size_t(cols), defaultColWidth_);
  colCount_ = cols;
  rowCount_ = rows;
  fixedCols_ = std::min(fixedCols_, cols);
  fixedRows_ = std::min(fixedRows_, rows);
  reholdSelection();
  notify(GridChange::Structure);
}

void GridModel::setRowCount(int n) {
  n = std::max(0, n);
  if (n == rowCount_) return;
  cells_.resize(size_t(n) * size_t(colCount_));
  rowCount_ = n;
  fixedRows_ = std::min(fixedRows_, n);
  reholdSelection();
  notify(GridChange::Structure);
}

void GridModel::setFixedCols(int n) {
  n = std::clamp(n, 0, colCount_);
  if (n == fixedCols_) return;
  fixedCols_ = n;
  reholdSelection();
  notify(GridChange::Structure);
}

void GridModel::setFixedRows(int n) {
  n = std::clamp(n, 0, rowCount_);
  if (n == fixedRows_) return;
  fixedRows_ = n;
  reholdSelection();
  notify(GridChange::Structure);
}

const std::string& GridModel::cell(int col, int row) const {
  static const std::string none;
  return inside(col, row) ? at(col, row).text : none;
}

void GridModel::setCell(int col, int row, std::string text) {
  if (!inside(col, row)) return;
  at(col, row).text = std::move(text);
  notify(GridChange::Content);
}

void* GridModel::object(int col, int row) const { return inside(col, row) ? at(col, row).object : nullptr; }

void GridModel::setObject(int col, int row, void* object) {
  if (!inside(col, row)) return;
  at(col, row).object = object;
  notify(GridChange::Content);
}

void GridModel::clearCol(int col) {
  if (col < 0 || col >= colCount_) return;
  for (int r = 0; r < rowCount_; ++r) at(col, r) = Cell{};
  notify(GridChange::Content);
}

void GridModel::clearRow(int row) {
  if (row < 0 || row >= rowCount_) return;
  for (int c = 0; c < colCount_; ++c) at(c, row) = Cell{};
  notify(GridChange::Content);
}

void GridModel::clear() {
  for (Cell& c : cells_) c = Cell{};
  notify(GridChange::Content);
}

int GridModel::colWidth(int col) const { return col >= 0 && col < colCount_ ? widths_[size_t(col)] : 0; }

void GridModel::setColWidth(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  width = std::max(0, width);
  if (widths_[size_t(col)] == width) return;
  widths_[size_t(col)] = width;
  notify(GridChange::Structure);
}

void GridModel::setDefaultColWidth(int width) {
  defaultColWidth_ = std::max(0, width);
  std::fill(widths_.begin(), widths_.end(), defaultColWidth_);
  notify(GridChange::Structure);
}

void GridModel::setDefaultRowHeight(int height) {
  height = std::max(1, height);
  if (height == rowHeight_) return;
  rowHeight_ = height;
  notify(GridChange::Structure);
}

GridRect GridModel::selection() const {
  GridRect r{std::min(anchor_.col, current_.col), std::min(anchor_.row, current_.row),
             std::max(anchor_.col, current_.col), std::max(anchor_.row, current_.row)};
  if (options.rowSelect) {
    r.left = fixedCols_;
    r.right = std::max(fixedCols_, colCount_ - 1);
  }
  return r;
}

GridCoord GridModel::held(int col, int row) const {
  return {holdIndex(col, fixedCols_, colCount_), holdIndex(row, fixedRows_, rowCount_)};
}

bool GridModel::moveCurrent(int col, int row, bool moveAnchor) {
  const GridCoord to = held(col, row);
  if (canSelectCell && !canSelectCell(to.col, to.row)) return false;
  const GridCoord newAnchor = moveAnchor || !options.rangeSelect ? to : anchor_;
  if (to == current_ && newAnchor == anchor_) return true;
  current_ = to;
  anchor_ = newAnchor;
  notify(GridChange::Selection);
  if (selectionChanged) selectionChanged();
  return true;
}

bool GridModel::setCurrent(int col, int row) { return moveCurrent(col, row, true); }

bool GridModel::extendTo(int col, int row) { return moveCurrent(col, row, false); }

void GridModel::setSelection(const GridRect& rect) {
  const GridCoord a = held(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom));
  const GridCoord c = held(std::max(rect.left, rect.right), std::max(rect.top, rect.bottom));
  if (a == anchor_ && c == current_) return;
  anchor_ = a;
  current_ = c;
  notify(GridChange::Selection);
  if (selectionChanged) selectionChanged();
}

void GridModel::reholdSelection() {
  current_ = held(current_.col, current_.row);
  anchor_ = held(anchor_.col, anchor_.row);
}

void GridModel::notify(GridChange change) const {
  if (observer_) observer_(change);
}

}  // namespace ui
