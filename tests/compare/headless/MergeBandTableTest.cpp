// MergeBandTableTest.cpp: scoring the merged samples in the merged panel's bins, the band grid
// and its file-name groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compare/CompareModel.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeBandTable.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "ui/core/grid/grid_model.h"

using namespace cmptest;

namespace {

// Marker A (dye 0): bins 10, 12, 14 at 100, 104, 108 bp; marker B (dye 1): bin 20 at 200 bp.
void FullPanel(ClPanel& panel, const std::string& name) {
  panel.PanelName = name;
  // The labels differ across both markers, so a label alone is enough for Col to find a bin.
  AddMarkerBins(panel, "A", 0, {{100, "10"}, {104, "12"}, {108, "14"}});
  AddMarkerBins(panel, "B", 1, {{200, "20"}});
}

// A merge built in memory: the merged panel is the full one; samples get panels of their own.
struct BandMerge {
  ClMergeProjAnalysis merge;
  ui::GridModel grid;
  ClMergeBandTable table{grid, [](const std::string& s) { return static_cast<int>(s.size()) * 6; }};

  BandMerge() {
    FullPanel(*merge.GetMergedPanel(), "merged");
    merge.SetMergedPanelName();
    St_DataProcOptions* options = merge.ProcOptions.AddNew();
    // The scoring cases use scores of 1, 5 and 9: below the reject score, between the two limits,
    // and above the confirm score.
    options->RejectScore = 2.0f;
    options->ConfirmScore = 7.0f;
    // The samples' own full panel is added first, so Full() finds it at index 0 even after a test
    // adds further panels.
    FullPanel(*merge.Panels.AddNew(), "full");
    table.SetAnalysis(&merge);
  }
  ClSample* Add(const std::string& file, ClPanel* panel, const std::vector<Peak>& peaks) {
    ClSample* s = merge.Samples.AddNew();
    s->FilePath = "/runs/" + file;
    s->Panel = panel;
    for (const Peak& p : peaks) AddPeak(*s, p);
    return s;
  }
  ClPanel* Full() { return merge.Panels.GetAt(0); }
  // Column of a merged bin label.
  int Col(const std::string& label) const {
    // Returns an index into Columns() and BandRows(). The grid has the number and the file name in
    // front, so its column is this index plus 2.
    for (size_t j = 0; j < table.Columns().size(); ++j)
      if (table.Columns()[j]->GetLabel() == label) return static_cast<int>(j);
    return -1;
  }
};

struct ScopedNegativeCheck {
  // The initializer reads the global flag before the constructor body overwrites it. The
  // destructor puts it back at the end of the scope, also when an ASSERT leaves the test early, so
  // a case can't leak its setting into the next one.
  bool old = FragConfig.ConfidentNegativeCheck;
  explicit ScopedNegativeCheck(bool on) { FragConfig.ConfidentNegativeCheck = on; }
  ~ScopedNegativeCheck() { FragConfig.ConfidentNegativeCheck = old; }
};

Peak At(int dye, float size, const char* marker, const char* allele, int area, float score, uint8_t quality) {
  Peak p;
  p.dye = dye;
  p.size = size;
  p.marker = marker;
  p.allele = allele;
  p.area = area;
  p.score = score;
  p.quality = quality;
  return p;
}

}  // namespace

