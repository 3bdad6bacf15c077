// SearchFileFormTest.cpp: the file search's rows, its OK close and the run's last pattern.
#include "charts/headless/SearchFileForm.h"

#include <gtest/gtest.h>

namespace {

// Checks the file search from opening to OK: load picks the starting pattern, search fills the
// rows and matched positions from a list of names, and store turns the selected rows into
// positions and keeps the pattern for the next opening. The order of these names matters, because
// the expected positions are indexes into this list.
const std::vector<std::string> kNames = {"A01_LADDER.fsa", "Blank.fsa", "Identifiler_LADDER.fsa", "ladder3.fsa",
                                         "Positive.fsa"};

// Joins number, position and name into one text per row, so that a mismatch in any of them shows
// in a single comparison.
std::vector<std::string> RowTexts(const SearchFileForm& form) {
  std::vector<std::string> out;
  for (const SearchFileForm::Row& row : form.Rows)
    out.push_back(std::to_string(row.Number) + ":" + std::to_string(row.Position) + ":" + row.Name);
  return out;
}

TEST(SearchFileForm, SearchesNumberTheirRowsFromOne) {
  SearchFileForm form = SearchFileForm::load("*LADDER", "");
  EXPECT_EQ(form.MatchString, "*LADDER");
  form.search(kNames);
  // The row number counts matches while the position points into the names, so they part after the
  // first miss: Identifiler_LADDER.fsa is row 2 at position 2, and ladder3.fsa row 3 at position
  // 3. The pattern need not cover the rest of the name.
  EXPECT_EQ(RowTexts(form), (std::vector<std::string>{"1:0:A01_LADDER.fsa", "2:2:Identifiler_LADDER.fsa",
                                                      "3:3:ladder3.fsa"}));
  EXPECT_EQ(form.Matched, (std::vector<int>{0, 2, 3}));

  form.CaseSensitive = true;
  form.search(kNames);
  EXPECT_EQ(RowTexts(form), (std::vector<std::string>{"1:0:A01_LADDER.fsa", "2:2:Identifiler_LADDER.fsa"}));
  // A second search replaces the rows and numbers them again from 1.
  form.MatchString = "P";
  form.search(kNames);
  EXPECT_EQ(RowTexts(form), (std::vector<std::string>{"1:4:Positive.fsa"}));
  EXPECT_EQ(form.Pattern, "P");
  // An empty pattern finds nothing, rather than everything, and clears what the search before it
  // left.
  form.MatchString = "";
  form.search(kNames);
  EXPECT_TRUE(form.Rows.empty());
  EXPECT_TRUE(form.Matched.empty());
}

// Selected rows are indexes from zero into the rows, not the numbers shown. Rows 2 and 0 of the
// ladder search hold positions 3 and 0 and come back sorted as {0, 3}.
TEST(SearchFileForm, OkCloseReturnsSelectedRowsAndKeepsThePattern) {
  struct Row {
    const char* name;
    std::string initial;
    std::string search;  // empty: no search
    std::vector<int> selectedRows;
    std::vector<int> result;
    std::string lastAfter;
  } rows[] = {
      {"rows in row order", "", "*LADDER", {2, 0}, {0, 3}, "*LADDER"},
      {"a row chosen twice counts once", "", "*LADDER", {1, 1}, {2}, "*LADDER"},
      {"unknown rows are skipped", "", "*LADDER", {5, -1, 1}, {2}, "*LADDER"},
      {"nothing selected", "", "*LADDER", {}, {}, "*LADDER"},
      {"no search from an empty start keeps the last pattern", "", "", {}, {}, "old"},
      {"no search from an initial pattern keeps that pattern", "Blank", "", {}, {}, "Blank"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string last = "old";
    SearchFileForm form = SearchFileForm::load(row.initial, last);
    // A pattern given by the caller wins over the remembered one, which is used only when the
    // caller's is empty.
    EXPECT_EQ(form.MatchString, row.initial.empty() ? "old" : row.initial);
    if (!row.search.empty()) {
      form.MatchString = row.search;
      form.search(kNames);
    }
    // Starts with a value no row expects, so a store that added to the list or left it alone would
    // fail, even where nothing is selected.
    std::vector<int> result = {99};
    SearchFileForm::store(form, row.selectedRows, result, last);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(last, row.lastAfter);
    // The next search with no pattern of its own opens with it.
    EXPECT_EQ(SearchFileForm::load("", last).MatchString, row.lastAfter);
  }
}

}  // namespace
