// ClAlleleReportTest.cpp: the allele report's frame rules without widgets: the style check, cell
// records, clearing and finishing a build, the viewer binding, header lines, default names, the
// shared peak tests, the saved report and the "Peak Table" export.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "AlleleReportFixture.h"
#include "core/UserMessages.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using reportfixture::Plate;
using Cells = std::vector<std::string>;
using St_AlleleCellData = ClAlleleReport::St_AlleleCellData;

// Splits the text at each terminator. A text that ends in the terminator gets no empty last entry,
// but blank lines inside it stay: "a\n\nb\n" gives "a", "" and "b". A last piece without a
// terminator is kept. The terminator must not be empty, or the search would find the same place
// again and never move on.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
    out.push_back(text.substr(from, at - from));
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}

// ValidateReportStyle replaces the chosen style in place. Without a project or a panel it falls
// back to the Allele List, even from the Allele Count. With both, the analysis type matters only
// for the Allele List: types 0, 4 and 6 turn it into the Marker Table, while 1, 2 and 3 leave it
// alone.
TEST(AlleleReportStyle, CheckedAgainstTheProject) {
  struct Case {
    const char* name;
    bool project, panel;
    int analysisType, chosen, shown;
  };
  const Case cases[] = {
      {"no project: the Allele List", false, true, 0, 2, StyleAlleleList},
      {"no panel: the Allele List whatever was chosen", true, false, 0, StylePeakTable, StyleAlleleList},
      {"no panel, Allele Count chosen", true, false, 0, StyleAlleleCount, StyleAlleleList},
      {"fragment (animal): the Allele List becomes the Marker Table", true, true, 0, StyleAlleleList, StyleMarkerTable},
      {"fragment (plant) likewise", true, true, 4, StyleAlleleList, StyleMarkerTable},
      {"HID likewise", true, true, 6, StyleAlleleList, StyleMarkerTable},
      {"SNaPshot keeps the Allele List", true, true, 1, StyleAlleleList, StyleAlleleList},
      {"AFLP keeps it", true, true, 2, StyleAlleleList, StyleAlleleList},
      {"MLPA keeps it", true, true, 3, StyleAlleleList, StyleAlleleList},
      {"a chosen style stays with a panel", true, true, 1, StylePeakTable, StylePeakTable},
      {"the Allele Count stays", true, true, 0, StyleAlleleCount, StyleAlleleCount},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p(k.analysisType);
    if (!k.panel) p.project.SetPanel(nullptr);
    // Only the report's own pointer is cleared; the plate keeps its project and panel, so this
    // case shows the missing project alone deciding the style.
    if (!k.project) p.report.project = nullptr;
    p.report.reportSettings.style = k.chosen;
    p.report.ValidateReportStyle();
    EXPECT_EQ(p.report.reportSettings.style, k.shown);
  }
}

// Reload has to run the style check before it fills the grid. The first cell after the two leading
// columns tells the tables apart: a marker's name in the Marker Table, "AL #1" in the Allele List.
TEST(AlleleReportStyle, AReloadOfAFragmentProjectShowsTheMarkerTable) {
  Plate p;
  p.report.reportSettings.style = StyleAlleleList;
  p.Reload();
  EXPECT_EQ(p.m().cell(2, 0), "D1");
  Plate snapshot(1);
  snapshot.report.reportSettings.style = StyleAlleleList;
  snapshot.Reload();
  EXPECT_EQ(snapshot.m().cell(2, 0), "AL #1");
}