// A bin's text is a state, "$" and an area: 1 for a present band, ? for an uncertain one, 0 for an
// absent one. Quality 0 with a score of 9 gives "1$15234"; the same quality with a score of 5,
// under the confirm score of 7, gives "?$650"; a score of 1, under the reject score of 2, gives
// "0$0" and drops the area.
TEST(MergeBandTable, ScoringOfOneBin) {
  struct Case {
    const char* what;
    bool negativeCheck;
    std::vector<Peak> peaks;
    std::vector<bool> deleted;  // per peak
    std::string expected;       // text of bin 12
  };
  const Peak pass = At(0, 104.0f, "A", "12", 15234, 9.0f, PeakPass);
  const Peak check = At(0, 104.0f, "A", "12", 842, 9.0f, PeakCheck);
  const Peak lowScore = At(0, 104.0f, "A", "12", 600, 1.0f, PeakUndetermined);
  const Peak unknown = At(0, 104.0f, "A", "12", 700, 9.0f, PeakUnknown);
  const Peak lowConfirm = At(0, 104.0f, "A", "12", 650, 5.0f, PeakPass);
  // At 104.1 bp this peak lies inside bin 12 but carries the label 13, so position alone does not
  // make a band.
  const Peak otherLabel = At(0, 104.1f, "A", "13", 900, 9.0f, PeakPass);
  // These serve the negative check. An empty bin 12 counts as absent once two undeleted peaks of
  // its dye lie at larger sizes, here 106 and 108 bp. With fewer the run may have ended early, and
  // the bin reads "?$0". The peak of dye 1 at 105 bp must not add to the count.
  const Peak beyond1 = At(0, 106.0f, "A", "", 100, 9.0f, PeakPass);
  const Peak beyond2 = At(0, 108.0f, "A", "14", 100, 9.0f, PeakPass);
  const Peak otherDye = At(1, 105.0f, "", "", 100, 9.0f, PeakPass);
  const std::vector<Case> cases = {
      {"quality 0", false, {pass}, {}, "1$15234"},
      {"quality 1", false, {check}, {}, "?$842"},
      {"score under the confirm score", false, {lowConfirm}, {}, "?$650"},
      {"score under the reject score", false, {lowScore}, {}, "0$0"},
      {"another quality above the reject score", false, {unknown}, {}, "?$700"},
      {"another allele label inside the bin", false, {otherLabel}, {}, "0$0"},
      {"deleted peak", false, {pass}, {true}, "0$0"},
      {"empty bin, check off", false, {beyond1}, {}, "0$0"},
      {"empty bin, one beyond", true, {beyond1}, {}, "?$0"},
      {"empty bin, two beyond", true, {beyond1, beyond2}, {}, "0$0"},
      {"empty bin, a deleted one beyond does not count", true, {beyond1, beyond2}, {false, true}, "?$0"},
      {"empty bin, peaks of another dye do not count", true, {beyond1, otherDye}, {}, "?$0"},
      {"empty bin, nothing beyond", true, {}, {}, "?$0"},
      {"present band with the check on", true, {pass}, {}, "1$15234"},
  };
  for (const Case& c : cases) {
    ScopedNegativeCheck check(c.negativeCheck);
    BandMerge m;
    ClSample* s = m.Add("s.fsa", m.Full(), c.peaks);
    // The list may be shorter than the peaks; those without an entry stay undeleted.
    for (size_t k = 0; k < c.deleted.size(); ++k) s->AlleleData.ShownPeaks[k]->Deleted = c.deleted[k];
    m.table.ReloadReport();
    ASSERT_EQ(m.table.BandRows().size(), 1u);
    // Three bins of marker A and one of marker B. Asserted before the row is indexed by column.
    ASSERT_EQ(m.table.BandRows()[0].size(), 4u);
    EXPECT_EQ(m.table.BandRows()[0][m.Col("12")], c.expected) << c.what;
  }
}

