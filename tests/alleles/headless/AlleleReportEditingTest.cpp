// AlleleReportEditingTest.cpp: the allele report's cell style, the cell selection that follows
// the charts, opening cells in the viewer, the sort by marker and the editing commands, on the
// small plate over a plain grid.
#include <gtest/gtest.h>

#include <cmath>

#include "AlleleReportFixture.h"
#include "core/UserMessages.h"
#include "model/CurrentProject.h"
#include "ui/core/app_message.h"
#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/core/text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using reportfixture::Plate;
using Cell = ClAlleleReport::St_AlleleCellData;

// The plate with fake services and its viewer bound, the grid shown in a viewport.
struct EditPlate : Plate {
  // Order matters here: members are built from top to bottom and destroyed in reverse. The fakes
  // must exist before the scope installs them, and they must outlive it.
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};

  EditPlate() {
    report.alleleViewer = &viewer;
    // The viewer looks at the report's own guard flag, so each request it records can tell whether
    // the guard was up at that moment.
    viewer.guard = &report.selectionSyncGuard;
    // Large enough for the small plate's tables. Tests about scrolling set a smaller viewport
    // themselves.
    grid.layout.setViewport(900, 400);
    // Cleared so that a later check of this flag sees only what the tested command did.
    project.IsModified = false;
  }
  // Every peak of the plate with its sample's file name, marker and allele ("A01 D1 10").
  std::vector<std::pair<std::string, St_AllelePeak*>> AllPeaks() const {
    // Deleted peaks are included, and the order is the same on each call as long as no peak is
    // added. The commands' tests compare a list taken before with one taken after, entry by entry.
    std::vector<std::pair<std::string, St_AllelePeak*>> out;
    for (ClSample* s : {a01, b01, c01, d01})
      for (St_AllelePeak* peak : s->AlleleData.AllelePeaks.GetVector())
        out.push_back({s->GetFileName().substr(0, 3) + " " + peak->MarkerName + " " + peak->AlleleName, peak});
    return out;
  }
  // The first cell (row by row) whose record shows this sample's peak of that allele.
  ui::GridCoord CellOf(ClSample* sample, const char* marker, const char* allele) const {
    for (int r = 0; r < m().rowCount(); ++r)
      for (int c = 0; c < m().colCount(); ++c)
        if (const ClAlleleReport::St_AlleleCellData* cell = Cell(c, r);
            cell && cell->GetSample() == sample && cell->peak && std::string(cell->peak->MarkerName) == marker &&
            std::string(cell->peak->AlleleName) == allele)
          return {c, r};
    // No such cell. Callers have to check for the negative column before they use the coordinates.
    return {-1, -1};
  }
  // Skips deleted peaks, so a peak that a test marks as deleted can no longer be found this way.
  // Fetch the pointer first and set the flag afterwards.
  St_AllelePeak* PeakOf(ClSample* sample, const char* marker, const char* allele) const {
    for (St_AllelePeak* p : sample->AlleleData.AllelePeaks.GetVector())
      if (std::string(p->MarkerName) == marker && std::string(p->AlleleName) == allele && !p->Deleted) return p;
    return nullptr;
  }
  // Draws a single cell into a display list, with the rectangle and the state bits worked out here
  // from layout and model. A fixed cell is never passed as selected, even where the selection
  // covers it.
  ui::DisplayList Draw(int col, int row) const {
    ui::DisplayList list;
    ui::FixedMetrics metrics;
    ui::DrawContext ctx{list, metrics};
    const ui::IRect rect = grid.layout.cellRect(col, row);
    const bool fixed = col < m().fixedCols() || row < m().fixedRows();
    int state = fixed ? ui::GridDraw::Fixed : 0;
    if (!fixed && m().selection().contains(col, row)) state |= ui::GridDraw::Selected;
    report.DrawReportCell(col, row, rect, state, ctx);
    return list;
  }
  // Expects exactly one text in the cell. If there is none, the check fails and an empty text is
  // returned, so the test goes on to its other cases.
  ui::DisplayList::PlacedText TextOf(int col, int row) const {
    const std::vector<ui::DisplayList::PlacedText> texts = Draw(col, row).texts();
    EXPECT_EQ(texts.size(), 1u) << "cell " << col << "," << row;
    return texts.empty() ? ui::DisplayList::PlacedText{} : texts.front();
  }
  // The right column and the bottom row belong to the selection: (2, 1, 4, 1) covers three cells
  // of row 1.
  void Select(int left, int top, int right, int bottom) { grid.model.setSelection({left, top, right, bottom}); }
};

// One way to lay out the report. Style and direction are arguments of the build, whereas grouping
// is an option of the peak table that has to be set beforehand.
struct StyleCase {
  const char* name;
  int style;
  bool vertical;
  bool grouped;
};

// Some tests pick entries by index, such as 5 and 6 for the two Allele Count tables, so a new
// style belongs at the end.
const StyleCase kStyles[] = {
    {"Allele List", StyleAlleleList, false, false},  {"Marker Table", StyleMarkerTable, false, false},
    {"vertical Marker Table", StyleMarkerTable, true, false}, {"Peak Table", StylePeakTable, false, false},
    {"grouped Peak Table", StylePeakTable, false, true},     {"Allele Count", StyleAlleleCount, false, false},
    {"transposed Allele Count", StyleAlleleCount, true, false},
};

void BuildStyle(EditPlate& p, const StyleCase& s) {
  // Written for each style, also when false, so that grouping cannot carry over from an earlier
  // build of the same plate.
  p.report.reportSettings.PeakTableOptions->PeakTable_IsGroupedByMarker = s.grouped;
  p.Build(s.style, s.vertical);
}

// ---- Drawing

TEST(AlleleReportCellStyle, OlIsBoldInEveryStyleAndOtherTextsRegular) {
  for (const StyleCase& s : kStyles) {
    SCOPED_TRACE(s.name);
    EditPlate p;
    BuildStyle(p, s);
    const int c = p.report.headerCols, r = p.report.headerRows;
    p.grid.model.setCell(c, r, "OL");
    const auto ol = p.TextOf(c, r);
    EXPECT_TRUE(ol.font.bold);
    EXPECT_FALSE(ol.font.italic);
    // The comparison is exact: one trailing blank is enough to make the text an ordinary one.
    p.grid.model.setCell(c, r, "OL ");
    EXPECT_FALSE(p.TextOf(c, r).font.bold);
  }
}

TEST(AlleleReportCellStyle, TheSortedColumnsHeaderIsBold) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  // Set directly, without sorting, because only the drawing is under test. Column 5 is the first
  // column of marker D2.
  p.report.sortColumn = 5;
  EXPECT_TRUE(p.TextOf(5, 0).font.bold);   // "D2"
  EXPECT_FALSE(p.TextOf(2, 0).font.bold);  // "D1"
  EXPECT_FALSE(p.TextOf(1, 1).font.bold);  // a sample's name in the sorted table
  p.grid.model.setCell(5, 1, "20x");
  EXPECT_FALSE(p.TextOf(5, 1).font.bold);  // the sorted column below its header
}

