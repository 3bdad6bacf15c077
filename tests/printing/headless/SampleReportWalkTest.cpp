// SampleReportWalkTest.cpp: which samples, charts and peak rows the printed sample report visits,
// with the texts of its records, the peak table lines and the wrapping of the project comments.
#include <gtest/gtest.h>

#include "printing/headless/SampleReportWalk.h"
#include "SampleReportFixture.h"
#include "tracefiles/AbiDateTime.h"
#include "ui/core/report/page.h"

using samplereport::Plate;
using samplereport::Scoped;

namespace {

// Each test starts from the default options and changes just the ones it is about, so the expected
// texts also rest on the defaults of St_ReportPrintOption.
// GroupedWithMixedDyesIsWalkedAsNotGrouped, for instance, sets no dye and still expects the label
// "All".
St_ReportPrintOption Options(int dyeCount = 4) {
  St_ReportPrintOption o;
  o.DyeCount = int16_t(dyeCount);
  return o;
}

// "file:dye" for each sample record (dye -1 outside dye groups), "|" where a page is started.
std::vector<std::string> SampleRecords(ClSampleReportWalk& walk) {
  // Reset comes first, so the helper can be called on a walk that has already been used. The page
  // flag is read before the record is written, which puts "|" in front of the sample that opens
  // the new page.
  std::vector<std::string> out;
  walk.Reset();
  bool page = false;
  while (walk.NextSample(page)) {
    if (page) out.push_back("|");
    out.push_back(walk.CurrentSample()->GetFileName() + ":" + std::to_string(walk.Dye));
  }
  return out;
}

// The chart records of the current sample: the dye and whether it prints.
std::vector<std::string> ChartRecords(ClSampleReportWalk& walk) {
  // There is no Reset here: the walk must already stand on a sample, and the loop uses up that
  // sample's charts. CollectPeakRows runs before the label is read, because the label carries the
  // peak count. A chart that does not print still gives a record, marked "empty".
  std::vector<std::string> out;
  while (walk.NextColorChart()) {
    walk.CollectPeakRows();
    out.push_back(std::to_string(walk.Dye) + (walk.ChartPrints() ? " " + walk.DyeLabelWithCount() : " empty"));
  }
  return out;
}

// Leaves the walk standing on the sample, before its first chart. FAIL returns from this helper
// alone and needs a void function, so a caller that must stop as well has to check
// HasFatalFailure.
void WalkTo(ClSampleReportWalk& walk, const ClSample* sample) {
  walk.Reset();
  bool page = false;
  while (walk.NextSample(page))
    if (walk.CurrentSample() == sample) return;
  FAIL() << "sample not in the list";
}

// The walk at the first chart of the plate's second sample, its peak rows collected.
void ToFirstChartOfS2(ClSampleReportWalk& walk, Plate& plate) {
  walk.CollectSamples(&plate.project, nullptr, false);
  WalkTo(walk, plate.s2);
  ASSERT_TRUE(walk.NextColorChart());
  walk.CollectPeakRows();
}

}  // namespace

