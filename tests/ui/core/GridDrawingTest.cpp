// GridDrawingTest.cpp: what a grid paints for fixed, data, selected and focus cells.
#include <gtest/gtest.h>

#include <map>

#include "ui/core/grid/grid.h"
#include "ui/core/text_metrics.h"

namespace ui {
namespace {

// 5 columns of 30 px, 4 rows of 18 px, 1 fixed row and column; cells named "c,r"; the block
// (2,1)-(3,2) selected with (3,2) current.
struct Fixture {
  // Draws a small grid into a DisplayList and reads back backgrounds, texts and owner calls cell
  // by cell. Fixture fills the model and selects a block, and draw runs drawGrid with fixed
  // metrics, so that results do not depend on an installed font. Tests change options or layout
  // first and draw afterwards. Expected cell positions come from the grid's own layout, so the
  // tests check colours, states and order rather than the geometry itself.
  Grid grid;
  FixedMetrics metrics;
  Fixture() {
    GridModel& m = grid.model;
    m.setColCount(5);
    m.setRowCount(4);
    m.setDefaultColWidth(30);
    m.setDefaultRowHeight(18);
    m.options.rangeSelect = true;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) m.setCell(c, r, std::to_string(c) + "," + std::to_string(r));
    // This must come before extendTo: it places the anchor at (2,1), and extendTo then moves the
    // current cell to (3,2) and keeps that anchor.
    m.setCurrent(2, 1);
    m.extendTo(3, 2);
    grid.layout.setViewport(200, 100);
  }
  DisplayList draw(bool focused) {
    DisplayList list;
    drawGrid(grid, metrics, focused, list);
    return list;
  }
};

// The first brush set inside each cell's clip: its background.
std::map<std::pair<double, double>, Color> backgrounds(const DisplayList& list) {
  std::map<std::pair<double, double>, Color> out;
  const dl::PushClip* clip = nullptr;
  for (const DisplayItem& item : list.items()) {
    if (auto* c = std::get_if<dl::PushClip>(&item)) clip = c;
    if (auto* b = std::get_if<dl::SetBrush>(&item); b && clip) {
      out[{clip->r.left, clip->r.top}] = b->color;
      // Dropping the clip makes later brushes in the same cell go unrecorded, so only the first
      // one is kept.
      clip = nullptr;
    }
  }
  return out;
}

TEST(GridDrawing, CellColoursAndTexts) {
  struct Case {
    const char* name;
    // With focus, the current cell keeps the plain background unless drawFocusSelected is set;
    // without focus it looks like the rest of the selection.
    bool focused, drawFocusSelected;
    int col, row;
    uint32_t background;  // TColor
    uint32_t text;
  };
  const Case cases[] = {
      {"fixed corner", true, false, 0, 0, tc::clBtnFace, tc::clBlack},
      {"fixed row", true, false, 2, 0, tc::clBtnFace, tc::clBlack},
      {"fixed column beside the selection", true, false, 0, 1, tc::clBtnFace, tc::clBlack},
      {"plain data cell", true, false, 1, 1, tc::clWindow, tc::clBlack},
      {"selected cell", true, false, 2, 1, tc::clHighlight, tc::clWhite},
      {"focus cell of a focused view is framed, not filled", true, false, 3, 2, tc::clWindow, tc::clBlack},
      {"focus cell drawn as selected", true, true, 3, 2, tc::clHighlight, tc::clWhite},
      {"current cell of an unfocused view shows as selected", false, false, 3, 2, tc::clHighlight, tc::clWhite},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    f.grid.model.options.drawFocusSelected = k.drawFocusSelected;
    const DisplayList list = f.draw(k.focused);
    const IRect rc = f.grid.layout.cellRect(k.col, k.row);
    // The map is keyed by a cell's top left corner, so the rectangle has to come from the grid
    // that was drawn.
    EXPECT_EQ((backgrounds(list)[{double(rc.left), double(rc.top)}]), Color::fromTColor(k.background));
    const std::string name = std::to_string(k.col) + "," + std::to_string(k.row);
    bool found = false;
    for (const DisplayList::PlacedText& t : list.texts()) {
      if (t.text != name) continue;
      found = true;
      EXPECT_EQ(t.at, (DPoint{rc.left + 2.0, rc.top + 2.0}));
      EXPECT_EQ(t.font.color, Color::fromTColor(k.text));
    }
    // Without this, a cell whose text was never drawn would pass, as the checks in the loop would
    // not run.
    EXPECT_TRUE(found);
  }
}

TEST(GridDrawing, DrawCellSeesEveryShownCellOnceWithItsState) {
  Fixture f;
  f.grid.model.setColWidth(4, 0);  // not painted
  // Rows are 19 pixels apart with their line, so row 3 starts at 57 and three of its pixels show.
  f.grid.layout.setViewport(200, 60);  // row 3 is cut by the bottom edge but shown
  std::map<std::pair<int, int>, int> states;
  f.grid.drawCell = [&](int c, int r, const IRect& rect, int state, DrawContext& ctx) {
    EXPECT_EQ(rect, f.grid.layout.cellRect(c, r));
    // emplace reports false for a key already present, so a second call for the same cell fails
    // here.
    EXPECT_TRUE(states.emplace(std::make_pair(c, r), state).second) << c << "," << r;
    ctx.list.textOut(rect.left, rect.top, "owner");
  };
  const DisplayList list = f.draw(true);
  using GridDraw::Fixed, GridDraw::Focused, GridDraw::Selected;
  const std::map<std::pair<int, int>, int> want = {
      {{0, 0}, Fixed}, {{1, 0}, Fixed}, {{2, 0}, Fixed},    {{3, 0}, Fixed},
      {{0, 1}, Fixed}, {{1, 1}, 0},     {{2, 1}, Selected}, {{3, 1}, Selected},
      {{0, 2}, Fixed}, {{1, 2}, 0},     {{2, 2}, Selected}, {{3, 2}, Selected | Focused},
      {{0, 3}, Fixed}, {{1, 3}, 0},     {{2, 3}, 0},        {{3, 3}, 0},
  };
  EXPECT_EQ(states, want);
  // The owner draws last, over the default text of the cell.
  const std::vector<DisplayList::PlacedText> texts = list.texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "0,0");
  EXPECT_EQ(texts[1].text, "owner");
}

TEST(GridDrawing, WithoutDefaultDrawingOnlyTheOwnerDrawsCells) {
  Fixture f;
  f.grid.model.options.defaultDrawing = false;
  int cells = 0;
  f.grid.drawCell = [&](int, int, const IRect&, int, DrawContext&) { ++cells; };
  const DisplayList list = f.draw(false);
  EXPECT_TRUE(list.texts().empty());
  // All 5 x 4 cells fit in the view, so the owner is called 20 times.
  EXPECT_EQ(cells, 20);
}

TEST(GridDrawing, ScrolledOutCellsAreNotDrawn) {
  Fixture f;
  f.grid.model.setRowCount(40);
  f.grid.layout.setViewport(200, 100);
  f.grid.layout.setTopRow(30);
  std::vector<int> rows;
  f.grid.drawCell = [&](int c, int r, const IRect&, int, DrawContext&) {
    if (c == 0) rows.push_back(r);
  };
  f.draw(false);
  // Fixed row 0 takes 19 of the 100 pixels, rows 30 to 33 fill the next 76, and row 34 shows in
  // the last 5.
  EXPECT_EQ(rows, (std::vector<int>{0, 30, 31, 32, 33, 34}));
}

}  // namespace
}  // namespace ui
