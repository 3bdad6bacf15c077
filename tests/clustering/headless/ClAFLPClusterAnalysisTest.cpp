// ClAFLPClusterAnalysisTest.cpp: the clustering window's logic on a small model project.
#include <gtest/gtest.h>

#include <cstdio>

#include "clustering/headless/ClAFLPClusterAnalysis.h"
#include "clustering/headless/ClsAFLPClusterBasicUnit.h"
#include "clustering/headless/ClusterModelProject.h"
#include "ui/core/text_metrics.h"

using clustermodel::ModelProject;

namespace {
// The pixel expectations below rest on these two: a row step of 21, and a name width of 6 per
// character plus 5.
const ui::FixedMetrics kMetrics;
const ui::FontSpec kFont;

// The labels keep the order of Bins, which is also the column order of BandRows and PeakMatrix, so
// label k names column k. The marker title is needed because a label such as A is looked up within
// its marker.
std::vector<std::string> BinLabels(const ClAFLPClusterAnalysis& a) {
  std::vector<std::string> out;
  for (const St_Allele* b : a.Bins) out.push_back(std::string(b->owner->MarkerTitle) + ":" + b->Label);
  return out;
}
}  // namespace

// A sample gets a 1 in a column when it has an undeleted peak whose marker and label both match
// the bin. In s3 neither X in M1 nor A in M3 is a bin, so only M3:D is set, although M1 does have
// an A.
TEST(ClAFLPClusterAnalysis, BandMatrixFromTheCalls) {
  ModelProject p;
  p.AddSample("s1", {{"M1", "A"}, {"M2", "C"}});
  p.AddSample("s2", {{"M1", "A", true}, {"M1", "B"}});           // deleted peak skipped
  p.AddSample("s3", {{"M1", "X"}, {"M3", "A"}, {"M3", "D"}});     // other label, other marker
  p.AddSample("s4", {{"M2", "C", true}, {"M2", "C"}});           // a later undeleted peak counts
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  a.Run(true, true);
  EXPECT_EQ(BinLabels(a), (std::vector<std::string>{"M1:A", "M1:B", "M2:C", "M3:D"}));
  const std::vector<std::vector<int32_t>> expected{{1, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}};
  EXPECT_EQ(a.BandRows, expected);
  // The matrix points at the peak that made the call: the first M2:C peak of s4 is deleted, so the
  // cell holds the one at index 1.
  EXPECT_EQ(a.PeakMatrix[3][2], p.samples.GetAt(3)->AlleleData.AllelePeaks.GetAt(1));
  // A cell without a call is null, so readers must test it. The only M1:A peak of s2 is deleted.
  EXPECT_EQ(a.PeakMatrix[1][0], nullptr);
}

