// FileNameGroupingTest.cpp: the grouping library through the run-time loader, on real file names.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/FileNameGrouping.h"
#include "testsupport/TestSupport.h"

namespace {

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(testsupport::DataPath(folder)))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FileNameGrouping, GroupsOnePlateIntoLaddersControlsAndSamples) {
  std::vector<std::string> names = FileNamesIn("osiris/identifiler-3100");
  ASSERT_EQ(names.size(), 11u);
  std::vector<St_GroupInfo> groups;
  std::string error;
  int r = GroupFileNames(names, groups, {"IMPSAMPLE", true, false}, error, QUILLGATHER_LIBRARY);
  ASSERT_EQ(r, 4) << error;
  ASSERT_EQ(groups.size(), names.size());

  // Kind of group (third value): 0 samples by stem, 1 allelic ladders, 2 controls.
  struct Row {
    const char* name;
    int kind;
  } rows[] = {
      {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", 1},
      {"Identifiler_LADDER.fsa", 1},
      {"artifact_spike_D2_FGA_B12_ID_LADDER2.fsa", 1},
      {"Negative_Control.fsa", 2},
      {"Positive_Control.fsa", 2},
      {"artifact_peaks_in_negative_E12_BLANK.fsa", 2},
      {"MIX05case2_victim.fsa", 0},
      {"artifact_Amel_imbalance_F04_C2_01-0801.fsa", 0},
      {"artifact_ILS_too_low_A06_OT05897.fsa", 0},
      {"artifact_mixture_G01_ESM7.fsa", 0},
      {"artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa", 0},
  };
  auto groupOf = [&](const char* name) {
    auto it = std::find(names.begin(), names.end(), name);
    return groups[static_cast<size_t>(it - names.begin())];
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_GroupInfo g = groupOf(row.name);
    EXPECT_GE(g.group, 0);
    EXPECT_LT(g.group, r);
    EXPECT_EQ(g.third, row.kind);
  }
  EXPECT_EQ(groupOf("Identifiler_LADDER.fsa").group, groupOf("A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa").group);
  EXPECT_EQ(groupOf("Negative_Control.fsa").group, groupOf("Positive_Control.fsa").group);
  EXPECT_EQ(groupOf("artifact_mixture_G01_ESM7.fsa").group, groupOf("artifact_ILS_too_low_A06_OT05897.fsa").group);
  EXPECT_NE(groupOf("MIX05case2_victim.fsa").group, groupOf("artifact_mixture_G01_ESM7.fsa").group);
  EXPECT_NE(groupOf("MIX05case2_victim.fsa").group, groupOf("Positive_Control.fsa").group);
}

TEST(FileNameGrouping, WellsRunNumbersAndFoldersDoNotSplitAGroup) {
  std::vector<std::string> names = FileNamesIn("binner-aflp");
  names.push_back("C:\\runs\\AFLP_H12_096_other.fsa");
  names.push_back("/data/plate2/AFLP-B01-7.fsa");
  std::vector<St_GroupInfo> groups;
  std::string error;
  ASSERT_EQ(GroupFileNames(names, groups, {}, error, QUILLGATHER_LIBRARY), 1) << error;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(groups[i].group, 0) << names[i];
    EXPECT_EQ(groups[i].second, static_cast<int>(i)) << names[i];
  }
}

TEST(FileNameGrouping, NothingToGroupChangesNothing) {
  struct Row {
    const char* name;
    std::vector<std::string> names;
  } rows[] = {
      {"no names", {}},
      {"only positions and numbers", {"A01_01.fsa", "B02-0002.fsa", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<St_GroupInfo> groups(row.names.size(), St_GroupInfo{3, 4, 5});
    std::string error;
    EXPECT_LT(GroupFileNames(row.names, groups, {}, error, QUILLGATHER_LIBRARY), 1);
    EXPECT_EQ(groups, std::vector<St_GroupInfo>(row.names.size(), St_GroupInfo{3, 4, 5}));
  }
}

TEST(FileNameGrouping, AMissingLibraryOrEntryIsReported) {
  struct Row {
    const char* name;
    std::string path;
    std::string error;
  } rows[] = {
      {"missing file", "/nonexistent/libQuillgather.so", "Failed to load DLL file '/nonexistent/libQuillgather.so'."},
      {"relative path is never searched", "libQuillgather.so", "Failed to load DLL file 'libQuillgather.so'."},
      {"library without the entry", NOENTRY_LIBRARY,
       std::string("Function entry cannot be found in '") + NOENTRY_LIBRARY + "'."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> names = {"Identifiler_LADDER.fsa"};
    std::vector<St_GroupInfo> groups(1);
    std::string error;
    EXPECT_EQ(GroupFileNames(names, groups, {}, error, row.path), 0);
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(groups[0], St_GroupInfo{});
  }
}