// The record copies the orientation but holds addresses into the configuration for the other
// settings compared here. Edits to those are therefore seen through the record at once, and the
// configuration has to outlive it.
TEST(AlleleReportSettings, TheRecordPointsAtTheStoredSettings) {
  ClFragConfig config;
  config.IsVertical = true;
  St_AlleleReportSettings record(config);
  EXPECT_TRUE(record.IsVertical);
  EXPECT_EQ(record.style, StyleMarkerTable);
  EXPECT_FALSE(record.IsCustomizeBinColumns);
  EXPECT_EQ(record.FragmentOptions, &config.FragmentOptions);
  EXPECT_EQ(record.PeakTableOptions, &config.PeakTableOptions);
  EXPECT_EQ(record.PeakTableColumn, &config.PeakTableColumn);
  EXPECT_EQ(record.SymbolForBlankMarker, &config.SymbolForBlankMarker);
  EXPECT_EQ(record.HideExtraSampleName, &config.HideExtraSampleName);
  // Later changes of the stored orientation do not reach the record.
  config.IsVertical = false;
  EXPECT_TRUE(record.IsVertical);
  // Codes 4 to 7 repeat the names of 0 to 3, except that 5 adds "(Fragment)". Code 8 and the -1
  // tried below lie outside the range and must give an empty name instead of reading past a table.
  const char* names[] = {"Allele List", "Marker Table", "Peak Table", "Allele Count", "Allele List",
                         "Marker Table (Fragment)", "Peak Table", "Allele Count", ""};
  for (int style = 0; style < 9; ++style) {
    record.style = style;
    EXPECT_EQ(record.GetName(), names[style]) << style;
  }
  record.style = -1;
  EXPECT_EQ(record.GetName(), "");
}

// A cell record is made from a peak, from a marker, or from a plain dye and position. A dye or
// position that its source cannot supply is -1, so 0 stays free as a real dye. A marker supplies a
// dye but no position, and a null peak or marker is accepted.
TEST(AlleleCellData, TheThreeConstructors) {
  ClSample sample;
  ClLocus green("G1", 1, 1);
  St_AllelePeak peak;
  peak.Dye = 2;
  struct Case {
    const char* name;
    float size;
    int position;
  };
  // The peak's size in tenths is truncated toward zero.
  const Case sizes[] = {{"123.46 bp", 123.46f, 1234}, {"99.99 bp", 99.99f, 999}, {"-0.55 bp", -0.55f, -5}};
  // 123.46 becomes 1234.6 and then 1234, where rounding would give 1235. -0.55 becomes -5.5 and
  // then -5, where rounding down would give -6.
  for (const Case& k : sizes) {
    SCOPED_TRACE(k.name);
    peak.Size = k.size;
    const St_AlleleCellData cell(&sample, &peak, true);
    EXPECT_EQ(cell.GetSample(), &sample);
    EXPECT_EQ(cell.peak, &peak);
    EXPECT_EQ(cell.dye, 2);
    EXPECT_EQ(cell.position, k.position);
    // The constructor's last argument, true here, arrives as icon number 1.
    EXPECT_EQ(cell.qualityIcon, 1);
    EXPECT_EQ(cell.marker, nullptr);
  }
  const St_AlleleCellData noPeak(&sample, static_cast<St_AllelePeak*>(nullptr), false);
  EXPECT_EQ(noPeak.dye, -1);
  EXPECT_EQ(noPeak.position, -1);
  const St_AlleleCellData marker(nullptr, &green);
  EXPECT_EQ(marker.dye, 1);
  EXPECT_EQ(marker.position, -1);
  EXPECT_EQ(marker.marker, &green);
  const St_AlleleCellData noMarker(&sample, static_cast<ClLocus*>(nullptr));
  EXPECT_EQ(noMarker.dye, -1);
  const St_AlleleCellData plain(&sample, 3, 1500);
  EXPECT_EQ(plain.dye, 3);
  EXPECT_EQ(plain.position, 1500);
  EXPECT_EQ(plain.flag, 0);
  EXPECT_EQ(plain.reserved, 0);
  EXPECT_EQ(plain.binSite, nullptr);
  // GetData hands out the same sample pointer that GetSample gives for the records above.
  EXPECT_EQ(plain.GetData(), &sample);
}

// With no samples the build stops at a bare grid: as many columns as headerCols says, one row and
// nothing fixed. headerCols is set by hand to stand for the value that an earlier build would
// leave, and the count of 3 below comes from it.
TEST(AlleleReportBuild, AnEmptySampleListKeepsTheHeaderSize) {
  Plate p;
  p.report.reportSettings.style = StyleMarkerTable;
  p.report.headerCols = 3;
  p.report.BuildTable();
  EXPECT_EQ(p.m().colCount(), 3);
  EXPECT_EQ(p.m().rowCount(), 1);
  EXPECT_EQ(p.m().fixedCols(), 0);
  EXPECT_EQ(p.m().fixedRows(), 0);
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 55}));
}

