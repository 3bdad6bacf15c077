// ClCompareReportGridTest.cpp: the comparison report and detail grids built from model
// projects: rows, columns, marks, colours and the selection put back after a settings change.
#include <gtest/gtest.h>

#include "compare/CompareModel.h"
#include "compare/headless/ClCompareReportGrid.h"
#include "compare/headless/ClCompareColumnDrag.h"
#include "compare/headless/ClProjectCompare.h"
#include "core/ClFragConfig.h"
#include "ui/core/grid/grid_text.h"
#include "ui/core/text_metrics.h"

using namespace cmptest;

namespace {

// A: s1 (two markers, D8 with four alleles), lone.fsa, off.fsa (disabled); B: s1 with one
// allele lost, one height changed and one deleted, off.fsa, extra.fsa.
struct ReportFixture : ::testing::Test {
  ReportFixture() {
    FragConfig.IsUseSizeForAllele = false;
    d8 = AddMarker(panel, "D8", 0, 130, 150);
    AddMarker(panel, "D21", 0, 190, 230);
    th01 = AddMarker(panel, "TH01", 2, 160, 180);
    ClSample* a1 = AddSample(a, "s1.fsa", &panel);
    ClSample* b1 = AddSample(b, "s1.fsa", &panel);
    const float sizes[] = {131, 135, 140, 146};
    const char* names[] = {"10", "11", "12", "13"};
    for (int k = 0; k < 4; ++k) {
      peaksA.push_back(AddPeak(*a1, {.dye = 0, .size = sizes[k], .marker = "D8", .allele = names[k]}));
      if (k != 1) peaksB.push_back(AddPeak(*b1, {.dye = 0, .size = sizes[k], .marker = "D8", .allele = names[k]}));
    }
    peaksB[1]->Height = 5000;      // not compared by default
    peaksB[2]->SetDeleted(true);   // compared
    thA = AddPeak(*a1, {.dye = 2, .size = 170, .marker = "TH01", .allele = "7"});
    AddPeak(*b1, {.dye = 2, .size = 170, .marker = "TH01", .allele = "7"});
    AddSample(a, "lone.fsa", &panel);
    Disable(*AddSample(a, "off.fsa", &panel));
    AddSample(b, "off.fsa", &panel);
    AddSample(b, "extra.fsa", &panel);
    compare.SetProjects(&a, &b);
    compare.PairSamplesByFileName();
    compare.BuildAllPeakPairs();
    compare.RefreshDifferences();
  }
  const std::string& Cell(int c, int r) { return report.model.cell(c, r); }

  ClPanel panel;
  ClLocus *d8, *th01;
  ClProject a, b;
  std::vector<St_AllelePeak*> peaksA, peaksB;
  St_AllelePeak* thA;
  ClProjectCompare compare;
  ui::Grid report, detail;
  ClCompareReportGrid grid{report, detail};
};

}  // namespace

TEST_F(ReportFixture, ResetGridShape) {
  const ui::GridModel& m = report.model;
  EXPECT_EQ(m.colCount(), 4);
  EXPECT_EQ(m.rowCount(), 2);
  EXPECT_EQ(m.fixedCols(), 3);
  EXPECT_EQ(m.fixedRows(), 1);
  EXPECT_EQ(m.colWidth(0), 30);
  EXPECT_EQ(m.colWidth(1), 100);
  EXPECT_EQ(m.colWidth(2), 65);
  EXPECT_EQ(m.colWidth(3), 52);
  EXPECT_EQ(m.rowHeight(), 18);
  EXPECT_EQ(detail.model.rowHeight(), 16);
}

