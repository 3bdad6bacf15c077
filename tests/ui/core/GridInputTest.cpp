// GridInputTest.cpp: the grid's key table, mouse selection, column sizing and wheel.
#include <gtest/gtest.h>

#include "ui/core/app_message.h"
#include "ui/core/grid/grid.h"

namespace ui {
namespace {

// 6 columns of 40 px, 8 rows of 18 px, 1 fixed row and column, in a viewport where exactly 2
// scrolled columns and 3 scrolled rows fit.
struct GridInputFixture {
  // Drives the grid's input side with key codes and pixel positions, and reads the result from the
  // model (current cell and anchor) and the layout (left column and top row). These parts are
  // joined in one Grid, so a key may change the selection, the view or both. Table cases each
  // build a fresh fixture, set options and start position, and then send their events. The anchor
  // follows the current cell except when a move extends the selection. An owner's key, press or
  // wheel handler runs before the grid's own reaction and stops it by returning true.
  Grid grid;
  GridInputFixture() {
    grid.model.setColCount(6);
    grid.model.setRowCount(8);
    grid.model.setDefaultColWidth(40);
    grid.model.setDefaultRowHeight(18);
    // Each cell is followed by a one-pixel line: 41 is the fixed column and 81 is two columns of
    // 41 less the last line; 19 is the fixed row and 56 is three rows of 19 less the last line.
    // The left column can thus go up to 4 and the top row up to 5.
    grid.layout.setViewport(41 + 81, 19 + 56);
  }
  GridCoord topLeft() const { return {grid.layout.leftCol(), grid.layout.topRow()}; }
};

struct Opt {
  // The cases fill this by position: {true} is range selection, {false, true} row selection and
  // {false, false, true} tabs.
  bool range = false, rowSelect = false, tabs = false;
};

TEST(GridInput, KeyTable) {
  constexpr int S = Mod::Shift, C = Mod::Ctrl, A = Mod::Alt;
  struct Case {
    const char* name;
    Opt opt;
    GridCoord start;    // current cell
    GridCoord startTL;  // (left column, top row)
    int vk, mods;
    // Tells whether the grid consumed the key, not whether anything moved: Down on the last row is
    // handled with no change, while Tab without the tabs option is left to others.
    bool handled;
    GridCoord current, anchor, topLeft;
  };
  // A page is what fits beside the fixed cells, 3 rows or 2 columns, and paging moves cell and
  // view together. Page Down from row 4 with top row 3 gives row 7, while the top stops at 5, not
  // 6, the last one that fills the view. Plain moves scroll only as far as needed to show the
  // cell: Down from row 5 under top row 3 needs row 6, so the top becomes 4. With Ctrl, Up and
  // Down scroll the view and leave the cell.
  const Case cases[] = {
      {"Down", {}, {3, 4}, {2, 3}, Vk::Down, 0, true, {3, 5}, {3, 5}, {2, 3}},
      {"Down scrolls the row in", {}, {3, 5}, {2, 3}, Vk::Down, 0, true, {3, 6}, {3, 6}, {2, 4}},
      {"Down on the last row", {}, {3, 7}, {2, 5}, Vk::Down, 0, true, {3, 7}, {3, 7}, {2, 5}},
      {"Up on the first data row", {}, {3, 1}, {2, 1}, Vk::Up, 0, true, {3, 1}, {3, 1}, {2, 1}},
      {"Shift+Down extends with range selection", {true}, {3, 4}, {2, 3}, Vk::Down, S, true, {3, 5}, {3, 4}, {2, 3}},
      {"Shift+Down without range selection moves", {}, {3, 4}, {2, 3}, Vk::Down, S, true, {3, 5}, {3, 5}, {2, 3}},
      {"Ctrl+Down scrolls only", {}, {3, 4}, {2, 3}, Vk::Down, C, true, {3, 4}, {3, 4}, {2, 4}},
      {"Ctrl+Up at the top", {}, {3, 4}, {2, 1}, Vk::Up, C, true, {3, 4}, {3, 4}, {2, 1}},
      {"Right scrolls the column in", {}, {3, 4}, {2, 3}, Vk::Right, 0, true, {4, 4}, {4, 4}, {3, 3}},
      {"Right on the last column", {}, {5, 4}, {4, 3}, Vk::Right, 0, true, {5, 4}, {5, 4}, {4, 3}},
      {"Left on the first data column", {}, {1, 4}, {1, 3}, Vk::Left, 0, true, {1, 4}, {1, 4}, {1, 3}},
      {"Shift+Left extends", {true}, {3, 4}, {2, 3}, Vk::Left, S, true, {2, 4}, {3, 4}, {2, 3}},
      {"Ctrl+Right moves cell and view a page of columns", {}, {1, 4}, {1, 3}, Vk::Right, C, true, {3, 4}, {3, 4}, {3, 3}},
      {"Ctrl+Left at the left edge", {}, {2, 4}, {1, 3}, Vk::Left, C, true, {1, 4}, {1, 4}, {1, 3}},
      {"row select: Right scrolls", {false, true}, {3, 4}, {1, 3}, Vk::Right, 0, true, {3, 4}, {3, 4}, {2, 3}},
      {"row select: Ctrl+Right does nothing", {false, true}, {3, 4}, {1, 3}, Vk::Right, C, true, {3, 4}, {3, 4}, {1, 3}},
      {"Page Down", {}, {3, 2}, {2, 1}, Vk::Next, 0, true, {3, 5}, {3, 5}, {2, 4}},
      {"Page Down near the end", {}, {3, 4}, {2, 3}, Vk::Next, 0, true, {3, 7}, {3, 7}, {2, 5}},
      {"Page Down on the last row", {}, {3, 7}, {2, 5}, Vk::Next, 0, true, {3, 7}, {3, 7}, {2, 5}},
      {"Page Up", {}, {3, 6}, {2, 5}, Vk::Prior, 0, true, {3, 3}, {3, 3}, {2, 2}},
      {"Page Up near the top", {}, {3, 4}, {2, 3}, Vk::Prior, 0, true, {3, 1}, {3, 1}, {2, 1}},
      {"Shift+Page Down extends", {true}, {3, 2}, {2, 1}, Vk::Next, S, true, {3, 5}, {3, 2}, {2, 4}},
      {"Ctrl+Page Up: the top row", {}, {3, 5}, {2, 3}, Vk::Prior, C, true, {3, 3}, {3, 3}, {2, 3}},
      {"Ctrl+Page Down: the last full row", {}, {3, 3}, {2, 3}, Vk::Next, C, true, {3, 5}, {3, 5}, {2, 3}},
      {"Home", {}, {4, 4}, {3, 3}, Vk::Home, 0, true, {1, 4}, {1, 4}, {1, 3}},
      {"End", {}, {2, 4}, {1, 3}, Vk::End, 0, true, {5, 4}, {5, 4}, {4, 3}},
      {"Shift+End extends", {true}, {2, 4}, {1, 3}, Vk::End, S, true, {5, 4}, {2, 4}, {4, 3}},
      {"Ctrl+Home", {}, {4, 6}, {3, 4}, Vk::Home, C, true, {1, 1}, {1, 1}, {1, 1}},
      {"Ctrl+End", {}, {2, 2}, {1, 1}, Vk::End, C, true, {5, 7}, {5, 7}, {4, 5}},
      {"Shift+Ctrl+End extends", {true}, {2, 2}, {1, 1}, Vk::End, S | C, true, {5, 7}, {2, 2}, {4, 5}},
      {"row select: Home goes to the first row", {false, true}, {1, 5}, {1, 3}, Vk::Home, 0, true, {1, 1}, {1, 1}, {1, 1}},
      {"row select: End goes to the last row", {false, true}, {1, 2}, {1, 1}, Vk::End, 0, true, {1, 7}, {1, 7}, {1, 5}},
      {"Tab without tabs is not the grid's", {}, {3, 4}, {2, 3}, Vk::Tab, 0, false, {3, 4}, {3, 4}, {2, 3}},
      {"Tab", {false, false, true}, {3, 4}, {2, 3}, Vk::Tab, 0, true, {4, 4}, {4, 4}, {3, 3}},
      {"Tab wraps to the next row", {false, false, true}, {5, 4}, {4, 3}, Vk::Tab, 0, true, {1, 5}, {1, 5}, {1, 3}},
      {"Tab on the last cell wraps to the first", {false, false, true}, {5, 7}, {4, 5}, Vk::Tab, 0, true, {1, 1}, {1, 1}, {1, 1}},
      {"Shift+Tab wraps to the previous row", {false, false, true}, {1, 4}, {1, 3}, Vk::Tab, S, true, {5, 3}, {5, 3}, {4, 3}},
      {"Shift+Tab on the first cell wraps to the last", {false, false, true}, {1, 1}, {1, 1}, Vk::Tab, S, true, {5, 7}, {5, 7}, {4, 5}},
      {"Shift+Tab never extends", {true, false, true}, {3, 4}, {2, 3}, Vk::Tab, S, true, {2, 4}, {2, 4}, {2, 3}},
      {"Alt+Tab is not the grid's", {false, false, true}, {3, 4}, {2, 3}, Vk::Tab, A, false, {3, 4}, {3, 4}, {2, 3}},
      {"an unknown key", {}, {3, 4}, {2, 3}, Vk::F(2), 0, false, {3, 4}, {3, 4}, {2, 3}},
      {"an unknown Ctrl key", {}, {3, 4}, {2, 3}, 'C', C, false, {3, 4}, {3, 4}, {2, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GridInputFixture f;
    f.grid.model.options.rangeSelect = k.opt.range;
    f.grid.model.options.rowSelect = k.opt.rowSelect;
    f.grid.model.options.tabs = k.opt.tabs;
    // View and cell are set separately because some cases begin with the cell outside the view,
    // such as row 4 under rows 1 to 3 in the Ctrl+Up case.
    f.grid.layout.setTopLeft(k.startTL.col, k.startTL.row);
    f.grid.model.setCurrent(k.start.col, k.start.row);
    EXPECT_EQ(f.grid.input.keyDown(k.vk, k.mods), k.handled);
    EXPECT_EQ(f.grid.model.current(), k.current);
    EXPECT_EQ(f.grid.model.anchor(), k.anchor);
    EXPECT_EQ(f.topLeft(), k.topLeft);
  }
}

TEST(GridInput, OwnersSeeKeysFirstAndCanSelectCellCanRefuseAMove) {
  GridInputFixture f;
  f.grid.model.setCurrent(3, 4);
  // Claims Down, so keyDown reports it as handled while the cell stays at (3,4).
  f.grid.input.onKeyDown = [](int vk, int) { return vk == Vk::Down; };
  EXPECT_TRUE(f.grid.input.keyDown(Vk::Down, 0));
  EXPECT_EQ(f.grid.model.current(), (GridCoord{3, 4}));
  f.grid.input.onKeyDown = nullptr;
  // Refuses row 5 alone: Down from row 4 is still handled but goes nowhere, and Up to row 3 works.
  f.grid.model.canSelectCell = [](int, int row) { return row != 5; };
  EXPECT_TRUE(f.grid.input.keyDown(Vk::Down, 0));
  EXPECT_EQ(f.grid.model.current(), (GridCoord{3, 4}));
  EXPECT_TRUE(f.grid.input.keyDown(Vk::Up, 0));
  EXPECT_EQ(f.grid.model.current(), (GridCoord{3, 3}));
}

// Centre of a cell in the fixture with the view at its start.
IPoint at(int col, int row) { return {col * 41 + 20, row * 19 + 9}; }

TEST(GridInput, MousePressesAndDrags) {
  struct Case {
    const char* name;
    bool range;
    GridButton button;
    int mods;
    IPoint press;
    IPoint dragTo;  // {-9, -9}: no drag
    GridCoord current, anchor;
  };
  // Only x is compared to tell that there is no drag. The release is still sent, at (-9, -9),
  // which lies outside the cells and must not change the selection.
  const IPoint none{-9, -9};
  const Case cases[] = {
      {"a data cell becomes current", false, GridButton::Left, 0, at(2, 2), none, {2, 2}, {2, 2}},
      {"a fixed row cell changes nothing", false, GridButton::Left, 0, at(2, 0), none, {1, 1}, {1, 1}},
      {"a fixed column cell changes nothing", false, GridButton::Left, 0, at(0, 2), none, {1, 1}, {1, 1}},
      {"the right button changes nothing", false, GridButton::Right, 0, at(2, 2), none, {1, 1}, {1, 1}},
      {"outside the cells changes nothing", false, GridButton::Left, 0, {-1, 30}, none, {1, 1}, {1, 1}},
      {"Shift extends with range selection", true, GridButton::Left, Mod::Shift, at(2, 3), none, {2, 3}, {1, 1}},
      {"Shift without range selection moves", false, GridButton::Left, Mod::Shift, at(2, 3), none, {2, 3}, {2, 3}},
      {"a drag extends with range selection", true, GridButton::Left, 0, at(1, 1), at(2, 3), {2, 3}, {1, 1}},
      {"a drag without range selection moves", false, GridButton::Left, 0, at(1, 1), at(2, 3), {2, 3}, {2, 3}},
      {"a drag over the fixed row keeps the last cell", true, GridButton::Left, 0, at(2, 2), at(2, 0), {2, 2}, {2, 2}},
      {"a drag started on a fixed cell selects nothing", true, GridButton::Left, 0, at(0, 1), at(2, 3), {1, 1}, {1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GridInputFixture f;
    f.grid.model.options.rangeSelect = k.range;
    f.grid.model.setCurrent(1, 1);
    f.grid.input.mousePress(k.button, k.mods, k.press.x, k.press.y);
    if (k.dragTo.x != none.x) f.grid.input.mouseMove(k.mods, k.dragTo.x, k.dragTo.y);
    f.grid.input.mouseRelease(k.button, k.mods, k.dragTo.x, k.dragTo.y);
    // Cell (1,2) is no expected result in the table, so a grid that still followed the pointer
    // would fail.
    f.grid.input.mouseMove(0, at(1, 2).x, at(1, 2).y);  // after the release nothing follows the pointer
    EXPECT_EQ(f.grid.model.current(), k.current);
    EXPECT_EQ(f.grid.model.anchor(), k.anchor);
  }
}

TEST(GridInput, OwnerHandlersRunFirstAndDoubleClickCarriesTheCell) {
  GridInputFixture f;
  std::vector<std::string> calls;
  f.grid.input.onMouseDown = [&](const GridMouse& e) {
    calls.push_back("down " + std::to_string(e.cell.col) + "," + std::to_string(e.cell.row));
    // This is an exact match, so Alt together with another modifier is not taken.
    return e.modifiers == Mod::Alt;  // takes Alt presses
  };
  f.grid.input.onMouseUp = [&](const GridMouse& e) { calls.push_back("up " + std::to_string(e.cell.col)); };
  f.grid.input.onDoubleClick = [&](const GridMouse& e) { calls.push_back("double " + std::to_string(e.cell.row)); };
  f.grid.input.mousePress(GridButton::Left, Mod::Alt, at(2, 2).x, at(2, 2).y);
  EXPECT_EQ(f.grid.model.current(), (GridCoord{1, 1}));  // taken by the owner
  f.grid.input.mousePress(GridButton::Left, 0, at(2, 3).x, at(2, 3).y);
  f.grid.input.mouseRelease(GridButton::Left, 0, at(2, 3).x, at(2, 3).y);
  // The final true marks a double click: the press handler still runs, and before the double-click
  // handler.
  f.grid.input.mousePress(GridButton::Left, 0, at(2, 3).x, at(2, 3).y, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"down 2,2", "down 2,3", "up 2", "down 2,3", "double 3"}));
  EXPECT_EQ(f.grid.model.current(), (GridCoord{2, 3}));
}

TEST(GridInput, ColumnSizingFromAFixedRowEdge) {
  // Column 1's right edge (its line) is at x = 81, column 2's at 122.
  struct Case {
    const char* name;
    bool colSizing;
    IPoint press;
    int dragX;
    int width1;  // column 1 afterwards
  };
  // Column 1 starts at x = 41, after the fixed column and its line, and its new width is the
  // pointer's x less 41: 100 gives 59, and 20 gives -21, which is raised to 1. Starting at 80, 81
  // or 82 gives the same 59, so the width follows the pointer's position and not the distance
  // dragged.
  const Case cases[] = {
      {"on the edge", true, {81, 5}, 100, 59},
      {"one pixel left of it", true, {80, 5}, 100, 59},
      {"one pixel right of it", true, {82, 5}, 100, 59},
      {"two pixels off is a plain press on a fixed cell", true, {79, 5}, 100, 40},
      {"dragged past the left edge keeps one pixel", true, {81, 5}, 20, 1},
      {"an edge in a data row selects instead", true, {81, 30}, 100, 40},
      {"without column sizing", false, {81, 5}, 100, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GridInputFixture f;
    f.grid.model.options.colSizing = k.colSizing;
    f.grid.input.mouseMove(0, k.press.x, k.press.y);
    // The expected width doubles as the hit test: it differs from 40 only where the press lands on
    // an edge that can be dragged.
    EXPECT_EQ(f.grid.input.sizingEdgeHovered(), k.width1 != 40);
    f.grid.input.mousePress(GridButton::Left, 0, k.press.x, k.press.y);
    f.grid.input.mouseMove(0, k.dragX, k.press.y);
    f.grid.input.mouseRelease(GridButton::Left, 0, k.dragX, k.press.y);
    EXPECT_EQ(f.grid.model.colWidth(1), k.width1);
    // Sizing takes nothing from the next column, which only moves along.
    EXPECT_EQ(f.grid.model.colWidth(2), 40);
  }
}

TEST(GridInput, WheelScrollsByRowsUnlessTheOwnerTakesIt) {
  GridInputFixture f;
  EXPECT_TRUE(f.grid.input.wheel(3));
  // The view starts at top row 1, as row 0 is fixed, so three rows on is 4.
  EXPECT_EQ(f.grid.layout.topRow(), 4);
  EXPECT_TRUE(f.grid.input.wheel(3));
  // 4 + 3 would be 7, but with 8 rows and 3 in view the top stops at 5.
  EXPECT_EQ(f.grid.layout.topRow(), 5);  // the last rows are in view
  EXPECT_TRUE(f.grid.input.wheel(-9));
  EXPECT_EQ(f.grid.layout.topRow(), 1);
  // When the owner takes the wheel, the call still returns true but the view stays where it was.
  f.grid.input.onWheel = [](int) { return true; };
  EXPECT_TRUE(f.grid.input.wheel(3));
  EXPECT_EQ(f.grid.layout.topRow(), 1);
  EXPECT_EQ(f.grid.model.current(), (GridCoord{1, 1}));  // the wheel never moves the cell
}

}  // namespace
}  // namespace ui
