// AlleleListPeakTableTest.cpp: the Allele List and the Peak Table (peak layout, panel-bound
// layout, grouped by marker) over the small plate.
#include <gtest/gtest.h>

#include <functional>

#include "AlleleReportFixture.h"

namespace {

using reportfixture::Plate;
using Cells = std::vector<std::string>;
using St_AlleleCellData = ClAlleleReport::St_AlleleCellData;

// The row with the most listed peaks sets the number of columns, and shorter rows are filled up
// with blanks. A peak without an allele name is listed by its size, hence "130.0" on A01's row.
TEST(AlleleList, OneRowPerSampleOneColumnPerListedPeak) {
  Plate p;
  p.Build(StyleAlleleList);
  ASSERT_EQ(p.m().rowCount(), 5);
  // The ladder lists the most peaks: seven; the size standard's peak is never listed.
  EXPECT_EQ(p.Row(0), (Cells{"", "", "AL #1", "AL #2", "AL #3", "AL #4", "AL #5", "AL #6", "AL #7"}));
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "10", "12", "130.0", "20", "7", "", ""}));
  // A disabled sample still takes a row and a number. Its message stands in the first data column.
  EXPECT_EQ(p.Row(2), (Cells{"2", "B01.fsa", "Disabled: no size standard", "", "", "", "", "", ""}));
  EXPECT_EQ(p.Row(3), (Cells{"3", "C01.fsa", "10", "11", "12", "20", "21", "7", "8"}));
  // The deleted peak is left out.
  EXPECT_EQ(p.Row(4), (Cells{"4", "D01.fsa", "11", "12", "7", "8", "", "", ""}));
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 50, 50, 50, 50, 50, 50, 50}));

  // Cell takes the column first and then the row. The number and the name share one record, so
  // either cell leads to the sample.
  const St_AlleleCellData* sample = p.Cell(0, 1);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->GetSample(), p.a01);
  EXPECT_EQ(p.Cell(1, 1), sample);
  EXPECT_EQ(sample->flag, 0);
  const St_AlleleCellData* disabled = p.Cell(2, 2);
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->GetSample(), p.b01);
  // The flag tells a message cell from an ordinary one, where it is 0.
  EXPECT_EQ(disabled->flag, 1);
  const St_AlleleCellData* unnamed = p.Cell(4, 1);
  ASSERT_NE(unnamed, nullptr);
  // The unnamed peak stands third among A01's peaks, in column 4. Its 130.0 bp are 1300 tenths,
  // and the record gives the same figure as its position.
  EXPECT_EQ(unnamed->peak->SizeTenths, 1300);
  EXPECT_EQ(unnamed->qualityIcon, 1);
  EXPECT_EQ(unnamed->dye, 0);
  EXPECT_EQ(unnamed->position, 1300);
  // A01 has five peaks in columns 2 to 6, so column 7 is filler without a record. Code that reads
  // a cell's record has to expect null.
  EXPECT_EQ(p.Cell(7, 1), nullptr);
}