TEST(AlleleReportCellStyle, ListedCellsAreItalicWhereverTheyStandInTheList) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  // Three neighbouring cells hold "OL", so a listed one at column 3 can be compared with an
  // unlisted one at column 4.
  for (int c = 2; c <= 4; ++c) p.grid.model.setCell(c, 4, "OL");
  // The wanted cell (3, 4) stands alone, first of two, last of three and last of four, and the
  // lists are not sorted. A lookup that stops early or relies on an order would miss it in one of
  // them.
  const std::vector<std::vector<std::pair<int, int>>> lists = {
      {{3, 4}}, {{3, 4}, {7, 4}}, {{7, 4}, {2, 1}, {3, 4}}, {{2, 1}, {7, 4}, {2, 2}, {3, 4}}};
  for (const auto& list : lists) {
    p.report.italicCells = list;
    const auto listed = p.TextOf(3, 4);
    EXPECT_TRUE(listed.font.italic) << list.size();
    EXPECT_FALSE(listed.font.bold) << list.size();  // italics instead of the bold of "OL"
    // An "OL" cell that is not listed stays bold.
    EXPECT_TRUE(p.TextOf(4, 4).font.bold) << list.size();
    EXPECT_FALSE(p.TextOf(4, 4).font.italic) << list.size();
  }
  // Replacing the list is enough. Cell (3, 4) loses its italics at the next drawing without a
  // rebuild.
  p.report.italicCells = {{7, 4}};
  EXPECT_TRUE(p.TextOf(7, 4).font.italic);  // D01's repaired G1 allele, as the build lists it
  EXPECT_FALSE(p.TextOf(3, 4).font.italic);
}

TEST(AlleleReportCellStyle, TextColours) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  // Row 1 (A01): D1 10 blue at column 2, G1 7 green at column 7; "*" at 8 has no record.
  struct Case {
    const char* name;
    int col, row;
    bool selected;
    // A selected cell has the inverse of its normal colour: 0xFF0000 becomes 0x00FFFF, and the
    // grey 0x808080 becomes 0x7F7F7F.
    uint32_t colour;  // as a TColor
  } cases[] = {
      {"a blue peak", 2, 1, false, 0xFF0000},
      {"a selected blue peak", 2, 1, true, 0x00FFFF},
      {"a green peak", 7, 1, false, 0x008000},
      {"a selected green peak", 7, 1, true, 0xFF7FFF},
      {"a data cell without a record", 8, 1, false, 0x808080},
      {"a selected data cell without a record", 8, 1, true, 0x7F7F7F},
      {"a marker header in its dye", 2, 0, false, 0xFF0000},
      {"a sample's name (header column)", 1, 1, false, 0x000000},
  };
  for (const Case& c : cases) {
    // For the other cases the selection is parked on row 4, which none of them looks at, so that
    // their cells are drawn unselected.
    if (c.selected) p.Select(c.col, c.row, c.col, c.row);
    else p.Select(2, 4, 2, 4);
    EXPECT_EQ(p.TextOf(c.col, c.row).font.color, ui::Color::fromTColor(c.colour)) << c.name;
  }
  // A yellow peak is drawn black, inverted white when selected.
  auto* yellow = p.report.cellRecords.Add(new Cell(p.a01, p.PeakOf(p.a01, "D1", "10"), false));
  // Only the record's dye changes. Its peak is still A01's blue 10, so the text colour has to come
  // from the record and not from the peak.
  yellow->dye = 2;
  p.grid.model.setObject(3, 4, yellow);
  p.Select(2, 1, 2, 1);
  EXPECT_EQ(p.TextOf(3, 4).font.color, ui::Color::fromTColor(0x000000));
  p.Select(3, 4, 3, 4);
  EXPECT_EQ(p.TextOf(3, 4).font.color, ui::Color::fromTColor(0xFFFFFF));
}

TEST(AlleleReportCellStyle, PlacesIconsAndCentres) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  // Column 0 of the Marker Table starts after a gap as wide as "?" and 3 pixels.
  const ui::IRect number = p.grid.layout.cellRect(0, 1);
  const auto list = p.Draw(0, 1);
  // 1 pixel is the normal inset of a text, 6 the width of "?" in the fixed metrics and 3 the extra
  // gap.
  EXPECT_EQ(list.texts().at(0).at.x, number.left + 1 + 6 + 3);
  // The whole cell is filled first, so the default drawing's text does not show in the gap.
  std::vector<ui::DRect> fills;
  for (const ui::DisplayItem& item : list.items())
    if (const auto* fill = std::get_if<ui::dl::FillRect>(&item)) fills.push_back(fill->r);
  EXPECT_EQ(fills, std::vector<ui::DRect>{ui::DRect::from(number)}) << ui::describe(list);

  // A peak cell with the icon flag: the icon at the cell's corner, the text centred right of it.
  const ui::IRect cell = p.grid.layout.cellRect(2, 1);
  const auto peakCell = p.Draw(2, 1);
  int icons = 0;
  for (const ui::DisplayItem& item : peakCell.items())
    if (const auto* image = std::get_if<ui::dl::Image>(&item)) {
      ++icons;
      EXPECT_EQ(image->iconId, PeakPass);
      EXPECT_EQ(image->r.left, cell.left + 1);
      EXPECT_EQ(image->r.top, cell.top + 1);
    }
  // Counted because the checks inside the loop would also pass if no icon were drawn at all.
  EXPECT_EQ(icons, 1);
  // The icon takes 16 pixels from the left, and the text is centred in what remains. "10" is 12
  // wide, so in a cell of 50 the inner width is 34 and the text starts at 16 + 11 - 1 = 26.
  const int inner = cell.width() - 16;
  EXPECT_EQ(peakCell.texts().at(0).at.x, cell.left + 16 + (inner - 12) / 2 - 1);  // "10"
  EXPECT_EQ(peakCell.texts().at(0).at.y, cell.top + 1);
  // The undetermined G1 allele of A01 shows its own icon.
  const ui::DisplayList undetermined = p.Draw(7, 1);
  for (const ui::DisplayItem& item : undetermined.items())
    if (const auto* image = std::get_if<ui::dl::Image>(&item)) {
      EXPECT_EQ(image->iconId, PeakUndetermined);
    }

  // In the Allele List column 0 is not shifted; header cells are not centred.
  p.Build(StyleAlleleList);
  EXPECT_EQ(p.TextOf(0, 1).at.x, p.grid.layout.cellRect(0, 1).left + 1);
  EXPECT_EQ(p.TextOf(2, 0).at.x, p.grid.layout.cellRect(2, 0).left + 1);  // "AL #1"
}

TEST(AlleleReportCellStyle, NothingWhileSuppressedOrWithoutAProject) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  // This switch is global and not part of the report. It has to be turned off again below, or
  // reports drawn by later tests would stay empty.
  ReportDrawingSuppressed = true;
  EXPECT_TRUE(p.Draw(2, 1).empty());
  ReportDrawingSuppressed = false;
  EXPECT_FALSE(p.Draw(2, 1).empty());
  p.report.project = nullptr;
  EXPECT_TRUE(p.Draw(2, 1).empty());
}

// ---- Selecting the cell of a chart's peak

TEST(AlleleReportSelectCell, APeakInEveryStyleThatShowsIt) {
  for (const StyleCase& s : kStyles) {
    // The count table has no cell that stands for one peak, so there would be nothing to find.
    if (s.style == StyleAlleleCount) continue;  // shows counts, no peaks
    SCOPED_TRACE(s.name);
    EditPlate p;
    BuildStyle(p, s);
    const ui::GridCoord at = p.CellOf(p.d01, "G1", "8");
    ASSERT_GE(at.col, 0);
    St_AllelePeak* peak = p.Cell(at.col, at.row)->peak;
    std::vector<St_AllelePeak*> notified;
    p.report.peakSelectedNotifier = [&notified](St_AllelePeak* pk) { notified.push_back(pk); };
    // Starts from the first data cell, so that the call has to move the current cell and the
    // notifier has a reason to run.
    p.grid.model.setCurrent(p.m().fixedCols(), p.m().fixedRows());
    p.report.SelectCellOf(p.d01, peak);
    const ui::GridCoord cur = p.m().current();
    ASSERT_NE(p.Cell(cur.col, cur.row), nullptr);
    // Compared by peak and not by coordinates, since one peak can stand in several cells of a row,
    // as with its size and height in the Peak Table.
    EXPECT_EQ(p.Cell(cur.col, cur.row)->peak, peak);
    EXPECT_EQ(p.Cell(0, cur.row)->GetSample(), p.d01);
    EXPECT_EQ(notified, std::vector<St_AllelePeak*>{peak});
    // Asked again for the cell already current: nothing, not even the notifier.
    p.report.SelectCellOf(p.d01, peak);
    // The count stays at 1. A second notice for the same cell would let the report and its
    // listeners answer each other again and again.
    EXPECT_EQ(notified.size(), 1u);
  }
}

