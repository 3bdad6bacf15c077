// ClMergeProjAnalysisTest.cpp: reading several project files into one merge and the merged panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compare/CompareModel.h"
#include "compare/MergeModel.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace cmptest;

namespace {

// Checks how several projects become one merge: their samples, groups, panels and options are
// collected in file order, and their markers are then joined into one merged panel. The MergeBins
// tests build source panels in memory and call BuildMergedPanel directly. The MergeFixture tests
// save real project files in a temporary folder, sometimes damage them with changed or missing
// bytes, and open them through OpenProjects, reading refusals from the faked message service. A
// refused file ends the run, while the projects merged before it stay.
std::vector<std::string> Labels(const ClLocus& marker) {
  std::vector<std::string> out;
  for (const St_Allele* a : marker.GetVector()) out.push_back(a->Label);
  return out;
}

std::vector<std::string> MarkerNames(const ClPanel& panel) {
  std::vector<std::string> out;
  for (const ClLocus* m : panel.Loci.GetVector()) out.push_back(m->MarkerTitle);
  return out;
}

// Overwrites bytes in place, so the file keeps its length; offset plus the size of value must lie
// inside the file. The function returns void because ASSERT_TRUE needs that, and a failed
// assertion leaves only this helper, not the calling test.
void Patch(const std::string& path, size_t offset, std::vector<uint8_t> value) {
  std::vector<uint8_t> bytes = testsupport::ReadBytes(path);
  std::memcpy(bytes.data() + offset, value.data(), value.size());
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(path, bytes, error)) << error;
}

// The order of the members matters: scope is built from fakes, so fakes must be declared first,
// and it is destroyed last.
struct MergeFixture : ::testing::Test {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  testsupport::TempDir dir;
  ClMergeProjAnalysis merge;
};

}  // namespace

TEST(MergeBins, TablesOfMergedMarkers) {
  struct Case {
    const char* what;
    std::vector<Bin> first, second;
    std::vector<std::string> expected;
  };
  // Expected labels are in order of size, and the letter shows which panel a bin came from. In the
  // first case b101 goes between a100 and a102, while b102 has the size of a102 and is dropped.
  // The literal 100.0000001f rounds to exactly 100 as a float, so that bin counts as equal; 99.99
  // remains a different size and gets its own place.
  const std::vector<Case> cases = {
      {"interleaved, equal bin kept from the first", {{100, "a100"}, {102, "a102"}}, {{101, "b101"}, {102, "b102"}},
       {"a100", "b101", "a102"}},
      {"all of the second below", {{200, "a200"}, {210, "a210"}}, {{100, "b100"}, {150, "b150"}},
       {"b100", "b150", "a200", "a210"}},
      {"all of the second above", {{100, "a100"}}, {{120, "b120"}, {130, "b130"}}, {"a100", "b120", "b130"}},
      {"a hair above merges into the first", {{100, "a100"}}, {{100.0000001f, "b100"}}, {"a100"}},
      {"a hair below enters beside it", {{100, "a100"}}, {{99.99f, "b99"}}, {"b99", "a100"}},
      {"second without bins", {{100, "a100"}}, {}, {"a100"}},
      {"first without bins", {}, {{100, "b100"}}, {"b100"}},
  };
  for (const Case& c : cases) {
    ClMergeProjAnalysis merge;
    ClPanel* a = merge.Panels.AddNew();
    // The two markers share a name but have dyes 1 and 2, so the dye of the result tells whose
    // fields were kept.
    ClPanel* b = merge.Panels.AddNew();
    AddMarkerBins(*a, "D1", 1, c.first);
    AddMarkerBins(*b, "D1", 2, c.second);
    merge.SetMergedPanelName();
    merge.BuildMergedPanel();
    ClPanel* merged = merge.GetMergedPanel();
    EXPECT_EQ(merged->PanelName, "SuperPanel_Created by Allotrace");
    ASSERT_EQ(merged->Loci.GetCount(), 1) << c.what;
    EXPECT_EQ(Labels(*merged->Loci.GetAt(0)), c.expected) << c.what;
    EXPECT_EQ(merged->Loci.GetAt(0)->DyeIndex, 1) << c.what << ": the first project's marker fields stay";
    // Bins taken from either panel must point to the merged marker and not to the marker they came
    // from.
    for (const St_Allele* bin : merged->Loci.GetAt(0)->GetVector())
      EXPECT_EQ(bin->owner, merged->Loci.GetAt(0)) << c.what;
  }
}

