// ManualCalibrationFormTest.cpp: the manual calibration's grid texts, their read back with its
// three messages, the commands on the lists and the scrolling to a row in error.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editors/headless/ManualCalibrationForm.h"

namespace {

using FormRow = ManualCalibrationForm::Row;

ManualCalibrationForm Form() {
  ManualCalibrationForm f;
  f.SetData({75, 100, 139, 150, 200}, {1000, 1200, 1500}, {75, -1, 139}, {-1, -1, -1});
  return f;
}

TEST(ManualCalibrationForm, GridAndSizeList) {
  ManualCalibrationForm f = Form();
  EXPECT_EQ(f.SizeListItems(), (std::vector<std::string>{"75.0", "100.0", "139.0", "150.0", "200.0"}));
  EXPECT_EQ(f.GridRows(), (std::vector<FormRow>{{"Peak", "Size"}, {"1000", "75.0"}, {"1200", ""}, {"1500", "139.0"}}));
  // Sizes of another count than the scans start empty.
  f.SetData({75, 100}, {10, 20}, {75}, {});
  EXPECT_EQ(f.Sizes(), (std::vector<float>{-1, -1}));
}

TEST(ManualCalibrationForm, ReadGrid) {
  struct Case {
    const char* name;
    std::vector<FormRow> rows;  // rows 1.. of the grid
    std::optional<std::string> error;
    int errorRow;
    std::vector<float> sizes;  // the sizes read back (also on an error: the rows before it)
  };
  const std::vector<Case> cases = {
      {"139.0 is 139 bp", {{"1000", "100"}, {"1200", ""}, {"1500", "139.0"}}, std::nullopt, 0, {100, -1, 139}},
      {"139.04 rounds to 139 bp", {{"1000", "100"}, {"1200", ""}, {"1500", "139.04"}}, std::nullopt, 0,
       {100, -1, 139.04f}},
      {"139.06 is no standard size", {{"1000", "100"}, {"1200", ""}, {"1500", "139.06"}},
       "The value doesn't exist in standard size.", 3, {100, -1, 139}},
      {"100 twice", {{"1000", "100"}, {"1200", "100"}, {"1500", ""}}, "The value is less than previous size.", 2,
       {100, -1, 139}},
      {"a smaller size after a larger one", {{"1000", "139"}, {"1200", "100"}, {"1500", ""}},
       "The value is less than previous size.", 2, {139, -1, 139}},
      {"falling scans", {{"1000", "75"}, {"900", ""}, {"1500", ""}}, "Invalid value!", 2, {75, -1, 139}},
      {"a size that is no number", {{"1000", "x"}, {"1200", ""}, {"1500", ""}}, "Invalid value!", 1, {75, -1, 139}},
      {"a scan that is no number", {{"1000", "75"}, {"abc", ""}, {"1500", ""}}, "Invalid value!", 2, {75, -1, 139}},
      {"all empty", {{"1000", ""}, {"1200", ""}, {"1500", ""}}, std::nullopt, 0, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualCalibrationForm f = Form();
    std::vector<FormRow> rows{{"Peak", "Size"}};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    const auto error = f.ReadGrid(rows);
    ASSERT_EQ(error.has_value(), c.error.has_value());
    if (error) {
      EXPECT_EQ(error->text, *c.error);
      EXPECT_EQ(error->row, c.errorRow);
    }
    ASSERT_EQ(f.Sizes().size(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) EXPECT_FLOAT_EQ(f.Sizes()[i], c.sizes[i]) << i;
  }
}

TEST(ManualCalibrationForm, ClearRestoreAndAuto) {
  ManualCalibrationForm f = Form();
  f.Clear();
  std::vector<int> scans;
  std::vector<float> sizes;
  f.GetAssignment(scans, sizes);
  EXPECT_EQ(scans, (std::vector<int>{1000, 1200, 1500}));
  EXPECT_EQ(sizes, (std::vector<float>{-1, -1, -1}));
  EXPECT_EQ(f.GridRows()[3][1], "");
  f.ReadGrid({{"Peak", "Size"}, {"1000", ""}, {"1300", "100"}, {"1500", ""}});
  f.Restore();
  f.GetAssignment(scans, sizes);
  EXPECT_EQ(scans, (std::vector<int>{1000, 1200, 1500}));
  EXPECT_EQ(sizes, (std::vector<float>{75, -1, 139}));

  // Five evenly spaced peaks with the first and last sized: Auto fills the rest.
  ManualCalibrationForm a;
  a.SetData({100, 200, 300, 400, 500}, {1000, 2000, 3000, 4000, 5000}, {100, -1, -1, -1, 500}, {});
  a.Auto();
  EXPECT_EQ(a.Sizes(), (std::vector<float>{100, 200, 300, 400, 500}));
}

TEST(ManualCalibrationForm, ErrorRowIsScrolledIntoView) {
  struct Case {
    int errorRow, topRow, visible, expected;
  };
  const Case cases[] = {
      {3, 5, 10, 3},    // above the top row: it becomes the top row
      {5, 5, 10, 5},    // the top row itself
      {14, 5, 10, 5},   // the last visible row
      {15, 5, 10, 6},   // one below: scrolled by one
      {20, 5, 10, 11},  // six below: scrolled by six
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorRow);
    EXPECT_EQ(ManualCalibrationForm::TopRowShowing(c.errorRow, c.topRow, c.visible), c.expected);
  }
}

}  // namespace
