// NameEditGridTest.cpp: the name editor's grid: titles, keys, values read back, and the value
// column that fills the form.
#include <gtest/gtest.h>

#include "clustering/headless/NameEditGrid.h"
#include "clustering/headless/NameEditRules.h"

// Fills a bare grid model from the editor's keys and reads it back, with no form involved. Cells
// are addressed column first, then row. Row 0 holds the titles, so the first key sits in row 1,
// and typed values go in column 1.
TEST(NameEditGrid, KeysTitlesAndTypedValues) {
  ui::GridModel model;
  FillNameEditGrid(model, NameEditKeys({"S1", "S2"}, true));
  ASSERT_EQ(model.colCount(), 2);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.fixedRows(), 1);
  EXPECT_EQ(model.fixedCols(), 0);
  EXPECT_EQ(model.colWidth(0), 168);
  EXPECT_EQ(model.colWidth(1), 310);
  EXPECT_EQ(model.cell(0, 0), "Group Name");
  EXPECT_EQ(model.cell(1, 0), "Modify Name");
  EXPECT_EQ(model.cell(0, 2), "S2.fsa $ ");
  EXPECT_EQ(NameEditValues(model), (std::vector<std::string>{"", ""}));
  model.setCell(1, 2, "Pine");
  EXPECT_EQ(NameEditValues(model), (std::vector<std::string>{"", "Pine"}));
  // S1 has nothing typed, so its key comes back unchanged, while Pine gets the suffix added.
  EXPECT_EQ(NameEditResult(NameEditKeys({"S1", "S2"}, true), NameEditValues(model), true),
            (std::vector<std::string>{"S1.fsa $ ", "Pine.fsa $ "}));

  // A refill drops what was typed; no names still leave one row to edit.
  FillNameEditGrid(model, NameEditKeys({}, true));
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(NameEditValues(model), (std::vector<std::string>{""}));
}

TEST(NameEditGrid, ValueColumnAndRows) {
  struct Row {
    const char* name;
    int viewport;
    int width;
  } widths[] = {
      {"exactly both columns", 480, 310},
      {"a wider form widens the values", 600, 430},
      {"a narrower viewport keeps the values' own width", 300, 310},
  };
  EXPECT_EQ(NameEditGridWidth(), 168 + 1 + 310 + 1);
  // All but the value column takes 170: 480 leaves 310, 600 leaves 430, and 300 would leave only
  // 130, so the 310 minimum holds.
  for (const Row& r : widths) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(NameEditValueColumnWidth(r.viewport), r.width);
  }
  ui::GridModel model;
  FillNameEditGrid(model, NameEditKeys({"a", "b"}, false));
  EXPECT_EQ(NameEditValueRowAt(model, 0), -1);  // the titles
  EXPECT_EQ(NameEditValueRowAt(model, 2), 2);
  // Two keys fill rows 1 and 2, so row 3 is one past the end.
  EXPECT_EQ(NameEditValueRowAt(model, 3), -1);
  EXPECT_EQ(NameEditValueRowAt(model, -1), -1);
}