// With no peak given, the sample's whole line is selected: a row in most layouts, a column in the
// transposed count table. The line also has to be scrolled into view, and no further than needed.
TEST(AlleleReportSelectCell, TheSampleAloneSelectsItsLineAndScrollsIt) {
  struct Case {
    StyleCase style;
    bool columns;  // the samples run along the columns
  } cases[] = {{kStyles[1], false}, {kStyles[0], false}, {kStyles[5], false}, {kStyles[6], true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style.name);
    EditPlate p;
    BuildStyle(p, c.style);
    // Room for one scrolled line only, so the sample's line has to be brought in.
    int fixedWidth = 0;
    for (int i = 0; i < p.m().fixedCols(); ++i) fixedWidth += p.m().colWidth(i) + 1;
    // A row takes its height and one pixel for the grid line, as the columns do above.
    const int line = p.m().rowHeight() + 1;
    p.grid.layout.setViewport(c.columns ? fixedWidth + p.m().colWidth(p.m().fixedCols()) + 11 : 900,
                              c.columns ? 400 : (p.m().fixedRows() + 2) * line + 5);
    p.report.SelectCellOf(p.d01, nullptr);
    const ui::GridRect sel = p.m().selection();
    if (c.columns) {
      int col = -1;
      for (int i = 0; i < p.m().colCount(); ++i)
        if (p.Cell(i, 0) && p.Cell(i, 0)->GetSample() == p.d01) col = i;
      EXPECT_EQ(sel, (ui::GridRect{col, p.m().fixedRows(), col, p.m().rowCount() - 1}));
      // Scrolled just far enough, the sample's column is the last one visible. Scrolling it to the
      // left edge would fail here.
      EXPECT_EQ(p.grid.layout.leftCol() + p.grid.layout.visibleColCount() - 1, col);
    } else {
      int row = -1;
      for (int i = 0; i < p.m().rowCount(); ++i)
        if (p.Cell(0, i) && p.Cell(0, i)->GetSample() == p.d01 && row < 0) row = i;
      // The selection covers the data cells only; number and name are header columns and stay
      // outside it.
      EXPECT_EQ(sel, (ui::GridRect{p.m().fixedCols(), row, p.m().colCount() - 1, row}));
      EXPECT_EQ(p.grid.layout.topRow() + p.grid.layout.visibleRowCount() - 1, row);
      // Back up to the first sample: its row becomes the top row.
      p.report.SelectCellOf(p.a01, nullptr);
      EXPECT_EQ(p.grid.layout.topRow(), p.m().fixedRows());
    }
  }
}

// Three kinds of call must leave the current cell alone: one made while the guard is up, one
// without a sample, and one for a peak that belongs to another sample's row.
TEST(AlleleReportSelectCell, IgnoredWhileGuardedAndForDeletedOrMissingPeaks) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  p.grid.model.setCurrent(2, 1);
  p.report.selectionSyncGuard = true;
  p.report.SelectCellOf(p.d01, p.PeakOf(p.d01, "G1", "8"));
  EXPECT_EQ(p.m().current(), (ui::GridCoord{2, 1}));
  p.report.selectionSyncGuard = false;
  p.report.SelectCellOf(nullptr, p.PeakOf(p.d01, "G1", "8"));
  EXPECT_EQ(p.m().current(), (ui::GridCoord{2, 1}));
  // A peak the row does not show leaves everything as it is.
  p.report.SelectCellOf(p.d01, p.PeakOf(p.a01, "D1", "10"));
  EXPECT_EQ(p.m().current(), (ui::GridCoord{2, 1}));
  // A deleted peak selects the sample's row.
  St_AllelePeak* deleted = p.PeakOf(p.d01, "D1", "11");
  // The pointer was fetched before the flag is set, as PeakOf no longer finds a deleted peak.
  deleted->Deleted = true;
  p.report.SelectCellOf(p.d01, deleted);
  // Row 4 is D01's, and columns 2 to 8 are all its data cells.
  EXPECT_EQ(p.m().selection(), (ui::GridRect{2, 4, 8, 4}));
}

TEST(AlleleReportSelectCell, BinSiteCells) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  St_BinSite site, other;
  auto* record = p.report.cellRecords.Add(new Cell(p.d01, -1, -1));
  // The record has no peak, just a sample and this site. The search compares the site's address,
  // so a second site with equal contents is not a match.
  record->binSite = &site;
  p.grid.model.setObject(6, 4, record);
  // A selection of several cells, to show that finding the site shrinks it to a single one.
  p.Select(2, 1, 4, 2);
  p.report.SelectBinSiteCell(p.d01, &site);
  EXPECT_EQ(p.m().selection(), (ui::GridRect{6, 4, 6, 4}));
  // Not found: the selection still collapses onto the current cell.
  p.grid.model.setCurrent(2, 1);
  // Extending moves the current cell to (4, 2), and that is where the selection collapses to when
  // the site is not found.
  p.grid.model.extendTo(4, 2);
  p.report.SelectBinSiteCell(p.d01, &other);
  EXPECT_EQ(p.m().selection(), (ui::GridRect{4, 2, 4, 2}));
  p.report.selectionSyncGuard = true;
  p.report.SelectBinSiteCell(p.d01, &site);
  EXPECT_EQ(p.m().current(), (ui::GridCoord{4, 2}));
}

// ---- Opening cells