// Each case prepares a fresh plate before the build. The header is compared as well, because
// leaving peaks out can shorten the longest row and with it the table: with blue hidden, seven
// allele columns become two.
TEST(AlleleList, Options) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    Cells header, a01, c01;
  };
  const Case cases[] = {
      // The ladder's peaks all pass: its row keeps only its number and name.
      {"uncertain only", [](Plate& p) { p.config.ShowUncertainOnly = true; },
       {"", "", "AL #1", "AL #2"},
       {"1", "A01.fsa", "130.0", "7"},
       {"3", "C01.fsa", "", ""}},
      {"a rejected low score left out",
       [](Plate& p) {
         // Index 2 is the unnamed 130.0 peak. Its low score makes it the one that drops out of
         // A01's row, while the ladder's row stays as it was.
         p.a01->AlleleData.ShownPeaks[2]->Score = 0.5f;
         p.config.ShowPossiblyTrueAlleles = false;
       },
       {"", "", "AL #1", "AL #2", "AL #3", "AL #4", "AL #5", "AL #6", "AL #7"},
       {"1", "A01.fsa", "10", "12", "20", "7", "", "", ""},
       {"3", "C01.fsa", "10", "11", "12", "20", "21", "7", "8"}},
      {"the blue dye hidden", [](Plate& p) { p.viewer.dyes[0] = false; },
       {"", "", "AL #1", "AL #2"},
       {"1", "A01.fsa", "7", ""},
       {"3", "C01.fsa", "7", "8"}},
      {"sample names", [](Plate& p) { p.config.ShowSampleFileName = false; },
       {"", "", "AL #1", "AL #2", "AL #3", "AL #4", "AL #5", "AL #6", "AL #7"},
       {"1", "Sample A", "10", "12", "130.0", "20", "7", "", ""},
       {"3", "Ladder C", "10", "11", "12", "20", "21", "7", "8"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    // The dye switches belong to the viewer, so it has to be bound before the build for the hidden
    // blue dye to have an effect.
    p.report.viewer = &p.viewer;
    k.setup(p);
    p.Build(StyleAlleleList);
    EXPECT_EQ(p.Row(0), k.header);
    EXPECT_EQ(p.Row(1), k.a01);
    EXPECT_EQ(p.Row(3), k.c01);
  }
}

// Samples and row order are set by hand here so that the disabled sample is the only one. It lists
// no peak, yet the table needs a third column to hold its message.
TEST(AlleleList, ADisabledSampleAloneStillGetsItsDataColumn) {
  Plate p;
  p.report.reportSettings.style = StyleAlleleList;
  p.report.samples = {p.b01};
  // The row order holds indices into the sample list and must match its length: one sample, one
  // entry 0.
  p.report.rowOrder = {0};
  p.report.BuildTable();
  ASSERT_EQ(p.m().colCount(), 3);
  EXPECT_EQ(p.Row(1), (Cells{"1", "B01.fsa", "Disabled: no size standard"}));
  EXPECT_EQ(p.Cell(2, 1)->flag, 1);
}

// The plain Peak Table's default columns.
const Cells kDefaultHeader = {"",     "Sample", "Allele",   "Marker",  "Dye",   "Size",           "Height",
                              "Ht_Ratio", "Area", "Ar_Ratio", "Quality", "Score", "Allele Comments"};

TEST(PeakTable, PeakLayoutOneRowPerListedPeak) {
  Plate p;
  // Abiding by the panel is on unless it is cleared, and with a panel present it would give one
  // row per bin instead of one per peak.
  p.config.PeakTableOptions.PeakTable_IsAbideByPanel = false;
  p.Build(StylePeakTable);
  EXPECT_EQ(p.Row(0), kDefaultHeader);
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 50, 72, 50, 46, 48, 56, 56, 56, 60, 50, 120}));
  // A01: five rows; the unnamed peak is listed (not abiding by the panel), the standard is not.
  ASSERT_EQ(p.m().rowCount(), 1 + 5 + 1 + 7 + 4);
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "10", "D1", "Blue", "100.0", "1000", "1.00", "10000", "1.00", "Pass",
                             "9.0", ""}));
  // The unnamed peak has no marker either, and both its ratio columns stay blank while height and
  // area are still written.
  EXPECT_EQ(p.Row(3), (Cells{"3", "A01.fsa", "", "", "Blue", "130.0", "1000", "", "10000", "", "Unknown", "9.0", ""}));
  EXPECT_EQ(p.Row(5), (Cells{"5", "A01.fsa", "7", "G1", "Green", "200.0", "1000", "1.00", "10000", "1.00",
                             "Undetermined", "8.0", ""}));
  // A disabled sample: one row with its message.
  EXPECT_EQ(p.Row(6), (Cells{"6", "B01.fsa", "no size standard", "", "", "", "", "", "", "", "", "", ""}));
  // D01's rows start after the header, five rows of A01, one of B01 and seven of C01, so its first
  // peak is on row 14 and its second on row 15.
  EXPECT_EQ(p.m().cell(2, 14), "11");
  EXPECT_EQ(p.m().cell(10, 15), "Non-RealPeak");

  const St_AlleleCellData* rowCell = p.Cell(0, 1);
  ASSERT_NE(rowCell, nullptr);
  EXPECT_EQ(rowCell->GetSample(), p.a01);
  EXPECT_STREQ(rowCell->peak->AlleleName, "10");
  EXPECT_EQ(rowCell->qualityIcon, 0);
  EXPECT_EQ(p.Cell(1, 1), rowCell);
  // The first selected column draws the quality icon; the others share the row's record.
  EXPECT_EQ(p.Cell(2, 1)->qualityIcon, 1);
  // The icon cell has its own record, as the icon flag differs, but both records point to the same
  // peak.
  EXPECT_EQ(p.Cell(2, 1)->peak, rowCell->peak);
  EXPECT_EQ(p.Cell(3, 1), rowCell);
  const St_AlleleCellData* disabled = p.Cell(2, 6);
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->GetSample(), p.b01);
  // The record of a disabled sample's row names the sample and has no peak, so the peak must be
  // tested before it is read.
  EXPECT_EQ(disabled->peak, nullptr);
  EXPECT_EQ(p.Cell(0, 6), disabled);
}

