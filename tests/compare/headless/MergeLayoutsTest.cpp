// MergeLayoutsTest.cpp: Allele List, Marker Table, Peak Table and Allele Count of merged samples,
// per sample and per file-name group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/CompareModel.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeLayouts.h"
#include "model/PeakTableRows.h"
#include "ui/core/grid/grid_model.h"

using namespace cmptest;

namespace {

// Two projects (reject scores 2 and 4) and a merged panel of markers A (dye 0) and B (dye 1).
struct LayoutMerge {
  ClMergeProjAnalysis merge;
  ui::GridModel grid;
  // Handed to the builders through the context and kept next to the grid, so the cell data read
  // back with grid.object() is still there when a test checks it.
  ClPointerArray<St_MergeCellData> cells;

  LayoutMerge() {
    AddMarker(*merge.GetMergedPanel(), "A", 0, 100.0f, 104.0f);
    AddMarker(*merge.GetMergedPanel(), "B", 1, 200.0f, 204.0f);
    merge.GetMergedPanel()->n_Ploidy = 2;
    // A sample's ProjectIndex picks the entry: a score of 3 passes the reject score of project 0
    // but not that of project 1.
    merge.ProcOptions.AddNew()->RejectScore = 2.0f;
    merge.ProcOptions.AddNew()->RejectScore = 4.0f;
  }
  ClSample* Add(const std::string& name, int project, const std::vector<Peak>& peaks) {
    ClSample* s = merge.Samples.AddNew();
    s->FilePath = "/runs/" + name + ".fsa";
    s->ProjectIndex = project;
    // Peaks of dye 3 belong to the size standard, and the layouts have to leave them out.
    s->SizingState.StandardDye = 3;
    for (const Peak& p : peaks) AddPeak(*s, p);
    return s;
  }
  // Called after the last Add, so that samples holds all of them. It clears the grid too, which
  // lets one test build several layouts in turn without cells of the previous one showing through.
  St_MergeLayoutContext Context(St_MergeLayoutOptions options = {}) {
    St_MergeLayoutContext c;
    c.analysis = &merge;
    c.samples = merge.Samples.GetVector();
    c.options = options;
    c.grid = &grid;
    c.cells = &cells;
    ClearMergeGrid(grid, 2);
    return c;
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> out;
    // Takes the whole width, number and name included, so a comparison with a Row also checks the
    // column count.
    for (int c = 0; c < grid.colCount(); ++c) out.push_back(grid.cell(c, row));
    return out;
  }
};

Peak P(int dye, float size, const char* marker, const char* allele, float score = 9.0f, uint8_t quality = PeakPass) {
  Peak p;
  p.dye = dye;
  p.size = size;
  p.marker = marker;
  p.allele = allele;
  p.score = score;
  p.quality = quality;
  return p;
}

using Row = std::vector<std::string>;

// The sample's own panel (markers A, B and the standard dye's L) with its per-marker peak
// lists filled from the shown peaks by marker name.
void GiveMarkerLists(ClSample& s, ClPanel& panel) {
  // The first call fills the panel and later calls reuse it, so several samples can share one
  // panel without doubling its markers.
  if (panel.Loci.GetCount() == 0) {
    AddMarker(panel, "A", 0, 100.0f, 104.0f);
    AddMarker(panel, "B", 1, 200.0f, 204.0f);
    AddMarker(panel, "L", 3, 150.0f, 160.0f);
  }
  s.Panel = s.AlleleData.Panel = &panel;
  // One list per marker, in the panel's order. Deleted peaks and those of the standard dye are
  // filed as well; leaving them out is the builder's task. A peak whose name fits no marker is in
  // no list.
  s.AlleleData.MarkerPeaks.assign(panel.Loci.GetCount(), {});
  for (St_AllelePeak* p : s.AlleleData.ShownPeaks)
    for (int m = 0; m < panel.Loci.GetCount(); ++m)
      if (std::string(panel.Loci.GetAt(m)->MarkerTitle) == p->MarkerName) s.AlleleData.MarkerPeaks[m].push_back(p);
}

}  // namespace