TEST(ClAFLPClusterAnalysis, MarkerAndDyeSelectionChooseTheBins) {
  struct Row {
    const char* name;
    std::vector<bool> markers;
    std::vector<int> dyesOff;
    std::vector<std::string> bins;
  } rows[] = {
      {"everything", {true, true, true}, {}, {"M1:A", "M1:B", "M2:C", "M3:D"}},
      {"M2 unselected", {true, false, true}, {}, {"M1:A", "M1:B", "M3:D"}},
      {"blue off", {true, true, true}, {0}, {"M2:C"}},
      {"nothing", {false, false, false}, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ModelProject p;
    p.AddSample("s1", {{"M1", "A"}});
    ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
    // The selection is read when Run builds the bins, so it has to be set first. The vector holds
    // one flag per marker, in panel order.
    a.Options.SelectMarker = r.markers;
    for (int d : r.dyesOff) a.Options.SelectDye[d] = 0;
    a.Run(true, true);
    EXPECT_EQ(BinLabels(a), r.bins);
    // With no bins chosen the sample still has its row, only with no columns in it.
    EXPECT_EQ(a.BandRows[0].size(), r.bins.size());
  }
}

TEST(ClAFLPClusterAnalysis, GelWindowCoversTheSelectedMarkers) {
  struct Row {
    const char* name;
    int columns;
    std::vector<bool> markers;
    // 0 leaves the boundary of the model project as it is, while a negative value marks it as
    // unset.
    float unsetLower = 0;  // when not 0, M3's lower boundary
    // The two kinds of end differ by one: a clamped end is the last column, 1999 of 2000, while
    // the fallback to the whole trace ends at the column count, 3000.
    int start, end;
  } rows[] = {
      {"all markers, 50 columns each side", 3000, {true, true, true}, 0, 900, 2100},
      {"M2 alone", 3000, {false, true, false}, 0, 1400, 1600},
      {"end clamped to the last column", 2000, {true, true, true}, 0, 900, 1999},
      {"nothing selected: the whole trace", 3000, {false, false, false}, 0, 0, 3000},
      {"unset boundaries are left out", 3000, {false, false, true}, -1.0f, 0, 3000},
      {"an unset marker beside a set one", 3000, {true, false, true}, -1.0f, 900, 1200},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ModelProject p;
    p.AddSample("s1", {}, r.columns);
    if (r.unsetLower != 0) p.panel.Loci.GetAt(2)->LowerBoundary = r.unsetLower;
    ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
    a.Options.SelectMarker = r.markers;
    a.Run(true, true);
    EXPECT_EQ(a.GelStart, r.start);
    EXPECT_EQ(a.GelEnd, r.end);
  }
  // A window starting below column 50 stops at 0.
  ModelProject p;
  // The upper boundary 4.0 lies at column 40, which gives 40 + 50 = 90. The lower boundary 2.0
  // lies before it, so taking off 50 columns would go below 0. As the fourth marker it needs a
  // fourth selection flag.
  p.AddMarker("Low", 0, {{"L", 3.0f}}, 2.0f, 4.0f);
  p.AddSample("s1", {});
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  a.Options.SelectMarker = {false, false, false, true};
  a.Run(true, true);
  EXPECT_EQ(a.GelStart, 0);
  EXPECT_EQ(a.GelEnd, 90);
}

TEST(ClAFLPClusterAnalysis, SettingsChangesDecideWhatRunsAgain) {
  struct Row {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so each row can carry its
    // own change.
    void (*change)(St_AFLPClusterOption&);
    bool rebuild, recluster;
  } rows[] = {
      {"threshold only re-cuts", [](St_AFLPClusterOption& o) { o.minSimilarity = 0.5f; }, false, false},
      {"block number only re-cuts", [](St_AFLPClusterOption& o) { o.blockNumber = 3; }, false, false},
      {"marker selection rebuilds", [](St_AFLPClusterOption& o) { o.SelectMarker[1] = false; }, true, false},
      {"linkage reclusters", [](St_AFLPClusterOption& o) { o.linkageType = 2; }, false, true},
      {"measure reclusters", [](St_AFLPClusterOption& o) { o.disMeasureMethod = 0; }, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ModelProject p;
    p.AddSample("s1", {{"M1", "A"}});
    ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
    a.Run(true, true);
    // The snapshot must be taken before the options change, because AfterSettings compares it with
    // the current ones.
    const ClAFLPClusterAnalysis::SettingsSnapshot before = a.Snapshot();
    r.change(a.Options);
    // The request names only the stage whose settings differ. With both flags false a new cut is
    // still due, made from the existing pair values.
    const ClAFLPClusterAnalysis::RunRequest request = a.AfterSettings(before);
    EXPECT_EQ(request.rebuild, r.rebuild);
    EXPECT_EQ(request.recluster, r.recluster);
  }
}

TEST(ClAFLPClusterAnalysis, ReCutKeepsThePairMatrices) {
  ModelProject p;
  p.AddSample("s1", {{"M1", "A"}, {"M1", "B"}});
  p.AddSample("s2", {{"M1", "A"}, {"M1", "B"}, {"M2", "C"}});
  p.AddSample("s3", {{"M3", "D"}});
  p.AddSample("s4", {{"M2", "C"}, {"M3", "D"}});
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  a.Options.disMeasureMethod = 0;
  a.Run(true, true);
  // The address stands for the whole build: if a later run built the samples again, the first
  // member would normally be another object.
  const ClsAFLPClusterBasicUnit* first = a.ClusterSet.Members[0];
  a.Options.blockNumber = 3;
  a.Run(false, false);
  EXPECT_EQ(a.ClusterSet.Members[0], first);
  // By share of equal bins, s1-s2 and s3-s4 both agree in 3 of 4. Three blocks leave room for only
  // one of these merges, so one pair stays open.
  EXPECT_EQ(a.ClusterSet.Count, 3);
  // "Cluster" at a cut: threshold mode at the cut value.
  a.ClusterAt(0.6f);
  // ClusterAt writes to the options themselves, so the block mode used until now is off for later
  // runs too.
  EXPECT_FALSE(a.Options.isClusterByBlock);
  EXPECT_FLOAT_EQ(a.Options.minSimilarity, 0.6f);
  EXPECT_EQ(a.ClusterSet.Members[0], first);
  EXPECT_EQ(a.LeafOrder.size(), 4u);
}

TEST(ClAFLPClusterAnalysis, EnabledSamplesOnlyAndTheirTraceLevels) {
  ModelProject p;
  p.AddSample("s1", {}, 3000, 800.0f);
  // This sample has the most columns, the highest level and the longest name, so it would show in
  // every maximum below if it were counted.
  ClSample* off = p.AddSample("off", {}, 5000, 9000.0f);
  p.AddSample("s3", {}, 2000, 300.0f)->AlleleData.Data.At(1, 10) = -40.0f;
  // The sample has to be disabled before the analysis is constructed, since the constructor
  // already collects the used samples and their trace levels. No Run is called in this test.
  off->SetFailure("disabled", false);
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  ASSERT_EQ(a.UsedSamples.size(), 2u);
  EXPECT_EQ(a.UsedSamples[1]->GetSampleName(), "s3");
  EXPECT_EQ(a.MaxColumns, 3000);
  EXPECT_EQ(a.MaxDyes, 2);
  EXPECT_FLOAT_EQ(a.MaxLevel, 800.0f);
  EXPECT_FLOAT_EQ(a.MinLevel, 0.0f);  // -40 is raised to 0 after its sample
  // TraceEnd holds the index of the last column, not the count, and is indexed by used sample:
  // entry 1 is s3, as the disabled one takes no place.
  EXPECT_EQ(a.TraceEnd[1], 1999);
  EXPECT_EQ(a.Options.panel, &p.panel);
  EXPECT_EQ(a.StepY, 21);
  EXPECT_EQ(a.NameWidth, 6 * 2 + 5);
}

TEST(ClAFLPClusterAnalysis, AnEmptySampleArray) {
  ClSampleArray none;
  ClAFLPClusterAnalysis a(&none, nullptr, kMetrics, kFont);
  a.Run(true, true);
  EXPECT_TRUE(a.ClusterSet.Children.empty());
  // The one node is the cluster set itself, which becomes the root even without children.
  EXPECT_EQ(a.Tree.Nodes.GetCount(), 1);
  EXPECT_TRUE(a.LeafOrder.empty());
  EXPECT_EQ(a.Options.panel, nullptr);
  // An index past the leaves gives an empty name instead of reading outside the order.
  EXPECT_EQ(a.LeafName(0), "");
  a.Layout(800);
  // With no leaves the tree has no height, so only the fixed 40 pixels remain.
  EXPECT_EQ(a.ResultHeight, 40);
}

TEST(ClAFLPClusterAnalysis, LayoutSizes) {
  ModelProject p;
  for (int s = 0; s < 4; ++s) p.AddSample("s" + std::to_string(s), {{"M1", s % 2 ? "A" : "B"}, {"M2", "C"}});
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  a.Options.disMeasureMethod = 0;
  a.Options.blockNumber = 1;
  a.Run(true, true);
  a.GelImageWidth = 200;
  a.Layout(1000);
  EXPECT_EQ(a.GelWidth, 200);
  // In numbers: 643 for the dendrogram, 200 for the gel, 17 for the names and 144 of fixed space
  // make 1004.
  EXPECT_EQ(a.DendroWidth + a.GelWidth + a.NameWidth + 140 + 4, a.ResultWidth);
  EXPECT_EQ(a.Tree.OriginX, a.Tree.ExtentX + 54);
  EXPECT_EQ(a.ResultHeight, a.Tree.ExtentY + 40);
  // Four leaves have three gaps of one row step between them.
  EXPECT_EQ(a.Tree.ExtentY, 3 * 21);
  // The first fit fills the scroll box less the margins, names and gel.
  EXPECT_EQ(a.DendroWidth, 1000 - 60 - 80 - a.NameWidth - 200);
  // Kept to show that hiding the gel does not hand its 200 pixels to the dendrogram on the next
  // layout.
  const int width = a.DendroWidth;
  a.Options.isDrawGelImage = false;
  a.Layout(1000);
  EXPECT_EQ(a.GelWidth, 0);
  EXPECT_EQ(a.DendroWidth, width);  // afterwards the steps follow the dendrogram's width
}

TEST(ClAFLPClusterAnalysis, FileGroupsReplaceTheInput) {
  ModelProject p;
  p.AddSample("s1", {{"M1", "A"}});
  p.AddSample("s2", {{"M1", "B"}});
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  a.Run(true, true);
  std::string error;
  const std::vector<St_RawFileGroup> bad{{{"1", "0"}, "G1"}, {{"1", "x", ""}, "G2"}};
  // One cell that is no number refuses the whole load, even though the first group is valid, and
  // the earlier samples and rows stay in use.
  EXPECT_FALSE(a.LoadFileGroups(bad, error));
  EXPECT_EQ(error, "Invalid value!");
  EXPECT_FALSE(a.FromFile);
  EXPECT_EQ(a.UsedSamples.size(), 2u);
  EXPECT_EQ(a.BandRows.size(), 2u);

  // The groups have 4, 5 and 3 cells, but the empty ones at the end are dropped, which leaves
  // three bands in each.
  const std::vector<St_RawFileGroup> good{
      {{"1", "0", "3", ""}, "G1"}, {{"1", "1", "3", "", ""}, "G2"}, {{"0", "0", "0"}, "G3"}};
  ASSERT_TRUE(a.LoadFileGroups(good, error));
  EXPECT_TRUE(a.FromFile);
  // Groups from a file bring no traces, so the gel is switched off and also marked as not
  // available.
  EXPECT_FALSE(a.Options.isDrawGelImage);
  EXPECT_FALSE(a.Options.isCanDrawGilImage);
  EXPECT_FALSE(a.GelShown());
  EXPECT_EQ(a.BandRows, (std::vector<std::vector<int32_t>>{{1, 0, 3}, {1, 1, 3}, {0, 0, 0}}));
  ASSERT_EQ(a.UsedSamples.size(), 3u);
  EXPECT_EQ(a.UsedSamples[1]->FilePath, "G2.fsa");
  // No Run follows the load: LoadFileGroups has already clustered the new rows.
  EXPECT_EQ(a.LeafOrder.size(), 3u);
  EXPECT_TRUE(a.Bins.empty());
  EXPECT_TRUE(a.LoadFileGroups({}, error));  // nothing to load changes nothing
  EXPECT_EQ(a.UsedSamples.size(), 3u);
}

TEST(ClAFLPClusterAnalysis, EditedNamesStayWithTheirSamples) {
  ModelProject p;
  p.AddSample("s0", {{"M1", "A"}, {"M1", "B"}});
  p.AddSample("s1", {{"M3", "D"}});
  p.AddSample("s2", {{"M1", "A"}, {"M1", "B"}, {"M2", "C"}});
  ClAFLPClusterAnalysis a(&p.samples, nullptr, kMetrics, kFont);
  a.Options.disMeasureMethod = 0;
  // s0 and s2 agree in 3 of 4 bins and join at two blocks; at three blocks nothing is joined. The
  // two cuts can therefore order the rows differently.
  a.Options.blockNumber = 2;
  a.Run(true, true);
  const std::vector<std::string> offered = a.NamesForEditor();
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_TRUE(a.RowNames().empty());
  std::vector<std::string> edited;
  // The added ending is stripped when the names are applied, while the leading N stays and tells
  // an edited name from the original.
  for (const std::string& n : offered) edited.push_back("N" + n + ".fsa $ ");
  a.ApplyEditedNames(edited);
  EXPECT_TRUE(a.NamesEdited);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a.LeafName(k), "N" + offered[k]);
  // A cut that reorders the rows keeps each name with its sample.
  a.Options.blockNumber = 3;
  a.Run(false, false);
  // The expected name is looked up through LeafOrder, since row k may now show another sample than
  // when the names were edited. Names stored by row would fail here.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a.LeafName(k), "N" + a.UsedSamples[a.LeafOrder[k]]->GetSampleName());
  EXPECT_EQ(a.RowNames().size(), 3u);
}