// Sample4 is listed here although its size call failed, since a failed sizing takes away the
// charts and not the sample record. A selection is printed in its own order, Sample5 before
// Sample3, and includes the disabled Sample3 even with showDisabled false. Grouping runs through
// the whole sample list once per chosen dye, so five samples and two dyes give ten records. The
// page mark stands between dye groups, not before the first one.
TEST(SampleReportWalk, SampleRecordsFollowRangeGroupingAndDisabledPreference) {
  Plate plate;
  struct Case {
    const char* name;
    int range;
    bool showDisabled, grouped, newPage;
    std::vector<int> dyes;
    bool emptySelection;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"all, disabled left out", 0, false, false, false, {0, 1, 2, 3}, false,
       {"Sample1.fsa:-1", "Sample2.fsa:-1", "Sample4.fsa:-1", "Sample5.fsa:-1", "xLadder01.fsa:-1"}},
      {"all, disabled shown", 0, true, false, false, {0, 1, 2, 3}, false,
       {"Sample1.fsa:-1", "Sample2.fsa:-1", "Sample3.fsa:-1", "Sample4.fsa:-1", "Sample5.fsa:-1", "xLadder01.fsa:-1"}},
      {"grouped by Blue and Red", 0, false, true, false, {0, 3}, false,
       {"Sample1.fsa:0", "Sample2.fsa:0", "Sample4.fsa:0", "Sample5.fsa:0", "xLadder01.fsa:0", "Sample1.fsa:3",
        "Sample2.fsa:3", "Sample4.fsa:3", "Sample5.fsa:3", "xLadder01.fsa:3"}},
      {"grouped, a new page per dye group", 0, false, true, true, {0, 3}, false,
       {"Sample1.fsa:0", "Sample2.fsa:0", "Sample4.fsa:0", "Sample5.fsa:0", "xLadder01.fsa:0", "|", "Sample1.fsa:3",
        "Sample2.fsa:3", "Sample4.fsa:3", "Sample5.fsa:3", "xLadder01.fsa:3"}},
      {"grouped without a dye", 0, false, true, false, {}, false, {}},
      {"selected samples, none selected", 1, false, false, false, {0, 1, 2, 3}, true, {}},
      {"selected samples", 1, false, false, false, {0, 1, 2, 3}, false, {"Sample5.fsa:-1", "Sample3.fsa:-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_ReportPrintOption o = Options();
    o.Options.PrintRange = int8_t(c.range);
    o.Options.IsGroupedByDye = c.grouped;
    o.Options.IsNewPageForSample = c.newPage;
    // Every slot is cleared first, so that only the dyes named by the case are on, whatever the
    // defaults are.
    for (bool& d : o.Options.IsShowDyeByColor) d = false;
    for (int d : c.dyes) o.Options.IsShowDyeByColor[d] = true;
    ClSampleReportWalk walk(o);
    std::vector<ClSample*> selection;
    if (!c.emptySelection) selection = {plate.s5, plate.s3};
    // The selection is passed in every case, also with range 0, where the expected lists show that
    // it has no effect.
    walk.CollectSamples(&plate.project, &selection, c.showDisabled);
    EXPECT_EQ(SampleRecords(walk), c.expected);
  }
}

// Mixing wins over grouping. The sample record then has dye -1, as in an ungrouped walk, and the
// single chart has dye 0 with the peaks of all dyes together: 3 Blue, 1 Green and 1 Red make 5.
TEST(SampleReportWalk, GroupedWithMixedDyesIsWalkedAsNotGrouped) {
  Plate plate;
  St_ReportPrintOption o = Options();
  o.Options.IsGroupedByDye = true;
  o.Options.IsMixDye = true;
  ClSampleReportWalk walk(o);
  walk.CollectSamples(&plate.project, nullptr, false);
  EXPECT_FALSE(walk.Grouped());
  EXPECT_EQ(SampleRecords(walk).front(), "Sample1.fsa:-1");
  WalkTo(walk, plate.s1);
  EXPECT_EQ(ChartRecords(walk), std::vector<std::string>{"0 Dye: All - 5 peaks"});
}

// Without mixing, a sample gives one chart record per dye up to DyeCount, and dyes that are
// switched off come out as "empty" instead of being skipped. With mixing there is one record at
// dye 0; its label names the dyes unless all are chosen, and its count is their sum, 3 Blue and 1
// Red giving 4. Disabled samples and those with a failed size call give no chart record at all,
// while a sample that was never sized still gives its charts.
TEST(SampleReportWalk, ChartRecordsPerSampleByDyesAndSizing) {
  Plate plate;
  struct Case {
    const char* name;
    int dyeCount;
    std::vector<int> dyes;
    bool mixed;
    // A pointer to member lets the table name a sample of the plate; plate.*c.sample reads it,
    // with c.sample bound first.
    ClSample* Plate::*sample;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"four of five dyes, not mixed", 5, {0, 1, 3, 4}, false, &Plate::s1,
       {"0 Dye: Blue - 3 peaks", "1 Dye: Green - 1 peaks", "2 empty", "3 Dye: Red - 1 peaks", "4 Dye: Orange - 0 peaks"}},
      {"mixed, every dye", 4, {0, 1, 2, 3}, true, &Plate::s1, {"0 Dye: All - 5 peaks"}},
      {"mixed, blue and red", 4, {0, 3}, true, &Plate::s1, {"0 Dye: Blue, Red - 4 peaks"}},
      {"size call failed", 4, {0, 1, 2, 3}, false, &Plate::s4, {}},
      {"disabled", 4, {0, 1, 2, 3}, false, &Plate::s3, {}},
      {"never sized", 4, {0}, false, &Plate::s5,
       {"0 Dye: Blue - 1 peaks", "1 empty", "2 empty", "3 empty"}},
      {"deleted peaks count", 4, {0}, false, &Plate::s2, {"0 Dye: Blue - 2 peaks", "1 empty", "2 empty", "3 empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_ReportPrintOption o = Options(c.dyeCount);
    o.Options.IsMixDye = c.mixed;
    for (bool& d : o.Options.IsShowDyeByColor) d = false;
    for (int d : c.dyes) o.Options.IsShowDyeByColor[d] = true;
    ClSampleReportWalk walk(o);
    // Disabled samples are collected too, otherwise WalkTo could not reach s3 for the "disabled"
    // case.
    walk.CollectSamples(&plate.project, nullptr, true);
    WalkTo(walk, plate.*c.sample);
    EXPECT_EQ(ChartRecords(walk), c.expected);
  }
}

// In a grouped walk the sample record fixes the dye, so each record has one chart and no "empty"
// entries for the other dyes. Disabled samples are collected here, yet Sample3 and Sample4 are
// absent from the result because neither has a chart.
TEST(SampleReportWalk, GroupedByDyeGivesOneChartPerSampleRecord) {
  Plate plate;
  St_ReportPrintOption o = Options();
  o.Options.IsGroupedByDye = true;
  for (bool& d : o.Options.IsShowDyeByColor) d = false;
  o.Options.IsShowDyeByColor[1] = o.Options.IsShowDyeByColor[3] = true;
  ClSampleReportWalk walk(o);
  walk.CollectSamples(&plate.project, nullptr, true);
  std::vector<std::string> records;
  walk.Reset();
  bool page = false;
  while (walk.NextSample(page)) {
    // The charts of a sample are used up before NextSample moves on, which is the order the walk
    // is meant to be driven in.
    for (const std::string& r : ChartRecords(walk)) records.push_back(walk.CurrentSample()->GetFileName() + " " + r);
  }
  EXPECT_EQ(records, (std::vector<std::string>{
                         "Sample1.fsa 1 Dye: Green - 1 peaks", "Sample2.fsa 1 Dye: Green - 0 peaks",
                         "Sample5.fsa 1 Dye: Green - 0 peaks", "xLadder01.fsa 1 Dye: Green - 0 peaks",
                         "Sample1.fsa 3 Dye: Red - 1 peaks", "Sample2.fsa 3 Dye: Red - 0 peaks",
                         "Sample5.fsa 3 Dye: Red - 0 peaks", "xLadder01.fsa 3 Dye: Red - 0 peaks"}));
}

// With IsAbideByPanel the label count and the rows shrink together: Blue goes from 3 peaks to 2,
// and the mixed chart from 5 to 3.
TEST(SampleReportWalk, AbideByPanelDropsUncalledPeaksFromRowsAndCount) {
  Plate plate;
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "mixed" : "per dye");
    St_ReportPrintOption o = Options();
    o.Options.IsMixDye = mixed;
    o.Options.IsAbideByPanel = true;
    ClSampleReportWalk walk(o);
    walk.CollectSamples(&plate.project, nullptr, false);
    WalkTo(walk, plate.s1);
    ASSERT_TRUE(walk.NextColorChart());
    walk.CollectPeakRows();
    EXPECT_EQ(walk.DyeLabelWithCount(), mixed ? "Dye: All - 3 peaks" : "Dye: Blue - 2 peaks");
    for (const St_AllelePeak* p : walk.PeakRows) EXPECT_TRUE(p->IsCalled());
  }
}

