// AlleleCountTest.cpp: the Allele Count in both layouts over the small plate.
#include <gtest/gtest.h>

#include <functional>

#include "AlleleReportFixture.h"

namespace {

using reportfixture::Plate;
using Cells = std::vector<std::string>;

TEST(AlleleCount, CalledPeaksPerMarkerAndTheTotal) {
  Plate p;
  p.Build(StyleAlleleCount);
  EXPECT_EQ(p.Row(0), (Cells{"No.", "Samples", "D1", "D2", "G1", "Total Number"}));
  // A01's unconfirmed Undetermined G1 peak is no call.
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "2", "1", "0", "3"}));
  EXPECT_EQ(p.Row(2), (Cells{"2", "B01.fsa", "Disabled: no size standard", "", "", ""}));
  EXPECT_EQ(p.Row(3), (Cells{"3", "C01.fsa", "3", "2", "2", "7"}));
  // D01: the Non-RealPeak counts; of G1 the confirmed Undetermined peak counts, the unconfirmed
  // one and the deleted one do not.
  EXPECT_EQ(p.Row(4), (Cells{"4", "D01.fsa", "2", "0", "1", "3"}));
  // One width per column: 35 for the number, 110 for the name, then 75 for each of the three
  // markers and the total.
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 75, 75, 75, 75}));

  // Cell takes the column first and the row second, so (2, 0) is the D1 heading, which carries no
  // cell data in this layout.
  EXPECT_EQ(p.Cell(2, 0), nullptr);
  EXPECT_EQ(p.Cell(0, 1)->GetSample(), p.a01);
  // A pointer comparison: the number and the name of a row share one cell object.
  EXPECT_EQ(p.Cell(1, 1), p.Cell(0, 1));
  const auto* count = p.Cell(3, 1);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetSample(), p.a01);
  EXPECT_EQ(count->marker, p.Marker("D2"));
  EXPECT_EQ(count->dye, 0);
  EXPECT_EQ(p.Cell(5, 1), nullptr);  // the total
  // Column 2 of row 2 is B01's "Disabled" message, and the flag of 1 goes with it.
  EXPECT_EQ(p.Cell(2, 2)->flag, 1);
  // False although StyleAlleleCount was built; the vertical build below expects true.
  EXPECT_FALSE(p.report.IsAlleleCountStyle());
}

TEST(AlleleCount, Options) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    // The total follows the visible columns: with green hidden, D01 loses its one G1 call and
    // drops from 3 to 2.
    Cells header, a01, d01;
  };
  const Case cases[] = {
      {"uncertain only changes nothing", [](Plate& p) { p.config.ShowUncertainOnly = true; },
       {"No.", "Samples", "D1", "D2", "G1", "Total Number"},
       {"1", "A01.fsa", "2", "1", "0", "3"},
       {"4", "D01.fsa", "2", "0", "1", "3"}},
      {"a marker from the tool bar", [](Plate& p) { p.report.markerFilter = p.Marker("D1"); },
       {"No.", "Samples", "D1", "Total Number"},
       {"1", "A01.fsa", "2", "2"},
       {"4", "D01.fsa", "2", "2"}},
      {"the green dye hidden", [](Plate& p) { p.viewer.dyes[1] = false; },
       {"No.", "Samples", "D1", "D2", "Total Number"},
       {"1", "A01.fsa", "2", "1", "3"},
       {"4", "D01.fsa", "2", "0", "2"}},
      // Without a panel only the totals, 0 for every enabled sample.
      {"no panel", [](Plate& p) { p.project.SetPanel(nullptr); },
       {"No.", "Samples", "Total Number"},
       {"1", "A01.fsa", "0"},
       {"4", "D01.fsa", "0"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    // Connected before the setup runs, so that the case that hides a dye changes a viewer the
    // report already looks at.
    p.report.viewer = &p.viewer;
    // Must come before Build, because the options shape the table while it is built.
    k.setup(p);
    p.Build(StyleAlleleCount);
    EXPECT_EQ(p.Row(0), k.header);
    EXPECT_EQ(p.Row(1), k.a01);
    EXPECT_EQ(p.Row(4), k.d01);
  }
}

TEST(AlleleCount, VerticalOneColumnPerSampleWithoutNumbers) {
  Plate p;
  p.Build(StyleAlleleCount, true);
  EXPECT_TRUE(p.report.IsAlleleCountStyle());
  EXPECT_EQ(p.report.headerRows, 1);
  EXPECT_EQ(p.report.headerCols, 2);
  EXPECT_EQ(p.Row(0), (Cells{"No.", "Samples", "A01.fsa", "B01.fsa", "C01.fsa", "D01.fsa"}));
  // Samples run across, so B01's message stands in the first marker row, and the rest of its
  // column, the total included, stays blank.
  EXPECT_EQ(p.Row(1), (Cells{"1", "D1", "2", "Disabled: no size standard", "3", "2"}));
  EXPECT_EQ(p.Row(2), (Cells{"2", "D2", "1", "", "2", "0"}));
  EXPECT_EQ(p.Row(3), (Cells{"3", "G1", "0", "", "2", "1"}));
  EXPECT_EQ(p.Row(4), (Cells{"", "Total Number", "3", "", "7", "3"}));
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 75, 75, 75, 75}));
  // The heading row carries the samples here, so (2, 0) yields A01 where the other layout has
  // null.
  EXPECT_EQ(p.Cell(2, 0)->GetSample(), p.a01);
  EXPECT_EQ(p.Cell(2, 2)->marker, p.Marker("D2"));
  EXPECT_EQ(p.Cell(3, 1)->flag, 1);
  // Neither the total row nor the marker names in column 1 have cell data.
  EXPECT_EQ(p.Cell(2, 4), nullptr);
  EXPECT_EQ(p.Cell(1, 1), nullptr);
}

TEST(AlleleCount, TheColumnSortOrdersByACountOrTheTotal) {
  struct Case {
    const char* name;
    int col;
    bool ascending;
    Cells names;
  };
  const Case cases[] = {
      // "Disabled: ..." counts as 0; ties fall where the Shell sort puts them.
      {"by D2", 3, true, {"B01.fsa", "D01.fsa", "A01.fsa", "C01.fsa"}},
      {"by the total, descending", 5, false, {"C01.fsa", "D01.fsa", "A01.fsa", "B01.fsa"}},
      {"by name", 1, false, {"D01.fsa", "C01.fsa", "B01.fsa", "A01.fsa"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.Build(StyleAlleleCount);
    p.report.SortRowsByColumn(k.col, k.ascending);
    // The sort is followed by a rebuild before the names are read back from the table.
    p.report.BuildTable();
    Cells names;
    // Starts at 1 to skip the heading row; column 1 holds the sample names.
    for (int r = 1; r < p.m().rowCount(); ++r) names.push_back(p.m().cell(1, r));
    EXPECT_EQ(names, k.names);
  }
}

}  // namespace
