// GridModelTest.cpp: cell storage under resizing, fixed counts, widths and the selection rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/grid/grid_model.h"

namespace ui {
namespace {

// Resizes, writes, clears and selects in a GridModel, then reads the result back through its
// public methods. Cell texts are built from their own column and row, so a cell that lands in the
// wrong place after a resize shows up as a wrong text and not just as a filled cell. The helpers
// build on this: one makes a model of given counts, another writes such a text and a non-null
// object link into every cell. The selection tests depend on the counts and fixed counts set
// before them, because positions are held to the limits those give.
std::string name(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

// The counts go first because the fixed counts are held to them: 9 fixed columns asked of a 3
// column model become 3.
GridModel sized(int cols, int rows, int fixedCols, int fixedRows) {
  GridModel g;
  g.setColCount(cols);
  g.setRowCount(rows);
  g.setFixedCols(fixedCols);
  g.setFixedRows(fixedRows);
  return g;
}

// The model's own address serves as the object link. It is a handy non-null pointer, and the tests
// compare it without following it.
void fill(GridModel& g) {
  for (int r = 0; r < g.rowCount(); ++r)
    for (int c = 0; c < g.colCount(); ++c) {
      g.setCell(c, r, name(c, r));
      g.setObject(c, r, &g);
    }
}

TEST(GridModel, ResizingKeepsTheCellsThatRemainAndAddsEmptyOnes) {
  struct Case {
    const char* name;
    int cols, rows;
  };
  const Case cases[] = {
      {"more columns", 8, 4}, {"fewer columns", 2, 4},  {"more rows", 5, 9},
      {"fewer rows", 5, 1},   {"both shrink", 1, 1},    {"both grow", 7, 6},
      {"no columns", 0, 4},   {"no rows", 5, 0},        {"negative counts as none", -3, -1},
  };
  // Both ways of resizing must leave the same cells, so every case runs through two separate count
  // changes and through one setSize.
  for (const bool together : {false, true})
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + (together ? ", setSize" : ", one count after the other"));
    GridModel g;
    g.setColCount(5);
    g.setRowCount(4);
    fill(g);
    if (together) {
      g.setSize(k.cols, k.rows);
    } else {
      g.setColCount(k.cols);
      g.setRowCount(k.rows);
    }
    EXPECT_EQ(g.colCount(), std::max(0, k.cols));
    EXPECT_EQ(g.rowCount(), std::max(0, k.rows));
    for (int r = 0; r < g.rowCount(); ++r)
      for (int c = 0; c < g.colCount(); ++c) {
        // A cell has its old content where it lies inside the 5 x 4 cells filled above. After
        // growing to 8 x 4, cell (6, 0) is new and must read as an empty text and a null link.
        const bool old = c < 5 && r < 4;
        EXPECT_EQ(g.cell(c, r), old ? name(c, r) : "") << c << "," << r;
        EXPECT_EQ(g.object(c, r), old ? &g : nullptr) << c << "," << r;
      }
    // Cells dropped by a shrink do not come back with a later growth.
    g.setColCount(5);
    g.setRowCount(4);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) {
        // For the case of 2 columns and 4 rows, columns 2 to 4 were dropped and must read empty at
        // 5 x 4 again, while columns 0 and 1 still have their texts. A negative count has kept
        // nothing.
        const bool kept = c < std::max(0, k.cols) && r < std::max(0, k.rows);
        EXPECT_EQ(g.cell(c, r), kept ? name(c, r) : "") << c << "," << r;
      }
  }
}

