// PeakTableColumnFormTest.cpp: the peak table columns dialog's two lists.
#include <gtest/gtest.h>

#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/PeakTableColumnForm.h"

namespace {

// Reduces a list to its column indexes in list order, so that one comparison checks both which
// columns it holds and how they are ordered.
std::vector<int> Columns(const std::vector<PeakTableColumnForm::Item>& items) {
  std::vector<int> out;
  for (const auto& item : items) out.push_back(item.column);
  return out;
}

// Sets the flag on every item, clearing those not named, so an earlier selection never carries
// over. The numbers are catalogue columns, not rows, and a column that is not in the list is
// passed over.
void Select(std::vector<PeakTableColumnForm::Item>& items, const std::vector<int>& columns) {
  for (auto& item : items)
    item.selected = std::find(columns.begin(), columns.end(), item.column) != columns.end();
}

TEST(PeakTableColumnForm, TheChosenInTheirOrderTheRestInCatalogueOrder) {
  // Eleven of the 17 catalogue columns (0 to 16) are chosen with 7 and 6 in front, so a form that
  // sorted its chosen list would fail here.
  const PeakTableColumnForm form = PeakTableColumnForm::load(PeakColumnTitles(), {7, 6, 0, 1, 2, 3, 4, 5, 9, 10, 13});
  EXPECT_EQ(Columns(form.chosen), (std::vector<int>{7, 6, 0, 1, 2, 3, 4, 5, 9, 10, 13}));
  EXPECT_EQ(form.chosen[0].title, "Allele");
  EXPECT_EQ(Columns(form.all), (std::vector<int>{8, 11, 12, 14, 15, 16}));
  EXPECT_EQ(form.all[0].title, "Difference");
  // Indexes outside the catalogue are left out.
  EXPECT_EQ(Columns(PeakTableColumnForm::load(PeakColumnTitles(), {3, 17, -1}).chosen), (std::vector<int>{3}));
}

TEST(PeakTableColumnForm, Commands) {
  struct Case {
    const char* name;
    std::function<void(PeakTableColumnForm&)> steps;
    std::vector<int> chosen, all;
  };
  const Case cases[] = {
      {"Score then Dye: the order of adding",
       [](PeakTableColumnForm& f) {
         Select(f.all, {10});
         f.add();
         Select(f.all, {0});
         f.add();
       },
       {10, 0},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}},
      {"several at once go in list order",
       [](PeakTableColumnForm& f) {
         // Named out of order on purpose: the result 2, 9, 16 follows the rows of the list, not
         // the order of selecting.
         Select(f.all, {16, 2, 9});
         f.add();
       },
       {2, 9, 16},
       {0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}},
      {"a removed column returns to its catalogue place",
       [](PeakTableColumnForm& f) {
         // The add gives 0, 5, 10. Removing 5 leaves 0, 10 and puts 5 back between 4 and 6, not at
         // the end.
         Select(f.all, {10, 0, 5});
         f.add();
         Select(f.chosen, {5});
         f.remove();
       },
       {0, 10},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}},
      {"add all, then remove all",
       [](PeakTableColumnForm& f) {
         // Column 4 goes over first and so heads the chosen list, yet after removeAll it stands
         // between 3 and 5 again.
         Select(f.all, {4});
         f.add();
         f.addAll();
         f.removeAll();
       },
       {},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // An empty choice puts all 17 columns in the left-over list, so each case starts from the same
    // state.
    PeakTableColumnForm form = PeakTableColumnForm::load(PeakColumnTitles(), {});
    k.steps(form);
    EXPECT_EQ(form.selection(), k.chosen);
    EXPECT_EQ(Columns(form.all), k.all);
  }
}

TEST(PeakTableColumnForm, CtrlASelectsTheWholeList) {
  PeakTableColumnForm form = PeakTableColumnForm::load(PeakColumnTitles(), {1, 2});
  // The call gets one list and touches only that one, which is why the first item of the other
  // list must stay unselected.
  PeakTableColumnForm::selectAll(form.chosen);
  EXPECT_TRUE(form.chosen[0].selected && form.chosen[1].selected);
  EXPECT_FALSE(form.all[0].selected);
}

}  // namespace