// IsPrintAlleles stops NextPeakRow from giving rows, but the peaks are still collected, so the
// label keeps its count of 3 in both cases.
TEST(SampleReportWalk, PeakRowsStopWithoutPrintAlleles) {
  Plate plate;
  for (bool alleles : {true, false}) {
    St_ReportPrintOption o = Options();
    o.Options.IsPrintAlleles = alleles;
    ClSampleReportWalk walk(o);
    walk.CollectSamples(&plate.project, nullptr, false);
    WalkTo(walk, plate.s1);
    ASSERT_TRUE(walk.NextColorChart());
    walk.CollectPeakRows();
    int rows = 0;
    while (walk.NextPeakRow()) ++rows;
    EXPECT_EQ(rows, alleles ? 3 : 0);
    EXPECT_EQ(walk.DyeLabelWithCount(), "Dye: Blue - 3 peaks");
  }
}

TEST(SampleReportWalk, SampleRecordTexts) {
  Plate plate;
  plate.s1->Info.RunStartDate = {14, 12, 2026};
  plate.s1->Info.RunStartTime = {};
  plate.s1->Info.RunStopDate = {15, 12, 2026};
  const std::string run = ClSampleReportWalk::RunText(*plate.s1);
  // Finding the text with rfind from position 0 is a test for a prefix.
  EXPECT_EQ(run.rfind("Run date and time: ", 0), 0u);
  EXPECT_NE(run.find(" -> "), std::string::npos);
  EXPECT_EQ(run, "Run date and time: " + FormatAbiDate(plate.s1->Info.RunStartDate) + " - " +
                     FormatAbiTime(plate.s1->Info.RunStartTime) + " -> " + FormatAbiDate(plate.s1->Info.RunStopDate) +
                     " - " + FormatAbiTime(plate.s1->Info.RunStopTime));

  // The ladder text: only with a ladder name and no LADDER in the sample's name.
  EXPECT_EQ(ClSampleReportWalk::LadderText(*plate.s2), "Ref Ladder: xLadder01");
  EXPECT_EQ(ClSampleReportWalk::LadderText(*plate.s1), "");
  EXPECT_EQ(ClSampleReportWalk::LadderText(*plate.ladder), "");
  plate.s1->LadderSample = plate.ladder;
  // The name is in lower case on purpose: the sample now has a ladder, and the text must still be
  // left out, so the search for LADDER in the name ignores case.
  plate.s1->SampleName = "my ladder run";
  EXPECT_EQ(ClSampleReportWalk::LadderText(*plate.s1), "");

  for (bool labels : {true, false}) {
    St_ReportPrintOption o = Options();
    o.Options.IsLabelDyesAndPeakNums = labels;
    ClSampleReportWalk walk(o);
    walk.CollectSamples(&plate.project, nullptr, false);
    WalkTo(walk, plate.s2);
    // The number is the place in the collected list, not in the project: with the disabled s3 left
    // out, s4 is "Sample 3" below.
    EXPECT_EQ(walk.SampleIndexText(), "Sample 2: ");
    const std::string rest = "Ref Ladder: xLadder01   " + ClSampleReportWalk::RunText(*plate.s2);
    // The file name leads the line only when IsLabelDyesAndPeakNums is off; the parts are set
    // apart by three spaces.
    EXPECT_EQ(walk.FileLabelText(*plate.s2), labels ? rest : "Sample2.fsa   " + rest);
    WalkTo(walk, plate.s4);
    EXPECT_EQ(walk.SampleIndexText(), "Sample 3: ");
  }

  struct Status {
    ClSample* Plate::*sample;
    std::string expected;
  };
  // A status message stands alone for an enabled sample and follows "Disabled - " for a disabled
  // one. The never sized s5 gets the same text as the failed s4, although only s5 has charts.
  for (const Status& s : std::vector<Status>{{&Plate::s1, ""},
                                             {&Plate::s2, "re-injected"},
                                             {&Plate::s3, "Disabled - bad capillary"},
                                             {&Plate::s4, "Size call failed."},
                                             {&Plate::s5, "Size call failed."}})
    EXPECT_EQ(ClSampleReportWalk::StatusLine(*(plate.*s.sample)), s.expected);
  // With no message left, the dash must go as well.
  plate.s3->StatusMessage.clear();
  EXPECT_EQ(ClSampleReportWalk::StatusLine(*plate.s3), "Disabled");
}