TEST(AlleleReportOpenCell, DoubleClickAsksTheViewerUnderTheGuard) {
  // Opens cells of different kinds and reads the viewer's record of what was asked. A peak cell
  // asks for the peak, a cell with a bin site for the site, and the remaining data cells for the
  // sample's chart. A marker header asks for no chart and only shows the marker.
  EditPlate p;
  p.Build(StyleMarkerTable);
  St_BinSite site;
  auto* siteCell = p.report.cellRecords.Add(new Cell(p.d01, -1, -1));
  siteCell->binSite = &site;
  p.grid.model.setObject(6, 4, siteCell);
  struct Case {
    const char* name;
    int col, row;
    bool ctrl;
    std::string what;
    ClSample* sample;
    std::vector<ClLocus*> markers;
  } cases[] = {
      {"a peak", 2, 1, false, "peak", p.a01, {}},
      {"a peak with Ctrl", 2, 1, true, "peak", p.a01, {}},
      {"an empty data cell: the sample's cell in column 0", 8, 1, false, "chart", p.a01, {}},
      {"a blank marker's cell: the chart and the marker", 5, 4, false, "chart", p.d01, {p.Marker("D2")}},
      {"a bin site", 6, 4, false, "site", p.d01, {}},
      {"a marker header", 5, 0, false, "", nullptr, {p.Marker("D2")}},
  };
  for (const Case& c : cases) {
    // Both records are emptied for each case, because one viewer serves them all.
    p.viewer.asks.clear();
    p.viewer.shownMarkers.clear();
    // The command works on the remembered clicked cell and not on the grid's current cell, so the
    // test sets it directly.
    p.report.clickedCol = c.col;
    p.report.clickedRow = c.row;
    p.report.OpenClickedCell(c.ctrl);
    EXPECT_EQ(p.viewer.shownMarkers, c.markers) << c.name;
    // The guard is up during the request, as each ask records below, and must be down again
    // afterwards. Left up, it would make the report ignore later selections from the charts.
    EXPECT_FALSE(p.report.selectionSyncGuard) << c.name;
    if (c.what.empty()) {
      EXPECT_TRUE(p.viewer.asks.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(p.viewer.asks.size(), 1u) << c.name;
    const auto& ask = p.viewer.asks[0];
    EXPECT_EQ(ask.what, c.what) << c.name;
    EXPECT_EQ(ask.sample, c.sample) << c.name;
    // Ctrl asks for mode 2, a plain double click for mode 0.
    EXPECT_EQ(ask.mode, c.ctrl ? 2 : 0) << c.name;
    EXPECT_TRUE(ask.guarded) << c.name;
    if (c.what == "peak") {
      EXPECT_EQ(ask.peak, p.PeakOf(p.a01, "D1", "10")) << c.name;
      EXPECT_TRUE(ask.onlyItsDye) << c.name;
    }
    if (c.what == "site") {
      EXPECT_EQ(ask.site, &site) << c.name;
    }
  }
  // Without a project nothing opens.
  p.viewer.asks.clear();
  p.report.project = nullptr;
  p.report.OpenClickedCell(false);
  EXPECT_TRUE(p.viewer.asks.empty());
}

TEST(AlleleReportOpenCell, MoveSelectionStaysInsideAndStillOpens) {
  EditPlate p;
  p.Build(StyleMarkerTable);  // 9 columns, 5 rows, 2 fixed columns, 1 fixed row
  struct Case {
    // 1 is left, 2 right, 3 up and 4 down. From (3, 1), 1 leads to (2, 1); from (2, 1) it leads
    // nowhere, because column 1 is fixed.
    int direction;
    ui::GridCoord from, to;
  } cases[] = {
      {1, {2, 1}, {2, 1}}, {1, {3, 1}, {2, 1}}, {2, {8, 1}, {8, 1}}, {2, {2, 1}, {3, 1}},
      {3, {2, 1}, {2, 1}}, {3, {2, 4}, {2, 3}}, {4, {2, 4}, {2, 4}}, {4, {2, 1}, {2, 2}},
  };
  for (const Case& c : cases) {
    p.grid.model.setCurrent(c.from.col, c.from.row);
    p.viewer.asks.clear();
    p.report.MoveSelection(c.direction);
    EXPECT_EQ(p.m().current(), c.to) << c.direction << " from " << c.from.col << "," << c.from.row;
    // The clicked cell moves along with the current one, since opening a cell reads the clicked
    // position.
    EXPECT_EQ(p.report.clickedCol, c.to.col);
    EXPECT_EQ(p.report.clickedRow, c.to.row);
    // One request per call, also when the cell is at the edge and nothing moved.
    EXPECT_EQ(p.viewer.asks.size(), 1u) << c.direction;
  }
  // The loop above counted the requests only. This repeats a blocked move and checks that the peak
  // of the cell it stayed on is what gets opened.
  p.grid.model.setCurrent(2, 1);
  p.viewer.asks.clear();
  p.report.MoveSelection(1);
  ASSERT_EQ(p.viewer.asks.size(), 1u);
  EXPECT_EQ(p.viewer.asks[0].what, "peak");
  EXPECT_EQ(p.viewer.asks[0].peak, p.PeakOf(p.a01, "D1", "10"));
}

TEST(AlleleReportOpenCell, AltClickShowsThePeakInfo) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  std::vector<std::pair<ClSample*, St_AllelePeak*>> shown;
  // Takes the place of the dialog and notes the sample and the peak it would have been shown for.
  p.report.peakInfoPresenter = [&shown](ClSample* s, St_AllelePeak* pk) { shown.push_back({s, pk}); };
  struct Case {
    int col, row, modifiers;
    // Both conditions have to hold: Alt is pressed and the cell has a peak. Cell (8, 1) is a blank
    // allele and (1, 1) a sample's name.
    bool shows;
  } cases[] = {{2, 1, ui::Mod::Alt, true}, {2, 1, 0, false}, {2, 1, ui::Mod::Ctrl, false}, {8, 1, ui::Mod::Alt, false},
               {1, 1, ui::Mod::Alt, false}};
  for (const Case& c : cases) {
    shown.clear();
    ui::GridMouse e;
    e.button = ui::GridButton::Left;
    e.modifiers = c.modifiers;
    e.cell = {c.col, c.row};
    p.report.GridMouseUp(e);
    p.report.PeakInfoClick(e);
    EXPECT_EQ(shown.size(), c.shows ? 1u : 0u) << c.col << "," << c.row << " " << c.modifiers;
    if (c.shows && !shown.empty()) {
      EXPECT_EQ(shown[0], std::make_pair(p.a01, p.PeakOf(p.a01, "D1", "10")));
    }
  }
}

TEST(AlleleReportOpenCell, CtrlClickOpensEditAlleleOnThePeak) {
  // The help: "Hold CTRL key and left-click the cell to open Edit Allele" - the peak shown in its
  // chart first, then its chart's editor; any other click or cell edits nothing.
  EditPlate p;
  p.Build(StyleMarkerTable);
  struct Case {
    const char* name;
    int col, row, modifiers;
    ui::GridButton button;
    bool edits;
  } cases[] = {
      {"Ctrl and left on a peak", 2, 1, ui::Mod::Ctrl, ui::GridButton::Left, true},
      {"left alone", 2, 1, 0, ui::GridButton::Left, false},
      {"Ctrl and right", 2, 1, ui::Mod::Ctrl, ui::GridButton::Right, false},
      {"Ctrl and Shift extend the selection", 2, 1, ui::Mod::Ctrl | ui::Mod::Shift, ui::GridButton::Left, false},
      {"Ctrl and Alt", 2, 1, ui::Mod::Ctrl | ui::Mod::Alt, ui::GridButton::Left, false},
      {"Ctrl on an empty data cell", 8, 1, ui::Mod::Ctrl, ui::GridButton::Left, false},
      {"Ctrl on a sample's name", 1, 1, ui::Mod::Ctrl, ui::GridButton::Left, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.viewer.asks.clear();
    ui::GridMouse e;
    e.button = c.button;
    e.modifiers = c.modifiers;
    e.cell = {c.col, c.row};
    p.report.GridMouseUp(e);
    // The return value says whether the click was taken as an edit.
    EXPECT_EQ(p.report.EditAlleleClick(e), c.edits);
    EXPECT_FALSE(p.report.selectionSyncGuard);
    if (!c.edits) {
      EXPECT_TRUE(p.viewer.asks.empty());
      continue;
    }
    // Two requests in a fixed order: the first brings the peak up in its chart, the second opens
    // the editor on it. Both have to name the same peak.
    ASSERT_EQ(p.viewer.asks.size(), 2u);
    St_AllelePeak* peak = p.PeakOf(p.a01, "D1", "10");
    EXPECT_EQ(p.viewer.asks[0].what, "peak");
    EXPECT_EQ(p.viewer.asks[0].peak, peak);
    EXPECT_TRUE(p.viewer.asks[0].guarded);
    EXPECT_EQ(p.viewer.asks[1].what, "edit");
    EXPECT_EQ(p.viewer.asks[1].sample, p.a01);
    EXPECT_EQ(p.viewer.asks[1].peak, peak);
  }
  // The Allele Count table counts alleles over samples: no cell is one sample's peak to edit.
  p.Build(StyleAlleleCount);
  // Goes through the header rows and columns as well, so a record attached to a header cell cannot
  // start an edit either.
  for (int r = 0; r < p.m().rowCount(); ++r)
    for (int col = 0; col < p.m().colCount(); ++col) {
      p.viewer.asks.clear();
      ui::GridMouse e;
      e.button = ui::GridButton::Left;
      e.modifiers = ui::Mod::Ctrl;
      e.cell = {col, r};
      p.report.GridMouseUp(e);
      // Checked cell by cell with the same left click and Ctrl that edits a peak in the Marker
      // Table.
      EXPECT_FALSE(p.report.EditAlleleClick(e)) << col << "," << r;
    }
}

TEST(AlleleReportPopup, SortItemAndBinColumnsFollowTheCell) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  struct Case {
    const char* name;
    int col, row;
    const char* marker;
    bool binColumns;
  } cases[] = {
      {"a marker header", 5, 0, "D2", true},
      {"an allele cell names its marker", 7, 1, "G1", true},
      {"an empty data cell takes its column's marker", 8, 1, "G1", true},
      {"a sample's number", 0, 1, nullptr, false},
  };
  for (const Case& c : cases) {
    // The popup finds its cell from the mouse position, not from the current cell. Three pixels
    // inside the cell's corner keep the point clear of the grid lines.
    const ui::IRect r = p.grid.layout.cellRect(c.col, c.row);
    p.report.mouseX = r.left + 3;
    p.report.mouseY = r.top + 3;
    // A marker left over from an earlier popup. The sample number's case must reset it to null, or
    // the sort would run on a marker that the cell does not name.
    p.report.sortMarker = p.Marker("D1");
    const auto state = p.report.PreparePopup();
    ClLocus* marker = c.marker ? p.Marker(c.marker) : nullptr;
    EXPECT_EQ(state.marker, marker) << c.name;
    EXPECT_EQ(p.report.sortMarker, marker) << c.name;
    EXPECT_EQ(state.sortEnabled, marker != nullptr) << c.name;
    EXPECT_EQ(state.sortCaption, c.marker ? std::string("Sort by Marker ") + c.marker : "Sort by Marker") << c.name;
    EXPECT_EQ(state.deleteBinColumnsVisible, c.binColumns) << c.name;
  }
  // Vertically the bin columns run along the rows.
  p.Build(StyleMarkerTable, true);
  // The first data row under the header: in the vertical layout this is where a bin's name stands,
  // so the item has to appear.
  const ui::IRect below = p.grid.layout.cellRect(0, p.report.headerRows);
  p.report.mouseX = below.left + 3;
  p.report.mouseY = below.top + 3;
  EXPECT_TRUE(p.report.PreparePopup().deleteBinColumnsVisible);
  // Above the data there is now a sample and no bin, so the same item has to be hidden.
  const ui::IRect header = p.grid.layout.cellRect(p.report.headerCols, 0);
  p.report.mouseX = header.left + 3;
  p.report.mouseY = header.top + 3;
  EXPECT_FALSE(p.report.PreparePopup().deleteBinColumnsVisible);
}

// ---- Sort by marker

// Samples outside the plate's project with shown peaks of D1 only, for the sort keys.
struct SortPlate : EditPlate {
  // Keeps the added samples alive for the tests; the report's list has only plain pointers to
  // them.
  std::vector<std::unique_ptr<ClSample>> own;
  // All peaks made here share dye, size, marker and allele, so the sort can tell samples apart
  // only by quality, score and the ladder flag.
  ClSample* Sample(const char* name, std::vector<std::pair<uint8_t, float>> peaks, bool ladder = false) {
    own.push_back(std::make_unique<ClSample>());
    ClSample* s = own.back().get();
    s->FilePath = name;
    s->SizingState.AllelicLadder = ladder ? 1 : 0;
    for (const auto& [quality, score] : peaks) {
      St_AllelePeak* peak = s->AlleleData.AllelePeaks.Add(reportfixture::Peak(0, 100.0f, "D1", "10", quality, score));
      s->AlleleData.ShownPeaks.push_back(peak);
    }
    return s;
  }
  // The sort yields indices into the report's samples and leaves that list as it is. They are
  // turned into names here so that a failed comparison can be read.
  std::vector<std::string> Sorted(bool ascending) {
    std::vector<int> order;
    EXPECT_TRUE(report.SortSamplesByMarker(ascending, order));
    std::vector<std::string> names;
    for (int i : order) names.push_back(report.samples[size_t(i)]->FilePath);
    return names;
  }
};

TEST(AlleleReportSortByMarker, FailingPeaksFirstThenChecksThenTheLowestScore) {
  SortPlate p;
  const std::pair<uint8_t, float> undetermined{PeakUndetermined, 9}, unknown{PeakUnknown, 9}, pass{PeakPass, 9};
  p.report.samples = {
      p.Sample("four failing", {undetermined, unknown, undetermined, undetermined, pass}),
      p.Sample("no peak", {}),
      p.Sample("ladder", {undetermined, undetermined}, true),
      p.Sample("six failing", {undetermined, undetermined, undetermined, unknown, unknown, undetermined}),
      p.Sample("one check", {{PeakCheck, 9}, {PeakPass, 8}}),
      p.Sample("low score", {pass, {PeakPass, 7.5f}}),
      p.Sample("failing but confirmed", {{PeakUndetermined, 9.5f}}),
  };
  // A failing peak that was confirmed no longer counts as failing. Its score of 9.5 puts the
  // sample behind "low score", whose lowest is 7.5.
  p.report.samples[6]->AlleleData.ShownPeaks[0]->Confirmed = true;
  p.report.sortMarker = p.Marker("D1");
  const std::vector<std::string> ascending = {"six failing", "no peak", "four failing", "one check",
                                              "low score",   "failing but confirmed", "ladder"};
  // A sample without any peak has the key -5, which places it after six failing peaks and before
  // four. The ladder comes last although both its peaks fail.
  EXPECT_EQ(p.Sorted(true), ascending);
  EXPECT_EQ(p.Sorted(false), std::vector<std::string>(ascending.rbegin(), ascending.rend()));

  // Deleted peaks and peaks of another marker or dye do not count.
  ClSample* s = p.report.samples[1];
  St_AllelePeak* other = s->AlleleData.AllelePeaks.Add(reportfixture::Peak(1, 100, "D1", "10", PeakUndetermined, 9));
  St_AllelePeak* deleted = s->AlleleData.AllelePeaks.Add(reportfixture::Peak(0, 100, "D1", "10", PeakUndetermined, 9));
  deleted->Deleted = true;
  St_AllelePeak* named = s->AlleleData.AllelePeaks.Add(reportfixture::Peak(0, 100, "D2", "20", PeakUndetermined, 9));
  // Each of these three peaks misses on one point: the dye, the deletion flag or the marker name.
  // All would count as failing otherwise.
  s->AlleleData.ShownPeaks = {other, deleted, named};
  // The same key as for a sample with no peaks at all.
  EXPECT_EQ(p.report.MarkerScoreOf(s, p.Marker("D1")).primary, -5);
}

// Samples without peaks all have the same key. Ascending keeps their order and descending is its
// exact reverse, so switching the direction turns the whole table round, ties included.
TEST(AlleleReportSortByMarker, EqualKeysKeepTheListOrder) {
  SortPlate p;
  for (const char* name : {"a", "b", "c", "d", "e"}) p.report.samples.push_back(p.Sample(name, {}));
  p.report.sortMarker = p.Marker("D1");
  EXPECT_EQ(p.Sorted(true), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(p.Sorted(false), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
  // A value that no sort could produce. It must still be there after the call that is refused for
  // lack of a marker.
  std::vector<int> order = {9};
  p.report.sortMarker = nullptr;
  EXPECT_FALSE(p.report.SortSamplesByMarker(true, order));
  EXPECT_EQ(order, std::vector<int>{9});
}

TEST(AlleleReportSortByMarker, TheCommandSortsTheTableAndAColumnSortDropsTheMarker) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  p.report.sortMarker = p.Marker("D1");
  p.report.SortByMarker(true);
  // Mode 2 is the sort by marker. Setting it back to 0 below returns to sorting by the clicked
  // column.
  EXPECT_EQ(p.report.sortMode, 2);
  // B01 (disabled, no peak) before D01 (one Non-RealPeak) before the samples without failures.
  EXPECT_EQ(p.m().cell(1, 1), "B01.fsa");
  EXPECT_EQ(p.m().cell(1, 2), "D01.fsa");
  p.report.sortMode = 0;
  // Column 1 holds the sample names, so this refresh sorts by name and A01 comes back to the top.
  p.report.clickedCol = 1;
  p.report.RefreshTable(true, false);
  EXPECT_EQ(p.report.sortMarker, nullptr);
  EXPECT_EQ(p.m().cell(1, 1), "A01.fsa");
  // Without a sort marker the command only switches the mode.
  p.report.sortMode = 0;
  // The marker is null at this point because the column sort above dropped it, and the rows
  // therefore stay in name order.
  p.report.SortByMarker(false);
  EXPECT_EQ(p.report.sortMode, 2);
  EXPECT_EQ(p.m().cell(1, 1), "A01.fsa");
}

// ---- Editing commands

TEST(AlleleReportCommands, QuestionsAndNoChangesOnNo) {
  // Runs each command twice on its plate, first answered with No and then on a report that is not
  // editable. Both runs must leave the peaks' flags, the charts and the project untouched.
  struct Case {
    const char* name;
    std::function<bool(ClAlleleReport&)> run;
    std::string text;
  } cases[] = {
      {"Delete Peaks", [](ClAlleleReport& r) { return r.DeleteSelectedPeaks(1); },
       "You are going to delete all peaks in selected cells, continue?"},
      {"Delete Undetermined Peaks", [](ClAlleleReport& r) { return r.DeleteSelectedPeaks(2); },
       "You are going to delete undetermined peaks in selected cells, continue?"},
      {"Delete Checked Peaks", [](ClAlleleReport& r) { return r.DeleteSelectedPeaks(3); },
       "You are going to delete checked peaks in selected cells, continue?"},
      {"Confirm Peaks", [](ClAlleleReport& r) { return r.ConfirmSelectedPeaks(); },
       "You are going to confirm the selected allele peaks, continue?"},
      {"Delete Undetermined Alleles", [](ClAlleleReport& r) { return r.DeleteAllUndetermined(); },
       "You are going to delete all undetermined allele peaks!\nDo you want to continue?"},
      {"Confirm All Checked Alleles", [](ClAlleleReport& r) { return r.ConfirmAllChecked(); },
       "You are going to confirm all checked allele peaks!\nDo you want to continue?"},
  };
  for (const Case& c : cases) {
    EditPlate p;
    p.Build(StyleMarkerTable);
    // Selects all data cells of the four samples, so a command that went ahead in spite of the
    // answer would have peaks to change.
    p.Select(2, 1, 8, 4);
    std::vector<std::pair<bool, bool>> flags;
    // A snapshot of both flags for all peaks. The identifiers are not needed, since the order is
    // the same in the second list.
    for (const auto& [id, peak] : p.AllPeaks()) flags.push_back({peak->Deleted, peak->Confirmed});
    p.fakes.messages.answer(MsgBox::kIdNo);
    EXPECT_FALSE(c.run(p.report)) << c.name;
    ASSERT_EQ(p.fakes.messages.calls.size(), 1u) << c.name;
    EXPECT_EQ(p.fakes.messages.calls[0].text, c.text) << c.name;
    EXPECT_EQ(p.fakes.messages.calls[0].caption, "Allotrace") << c.name;
    EXPECT_EQ(p.fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconQuestion) << c.name;
    std::vector<std::pair<bool, bool>> after;
    for (const auto& [id, peak] : p.AllPeaks()) after.push_back({peak->Deleted, peak->Confirmed});
    EXPECT_EQ(after, flags) << c.name;
    EXPECT_EQ(p.viewer.chartReloads, 0) << c.name;

    // A report that is not editable neither asks nor changes anything, the two buttons included.
    p.report.editable = false;
    p.fakes.messages.calls.clear();
    // Yes is prepared on purpose: if the command did ask, it would go ahead and give itself away
    // by changed flags.
    p.fakes.messages.answer(MsgBox::kIdYes);
    EXPECT_FALSE(c.run(p.report)) << c.name;
    EXPECT_TRUE(p.fakes.messages.calls.empty()) << c.name;
    after.clear();
    for (const auto& [id, peak] : p.AllPeaks()) after.push_back({peak->Deleted, peak->Confirmed});
    EXPECT_EQ(after, flags) << c.name;
    EXPECT_FALSE(p.project.IsModified) << c.name;
  }
}

TEST(AlleleReportCommands, WhatEachCommandChanges) {
  struct Case {
    const char* name;
    std::function<bool(ClAlleleReport&)> run;
    ui::GridRect selection;
    std::vector<std::string> deleted, confirmed;  // "sample marker allele"
  } cases[] = {
      {"Delete Peaks on A01's D1", [](ClAlleleReport& r) { return r.DeleteSelectedPeaks(1); }, {2, 1, 4, 1},
       {"A01 D1 10", "A01 D1 12"}, {}},
      {"Delete Undetermined Peaks of A01 and D01", [](ClAlleleReport& r) { return r.DeleteSelectedPeaks(2); },
       {2, 1, 8, 4}, {"A01 G1 7", "D01 G1 8"}, {}},
      {"Confirm Peaks on D01's G1 (7 confirmed already)", [](ClAlleleReport& r) { return r.ConfirmSelectedPeaks(); },
       {7, 4, 8, 4}, {}, {"D01 G1 8"}},
      {"Delete Undetermined Alleles: every sample but the ladder", [](ClAlleleReport& r) { return r.DeleteAllUndetermined(); },
       {2, 1, 2, 1}, {"A01 G1 7", "D01 G1 8"}, {}},
  };
  for (const Case& c : cases) {
    EditPlate p;
    p.Build(StyleMarkerTable);
    // The last case selects only A01's first cell, and yet D01's peak is deleted too. That command
    // works on the whole report and ignores the selection.
    p.Select(c.selection.left, c.selection.top, c.selection.right, c.selection.bottom);
    // The list is taken before the command and used again after it, so the same peaks are compared
    // even once they are deleted.
    const auto peaks = p.AllPeaks();
    std::vector<std::pair<bool, bool>> before;
    for (const auto& [id, peak] : peaks) before.push_back({peak->Deleted, peak->Confirmed});
    p.fakes.messages.answer(MsgBox::kIdYes);
    EXPECT_TRUE(c.run(p.report)) << c.name;
    std::vector<std::string> deleted, confirmed;
    for (size_t i = 0; i < peaks.size(); ++i) {
      // Reports changes and not states. D01 starts with a deleted peak and a confirmed 7, and
      // neither may show up as something the command did.
      if (peaks[i].second->Deleted != before[i].first) deleted.push_back(peaks[i].first);
      if (peaks[i].second->Confirmed != before[i].second) confirmed.push_back(peaks[i].first);
    }
    EXPECT_EQ(deleted, c.deleted) << c.name;
    EXPECT_EQ(confirmed, c.confirmed) << c.name;
    EXPECT_TRUE(p.project.IsModified) << c.name;
    // One reload for the whole command, however many peaks it changed.
    EXPECT_EQ(p.viewer.chartReloads, 1) << c.name;
    // The marker lists follow: no deleted peak is kept.
    for (ClSample* s : {p.a01, p.d01})
      for (const auto& list : s->AlleleData.MarkerPeaksKept)
        for (const St_AllelePeak* peak : list) EXPECT_FALSE(peak->Deleted) << c.name;
  }
}

// The question comes before the search for matching peaks, so it is asked even though none of the
// selected ones is a Check peak. With nothing changed the result is false, and neither the project
// nor the charts are touched.
TEST(AlleleReportCommands, DeleteCheckedOnPassPeaksAsksAndChangesNothing) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  p.Select(2, 1, 6, 1);  // A01's D1 and D2 alleles, all Pass
  p.fakes.messages.answer(MsgBox::kIdYes);
  const std::vector<std::string> before = p.Row(1);
  EXPECT_FALSE(p.report.DeleteSelectedPeaks(3));
  EXPECT_EQ(p.fakes.messages.calls.size(), 1u);
  for (St_AllelePeak* peak : p.a01->AlleleData.AllelePeaks.GetVector()) EXPECT_FALSE(peak->Deleted);
  EXPECT_FALSE(p.project.IsModified);
  EXPECT_EQ(p.viewer.chartReloads, 0);
  EXPECT_EQ(p.Row(1), before);
}

TEST(AlleleReportCommands, ConfirmAllCheckedSkipsDisabledAndLadderSamples) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  // Scores between the reject and the confirm score make Check peaks.
  for (ClSample* s : {p.a01, p.c01, p.d01}) p.PeakOf(s, "D1", s == p.d01 ? "11" : "10")->Score = 5;
  p.fakes.messages.answer(MsgBox::kIdYes);
  // D01 has no D1 peak named 10, which is why its 11 was given the score. The ladder's peak got
  // the same score as the others, so only the kind of sample can keep it from being confirmed.
  EXPECT_TRUE(p.report.ConfirmAllChecked());
  EXPECT_TRUE(p.PeakOf(p.a01, "D1", "10")->Confirmed);
  EXPECT_TRUE(p.PeakOf(p.d01, "D1", "11")->Confirmed);
  EXPECT_FALSE(p.PeakOf(p.c01, "D1", "10")->Confirmed);  // the ladder
  EXPECT_FALSE(p.PeakOf(p.a01, "D1", "12")->Confirmed);  // Pass already
}

