// GridLayoutTest.cpp: cell rectangles, hit tests, scroll limits and scrolling into view.
#include <gtest/gtest.h>

#include "ui/core/grid/grid.h"

namespace ui {
namespace {

// 10 columns of 50 px (51 with the line), 30 rows of 18 px (19), 2 fixed columns and 1 fixed
// row, in a 300 x 200 viewport: the fixed block is 102 x 19 px, 3 scrolled columns and 9
// scrolled rows fit fully.
struct GridLayoutFixture {
  Grid grid;
  GridLayoutFixture() {
    grid.model.setColCount(10);
    grid.model.setRowCount(30);
    grid.model.setFixedCols(2);
    grid.model.setFixedRows(1);
    grid.model.setDefaultColWidth(50);
    grid.model.setDefaultRowHeight(18);
    grid.layout.setViewport(300, 200);
  }
};

TEST(GridLayout, LimitsAndVisibleCounts) {
  GridLayoutFixture f;
  const GridLayout& l = f.grid.layout;
  // Rows 21 to 29 take 9 * 19 = 171 px, which with the 19 px fixed row is 190 of the 200 px. A
  // tenth row would need 209, so 21 is the first top row that still shows the last row in full.
  EXPECT_EQ(l.maxTopRow(), 21);
  // Columns 7 to 9 end at 102 + 3 * 51 = 255 px, while a fourth scrolled column would end at 306,
  // past the 300 px width.
  EXPECT_EQ(l.maxLeftCol(), 7);
  EXPECT_EQ(l.visibleRowCount(), 9);
  EXPECT_EQ(l.visibleColCount(), 3);
  f.grid.layout.setTopLeft(7, 25);  // held to the limits
  EXPECT_EQ(l.topRow(), 21);
  EXPECT_EQ(l.leftCol(), 7);
  EXPECT_EQ(l.visibleRowCount(), 9);
  // Fixed cells do not scroll, so the lowest top-left is the first cell after them, column 2 and
  // row 1.
  f.grid.layout.setTopLeft(0, 0);
  EXPECT_EQ(l.topRow(), 1);
  EXPECT_EQ(l.leftCol(), 2);
}

TEST(GridLayout, CellRectAndMouseToCellAfterScrolling) {
  GridLayoutFixture f;
  f.grid.layout.setTopLeft(4, 10);
  struct Case {
    const char* name;
    int col, row;
    IRect want;
  };
  // From here a scrolled column c starts at x = 102 + (c - 4) * 51 and a scrolled row r at y = 19
  // + (r - 10) * 19. The far edges leave out the grid line, so cell (5, 11) is 153 to 203 by 38 to
  // 56. A cell cut by the viewport keeps its full size, and one that is wholly out of view gives
  // an empty rectangle.
  const Case rects[] = {
      {"fixed corner", 0, 0, {0, 0, 50, 18}},
      {"second fixed column", 1, 0, {51, 0, 101, 18}},
      {"fixed row over the left column", 4, 0, {102, 0, 152, 18}},
      {"fixed column beside the top row", 1, 10, {51, 19, 101, 37}},
      {"first scrolled cell", 4, 10, {102, 19, 152, 37}},
      {"next scrolled cell", 5, 11, {153, 38, 203, 56}},
      {"cut by the right edge", 7, 10, {255, 19, 305, 37}},
      {"cut by the bottom edge", 4, 19, {102, 190, 152, 208}},
      {"scrolled out left", 3, 10, {}},
      {"scrolled out above", 4, 9, {}},
      {"past the right edge", 8, 10, {}},
      {"past the bottom edge", 4, 20, {}},
      {"outside the grid", 10, 0, {}},
  };
  for (const Case& k : rects) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(f.grid.layout.cellRect(k.col, k.row), k.want);
  }
  struct Hit {
    const char* name;
    int x, y;
    GridCoord want;
  };
  // Column and row are looked up independently: a point off one axis gives -1 for that axis and
  // still the right index for the other. At (299, 199) column 7 starts at 255 and row 19 at 190,
  // so both are hit though neither fits fully.
  const Hit hits[] = {
      {"corner", 0, 0, {0, 0}},
      {"a grid line belongs to the cell before it", 50, 18, {0, 0}},
      {"just past the line", 51, 19, {1, 10}},
      {"first scrolled cell", 102, 19, {4, 10}},
      {"last pixel, partly shown cell", 299, 199, {7, 19}},
      {"left of the viewport", -1, 5, {-1, 0}},
      {"right of the viewport", 300, 5, {-1, 0}},
      {"below the viewport", 5, 200, {0, -1}},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.name);
    EXPECT_EQ(f.grid.layout.mouseToCell(h.x, h.y), h.want);
  }
}

