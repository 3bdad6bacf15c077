// ClusterReportTableTest.cpp: the cluster report's values, saved text and parameter file, the
// sub-cluster report's groups, summaries, colours and text, and both tables on the string grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "clustering/headless/ClAFLPClusterAnalysis.h"
#include "clustering/headless/ClusterReportGrid.h"
#include "clustering/headless/ClusterReportTable.h"
#include "clustering/headless/SubClusterReportTable.h"
#include "core/ClIniFile.h"
#include "core/ClLogManager.h"
#include "clustering/headless/ClusterModelProject.h"
#include "ui/core/text_metrics.h"

namespace fs = std::filesystem;

namespace {
// Fixed metrics keep text widths, and with them column widths and layout, independent of the fonts
// on the machine that runs the tests. At namespace scope they outlive each fixture that is given
// them.
const ui::FixedMetrics kTableMetrics;
const ui::FontSpec kTableFont;

// Binary mode keeps the CR LF line ends that the tests compare byte for byte. A file that cannot
// be opened gives an empty string, so a missing file shows up as a text mismatch.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id keeps parallel test processes apart, but two of these alive in one process would
// share the directory, and the first to go would delete it for both. The destructor also runs when
// a failed ASSERT returns early from a test.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("cluster_report_" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Three samples: s0 and s1 share M1 A and B, s2 has M3 D alone; clustered to two blocks.
struct Clustered {
  // Has to stay declared before a: members are built in declaration order, and a is built from the
  // samples that MakeSamples puts into p. Destruction runs the other way, so the samples and panel
  // are still there while a is torn down.
  clustermodel::ModelProject p;
  ClAFLPClusterAnalysis a{nullptr, nullptr, kTableMetrics, kTableFont};
  // Sets the measure and the report content separately, because assigning disMeasureMethod does
  // not move reportContent along. The options have to be in place before Run, which clusters with
  // them; the tests read ClusterSet, LeafOrder, BandRows and Bins afterwards.
  explicit Clustered(int method, int block = 2) : a(MakeSamples(p), nullptr, kTableMetrics, kTableFont) {
    a.Options.disMeasureMethod = method;
    a.Options.reportContent = method;
    a.Options.blockNumber = block;
    a.Run(true, true);
  }
  static ClSampleArray* MakeSamples(clustermodel::ModelProject& p) {
    // Over the bins A, B, C and D the samples read s0 = 1100, s1 = 1110 and s2 = 0001. The
    // expected values follow from these rows: s0 and s1 agree in 3 of 4 bins (0.750), s0 and s2 in
    // C alone (0.250), s1 and s2 in none (0.000).
    p.AddSample("s0", {{"M1", "A"}, {"M1", "B"}});
    p.AddSample("s1", {{"M1", "A"}, {"M1", "B"}, {"M2", "C"}});
    p.AddSample("s2", {{"M3", "D"}});
    return &p.samples;
  }
};
}  // namespace

