// CalibrationPrintPlanTest.cpp: the chart print's options, print order, page grid, page rows,
// name shortening and page names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/headless/CalibrationPrintPlan.h"

namespace {

// Checks the calibration chart print from the option form to the page names, with nothing sent to
// a printer. The form is stored into print options, which the layout turns into page counts and
// rectangles. A print order is worked out separately from the sample list, and the page slots
// combine it with the order in which the charts were made. Rectangles are compared with a small
// tolerance because their positions come from floating point sums.
void ExpectRect(const St_PrintRect& a, const St_PrintRect& b) {
  EXPECT_NEAR(a.left, b.left, 1e-9);
  EXPECT_NEAR(a.top, b.top, 1e-9);
  EXPECT_NEAR(a.width, b.width, 1e-9);
  EXPECT_NEAR(a.height, b.height, 1e-9);
}

TEST(CaliPrintOptionForm, StoreAndAdjust) {
  struct Case {
    const char* name;
    CaliPrintOptionForm form;
    bool preview, adjust;
    bool asks;
    St_CaliPrintOptions expected;
  };
  // The question comes up when charts are on and there are more columns than charts per page, as
  // with 4 and 2. Yes lowers the columns to 2, No leaves them at 4. A preview is stored as output
  // 0 and a print as 1.
  const std::vector<Case> cases = {
      {"defaults previewed", {}, true, false, false, {1, 1, 3, 3, 0, 0}},
      {"printed by file name", {true, true, 3, 9, 1}, false, false, false, {1, 1, 3, 9, 1, 1}},
      {"2 per page at 4 columns, Yes: 2 columns", {true, true, 4, 2, 0}, true, true, true, {1, 1, 2, 2, 0, 0}},
      {"2 per page at 4 columns, No: 4 columns", {true, true, 4, 2, 0}, true, false, true, {1, 1, 4, 2, 0, 0}},
      {"charts off, list only", {false, true, 3, 3, 0}, false, false, false, {1, 0, 3, 3, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.form.AsksToAdjust(), c.asks);
    EXPECT_EQ(c.form.MaxColumnsEnabled(), c.form.Charts);
    St_CaliPrintOptions o;
    CaliPrintOptionForm::store(c.form, c.preview, c.adjust, o);
    EXPECT_EQ(o.PrintSampleList, c.expected.PrintSampleList);
    EXPECT_EQ(o.PrintCharts, c.expected.PrintCharts);
    EXPECT_EQ(o.MaxColumns, c.expected.MaxColumns);
    EXPECT_EQ(o.MaxChartsPerPage, c.expected.MaxChartsPerPage);
    EXPECT_EQ(o.Output, c.expected.Output);
    EXPECT_EQ(o.SortByFileName, c.expected.SortByFileName);
  }
}

TEST(CalibrationPrintOrder, Table) {
  const std::vector<std::string> names = {"C.fsa", "A.fsa", "B.fsa", "A.fsa", "D.fsa"};
  struct Case {
    const char* name;
    std::vector<int> sampleOrder;
    bool byName;
    std::vector<int> expected;
  };
  // Sorting by name breaks ties by sample index, not by the caller's order: 3 comes before 1 in
  // the input, yet the two equal names print as 1, 3. Samples 1 and 3 are missing from the last
  // order, so they get no place.
  const std::vector<Case> cases = {
      {"the caller's order", {4, 0, 2, 1, 3}, false, {4, 0, 2, 1, 3}},
      {"by name, equal names in array order", {4, 0, 2, 3, 1}, true, {1, 3, 2, 0, 4}},
      {"a sample without a chart is left out", {4, 2, 0}, true, {2, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CalibrationPrintOrder(c.sampleOrder, names, c.byName), c.expected);
  }
}

TEST(CalibrationPrintLayout, SevenChartsThreePerPageTwoColumns) {
  St_CaliPrintOptions o;
  o.MaxColumns = 2;
  o.MaxChartsPerPage = 3;
  const double p = 0.26;
  const St_CaliPrintLayout l = LayoutCalibrationPrint(o, 7, 259.4, 195.9, p, 10);
  EXPECT_EQ(l.slotCount, 3);
  // Seven charts at 3 per page need two full pages and a third with one chart.
  EXPECT_EQ(l.pages, 3);
  ASSERT_EQ(l.charts.size(), 3u);
  // Two rows under the header: top 16 + p, height (195.9 - (20 + p)) / 2, columns 95 wide.
  const double top = 16 + p, height = (195.9 - (20 + p)) / 2;
  ExpectRect(l.charts[0], (St_PrintRect{0, top, 95, height}));
  ExpectRect(l.charts[1], (St_PrintRect{95, top, 95, height}));
  ExpectRect(l.charts[2], (St_PrintRect{0, top + height, 95, height}));
  ExpectRect(l.title, (St_PrintRect{0, 0, 190 + p, 4 + p}));
  ExpectRect(l.reportTime, (St_PrintRect{90.25, 8, 99.75 + p, 4 + p}));
  // One header cell and one for each of the 3 slots.
  ASSERT_EQ(l.nameCells.size(), 4u);
  EXPECT_DOUBLE_EQ(l.numberCells[0].left, 200 + p);
  EXPECT_DOUBLE_EQ(l.nameCells[2].top, 10);

  // Slots of the last page: one chart, the other two slotCount and rows hidden.
  const std::vector<int> order = {6, 5, 4, 3, 2, 1, 0};
  // Page 2 starts at print position 2 x 3 = 6, where the order holds sample 0. That sample is also
  // at index 6 of the chart order, so the slot uses chart object 6. Positions 7 and 8 are past the
  // end and stay hidden.
  const std::vector<St_CaliPrintSlot> last = CalibrationPageSlots(2, l.slotCount, order, order);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_TRUE(last[0].shown);
  EXPECT_EQ(last[0].number, "1");
  EXPECT_EQ(last[0].sampleIndex, 0);
  EXPECT_EQ(last[0].chartObject, 6);
  EXPECT_FALSE(last[1].shown);
  EXPECT_FALSE(last[2].shown);
}

TEST(CalibrationPrintLayout, NameColumnWidth) {
  struct Case {
    const char* name;
    int longest;
    double x, nameWidth;
  };
  const double p = 0;
  // available A = 259.4 - 190 - 20 = 49.4; needed = L x 1.8 + 18.
  const std::vector<Case> cases = {
      {"a short name uses the free width", 10, 200, 49.4 - 18},
      {"a name needing 15 mm more moves 5 left", 27, 195, 49.4 + 15 - 18},
      {"a name a little too long moves by half the excess", 20, 200 - (54 - 49.4) / 2, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const St_CaliPrintLayout l = LayoutCalibrationPrint({}, 3, 259.4, 195.9, p, c.longest);
    EXPECT_NEAR(l.numberCells[0].left, c.x, 1e-9);
    EXPECT_NEAR(l.nameCells[0].width, c.nameWidth, 1e-9);
    // The number column takes 6 of the 18 set aside, so the score starts after it and the name.
    EXPECT_NEAR(l.scoreCells[0].left, c.x + 6 + c.nameWidth, 1e-9);
  }
}

TEST(CalibrationPrintLayout, SlotsFollowTheCallersOrder) {
  // Score order 2, 0, 1: slot r holds the chart made for the sample of row r.
  const std::vector<int> sampleOrder = {2, 0, 1};
  const std::vector<int> byName = CalibrationPrintOrder(sampleOrder, {"B", "C", "A"}, true);
  EXPECT_EQ(byName, (std::vector<int>{2, 0, 1}));
  const std::vector<St_CaliPrintSlot> page = CalibrationPageSlots(0, 3, byName, sampleOrder);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    // A chart object is an index into the order the charts were made in, not a sample index. Row 0
    // prints sample 2 with chart object 0, and mixing the two up would put a curve beside another
    // sample's name.
    EXPECT_EQ(sampleOrder[size_t(page[size_t(r)].chartObject)], page[size_t(r)].sampleIndex);
  }
}

TEST(CalibrationPrintLayout, ShortNamesAndPageNames) {
  // At 2 units a character, a width of 20 holds exactly 10 characters.
  auto measure = [](const std::string& s) { return 2.0 * static_cast<double>(s.size()); };
  EXPECT_EQ(ShortenToWidth("Positive_Control.fsa", 20, measure), "Positive_C");
  EXPECT_EQ(ShortenToWidth("A.fsa", 20, measure), "A.fsa");
  EXPECT_EQ(ShortenToWidth("ABC", 0, measure), "");
  // Only the last extension goes, so the earlier dot stays, and the page index is counted from 1
  // in the name. Both kinds of path separator are accepted.
  EXPECT_EQ(CalibrationPageName("/data/runs/plate.v2.apj", 0), "plate.v2_1");
  EXPECT_EQ(CalibrationPageName("C:\\x\\Study", 4), "Study_5");
}

}  // namespace