TEST(MergeBandTable, GridOfSamples) {
  BandMerge m;
  ClPanel* partial = m.merge.Panels.AddNew();
  partial->PanelName = "partial";
  // Without bin 14 and marker B, this panel can't say whether those bands exist. Its sample reads
  // "Nil" there, while a bin that is in the panel but has no peak reads "0$0".
  AddMarkerBins(*partial, "A", 0, {{100, "10"}, {104, "12"}});
  m.Add("one.fsa", m.Full(), {At(0, 100.0f, "A", "10", 500, 9, PeakPass), At(1, 200.0f, "B", "20", 800, 9, PeakCheck)});
  m.Add("two_longer_name.fsa", partial, {At(0, 104.0f, "A", "12", 300, 9, PeakPass)});
  ClSample* off = m.Add("off.fsa", m.Full(), {At(0, 100.0f, "A", "10", 500, 9, PeakPass)});
  Disable(*off);
  m.table.ReloadReport();

  const ui::GridModel& g = m.grid;
  // Number, file name and four bins across; two heading rows and three samples down. Sample i is
  // therefore at grid row i + 2.
  ASSERT_EQ(g.colCount(), 6);
  ASSERT_EQ(g.rowCount(), 5);
  EXPECT_EQ(g.fixedRows(), 2);
  const std::vector<std::string> markers = {g.cell(2, 0), g.cell(3, 0), g.cell(4, 0), g.cell(5, 0)};
  EXPECT_EQ(markers, (std::vector<std::string>{"A", "A", "A", "B"}));
  const std::vector<std::string> labels = {g.cell(2, 1), g.cell(3, 1), g.cell(4, 1), g.cell(5, 1)};
  EXPECT_EQ(labels, (std::vector<std::string>{"10", "12", "14", "20"}));
  EXPECT_EQ(g.colWidth(2), 60);
  // "two_longer_name.fsa" has 19 characters, so 6 * 19 + 4 gives 118.
  EXPECT_EQ(g.colWidth(1), 6 * 19 + 4);  // the longest file name

  const std::vector<std::vector<std::string>> rows = {
      {"1", "one.fsa", "1$500", "0$0", "0$0", "?$800"},
      {"2", "two_longer_name.fsa", "0$0", "1$300", "Nil", "Nil"},
      {"3", "off.fsa", "Disabled: Disabled by the user", "", "", ""},
  };
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_EQ(g.cell(static_cast<int>(c), static_cast<int>(r) + 2), rows[r][c]) << r << "," << c;
  // Grid coordinates are column first, then row: this is the number cell of the third sample.
  // Number and name share one data object, whereas the status cell at column 2 has its own with
  // Disabled set.
  auto* head = static_cast<St_MergeCellData*>(g.object(0, 4));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->Sample, off);
  EXPECT_EQ(g.object(1, 4), head);
  auto* disabled = static_cast<St_MergeCellData*>(g.object(2, 4));
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->Disabled, 1);
  EXPECT_EQ(g.object(3, 2), nullptr);
  // A disabled sample keeps an empty entry in BandRows, so the row index still equals the sample
  // index.
  EXPECT_TRUE(m.table.BandRows()[2].empty());
}

TEST(MergeBandTable, SamplePanelOutOfOrderStillMapsEveryBin) {
  BandMerge m;
  ClPanel* shuffled = m.merge.Panels.AddNew();
  shuffled->PanelName = "shuffled";
  // Marker B comes first here, while the merged panel starts with A. Bins have to be matched by
  // what they are, not by position, or the 200 bp band of B would land in A's first column.
  AddMarkerBins(*shuffled, "B", 1, {{200, "20"}});
  AddMarkerBins(*shuffled, "A", 0, {{100, "10"}, {104, "12"}, {108, "14"}});
  const std::vector<Peak> peaks = {At(0, 104.0f, "A", "12", 300, 9, PeakPass), At(1, 200.0f, "B", "20", 800, 9, PeakPass)};
  m.Add("ordered.fsa", m.Full(), peaks);
  m.Add("shuffled.fsa", shuffled, peaks);
  m.table.ReloadReport();
  ASSERT_EQ(m.table.BandRows().size(), 2u);
  EXPECT_EQ(m.table.BandRows()[1], m.table.BandRows()[0]);
  EXPECT_EQ(m.table.BandRows()[1], (std::vector<std::string>{"0$0", "1$300", "0$0", "1$800"}));
}

TEST(MergeBandTable, SettingsAreTheMergesOnlyWhileScoring) {
  BandMerge m;
  m.merge.Options.RejectScore = 3.5f;
  m.Add("s.fsa", m.Full(), {});
  ClProject outer;
  // Reloading must leave both globals as it found them, first with a project set and then with
  // null. The merge's own options show up in the table's Settings(), as the reject score of 3.5
  // does.
  SetCurrentProject(&outer);
  m.table.ReloadReport();
  EXPECT_EQ(gCurrentProject, &outer);
  EXPECT_EQ(gCurrentSettings, &outer);
  EXPECT_FLOAT_EQ(m.table.Settings().Options.RejectScore, 3.5f);
  // Cleared before outer goes out of scope, so the globals don't keep pointing at a destroyed
  // project.
  SetCurrentProject(nullptr);
  m.table.ReloadReport();
  EXPECT_EQ(gCurrentProject, nullptr);
  EXPECT_EQ(gCurrentSettings, nullptr);
}

