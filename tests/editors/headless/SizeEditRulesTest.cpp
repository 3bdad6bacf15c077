// SizeEditRulesTest.cpp: the size-standard editor's trace, bars, proposals, insert checks and
// table cells, and the manager's names, shipped-file test and help entries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "editors/headless/SizeEditRules.h"
#include "editors/headless/SizeManagerRules.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Checks the size editor's and size manager's rule functions against fixed expected values, mostly
// through tables of named rows whose name is traced so that a failure tells its case. Sizes are
// floats in base pairs, while the second number of a matched pair is the size in integer tenths,
// so 35.0 goes with 350. This helper builds a standard whose side lists are as long as its sizes.
// The delete, insert and cell tests change such a standard in place, so their later expectations
// depend on the earlier steps.
ClSizeStandard Standard(std::vector<float> sizes) {
  ClSizeStandard s;
  s.name = "Test";
  s.sizes = std::move(sizes);
  // The lengths are taken from s.sizes because the parameter has already been moved from.
  s.flags.assign(s.sizes.size(), 1);
  s.comments.assign(s.sizes.size(), "0");
  s.heights.assign(s.sizes.size(), 1000);
  s.widths.assign(s.sizes.size(), 0);
  return s;
}

// Heights without a positive value are all filled with 1000. Otherwise the largest decides: within
// a tenth of 1000 the list stays as it is, else every height is multiplied by 1000 / maximum, so
// 500 gives a factor of 2 and 250 becomes 500.
TEST(SizeEditRules, DrawnHeightsAreFilledOrScaledToAThousand) {
  struct Row {
    const char* name;
    std::vector<int32_t> heights, drawn;
  } rows[] = {
      {"all zero become 1000", {0, 0, 0}, {1000, 1000, 1000}},
      {"negative only count as none", {-5, 0}, {1000, 1000}},
      {"950 is within 10 % and stays", {950, 400}, {950, 400}},
      {"a maximum of 500 doubles every height", {500, 250, 100}, {1000, 500, 200}},
      {"a maximum of 4000 is cut to a quarter", {4000, 1000}, {1000, 250}},
      {"none", {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(DrawnSizeHeights(r.heights), r.drawn);
  }
  EXPECT_TRUE(HasNoHeights({0, 0}));
  EXPECT_FALSE(HasNoHeights({0, 1}));
}

// An index into the trace is the size times ten, so 20.0 peaks at index 200 with its own height.
// Each bell is height * exp(-d * d / 0.32), where d is the distance in base pairs and 0.32 is
// twice the square of the 0.4 width.
TEST(SizeEditRules, TraceHasABellAtEachEnabledSizeOnly) {
  const std::vector<float> sizes = {20.0f, 35.0f, 50.0f};
  const std::vector<float> trace = BuildSizeTrace(sizes, {1, 0, 1}, {1000, 1000, 600});
  // Fatal on failure, because the fixed indexes below would otherwise read outside the vector.
  ASSERT_EQ(trace.size(), 500u);  // one value per 0.1 bp up to the last size
  EXPECT_NEAR(trace[200], 1000.0f, 0.01f);
  EXPECT_NEAR(trace[350], 0.0f, 1e-6f) << "a disabled size has no peak";
  // The last size, 50.0, would be index 500, one past the end. Index 499 is 49.9, so d is 0.1 and
  // d * d is 0.01.
  EXPECT_NEAR(trace[499], 600.0f * std::exp(-0.01 / 0.32), 0.01f);
  // Width 0.4 bp: half a base pair away the bell is down to about a fifth.
  EXPECT_NEAR(trace[205], 1000.0f * std::exp(-0.25 / 0.32), 0.01f);
  EXPECT_TRUE(BuildSizeTrace({}, {}, {}).empty());
}

// A bar needs a size that is not negative and is either enabled or selected. Selecting index 0,
// which is -1.0, therefore adds nothing even though its flag is set.
TEST(SizeEditRules, BarsForEnabledSizesAndTheSelectedOne) {
  const std::vector<float> sizes = {-1.0f, 20.0f, 35.0f, 50.0f};
  const std::vector<int32_t> flags = {1, 1, 0, 1};
  const std::vector<float> trace = BuildSizeTrace(sizes, flags, {1000, 1000, 1000, 1000});
  struct Row {
    const char* name;
    int selected;
    std::vector<float> sizes;
  } rows[] = {
      {"nothing selected: the disabled size has no bar", -1, {20.0f, 50.0f}},
      {"the disabled size selected gets its bar", 2, {20.0f, 35.0f, 50.0f}},
      {"a negative size never gets one", 0, {20.0f, 50.0f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> got;
    for (const St_SizeBar& b : BuildSizeBars(sizes, flags, r.selected, trace)) got.push_back(b.size);
    EXPECT_EQ(got, r.sizes);
  }
  const std::vector<St_SizeBar> selected = BuildSizeBars(sizes, flags, 2, trace);
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_TRUE(selected[1].selected);
  EXPECT_NEAR(selected[1].y, trace[350], 1e-6) << "the trace value at its place (no peak there)";
  EXPECT_NEAR(selected[0].y, 1000.0, 0.01);
  // Past the trace's end a bar stands at 200.
  const std::vector<St_SizeBar> past = BuildSizeBars({20.0f, 80.0f}, {1, 1}, -1, trace);
  // Size 80.0 would read index 800 of a trace with 500 values, so the fixed height is used
  // instead.
  EXPECT_DOUBLE_EQ(past[1].y, 200.0);
}

// The arguments are a position and the two ends of the visible range; the result is the distance
// to scroll. Inside the range it is 0. Outside, the position ends up 10 inside the nearer end: 50
// - (100 + 10) = -60 and 250 - (200 - 10) = 60.
TEST(SizeEditRules, SelectedSizeScrollsIntoViewWithABorder) {
  EXPECT_FLOAT_EQ(SizeAxisScroll(150, 100, 200), 0.0f);
  EXPECT_FLOAT_EQ(SizeAxisScroll(50, 100, 200), 50 - 110.0f);
  EXPECT_FLOAT_EQ(SizeAxisScroll(250, 100, 200), 250 - 190.0f);
}

TEST(SizeEditRules, InsertSizeProposals) {
  // Chart positions are rounded to the nearest multiple of 5, and the midpoint 122.5 goes up.
  EXPECT_EQ(ProposedSizeFromSizeChart(123.7), 125);
  EXPECT_EQ(ProposedSizeFromSizeChart(122.4), 120);
  EXPECT_EQ(ProposedSizeFromSizeChart(122.5), 125);
  // The proposal lies 5 below the selected size, 107.5 - 5 = 102.5; without a selection it is 0.
  EXPECT_FLOAT_EQ(ProposedSizeFromSelection({35.0f, 107.5f}, 1), 102.5f);
  EXPECT_FLOAT_EQ(ProposedSizeFromSelection({35.0f, 107.5f}, -1), 0.0f);
  // The pair nearest in scans gives the base size, moved by a tenth for each scan of distance. For
  // scan 2000 that is the pair at 1985: 1500 + 15 = 1515 tenths, and the fraction is dropped to
  // give 151. In the last row the pair is 15000 scans away, so it is not used and the result is 0.
  struct Row {
    const char* name;
    int scan;
    std::vector<St_Point> pairs;
    int proposed;
  } rows[] = {
      {"nearest pair shifted a tenth per scan", 2000, {{1800, 1300}, {1985, 1500}, {2300, 2000}}, 151},
      {"before the pair", 1975, {{1985, 1500}}, 149},
      {"a tie keeps the first pair", 2000, {{1990, 1400}, {2010, 1600}}, 141},
      {"no pairs", 2000, {}, 0},
      {"pairs beyond 10000 scans are never taken", 20000, {{5000, 1000}}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ProposedSizeFromSample(r.scan, r.pairs), r.proposed);
  }
}

TEST(SizeEditRules, NewSizeIsComparedInRoundedTenths) {
  const std::vector<float> sizes = {20.0f, 35.0f, 50.0f};
  struct Row {
    const char* name;
    float size;
    int position;
    std::string error;
  } rows[] = {
      {"35.04 is 35.0", 35.04f, 1, "There is already a standard peak at size 35.0"},
      {"35.06 is 35.1", 35.06f, 2, ""},
      {"before all", 10.0f, 0, ""},
      {"after all", 75.0f, 3, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const St_SizeInsert at = FindSizeInsertPosition(sizes, r.size);
    EXPECT_EQ(at.error, r.error);
    // The position means nothing when an error is returned, so the value in such a row is not
    // compared.
    if (r.error.empty()) {
      EXPECT_EQ(at.position, r.position);
    }
  }
}

// Pairs must rise in scan and in size together. Scan 1500 falls between the pairs at 1000 and
// 2000, so its size must lie between 500 and 1000 tenths: 750 fits, 400 and 1100 do not.
TEST(SizeEditRules, NewPairMustKeepScansAndSizesInStep) {
  const std::vector<St_Point> pairs = {{1000, 500}, {2000, 1000}};
  EXPECT_EQ(CheckScanFree(pairs, 2000), "This peak is already matched to a standard size!");
  EXPECT_EQ(CheckScanFree(pairs, 1999), "");
  // A scan of -1 matches no pair and therefore counts as free.
  EXPECT_EQ(CheckScanFree(pairs, -1), "");
  struct Row {
    const char* name;
    int scan, tenths;
    int position;
    std::string error;
  } rows[] = {
      {"between in order", 1500, 750, 1, ""},
      {"after all", 2500, 1250, 2, ""},
      {"smaller than a pair before it", 1500, 400, 0, "Wrong size inserted!"},
      {"larger than a pair after it", 1500, 1100, 0, "Wrong size inserted!"},
      {"the same scan", 1000, 500, 0, "Wrong size inserted!"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const St_PairInsert at = FindPairInsertPosition(pairs, r.scan, r.tenths);
    EXPECT_EQ(at.error, r.error);
    if (r.error.empty()) {
      EXPECT_EQ(at.position, r.position);
    }
  }
  // The value 9 stands at index 2 and again at index 4, which makes the tie.
  const std::vector<float> row = {0, 5, 9, 3, 9, 1};
  EXPECT_EQ(HighestScanNear(row, 2), 2) << "the first highest wins";
}

TEST(SizeEditRules, DeleteAndInsertKeepTheListsParallel) {
  ClSizeStandard s = Standard({20.0f, 35.0f, 50.0f});
  std::vector<St_Point> pairs = {{1000, 200}, {1500, 350}, {2000, 500}};
  // Index 2 is size 50.0, whose pair is the one holding 500 tenths.
  DeleteSize(s, 2, pairs);
  EXPECT_EQ(s.sizes, (std::vector<float>{20.0f, 35.0f}));
  EXPECT_EQ(s.heights.size(), 2u);
  EXPECT_EQ(pairs, (std::vector<St_Point>{{1000, 200}, {1500, 350}})) << "the last size's pair goes with it";
  // An index past the end is ignored, leaving sizes unchanged.
  DeleteSize(s, 5, pairs);
  EXPECT_EQ(s.sizes.size(), 2u);

  InsertSizeAt(s, 1, 30.0f, false, "new", 777);
  EXPECT_EQ(s.sizes, (std::vector<float>{20.0f, 30.0f, 35.0f}));
  EXPECT_EQ(s.flags, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(s.comments[1], "new");
  EXPECT_EQ(s.heights[1], 777);
  EXPECT_EQ(s.widths[1], 0);

  // A standard whose side lists are short still gets each entry beside its size.
  ClSizeStandard bare;
  bare.sizes = {10.0f, 20.0f};
  // The two sizes already there have no flags, so their entries are filled in as enabled before
  // the third is added.
  InsertSizeAt(bare, 2, 30.0f, true, "", 1000);
  EXPECT_EQ(bare.flags, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(bare.heights.size(), 3u);
}

// The cells are the row number counted from 1, the size with one decimal, the flag and the
// comment. An edit returns the text to show, or no value when the cell cannot be edited.
TEST(SizeEditRules, TableCellsEditTheStandard) {
  ClSizeStandard s = Standard({20.0f, 35.0f});
  EXPECT_EQ(SizeTableRow(s, 1), (std::vector<std::string>{"2", "35.0", "1", "0"}));
  struct Row {
    const char* name;
    int index, column;
    std::string text;
    std::optional<std::string> shown;
  } rows[] = {
      {"size", 0, 1, "21.25", "21.3"},
      {"flag non-zero", 0, 2, "5", "1"},
      {"flag zero", 1, 2, "0", "0"},
      {"comment", 1, 3, "weak", "weak"},
      {"number column", 0, 0, "9", std::nullopt},
      {"row outside", 2, 1, "40", std::nullopt},
  };
  // All rows edit the same standard, and the expectations after the loop read the combined result.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ApplySizeCellText(s, r.index, r.column, r.text), r.shown);
  }
  // Only the shown text is rounded to 21.3; the stored size keeps its full value.
  EXPECT_FLOAT_EQ(s.sizes[0], 21.25f);
  EXPECT_EQ(s.flags, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(s.comments[1], "weak");
  EXPECT_THROW(ApplySizeCellText(s, 0, 1, "abc"), EConvertError);
  EXPECT_THROW(ApplySizeCellText(s, 0, 2, "x"), EConvertError);
  EXPECT_FLOAT_EQ(s.sizes[0], 21.25f) << "a bad number changes nothing";
  EXPECT_EQ(s.flags[0], 1);
}

TEST(SizeEditRules, ClicksFindTheNearestBarOrMatchedPeak) {
  const std::vector<float> sizes = {20.0f, 35.0f, 50.0f};
  const std::vector<double> bars = {100, 200, 203};
  // Pixel 201 is 1 away from the bar at 200 and 2 away from the one at 203. The later bar wins
  // although it is farther off.
  EXPECT_EQ(SizeAtPixel(sizes, {1, 1, 1}, bars, 201), 2) << "the last one within 5 px";
  EXPECT_EQ(SizeAtPixel(sizes, {1, 1, 0}, bars, 201), 1) << "a disabled size is not hit";
  EXPECT_EQ(SizeAtPixel(sizes, {1, 1, 1}, bars, 150), -1);
  const std::vector<St_Point> pairs = {{1000, 200}, {1500, 350}};
  // Pixel 83 is 3 away from the second pair's peak at 80. That pair's 350 tenths are then looked
  // up among the sizes, giving index 1 for 35.0.
  EXPECT_EQ(SizeOfPairAtPixel(sizes, pairs, {50, 80}, 83), 1);
  EXPECT_EQ(SizeOfPairAtPixel(sizes, pairs, {50, 80}, 65), -1);
  EXPECT_EQ(SizeOfPairAtPixel(sizes, {{1000, 999}}, {50}, 50), -1) << "a pair of no size";
}

// The prefix is removed for display only at the start of a name, but it is not added where the
// name contains it anywhere. The export name keeps the prefix, drops everything up to the last
// backslash or colon, and turns each remaining path character into an underscore.
TEST(SizeManagerRules, NamesAsShownAndAsStored) {
  struct Row {
    const char* name;
    std::string stored, shown, prefixed, exported;
  } rows[] = {
      {"customised", "Customized_GS500", "GS500", "Customized_GS500", "Customized_GS500"},
      {"plain", "ABC", "ABC", "Customized_ABC", "ABC"},
      {"prefix inside is kept", "My Customized_X", "My Customized_X", "My Customized_X", "My Customized_X"},
      {"path characters", "a/b*c?\"<>|", "a/b*c?\"<>|", "Customized_a/b*c?\"<>|", "a_b_c_____"},
      {"after the last backslash or colon", "C:\\dir\\GS 500", "C:\\dir\\GS 500", "Customized_C:\\dir\\GS 500",
       "GS 500"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(DisplayedSizeStandardName(r.stored), r.shown);
    EXPECT_EQ(WithCustomizedSizePrefix(r.stored), r.prefixed);
    EXPECT_EQ(SizeStandardExportName(r.stored), r.exported);
  }
}

// Paths are compared by the file they lead to, so dots, relative forms and links all count.
TEST(SizeManagerRules, ShippedFilesAreKnownByEveryPath) {
  testsupport::TempDir dir;
  const std::string program = dir.Path() + "/program";
  fs::create_directories(program + "/SizeStd");
  fs::create_directories(dir.Path() + "/elsewhere");
  std::ofstream(program + "/SizeStd/GS500_LIZ.xml") << "<x/>";
  // The copy has the same name and content, so only its location can tell it apart.
  std::ofstream(dir.Path() + "/elsewhere/GS500_LIZ.xml") << "<x/>";
  fs::create_symlink(program + "/SizeStd/GS500_LIZ.xml", dir.Path() + "/link.xml");
  fs::create_symlink(program + "/SizeStd", dir.Path() + "/linkdir");
  const fs::path cwd = fs::current_path();
  // The relative row needs the temporary folder as working directory. That setting belongs to the
  // whole process, so it is put back at the end for the tests that follow.
  fs::current_path(dir.Path());
  struct Row {
    const char* name;
    std::string path;
    bool shipped;
  } rows[] = {
      {"as the chooser gives it", program + "/SizeStd/GS500_LIZ.xml", true},
      {"with dots", program + "/SizeStd/../SizeStd/./GS500_LIZ.xml", true},
      {"relative", "program/SizeStd/GS500_LIZ.xml", true},
      {"a link to the file", dir.Path() + "/link.xml", true},
      {"through a linked folder", dir.Path() + "/linkdir/GS500_LIZ.xml", true},
      {"a copy elsewhere", dir.Path() + "/elsewhere/GS500_LIZ.xml", false},
      {"empty", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(IsShippedSizeStandardFile(r.path, program), r.shipped);
  }
  // The program folder may also be given relative and with dots, not just the file.
  EXPECT_TRUE(IsShippedSizeStandardFile("program/SizeStd/GS500_LIZ.xml", "program/../program"));
  fs::current_path(cwd);
}

// Order matters here, and an empty title stands for a separator. The separators count as entries,
// so the last one has index 8.
TEST(SizeManagerRules, NineHelpEntriesWithTwoSeparators) {
  const auto& entries = SizeEditorHelpEntries();
  std::vector<std::string> titles;
  for (const auto& e : entries) titles.emplace_back(e.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Zoom In", "Zoom Out", "Scroll Graphics", "", "Insert Size",
                                              "Delete Size", "Edit Size", "", "Browse Sample"}));
  EXPECT_STREQ(entries[8].text,
               "Click at the left-bottom sample list, then use <font color='red'>Up/Down arrow keys</font> to "
               "browse the samples one by one.");
}

}  // namespace