TEST(MergeBins, MarkersJoinByExactNameAndNewOnesAreAppended) {
  ClMergeProjAnalysis merge;
  ClPanel* a = merge.Panels.AddNew();
  ClPanel* b = merge.Panels.AddNew();
  AddMarkerBins(*a, "D1", 0, {{100, "1"}});
  AddMarkerBins(*a, "D2", 1, {{200, "2"}});
  AddMarkerBins(*b, "d1", 0, {{101, "x"}});  // another case: another marker
  AddMarkerBins(*b, "D2", 1, {{201, "3"}});
  AddMarkerBins(*b, "D9", 2, {{300, "9"}});
  merge.BuildMergedPanel();
  // Markers of the first panel keep their places, and unmatched ones of the second follow in their
  // own order. D2 is found in both, so it appears once, with the bins of both.
  EXPECT_EQ(MarkerNames(*merge.GetMergedPanel()), (std::vector<std::string>{"D1", "D2", "d1", "D9"}));
  EXPECT_EQ(Labels(*merge.GetMergedPanel()->Loci.GetAt(1)), (std::vector<std::string>{"2", "3"}));
  // The copies are the merged panel's own.
  EXPECT_NE(merge.GetMergedPanel()->Loci.GetAt(3), b->Loci.GetAt(2));
  // The range of the joined D2 must reach past both bins, 200 from the first panel and 201 from
  // the second.
  float lower = 0, upper = 0;
  merge.GetMergedPanel()->Loci.GetAt(1)->GetBoundaries(lower, upper);
  EXPECT_LT(lower, 200.0f);
  EXPECT_GT(upper, 201.0f);
}

TEST_F(MergeFixture, GroupsNamesAndSampleOrder) {
  const std::string a = SaveProject(dir, "A", 3, 500, 0);
  const std::string b = SaveProject(dir, "B", 2, 500, 0);
  ASSERT_TRUE(merge.OpenProjects({a, b}));
  EXPECT_TRUE(fakes.messages.calls.empty());
  ASSERT_EQ(merge.Samples.GetCount(), 5);
  EXPECT_EQ(merge.Samples.TotalCount, 5);
  ASSERT_EQ(merge.Groups.size(), 2u);
  EXPECT_EQ(merge.Groups[0].Count, 3);
  EXPECT_EQ(merge.Groups[0].Name, "A.kfp");
  EXPECT_EQ(merge.Groups[1].Count, 2);
  EXPECT_EQ(merge.Groups[1].Name, "B.kfp");
  // A group's first sample follows the counts of the groups before it: 3 samples in A put the
  // first of B at index 3.
  EXPECT_EQ(merge.FirstSampleOf(1), 3);
  EXPECT_EQ(merge.Samples.GetAt(3)->GetFileName(), "B_0.fsa");
  EXPECT_EQ(merge.Samples.GetAt(4)->GetFileName(), "B_1.fsa");
  // Samples 0 to 2 belong to project 0 and samples 3 and 4 to project 1. ListPosition runs on
  // across the projects, while panel and size standard are those of the sample's own project.
  for (int i = 0; i < 5; ++i) {
    const int k = i < 3 ? 0 : 1;
    ClSample* s = merge.Samples.GetAt(i);
    EXPECT_EQ(s->ProjectIndex, k);
    EXPECT_EQ(s->ListPosition, i);
    EXPECT_EQ(s->ProjectPanel, merge.Panels.GetAt(k));
    EXPECT_EQ(s->SizeStandard, merge.SizeStandards.GetAt(k));
    EXPECT_EQ(s->SizingState.StandardDye, 3);
  }
  // The name is the full path of the first project, unlike Panel below, which each opened project
  // replaces.
  EXPECT_EQ(merge.GetName(), a);
  EXPECT_EQ(merge.GetProjectNames(), (std::vector<std::string>{"A.kfp", "B.kfp"}));
  EXPECT_EQ(merge.Panel.PanelName, "B_panel");  // the last project's
  EXPECT_EQ(merge.StandardDyes, (std::vector<int>{3, 3}));
  merge.SetMergedPanelName();
  merge.BuildMergedPanel();
  EXPECT_EQ(MarkerNames(*merge.GetMergedPanel()), (std::vector<std::string>{"M_A", "M_B"}));

  // After Reset the same object must open projects as if new: the name then comes from B, and none
  // of the five old samples is counted.
  merge.Reset();
  EXPECT_EQ(merge.Samples.GetCount(), 0);
  EXPECT_EQ(merge.Samples.TotalCount, 0);
  EXPECT_EQ(merge.GetMergedPanel()->Loci.GetCount(), 0);
  EXPECT_TRUE(merge.GetMergedPanel()->PanelName.empty());
  EXPECT_TRUE(merge.Groups.empty());
  EXPECT_EQ(merge.Panels.GetCount(), 0);
  EXPECT_EQ(merge.ProcOptions.GetCount(), 0);
  EXPECT_TRUE(merge.StandardDyes.empty());
  ASSERT_TRUE(merge.OpenProjects({b}));
  EXPECT_EQ(merge.Samples.GetCount(), 2);
  EXPECT_EQ(merge.GetName(), b);
}

