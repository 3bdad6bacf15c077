// ClSampleArrayOrderTest.cpp: the sample order, group records and grouping by file name.
#include <gtest/gtest.h>

#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "testsupport/TestSupport.h"
#include "model/ClSampleArray.h"

namespace {

// Restores the sort settings a test changes.
struct SortSettings {
  // FragConfig is global, so its values are saved on construction and put back by the destructor,
  // which also runs when an ASSERT leaves the test early. Restore can be called midway as well.
  SortSettings() { Save(); }
  ~SortSettings() { Restore(); }
  void Save() {
    o1 = FragConfig.Order1, o2 = FragConfig.Order2, o3 = FragConfig.Order3;
    asc = FragConfig.IsAcsend, cs = FragConfig.IsCaseSensitive, dis = FragConfig.IsDisabledToBottom;
    byGroup = FragConfig.IsOrderByGroup, ign = FragConfig.IsIgnorSeparators, grouping = FragConfig.DoSampleGrouping;
  }
  void Restore() const {
    FragConfig.Order1 = o1, FragConfig.Order2 = o2, FragConfig.Order3 = o3;
    FragConfig.IsAcsend = asc, FragConfig.IsCaseSensitive = cs, FragConfig.IsDisabledToBottom = dis;
    FragConfig.IsOrderByGroup = byGroup, FragConfig.IsIgnorSeparators = ign, FragConfig.DoSampleGrouping = grouping;
  }
  int8_t o1, o2, o3;
  bool asc, cs, dis, byGroup, ign, grouping;
};

// A group of -1 means ungrouped.
ClSample* Add(ClSampleArray& a, const std::string& path, int group = -1, const std::string& well = "",
              int16_t quality = 0, bool disabled = false) {
  ClSample* s = a.AddNew();
  s->FilePath = path;
  s->GroupInfo.group = group;
  s->Info.Well = well;
  s->SizingState.Quality = quality;
  s->SizingState.Disabled = disabled ? 1 : 0;
  return s;
}

std::vector<std::string> Names(const ClSampleArray& a) {
  std::vector<std::string> out;
  for (ClSample* s : a.GetVector()) out.push_back(s->GetFileName());
  return out;
}

}  // namespace

TEST(SampleOrder, Criteria) {
  SortSettings keep;
  struct Row {
    const char* name;
    int8_t order1;
    bool ascending, grouping, caseSensitive, ignoreSeparators;
    std::vector<std::string> expected;
  } rows[] = {
      {"groups ascending, ungrouped last", 0, true, true, false, true, {"g0.fsa", "g2.fsa", "none.fsa"}},
      {"groups descending reverses all", 0, false, true, false, true, {"none.fsa", "g2.fsa", "g0.fsa"}},
  };
  // Order1 is 0 in both rows, which leaves the group to decide. Ascending puts group -1 last
  // although it is the smallest number; descending is the full reverse, so the ungrouped sample
  // leads.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FragConfig.Order1 = row.order1, FragConfig.Order2 = 0, FragConfig.Order3 = 0;
    FragConfig.IsAcsend = row.ascending;
    FragConfig.DoSampleGrouping = row.grouping;
    FragConfig.IsOrderByGroup = true;
    ClSampleArray a;
    Add(a, "g2.fsa", 2);
    Add(a, "none.fsa", -1);
    Add(a, "g0.fsa", 0);
    a.SortSamples();
    EXPECT_EQ(Names(a), row.expected);
    for (int i = 0; i < a.GetCount(); ++i) EXPECT_EQ(a.GetAt(i)->ListPosition, i);
  }

  // Back to the settings found at the start, so the checks below run with the ascending flag found
  // there and not the false left by the last row.
  keep.Restore();
  FragConfig.DoSampleGrouping = false;
  FragConfig.Order1 = 3, FragConfig.Order2 = 0, FragConfig.Order3 = 0;
  ClSampleArray wells;
  Add(wells, "x.fsa", -1, "A10");
  Add(wells, "y.fsa", -1, "A9");
  Add(wells, "z.fsa", -1, "");
  // Wells compare by number, not character by character: A9 comes before A10, where plain text
  // order would put A10 first. An empty well sorts ahead of both.
  wells.SortSamples();
  EXPECT_EQ(Names(wells), (std::vector<std::string>{"z.fsa", "y.fsa", "x.fsa"}));
  ClSample a9, lower;
  a9.Info.Well = "A9";
  lower.Info.Well = "a9";
  FragConfig.IsCaseSensitive = false;
  EXPECT_EQ(CompareSamples(a9, lower), 0);
  FragConfig.IsCaseSensitive = true;
  EXPECT_NE(CompareSamples(a9, lower), 0);

  FragConfig.Order1 = 1;
  FragConfig.IsCaseSensitive = false;
  FragConfig.IsIgnorSeparators = true;
  ClSample p, q;
  p.FilePath = "A_B-1.fsa";
  q.FilePath = "ab1fsa";
  // With separators and case ignored, A_B-1.fsa loses '_', '-' and '.' and becomes ab1fsa, equal
  // to the second name.
  EXPECT_EQ(CompareSamples(p, q), 0);
  FragConfig.IsIgnorSeparators = false;
  EXPECT_NE(CompareSamples(p, q), 0);

  FragConfig.Order1 = 4;
  FragConfig.IsDisabledToBottom = true;
  ClSampleArray scores;
  // The disabled sample has the lowest score, 10, and would lead an ascending list;
  // IsDisabledToBottom puts it after 99.
  Add(scores, "off.fsa", -1, "", 10, true);
  Add(scores, "high.fsa", -1, "", 99);
  Add(scores, "low.fsa", -1, "", 50);
  scores.SortSamples();
  EXPECT_EQ(Names(scores), (std::vector<std::string>{"low.fsa", "high.fsa", "off.fsa"}));
}