// Rows written to different lengths: the cells past a row's last written one read empty, also
// after a shrink through them and a growth again, and an emptied cell reads empty.
TEST(GridModel, RowsOfDifferentLengthsReadAsAFullGrid) {
  GridModel g;
  g.setSize(8, 3);
  g.setCell(0, 0, "a");
  g.setCell(7, 1, "b");
  g.setObject(3, 2, &g);
  g.setCell(5, 2, "");  // nothing written past the row's cells
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 8; ++c) {
      const std::string want = c == 0 && r == 0 ? "a" : c == 7 && r == 1 ? "b" : "";
      EXPECT_EQ(g.cell(c, r), want) << c << "," << r;
      EXPECT_EQ(g.object(c, r), c == 3 && r == 2 ? &g : nullptr) << c << "," << r;
    }
  // The shrink cuts off the text in column 7 of row 1 but spares the link in column 3, the last
  // column that remains.
  g.setColCount(4);
  g.setColCount(8);
  EXPECT_EQ(g.cell(7, 1), "");
  EXPECT_EQ(g.cell(0, 0), "a");
  EXPECT_EQ(g.object(3, 2), &g);
  g.setCell(0, 0, "");
  g.setObject(3, 2, nullptr);
  EXPECT_EQ(g.cell(0, 0), "");
  EXPECT_EQ(g.object(3, 2), nullptr);
}

TEST(GridModel, CellsOutsideReadEmptyAndIgnoreWrites) {
  GridModel g;
  // A new model has 5 columns and 5 rows, so index 5 is the first one outside on either axis.
  g.setCell(-1, 0, "x");
  g.setCell(5, 0, "x");
  g.setObject(0, 5, &g);
  EXPECT_EQ(g.cell(-1, 0), "");
  EXPECT_EQ(g.cell(5, 0), "");
  EXPECT_EQ(g.object(0, 5), nullptr);
  g.clearCol(9);  // no effect, no crash
  g.clearRow(-2);
}

TEST(GridModel, ClearingDropsTextsAndLinksButKeepsTheCounts) {
  GridModel g;
  // This fills the 5 x 5 cells of a new model. The checks below then look at cells hit by the
  // column, by the row and by neither.
  fill(g);
  g.clearCol(2);
  g.clearRow(3);
  EXPECT_EQ(g.cell(2, 0), "");
  EXPECT_EQ(g.object(2, 4), nullptr);
  EXPECT_EQ(g.cell(4, 3), "");
  EXPECT_EQ(g.cell(1, 1), "1,1");
  g.clear();
  EXPECT_EQ(g.cell(1, 1), "");
  EXPECT_EQ(g.object(4, 4), nullptr);
  EXPECT_EQ(g.colCount(), 5);
  EXPECT_EQ(g.rowCount(), 5);
}

// Cells moved right within a row, as a report preview moves a row under its two label columns:
// what passes the last column goes, and a row with room for them moves no cell elsewhere.
TEST(GridModel, CellsMoveRightWithinTheirRowAndRowsEndWhereTold) {
  // Here col is where the gap opens and count is how many empty cells go in. Inserting 4 at column
  // 0 moves a to 4 and b to 5, while c would land on 6, past the last column 5, and is lost.
  struct Row {
    const char* name;
    int col, count;
    std::vector<std::string> want;  // the row afterwards, every column
  } rows[] = {
      {"two before the first", 0, 2, {"", "", "a", "b", "c", ""}},
      {"one in the middle", 1, 1, {"a", "", "b", "c", "", ""}},
      {"past the last column: dropped", 0, 4, {"", "", "", "", "a", "b"}},
      {"all pushed out", 1, 6, {"a", "", "", "", "", ""}},
      {"from past the stored cells: nothing", 3, 2, {"a", "b", "c", "", "", ""}},
      {"no count: nothing", 0, 0, {"a", "b", "c", "", "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GridModel g;
    g.setSize(6, 2);
    // Room for 5 cells is just enough for the 3 stored ones plus the 2 inserted by the first case,
    // which lets that case demand that nothing is reallocated.
    g.reserveRow(1, 5);
    for (int c = 0; c < 3; ++c) g.setCell(c, 1, std::string(1, char('a' + c)));
    // The link sits on the cell with text c and has to travel with it. Where c is pushed out, no
    // cell may have the link.
    g.setObject(2, 1, &g);
    // The address is taken after the writes and before the insertion, so that the check below sees
    // whether the row's storage moved.
    const std::string* first = &g.cell(0, 1);
    g.insertCells(row.col, 1, row.count);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g.cell(c, 1), row.want[size_t(c)]) << c;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g.object(c, 1), row.want[size_t(c)] == "c" ? &g : nullptr) << c;
    if (row.count == 2 && row.col == 0) {
      EXPECT_EQ(&g.cell(0, 1), first) << "moved within its room";
    }
    // Row 0 was never written, and work on row 1 must not create stored cells in it.
    EXPECT_EQ(g.storedCols(0), 0);
  }
  GridModel g;
  g.setSize(4, 1);
  for (int c = 0; c < 4; ++c) g.setCell(c, 0, "x");
  // Truncating drops stored cells but not columns: column 1 is still inside the grid and reads
  // empty.
  g.truncateRow(0, 1);
  EXPECT_EQ(g.storedCols(0), 1);
  EXPECT_EQ(g.cell(1, 0), "");
  g.truncateRow(0, 3);  // already shorter
  EXPECT_EQ(g.storedCols(0), 1);
  g.insertCells(0, 5, 1);  // outside: no effect
  g.truncateRow(-1, 0);
}