TEST(PeakTable, PeakLayoutOptions) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    std::vector<Cells> firstColumns;  // columns 0, 1 and 2 of every data row
  };
  const Case cases[] = {
      {"uncertain only: the ladder has none and shows NIL",
       [](Plate& p) { p.config.ShowUncertainOnly = true; },
       {{"1", "A01.fsa", ""}, {"2", "A01.fsa", "7"}, {"3", "B01.fsa", "no size standard"}, {"4", "C01.fsa", "NIL"},
        {"5", "D01.fsa", "12"}, {"6", "D01.fsa", "8"}}},
      {"hidden extra names: the sample's ordinal on its first row only",
       [](Plate& p) {
         p.config.ShowUncertainOnly = true;
         p.config.HideExtraSampleName = true;
       },
       {{"1", "A01.fsa", ""}, {"", "", "7"}, {"3", "B01.fsa", "no size standard"}, {"4", "C01.fsa", "NIL"},
        {"4", "D01.fsa", "12"}, {"", "", "8"}}},
      {"a size range, ends included",
       [](Plate& p) {
         // A01's 12 at 108.0 and 20 at 150.0 lie exactly on the two ends and stay, while 10 at
         // 100.0 and 7 at 200.0 drop out. The disabled sample's message row is not subject to the
         // range.
         p.config.PeakTableOptions.PeakTable_IsInSizeRange = true;
         p.config.PeakTableOptions.PeakTable_SizeStart = 108;
         p.config.PeakTableOptions.PeakTable_SizeEnd = 150;
       },
       {{"1", "A01.fsa", "12"}, {"2", "A01.fsa", ""}, {"3", "A01.fsa", "20"}, {"4", "B01.fsa", "no size standard"},
        {"5", "C01.fsa", "12"}, {"6", "C01.fsa", "20"}, {"7", "D01.fsa", "12"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.config.PeakTableOptions.PeakTable_IsAbideByPanel = false;
    // The setup comes after this test's own default and before the build, so that the table is
    // made with the case's options.
    k.setup(p);
    p.Build(StylePeakTable);
    std::vector<Cells> got;
    for (int r = 1; r < p.m().rowCount(); ++r) got.push_back({p.m().cell(0, r), p.m().cell(1, r), p.m().cell(2, r)});
    EXPECT_EQ(got, k.firstColumns);
    // Rows without number and name still name their sample.
    for (int r = 1; r < p.m().rowCount(); ++r) EXPECT_NE(p.Cell(0, r), nullptr) << r;
  }
}

// The configured numbers stand for fields, and their order in the list is the order in the table:
// {10, 0} puts Score before Dye. The number and the sample name come first whatever the list says.
TEST(PeakTable, TheColumnListDecidesTheColumns) {
  struct Case {
    const char* name;
    std::vector<int> columns;
    Cells header, row1;
  };
  const Case cases[] = {
      {"added in order", {10, 0}, {"", "Sample", "Score", "Dye"}, {"1", "A01.fsa", "9.0", "Blue"}},
      {"none: one empty data column", {}, {"", "Sample", ""}, {"1", "A01.fsa", ""}},
      {"sample comments", {14, 16}, {"", "Sample", "Sample Comments", "Quality Reasons"}, {"1", "A01.fsa", "", ""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.config.PeakTableOptions.PeakTable_IsAbideByPanel = false;
    p.config.PeakTableColumn = k.columns;
    p.Build(StylePeakTable);
    EXPECT_EQ(p.Row(0), k.header);
    EXPECT_EQ(p.Row(1), k.row1);
  }
}

// Every bin of the panel gets a row, found or not: three bins of D1, two of D2 and two of G1 make
// seven rows for each enabled sample. A blank bin shows the symbol only in the columns that need a
// peak, since allele, marker and dye come from the panel. The unnamed 130.0 peak fits no bin and
// has no row.
TEST(PeakTable, PanelBoundLayoutOneRowPerBin) {
  Plate p;
  p.config.PeakTableColumn = {7, 6, 0, 1, 10};
  p.Build(StylePeakTable);
  EXPECT_EQ(p.Row(0), (Cells{"", "Sample", "Allele", "Marker", "Dye", "Size", "Score"}));
  const std::vector<Cells> a01 = {
      {"1", "A01.fsa", "10", "D1", "Blue", "100.0", "9.0"}, {"2", "A01.fsa", "11", "D1", "Blue", "**", "**"},
      {"3", "A01.fsa", "12", "D1", "Blue", "108.0", "9.0"}, {"4", "A01.fsa", "20", "D2", "Blue", "150.0", "9.0"},
      {"5", "A01.fsa", "21", "D2", "Blue", "**", "**"},     {"6", "A01.fsa", "7", "G1", "Green", "200.0", "8.0"},
      {"7", "A01.fsa", "8", "G1", "Green", "**", "**"},
  };
  for (size_t r = 0; r < a01.size(); ++r) EXPECT_EQ(p.Row(int(r) + 1), a01[r]) << r;
  // A disabled sample gets its own row, also between other samples.
  EXPECT_EQ(p.Row(8), (Cells{"8", "B01.fsa", "no size standard", "", "", "", ""}));
  // Header, seven rows of A01, one of B01, seven of C01 and seven of D01. D01 therefore begins on
  // row 16.
  EXPECT_EQ(p.m().rowCount(), 1 + 7 + 1 + 7 + 7);
  // D01: the deleted G1 8 is not found, the kept one is.
  EXPECT_EQ(p.Row(16), (Cells{"16", "D01.fsa", "10", "D1", "Blue", "**", "**"}));
  EXPECT_EQ(p.Row(18), (Cells{"18", "D01.fsa", "12", "D1", "Blue", "108.1", "9.0"}));
  EXPECT_EQ(p.Row(22), (Cells{"22", "D01.fsa", "8", "G1", "Green", "204.0", "8.0"}));

  // A blank bin's row names the sample and marker; the bin label and the symbols have no record.
  const St_AlleleCellData* blank = p.Cell(0, 2);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetSample(), p.a01);
  EXPECT_EQ(blank->marker, p.Marker("D1"));
  EXPECT_EQ(blank->peak, nullptr);
  EXPECT_EQ(p.Cell(3, 2), blank);
  EXPECT_EQ(p.Cell(4, 2), blank);
  EXPECT_EQ(p.Cell(2, 2), nullptr);
  EXPECT_EQ(p.Cell(5, 2), nullptr);
  // The allele cell of a found bin does have a record, and it is the one that draws the quality
  // icon.
  EXPECT_EQ(p.Cell(2, 1)->qualityIcon, 1);
}

TEST(PeakTable, PanelBoundLayoutOptions) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    std::vector<Cells> firstColumns;  // columns 0, 1 and the symbol column 4 of A01's and B01's rows
  };
  // In the last case A01's seven bins shrink to four rows. 10, 12 and 20 are found and pass, so
  // they go; the blank bins 11, 21 and 8 stay, as does the undetermined 7.
  const Case cases[] = {
      {"hidden extra names", [](Plate& p) { p.config.HideExtraSampleName = true; },
       {{"1", "A01.fsa", "100.0"}, {"", "", "**"}, {"", "", "108.0"}, {"", "", "150.0"}, {"", "", "**"}, {"", "", "200.0"},
        {"", "", "**"}, {"8", "B01.fsa", ""}}},
      {"another symbol", [](Plate& p) { *p.report.reportSettings.SymbolForBlankMarker = "-"; },
       {{"1", "A01.fsa", "100.0"}, {"2", "A01.fsa", "-"}, {"3", "A01.fsa", "108.0"}, {"4", "A01.fsa", "150.0"},
        {"5", "A01.fsa", "-"}, {"6", "A01.fsa", "200.0"}, {"7", "A01.fsa", "-"}, {"8", "B01.fsa", ""}}},
      // A found peak that fails a test gives no row at all.
      {"uncertain only", [](Plate& p) { p.config.ShowUncertainOnly = true; },
       {{"1", "A01.fsa", "**"}, {"2", "A01.fsa", "**"}, {"3", "A01.fsa", "200.0"}, {"4", "A01.fsa", "**"},
        {"5", "B01.fsa", ""}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    // Allele, Marker and Size follow the number and the name, which puts the size, or the symbol
    // in its place, in column 4.
    p.config.PeakTableColumn = {7, 6, 1};
    k.setup(p);
    p.Build(StylePeakTable);
    std::vector<Cells> got;
    // Reads as many rows as the case lists and ignores those of the later samples.
    for (int r = 1; r <= static_cast<int>(k.firstColumns.size()); ++r)
      got.push_back({p.m().cell(0, r), p.m().cell(1, r), p.m().cell(4, r)});
    EXPECT_EQ(got, k.firstColumns);
  }
}

TEST(PeakTable, WithoutAPanelThePeakLayout) {
  Plate p;
  // Without a panel there are no bins to go through, so the table falls back to one row per peak
  // although abiding by the panel is still on. The unnamed 130.0 peak is left out, which moves
  // G1's 7 from row 5 up to row 4.
  p.project.SetPanel(nullptr);
  p.config.PeakTableColumn = {7, 1};
  p.Build(StylePeakTable);
  // Abiding by the panel still lists only the named peaks.
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "10", "100.0"}));
  EXPECT_EQ(p.Row(4), (Cells{"4", "A01.fsa", "7", "200.0"}));
  EXPECT_EQ(p.Row(5), (Cells{"5", "B01.fsa", "no size standard", ""}));
}

