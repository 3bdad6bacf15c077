// grid_model.h: the cells, sizes, options and selection of a string grid, without a toolkit.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/grid/grid_types.h"

namespace ui {

// A string grid as the class library has one: colCount x rowCount cells, of which the first
// fixedRows rows and fixedCols columns are fixed (headers that never scroll and are never
// current). Every cell holds a text and an object pointer that the grid does not own: owners
// keep their records alive while cells point at them, and clear the cells before freeing them.
// Indices are (col, row), as the class library's Cells[ACol][ARow].
//
// The selection is the rectangle spanned by the anchor and the current cell. Both always lie in
// the data area (the non-fixed cells); a grid without data cells keeps them at (fixedCols,
// fixedRows), one past its cells, and then selects nothing real.
class GridModel {
 public:
  // 5 x 5 cells with 1 fixed row and 1 fixed column, columns 64 and rows 24 pixels, as a new
  // grid of the class library.
  GridModel();

  int colCount() const { return colCount_; }
  int rowCount() const { return rowCount_; }
  // Below 0 counts as 0. Growing adds empty cells (new columns take the default width);
  // shrinking drops the cells beyond, and fixed counts above the new count come down to it.
  void setColCount(int n);
  void setRowCount(int n);
  // Both at once, moving the kept cells a single time (a wide and long grid would otherwise be
  // copied whole twice).
  void setSize(int cols, int rows);
  int fixedCols() const { return fixedCols_; }
  int fixedRows() const { return fixedRows_; }
  // Held to 0..count: a grid may be all fixed (a report with header rows only).
  void setFixedCols(int n);
  void setFixedRows(int n);

  // Outside the grid a cell reads as an empty text and a null object, and writes are ignored.
  const std::string& cell(int col, int row) const;
  void setCell(int col, int row, std::string text);
  void* object(int col, int row) const;
  void setObject(int col, int row, void* object);
  // The columns of the row that hold a cell written to since the row was last cleared: the
  // cells from there on read empty. 0 outside the grid.
  int storedCols(int row) const {
    return row >= 0 && row < rowCount_ ? std::min(int(rows_[size_t(row)].size()), colCount_) : 0;
  }
  // Texts emptied and objects dropped (never freed); the counts stay.
  void clearCol(int col);
  void clearRow(int row);
  // Room for cols cells in the row, so that writing them or moving them right (insertCells)
  // moves no cell: a row of a million cells moved costs twice its room while it moves.
  void reserveRow(int row, int cols);
  // count empty cells put in before (col, row): the row's cells from col on move right, and
  // those pushed past the column count are dropped. Nothing when the row stores nothing from col.
  void insertCells(int col, int row, int count);
  // The row's cells from col on read empty (its stored cells end before col).
  void truncateRow(int row, int col);
  void clear();

  // 0 outside the columns. A width below 0 is taken as 0: such a column is not painted and
  // takes no room, but it is still copied and saved.
  int colWidth(int col) const;
  void setColWidth(int col, int width);
  int defaultColWidth() const { return defaultColWidth_; }
  // Also gives every existing column this width, as the class library does.
  void setDefaultColWidth(int width);
  // Every row has this height (at least 1).
  int rowHeight() const { return rowHeight_; }
  void setDefaultRowHeight(int height);

  GridOptions options;

  GridCoord current() const { return current_; }
  GridCoord anchor() const { return anchor_; }
  // Anchor and current cell normalised; with rowSelect it spans every data column.
  GridRect selection() const;
  // Makes the cell current and collapses the selection onto it. The cell is first held to the
  // data area; canSelectCell is then asked (also when the cell is already current) and may
  // refuse, which changes nothing and returns false.
  bool setCurrent(int col, int row);
  // Moves the current cell and keeps the anchor, so the selection grows or shrinks to it; the
  // same as setCurrent without rangeSelect. canSelectCell is asked as for setCurrent.
  bool extendTo(int col, int row);
  // The anchor goes to the top-left cell and the current cell to the bottom-right one, each
  // held to the data area. canSelectCell is not asked (as the class library's Selection).
  void setSelection(const GridRect& rect);

  // The text of a cell no write has stored (null: empty), for an owner whose cells follow a rule
  // and would cost more stored than the data they come from. Stored cells come first.
  std::function<const std::string*(int col, int row)> cellSource;

  // The class library's OnSelectCell: asked before the current cell moves; false refuses.
  std::function<bool(int col, int row)> canSelectCell;
  // After the selection or the current cell changed.
  std::function<void()> selectionChanged;

  // The one listener of every change, for the Grid that holds this model (its layout and view).
  // Owners use the callbacks above.
  void setObserver(std::function<void(GridChange)> observer) { observer_ = std::move(observer); }

 private:
  struct Cell {
    std::string text;
    void* object = nullptr;
  };
  bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_; }
  // The stored cell, or null when the row holds nothing that far (it reads empty).
  const Cell* find(int col, int row) const {
    const std::vector<Cell>& cells = rows_[size_t(row)];
    return size_t(col) < cells.size() ? &cells[size_t(col)] : nullptr;
  }
  // The cell, stored from now on (the row grows to it).
  Cell& store(int col, int row);
  GridCoord held(int col, int row) const;
  bool moveCurrent(int col, int row, bool moveAnchor);
  void reholdSelection();
  void notify(GridChange change) const;

  int colCount_ = 0;
  int rowCount_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
  int defaultColWidth_ = 64;
  int rowHeight_ = 24;
  // Each row holds its cells up to the last one written; the cells past them are empty. A wide
  // grid with mostly short rows (a report of several layouts) then costs what its rows hold.
  std::vector<std::vector<Cell>> rows_;
  std::vector<int> widths_;
  GridCoord current_{1, 1};
  GridCoord anchor_{1, 1};
  std::function<void(GridChange)> observer_;
};

}  // namespace ui