namespace {

// Default visible columns: all but Ht_Ratio, Ar_Ratio, Start and End.
const std::string kTitle =
    "No  Size   Height  Area     Marker      Allele  Difference  Quality   Score   Allele Comments     "
    "Sample Comments     Marker Comments     Quality Reasons ";

// The cells are in column order and include the hidden columns. Start and End hold 995 and 1005,
// so a line that printed a hidden column would not match the expected text.
PeakTableRow Cells(const std::string& sampleComment = "") {
  return {"Blue", "100.00", "1000", "", "10000", "", "B1", "10", "0.10", "Pass", "9.0", "995", "1005", "",
          sampleComment, "", ""};
}

}  // namespace

TEST(SampleReportWalk, PeakLinesByteForByte) {
  // One flag per column in table order; the false entries are columns 3, 5, 11 and 12.
  bool visible[kPeakColumnCount] = {true, true, true, false, true, false, true, true, true,
                                    true, true, false, false, true, true, true, true};
  std::vector<std::unique_ptr<Scoped<bool>>> keep;
  // Each Scoped object is kept in the vector so that it lives until the test ends; a temporary
  // would be gone after its own loop step.
  for (int c = 0; c < kPeakColumnCount; ++c) keep.push_back(std::make_unique<Scoped<bool>>(PeakColumnVisible[c], visible[c]));
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "mixed" : "one dye");
    St_ReportPrintOption o = Options();
    o.Options.IsMixDye = mixed;
    ClSampleReportWalk walk(o);
    // The Dye column is column 0 and is printed only when dyes are mixed; otherwise the columns
    // start at 1.
    EXPECT_EQ(walk.GetFirstPeakColumn(), mixed ? 0 : 1);
    const std::string dyeTitle = mixed ? "Dye     " : "";
    // The first four characters of kTitle are the row number column, so the dye title goes in
    // after them.
    EXPECT_EQ(walk.PeakTitleLine(), "No  " + dyeTitle + kTitle.substr(4));
    const std::string dyeCell = mixed ? "Blue    " : "";
    // Each cell is padded to its column width, for example "100.00" to 7 characters and "B1" to
    // 12. The last 20 blanks are the empty Allele Comments.
    const std::string rest =
        "100.00 1000    10000    B1          10      0.10        Pass      9.0     "
        "                    ";
    // The blanks added here are Sample Comments and Marker Comments with 20 characters each and
    // Quality Reasons with 16.
    EXPECT_EQ(walk.PeakLine(1, Cells()), "1   " + dyeCell + rest + "                    " + "                    " +
                                             "                ");
    // A long comment shifts the columns after it in its row only.
    const std::string comment(26, 'c');
    // The comment of 26 characters overruns its column of 20 and is followed by a single space, so
    // the later columns of this row move 7 characters to the right.
    EXPECT_EQ(walk.PeakLine(12, Cells(comment)),
              "12  " + dyeCell + rest + comment + " " + "                    " + "                ");
  }
}

