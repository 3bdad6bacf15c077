// ClReportGridTest.cpp: the report grid frame's rules on a grid without a widget: sorting, Copy,
// the saved report file, the mouse and Enter, and the place kept over a rebuild.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <numeric>

#include "alleles/headless/ClReportGrid.h"
#include "alleles/headless/St_ReportSettings.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "testsupport/TestSupport.h"
#include "ui/core/app_message.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// One row per sample: running number, name, a number column and a comment column. Columns are
// 40 px wide, rows 18 px; one header row and two header columns, as the allele reports lay out.
struct Report {
  struct Row {
    std::string name, value, comment;
  };
  testsupport::ScopedHome home;
  ClProject project;
  ui::Grid grid;
  ClReportGrid report;
  std::vector<Row> rows;  // by sample index

  // The samples are blank; names and values come from sampleRows, which pairs with them by index.
  // project has to be set before CollectProjectSamples, which finds nothing without one, and
  // rowOrder takes its size from the collected samples. It starts as 0, 1, 2 and so on, the
  // project order.
  explicit Report(std::vector<Row> sampleRows) : rows(std::move(sampleRows)) {
    grid.layout.setViewport(400, 300);
    report.BindGrid(grid);
    for (size_t i = 0; i < rows.size(); ++i) project.Samples.Add(new ClSample);
    report.project = &project;
    report.CollectProjectSamples();
    report.rowOrder.resize(report.samples.size());
    std::iota(report.rowOrder.begin(), report.rowOrder.end(), 0);
    Build();
  }
  // What a subclass's BuildTable does.
  void Build() {
    report.ResetGrid();
    ui::GridModel& m = grid.model;
    m.setColCount(4);
    m.setRowCount(1 + int(report.rowOrder.size()));
    m.setDefaultColWidth(40);
    m.setDefaultRowHeight(18);
    const char* header[] = {"No.", "Sample", "D8", "Comment"};
    for (int c = 0; c < 4; ++c) m.setCell(c, 0, header[c]);
    // Table row i + 1 shows the sample rowOrder[i]. With rowOrder {2, 0, 1}, row 1 shows rows[2]
    // but still has the running number 1, because the number counts positions and not samples.
    for (size_t i = 0; i < report.rowOrder.size(); ++i) {
      const Row& r = rows[size_t(report.rowOrder[i])];
      const int row = int(i) + 1;
      m.setCell(0, row, std::to_string(i + 1));
      m.setCell(1, row, r.name);
      m.setCell(2, row, r.value);
      m.setCell(3, row, r.comment);
    }
    m.setFixedRows(report.headerRows);
    m.setFixedCols(report.headerCols);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i : report.rowOrder) out.push_back(rows[size_t(i)].name);
    return out;
  }
  // Gives a point 5 pixels into the cell. The grab zone of a column edge reaches one pixel to
  // either side, so a press made here is not taken for the start of a resize.
  ui::GridMouse At(int col, int row, ui::GridButton button = ui::GridButton::Left) const {
    const ui::IRect r = grid.layout.cellRect(col, row);
    return {button, 0, r.left + 5, r.top + 5, {col, row}, false};
  }
};

// The rows have ties and odd values: s3 and s1 share 12, S1, s10 and s4 have no number in the D8
// column, and S1 and s1 differ in case alone.
std::vector<Report::Row> Plate() {
  return {{"s3", "12", "ok"},        {"S1", "Disabled: size", "x"}, {"s2", "9.5", ""},
          {"s10", "Ladder", "lad"},  {"s1", "12", "again"},         {"s4", "", "none"}};
}

TEST(ReportGrid, CollectingLeavesDisabledSamplesOutUnlessShown) {
  Report r(Plate());
  // S1 at index 1 drops out, so the later samples move up one place: samples[1] is then the
  // project's sample 2.
  r.project.Samples.GetAt(1)->SizingState.Disabled = 1;
  EXPECT_EQ(r.report.CollectProjectSamples(), 5);
  EXPECT_EQ(r.report.samples[1], r.project.Samples.GetAt(2));
  FragConfig.ShowDiabledSamples = true;
  EXPECT_EQ(r.report.CollectProjectSamples(), 6);
  FragConfig.ShowDiabledSamples = false;
  r.report.project = nullptr;
  EXPECT_EQ(r.report.CollectProjectSamples(), 0);
  EXPECT_EQ(r.report.samples.size(), 6u);  // left alone without a project
}