// The first enabled member with a present or uncertain band decides the group's text, so "?$400"
// wins over a later "1$900". Without such a band, one absent member is enough for "0$0"; "Nil"
// needs every enabled member to lack the bin, and "Disabled" needs all members disabled.
TEST(MergeBandTable, GroupRows) {
  struct Case {
    const char* what;
    std::vector<std::vector<Peak>> members;  // peaks per member; empty vector + disabled flag below
    std::vector<bool> disabled;
    std::vector<ClPanel*> panels;             // null: the full panel
    std::string expected;                     // text of bin 12 of the group
  };
  BandMerge probe;  // only for the partial panel's lifetime below
  // Declared outside the loop because the cases and the samples built from them hold its address.
  ClPanel noTwelve;
  noTwelve.PanelName = "no12";
  AddMarkerBins(noTwelve, "A", 0, {{100, "10"}});
  const Peak present = At(0, 104.0f, "A", "12", 900, 9, PeakPass);
  const Peak uncertain = At(0, 104.0f, "A", "12", 400, 9, PeakCheck);
  const std::vector<Case> cases = {
      {"absent then present", {{}, {present}}, {false, false}, {nullptr, nullptr}, "1$900"},
      {"uncertain first", {{uncertain}, {present}}, {false, false}, {nullptr, nullptr}, "?$400"},
      {"all absent", {{}, {}}, {false, false}, {nullptr, nullptr}, "0$0"},
      {"all Nil", {{}, {}}, {false, false}, {&noTwelve, &noTwelve}, "Nil"},
      {"Nil and absent", {{}, {}}, {false, false}, {&noTwelve, nullptr}, "0$0"},
      {"all disabled", {{present}, {present}}, {true, true}, {nullptr, nullptr}, "Disabled"},
      {"disabled first member", {{present}, {uncertain}}, {true, false}, {nullptr, nullptr}, "?$400"},
  };
  for (const Case& c : cases) {
    BandMerge m;
    for (size_t k = 0; k < c.members.size(); ++k) {
      // A null entry stands for the full panel of this round's merge, which doesn't exist yet when
      // the cases are listed.
      ClSample* s = m.Add("g" + std::to_string(k) + ".fsa", c.panels[k] ? c.panels[k] : m.Full(), c.members[k]);
      if (c.disabled[k]) Disable(*s);
    }
    m.Add("alone.fsa", m.Full(), {});
    m.table.ReloadReport();
    // One group number per item, then the number of groups: the first two samples form group 0 and
    // "alone.fsa" forms group 1.
    m.table.ApplyGroups({0, 0, 1}, 2);
    ASSERT_TRUE(m.table.IsGrouped());
    ASSERT_EQ(m.table.Groups().size(), 2u);
    EXPECT_EQ(m.table.Groups()[0], (std::vector<int>{0, 1})) << c.what;
    EXPECT_EQ(m.table.GroupRows()[0][m.Col("12")], c.expected) << c.what;
    // Two heading rows and one row per group. A group goes by its first member's file name, even
    // when that member is disabled and its bands come from another.
    EXPECT_EQ(m.grid.rowCount(), 4);
    EXPECT_EQ(m.grid.cell(0, 2), "1");
    EXPECT_EQ(m.grid.cell(1, 2), "g0.fsa");
    EXPECT_EQ(m.grid.cell(1, 3), "alone.fsa");
    EXPECT_EQ(m.grid.cell(2 + m.Col("12"), 2), c.expected) << c.what;
    EXPECT_EQ(m.grid.object(0, 2), nullptr);
  }
}