// Records are matched to samples by position, so their count must equal the sample count. A
// refusal changes nothing: after one record is offered for two samples, sample 0 still has its
// default group.
TEST(SampleOrder, ApplyGroupInfoNeedsOneRecordPerSample) {
  ClSampleArray a;
  Add(a, "a.fsa");
  Add(a, "b.fsa");
  St_GroupInfo g0{0, 1, 2}, g1{1, 0, 0};
  const St_GroupInfo* one[] = {&g0};
  EXPECT_FALSE(a.ApplyGroupInfo(one, 1));
  EXPECT_EQ(a.GetAt(0)->GroupInfo, St_GroupInfo{});
  const St_GroupInfo* two[] = {&g0, &g1};
  EXPECT_TRUE(a.ApplyGroupInfo(two, 2));
  EXPECT_EQ(a.GetAt(1)->GroupInfo, g1);
}

TEST(SampleOrder, GroupByFileNameThroughTheLibrary) {
  SortSettings keep;
  FragConfig.DoSampleGrouping = true;
  FragConfig.IsOrderByGroup = true;
  FragConfig.IsAcsend = true;
  FragConfig.Order1 = 1;
  ClSampleArray a;
  Add(a, "/p/Sample_A01.fsa");
  Add(a, "/p/Ladder_B01.fsa");
  Add(a, "/p/Sample_C01.fsa");
  // Grouping also sorts, as no SortSamples call follows. Sample_C01 moves next to Sample_A01, and
  // group 0 stands ahead of group 1 although 'Ladder' comes before 'Sample' by name.
  ASSERT_TRUE(a.GroupByFileName(false, QUILLGATHER_LIBRARY));
  EXPECT_EQ(Names(a), (std::vector<std::string>{"Sample_A01.fsa", "Sample_C01.fsa", "Ladder_B01.fsa"}));
  EXPECT_EQ(a.GetAt(0)->GroupInfo.group, 0);
  EXPECT_EQ(a.GetAt(2)->GroupInfo.group, 1);

  ClSampleArray empty;
  EXPECT_FALSE(empty.GroupByFileName(false, QUILLGATHER_LIBRARY));
  EXPECT_FALSE(a.GroupByFileName(false, NOENTRY_LIBRARY));
  EXPECT_EQ(a.GetAt(0)->GroupInfo.group, 0);  // unchanged

  // A missing library is written to the log under "Error", and nothing changes.
  testsupport::ScopedHome home;
  // Dropped after the home has changed, so that the manager made for the next message starts with
  // the scoped home.
  ClLogManager::Destroy();
  EXPECT_FALSE(a.GroupByFileName(false, "/nonexistent/libQuillgather.so"));
  ClLogManager::Destroy();
  std::string log = testsupport::ReadText(ClLogManager::LogFilePath());
  EXPECT_NE(log.find(" -- Error -- Failed to load DLL file '/nonexistent/libQuillgather.so'."), std::string::npos) << log;
  EXPECT_EQ(a.GetAt(0)->GroupInfo.group, 0);
}