TEST(SampleReportWalk, ALongReasonGoesOnUnderItsColumn) {
  bool visible[kPeakColumnCount] = {true, true, true, false, true, false, true, true, true,
                                    true, true, false, false, true, true, true, true};
  std::vector<std::unique_ptr<Scoped<bool>>> keep;
  for (int c = 0; c < kPeakColumnCount; ++c) keep.push_back(std::make_unique<Scoped<bool>>(PeakColumnVisible[c], visible[c]));
  St_ReportPrintOption o = Options();
  ClSampleReportWalk walk(o);
  const std::string empty = walk.PeakLine(1, Cells());
  // Quality Reasons is the last column, so taking its width off the length of a padded line gives
  // the place where it starts. The text before that place is the same for every case, and
  // continued lines are indented by as many spaces.
  const int start = int(empty.size()) - walk.ColumnChars(ColQualityReasons);
  const std::string lead = empty.substr(0, size_t(start)), under(size_t(start), ' ');
  struct Case {
    const char* name;
    int chars;
    std::string reasons;
    std::vector<std::string> lines;  // empty: the one line PeakLine gives
  };
  const std::string reason = "OL, possible pull-up from Yellow, 0.31 of its height";
  // A limit of 0 means no limit. With start + 24 the text has 24 characters: "from Yellow, 0.31 of
  // its" fills them exactly. With start + 5 the column's own width of 16 counts instead, which
  // leaves 15 characters and a space, so "possible-pull-u" is cut after 15. Broken lines end at
  // their last character, without the padding PeakLine adds.
  const Case cases[] = {
      {"no limit", 0, reason, {}},
      {"room for the whole", start + 60, reason, {}},
      {"broken after a space", start + 24, reason,
       {lead + "OL, possible pull-up", under + "from Yellow, 0.31 of its", under + "height"}},
      {"never narrower than the column", start + 5, reason,
       {lead + "OL, possible", under + "pull-up from", under + "Yellow, 0.31 of", under + "its height"}},
      {"a word longer than the room is cut", start + 5, "possible-pull-up-from-yellow",
       {lead + "possible-pull-u", under + "p-from-yellow"}},
      {"reasons within the column's width stay on one line", start + 5, "OL, BC", {lead + "OL, BC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walk.LineChars = c.chars;
    PeakTableRow cells = Cells();
    cells[ColQualityReasons] = c.reasons;
    const std::vector<std::string> expected = c.lines.empty() ? std::vector<std::string>{walk.PeakLine(1, cells)} : c.lines;
    EXPECT_EQ(walk.PeakLines(1, cells), expected);
  }
}

TEST(SampleReportWalk, TheContinuedLinesOfARowArePrintedAsRowsOfTheirOwn) {
  Plate plate;
  St_ReportPrintOption o = Options();
  ClSampleReportWalk walk(o);
  ToFirstChartOfS2(walk, plate);
  // An ASSERT that fails in the helper ends only the helper, so the test has to stop itself before
  // it uses PeakRows.
  if (HasFatalFailure()) return;
  ASSERT_GE(walk.PeakRows.size(), 2u);
  St_AllelePeak* peak = walk.PeakRows[0];
  // PeakRows holds pointers to the peaks, so a reason set after the rows were collected still
  // shows in the lines built below.
  peak->QualityReasons = {ReasonPossiblePullup};
  peak->PullUpSource = 2;
  peak->PullUpRatio = 0.31f;
  walk.LineChars = 1;  // every line at its narrowest
  const std::vector<std::string> lines = walk.PeakRowLinesAt(0, plate.project.CurrentPanel);
  ASSERT_GT(lines.size(), 1u);
  std::vector<std::string> printed;
  std::vector<int> rows;
  while (walk.NextPeakRow()) {
    printed.push_back(walk.PeakRowLine(plate.project.CurrentPanel));
    rows.push_back(walk.PeakRow);
  }
  // Only the first peak has a reason long enough to be continued; each of the others adds one
  // line, hence the minus one.
  ASSERT_EQ(printed.size(), lines.size() + walk.PeakRows.size() - 1);
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + long(lines.size())), lines);
  // PeakRow stays on the same peak while its continued lines are given out. The entry right after
  // those lines is therefore the first with index 1.
  EXPECT_EQ(rows[lines.size()], 1);
}