// Five columns is the size kept when no allele is found at all. It is no lower limit: with one
// allele per sample the list has three columns, as the dispatch test shows. The peak of the
// standard dye must not open a column.
TEST(MergeLayouts, AlleleListWithoutAllelesKeepsFiveColumns) {
  LayoutMerge m;
  m.Add("s1", 0, {});
  m.Add("s2", 1, {P(3, 100.0f, "", "")});  // only the standard dye
  St_MergeLayoutContext c = m.Context();
  BuildMergeAlleleList(c);
  EXPECT_EQ(m.grid.colCount(), 5);
  EXPECT_EQ(m.grid.rowCount(), 3);
  EXPECT_EQ(m.Row(0), (Row{"", "", "", "", ""}));
  EXPECT_EQ(m.Row(1), (Row{"1", "s1", "", "", ""}));
  EXPECT_EQ(c.fixedCols, 2);
  EXPECT_EQ(c.fixedRows, 1);
}

TEST(MergeLayouts, AlleleListSelection) {
  struct Case {
    const char* what;
    St_MergeLayoutOptions options;
    int project;
    Row expected;  // data columns of the sample's row
  };
  St_MergeLayoutOptions uncertain;
  uncertain.uncertainOnly = true;
  St_MergeLayoutOptions noPossible;
  noPossible.possiblyTrue = false;
  // The deleted 11 and the standard dye's peak drop out in each case. Allele 12 has quality 0 but
  // a score of 3: that makes it uncertain, and with possiblyTrue off it stays in project 0, where
  // 3 is above 2, and goes in project 1, where 3 is below 4. Allele 20 counts as uncertain through
  // its quality.
  const std::vector<Case> cases = {
      {"all shown", {}, 0, {"10", "12", "20"}},
      {"uncertain only", uncertain, 0, {"12", "20"}},
      {"possibly true off, project 0 (reject 2)", noPossible, 0, {"10", "12", "20"}},
      {"possibly true off, project 1 (reject 4)", noPossible, 1, {"10", "20"}},
  };
  for (const Case& k : cases) {
    LayoutMerge m;
    ClSample* s = m.Add("s", k.project,
                        {P(0, 100.0f, "A", "10"), P(0, 102.0f, "A", "11"), P(0, 104.0f, "A", "12", 3.0f),
                         P(1, 200.0f, "B", "20", 9.0f, PeakCheck), P(3, 150.0f, "", "")});
    s->AlleleData.ShownPeaks[1]->Deleted = true;
    St_MergeLayoutContext c = m.Context(k.options);
    BuildMergeAlleleList(c);
    Row row = m.Row(1);
    // Skips the number and the sample name and leaves the allele columns.
    EXPECT_EQ(Row(row.begin() + 2, row.end()), k.expected) << k.what;
    EXPECT_EQ(m.grid.cell(2, 0), "AL #1") << k.what;
    EXPECT_EQ(m.grid.colWidth(2), 50);
    auto* cell = static_cast<St_MergeCellData*>(m.grid.object(2, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Icon, 1);
    EXPECT_EQ(cell->Sample, s);
  }
}

TEST(MergeLayouts, MarkerTableBlankSymbolAndDiploidExtension) {
  struct Case {
    const char* what;
    bool extend;
    int ploidy;
    std::vector<Peak> peaks;
    Row expectedA;  // the two columns of marker A
  };
  // A lone allele is written twice only when the extension is on, the panel is diploid and the
  // quality is 0 or 1. The blank symbol doubles under the same ploidy rule, so a haploid panel
  // shows "**" once. With two alleles there is nothing to fill up.
  const std::vector<Case> cases = {
      {"blank once", false, 2, {}, {"**", ""}},
      {"blank twice on a diploid panel", true, 2, {}, {"**", "**"}},
      {"blank once on a haploid panel", true, 1, {}, {"**", ""}},
      {"quality 0 twice", true, 2, {P(0, 100.0f, "A", "10")}, {"10", "10"}},
      {"quality 1 twice", true, 2, {P(0, 100.0f, "A", "10", 9.0f, PeakCheck)}, {"10", "10"}},
      {"quality 2 once", true, 2, {P(0, 100.0f, "A", "10", 9.0f, PeakUndetermined)}, {"10", ""}},
      {"not extended", false, 2, {P(0, 100.0f, "A", "10")}, {"10", ""}},
      {"two alleles", true, 2, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12")}, {"10", "12"}},
  };
  for (const Case& k : cases) {
    LayoutMerge m;
    // Replaces the 2 set by the fixture; the builder reads the ploidy from the merged panel, so
    // this has to come before the build.
    m.merge.GetMergedPanel()->n_Ploidy = k.ploidy;
    m.Add("s", 0, k.peaks);
    m.Add("t", 0, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12")});  // gives marker A two columns
    St_MergeLayoutOptions o;
    o.showBlankSymbol = true;
    o.extendDiploid = k.extend;
    St_MergeLayoutContext c = m.Context(o);
    BuildMergeMarkerTable(c);
    EXPECT_EQ(m.grid.cell(2, 0), "A") << k.what;
    EXPECT_EQ(m.grid.colWidth(2), 75);
    EXPECT_EQ((Row{m.grid.cell(2, 1), m.grid.cell(3, 1)}), k.expectedA) << k.what;
  }
}

TEST(MergeLayouts, MarkerTableRowsOfDisabledAndLadderSamples) {
  LayoutMerge m;
  ClSample* off = m.Add("off", 0, {P(0, 100.0f, "A", "10")});
  Disable(*off);
  ClSample* ladder = m.Add("ladder", 0, {P(0, 100.0f, "A", "10")});
  // Two ways to be a ladder, with different texts: a sample that is its own LadderSample reads
  // "Ladder", one with the AllelicLadder flag reads "Ladder Sample". In both cases the text takes
  // the place of the alleles in the first data column.
  ladder->LadderSample = ladder;
  ClSample* flagged = m.Add("flagged", 1, {P(0, 100.0f, "A", "10")});
  flagged->SizingState.AllelicLadder = 1;
  m.Add("plain", 1, {P(0, 100.0f, "A", "10"), P(1, 204.0f, "B", "204")});
  St_MergeLayoutOptions o;
  o.showFileName = true;
  St_MergeLayoutContext c = m.Context(o);
  BuildMergeMarkerTable(c);
  EXPECT_EQ(m.Row(0), (Row{"", "", "A", "B"}));
  EXPECT_EQ(m.Row(1), (Row{"1", "off.fsa", "Disabled: Disabled by the user", ""}));
  EXPECT_EQ(m.Row(2), (Row{"2", "ladder.fsa", "Ladder", ""}));
  EXPECT_EQ(m.Row(3), (Row{"3", "flagged.fsa", "Ladder Sample", ""}));
  EXPECT_EQ(m.Row(4), (Row{"4", "plain.fsa", "10", "204"}));
  // Column 2, row 2 is the ladder's status cell, not the disabled sample's. Status cells of
  // ladders carry the Disabled mark too.
  EXPECT_EQ(static_cast<St_MergeCellData*>(m.grid.object(2, 2))->Disabled, 1);
  auto* allele = static_cast<St_MergeCellData*>(m.grid.object(3, 4));
  ASSERT_NE(allele, nullptr);
  EXPECT_EQ(std::string(allele->Marker->MarkerTitle), "B");
}

TEST(MergeLayouts, SnapshotBaseLetterFollowsTheMarkersDye) {
  LayoutMerge m;
  // With analysis type 1 an allele is followed by a base letter taken from the dye: G for dye 0, A
  // for dye 1.
  m.merge.AnalysisType = 1;
  m.Add("s", 0, {P(0, 100.0f, "A", "10"), P(1, 200.0f, "B", "20")});
  St_MergeLayoutContext c = m.Context();
  BuildMergeMarkerTable(c);
  EXPECT_EQ(m.Row(1), (Row{"1", "s", "10(G)", "20(A)"}));
}

TEST(MergeLayouts, AlleleCountSkipsQualityTwoAndThree) {
  LayoutMerge m;
  // Two of the four peaks of marker A count, which gives 2 for A, 1 for B and 3 in total.
  m.Add("s", 0,
        {P(0, 100.0f, "A", "10", 9, PeakPass), P(0, 101.0f, "A", "11", 9, PeakUndetermined),
         P(0, 102.0f, "A", "12", 9, PeakUnknown), P(0, 103.0f, "A", "13", 9, PeakNonRealPeak),
         P(1, 200.0f, "B", "20", 9, PeakCheck)});
  ClSample* off = m.Add("off", 0, {P(0, 100.0f, "A", "10")});
  Disable(*off);
  struct Case {
    bool extend;
    Row row1;
  };
  // The extension turns B's single allele into two and leaves A at 2, so the total goes from 3 to
  // 4. Each round builds into a grid freshly cleared by Context.
  for (const Case& k : {Case{false, {"1", "s", "2", "1", "3"}}, Case{true, {"1", "s", "2", "2", "4"}}}) {
    St_MergeLayoutOptions o;
    o.extendDiploid = k.extend;
    St_MergeLayoutContext c = m.Context(o);
    BuildMergeAlleleCount(c, false);
    EXPECT_EQ(m.Row(0), (Row{"No.", "Samples", "A", "B", "Total Number"}));
    EXPECT_EQ(m.Row(1), k.row1);
    EXPECT_EQ(m.Row(2), (Row{"2", "off", "Disabled: Disabled by the user", "", ""}));
  }
  St_MergeLayoutContext c = m.Context();
  // The same counts turned on their side: markers run down, samples run across, and the total is a
  // last row without a number. A disabled sample has its status in the first marker row of its
  // column.
  BuildMergeAlleleCount(c, true);
  EXPECT_EQ(m.Row(0), (Row{"No.", "", "s", "off"}));
  EXPECT_EQ(m.Row(1), (Row{"1", "A", "2", "Disabled: Disabled by the user"}));
  EXPECT_EQ(m.Row(2), (Row{"2", "B", "1", ""}));
  EXPECT_EQ(m.Row(3), (Row{"", "Total Number", "3", ""}));
}

TEST(MergeLayouts, GroupAllelesMergeMembersInMarkerAndSizeOrder) {
  LayoutMerge m;
  // Both members have A:12. It must come out once, with the first member as its source, while the
  // peak of dye 3 drops out.
  m.Add("a", 0, {P(1, 204.0f, "B", "24"), P(0, 104.0f, "A", "12"), P(0, 150.0f, "", "")});
  m.Add("b", 1, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12"), P(1, 200.0f, "B", "20"), P(3, 120.0f, "", "")});
  std::vector<St_AllelePeak*> peaks;
  std::vector<int> sources;
  MergeGroupAlleles({0, 1}, m.merge.Samples.GetVector(), peaks, sources);
  std::vector<std::string> labels;
  for (const St_AllelePeak* p : peaks) labels.push_back(std::string(p->MarkerName) + ":" + p->AlleleName);
  EXPECT_EQ(labels, (std::vector<std::string>{"B:20", "B:24", "A:10", "A:12", ":"}));
  // The sources run parallel to the peaks and tell which member each came from: 20 and 10 from the
  // second member, 24, 12 and the peak without a marker from the first.
  EXPECT_EQ(sources, (std::vector<int>{1, 0, 1, 0, 0}));
}

TEST(MergeLayouts, GroupLayoutsWithADisabledFirstMember) {
  LayoutMerge m;
  ClSample* first = m.Add("a", 0, {P(0, 100.0f, "A", "10")});
  Disable(*first);
  ClSample* second = m.Add("b", 1, {P(0, 104.0f, "A", "12"), P(1, 200.0f, "B", "20")});
  ClSample* alone = m.Add("c", 0, {});
  Disable(*alone);
  St_MergeLayoutContext c = m.Context();
  // The first group is named after its disabled first member but shows the alleles of b; allele 10
  // of the disabled sample must not appear. The second group has no enabled member and shows the
  // status instead.
  c.groups = {{0, 1}, {2}};
  BuildMergeGroupAlleleList(c);
  EXPECT_EQ(m.Row(1), (Row{"1", "a", "12", "20"}));
  // The cell points at the member that supplied the allele, not at the one that gives the row its
  // name.
  EXPECT_EQ(static_cast<St_MergeCellData*>(m.grid.object(2, 1))->Sample, second);
  EXPECT_EQ(m.Row(2), (Row{"2", "c", "Disabled: Disabled by the user", ""}));

  c = m.Context();
  // With the enabled member first, the row is named b, and the disabled a behind it adds neither
  // an allele nor a count.
  c.groups = {{1, 0}, {2}};
  BuildMergeGroupMarkerTable(c);
  EXPECT_EQ(m.Row(1), (Row{"1", "b", "12", "20"}));
  c = m.Context();
  c.groups = {{1, 0}, {2}};
  BuildMergeGroupAlleleCount(c, false);
  EXPECT_EQ(m.Row(1), (Row{"1", "b", "1", "1", "2"}));
  EXPECT_EQ(m.Row(2), (Row{"2", "c", "Disabled: Disabled by the user", "", ""}));
}

TEST(MergeLayouts, VerticalAlleleTexts) {
  struct Case {
    const char* what;
    bool name, size, height, area, score;
    int type;
    float peakSize, peakScore;
    std::string expected;
  };
  // 123.45f and 7.35f are stored slightly below their decimal values, so plain one-decimal
  // formatting would give 123.4 and 7.3. The text has to read 123.5 and 7.4. 7.345 must still give
  // 7.3, so rounding in two steps, first to 7.35 and then to 7.4, is wrong as well. A whole score
  // such as 9 loses its decimal, while a size keeps it.
  const std::vector<Case> cases = {
      {"name only", true, false, false, false, false, 0, 123.45f, 7.35f, "12"},
      {"size rounds to one decimal", true, true, false, false, false, 0, 123.45f, 7.35f, "12 (123.5)"},
      {"score 7.35 reads 7.4", true, false, false, false, true, 0, 100.0f, 7.35f, "12 (7.4)"},
      {"score 7.345 reads 7.3", true, false, false, false, true, 0, 100.0f, 7.345f, "12 (7.3)"},
      {"every part", true, true, true, true, true, 0, 100.0f, 9.0f, "12 (100.0, 1000, 5000, 9)"},
      {"no name", false, true, false, false, false, 0, 100.0f, 9.0f, " (100.0)"},
      {"base letter first", true, true, false, false, false, 1, 100.0f, 9.0f, "12 (C, 100.0)"},
  };
  for (const Case& k : cases) {
    St_MergeLayoutOptions o;
    o.showAlleleName = k.name;
    o.showSize = k.size;
    o.showHeight = k.height;
    o.showArea = k.area;
    o.showScore = k.score;
    LayoutMerge m;
    // P leaves height and area unset, so the 1000 and 5000 in the expected text are defaults of
    // Peak. Dye 2 gives the base letter C when the type is 1.
    ClSample* s = m.Add("s", 0, {P(2, k.peakSize, "C", "12", k.peakScore)});
    EXPECT_EQ(MergeVerticalAlleleText(*s->AlleleData.ShownPeaks[0], o, k.type, 2), k.expected) << k.what;
  }
}

TEST(MergeLayouts, VerticalMarkerTableRowsAndWidths) {
  struct Case {
    const char* what;
    bool name, size, height, area, score;
    int width;
  };
  // The area adds nothing to the width: alone it gives 0, which hides the allele columns. Name and
  // size give 100 and the five parts 200, which fits 50 for each part other than the area.
  for (const Case& k : std::vector<Case>{{"area only", false, false, false, true, false, 0},
                                         {"name and size", true, true, false, false, false, 100},
                                         {"all", true, true, true, true, true, 200}}) {
    LayoutMerge m;
    m.Add("s1", 0, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12")});
    ClSample* off = m.Add("off", 0, {});
    Disable(*off);
    m.Add("s3", 0, {P(1, 200.0f, "B", "20")});
    St_MergeLayoutOptions o;
    o.showAlleleName = k.name;
    o.showSize = k.size;
    o.showHeight = k.height;
    o.showArea = k.area;
    o.showScore = k.score;
    o.hideExtraName = true;
    St_MergeLayoutContext c = m.Context(o);
    BuildMergeMarkerTableVertical(c);
    EXPECT_EQ(c.fixedCols, 3);
    EXPECT_EQ(m.grid.colWidth(3), k.width) << k.what;
    EXPECT_EQ(m.grid.colWidth(4), k.width) << k.what;
  }
  LayoutMerge m;
  m.Add("s1", 0, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12")});
  ClSample* off = m.Add("off", 0, {});
  Disable(*off);
  m.Add("s3", 0, {P(1, 200.0f, "B", "20")});
  St_MergeLayoutOptions o;
  o.hideExtraName = true;
  o.showBlankSymbol = true;
  St_MergeLayoutContext c = m.Context(o);
  BuildMergeMarkerTableVertical(c);
  // One heading row and two marker rows for each of the two enabled samples. The disabled sample
  // has no rows here but still uses up its number, so s3 keeps 3.
  ASSERT_EQ(m.grid.rowCount(), 5);
  EXPECT_EQ(m.Row(0), (Row{"", "Sample", "Marker", "Allele#1", "Allele#2"}));
  EXPECT_EQ(m.Row(1), (Row{"1", "s1", "A", "10", "12"}));
  // With hideExtraName the number and name stand on the sample's first marker row alone. A marker
  // without alleles still has its row and shows the blank symbol.
  EXPECT_EQ(m.Row(2), (Row{"", "", "B", "**", ""}));
  EXPECT_EQ(m.Row(3), (Row{"3", "s3", "A", "**", ""}));
  EXPECT_EQ(m.Row(4), (Row{"", "", "B", "20", ""}));
}

TEST(MergeLayouts, PeakTableRows) {
  LayoutMerge m;
  m.Add("s1", 0, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12")});
  m.Add("empty", 0, {});
  ClSample* off = m.Add("off", 0, {P(0, 100.0f, "A", "10")});
  Disable(*off);
  St_MergeLayoutOptions o;
  // The columns come out in the order listed here. Titles and widths are fetched from the default
  // columns, so a changed title does not break the test.
  o.peakColumns = {ColAllele, ColMarker};
  St_MergeLayoutContext c = m.Context(o);
  BuildMergePeakTable(c);
  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  EXPECT_EQ(m.Row(0), (Row{"", "Sample", titles[ColAllele], titles[ColMarker]}));
  // Numbers count rows, not samples: the two peaks of s1 take 1 and 2. A sample without peaks
  // still gets a row reading "NIL", and a disabled one shows its reason without the "Disabled: "
  // prefix used in the other layouts.
  EXPECT_EQ(m.Row(1), (Row{"1", "s1", "10", "A"}));
  EXPECT_EQ(m.Row(2), (Row{"2", "s1", "12", "A"}));
  EXPECT_EQ(m.Row(3), (Row{"3", "empty", "NIL", ""}));
  EXPECT_EQ(m.Row(4), (Row{"4", "off", "Disabled by the user", ""}));
  // Column 2 and column 3 of the same row: the icon sits on the first data column alone.
  EXPECT_EQ(static_cast<St_MergeCellData*>(m.grid.object(2, 1))->Icon, 1);
  EXPECT_EQ(static_cast<St_MergeCellData*>(m.grid.object(3, 1))->Icon, 0);
  EXPECT_EQ(m.grid.colWidth(2), widths[ColAllele]);

  // Filters: panel and size range.
  o.abideByPanel = true;
  // The range of 101 to 200 drops the peak at 100 bp. The one at 150 bp is inside it but has no
  // marker, so abideByPanel removes it, and 104 bp is left.
  o.inSizeRange = true;
  o.sizeStart = 101;
  o.sizeEnd = 200;
  LayoutMerge f;
  f.Add("s", 0, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12"), P(0, 150.0f, "", "")});
  c = f.Context(o);
  BuildMergePeakTable(c);
  EXPECT_EQ(f.grid.rowCount(), 2);
  EXPECT_EQ(f.Row(1), (Row{"1", "s", "12", "A"}));
}

TEST(MergeLayouts, PeakTableByMarkerRows) {
  struct Case {
    const char* what;
    St_MergeLayoutOptions options;
    bool grouped;
    std::vector<Row> rows;  // from row 1, columns 0..4
  };
  St_MergeLayoutOptions plain;
  plain.peakColumnsByMarker = {ColAllele};
  St_MergeLayoutOptions hide = plain;
  hide.hideExtraName = true;
  St_MergeLayoutOptions uncertain = plain;
  uncertain.uncertainOnly = true;
  St_MergeLayoutOptions range = plain;
  range.inSizeRange = true;
  range.sizeStart = 101;
  range.sizeEnd = 210;
  // With possiblyTrue off, the score of 3 in s5 falls below the reject score of 4 in project 1.
  // The sample loses its one peak but keeps a row with an empty marker.
  St_MergeLayoutOptions strict = plain;
  strict.possiblyTrue = false;
  const std::vector<Case> cases = {
      {"a row per marker, the standard dye's skipped",
       plain,
       false,
       {{"1", "s1", "A", "10", "12"},
        {"2", "s1", "B", "20", ""},
        {"3", "none", "", "", ""},
        {"4", "off", "Disabled by the user", "", ""},
        {"5", "s5", "B", "21", ""}}},
      {"extra names hidden: the sample's number on its first row only",
       hide,
       false,
       {{"1", "s1", "A", "10", "12"},
        {"", "", "B", "20", ""},
        {"2", "none", "", "", ""},
        {"3", "off", "Disabled by the user", "", ""},
        {"4", "s5", "B", "21", ""}}},
      {"uncertain only: a marker left without peaks has no row",
       uncertain,
       false,
       {{"1", "s1", "B", "20", ""}, {"2", "none", "", "", ""}, {"3", "off", "Disabled by the user", "", ""},
        {"4", "s5", "B", "21", ""}}},
      {"size range",
       range,
       false,
       {{"1", "s1", "A", "12", ""},
        {"2", "s1", "B", "20", ""},
        {"3", "none", "", "", ""},
        {"4", "off", "Disabled by the user", "", ""},
        {"5", "s5", "B", "21", ""}}},
      {"score below project 1's reject score",
       strict,
       false,
       {{"1", "s1", "A", "10", "12"},
        {"2", "s1", "B", "20", ""},
        {"3", "none", "", "", ""},
        {"4", "off", "Disabled by the user", "", ""},
        {"5", "s5", "", "", ""}}},
      {"groups: members' rows under the representative, a disabled representative's status",
       hide,
       true,
       {{"1", "s1", "A", "10", "12"}, {"", "", "B", "20", ""}, {"", "", "B", "21", ""},
        {"2", "off", "Disabled by the user", "", ""}}},
  };
  for (const Case& k : cases) {
    LayoutMerge m;
    ClPanel own;
    ClSample* s1 = m.Add("s1", 0,
                         {P(0, 100.0f, "A", "10", 9.0f, PeakPass), P(0, 104.0f, "A", "12", 9.0f, PeakPass),
                          P(0, 102.0f, "A", "11"), P(1, 200.0f, "B", "20", 9.0f, PeakCheck),
                          P(3, 150.0f, "L", "150")});
    // Deleted, yet still in marker A's list, so a builder that forgot to check the flag would show
    // a third allele there.
    s1->AlleleData.ShownPeaks[2]->Deleted = true;
    ClSample* none = m.Add("none", 0, {P(1, 202.0f, "B", "22")});
    // Its only peak is deleted, so the sample is enabled but has nothing to show and must get one
    // row with an empty marker.
    none->AlleleData.ShownPeaks[0]->Deleted = true;
    ClSample* off = m.Add("off", 0, {P(0, 100.0f, "A", "10")});
    Disable(*off);
    m.Add("s5", 1, {P(1, 204.0f, "B", "21", 3.0f, PeakCheck)});
    for (ClSample* s : m.merge.Samples.GetVector()) GiveMarkerLists(*s, own);
    St_MergeLayoutContext c = m.Context(k.options);
    // The second group starts with the disabled sample. Unlike the group Allele List, this layout
    // then shows the status, although s1 in the same group is enabled. In the first group, marker
    // B has one row per member, 20 and 21, instead of a joined one. The ungrouped builder ignores
    // the groups.
    c.groups = {{0, 3, 1}, {2, 0}};
    if (k.grouped) BuildMergeGroupPeakTableByMarker(c);
    else BuildMergePeakTableByMarker(c);
    EXPECT_EQ(c.fixedCols, 3) << k.what;
    EXPECT_EQ(c.fixedRows, 1) << k.what;
    ASSERT_EQ(m.grid.rowCount(), static_cast<int>(k.rows.size()) + 1) << k.what;
    for (size_t r = 0; r < k.rows.size(); ++r) {
      Row row = m.Row(static_cast<int>(r) + 1);
      // Cuts or pads the row to the five columns listed in the cases.
      row.resize(5);
      EXPECT_EQ(row, k.rows[r]) << k.what << ", row " << r + 1;
    }
  }
}

TEST(MergeLayouts, PeakTableByMarkerSlotColumnsAndCells) {
  LayoutMerge m;
  ClPanel own;
  ClSample* s = m.Add("s", 0, {P(0, 100.0f, "A", "10"), P(0, 104.0f, "A", "12"), P(1, 200.0f, "B", "20")});
  GiveMarkerLists(*s, own);
  St_MergeLayoutOptions o;
  // Each allele slot repeats the chosen columns. Two valid columns and two slots, after number,
  // sample and marker, make seven; index 99 adds none.
  o.peakColumnsByMarker = {ColAllele, ColMarker, 99};  // an index past the 17 is left out
  St_MergeLayoutContext c = m.Context(o);
  BuildMergePeakTableByMarker(c);
  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  const std::string allele = titles[ColAllele], marker = titles[ColMarker];
  EXPECT_EQ(m.Row(0), (Row{"", "Sample", "Marker", allele + "#1", marker + "#1", allele + "#2", marker + "#2"}));
  EXPECT_EQ(m.Row(1), (Row{"1", "s", "A", "10", "A", "12", "A"}));
  EXPECT_EQ(m.Row(2), (Row{"2", "s", "B", "20", "B", "", ""}));
  EXPECT_EQ(m.grid.colWidth(3), widths[ColAllele]);
  EXPECT_EQ(m.grid.colWidth(6), widths[ColMarker]);
  auto* markerCell = static_cast<St_MergeCellData*>(m.grid.object(2, 1));
  ASSERT_NE(markerCell, nullptr);
  EXPECT_EQ(std::string(markerCell->Marker->MarkerTitle), "A");
  // Columns 5 and 6 form the second slot. They share the peak of allele 12, but the icon is on the
  // first of them, so a slot draws it once.
  auto* first = static_cast<St_MergeCellData*>(m.grid.object(5, 1));
  auto* second = static_cast<St_MergeCellData*>(m.grid.object(6, 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Icon, 1);
  EXPECT_EQ(second->Icon, 0);
  EXPECT_EQ(first->Peak, s->AlleleData.ShownPeaks[1]);
  EXPECT_EQ(second->Peak, first->Peak);
}

TEST(MergeLayouts, DispatchPicksEachOfTheTwelve) {
  struct Case {
    int style;
    bool vertical, grouped;
    bool byMarker;
    const char* builder;
    std::string head;  // cell (2, 0)
    int rows, cols;    // grid size
  };
  // The sizes tell the variants apart. Two samples give two rows below the heading, their common
  // group gives one; a vertical Marker Table has two marker rows per sample, hence 5 rows, or 3
  // when grouped. The Allele List is the same for both orientations, and groupedByMarkers matters
  // for the Peak Table.
  const std::vector<Case> cases = {
      {LayoutAlleleList, false, false, false, "Allele List", "AL #1", 3, 3},
      {LayoutAlleleList, true, true, false, "group Allele List", "AL #1", 2, 4},
      {LayoutMarkerTable, false, false, false, "Marker Table", "A", 3, 4},
      {LayoutMarkerTable, true, false, false, "Marker Table vertical", "Marker", 5, 4},
      {LayoutMarkerTable, false, true, false, "group Marker Table", "A", 2, 4},
      {LayoutMarkerTable, true, true, false, "group Marker Table vertical", "Marker", 3, 4},
      {LayoutPeakTable, false, false, false, "Peak Table", "Dye", 3, 8},
      {LayoutPeakTable, false, true, false, "group Peak Table", "Dye", 3, 8},
      {LayoutPeakTable, false, false, true, "Peak Table by marker", "Marker", 3, 7},
      {LayoutPeakTable, false, true, true, "group Peak Table by marker", "Marker", 3, 7},
      {LayoutAlleleCount, false, false, false, "Allele Count", "A", 3, 5},
      {LayoutAlleleCount, true, false, false, "Allele Count vertical", "s1", 4, 4},
      {LayoutAlleleCount, false, true, false, "group Allele Count", "A", 2, 5},
      {LayoutAlleleCount, true, true, false, "group Allele Count vertical", "s1", 4, 3},
  };
  for (const Case& k : cases) {
    LayoutMerge m;
    m.Add("s1", 0, {P(0, 100.0f, "A", "10")});
    m.Add("s2", 1, {P(1, 200.0f, "B", "20")});
    ClPanel own;
    // The layouts by marker read the per-marker lists, so these are filled for each sample before
    // any builder runs.
    for (ClSample* s : m.merge.Samples.GetVector()) GiveMarkerLists(*s, own);
    St_MergeLayoutOptions o;
    o.groupedByMarkers = k.byMarker;
    St_MergeLayoutContext c = m.Context(o);
    c.groups = {{0, 1}};
    EXPECT_EQ(BuildMergeLayout(c, k.style, k.vertical, k.grouped), k.builder);
    EXPECT_EQ(m.grid.cell(2, 0), k.head) << k.builder;
    EXPECT_EQ(m.grid.rowCount(), k.rows) << k.builder;
    EXPECT_EQ(m.grid.colCount(), k.cols) << k.builder;
  }
  LayoutMerge m;
  St_MergeLayoutContext c = m.Context();
  // An unknown style picks no builder and returns an empty name.
  EXPECT_EQ(BuildMergeLayout(c, 9, false, false), "");
}