TEST(GridLayout, PointsPastTheLastCellAndZeroWidthColumnsHitNothing) {
  Grid grid;
  grid.model.setColCount(3);
  grid.model.setRowCount(3);
  grid.model.setDefaultColWidth(40);
  grid.model.setDefaultRowHeight(18);
  // This comes after setDefaultColWidth, which overwrites the widths of single columns.
  grid.model.setColWidth(1, 0);
  grid.layout.setViewport(400, 400);
  EXPECT_EQ(grid.layout.mouseToCell(41, 0), (GridCoord{2, 0}));  // column 1 takes no room
  EXPECT_EQ(grid.layout.cellRect(1, 0), (IRect{41, 0, 41, 18}));
  // A zero width column has no grid line either, so the columns end at 2 * 41 = 82 and the rows at
  // 3 * 19 = 57. This is the first point past both.
  EXPECT_EQ(grid.layout.mouseToCell(82, 57), (GridCoord{-1, -1}));
}

TEST(GridLayout, EnsureVisibleScrollsTheLeastNeeded) {
  struct Case {
    const char* name;
    GridCoord from;  // top-left before (col, row)
    GridCoord cell;
    GridCoord want;
  };
  // The wanted values follow from 3 full columns and 9 full rows: row 15 is last when the top row
  // is 15 - 9 + 1 = 7, and column 9 is last when the left column is 7.
  const Case cases[] = {
      {"already visible", {2, 1}, {3, 5}, {2, 1}},
      {"below: becomes the last full row", {2, 1}, {3, 15}, {2, 7}},
      {"above: becomes the top row", {2, 10}, {3, 4}, {2, 4}},
      {"right: becomes the last full column", {2, 1}, {9, 1}, {7, 1}},
      {"left: becomes the left column", {6, 1}, {3, 1}, {3, 1}},
      {"the far corner", {2, 1}, {9, 29}, {7, 21}},
      {"a fixed cell changes nothing", {5, 8}, {0, 0}, {5, 8}},
      {"outside the grid changes nothing", {5, 8}, {12, 40}, {5, 8}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GridLayoutFixture f;
    f.grid.layout.setTopLeft(k.from.col, k.from.row);
    f.grid.layout.ensureVisible(k.cell.col, k.cell.row);
    EXPECT_EQ((GridCoord{f.grid.layout.leftCol(), f.grid.layout.topRow()}), k.want);
  }
}

TEST(GridLayout, TopLeftChangedRunsOnceWhenTheViewMovesAlsoFromAShrink) {
  GridLayoutFixture f;
  int calls = 0;
  f.grid.layout.topLeftChanged = [&] { ++calls; };
  f.grid.layout.setTopLeft(5, 12);
  EXPECT_EQ(calls, 1);
  f.grid.layout.setTopLeft(5, 12);
  f.grid.layout.setTopRow(99);  // held to 21
  EXPECT_EQ(calls, 2);
  f.grid.layout.setTopRow(21);
  EXPECT_EQ(calls, 2);
  // With 9 scrolled rows in view the limit is 12 - 9 = 3. The layout must follow the model's count
  // by itself here, as no layout method is called.
  f.grid.model.setRowCount(12);  // max top row is now 3
  EXPECT_EQ(f.grid.layout.topRow(), 3);
  EXPECT_EQ(calls, 3);
  // Left column and top row both move back, from 5 to 2 and from 3 to 1, yet the callback runs
  // once for the two.
  f.grid.layout.setViewport(2000, 2000);  // everything fits
  EXPECT_EQ(f.grid.layout.topRow(), 1);
  EXPECT_EQ(f.grid.layout.leftCol(), 2);
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace ui