// Records the order of the refresh steps after an edit.
struct RecordingSink : ClCurrentProjectSink {
  // Both pointers are set by the test. The log must be there before the first call, as it is used
  // without a check, while the next sink may be null.
  std::vector<std::string>* log = nullptr;
  ClCurrentProjectSink* next = nullptr;
  void SetModified(int code) override {
    // Noted first and then passed on, so the steps appear in the order they happen and the project
    // is still marked as modified.
    log->push_back("modified " + std::to_string(code));
    if (next) next->SetModified(code);
  }
  void BeginProcessing() override {}
  void EndProcessing() override {}
};

// The real report with a note of each refresh. The base version still runs, so the table is really
// rebuilt and its position can be checked afterwards.
class RecordingReport : public ClAlleleReport {
 public:
  using ClAlleleReport::ClAlleleReport;
  void RefreshTable(bool resort, bool keepPosition) override {
    // The two flags are written as digits: "table 01" means no new sorting and the position kept.
    log->push_back("table " + std::to_string(resort) + std::to_string(keepPosition));
    ClAlleleReport::RefreshTable(resort, keepPosition);
  }
  // Used without a check in the refresh, so it has to be set before the table is refreshed for the
  // first time.
  std::vector<std::string>* log = nullptr;
};

TEST(AlleleReportCommands, TheRefreshOrderAfterAnEdit) {
  // The plate's parts are put together by hand because the report has to be the recording one.
  reportfixture::SmallPlate plate;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  ClFragConfig config;
  ui::Grid grid;
  // Only 60 pixels high, so the table has to scroll and its top row is worth checking.
  grid.layout.setViewport(500, 60);
  RecordingReport report{config};
  report.BindGrid(grid);
  report.project = &plate.project;
  report.alleleViewer = &plate.viewer;
  report.reportSettings.style = StyleMarkerTable;
  report.CollectProjectSamples();
  report.rowOrder = {0, 1, 2, 3};
  // Builds the table directly. A refresh would write to the log, which is not set yet.
  report.BuildTable();
  grid.layout.setTopRow(3);
  grid.model.setSelection({7, 4, 8, 4});

  std::vector<std::string> log;
  report.log = &log;
  RecordingSink sink;
  sink.log = &log;
  // The sink in use so far is kept as the next one, to pass calls on and to put back at the end.
  sink.next = CurrentProjectSink();
  SetCurrentProjectSink(&sink);
  // Runs in the middle of the command, so the checks inside see the grid as it is at the moment
  // the charts reload.
  plate.viewer.onReload = [&](bool undoZoom) {
    log.push_back("charts " + std::to_string(undoZoom));
    // The place is back before the charts reload.
    EXPECT_EQ(grid.model.selection(), (ui::GridRect{7, 4, 8, 4}));
    EXPECT_EQ(grid.layout.topRow(), 3);
  };
  fakes.messages.answer(MsgBox::kIdYes);
  EXPECT_TRUE(report.ConfirmSelectedPeaks());
  // The recording sink and its log are local to this test. The old sink must be back before they
  // disappear, or later edits would call into a dead object.
  SetCurrentProjectSink(sink.next);
  EXPECT_EQ(log, (std::vector<std::string>{"modified 4", "charts 0", "table 01"}));
  EXPECT_EQ(grid.model.selection(), (ui::GridRect{7, 4, 8, 4}));
  EXPECT_EQ(grid.layout.topRow(), 3);
}

