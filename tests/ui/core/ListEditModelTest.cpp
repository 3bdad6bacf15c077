// ListEditModelTest.cpp: the list-edit grid without a widget: columns and items, the editor's
// key table, commits, moves with wrap-around, mouse, wheel, SelectItemByData, SetValueToColumn
// and the cell drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/RunCursorSetup.h"
#include "ui/core/app_message.h"
#include "ui/core/grid/list_edit_model.h"
#include "ui/core/text_metrics.h"

namespace ui {
namespace {

// Records what the model asks of its widget.
struct Surface : ListEditSurface {
  std::vector<std::string> calls;
  std::vector<int> redrawn;
  std::string editorText;
  void showEditor() override { calls.push_back("show"); }
  void hideEditor() override { calls.push_back("hide"); }
  // The text is kept and also logged, so a test can check the last text or the call itself, which
  // did() finds only as the whole entry, for example "text s1".
  void setEditorText(const std::string& t) override {
    editorText = t;
    calls.push_back("text " + t);
  }
  void focusEditor() override { calls.push_back("focus editor"); }
  void focusGrid() override { calls.push_back("focus grid"); }
  void redrawRow(int row) override { redrawn.push_back(row); }
  void repaint() override { calls.push_back("repaint"); }
  bool did(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
};

// Columns: 0 "Marker" (the fixed column), 1 "Size", 2 "Name", 3 "Note" (not editable); six
// items with data 10, 20, ... 60 and texts "s<k>", "n<k>", "x<k>". The viewport holds 3 rows.
struct ListEditFixture {
  Grid grid;
  Surface surface;
  // Declared after grid and surface because members are built in this order and destroyed in
  // reverse, so both exist for as long as the model that is given them.
  ListEditModel model{grid, &surface};
  // Index k is the item on grid row k + 1, because row 0 holds the titles: items[1] is the item of
  // row 2.
  std::vector<St_LEItem*> items;
  ListEditFixture() {
    model.AddColumn("Marker", 60, 16);
    // The only column here that allows SetValueToColumn, so the cases for it start in column 1 and
    // the refusal case in column 2.
    model.AddColumn("Size", 40, 8)->setValueAllowed = 1;
    model.AddColumn("Name", 40, 8);
    model.AddColumn("Note", 40, 8)->editable = 0;
    for (int k = 0; k < 6; ++k) {
      St_LEItem* item = model.AddItem("m" + std::to_string(k), (k + 1) * 10, 0);
      // Column 0 shows the item's own text, so texts[0] belongs to column 1: column c reads
      // texts[c - 1], and cell (2, 5) starts as "n4".
      item->texts = {"s" + std::to_string(k), "n" + std::to_string(k), "x" + std::to_string(k)};
      items.push_back(item);
    }
    // Columns and rows take one more pixel for the grid line: 60 + 1 for the fixed column, 40 + 1
    // for each data column, and 16 + 1 for each of four rows, the title row and three items.
    grid.layout.setViewport(61 + 41 * 3, 17 * 4);
  }
  // Clicks the cell (col, row) as the grid does.
  void select(int col, int row) {
    // Moving the grid's current cell also reaches the model, which opens or hides the editor. The
    // logs are cleared afterwards, so that checks see only what the case itself caused.
    grid.model.setCurrent(col, row);
    surface.calls.clear();
    surface.redrawn.clear();
  }
  GridCoord cur() const { return grid.model.current(); }
  // Types a new text over the editor's text.
  void type(const std::string& text) { model.EditorTextEdited(text); }
  // A key in the editor with the caret at `caret` and nothing selected.
  bool key(int vk, int mods = 0, int caret = -1) {
    // The default caret is the end of the text, where Right leaves the cell. Left needs an
    // explicit caret of 0 to do so.
    const int len = int(model.editor().text.size());
    return model.EditorKeyDown(vk, mods, caret < 0 ? len : caret, 0, len);
  }
};

TEST(ListEditModel, KeyToDirectionTable) {
  constexpr int S = Mod::Shift, C = Mod::Ctrl;
  struct Case {
    int vk, mods, caret, selection, length, direction;
  };
  // -1 leaves the key to the editor. Left leaves the cell only with the caret at 0 and nothing
  // selected, Right only with the caret at the end (3 of 3), and Home and End only with a
  // modifier. When Ctrl and Shift are both down, Ctrl decides: Home gives FirstRow.
  const Case cases[] = {
      {Vk::Tab, 0, 1, 0, 3, LEMove::Right},       {Vk::Tab, S, 1, 0, 3, LEMove::Left},
      {Vk::Left, 0, 0, 0, 3, LEMove::Left},       {Vk::Left, 0, 1, 0, 3, -1},
      {Vk::Left, 0, 0, 3, 3, -1},                 {Vk::Right, 0, 3, 0, 3, LEMove::Right},
      {Vk::Right, 0, 2, 0, 3, -1},                {Vk::Up, 0, 1, 0, 3, LEMove::Up},
      {Vk::Down, 0, 1, 0, 3, LEMove::Down},       {Vk::Prior, 0, 1, 0, 3, LEMove::PageUp},
      {Vk::Next, 0, 1, 0, 3, LEMove::PageDown},   {Vk::Home, C, 1, 0, 3, LEMove::FirstRow},
      {Vk::End, C, 1, 0, 3, LEMove::LastRow},     {Vk::Home, S, 1, 0, 3, LEMove::FirstCol},
      {Vk::End, S, 1, 0, 3, LEMove::LastCol},     {Vk::Home, S | C, 1, 0, 3, LEMove::FirstRow},
      {Vk::Home, 0, 1, 0, 3, -1},                 {Vk::End, 0, 1, 0, 3, -1},
      {'A', 0, 1, 0, 3, -1},                      {Vk::Delete, 0, 1, 0, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vk " << c.vk << " mods " << c.mods << " caret " << c.caret);
    EXPECT_EQ(ListEditKeyDirection(c.vk, c.mods, c.caret, c.selection, c.length), c.direction);
  }
}

// The edge cases of the frame, one row each: start cell, what is done, where the grid's current
// cell ends, whether an editor is open there, and a last check.
TEST(ListEditModel, EditingTable) {
  struct Case {
    const char* name;
    GridCoord start;
    std::function<void(ListEditFixture&)> act;
    GridCoord current;
    bool editing;
    std::function<void(ListEditFixture&)> check;
  };
  // Refuses every text but digits.
  auto digitsOnly = [](ListEditFixture& f) {
    // The closure takes the place of the default store, so an accepted text has to be passed on to
    // SetCellTextDefault; a refusal returns before the item is touched.
    f.model.onSetCellText = [](St_LEItem* item, int col, const std::string& old, std::string& text) {
      // The empty text needs its own test, because find_first_not_of returns npos for it, just as
      // for a text of digits.
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
      return ListEditModel::SetCellTextDefault(item, col, old, text);
    };
  };
  const Case cases[] = {
      {"Tab on the last column goes to the first data column of the next row", {2, 2},
       [](ListEditFixture& f) {
         // The last column has to be editable here so that an editor is open on (3, 2) to take the
         // Tab. From there the move skips the fixed column 0 and lands on (1, 3).
         f.model.GetColumn(3)->editable = 1;
         f.grid.model.setCurrent(3, 2);
         EXPECT_TRUE(f.key(Vk::Tab));
       },
       {1, 3}, true, nullptr},
      {"Tab on the last editable column moves onto the column without an editor", {2, 2},
       [](ListEditFixture& f) { f.key(Vk::Tab); }, {3, 2}, false, nullptr},
      {"Tab on the last cell of the last row wraps to the first item row", {2, 6},
       [](ListEditFixture& f) {
         f.model.GetColumn(3)->editable = 1;
         f.grid.model.setCurrent(3, 6);
         f.key(Vk::Tab);
       },
       {1, 1}, true, nullptr},
      {"Shift+Tab on the first data column goes to the last column of the row above", {1, 3},
       [](ListEditFixture& f) { f.key(Vk::Tab, Mod::Shift); }, {3, 2}, false, nullptr},
      {"Shift+Tab on the first cell wraps to the last row", {1, 1},
       [](ListEditFixture& f) { f.key(Vk::Tab, Mod::Shift); }, {3, 6}, false, nullptr},
      {"Left inside the text moves the caret, not the cell", {2, 2},
       [](ListEditFixture& f) { EXPECT_FALSE(f.key(Vk::Left, 0, 1)); }, {2, 2}, true, nullptr},
      {"Left at the start of the text moves to the previous cell", {2, 2},
       [](ListEditFixture& f) { EXPECT_TRUE(f.key(Vk::Left, 0, 0)); }, {1, 2}, true,
       [](ListEditFixture& f) { EXPECT_EQ(f.model.editor().text, "s1"); }},
      {"Right at the end of the text moves to the next cell", {1, 2},
       [](ListEditFixture& f) { f.key(Vk::Right); }, {2, 2}, true, nullptr},
      {"Up on the first item row stays", {1, 1}, [](ListEditFixture& f) { f.key(Vk::Up); }, {1, 1}, true, nullptr},
      {"Down on the last row wraps nothing", {1, 6}, [](ListEditFixture& f) { f.key(Vk::Down); }, {1, 6}, true, nullptr},
      {"Page Down moves by the visible rows less one and tops the view", {1, 1},
       [](ListEditFixture& f) { f.key(Vk::Next); }, {1, 3}, true,
       [](ListEditFixture& f) { EXPECT_EQ(f.grid.layout.topRow(), 3); }},
      {"Page Up stops at the first item row", {1, 2}, [](ListEditFixture& f) { f.key(Vk::Prior); }, {1, 1}, true, nullptr},
      {"Ctrl+End goes to the last row, Shift+Home to the first column", {2, 2},
       [](ListEditFixture& f) {
         f.key(Vk::End, Mod::Ctrl);
         f.key(Vk::Home, Mod::Shift);
       },
       {1, 6}, true, nullptr},
      {"a column that is not editable takes the focus without an editor", {1, 2},
       [](ListEditFixture& f) { f.grid.model.setCurrent(3, 2); }, {3, 2}, false,
       [](ListEditFixture& f) {
         EXPECT_TRUE(f.surface.did("hide"));
         EXPECT_TRUE(f.surface.did("focus grid"));
       }},
      {"an accepted edit is stored and the move goes on", {1, 2},
       [&](ListEditFixture& f) {
         digitsOnly(f);
         f.type("42");
         f.key(Vk::Tab);
       },
       {2, 2}, true, [](ListEditFixture& f) { EXPECT_EQ(f.items[1]->texts[0], "42"); }},
      {"a refused edit blocks Tab, the arrows and the wheel until it is corrected", {1, 2},
       [&](ListEditFixture& f) {
         digitsOnly(f);
         f.type("4x");
         // Each of these keys has to commit before it can move. The refused text makes the handler
         // return true, so the key is used up although the cell stays the same.
         for (int vk : {int(Vk::Tab), int(Vk::Up), int(Vk::Down), int(Vk::Next)}) EXPECT_TRUE(f.key(vk));
         // The caret is given as 0 because at the end of "4x" Left would just move the caret and
         // no commit would be tried.
         EXPECT_TRUE(f.key(Vk::Left, 0, 0));
         EXPECT_TRUE(f.model.GridWheel()) << "the wheel is used up";
         EXPECT_EQ(f.cur(), (GridCoord{1, 2}));
         EXPECT_EQ(f.model.editor().text, "4x") << "the refused text stays";
         EXPECT_TRUE(f.surface.did("focus editor"));
         EXPECT_EQ(f.items[1]->texts[0], "s1");
         // Once the text is valid the wheel is left to the grid (false), and Down moves on from
         // row 2 to row 3.
         f.type("4");
         EXPECT_FALSE(f.model.GridWheel());
         f.key(Vk::Down);
       },
       {1, 3}, true, [](ListEditFixture& f) { EXPECT_EQ(f.items[1]->texts[0], "4"); }},
      {"a closure that puts the start text back shows it again", {1, 2},
       [](ListEditFixture& f) {
         f.model.onSetCellText = [](St_LEItem*, int, const std::string& old, std::string& text) {
           // The closure may change the text as well as refuse it: the text is passed by
           // reference, and the model shows the changed value in the editor although Commit still
           // returns false.
           text = old;
           return false;
         };
         f.type("zz");
         EXPECT_FALSE(f.model.Commit());
         EXPECT_EQ(f.surface.editorText, "s1");
       },
       {1, 2}, true, nullptr},
      {"Enter commits and keeps the cell", {2, 3},
       [](ListEditFixture& f) {
         f.type("new");
         EXPECT_TRUE(f.key(Vk::Return));
         // After a commit the stored text becomes the new start text, so a second commit without
         // typing counts as unchanged.
         EXPECT_FALSE(f.model.editor().modified);
         EXPECT_EQ(f.model.editor().startText, "new");
       },
       {2, 3}, true, [](ListEditFixture& f) { EXPECT_EQ(f.items[2]->texts[1], "new"); }},
      {"an unchanged editor commits without asking", {1, 2},
       [](ListEditFixture& f) {
         // This closure refuses whatever it gets, so a true result from Commit proves that it was
         // not called.
         f.model.onSetCellText = [](St_LEItem*, int, const std::string&, std::string&) { return false; };
         EXPECT_TRUE(f.model.Commit());
       },
       {1, 2}, true, nullptr},
      {"SelectItemByData with an unknown value clears the highlight", {1, 2},
       [](ListEditFixture& f) { f.model.SelectItemByData(999); }, {1, 2}, true,
       [](ListEditFixture& f) {
         // Only the highlight goes: the grid's current cell and its editor stay on (1, 2), and row
         // 2, which lost the highlight, is the single row redrawn.
         EXPECT_EQ(f.model.GetCurrentItem(), nullptr);
         EXPECT_EQ(f.surface.redrawn, std::vector<int>{2});
       }},
      {"SelectItemByData moves to the item's row and scrolls it in", {2, 1},
       [](ListEditFixture& f) { f.model.SelectItemByData(50); }, {2, 5}, true,
       [](ListEditFixture& f) {
         EXPECT_EQ(f.model.GetCurrentItem(), f.items[4]);
         // Together the two checks say that row 5 is in view: with 3 rows visible, a top row of 3
         // shows rows 3 to 5, and 3 + 3 = 6.
         EXPECT_LE(f.grid.layout.topRow(), 5);
         EXPECT_GE(f.grid.layout.topRow() + f.grid.layout.visibleRowCount(), 6);
       }},
      {"SelectItemByData of the current row keeps the cell", {2, 4},
       [](ListEditFixture& f) { f.model.SelectItemByData(40); }, {2, 4}, true,
       [](ListEditFixture& f) { EXPECT_EQ(f.model.GetCurrentItem(), f.items[3]); }},
      {"SetValueToColumn writes every other item once and keeps the current item", {1, 3},
       [](ListEditFixture& f) {
         std::vector<std::string> written;
         // Logs the item, the column and the old text it was handed. For the current item that is
         // its own "s2"; for the others it is the new value "7", not their own old text.
         f.model.onSetCellText = [&written](St_LEItem* item, int col, const std::string& old, std::string& text) {
           written.push_back(item->text + ":" + std::to_string(col) + ":" + old);
           return ListEditModel::SetCellTextDefault(item, col, old, text);
         };
         f.type("7");
         EXPECT_TRUE(f.model.CanSetValueToColumn());
         // The current cell is committed first, so "7" goes through the closure for m2 before it
         // is copied to the other five items; m2 is then left out of the copying.
         EXPECT_TRUE(f.model.SetValueToColumn());
         // The commit of the current cell, then each other item once, in order.
         EXPECT_EQ(written, (std::vector<std::string>{"m2:1:s2", "m0:1:7", "m1:1:7", "m3:1:7", "m4:1:7", "m5:1:7"}));
         // The closure refers to the local vector, so it has to go before this lambda returns; a
         // later commit would otherwise write to a dead object.
         f.model.onSetCellText = nullptr;
       },
       {1, 3}, true,
       [](ListEditFixture& f) {
         EXPECT_EQ(f.model.GetCurrentItem(), f.items[2]);
         for (St_LEItem* item : f.items) EXPECT_EQ(item->texts[0], "7");
         EXPECT_TRUE(f.surface.did("repaint"));
       }},
      {"SetValueToColumn needs a column that allows it", {2, 3},
       [](ListEditFixture& f) {
         EXPECT_FALSE(f.model.CanSetValueToColumn());
         EXPECT_FALSE(f.model.SetValueToColumn());
       },
       {2, 3}, true, [](ListEditFixture& f) { EXPECT_EQ(f.items[0]->texts[1], "n0"); }},
      {"SetValueToColumn waits for a refused edit", {1, 3},
       [&](ListEditFixture& f) {
         // The value to be copied is the editor's uncommitted text, so a refusal has to stop the
         // whole operation: "x" reaches no item.
         digitsOnly(f);
         f.type("x");
         EXPECT_FALSE(f.model.SetValueToColumn());
       },
       {1, 3}, true, [](ListEditFixture& f) { EXPECT_EQ(f.items[0]->texts[0], "s0"); }},
      {"a left press on a header makes its column current", {1, 4},
       [](ListEditFixture& f) { f.model.GridMouseDown({GridButton::Left, 0, 0, 0, {2, 0}}); }, {2, 4}, true, nullptr},
      {"a left press in the fixed column makes its row current", {2, 2},
       [](ListEditFixture& f) { f.model.GridMouseDown({GridButton::Left, 0, 0, 0, {0, 5}}); }, {2, 5}, true, nullptr},
      {"a right press on a data cell makes it current", {1, 1},
       [](ListEditFixture& f) { f.model.GridMouseDown({GridButton::Right, 0, 0, 0, {2, 4}}); }, {2, 4}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListEditFixture f;
    f.select(c.start.col, c.start.row);
    c.act(f);
    EXPECT_EQ(f.cur(), c.current);
    EXPECT_EQ(f.model.editor().shown, c.editing);
    if (c.editing) {
      EXPECT_EQ(f.model.editor().col, c.current.col);
      EXPECT_EQ(f.model.editor().row, c.current.row);
    }
    if (c.check) c.check(f);
  }
}

TEST(ListEditModel, ColumnsItemsAndClear) {
  ListEditFixture f;
  EXPECT_EQ(f.model.GetColumnCount(), 4);
  EXPECT_EQ(f.grid.model.colCount(), 4);
  EXPECT_EQ(f.grid.model.rowCount(), 7);
  EXPECT_EQ(f.grid.model.colWidth(1), 40);
  EXPECT_EQ(f.model.GetColumn(4), nullptr);
  EXPECT_EQ(f.model.GetItem(-1), nullptr);
  EXPECT_EQ(f.model.GetItem(6), nullptr);
  St_LEColumn* hidden = f.model.AddColumn("Hidden", 30, 4);
  EXPECT_EQ(f.grid.model.colWidth(4), 30);
  hidden->visible = 0;
  // The visible flag is set on the column alone; ApplyColumnWidth carries it to the grid as a
  // width of 0.
  f.model.ApplyColumnWidth(4);
  EXPECT_EQ(f.grid.model.colWidth(4), 0);
  St_LEItem* late = f.model.AddItem("late", 7, 1);
  EXPECT_EQ(late->texts.size(), 4u) << "one empty text per column after the first";
  EXPECT_EQ(late->checked, 1);

  f.select(1, 2);
  f.model.Clear();
  EXPECT_EQ(f.model.GetColumnCount(), 0);
  EXPECT_EQ(f.model.GetItemCount(), 0);
  EXPECT_EQ(f.model.GetCurrentItem(), nullptr);
  EXPECT_FALSE(f.model.editor().shown);
  EXPECT_TRUE(f.surface.did("hide"));
  // The grid does not shrink to nothing: a fixed row and column and one ordinary row and column
  // remain, 2 by 2.
  EXPECT_EQ(f.grid.model.rowCount(), 2);
  EXPECT_EQ(f.grid.model.colCount(), 2);
  EXPECT_EQ(f.grid.model.fixedRows(), 1);
  EXPECT_EQ(f.grid.model.fixedCols(), 1);
  // A one-column list keeps a data column in the grid.
  f.model.AddColumn("Only", 50, 5);
  f.model.AddItem("a", 1, 0);
  EXPECT_EQ(f.grid.model.colCount(), 2);
  EXPECT_EQ(f.grid.model.rowCount(), 2);
}

TEST(ListEditModel, SelectingRunsTheClosureOnEveryItemCell) {
  ListEditFixture f;
  std::vector<int32_t> selected;
  f.model.onSelectItem = [&](St_LEItem* item) { selected.push_back(item->data); };
  // setCurrent is called directly, without select(), so that the log keeps each step: row 2 is
  // redrawn alone when there is no earlier item, nothing is redrawn for the move inside row 2, and
  // the move to row 4 redraws 2 and 4.
  f.grid.model.setCurrent(1, 2);
  f.grid.model.setCurrent(2, 2);
  f.grid.model.setCurrent(3, 4);
  // 20 appears twice since the closure runs for a move inside the same row too.
  EXPECT_EQ(selected, (std::vector<int32_t>{20, 20, 40}));
  // Old and new rows are redrawn when the current item changes.
  EXPECT_EQ(f.surface.redrawn, (std::vector<int>{2, 2, 4}));
  EXPECT_EQ(f.model.editor().maxLength, 0) << "no editor on the column without editing";
  f.grid.model.setCurrent(2, 5);
  EXPECT_EQ(f.model.editor().maxLength, 8);
  EXPECT_EQ(f.model.editor().startText, "n4");
}

TEST(ListEditModel, SetValueToColumnShowsTheHourglass) {
  ListEditFixture f;
  std::vector<int16_t> cursors;
  static std::vector<int16_t>* seen = nullptr;
  // The hook lambda captures nothing, so it reaches the test's vector through a static pointer,
  // set before the hook is installed.
  seen = &cursors;
  ScreenCursorHook old = SetScreenCursorHook([](int16_t c) { seen->push_back(c); });
  f.select(1, 1);
  EXPECT_TRUE(f.model.SetValueToColumn());
  // Put back before the first ASSERT, which leaves the test on failure; the hook would otherwise
  // stay and write to a vector that is gone.
  SetScreenCursorHook(old);
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors.front(), crHourGlass);
  EXPECT_NE(cursors.back(), crHourGlass);
}

TEST(ListEditModel, DrawsTitlesItemsAndTheHighlight) {
  ListEditFixture f;
  FixedMetrics metrics;
  f.model.GetColumn(2)->alignment = 2;
  f.select(1, 3);
  auto draw = [&](int col, int row, const IRect& rect) {
    DisplayList list;
    DrawContext ctx{list, metrics};
    f.model.DrawCell(col, row, rect, 0, ctx);
    return list;
  };
  // Title: left edge moved in by the indent (5), one pixel down.
  DisplayList title = draw(1, 0, {61, 0, 101, 16});
  ASSERT_EQ(title.texts().size(), 1u);
  EXPECT_EQ(title.texts()[0].text, "Size");
  EXPECT_EQ(title.texts()[0].at, (DPoint{66, 2}));
  // Centred: (34 - 12) / 2 = 11 past the indented left edge.
  DisplayList centred = draw(2, 4, {102, 68, 142, 84});
  // The text is "n3", 2 characters of 6 = 12 wide. Of the cell's 40, 5 go to the indent and 1 to
  // the right edge, which leaves 34.
  EXPECT_EQ(centred.texts()[0].at, (DPoint{107 + 11, 70}));
  // The current row's data cells have the highlight, others the grid colour.
  // The brush in force at the fill.
  auto fill = [](const DisplayList& list) {
    Color brush;
    for (const DisplayItem& item : list.items()) {
      if (auto* b = std::get_if<dl::SetBrush>(&item)) brush = b->color;
      if (std::holds_alternative<dl::FillRect>(item)) return brush;
    }
    // A list without a fill returns this marker colour instead of a brush that was set but not
    // used.
    return Color{1, 2, 3};
  };
  // Column 2 is not the current cell (1, 3), so this shows that the highlight covers the row's
  // other data cells too.
  EXPECT_EQ(fill(draw(2, 3, {102, 51, 142, 67})), Color::fromTColor(ListEditModel::kHighlight));
  EXPECT_EQ(fill(draw(2, 2, {102, 34, 142, 50})), Color::fromTColor(tc::clWindow));
  EXPECT_EQ(draw(2, 2, {102, 34, 142, 50}).texts()[0].font.color, Color::fromTColor(0));
  // The cell-colour closure sets the colour; the highlight still wins on the current row.
  f.model.onCellColor = [](St_LEItem*, int, DisplayList& canvas) { canvas.setBrush(Color{255, 0, 0}); };
  EXPECT_EQ(fill(draw(1, 2, {61, 34, 101, 50})), (Color{255, 0, 0}));
  EXPECT_EQ(fill(draw(1, 3, {61, 51, 101, 67})), Color::fromTColor(ListEditModel::kHighlight));
  // The fixed column shows the item's text without a fill.
  DisplayList fixed = draw(0, 2, {0, 34, 60, 50});
  EXPECT_EQ(fixed.texts()[0].text, "m1");
  for (const DisplayItem& item : fixed.items()) EXPECT_FALSE(std::holds_alternative<dl::FillRect>(item));
  // No column, no item: nothing.
  EXPECT_TRUE(draw(5, 2, {0, 0, 10, 10}).empty());
  // The items end at row 6 and the columns at 3, so both cells have nothing to show, and DrawCell
  // has to leave the list empty.
  EXPECT_TRUE(draw(1, 9, {0, 0, 10, 10}).empty());
}


TEST(ListEditModel, ATextWiderThanItsCellIsCutAtItsEndAndIsTheCellsToolTip) {
  ListEditFixture f;
  FixedMetrics metrics;
  f.items[1]->texts[2] = "Recombination Frequency";  // "Note": 40 wide, 34 for the text
  // At 6 a character, 34 holds five characters: "Re..." takes 30, one more would take 36.
  f.model.GetColumn(1)->title = "Recombination Frequency";
  f.model.GetColumn(2)->alignment = 2;
  f.items[2]->texts[1] = "D21S11 left";  // centred "Name" column
  struct Case {
    const char* name;
    int col, row;
    IRect rect;
    const char* shown;
    const char* tip;
  };
  const Case cases[] = {
      {"a cell that fits", 3, 1, {143, 17, 183, 33}, "x0", ""},
      {"a cell cut at its end", 3, 2, {143, 34, 183, 50}, "Re...", "Recombination Frequency"},
      {"a title cut at its end", 1, 0, {61, 0, 101, 16}, "Re...", "Recombination Frequency"},
      {"a centred cell that does not fit starts at its left", 2, 3, {102, 51, 142, 67}, "D2...", "D21S11 left"},
      {"the fixed column", 0, 2, {0, 34, 60, 50}, "m1", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DisplayList list;
    DrawContext ctx{list, metrics};
    f.model.DrawCell(k.col, k.row, k.rect, 0, ctx);
    const std::vector<DisplayList::PlacedText> texts = list.texts();
    ASSERT_EQ(texts.size(), 1u);
    const DisplayList::PlacedText& text = texts[0];
    EXPECT_EQ(text.text, k.shown);
    // Inside the cell less its indent and the pixel beside the grid line.
    EXPECT_GE(text.at.x, k.rect.left + 5);
    EXPECT_LE(text.at.x + metrics.width(text.font, text.text), k.rect.right - 1);
    // Gets the same rectangle and metrics as the drawing, so that a tip exists exactly when the
    // drawn text was cut.
    EXPECT_EQ(f.model.CutCellText(k.col, k.row, k.rect, metrics), k.tip);
  }
}

}  // namespace
}  // namespace ui