TEST(MergeBandTable, GroupsFollowFileNamesAndSkipUnknownItems) {
  BandMerge m;
  // The same file name in two projects: each group item takes the next sample of that name.
  m.Add("a.fsa", m.Full(), {});
  // Items 0 and 2 are both named "a.fsa" and go to group 1, which has to receive samples 0 and 2
  // rather than sample 0 twice.
  m.Add("b.fsa", m.Full(), {});
  m.Add("a.fsa", m.Full(), {});
  m.table.ReloadReport();
  m.table.ApplyGroups({1, 0, 1}, 2);
  EXPECT_EQ(m.table.Groups()[0], (std::vector<int>{1}));
  EXPECT_EQ(m.table.Groups()[1], (std::vector<int>{0, 2}));
  // An item index outside the groups, and a group left without items.
  m.table.ApplyGroups({0, 5, 0}, 2);
  // Group 5 does not exist, so sample 1 ends up in no group. The new call replaces the earlier
  // grouping, and group 1, with no enabled member to show, reads "Disabled".
  EXPECT_EQ(m.table.Groups()[0], (std::vector<int>{0, 2}));
  EXPECT_TRUE(m.table.Groups()[1].empty());
  EXPECT_EQ(m.table.GroupRows()[1][0], "Disabled");
}

TEST(MergeBandTable, MissingLibraryLeavesTheTable) {
  BandMerge m;
  m.Add("a.fsa", m.Full(), {At(0, 100.0f, "A", "10", 500, 9, PeakPass)});
  m.table.ReloadReport();
  const std::string before = m.grid.cell(2, 2);
  std::string error;
  // Zero groups and an error text signal the failure. The per-sample grid stays: two heading rows
  // and one sample.
  EXPECT_EQ(m.table.GroupByFileNames(error, "/no/such/library.so"), 0);
  EXPECT_NE(error.find("Failed to load DLL file '"), std::string::npos) << error;
  EXPECT_FALSE(m.table.IsGrouped());
  EXPECT_EQ(m.grid.rowCount(), 3);
  EXPECT_EQ(m.grid.cell(2, 2), before);
}

TEST(MergeBandTable, ResetEmptiesEverything) {
  BandMerge m;
  m.Add("a.fsa", m.Full(), {});
  m.table.ReloadReport();
  m.table.ApplyGroups({0}, 1);
  m.table.Reset();
  EXPECT_FALSE(m.table.IsGrouped());
  EXPECT_TRUE(m.table.BandRows().empty());
  EXPECT_TRUE(m.table.Columns().empty());
  EXPECT_EQ(m.table.Cells().GetCount(), 0);
  // Three rows by five columns is the size of the blank grid, not a leftover of the table.
  EXPECT_EQ(m.grid.rowCount(), 3);
  EXPECT_EQ(m.grid.colCount(), 5);
  EXPECT_EQ(m.grid.cell(0, 0), "");
  // Reloading twice does not double the columns.
  m.table.ReloadReport();
  // SetAnalysis isn't called again, so Reset must have kept the merge. Four columns, not eight,
  // shows that the list is rebuilt from empty.
  EXPECT_EQ(m.table.Columns().size(), 4u);
}

TEST(MergeBandTable, RealGroupingLibraryFoldsRunsOfOneSample) {
  BandMerge m;
  m.Add("Smith_A01.fsa", m.Full(), {});
  m.Add("Jones_A02.fsa", m.Full(), {});
  m.Add("Smith_B01.fsa", m.Full(), {At(0, 104.0f, "A", "12", 900, 9, PeakPass)});
  m.Add("Jones_B02.fsa", m.Full(), {});
  m.table.ReloadReport();
  std::string error;
  ASSERT_EQ(m.table.GroupByFileNames(error, QUILLGATHER_LIBRARY), 2) << error;
  EXPECT_TRUE(m.table.IsGrouped());
  // The test does not rely on the order in which the library returns the groups, so the names are
  // sorted before they are compared.
  std::vector<std::string> names = {m.grid.cell(1, 2), m.grid.cell(1, 3)};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Jones_A02.fsa", "Smith_A01.fsa"}));
  // The two groups fill grid rows 2 and 3, so 5 - smith is the other one. The band comes from
  // Smith_B01, the second member, while the row carries the name of Smith_A01.
  const int smith = m.grid.cell(1, 2) == "Smith_A01.fsa" ? 2 : 3;
  EXPECT_EQ(m.grid.cell(2 + m.Col("12"), smith), "1$900");
  EXPECT_EQ(m.grid.cell(2 + m.Col("12"), 5 - smith), "0$0");
  EXPECT_EQ(m.grid.rowCount(), 4);
}