TEST(GroupedPeakTable, OneRowPerSampleAndMarkerWithThePeaksSideBySide) {
  Plate p;
  p.config.PeakTableOptions.PeakTable_IsGroupedByMarker = true;
  // This layout has its own column list. Its fields, here Size and Height, are repeated for each
  // peak position and numbered from 1.
  p.config.MarkerGroupedPeakTableColumn = {1, 2};
  p.Build(StylePeakTable);
  // The marker column counts as a third header column, so the data begin at column 3.
  EXPECT_EQ(p.report.headerCols, 3);
  // The ladder's three D1 peaks make three peak positions; each Size column is 16 wider.
  EXPECT_EQ(p.Row(0), (Cells{"", "Sample", "Marker", "Size#1", "Height#1", "Size#2", "Height#2", "Size#3", "Height#3"}));
  // Size grows from 46 to 62, while Height keeps its 48.
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 64, 62, 48, 62, 48, 62, 48}));
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "D1", "100.0", "1000", "108.0", "1000", "", ""}));
  EXPECT_EQ(p.Row(2), (Cells{"2", "A01.fsa", "D2", "150.0", "2400", "", "", "", ""}));
  EXPECT_EQ(p.Row(3), (Cells{"3", "A01.fsa", "G1", "200.0", "1000", "", "", "", ""}));
  EXPECT_EQ(p.Row(4), (Cells{"4", "B01.fsa", "", "no size standard", "", "", "", "", ""}));
  EXPECT_EQ(p.Row(5), (Cells{"5", "C01.fsa", "D1", "100.0", "1000", "104.0", "1000", "108.0", "1000"}));
  EXPECT_EQ(p.Row(8), (Cells{"8", "D01.fsa", "D1", "104.0", "1000", "108.1", "1000", "", ""}));
  // A marker without a named peak shows the symbol in the first peak column.
  EXPECT_EQ(p.Row(9), (Cells{"9", "D01.fsa", "D2", "**", "", "", "", "", ""}));
  EXPECT_EQ(p.Row(10), (Cells{"10", "D01.fsa", "G1", "200.0", "1000", "204.0", "1000", "", ""}));
  // Header, three marker rows each for A01, C01 and D01, and a single message row for B01.
  EXPECT_EQ(p.m().rowCount(), 11);

  const St_AlleleCellData* sample = p.Cell(0, 2);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->GetSample(), p.a01);
  // The record behind number and name stands for the sample alone. The marker cell has a record of
  // its own.
  EXPECT_EQ(sample->marker, nullptr);
  EXPECT_EQ(p.Cell(0, 1), sample);
  EXPECT_EQ(p.Cell(2, 2)->marker, p.Marker("D2"));
  EXPECT_EQ(p.Cell(3, 1)->qualityIcon, 1);
  // The icon is drawn once per peak, in its first column. Column 4 is the height of the same peak
  // and has none; column 5 starts the second peak and has one again.
  EXPECT_EQ(p.Cell(4, 1)->qualityIcon, 0);
  EXPECT_EQ(p.Cell(4, 1)->peak, p.Cell(3, 1)->peak);
  EXPECT_EQ(p.Cell(5, 1)->qualityIcon, 1);
  // The symbol cell has no peak to point to and shares the marker cell's record. In the same way
  // B01's message shares the record of its sample.
  EXPECT_EQ(p.Cell(3, 9), p.Cell(2, 9));
  EXPECT_EQ(p.Cell(3, 4), p.Cell(0, 4));
}