// Every odd setup must still leave at least one row and one column beyond the fixed ones. In the
// horizontal Marker Table the markers start at column 2, so its 3 columns are the two leading ones
// and one kept for data. The vertical table has three leading columns, which makes 4.
TEST(AlleleReportBuild, ATableAlwaysKeepsOneDataRowAndColumn) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    int style;
    bool vertical;
    int cols, rows;
  };
  const Case cases[] = {
      {"Marker Table without a panel", [](Plate& p) { p.project.SetPanel(nullptr); }, StyleMarkerTable, false, 3, 5},
      {"vertical Marker Table of disabled and ladder samples only",
       [](Plate& p) {
         // The row order is replaced together with the samples, so that it has one entry, 0 and 1,
         // for each of the two that are left.
         p.report.samples = {p.b01, p.c01};
         p.report.rowOrder = {0, 1};
       },
       StyleMarkerTable, true, 4, 2},
      {"Peak Table without columns", [](Plate& p) { p.config.PeakTableColumn.clear(); }, StylePeakTable, false, 3, 23},
      {"grouped without a panel",
       [](Plate& p) {
         p.project.SetPanel(nullptr);
         p.config.PeakTableOptions.PeakTable_IsGroupedByMarker = true;
       },
       StylePeakTable, false, 4, 2},
      {"an unknown style code", [](Plate& p) { p.report.reportSettings.style = 7; }, 7, false, 3, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    k.setup(p);
    p.Build(k.style, k.vertical);
    EXPECT_EQ(p.m().colCount(), k.cols);
    EXPECT_EQ(p.m().rowCount(), k.rows);
    // The grid's fixed part has to agree with the report's own header counts, whatever the style,
    // since later clearing sizes the grid from headerCols.
    EXPECT_EQ(p.m().fixedRows(), p.report.headerRows);
    EXPECT_EQ(p.m().fixedCols(), p.report.headerCols);
  }
}

// The vertical build leaves three header columns, and clearing sizes the empty grid from that
// count before a new style can change it. The records and the object held by the corner cell both
// have to be gone afterwards. Without a project ClearGrid does nothing useful and says so by
// returning false.
TEST(AlleleReportBuild, ClearingUsesThePreviousHeaderColumnsAndDropsTheRecords) {
  Plate p;
  p.Build(StyleMarkerTable, true);
  ASSERT_GT(p.report.cellRecords.GetCount(), 0);
  EXPECT_TRUE(p.report.ClearGrid());
  EXPECT_EQ(p.report.cellRecords.GetCount(), 0);
  EXPECT_EQ(p.m().colCount(), 3);
  EXPECT_EQ(p.m().rowCount(), 1);
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 55}));
  EXPECT_EQ(p.m().object(0, 0), nullptr);
  p.report.project = nullptr;
  EXPECT_FALSE(p.report.ClearGrid());
}

