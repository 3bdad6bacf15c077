// grid_model.cpp: cell storage, sizes and the selection rules of the string grid.
#include "ui/core/grid/grid_model.h"

#include <algorithm>

namespace ui {

namespace {
// Rows 0..n-1 stored. Rows dropped stay in the store, emptied, and keep their room for a later
// growth, so a report rebuilt in the same grid does not allocate its rows again; rows past the
// row count are always empty.
template <class Rows>
void ResizeRows(Rows& rows, int count, int n) {
  for (int r = n; r < count; ++r) rows[size_t(r)].clear();
  if (rows.size() < size_t(n)) rows.resize(size_t(n));
}

// An index held to the data cells of one axis; without data cells, the first index past the
// fixed ones.
int holdIndex(int value, int fixed, int count) {
  if (count <= fixed) return fixed;
  return std::clamp(value, fixed, count - 1);
}
}  // namespace

GridModel::GridModel()
    : colCount_(5), rowCount_(5), fixedCols_(1), fixedRows_(1), rows_(5), widths_(5, defaultColWidth_) {}

GridModel::Cell& GridModel::store(int col, int row) {
  std::vector<Cell>& cells = rows_[size_t(row)];
  if (cells.size() <= size_t(col)) {
    // A row doubles its room (up to the column count), since growing it to each new cell moved
    // all its cells every time. It starts at what it holds: a long report of one-cell rows
    // would otherwise hold room for the grid's width in every row.
    if (cells.capacity() <= size_t(col)) {
      const size_t doubled = std::min(2 * cells.capacity(), size_t(colCount_));
      cells.reserve(std::max(size_t(col) + 1, doubled));
    }
    cells.resize(size_t(col) + 1);
  }
  return cells[size_t(col)];
}

void GridModel::setColCount(int n) {
  n = std::max(0, n);
  if (n == colCount_) return;
  if (n < colCount_)
    for (std::vector<Cell>& cells : rows_)
      if (cells.size() > size_t(n)) cells.resize(size_t(n));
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
  ResizeRows(rows_, rowCount_, rows);
  if (cols < colCount_)
    for (std::vector<Cell>& cells : rows_)
      if (cells.size() > size_t(cols)) cells.resize(size_t(cols));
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
  ResizeRows(rows_, rowCount_, n);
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
  if (!inside(col, row)) return none;
  if (const Cell* c = find(col, row)) return c->text;
  if (cellSource)
    if (const std::string* text = cellSource(col, row)) return *text;
  return none;
}

void GridModel::setCell(int col, int row, std::string text) {
  if (!inside(col, row)) return;
  // An empty text past the row's stored cells changes nothing that can be read.
  if (!text.empty() || find(col, row)) store(col, row).text = std::move(text);
  notify(GridChange::Content);
}

void* GridModel::object(int col, int row) const {
  const Cell* c = inside(col, row) ? find(col, row) : nullptr;
  return c ? c->object : nullptr;
}

void GridModel::setObject(int col, int row, void* object) {
  if (!inside(col, row)) return;
  if (object || find(col, row)) store(col, row).object = object;
  notify(GridChange::Content);
}

void GridModel::clearCol(int col) {
  if (col < 0 || col >= colCount_) return;
  for (std::vector<Cell>& cells : rows_)
    if (size_t(col) < cells.size()) cells[size_t(col)] = Cell{};
  notify(GridChange::Content);
}

void GridModel::clearRow(int row) {
  if (row < 0 || row >= rowCount_) return;
  rows_[size_t(row)].clear();
  notify(GridChange::Content);
}

void GridModel::reserveRow(int row, int cols) {
  if (row < 0 || row >= rowCount_) return;
  rows_[size_t(row)].reserve(size_t(std::max(cols, 0)));
}

void GridModel::insertCells(int col, int row, int count) {
  if (row < 0 || row >= rowCount_ || col < 0 || count <= 0) return;
  std::vector<Cell>& cells = rows_[size_t(row)];
  if (size_t(col) >= cells.size()) return;
  // What is pushed past the last column goes first, so that the row grows no further than it must.
  const size_t room = size_t(colCount_);
  const size_t kept = room > size_t(count) ? room - size_t(count) : 0;
  if (kept <= size_t(col)) {
    cells.resize(size_t(col));
  } else {
    if (cells.size() > kept) cells.resize(kept);
    if (cells.capacity() < cells.size() + size_t(count)) cells.reserve(cells.size() + size_t(count));
    cells.insert(cells.begin() + col, size_t(count), Cell{});
  }
  notify(GridChange::Content);
}

void GridModel::truncateRow(int row, int col) {
  if (row < 0 || row >= rowCount_ || col < 0) return;
  std::vector<Cell>& cells = rows_[size_t(row)];
  if (cells.size() > size_t(col)) cells.resize(size_t(col));
  notify(GridChange::Content);
}

void GridModel::clear() {
  for (std::vector<Cell>& cells : rows_) cells.clear();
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