// ---- Bin sites

// A01's allele stage with a blue trace peak at 104.0 bp (tenths 1040).
void GiveTrace(ClSample* s, int points) {
  // One point stands for a tenth of a base pair, so the bell curve centred on point 1040 peaks at
  // 104.0 bp with a height of 3000. Five points away it has fallen to 3000 * exp(-0.5), about
  // 1820. The other three dyes stay flat, and a trace of 500 points ends long before the curve
  // begins.
  ClAlleleData& stage = s->AlleleData;
  stage.Data.GetMatrix()->Resize(4, points);
  for (int dye = 0; dye < 4; ++dye)
    for (int i = 0; i < points; ++i)
      stage.Data.At(dye, i) = dye == 0 ? float(3000.0 * std::exp(-(i - 1040) * (i - 1040) / 50.0)) : 0.0f;
  // The stage covers the whole trace, so a position in tenths is also an index into the data.
  stage.StartScan = 0;
  stage.EndScan = points;
}

TEST(AlleleReportBinSites, InsertAPeakAtTheCurrentBinSite) {
  struct Case {
    const char* name;
    bool withMarker, withBin;
    int answer;
    int points;  // of the trace
    std::string location;
    bool inserted;
  } cases[] = {
      {"a bin of a marker", true, true, MsgBox::kIdYes, 3000, " dye(Blue), size(104.0), marker(D1), allele(11), ", true},
      {"a marker's free site", true, false, MsgBox::kIdYes, 3000, " dye(Blue), size(104.0), marker(D1), ", true},
      {"a free site", false, false, MsgBox::kIdYes, 3000, " dye(Blue), size(104.0), ", true},
      {"answered No", true, true, MsgBox::kIdNo, 3000, " dye(Blue), size(104.0), marker(D1), allele(11), ", false},
      {"a trace too short", true, true, MsgBox::kIdYes, 500, " dye(Blue), size(104.0), marker(D1), allele(11), ", false},
  };
  for (const Case& c : cases) {
    EditPlate p;
    p.Build(StyleMarkerTable);
    GiveTrace(p.a01, c.points);
    St_Allele bin;
    std::strcpy(bin.Label, "11");
    bin.Size = bin.DefSize = 104.0f;
    St_BinSite site;
    site.Dye = 0;
    site.Position = 1040;
    site.Marker = c.withMarker ? p.Marker("D1") : nullptr;
    site.Bin = c.withBin ? &bin : nullptr;
    // A cell with a site and no peak, as needed for an insertion. It is put on (8, 1), which is
    // blank in A01's row.
    auto* record = p.report.cellRecords.Add(new Cell(p.a01, -1, -1));
    record->binSite = &site;
    p.grid.model.setObject(8, 1, record);
    p.grid.model.setCurrent(8, 1);
    const int before = p.a01->AlleleData.AllelePeaks.GetCount();
    // Produces the size text the way the program does, so the expected question follows the
    // configured number format and not a fixed "104.0".
    St_AllelePeak sized;
    sized.Size = 104.0f;
    sized.SizeTenths = 1040;
    std::string location = c.location;
    location.replace(location.find("104.0"), 5, sized.GetSizeText());
    // The prepared answer is for the question. When the trace is too short a second box follows,
    // which reports the failure.
    p.fakes.messages.answer(c.answer);
    EXPECT_EQ(p.report.InsertPeakAtBinSite(), c.inserted) << c.name;
    ASSERT_GE(p.fakes.messages.calls.size(), 1u) << c.name;
    EXPECT_EQ(p.fakes.messages.calls[0].text,
              "A new allele peak will be inserted in sample A01.fsa at " + location + "continue?")
        << c.name;
    EXPECT_EQ(p.fakes.messages.calls[0].caption, "Confirm") << c.name;
    if (c.points < 1000) {
      ASSERT_EQ(p.fakes.messages.calls.size(), 2u) << c.name;
      EXPECT_EQ(p.fakes.messages.calls[1].text, "Failed to insert the allele peak!");
      EXPECT_EQ(p.fakes.messages.calls[1].caption, "Error");
      EXPECT_EQ(p.fakes.messages.calls[1].flags, MsgBox::kOk | MsgBox::kIconWarning);
    }
    EXPECT_EQ(p.a01->AlleleData.AllelePeaks.GetCount(), before + (c.inserted ? 1 : 0)) << c.name;
    // A refused or failed insertion leaves the project unmodified.
    EXPECT_EQ(p.project.IsModified, c.inserted) << c.name;
    if (!c.inserted) continue;
    // The new peak is in the sorted table, measured, confirmed and flagged as inserted.
    const auto& peaks = p.a01->AlleleData.AllelePeaks.GetVector();
    // The peak table is kept in order of dye and then size in tenths. An insertion that only
    // appended the peak would break this.
    EXPECT_TRUE(std::is_sorted(peaks.begin(), peaks.end(), [](const St_AllelePeak* a, const St_AllelePeak* b) {
      return a->Dye != b->Dye ? a->Dye < b->Dye : a->SizeTenths < b->SizeTenths;
    })) << c.name;
    const St_AllelePeak* added = nullptr;
    for (const St_AllelePeak* peak : peaks)
      if (peak->SizeTenths == 1040 && peak->Dye == 0) added = peak;
    ASSERT_NE(added, nullptr) << c.name;
    // The height was not given anywhere in the site; it is read from the top of the curve in the
    // trace.
    EXPECT_EQ(added->Height, 3000) << c.name;
    EXPECT_TRUE(added->Confirmed) << c.name;
    EXPECT_NE(std::string(added->Comment).find("Inserted"), std::string::npos) << c.name;
    // Marker and allele come from the site. A free site leaves both names empty, and a marker
    // without a bin leaves the allele empty.
    EXPECT_EQ(std::string(added->MarkerName), c.withMarker ? "D1" : "") << c.name;
    EXPECT_EQ(std::string(added->AlleleName), c.withBin ? "11" : "") << c.name;
  }
}