// The edge cases of the report grid frame, one row each.
TEST(ReportGrid, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void(Report&)> act;
    std::function<void(Report&)> check;
  };
  auto sortBy = [](int col, bool ascending) {
    // Captures by value, because the returned function runs after sortBy has returned. Build then
    // lays the cells out in the new rowOrder.
    return [col, ascending](Report& r) {
      r.report.SortRowsByColumn(col, ascending);
      r.Build();
    };
  };
  const std::vector<std::string> projectOrder = {"s3", "S1", "s2", "s10", "s1", "s4"};
  const Case cases[] = {
      {"a sort before any click (column -1) keeps the order", sortBy(-1, true),
       [&](Report& r) { EXPECT_EQ(r.Names(), projectOrder); }},
      {"a sort on the running number keeps the order", sortBy(0, false),
       [&](Report& r) { EXPECT_EQ(r.Names(), projectOrder); }},
      {"a sort without a project keeps the order",
       [](Report& r) {
         r.report.project = nullptr;
         r.report.SortRowsByColumn(1, true);
       },
       [&](Report& r) { EXPECT_EQ(r.Names(), projectOrder); }},
      {"the sample column sorts as text, byte by byte", sortBy(1, true),
       [](Report& r) { EXPECT_EQ(r.Names(), (std::vector<std::string>{"S1", "s1", "s10", "s2", "s3", "s4"})); }},
      {"\"Disabled: ...\", \"Ladder\" and empty sort as 0 in a number column", sortBy(2, true),
       [](Report& r) {
         // The three texts without a number tie at 0, and their order among themselves is left
         // open, so the first three names are compared as a set. After them comes 9.5, the
         // smallest real number.
         const std::vector<std::string> names = r.Names();
         const std::vector<std::string> zeros(names.begin(), names.begin() + 3);
         EXPECT_TRUE(std::is_permutation(zeros.begin(), zeros.end(), std::vector<std::string>{"S1", "s10", "s4"}.begin()));
         EXPECT_EQ(names[3], "s2");
         EXPECT_EQ(r.report.sortColumn, 2);
       }},
      {"ascending then descending is the exact reverse, ties included",
       [](Report& r) {
         r.report.SortRowsByColumn(2, true);
         r.Build();
       },
       [](Report& r) {
         // The ascending order is the zeros, then 9.5, then the two 12s. A stable sort with the
         // comparison turned round would keep s3 before s1 in both directions, and the reversed
         // list would then not match; ties have to turn round as well.
         const std::vector<int> ascending = r.report.rowOrder;
         // Back to project order, then the descending sort of the same rows.
         std::iota(r.report.rowOrder.begin(), r.report.rowOrder.end(), 0);
         r.Build();
         r.report.SortRowsByColumn(2, false);
         EXPECT_EQ(r.report.rowOrder, std::vector<int>(ascending.rbegin(), ascending.rend()));
       }},
      {"Copy over header columns repeats their texts",
       [](Report& r) {
         r.grid.model.setFixedCols(0);  // fixed columns are never selected; a grid without any
         // Columns 1 to 2 of rows 2 to 3. Each copied data line starts with the row's text from
         // header column 1, so S1 and s2 come twice, and the running number is left out.
         r.grid.model.setSelection({1, 2, 2, 3});
       },
       [](Report& r) { EXPECT_EQ(r.report.CopyText(), "\tSample\tD8\t\r\nS1\tS1\tDisabled: size\t\r\ns2\ts2\t9.5\t\r\n"); }},
      {"Copy with only header rows gives lines of tabs",
       [](Report& r) {
         r.report.rowOrder.clear();
         r.report.ResetGrid();  // a build over no samples stops at the header size
       },
       [](Report& r) { EXPECT_EQ(r.report.CopyText(), "\t\t\r\n\t\t\r\n"); }},
      {"a right click inside a selection keeps it",
       [](Report& r) {
         // Covers columns 2 to 3 and rows 2 to 4. The click at column 3, row 3 falls inside, and
         // the current cell stays at the corner (3, 4) instead of moving to the click.
         r.grid.model.setSelection({2, 2, 3, 4});
         r.report.GridMouseDown(r.At(3, 3, ui::GridButton::Right));
       },
       [](Report& r) {
         EXPECT_EQ(r.grid.model.selection(), (ui::GridRect{2, 2, 3, 4}));
         EXPECT_EQ(r.grid.model.current(), (ui::GridCoord{3, 4}));
       }},
      {"a right click outside it makes the cell current",
       [](Report& r) {
         r.grid.model.setSelection({2, 2, 3, 4});
         r.report.GridMouseDown(r.At(2, 5, ui::GridButton::Right));
       },
       [](Report& r) { EXPECT_EQ(r.grid.model.selection(), (ui::GridRect{2, 5, 2, 5})); }},
      {"a drag to within 2 pixels of the column's left edge keeps the width",
       [](Report& r) {
         const int edge = r.grid.layout.cellRect(2, 0).right;  // 122
         // The hover has to come first: it finds the column whose edge is under the pointer, and
         // the press then starts the resize on it. The drag to 84 would give 84 - 82 = 2 pixels,
         // below the least width of 3, so 40 stays.
         r.report.GridMouseMove({ui::GridButton::None, 0, edge, 30, {2, 1}, false});
         r.report.GridMouseDown({ui::GridButton::Left, 0, edge, 30, {2, 1}, false});
         r.report.GridMouseMove({ui::GridButton::None, 0, 84, 30, {2, 1}, false});  // left edge 82
       },
       [](Report& r) { EXPECT_EQ(r.grid.model.colWidth(2), 40); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Report r(Plate());
    k.act(r);
    k.check(r);
  }
}

// GridMouseDown on a header cell selects the data cells of that column or row, without the
// headers: with six samples a column runs from row 1 to row 6, and a row from column 2 to column
// 3. It returns whether it used the press; if it did not, the selection is still the first data
// cell (2, 1) of the fresh grid.
TEST(ReportGrid, HeaderCellsSelectWholeColumnsAndRows) {
  struct Case {
    const char* name;
    ui::GridCoord cell;
    ui::GridButton button;
    bool used;
    ui::GridRect selection;
  };
  const Case cases[] = {
      {"header row over a data column: the column", {3, 0}, ui::GridButton::Left, true, {3, 1, 3, 6}},
      {"the right button too", {2, 0}, ui::GridButton::Right, true, {2, 1, 2, 6}},
      {"header column beside a data row: the row", {1, 4}, ui::GridButton::Left, true, {2, 4, 3, 4}},
      {"running number column: the row", {0, 2}, ui::GridButton::Left, true, {2, 2, 3, 2}},
      {"the header corner: nothing", {1, 0}, ui::GridButton::Left, false, {2, 1, 2, 1}},
      {"a data cell is left to the grid", {3, 3}, ui::GridButton::Left, false, {2, 1, 2, 1}},
      {"below the last row: nothing", {3, -1}, ui::GridButton::Left, false, {2, 1, 2, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Report r(Plate());
    // A cell index of -1 has no rectangle, so the point is taken from row or column 0 and the real
    // index is put in afterwards.
    ui::GridMouse e = r.At(std::max(0, k.cell.col), std::max(0, k.cell.row), k.button);
    e.cell = k.cell;
    EXPECT_EQ(r.report.GridMouseDown(e), k.used);
    EXPECT_EQ(r.grid.model.selection(), k.selection);
  }
}

// A column takes its 40 pixels plus a 1 pixel line, so column 2 starts at 82 and ends at 122. The
// new width is the pointer's x less the left edge: 150 - 82 = 68, and 85 - 82 = 3 is the least
// accepted. For column 0 it is 20 - 0 = 20.
TEST(ReportGrid, ColumnEdgeDrag) {
  // Columns are 40 px: the right edges of columns 0, 1, 2 lie at x = 40, 81, 122; column 3 is last.
  struct Case {
    const char* name;
    int hoverX;
    bool over;
    int column;
    int dragX;
    int width;  // of that column afterwards
  };
  const Case cases[] = {
      {"on the edge of column 2", 122, true, 2, 150, 68},
      {"one pixel left of it", 121, true, 2, 150, 68},
      {"one pixel right of it", 123, true, 2, 150, 68},
      {"two pixels off is no edge", 124, false, -1, 150, 40},
      {"the first column", 40, true, 0, 20, 20},
      {"three pixels from the left edge is the least width", 122, true, 2, 85, 3},
      {"the last column's edge is not one", 163, false, -1, 200, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Report r(Plate());
    r.report.GridMouseMove({ui::GridButton::None, 0, k.hoverX, 50, {}, false});
    EXPECT_EQ(r.report.isOverColumnEdge, k.over);
    EXPECT_EQ(r.report.resizeColumn, k.column);
    EXPECT_EQ(r.report.GridMouseDown({ui::GridButton::Left, 0, k.hoverX, 50, {2, 2}, false}), k.over);
    EXPECT_EQ(r.report.isResizing, k.over);
    r.report.GridMouseMove({ui::GridButton::None, 0, k.dragX, 50, {}, false});
    r.report.GridMouseUp({ui::GridButton::Left, 0, k.dragX, 50, {2, 2}, false});
    EXPECT_FALSE(r.report.isResizing);
    // With no edge found, column 2 stands in to show that its width of 40 was left alone.
    const int col = k.column < 0 ? 2 : k.column;
    EXPECT_EQ(r.grid.model.colWidth(col), k.width);
    EXPECT_EQ(r.report.mouseX, k.dragX);
    EXPECT_EQ(r.report.clickedCol, 2);
  }
}

TEST(ReportGrid, EnterActsAsADoubleClickOnTheCurrentCell) {
  Report r(Plate());
  r.grid.model.setCurrent(3, 4);
  std::vector<ui::GridCoord> doubles;
  EXPECT_TRUE(r.report.GridKeyDown(ui::Vk::Return, 0));  // no handler: nothing to call
  // Reads clickedCol and clickedRow during the call, so the report has to set them before it runs
  // the handler, not after.
  r.grid.input.onDoubleClick = [&](const ui::GridMouse& e) {
    doubles.push_back({r.report.clickedCol, r.report.clickedRow});
    EXPECT_EQ(e.cell, (ui::GridCoord{3, 4}));
  };
  EXPECT_TRUE(r.report.GridKeyDown(ui::Vk::Return, 0));
  EXPECT_FALSE(r.report.GridKeyDown(ui::Vk::Down, 0));
  EXPECT_EQ(doubles, (std::vector<ui::GridCoord>{{3, 4}}));
}

// A noted index that no longer falls in the data area turns into the first data index, 1 for rows
// and 2 for columns, and not into the nearest one. The selection's corners are treated one by one
// and then put in order: rows 5 to 9 in a table of 7 become 5 and 1, which gives 1 to 5.
TEST(ReportGrid, ThePlaceKeptOverARebuildIsClamped) {
  // Shown one data row and one data column at a time, so that the layout's own limits do not
  // hide the rule.
  struct Case {
    const char* name;
    // Top row, left column, then the selection as left, top, right, bottom.
    St_GridPlace noted;
    int rows, cols;  // of the rebuilt grid, headers included
    ui::GridRect selection;
    int topRow, leftCol;
  };
  const Case cases[] = {
      {"within the grid: all kept", {3, 2, {2, 2, 3, 4}}, 7, 4, {2, 2, 3, 4}, 3, 2},
      {"rows past the count become the first data row", {9, 2, {2, 5, 3, 9}}, 7, 4, {2, 1, 3, 5}, 1, 2},
      {"rows in the header become the first data row", {0, 2, {2, 0, 2, 0}}, 7, 4, {2, 1, 2, 1}, 1, 2},
      {"columns past the count become the first data column", {2, 5, {5, 2, 6, 3}}, 7, 4, {2, 2, 2, 3}, 2, 2},
      {"columns in the header become the first data column", {2, 1, {0, 2, 3, 2}}, 7, 4, {2, 2, 3, 2}, 2, 2},
      {"a shorter table", {5, 3, {2, 4, 3, 6}}, 4, 4, {2, 1, 3, 1}, 1, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Report r(Plate());
    // 82 pixels of header columns plus 40 make 122, and 19 pixels of header row plus 18 make 37.
    r.grid.layout.setViewport(122, 37);  // the header cells and one data cell
    r.grid.model.setRowCount(k.rows);
    r.grid.model.setColCount(k.cols);
    r.report.RestorePlace(k.noted);
    EXPECT_EQ(r.grid.model.selection(), k.selection);
    EXPECT_EQ(r.grid.layout.topRow(), k.topRow);
    EXPECT_EQ(r.grid.layout.leftCol(), k.leftCol);
  }
}

// GetCellData takes the row first, while the grid's setObject and object take the column first, so
// (3, 2) and (2, 3) mean the same cell.
TEST(ReportGrid, CellDataNeedsAProjectAndIndicesFromZero) {
  Report r(Plate());
  // The grid stores just the address and the record lives on the stack, so it has to outlast the
  // link, and ResetGrid must not free it.
  ClReportGrid::St_CellData cell(r.project.Samples.GetAt(0), 2, 1234);
  r.grid.model.setObject(2, 3, &cell);
  EXPECT_EQ(r.report.GetCellData(3, 2), &cell);
  EXPECT_EQ(r.report.GetCellData(3, 2)->GetData(), r.project.Samples.GetAt(0));
  EXPECT_EQ(r.report.GetCellData(-1, 2), nullptr);
  EXPECT_EQ(r.report.GetCellData(3, -1), nullptr);
  EXPECT_EQ(cell.reserved, 0);
  EXPECT_EQ(cell.flag, 0);
  r.report.project = nullptr;
  EXPECT_EQ(r.report.GetCellData(3, 2), nullptr);
  r.report.ResetGrid();  // clearing drops the link and frees nothing
  EXPECT_EQ(r.grid.model.object(2, 3), nullptr);
}

TEST(ReportGrid, ASortByThisRowForTransposedReports) {
  Report r(Plate());
  EXPECT_FALSE(r.report.IsTransposed());
  St_ReportSettings settings;
  r.report.settings = &settings;
  EXPECT_FALSE(r.report.IsTransposed());
  settings.IsVertical = true;
  EXPECT_TRUE(r.report.IsTransposed());
  EXPECT_EQ(settings.GetName(), "Base Report");
}

// The saved report text file.
struct SaveCase : Report {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  testsupport::TempDir dir;
  SaveCase() : Report({{"s1", "12", "tab\there"}, {"s2", "", "line\r\nbreak"}}) {}
  // The header writer uses bare line feeds; SaveReport has to turn them into CR LF, as kSavedBytes
  // expects.
  bool Save(const std::string& defaultName = "/data/run1.kvf_AlleleReport.xls") {
    return report.SaveReport(defaultName, [](std::ostream& out) { out << "Test Report\nProject: x\n\n"; });
  }
};

// A tab, CR or LF inside a cell becomes one blank each, so the CR LF in s2's comment gives two.
// The empty value still has its tab, which keeps the comment in the fourth column.
const char kSavedBytes[] =
    "Test Report\r\nProject: x\r\n\r\n"
    "No.\tSample\tD8\tComment\t\r\n"
    "1\ts1\t12\ttab here\t\r\n"
    "2\ts2\t\tline  break\t\r\n";

TEST(ReportFile, HeaderThenEveryRowEachCellEndingInATab) {
  SaveCase s;
  s.fakes.files.answerSave(s.dir / "report.xls");
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(testsupport::ReadText(s.dir / "report.xls"), kSavedBytes);
  ASSERT_EQ(s.fakes.files.saveCalls.size(), 1u);
  const ui::FileDialogSpec& spec = s.fakes.files.saveCalls[0];
  EXPECT_EQ(spec.title, "Save Report to File");
  EXPECT_EQ(spec.filter, "Excel File (*.xls)|*.XLS|Text File (*.txt)|*.TXT");
  EXPECT_EQ(spec.defaultExt, "xls");
  EXPECT_TRUE(spec.overwritePrompt);
  EXPECT_TRUE(s.fakes.messages.calls.empty());
}

// An ending is cut off if it is a report extension, in small letters or capitals. For
// run_2023.05.01_AlleleReport the text after the last point is 01_AlleleReport, so the name stays
// whole; cutting at the last point would leave run_2023.05.
TEST(ReportFile, TheNameBoxStartsWithTheDefaultNameWithoutExtension) {
  struct Case {
    const char* name;
    std::string defaultName, box;
  };
  const Case cases[] = {
      {"an extension", "/data/run1_AlleleReport.xls", "/data/run1_AlleleReport"},
      {"none", "/data/run1_AlleleReport", "/data/run1_AlleleReport"},
      {"a point in a folder only", "/data/v1.2/run1_AlleleReport", "/data/v1.2/run1_AlleleReport"},
      {"points of the project's file name", "/data/run_2023.05.01_AlleleReport", "/data/run_2023.05.01_AlleleReport"},
      {"a text extension in capitals", "/data/run1_AlleleReport.TXT", "/data/run1_AlleleReport"},
      {"empty", "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SaveCase s;
    s.fakes.files.cancelSave();
    EXPECT_FALSE(s.Save(k.defaultName));
    ASSERT_EQ(s.fakes.files.saveCalls.size(), 1u);
    EXPECT_EQ(s.fakes.files.saveCalls[0].fileName, k.box);
  }
}

TEST(ReportFile, ATxtNameWritesTheSameBytes) {
  SaveCase s;
  s.fakes.files.answerSave(s.dir / "report.txt", 2);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(testsupport::ReadText(s.dir / "report.txt"), kSavedBytes);
}

TEST(ReportFile, AFolderThatCannotBeWrittenGivesAMessageAndLeavesNoFile) {
  struct Case {
    const char* name;
    bool readOnly;       // a folder of ours made read-only (permissions do not bind root)
    std::string folder;  // otherwise this one, where not even root may create files
  };
  const Case cases[] = {{"a read-only folder", true, ""}, {"a folder of the kernel's", false, "/proc/self"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.readOnly && geteuid() == 0) continue;
    SaveCase s;
    std::string folder = k.folder;
    if (k.readOnly) {
      folder = s.dir / "locked";
      std::filesystem::create_directory(folder);
      chmod(folder.c_str(), 0555);
    }
    const std::string path = folder + "/report.xls";
    s.fakes.files.answerSave(path);
    EXPECT_FALSE(s.Save());
    if (k.readOnly) {
      // Write permission comes back before the checks, so that a file left behind could still be
      // removed with the folder.
      chmod(folder.c_str(), 0755);
      // Finds leftovers under any name, such as a temporary file, which the check of path below
      // would miss. /proc/self has entries of its own, so that row gets the check of path alone.
      EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(s.fakes.messages.calls.size(), 1u);
    EXPECT_EQ(s.fakes.messages.calls[0].text, "Cannot write to file " + path + "!");
    EXPECT_EQ(s.fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(s.fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  }
}

TEST(ReportFile, AFailedSaveLeavesTheEarlierFileAsItWas) {
  SaveCase s;
  // A folder standing where the file should go cannot be replaced.
  const std::string path = s.dir / "report.xls";
  std::filesystem::create_directory(path);
  s.fakes.files.answerSave(path);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(s.fakes.messages.calls.size(), 1u);
}

TEST(ReportFile, NothingIsAskedWithoutAProjectOrSavedAfterACancel) {
  SaveCase s;
  s.report.project = nullptr;
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(s.fakes.files.saveCalls.empty());
  // With the project back, Save gets as far as the dialog, so the second failure comes from the
  // cancel.
  s.report.project = &s.project;
  s.fakes.files.cancelSave();
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(std::filesystem::is_empty(s.dir.Path()));
}

TEST(ReportCopy, GoesToTheClipboardWithTabsInCellsAsBlanks) {
  SaveCase s;
  // Just the comment column of both rows. The name from header column 1 still leads each line, and
  // the tab and line break become blanks as in the saved file.
  s.grid.model.setSelection({3, 1, 3, 2});
  s.report.CopySelection();
  EXPECT_EQ(s.fakes.clipboard.text(), "\tComment\t\r\ns1\ttab here\t\r\ns2\tline  break\t\r\n");
}

}  // namespace