// A click counts when it lies below the header row: both the allele cell and the name cell make
// the viewer drop its selection. Row 0 and the -1, -1 of no click leave the viewer alone.
TEST(AlleleReportBuild, ClearingTellsTheAllelePageToDropItsSelectionWhenASampleCellWasClicked) {
  struct Case {
    const char* name;
    int col, row;
    int clears;
  };
  const Case cases[] = {
      {"an allele cell", 2, 1, 1},
      {"a sample's name cell", 1, 4, 1},
      {"a marker's header cell", 2, 0, 0},
      {"no cell", -1, -1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    // The fake viewer gets the address of the report's guard so that it can note the value during
    // the call. Reading the guard after BuildTable would not do, as it is down again by then.
    p.viewer.guard = &p.report.selectionSyncGuard;
    p.report.BindAlleleViewer(&p.viewer);
    p.Build(StyleMarkerTable);
    // The click is set between two builds on purpose: it belongs to the table built first, and the
    // clearing at the start of the next build is what acts on it.
    p.report.clickedCol = k.col;
    p.report.clickedRow = k.row;
    p.report.BuildTable();
    EXPECT_EQ(p.viewer.selectionClears, k.clears);
    EXPECT_EQ(p.viewer.guardDuringClear, k.clears > 0);
    EXPECT_FALSE(p.report.selectionSyncGuard);
  }
}

// Binding replaces the filter with the viewer's current marker and also resets what belonged to
// the former binding: the sort marker and a guard left up. If the guard stayed up, the new binding
// would start as if a selection exchange were still running.
TEST(AlleleReportBinding, TheAllelePagesMarkerBecomesTheFilter) {
  Plate p;
  p.viewer.currentMarker = p.Marker("G1");
  p.report.sortMarker = p.Marker("D1");
  p.report.selectionSyncGuard = true;
  p.report.BindAlleleViewer(&p.viewer);
  EXPECT_EQ(p.report.alleleViewer, &p.viewer);
  EXPECT_EQ(p.report.markerFilter, p.Marker("G1"));
  EXPECT_EQ(p.report.sortMarker, nullptr);
  EXPECT_FALSE(p.report.selectionSyncGuard);
  // A viewer that is no allele page, or none.
  navtest::FakeViewer plain;
  // The casts give both list entries one pointer type; without them the braced list has no common
  // type and the loop does not compile.
  for (ClSampleViewer* viewer : {static_cast<ClSampleViewer*>(&plain), static_cast<ClSampleViewer*>(nullptr)}) {
    p.report.BindAlleleViewer(viewer);
    EXPECT_EQ(p.report.alleleViewer, nullptr);
    EXPECT_EQ(p.report.markerFilter, nullptr);
  }
}

// The uncertain-only setting adds one line after the style line, which makes 13 lines instead of
// 12. The last line is a real blank one: Lines adds no entry for a final line end, so the header
// must finish with two in a row.
TEST(AlleleReportHeader, TheLinesInOrder) {
  struct Case {
    const char* name;
    int style;
    bool uncertain;
    std::string styleLine;
  };
  const Case cases[] = {
      {"Marker Table", StyleMarkerTable, false, "Report Style: Marker Table"},
      {"Allele Count, uncertain only", StyleAlleleCount, true, "Report Style: Allele Count"},
      {"Peak Table", StylePeakTable, false, "Report Style: Peak Table"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.report.reportSettings.style = k.style;
    p.config.ShowUncertainOnly = k.uncertain;
    std::ostringstream out;
    p.report.WriteReportHeader(out);
    const std::vector<std::string> lines = Lines(out.str(), "\n");
    ASSERT_EQ(lines.size(), k.uncertain ? 13u : 12u);
    EXPECT_EQ(lines[0], "Allele Report");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. It is used where the rest of the line varies with the build, the clock or the
    // user.
    EXPECT_EQ(lines[1].rfind("Software Package: Allotrace V", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Date/Time: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("User: ", 0), 0u);
    EXPECT_EQ(lines[4], "Project: /runs/plate7.kvf");
    EXPECT_EQ(lines[5], "Panel: TestKit");
    EXPECT_EQ(lines[6], "Size: ");
    EXPECT_EQ(lines[7], "Analysis Type: Fragment (Animal)");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], k.styleLine);
    if (k.uncertain) {
      EXPECT_EQ(lines[11], "Data Type: Show Uncertains Only");
    }
    EXPECT_EQ(lines.back(), "");
  }
}

// Only the last extension of the last path part is cut, and the suffix is put in its place. So
// "run_2023.05.01.kvf" loses ".kvf" but keeps its date points, and both kinds of path separator
// are left as they were. An empty path leaves just the suffix.
TEST(AlleleReportNames, TheProjectPathWithItsFileNamesExtensionCut) {
  struct Case {
    const char* name;
    std::string path, report, peakTable;
  };
  const Case cases[] = {
      {"a plain path", "/data/run1.kvf", "/data/run1_AlleleReport", "/data/run1_PeakTable"},
      {"a Windows path", "D:\\data\\run1.KVF", "D:\\data\\run1_AlleleReport", "D:\\data\\run1_PeakTable"},
      // The folder with a point keeps its name: the proposal points into a folder that exists.
      {"a point in a folder", "/data/v1.2/run1.kvf", "/data/v1.2/run1_AlleleReport", "/data/v1.2/run1_PeakTable"},
      {"a point in a folder, no extension", "/data/v1.2/run1", "/data/v1.2/run1_AlleleReport",
       "/data/v1.2/run1_PeakTable"},
      {"points in the file name", "/data/run_2023.05.01.kvf", "/data/run_2023.05.01_AlleleReport",
       "/data/run_2023.05.01_PeakTable"},
      {"a new project", "", "_AlleleReport", "_PeakTable"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.project.FilePath = k.path;
    EXPECT_EQ(p.report.GetDefaultFileName(), k.report);
    EXPECT_EQ(p.report.PeakTableFileName(), k.peakTable);
  }
}

// A cancelled box still records what it was opened with, so the proposed names can be read without
// writing a file. Two answers are queued because each save opens one box. The name must arrive
// whole: cutting at a point again would lose ".01_AlleleReport".
TEST(AlleleReportNames, TheSaveBoxKeepsThePointsOfTheDefaultName) {
  Plate p;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  p.project.FilePath = "/data/v1.2/run_2023.05.01.kvf";
  fakes.files.cancelSave();
  fakes.files.cancelSave();
  EXPECT_FALSE(p.report.SaveReport(p.report.GetDefaultFileName(), nullptr));
  EXPECT_FALSE(p.report.SavePeakTableText());
  ASSERT_EQ(fakes.files.saveCalls.size(), 2u);
  EXPECT_EQ(fakes.files.saveCalls[0].fileName, "/data/v1.2/run_2023.05.01_AlleleReport");
  EXPECT_EQ(fakes.files.saveCalls[1].fileName, "/data/v1.2/run_2023.05.01_PeakTable");
}

// The result is a plain character pointer that is null for an unknown name or a missing panel, so
// callers must test it before use.
TEST(AlleleReportPeaks, MarkerComments) {
  Plate p;
  EXPECT_STREQ(p.report.GetMarkerComment("D2"), "comment of D2");
  EXPECT_EQ(p.report.GetMarkerComment("d2"), nullptr);  // exact names only
  EXPECT_EQ(p.report.GetMarkerComment("X9"), nullptr);
  p.project.SetPanel(nullptr);
  EXPECT_EQ(p.report.GetMarkerComment("D2"), nullptr);
}

// The limit comes from the current project, not from an argument, and without one nothing is
// rejected, even 0.1 against 1.0. A score equal to the limit passes. A score that is not a number
// must be rejected, which a plain "score below limit" test would miss, because every such
// comparison with it is false.
TEST(AlleleReportPeaks, RejectedLowScore) {
  struct Case {
    const char* name;
    bool current;
    float reject, score;
    bool rejected;
  };
  const Case cases[] = {
      {"below", true, 1.0f, 0.99f, true},
      {"at the reject score", true, 1.0f, 1.0f, false},
      {"above", true, 1.0f, 5.0f, false},
      {"a raised reject score", true, 6.0f, 5.0f, true},
      {"not a number", true, 1.0f, std::nanf(""), true},
      {"no current project", false, 1.0f, 0.1f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.project.Options.RejectScore = k.reject;
    if (!k.current) SetCurrentProject(nullptr);
    St_AllelePeak peak;
    peak.Score = k.score;
    EXPECT_EQ(IsRejectedLowScore(&peak), k.rejected);
  }
}

// All three conditions are needed: confirmed, a non-empty allele name, and the repaired reason
// somewhere in the list, not just first. The pull-up reason is a separate code and does not count.
TEST(AlleleReportPeaks, ConfirmedRepairedPeak) {
  struct Case {
    const char* name;
    bool confirmed;
    const char* allele;
    std::vector<uint16_t> reasons;
    bool repaired;
  };
  const Case cases[] = {
      {"confirmed, named, SR", true, "7", {ReasonSaturationRepaired}, true},
      {"SR among others", true, "7", {ReasonOutOfBin, ReasonSaturationRepaired}, true},
      {"not confirmed", false, "7", {ReasonSaturationRepaired}, false},
      {"no allele", true, "", {ReasonSaturationRepaired}, false},
      {"pull-up, not repaired", true, "7", {ReasonSaturationPullup}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    St_AllelePeak peak;
    peak.SetAlleleName(k.allele);
    peak.SetConfirmed(k.confirmed);
    peak.QualityReasons = k.reasons;
    EXPECT_EQ(IsConfirmedRepairedPeak(&peak), k.repaired);
  }
}

// The saved report read back: the header lines, then each line split at its tabs.
struct St_ReadReport {
  std::vector<std::string> header;
  std::vector<Cells> rows;
};
// Keeps the first headerLines lines whole and cuts the others into cells. Each cell is closed by a
// tab, the last one too, so "a\tb\t" gives two cells and not a third empty one.
St_ReadReport ReadReport(const std::string& bytes, size_t headerLines) {
  St_ReadReport out;
  const std::vector<std::string> lines = Lines(bytes, "\r\n");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i < headerLines) {
      out.header.push_back(lines[i]);
      continue;
    }
    Cells cells;
    size_t from = 0;
    for (size_t tab; (tab = lines[i].find('\t', from)) != std::string::npos; from = tab + 1)
      cells.push_back(lines[i].substr(from, tab - from));
    // After the last tab the start position equals the line's length. Anything left over would be
    // missing from the cells, so it is reported here; the check does not stop the reading of the
    // other lines.
    EXPECT_EQ(from, lines[i].size()) << "line " << i << " does not end in a tab";
    out.rows.push_back(cells);
  }
  return out;
}

// Reads the saved file back and compares it cell by cell with the grid, for all four styles. Build
// keeps the style it is given, unlike Reload, so the Allele List can be saved from a fragment
// project too.
TEST(AlleleReportFile, TheHeaderLinesThenOneCrLfLinePerGridRow) {
  for (int style : {StyleAlleleList, StyleMarkerTable, StylePeakTable, StyleAlleleCount}) {
    SCOPED_TRACE(style);
    Plate p;
    ui::testing::FakeServices fakes;
    ui::ScopedServices scope(fakes.services());
    testsupport::TempDir dir;
    p.Build(style);
    fakes.files.answerSave(dir / "report.xls");
    ASSERT_TRUE(p.report.SaveReport(p.report.GetDefaultFileName(),
                                    [&p](std::ostream& out) { p.report.WriteReportHeader(out); }));
    const std::string bytes = testsupport::ReadText(dir / "report.xls");
    // The first line feed must sit right behind the first carriage return: "Allele Report" has 13
    // characters, so the pair is at 13 and 14.
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Twelve is the header's length without the uncertain-only line. With that setting on, the
    // blank line would be taken for a grid row.
    const St_ReadReport read = ReadReport(bytes, 12);
    EXPECT_EQ(read.header[0], "Allele Report");
    EXPECT_EQ(read.header[10], std::string("Report Style: ") + AlleleReportStyleNames[style]);
    EXPECT_EQ(read.header[11], "");
    ASSERT_EQ(read.rows.size(), size_t(p.m().rowCount()));
    for (int r = 0; r < p.m().rowCount(); ++r) EXPECT_EQ(read.rows[size_t(r)], p.Row(r)) << r;
  }
}

// The export works from the project's samples and needs no built grid, so Build is not called. The
// answer 2 picks the second filter entry, the text file, while the box still proposes "xls" by
// default.
TEST(PeakTableExport, PeakTableThenTheHeaderThenEverySamplesPeaks) {
  Plate p;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  testsupport::TempDir dir;
  fakes.files.answerSave(dir / "peaks.txt", 2);
  ASSERT_TRUE(p.report.SavePeakTableText());
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  const ui::FileDialogSpec& spec = fakes.files.saveCalls[0];
  EXPECT_EQ(spec.title, "Save Report to File");
  EXPECT_EQ(spec.filter, "Excel File (*.xls)|*.XLS|Text File (*.txt)|*.TXT");
  EXPECT_EQ(spec.defaultExt, "xls");
  EXPECT_EQ(spec.fileName, "/runs/plate7_PeakTable");
  EXPECT_TRUE(spec.overwritePrompt);

  // The expected text comes from the same project and sample writers, with plain line feeds. The
  // file has a carriage return before each, so the two are split at different line ends and then
  // compared line by line.
  std::ostringstream expected;
  expected << "Peak Table\n";
  p.project.WriteReportHeader(expected);
  p.project.Samples.ExportAlleleText(expected, p.report.dyeVisible, true, true);
  const std::string bytes = testsupport::ReadText(dir / "peaks.txt");
  const std::vector<std::string> got = Lines(bytes, "\r\n");
  std::vector<std::string> want = Lines(expected.str(), "\n");
  ASSERT_EQ(got.size(), want.size());
  // The date line is left out because the clock may move on between the export and the expected
  // text.
  for (size_t i = 0; i < got.size(); ++i)
    if (want[i].rfind("Date/Time: ", 0) != 0) {
      EXPECT_EQ(got[i], want[i]) << i;
    }
  EXPECT_EQ(got[0], "Peak Table");
  // These fixed texts do not depend on the writers used for the comparison, so they would notice
  // if both sides lost the samples. The second one shows that a disabled sample is exported with
  // its reason.
  EXPECT_NE(bytes.find("Sample: 1: A01.fsa"), std::string::npos);
  EXPECT_NE(bytes.find("Disabled: no size standard"), std::string::npos);
  EXPECT_TRUE(fakes.messages.calls.empty());
}

// A failed write must give exactly one warning that names the full path, return false and leave
// the file in the way untouched.
TEST(PeakTableExport, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  Plate p;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  testsupport::TempDir dir;
  // A "folder" that is a file cannot hold the export, whoever runs the test.
  const std::string notAFolder = dir / "plate7.kvf";
  testsupport::WriteText(notAFolder, "project");
  fakes.files.answerSave(notAFolder + "/peaks.xls");
  EXPECT_FALSE(p.report.SavePeakTableText());
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Cannot write to file " + notAFolder + "/peaks.xls!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  EXPECT_EQ(testsupport::ReadText(notAFolder), "project");
  // The one entry allowed is plate7.kvf itself; a second would be a partial or temporary file left
  // behind by the failed export.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST(PeakTableExport, NothingWithoutAProjectOrWhenCancelled) {
  Plate p;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  fakes.files.cancelSave();
  EXPECT_FALSE(p.report.SavePeakTableText());
  EXPECT_EQ(fakes.files.saveCalls.size(), 1u);
  // Without a project the export has to give up before it opens the box, so the count of recorded
  // boxes stays at the one from the cancelled try.
  p.report.project = nullptr;
  EXPECT_FALSE(p.report.SavePeakTableText());
  EXPECT_EQ(fakes.files.saveCalls.size(), 1u);
}

}  // namespace

namespace samplecolumn {

// Forty characters: 240 pixels at the fixed metrics' 6 a character.
const std::string kLongName = "artifact_pullup_offscale_D3_D21_vWA_B08x";

// The report shows the sample or the file name, as its settings say: both get the long name.
void Name(Plate& p) {
  // The path gets no extension, so the file name is exactly the long name and RowOf finds the row
  // whichever of the two the report shows.
  p.a01->Info.SampleName = kLongName;
  p.a01->FilePath = "/runs/plate7/" + kLongName;
}

// Looks in column 1, which holds the sample names in this horizontal table, and gives the first
// match. It gives -1 when there is none, so callers check the result before using it as a row.
int RowOf(const Plate& p, const std::string& label) {
  for (int r = 0; r < p.m().rowCount(); ++r)
    if (p.m().cell(1, r) == label) return r;
  return -1;
}

// The width is the longest name's need, capped at half the view, but at least 110. The name needs
// 240 + 1 + 4 = 245 pixels: half of 1000 leaves room for that, half of 300 cuts it to 150, and
// half of 100 would be 50, so the 110 wins. The value returned is also set on the column.
TEST(AlleleReportSampleColumn, WidensToTheLongestNameWithinHalfTheView) {
  struct Case {
    const char* name;
    int viewWidth;
    int expected;
  };
  const Case cases[] = {
      // The name, its pixel of indent and the column's padding.
      {"a wide view shows the whole name", 1000, 245},
      {"half a narrower view", 300, 150},
      {"never below the designed width", 100, 110},
  };
  const ui::FixedMetrics metrics;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    Name(p);
    p.Build(StyleMarkerTable);
    // Makes sure that the long name is in the grid; otherwise the widths below would be measured
    // from other names.
    ASSERT_GE(RowOf(p, kLongName), 0);
    EXPECT_EQ(p.report.FitSampleColumn(metrics, k.viewWidth), k.expected);
    EXPECT_EQ(p.m().colWidth(1), k.expected);
  }
}

// A dragged width takes the place of the fitted one: 180 stays although the name needs 245 and
// half the view would allow 500.
TEST(AlleleReportSampleColumn, AWidthTheUserDraggedOutlivesARebuild) {
  const ui::FixedMetrics metrics;
  Plate p;
  Name(p);
  p.Build(StyleMarkerTable);
  p.grid.layout.setViewport(1000, 400);
  p.report.FitSampleColumn(metrics, 1000);
  // The header cell is measured after the fit, because the drag starts at its right edge and that
  // edge moves with the column's width.
  const ui::IRect header = p.grid.layout.cellRect(1, 0);
  // Onto the column's right edge, press, drag to 180 pixels wide, release.
  p.report.GridMouseMove({ui::GridButton::Left, 0, header.right, 5, {1, 0}});
  // The hover has to find the edge before the button goes down, so the test stops here if it did
  // not; the rest of the drag would prove nothing.
  ASSERT_TRUE(p.report.isOverColumnEdge);
  p.report.GridMouseDown({ui::GridButton::Left, 0, header.right, 5, {1, 0}});
  p.report.GridMouseMove({ui::GridButton::Left, 0, header.left + 180, 5, {1, 0}});
  p.report.GridMouseUp({ui::GridButton::Left, 0, header.left + 180, 5, {1, 0}});
  EXPECT_EQ(p.m().colWidth(1), 180);
  p.Build(StyleMarkerTable);
  EXPECT_EQ(p.report.FitSampleColumn(metrics, 1000), 180);
}

// In a view of 300 the column is 150 pixels wide, room for at most 25 characters at 6 each, so the
// name of 40 must be cut while the short one fits. The tool tip has to agree with the drawing: the
// full name when cut, empty when all of it shows.
TEST(AlleleReportSampleColumn, ACutNameEndsInDotsAndIsItsToolTip) {
  const ui::FixedMetrics metrics;
  Plate p;
  Name(p);
  p.Build(StyleMarkerTable);
  p.grid.layout.setViewport(300, 400);
  p.report.FitSampleColumn(metrics, 300);
  const int longRow = RowOf(p, kLongName);
  // The row shows either the sample's name or its file name. The one not shown gives -1, so the
  // larger result is the row, and -1 remains only if both are missing.
  const int shortRow = std::max(RowOf(p, "Ladder C"), RowOf(p, "C01.fsa"));
  ASSERT_GE(longRow, 0);
  ASSERT_GE(shortRow, 0);
  for (int row : {longRow, shortRow}) {
    SCOPED_TRACE(p.m().cell(1, row));
    const ui::IRect rect = p.grid.layout.cellRect(1, row);
    // The cell is drawn into a list that records each text with its place and font, so the result
    // can be measured without a window.
    ui::DisplayList out;
    ui::DrawContext ctx{out, metrics};
    p.report.DrawReportCell(1, row, rect, ui::GridDraw::Fixed, ctx);
    const std::vector<ui::DisplayList::PlacedText> texts = out.texts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string& shown = texts[0].text;
    EXPECT_LE(texts[0].at.x + metrics.width(texts[0].font, shown), rect.right) << shown;
    const std::string tip = p.report.CutCellText(1, row, rect, metrics);
    if (row == longRow) {
      EXPECT_EQ(shown.substr(shown.size() - 3), "...");
      EXPECT_EQ(kLongName.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << "the name's start";
      EXPECT_EQ(tip, kLongName);
    } else {
      EXPECT_EQ(shown, p.m().cell(1, row));
      EXPECT_EQ(tip, "");
    }
  }
}

}  // namespace samplecolumn