TEST_F(MergeFixture, EachProjectKeepsItsOwnRawStart) {
  struct Case {
    int scans, start, expected;
  };
  // A start is used only when it lies before the last scan. With 300 scans the last index is 299,
  // so 299 and 400 both fall back to 0, while 40 and 120 of 500 are kept.
  const std::vector<Case> cases = {{500, 40, 40}, {500, 120, 120}, {300, 299, 0}, {300, 400, 0}};
  std::vector<std::string> paths;
  for (size_t i = 0; i < cases.size(); ++i)
    paths.push_back(SaveProject(dir, "P" + std::to_string(i), 1, cases[i].scans, cases[i].start));
  ASSERT_TRUE(merge.OpenProjects(paths));
  ASSERT_EQ(merge.Samples.GetCount(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    // Both begin at -1, which no case expects, so a call that leaves them unset fails the test.
    int32_t start = -1, end = -1;
    merge.Samples.GetAt(static_cast<int>(i))->GetDataRange(StageRaw, start, end);
    EXPECT_EQ(start, cases[i].expected) << "start " << cases[i].start << " of " << cases[i].scans;
    EXPECT_EQ(end, cases[i].scans - 1);
    // The stored option keeps the value from the file even where the sample's range fell back to
    // 0.
    EXPECT_EQ(merge.GetProcOptions(static_cast<int>(i))->ValidDataStart, cases[i].start);
  }
}

TEST_F(MergeFixture, RefusedHeaders) {
  const std::string good = SaveProject(dir, "Good", 2, 200, 0);
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  // Offset 0 holds the magic and offset 4 the version, two bytes with the low one first: 0x25,
  // 0x01 is 0x0125, or 293.
  const std::vector<Case> cases = {
      {"version 90", 4, {90, 0},
       "The project version of 'Bad.kfp' is too old and unsupported by this program!\n"
       "    To solve this problem, please contact Corvanthiles."},
      {"version 12", 4, {12, 0},
       "The project version of 'Bad.kfp' is too old and unsupported by this program!\n"
       "    To solve this problem, please contact Corvanthiles."},
      {"version 293", 4, {0x25, 0x01},
       "The project version of 'Bad.kfp' (293) is newer than this program reads!\n"
       "    To open it, use the program version that saved it or a later one."},
      {"bad magic", 0, {'X', 'Y', 'Z', 0}, "Bad.kfp is not a valid Fragment project file!"},
  };
  for (const Case& c : cases) {
    const std::string bad = SaveProject(dir, "Bad", 3, 200, 0);
    Patch(bad, c.offset, c.bytes);
    ClMergeProjAnalysis m;
    // The fake services outlive each case, so old messages are cleared to make the count of one
    // hold.
    fakes.messages.calls.clear();
    // The good file after the bad one shows that reading stops there: 2 samples and one group
    // remain, not 4 and two.
    EXPECT_FALSE(m.OpenProjects({good, bad, good})) << c.what;
    ASSERT_EQ(fakes.messages.calls.size(), 1u) << c.what;
    EXPECT_EQ(fakes.messages.calls[0].text, c.message) << c.what;
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kIconWarning);
    EXPECT_EQ(m.Samples.GetCount(), 2) << c.what << ": the first project stays merged";
    EXPECT_EQ(m.Groups.size(), 1u);
  }
  fakes.messages.calls.clear();
  EXPECT_FALSE(merge.OpenProjects({good, dir / "missing.kfp"}));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Fail to open project file!");
  EXPECT_EQ(merge.Samples.GetCount(), 2);
  EXPECT_EQ(merge.Samples.TotalCount, 2);  // the missing file counts nothing
}