TEST(SampleReportWalk, ColumnWidthIsAtLeastTheTitleAndASpace) {
  St_ReportPrintOption o = Options();
  ClSampleReportWalk walk(o);
  // "Quality Reasons", for example, has 15 characters, so its column is 16 wide, the narrowest
  // that keeps a space before whatever follows.
  const std::vector<int> expected = {8, 7, 8, 9, 9, 9, 12, 8, 12, 10, 8, 8, 8, 20, 20, 20, 16};
  for (int c = 0; c < kPeakColumnCount; ++c) EXPECT_EQ(walk.ColumnChars(c), expected[size_t(c)]) << c;
}

TEST(SampleReportWalk, PeakRowLineFillsTheCellsOfThePeak) {
  Plate plate;
  St_ReportPrintOption o = Options();
  ClSampleReportWalk walk(o);
  ToFirstChartOfS2(walk, plate);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(walk.NextPeakRow());
  PeakTableRow row;
  FillPeakTableRow(walk.PeakRows[0], row);
  // The sample comment is set in a step of its own after the peak's cells are filled, and
  // PeakRowLine must include both. The text is the one StatusLine gives for this sample.
  SetPeakRowSampleComment(walk.PeakRows[0], row, "re-injected");
  EXPECT_EQ(walk.PeakRowLine(plate.project.CurrentPanel), walk.PeakLine(1, row));
  EXPECT_NE(walk.PeakRowLine(plate.project.CurrentPanel).find("re-injected"), std::string::npos);
  EXPECT_EQ(ClSampleReportWalk::FindMarker(plate.project.CurrentPanel, "G1")->MarkerTitle, std::string("G1"));
  EXPECT_EQ(ClSampleReportWalk::FindMarker(plate.project.CurrentPanel, "Q9"), nullptr);
  EXPECT_EQ(ClSampleReportWalk::FindMarker(nullptr, "G1"), nullptr);
}

