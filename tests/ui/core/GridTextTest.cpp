// GridTextTest.cpp: saved and copied table text, and the shell sort order of report rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/core/grid/grid_text.h"

namespace ui {
namespace {

GridModel table(const std::vector<std::vector<std::string>>& rows) {
  GridModel g;
  g.setRowCount(int(rows.size()));
  g.setColCount(rows.empty() ? 0 : int(rows.front().size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g.setCell(int(c), int(r), rows[r][c]);
  return g;
}

TEST(GridText, WriteTableTextEndsEveryCellInATabAndEveryLineInCrLf) {
  GridModel g = table({{"No.", "Sample", "D8"}, {"1", "A\tB", ""}, {"2", "line\r\nbreak", "12"}});
  g.setColWidth(2, 0);  // hidden columns are still written
  EXPECT_EQ(writeTableText(g), "No.\tSample\tD8\t\r\n1\tA B\t\t\r\n2\tline  break\t12\t\r\n");
  EXPECT_EQ(writeTableText(table({})), "");
}

TEST(GridText, CopyText) {
  // Header row 0 and header columns 0 (running number) and 1 (sample name).
  const GridModel g = table({{"No.", "Sample", "D8", "D21", "TH01"},
                             {"1", "s1", "12", "30", "6"},
                             {"2", "s\t2", "13", "31", "7"},
                             {"3", "s3", "14", "32", "9.3"}});
  struct Case {
    const char* name;
    GridRect sel;
    int headerRows, headerCols;
    std::string want;
  };
  const Case cases[] = {
      {"one data cell", {3, 2, 3, 2}, 1, 2, "\tD21\t\r\ns 2\t31\t\r\n"},
      {"a block", {2, 1, 3, 2}, 1, 2, "\tD8\tD21\t\r\ns1\t12\t30\t\r\ns 2\t13\t31\t\r\n"},
      {"header columns in the selection come twice", {0, 3, 2, 3}, 1, 2,
       "\tNo.\tSample\tD8\t\r\ns3\t3\ts3\t14\t\r\n"},
      {"no header columns", {2, 1, 2, 1}, 1, 0, "D8\t\r\n12\t\r\n"},
      {"two header rows", {4, 3, 4, 3}, 2, 2, "\tTH01\t\r\n\t6\t\r\ns3\t9.3\t\r\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(copyText(g, k.sel, k.headerRows, k.headerCols), k.want);
  }
}

TEST(GridText, CopyWithOnlyHeaderRowsGivesLinesOfTabs) {
  // A report cleared to its header size: two columns, one row, no texts; the selection sits on
  // the only cell row there is.
  GridModel g;
  g.setColCount(2);
  g.setRowCount(1);
  g.setFixedCols(0);
  g.setFixedRows(0);
  EXPECT_EQ(copyText(g, g.selection(), 1, 2), "\t\t\r\n\t\t\r\n");
}

TEST(GridText, ShellSortOrder) {
  struct Case {
    const char* name;
    std::vector<double> keys;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"one", {5}, {0}},
      {"already ascending", {1, 2, 3}, {0, 1, 2}},
      {"reversed", {3, 2, 1}, {2, 1, 0}},
      // The gaps carry equal keys past each other: the three zeros come out as 3, 1, 6.
      {"not stable", {3.5, 0, -1, 0, 2, 7, 0}, {2, 3, 1, 6, 4, 0, 5}},
      {"not stable, small", {0, 1, 0, 0}, {0, 3, 2, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(shellSortOrder(k.keys, true), k.want);
    std::vector<int> reversed(k.want.rbegin(), k.want.rend());
    EXPECT_EQ(shellSortOrder(k.keys, false), reversed);
  }
}

TEST(GridText, TextKeysCompareAsUnsignedBytes) {
  const std::vector<std::string> keys = {"b", "B", "ab", "a", "\xE9t\xE9", "z", "", "A1", "A10", "A2"};
  const std::vector<int> p = shellSortOrder(keys, true);
  std::vector<std::string> sorted;
  for (int i : p) sorted.push_back(keys[size_t(i)]);
  EXPECT_EQ(sorted, (std::vector<std::string>{"", "A1", "A10", "A2", "B", "a", "ab", "b", "z", "\xE9t\xE9"}));
}

TEST(GridText, NumericKeysCountWhatIsNotANumberAsZero) {
  const std::vector<std::string> texts = {"12.5", "", "Disabled: no size standard", "Ladder", " 7 ", "-3",
                                          "1e2", "12abc", "nan"};
  EXPECT_EQ(numericKeys(texts), (std::vector<double>{12.5, 0, 0, 0, 7, -3, 100, 0, 0}));
}

}  // namespace
}  // namespace ui