TEST_F(MergeFixture, OldVersionsHaveTheirSamplesEnabledAgain) {
  struct Case {
    uint16_t version;
    bool disabled;
  };
  // The limit lies between 286 and 287: up to 286 a disabled sample comes back enabled, from 287
  // its state is kept. Version 91 is just above the refused 90.
  for (const Case c : {Case{286, false}, Case{91, false}, Case{287, true}}) {
    const std::string path = SaveProject(dir, "Old", 2, 200, 0, {"Old_1.fsa"});
    // Low byte first, so 286 (0x011E) is written as 0x1E, 0x01.
    Patch(path, 4, {uint8_t(c.version & 0xff), uint8_t(c.version >> 8)});
    ClMergeProjAnalysis m;
    ASSERT_TRUE(m.OpenProjects({path})) << c.version;
    ASSERT_EQ(m.Samples.GetCount(), 2);
    EXPECT_EQ(m.Samples.GetAt(1)->IsDisabled(), c.disabled) << c.version;
    EXPECT_FALSE(m.Samples.GetAt(0)->IsDisabled());
  }
}

TEST_F(MergeFixture, DamagedFileAddsNothingAndEarlierOnesStay) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  const std::string b = SaveProject(dir, "B", 3, 300, 0);
  const std::string c = SaveProject(dir, "C", 4, 300, 0);
  const std::string d = SaveProject(dir, "D", 1, 300, 0);
  std::vector<uint8_t> bytes = testsupport::ReadBytes(c);
  // Half the file keeps the header at its start, so the damage shows only when the contents are
  // read.
  bytes.resize(bytes.size() / 2);
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(c, bytes, error));
  EXPECT_FALSE(merge.OpenProjects({a, b, c, d}));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "C.kfp is not a valid Fragment project file!");
  // A and B give 2 + 3 samples. Nothing read from C before the failure may remain, and D is not
  // reached although it is intact.
  ASSERT_EQ(merge.Samples.GetCount(), 5);
  for (ClSample* s : merge.Samples.GetVector()) EXPECT_NE(s->GetFileName().substr(0, 2), "C_");
  EXPECT_EQ(merge.Groups.size(), 2u);
  // Panels and options must match the groups one to one, since they are looked up by project
  // index.
  EXPECT_EQ(merge.Panels.GetCount(), 2);
  EXPECT_EQ(merge.ProcOptions.GetCount(), 2);
  EXPECT_EQ(merge.GetProjectNames(), (std::vector<std::string>{"A.kfp", "B.kfp"}));
}