TEST(SampleReportWalk, WrapProjectCommentsByAFixedWidth) {
  // 10 pixels a character, a width of 65: lines up to 60 pixels, six characters.
  const auto measure = [](const std::string& s) { return 10.0 * double(s.size()); };
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // In "ab cd efgh" the seventh character overflows, so the line goes back to the last space,
  // which stays at its end. Without a space, as in "abcdefghij", the overflowing character is
  // kept, so the line has seven characters and not six. A CR LF directly after such a cut is taken
  // as the end of that same line.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"fits", "abc de", {"abc de"}},
      {"at the last space", "ab cd efgh", {"ab cd ", "efgh"}},
      {"a long word cut after the overflowing character", "abcdefghij", {"abcdefg", "hij"}},
      {"CR LF right after a cut gives no empty line", "abcdefg\r\nxy", {"abcdefg", "xy"}},
      {"CR LF ends a line", "ab\r\ncd", {"ab", "cd"}},
      {"two CR LF give an empty line", "ab\r\n\r\ncd", {"ab", "", "cd"}},
  };
  St_ReportPrintOption o = Options();
  ClSampleReportWalk walk(o);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same walk serves all cases, so each call has to replace the lines of the one before.
    walk.WrapProjectComments(65, c.text, measure);
    EXPECT_EQ(walk.CommentLines, c.lines);
  }
}

TEST(SampleReportWalk, HasRoomForMeasuresFromTheCurrentPosition) {
  ui::report::PageSetup page;
  page.paperLength = 279.4;
  page.topMargin = 15;
  page.bottomMargin = 15;
  // usable = trunc(249.4) = 249; room = trunc(15 + 249 - y).
  struct Case {
    double height, y;
    bool room;
  };
  // At y = 164 the room is 15 + 249 - 164 = 100, and a height equal to the room fits. At 164.5 the
  // 99.5 left is cut to 99, too little for 100. At 264 nothing is left, which is still enough for
  // a height of 0.
  for (const Case& c : std::vector<Case>{{100, 164, true}, {100, 164.5, false}, {100, 165, false}, {0, 264, true}})
    EXPECT_EQ(ClSampleReportWalk::HasRoomFor(c.height, page, c.y), c.room) << c.height << " at " << c.y;
}