// s0 and s1 differ in bin C alone, which gives each measure its value: 3/4 = 0.750 for same
// genotypes, 0.5 / sqrt(1 x 0.75) = 0.577 for the correlation, and sqrt(1/4) = 0.500 for the
// distance. A sample against itself gives 1 for the two similarities and 0 for the distance.
TEST(ClusterReportTable, ValuesInDendrogramOrder) {
  struct Row {
    const char* name;
    int content;
    const char* caption;
    const char* diagonal;
    const char* s0s1;
  } rows[] = {
      {"same genotypes", 0, "Clustering Report - Percentage of Same Genotype", "1.000", "0.750"},
      {"correlation", 1, "Clustering Report - Correlation Coefficient", "1.000", "0.577"},
      {"distance", 2, "Clustering Report - Euclidian Distance", "0.000", "0.500"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row clusters by same genotypes and changes only the report content, so the leaf order
    // stays 0, 1, 2 and the table alone decides which measure is printed.
    Clustered c(0);
    c.a.Options.reportContent = r.content;
    ClusterReportTable table(c.a.Options, c.a.ClusterSet, c.a.LeafOrder, c.a.UsedSamples);
    EXPECT_EQ(table.Caption(), r.caption);
    const auto cells = table.Cells();
    ASSERT_EQ(cells.size(), 4u);
    // Row 0 and column 0 are headers that number the samples from 1 in dendrogram order; the
    // corner stays empty. The file names appear in the saved text instead.
    EXPECT_EQ(cells[0][0], "");
    EXPECT_EQ(cells[0][3], "3");
    EXPECT_EQ(cells[2][0], "2");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(cells[k][k], r.diagonal);
    // s0 and s1 are rows 1 and 2 of the dendrogram.
    ASSERT_EQ(c.a.LeafOrder, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(cells[1][2], r.s0s1);
    EXPECT_EQ(cells[2][1], r.s0s1);
  }
}

TEST(ClusterReportTable, SavedTextAndParameterFile) {
  TempDir dir;
  Clustered c(0);
  c.p.panel.PanelName = "AFLP-Test";
  c.a.Options.SetPanel(&c.p.panel);
  c.a.Options.SelectMarker[1] = false;
  c.a.Options.SelectDye[1] = 0;
  c.a.Options.minSimilarity = 0.5f;
  ClusterReportTable table(c.a.Options, c.a.ClusterSet, c.a.LeafOrder, c.a.UsedSamples);
  const std::string path = (dir.path / "a.b.txt").string();
  ASSERT_TRUE(SaveClusterReport(table, path, c.a.Options));
  // The saved text has file names without their directory where the cells have numbers, and each
  // line ends with a tab before the CR LF.
  EXPECT_EQ(ReadFile(path),
            "\ts0.fsa\ts1.fsa\ts2.fsa\t\r\n"
            "s0.fsa\t1.000\t0.750\t0.250\t\r\n"
            "s1.fsa\t0.750\t1.000\t0.000\t\r\n"
            "s2.fsa\t0.250\t0.000\t1.000\t\r\n");
  // Only the last extension is replaced, so "a.b.txt" keeps its "a.b". In the next case the dot
  // belongs to a directory, and the suffix goes on the end of the whole path.
  EXPECT_EQ(ClusterParameterFileName(path), (dir.path / "a.b_AFLPCluster.ini").string());
  EXPECT_EQ(ClusterParameterFileName("/x.y/report"), "/x.y/report_AFLPCluster.ini");
  EXPECT_EQ(ReadFile(dir.path / "a.b_AFLPCluster.ini"),
            "[General]\r\nPanelType=AFLP-Test\r\nisClusterByBlock=1\r\nblockNumber=2\r\nminSimilarity=0.5\r\n"
            "linkageType=0\r\ndisMeasure=1\r\ndisMeasureMethod=0\r\nreportContent=0\r\nisApplyDistanceInf=0\r\n"
            "isDrawBySimilarity=1\r\nisDrawGelImage=1\r\nisCanDrawGilImage=1\r\n\r\n"
            "[SelectDye]\r\n1=1\r\n2=0\r\n3=0\r\n4=0\r\n5=0\r\n\r\n"
            "[SelectMarker]\r\n1=1\r\n2=0\r\n3=1\r\n");

  // Edited names replace the file names.
  table.SetRowNames({"x", "y", "z"});
  EXPECT_EQ(table.Text().substr(0, 8), "\tx\ty\tz\t\r");
  // Without a panel: "NULL" and no marker keys; without the option no file at all.
  St_AFLPClusterOption bare(nullptr);
  std::string error;
  ASSERT_TRUE(WriteClusterParameterFile((dir.path / "bare.ini").string(), bare, error));
  ClIniFile ini((dir.path / "bare.ini").string());
  EXPECT_EQ(ini.ReadString("General", "PanelType", ""), "NULL");
  EXPECT_FALSE(ini.SectionExists("SelectMarker"));
  c.a.Options.isSaveParamfileWhenSaveReport = false;
  ASSERT_TRUE(SaveClusterReport(table, (dir.path / "plain.txt").string(), c.a.Options));
  EXPECT_FALSE(fs::exists(dir.path / "plain_AFLPCluster.ini"));
}

TEST(ClusterReportTable, AFailedSaveLeavesTheOldFile) {
  TempDir dir;
  Clustered c(0);
  ClusterReportTable table(c.a.Options, c.a.ClusterSet, c.a.LeafOrder, c.a.UsedSamples);
  EXPECT_FALSE(SaveClusterReport(table, (dir.path / "missing" / "r.txt").string(), c.a.Options));
  const fs::path keep = dir.path / "keep.txt";
  std::ofstream(keep) << "old";
  // A directory in the target's place makes the save fail whatever the user's rights are; a
  // read-only file would not stop a run as root.
  fs::create_directory(dir.path / "keep.txt_dir");
  EXPECT_FALSE(SaveClusterReport(table, (dir.path / "keep.txt_dir").string(), c.a.Options));
  EXPECT_EQ(ReadFile(keep), "old");
}

namespace {
// RecordLog is a free function without a context argument, so the messages it receives have to be
// kept at namespace scope. A test that reads them clears the list first.
std::vector<std::string> logged;
void RecordLog(const char* text, const char* caption) { logged.push_back(std::string(caption) + ": " + text); }
}  // namespace

TEST(ClusterReportTable, AParameterFileThatCannotBeWrittenIsOnlyLogged) {
  TempDir dir;
  Clustered c(0);
  ClusterReportTable table(c.a.Options, c.a.ClusterSet, c.a.LeafOrder, c.a.UsedSamples);
  // The directory takes the name of the parameter file only, so the report itself can still be
  // written and just the second step fails.
  fs::create_directory(dir.path / "r_AFLPCluster.ini");
  logged.clear();
  const LogMessageBoxHook previous = SetLogMessageBoxHook(RecordLog);
  // EXPECT and not ASSERT, because a return at this point would skip the restore below and leave
  // RecordLog installed for the tests that follow.
  EXPECT_TRUE(SaveClusterReport(table, (dir.path / "r.txt").string(), c.a.Options));
  SetLogMessageBoxHook(previous);
  EXPECT_EQ(logged, (std::vector<std::string>{"Error: Cannot create Parameter file!"}));
  EXPECT_EQ(ReadFile(dir.path / "r.txt"), table.Text());
}

// A join holds together while its similarity is at or above the cut, or its distance at or below
// it. s0 and s1 join at similarity 0.75, so a cut of 0.5 gives {2, 1} and 0.99 parts them. By
// distance they join at 0.5, inside 0.6 but outside 0.1. The cut of -0.000001 lies just under 0,
// the similarity of s1 and s2, so that a top join at 0 still counts.
TEST(SubClusterReportTable, GroupsAtTheCut) {
  struct Row {
    const char* name;
    int method;
    float cut;
    std::vector<int> groups;
  } rows[] = {
      {"closest top pair beyond the cut: one group", 0, -0.000001f, {3}},
      {"between the joins", 0, 0.5f, {2, 1}},
      {"above every join: one sample each", 0, 0.99f, {1, 1, 1}},
      {"distance below the cut", 2, 0.6f, {2, 1}},
      {"distance above every join", 2, 0.1f, {1, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Clustered c(r.method);
    EXPECT_EQ(CollectSubClusterGroups(c.a.ClusterSet, r.cut), r.groups);
  }
}

TEST(SubClusterReportTable, SummaryRowsColoursAndText) {
  Clustered c(0);
  SubClusterReportTable table(c.a.ClusterSet, 0.5f, c.a.BandRows, c.a.Bins, c.a.LeafOrder, c.a.UsedSamples);
  ASSERT_EQ(table.GroupCount(), 2);
  const auto& cells = table.Cells();
  // Two header rows, then for each group a summary row followed by its members: rows 2 to 4 are
  // the first group, rows 5 and 6 the second. The columns are group number, name and one for each
  // of the four bins.
  ASSERT_EQ(cells.size(), 3u + 2u + 2u);
  ASSERT_EQ(cells[0].size(), 4u + 2u);
  EXPECT_EQ(cells[0][2], "M1");
  EXPECT_EQ(cells[1][3], "B");
  // Bin C is 1 in s1 but 0 in s0, and the summary shows 0: one member of two is not enough.
  EXPECT_EQ(cells[2], (std::vector<std::string>{"1", "Summary", "1", "1", "0", "0"}));
  EXPECT_EQ(cells[3], (std::vector<std::string>{"", "s0", "1", "1", "0", "0"}));
  EXPECT_EQ(cells[4], (std::vector<std::string>{"", "s1", "1", "1", "1", "0"}));
  EXPECT_EQ(cells[5], (std::vector<std::string>{"2", "Summary", "0", "0", "0", "1"}));
  // Member rows lead back to the summary that heads their group; a header row belongs to no group
  // and gives -1.
  EXPECT_EQ(table.SummaryRowOf(4), 2);
  EXPECT_EQ(table.SummaryRowOf(6), 5);
  EXPECT_EQ(table.SummaryRowOf(1), -1);

  struct Style {
    const char* name;
    int row, column;
    bool styled;
    ui::Color fill;
  } styles[] = {
      {"odd group, 1", 3, 2, true, {192, 220, 192}},
      {"odd group, other text", 3, 4, true, {0, 128, 128}},
      {"even group, 1", 6, 5, true, {166, 202, 240}},
      {"even group, other text", 6, 2, true, {128, 128, 0}},
      {"summary cells by their group", 2, 2, true, {192, 220, 192}},
      {"header rows", 1, 3, false, {}},
      {"name column", 3, 1, false, {}},
  };
  for (const Style& s : styles) {
    SCOPED_TRACE(s.name);
    const auto style = table.StyleAt(s.row, s.column);
    // Has to match before the fill is looked at: unstyled rows carry an empty fill that is never
    // compared.
    ASSERT_EQ(style.has_value(), s.styled);
    if (style) {
      EXPECT_EQ(style->fill, s.fill);
    }
  }
  EXPECT_EQ(table.Text().substr(0, 14), "\t\tM1\tM1\tM2\tM3\t");
  EXPECT_NE(table.Text().find("\r\n2\tSummary\t0\t0\t0\t1\t\r\n\ts2\t0\t0\t0\t1\t\r\n"), std::string::npos);

  TempDir dir;
  EXPECT_TRUE(SaveSubClusterReport(table, (dir.path / "sub.txt").string()));
  EXPECT_EQ(ReadFile(dir.path / "sub.txt"), table.Text());
  EXPECT_FALSE(SaveSubClusterReport(table, (dir.path / "no" / "sub.txt").string()));
}

TEST(SubClusterReportTable, OneSampleGroupsSummariseThemselves) {
  Clustered c(0);
  SubClusterReportTable table(c.a.ClusterSet, 0.99f, c.a.BandRows, c.a.Bins, c.a.LeafOrder, c.a.UsedSamples);
  const auto& cells = table.Cells();
  ASSERT_EQ(cells.size(), 3u + 2u + 3u);
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    // With one member in each group, summary and member rows alternate from row 2: group 0 has
    // rows 2 and 3, group 2 has rows 6 and 7. The comparison starts at column 2 because the number
    // and name columns differ by design.
    std::vector<std::string> summary = cells[2 + 2 * g], member = cells[3 + 2 * g];
    EXPECT_EQ(summary[1], "Summary");
    EXPECT_EQ(std::vector<std::string>(summary.begin() + 2, summary.end()),
              std::vector<std::string>(member.begin() + 2, member.end()));
  }
  // An all-zero member gives a summary of zeros.
  ClsAFLPClusterSet zero;
  St_AFLPClusterOption o(nullptr);
  o.disMeasureMethod = 0;
  zero.Build({{0, 0}}, {}, &o);
  zero.Cluster();
  // One leaf without a join still forms a group. The bin list is empty here, yet two value columns
  // come out, one for each value in the band row.
  SubClusterReportTable single(zero, 0.5f, {{0, 0}}, {}, {0}, {nullptr});
  EXPECT_EQ(single.Cells()[2], (std::vector<std::string>{"1", "Summary", "0", "0"}));
}

TEST(ClusterReportGrid, ClusterGridHoldsTheTable) {
  Clustered c(0);
  ClusterReportTable table(c.a.Options, c.a.ClusterSet, c.a.LeafOrder, c.a.UsedSamples);
  ui::GridModel model;
  // What a previous, larger fill left behind goes.
  model.setColCount(9);
  model.setRowCount(9);
  model.setCell(8, 8, "old");
  FillClusterReportGrid(model, table);
  const auto cells = table.Cells();
  ASSERT_EQ(model.rowCount(), 4);
  ASSERT_EQ(model.colCount(), 4);
  EXPECT_EQ(model.fixedRows(), 1);
  EXPECT_EQ(model.fixedCols(), 1);
  EXPECT_EQ(model.rowHeight(), 18);
  EXPECT_EQ(model.colWidth(0), 40);
  EXPECT_EQ(model.colWidth(3), 64);
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      SCOPED_TRACE(std::to_string(col) + "," + std::to_string(r));
      // The grid is addressed by column then row, the table's cells by row then column.
      EXPECT_EQ(model.cell(col, r), cells[size_t(r)][size_t(col)]);
    }
  EXPECT_EQ(model.cell(2, 2), "1.000");
  // Another measure refills the same cells.
  c.a.Options.reportContent = 2;
  // The table was built before the option changed and is not rebuilt, so it has to read the
  // options on each call. The diagonal turns from 1.000 to 0.000 because the distance of a sample
  // to itself is 0.
  FillClusterReportGrid(model, table);
  EXPECT_EQ(model.cell(2, 2), "0.000");
  EXPECT_EQ(model.rowCount(), 4);
}

TEST(ClusterReportGrid, SubClusterGridSizesAndGroupFills) {
  Clustered c(0);
  SubClusterReportTable table(c.a.ClusterSet, 0.5f, c.a.BandRows, c.a.Bins, c.a.LeafOrder, c.a.UsedSamples);
  ui::GridModel model;
  FillSubClusterReportGrid(model, table, kTableMetrics, kTableFont);
  ASSERT_EQ(model.rowCount(), 7);
  ASSERT_EQ(model.colCount(), 6);
  EXPECT_EQ(model.fixedRows(), 2);
  EXPECT_EQ(model.fixedCols(), 2);
  EXPECT_EQ(model.rowHeight(), 20);
  EXPECT_EQ(model.colWidth(0), 40);
  EXPECT_EQ(model.colWidth(1), 120);  // short names keep the least width
  EXPECT_EQ(model.colWidth(5), 64);
  EXPECT_EQ(model.cell(1, 2), "Summary");
  EXPECT_EQ(model.cell(4, 4), "1");
  // Wider text widens the column to its longest name and a margin.
  const ui::FixedMetrics wide(20, 13);
  FillSubClusterReportGrid(model, table, wide, kTableFont);
  // 148 px, above the least width of 120 that the first fill gave.
  EXPECT_EQ(model.colWidth(1), 7 * 20 + 8);  // "Summary"

  struct Cell {
    const char* name;
    int col, row;
    bool painted;
    ui::Color fill, text;
  } rows[] = {
      {"odd group, 1", 2, 3, true, {192, 220, 192}, {0, 0, 0}},
      {"odd group, other text", 4, 3, true, {0, 128, 128}, {255, 255, 255}},
      {"even group, other text", 2, 6, true, {128, 128, 0}, {255, 255, 255}},
      {"even group, 1", 5, 6, true, {166, 202, 240}, {0, 0, 0}},
      {"header row", 3, 1, false, {}, {}},
      {"name column", 1, 3, false, {}, {}},
  };
  for (const Cell& r : rows) {
    SCOPED_TRACE(r.name);
    ui::DisplayList list;
    ui::DrawContext ctx{list, kTableMetrics};
    const ui::IRect rect{100, 40, 164, 60};
    DrawSubClusterCell(table, kTableFont, r.col, r.row, rect, ctx);
    if (!r.painted) {
      // Header and name cells add nothing to the list, which leaves their look to the grid.
      EXPECT_TRUE(list.empty());
      continue;
    }
    ASSERT_FALSE(list.empty()) << ui::describe(list);
    bool filled = false;
    for (const ui::DisplayItem& item : list.items())
      if (const auto* f = std::get_if<ui::dl::FillRect>(&item)) filled = filled || f->r == ui::DRect::from(rect);
    EXPECT_TRUE(filled) << ui::describe(list);
    const auto texts = list.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, table.Cells()[size_t(r.row)][size_t(r.col)]);
    EXPECT_EQ(texts[0].at, (ui::DPoint{102, 42}));
    EXPECT_EQ(texts[0].font.color, r.text);
    EXPECT_FALSE(texts[0].opaque);
    // The brush is left clear, so that shapes drawn after this cell are not filled with its
    // colour.
    EXPECT_EQ(list.brush().style, ui::BrushStyle::Clear);
  }
}