TEST(GridModel, FixedCountsMayReachTheCountsAndFollowThemDown) {
  struct Case {
    const char* name;
    int cols, rows, fixedCols, fixedRows;  // set in this order
    int shrinkCols, shrinkRows;            // then these counts
    int wantFixedCols, wantFixedRows;
  };
  const Case cases[] = {
      {"below the counts", 6, 6, 2, 1, 6, 6, 2, 1},
      {"header rows only: all fixed", 3, 2, 3, 2, 3, 2, 3, 2},
      {"above the counts is held to them", 3, 2, 9, 7, 3, 2, 3, 2},
      {"negative is none", 3, 2, -1, -4, 3, 2, 0, 0},
      {"a shrink below the fixed counts lowers them", 6, 6, 4, 3, 2, 1, 2, 1},
      {"a shrink to nothing", 6, 6, 4, 3, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GridModel g = sized(k.cols, k.rows, k.fixedCols, k.fixedRows);
    // In the first four cases these are the counts the model already has, so they test the limits
    // on setting. The last two test the lowering: 4 fixed columns become 2 when 2 columns remain.
    g.setColCount(k.shrinkCols);
    g.setRowCount(k.shrinkRows);
    EXPECT_EQ(g.fixedCols(), k.wantFixedCols);
    EXPECT_EQ(g.fixedRows(), k.wantFixedRows);
  }
}

TEST(GridModel, TheCurrentCellIsHeldOutOfTheFixedArea) {
  struct Case {
    const char* name;
    int cols, rows, fixedCols, fixedRows;
    GridCoord asked;
    GridCoord want;
  };
  // Each axis is held by itself between its fixed count and its last index, so (0, 4) becomes (2,
  // 4). When everything is fixed that range is empty and the lower end wins, which gives (3, 2), a
  // position outside the 3 x 2 cells. Code that reads the current cell has to expect this.
  const Case cases[] = {
      {"a data cell", 6, 8, 2, 1, {3, 4}, {3, 4}},
      {"a fixed column", 6, 8, 2, 1, {0, 4}, {2, 4}},
      {"a fixed row", 6, 8, 2, 1, {3, 0}, {3, 1}},
      {"the fixed corner", 6, 8, 2, 1, {-5, -5}, {2, 1}},
      {"past the end", 6, 8, 2, 1, {9, 99}, {5, 7}},
      {"no fixed cells", 6, 8, 0, 0, {0, 0}, {0, 0}},
      {"all fixed: one past the cells", 3, 2, 3, 2, {1, 1}, {3, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GridModel g = sized(k.cols, k.rows, k.fixedCols, k.fixedRows);
    g.setCurrent(k.asked.col, k.asked.row);
    EXPECT_EQ(g.current(), k.want);
    EXPECT_EQ(g.anchor(), k.want);
    // A selection of one cell must be held to the same limits as setCurrent.
    g.setSelection({k.asked.col, k.asked.row, k.asked.col, k.asked.row});
    EXPECT_EQ(g.current(), k.want);
  }
}

TEST(GridModel, RaisingTheFixedCountsPushesTheSelectionOut) {
  GridModel g;
  g.setColCount(6);
  g.setRowCount(6);
  g.setCurrent(1, 1);
  // Column 1 becomes fixed here, so the anchor and the current cell both move to column 3. The
  // next call does the same for row 1, which goes to 2.
  g.setFixedCols(3);
  g.setFixedRows(2);
  EXPECT_EQ(g.current(), (GridCoord{3, 2}));
  EXPECT_EQ(g.anchor(), (GridCoord{3, 2}));
  // Row 2 no longer exists, but with both remaining rows fixed it is the position one past the
  // cells and stays as it is.
  g.setRowCount(2);  // all rows fixed now
  EXPECT_EQ(g.current(), (GridCoord{3, 2}));
}

TEST(GridModel, SelectionIsTheRectangleOfAnchorAndCurrent) {
  GridModel g;
  g.setColCount(8);
  g.setRowCount(8);
  g.options.rangeSelect = true;
  g.setCurrent(5, 6);
  // Extending moves the current cell and leaves the anchor at (5, 6). The selection is sorted, so
  // going up and left still gives left 2, top 3, right 5, bottom 6.
  g.extendTo(2, 3);
  EXPECT_EQ(g.selection(), (GridRect{2, 3, 5, 6}));
  EXPECT_EQ(g.anchor(), (GridCoord{5, 6}));
  // setSelection puts the anchor top-left and the current cell bottom-right, whatever the order.
  g.setSelection({6, 7, 3, 2});
  EXPECT_EQ(g.anchor(), (GridCoord{3, 2}));
  EXPECT_EQ(g.current(), (GridCoord{6, 7}));
  // Row selection widens the reported columns to 1 through 7, while rows 2 to 7 stay as selected.
  g.options.rowSelect = true;
  EXPECT_EQ(g.selection(), (GridRect{1, 2, 7, 7}));
  // Without range selection, extending just moves the cell.
  g.options.rangeSelect = false;
  g.options.rowSelect = false;
  g.extendTo(4, 4);
  EXPECT_EQ(g.selection(), (GridRect{4, 4, 4, 4}));
}

TEST(GridModel, CanSelectCellIsAskedOnEveryMoveAndMayRefuse) {
  GridModel g;
  std::vector<GridCoord> asked;
  int changes = 0;
  bool allow = true;
  g.canSelectCell = [&](int c, int r) {
    asked.push_back({c, r});
    return allow;
  };
  g.selectionChanged = [&] { ++changes; };
  EXPECT_TRUE(g.setCurrent(2, 3));
  EXPECT_TRUE(g.setCurrent(2, 3));  // asked again, nothing changed
  allow = false;
  EXPECT_FALSE(g.setCurrent(4, 4));
  EXPECT_EQ(g.current(), (GridCoord{2, 3}));
  // This succeeds although allow is still false, because setSelection bypasses the callback.
  g.setSelection({3, 3, 4, 4});  // not asked
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], (GridCoord{4, 4}));
  // The first setCurrent and setSelection count as changes. The repeated move and the refused one
  // do not.
  EXPECT_EQ(changes, 2);
}

TEST(GridModel, ColumnWidthsDefaultTo64AndMayBeZero) {
  GridModel g;
  EXPECT_EQ(g.colWidth(0), 64);
  EXPECT_EQ(g.colWidth(5), 0);  // outside
  g.setColWidth(1, 0);
  g.setColWidth(2, -7);
  g.setColWidth(3, 120);
  EXPECT_EQ(g.colWidth(1), 0);
  EXPECT_EQ(g.colWidth(2), 0);
  EXPECT_EQ(g.colWidth(3), 120);
  // Growing adds columns of the default width and leaves the widths set before alone.
  g.setColCount(7);
  EXPECT_EQ(g.colWidth(6), 64);
  // A new default replaces every single width, so the 120 of column 3 is lost, and columns added
  // later get it too.
  g.setDefaultColWidth(40);
  EXPECT_EQ(g.colWidth(3), 40);
  g.setColCount(8);
  EXPECT_EQ(g.colWidth(7), 40);
  // Unlike a column, a row cannot have zero height: the value is raised to 1.
  g.setDefaultRowHeight(0);
  EXPECT_EQ(g.rowHeight(), 1);
}

}  // namespace
}  // namespace ui