TEST_F(ReportFixture, RowsPerSamplePairAndMarker) {
  grid.Fill(compare);
  // pairs: s1|s1, lone|-, off|-, -|off, -|extra
  const char* const expected[][8] = {
      {"", "Sample", "Marker", "Allele 1", "Allele 2", "Allele 3", "Allele 4"},
      {"1", "s1.fsa - s1.fsa", "D8", "10", "11 #LOSS", "12", "13 #DIFF"},
      {"", "", "TH01", "7", "", "", ""},
      {"2", "R==> lone.fsa", "Unmatched", "", "", "", ""},
      {"3", "R==> off.fsa", "Disabled", "", "", "", ""},
      {"4", "S==> off.fsa", "Unmatched", "", "", "", ""},
      {"5", "S==> extra.fsa", "Unmatched", "", "", "", ""},
  };
  ASSERT_EQ(report.model.rowCount(), 7);
  ASSERT_EQ(report.model.colCount(), 7);  // "Allele 1".."Allele 4" once
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) {
      SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
      EXPECT_EQ(Cell(c, r), expected[r][c] ? expected[r][c] : "");
    }
  EXPECT_EQ(grid.CellData(2, 1)->Locus, d8);
  EXPECT_EQ(grid.CellData(2, 1)->SampleCompare, nullptr);
  EXPECT_EQ(grid.CellData(3, 2)->PeakCompare->PeakA, thA);
  EXPECT_EQ(grid.CellData(2, 3), nullptr);
  // A second fill starts from the reset grid.
  compare.SetProjects(&a, &b);
  grid.Fill(compare);
  EXPECT_EQ(report.model.rowCount(), 2);
  EXPECT_EQ(report.model.colCount(), 4);
}