TEST(GroupedPeakTable, Options) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    std::vector<Cells> rows;  // columns 0 to 3 of every data row
  };
  const Case cases[] = {
      {"a marker from the tool bar", [](Plate& p) { p.report.markerFilter = p.Marker("D2"); },
       {{"1", "A01.fsa", "D2", "150.0"}, {"2", "B01.fsa", "", "no size standard"}, {"3", "C01.fsa", "D2", "150.0"},
        {"4", "D01.fsa", "D2", "**"}}},
      {"no symbol: a blank marker has no row",
       [](Plate& p) {
         // D01 has no peak of D2. With the symbol switched off its row keeps only the number and
         // the sample name, and the marker cell is blank too.
         p.report.markerFilter = p.Marker("D2");
         p.config.ShowSymbolForBlankMarker = false;
       },
       {{"1", "A01.fsa", "D2", "150.0"}, {"2", "B01.fsa", "", "no size standard"}, {"3", "C01.fsa", "D2", "150.0"},
        {"4", "D01.fsa", "", ""}}},
      {"hidden extra names",
       [](Plate& p) {
         p.report.markerFilter = nullptr;
         p.config.HideExtraSampleName = true;
         // Hiding green takes the G1 rows away, so each enabled sample is left with its D1 and D2
         // rows.
         p.viewer.dyes[1] = false;
       },
       {{"1", "A01.fsa", "D1", "100.0"}, {"", "", "D2", "150.0"}, {"3", "B01.fsa", "", "no size standard"},
        {"3", "C01.fsa", "D1", "100.0"}, {"", "", "D2", "150.0"}, {"4", "D01.fsa", "D1", "104.0"}, {"", "", "D2", "**"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.report.viewer = &p.viewer;
    p.config.PeakTableOptions.PeakTable_IsGroupedByMarker = true;
    p.config.MarkerGroupedPeakTableColumn = {1};
    k.setup(p);
    p.Build(StylePeakTable);
    std::vector<Cells> got;
    for (int r = 1; r < p.m().rowCount(); ++r)
      got.push_back({p.m().cell(0, r), p.m().cell(1, r), p.m().cell(2, r), p.m().cell(3, r)});
    EXPECT_EQ(got, k.rows);
  }
}

// Grouping needs the panel's markers to form rows. Unlike the plain Peak Table it does not fall
// back to another layout when there is no panel.
TEST(GroupedPeakTable, WithoutAPanelTheHeaderOnly) {
  Plate p;
  p.project.SetPanel(nullptr);
  p.config.PeakTableOptions.PeakTable_IsGroupedByMarker = true;
  p.Build(StylePeakTable);
  // Built after a two-column style, the table still has its three header columns and one data
  // column and row.
  EXPECT_EQ(p.m().colCount(), 4);
  EXPECT_EQ(p.m().rowCount(), 2);
  EXPECT_EQ(p.Row(0), (Cells{"", "Sample", "Marker", ""}));
  EXPECT_EQ(p.m().fixedCols(), 3);
}

}  // namespace