TEST(AlleleReportBinSites, InsertNeedsASiteCellWithoutAPeak) {
  EditPlate p;
  p.Build(StyleMarkerTable);
  p.grid.model.setCurrent(2, 1);  // a peak, no site
  EXPECT_FALSE(p.report.InsertPeakAtBinSite());
  p.grid.model.setCurrent(8, 1);  // no record
  EXPECT_FALSE(p.report.InsertPeakAtBinSite());
  // Both cells are turned down before anything is asked.
  EXPECT_TRUE(p.fakes.messages.calls.empty());
}

// A site's index is the selected column less the header columns. Columns 2 and 3 mean sites 0 and
// 1, so of the positions 1, 2 and 3 only 3 is left. Going from the right keeps the lower indices
// valid while sites are removed. In the vertical case rows 2 and 3 less one header row mean sites
// 1 and 2, which leaves position 1.
TEST(AlleleReportBinSites, DeleteBinColumnsRightToLeftSkippingIndicesOutsideTheList) {
  struct Case {
    const char* name;
    bool vertical;
    int sites;
    ui::GridRect selection;
    std::vector<int> left;  // positions of the sites that stay
  } cases[] = {
      {"two of three", false, 3, {2, 1, 3, 1}, {3}},
      {"beyond the list", false, 1, {2, 1, 3, 1}, {}},
      {"the first only", false, 3, {2, 1, 2, 1}, {2, 3}},
      {"vertical: by rows", true, 3, {1, 2, 1, 3}, {1}},
  };
  for (const Case& c : cases) {
    EditPlate p;
    p.Build(StyleAlleleList, c.vertical);
    p.report.reportSettings.IsVertical = c.vertical;
    // The position serves as a label here, to tell which sites are left.
    for (int i = 1; i <= c.sites; ++i) p.report.binSites.AddNew()->Position = i;
    p.Select(c.selection.left, c.selection.top, c.selection.right, c.selection.bottom);
    p.report.DeleteBinColumns();
    std::vector<int> left;
    for (const St_BinSite* site : p.report.binSites.GetVector()) left.push_back(site->Position);
    EXPECT_EQ(left, c.left) << c.name;
    // Set in each case: after a deletion the columns count as chosen by the user.
    EXPECT_TRUE(p.report.reportSettings.IsCustomizeBinColumns) << c.name;
  }
}

TEST(AlleleReportBinSites, TheBinColumnsDialogRefreshesWhenAccepted) {
  EditPlate p;
  p.Build(StyleAlleleList);
  int asked = 0;
  bool accept = false;
  // Stands in for the dialog. It works directly on the report's flag and list, and adds one site
  // on each call, accepted or not.
  p.report.binSiteEditor = [&](bool& customize, ClPointerArray<St_BinSite>& sites, int) {
    ++asked;
    customize = true;
    sites.AddNew();
    return accept;
  };
  // A mark in a cell that a rebuild would write again. Whether it survives shows if the table was
  // rebuilt.
  p.grid.model.setCell(1, 1, "changed");
  p.report.EditBinColumns();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(p.m().cell(1, 1), "changed");  // cancelled: no rebuild
  accept = true;
  p.report.EditBinColumns();
  EXPECT_EQ(p.m().cell(1, 1), "A01.fsa");
  // One site from each of the two calls, the cancelled one included.
  EXPECT_EQ(p.report.binSites.GetCount(), 2);
  p.report.project = nullptr;
  p.report.EditBinColumns();
  // Still 2: without a project the dialog is not even opened.
  EXPECT_EQ(asked, 2);
}

}  // namespace