TEST_F(ReportFixture, CellStyles) {
  grid.Fill(compare);
  const ui::Color black = ui::Color::fromTColor(ui::tc::clBlack);
  const ui::Color blue = ui::Color::fromTColor(0xFF0000);
  const ui::Color yellow = ui::Color::fromTColor(ui::tc::clYellow);
  const ui::Color navy = ui::Color::fromTColor(ui::tc::clNavy);
  struct Row {
    const char* name;
    int col, row;
    bool selected;
    ui::Color text;
    bool highlighted;
    ui::Color fill;
  };
  const Row rows[] = {
      {"blue marker name", 2, 1, false, blue, false, {}},
      {"matched allele", 3, 1, false, blue, false, {}},
      {"loss on yellow", 4, 1, false, blue, true, yellow},
      {"uncompared height difference unmarked", 5, 1, false, blue, false, {}},
      {"difference on yellow", 6, 1, false, blue, true, yellow},
      {"selected difference: inverted text on navy", 6, 1, true, ui::Color::rgb(255, 255, 0), true, navy},
      {"yellow dye drawn black", 3, 2, false, black, false, {}},
      {"selected plain cell inverts black", 3, 2, true, ui::Color::rgb(255, 255, 255), false, {}},
      {"sample text", 1, 1, false, black, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_CompareCellStyle s = grid.ReportCellStyle(row.col, row.row, row.selected);
    EXPECT_EQ(s.text, row.text);
    EXPECT_EQ(s.highlighted, row.highlighted);
    if (row.highlighted) {
      EXPECT_EQ(s.fill, row.fill);
    }
  }
  ui::DisplayList list;
  ui::FixedMetrics metrics;
  ui::DrawContext ctx{list, metrics};
  ClCompareReportGrid::DrawCell("13 #DIFF", {100, 20, 152, 38}, ui::GridDraw::Selected, grid.ReportCellStyle(6, 1, true),
                                report.font, ctx);
  const std::string dump = ui::describe(list);
  EXPECT_NE(dump.find("fill (101,21)-(151,36)"), std::string::npos) << dump;  // the inside
  ASSERT_EQ(list.texts().size(), 1u);
  EXPECT_EQ(list.texts()[0].text, "13 #DIFF");
  EXPECT_DOUBLE_EQ(list.texts()[0].at.x, 102);
  EXPECT_DOUBLE_EQ(list.texts()[0].at.y, 21);
}

TEST_F(ReportFixture, SelectionAndDetail) {
  grid.Fill(compare);
  ASSERT_TRUE(grid.SelectCell(6, 1));
  EXPECT_EQ(grid.RememberedSample, a.Samples.GetAt(0));
  EXPECT_EQ(grid.RememberedPeak, peaksA[3]);
  const ui::GridModel& d = detail.model;
  ASSERT_EQ(d.colCount(), 4);
  ASSERT_EQ(d.rowCount(), 3);
  const char* const rows[3][4] = {{"", "Size", "Quality", "Deleted"}, {"Ref", "146.0", "Pass", "0"}, {"Sam", "146.0", "Pass", "1"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(d.cell(c, r), rows[r][c]) << c << "," << r;
  EXPECT_EQ(d.colWidth(0), 30);
  EXPECT_EQ(d.colWidth(1), 60);
  EXPECT_TRUE(grid.DetailCellStyle(3, 2, false).highlighted);
  EXPECT_EQ(grid.DetailCellStyle(3, 1, true).fill, ui::Color::fromTColor(ui::tc::clNavy));
  EXPECT_FALSE(grid.DetailCellStyle(1, 1, false).highlighted);
  EXPECT_FALSE(grid.DetailCellStyle(3, 0, false).highlighted);
  // Marker and sample cells are not pairs.
  EXPECT_FALSE(grid.SelectCell(2, 1));
  EXPECT_FALSE(grid.SelectCell(3, 3));

  // A settings change re-pairs: the same sample A and peak A are found again.
  compare.Settings.CompareItems = PeakCmpBit(PeakCmpHeight);
  compare.BuildAllPeakPairs();
  compare.RefreshDifferences();
  EXPECT_EQ(grid.Fill(compare), (ui::GridCoord{6, 1}));
  EXPECT_EQ(Cell(5, 1), "12 #DIFF");
  EXPECT_EQ(Cell(6, 1), "13");
  // Peak A gone from the comparison: the first allele cell.
  std::vector<St_AllelePeak*>& shownA = a.Samples.GetAt(0)->AlleleData.ShownPeaks;
  shownA.erase(shownA.begin() + 3);  // 146
  compare.BuildAllPeakPairs();
  compare.RefreshDifferences();
  EXPECT_EQ(grid.Fill(compare), (ui::GridCoord{3, 1}));
  // B's 146 now alone, before the 140 pair that matched last.
  EXPECT_EQ(Cell(5, 1), "13 #LOSS");
  EXPECT_EQ(Cell(6, 1), "12 #DIFF");
  // A selected pair without peak A is not restored either.
  ASSERT_TRUE(grid.SelectCell(5, 1));
  EXPECT_EQ(grid.RememberedPeak, nullptr);
  EXPECT_EQ(grid.RestoreTarget(), (ui::GridCoord{3, 1}));
}

TEST(CompareColumnDrag, EdgeInAnyRowAndNarrowWidthsRefused) {
  ui::Grid g1, g2;
  ClCompareReportGrid grid(g1, g2);
  g1.model.setRowCount(5);
  g1.layout.setViewport(400, 200);
  ClCompareColumnDrag drag;
  // Column 1 spans x 31..130 (column 0 is 30 wide plus its line): its right edge is x 131.
  EXPECT_FALSE(drag.MouseMove(g1, 128, 60));
  EXPECT_TRUE(drag.MouseMove(g1, 130, 60));  // a data row
  EXPECT_EQ(drag.EdgeColumn(), 1);
  EXPECT_TRUE(drag.MouseMove(g1, 132, 5));
  EXPECT_FALSE(drag.MouseDown(g2));  // another grid
  EXPECT_TRUE(drag.MouseDown(g1));
  drag.MouseMove(g1, 200, 60);
  EXPECT_EQ(g1.model.colWidth(1), 169);
  drag.MouseMove(g1, 33, 60);  // 2 pixels: refused
  EXPECT_EQ(g1.model.colWidth(1), 169);
  drag.MouseMove(g1, 34, 60);
  EXPECT_EQ(g1.model.colWidth(1), 3);
  // Moving over the other grid ends the drag.
  drag.MouseMove(g2, 34, 10);
  EXPECT_FALSE(drag.IsDragging());
  drag.MouseUp();
  // The last column has no edge to drag.
  EXPECT_FALSE(drag.MouseMove(g1, g1.layout.cellRect(3, 0).right, 5));
}
