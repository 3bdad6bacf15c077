// DataImportListTest.cpp: the data import dialog's list: shortened lines, duplicates, sorting,
// folder scans, removal, recent folders, pasted file lists and the grouping order.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/ClFragConfig.h"
#include "shell/headless/ClDataImportList.h"
#include "testsupport/TestSupport.h"

namespace {

// Six pixels a character, as the fixed test metrics measure.
int FixedWidth(const std::string& text) { return 6 * static_cast<int>(text.size()); }

std::vector<std::string> Names(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& p : paths) names.push_back(std::filesystem::path(p).filename().string());
  return names;
}

TEST(DataImportList, ShortenedLinesKeepTheFileNameAndTheFoldersThatFit) {
  // 29 characters, 174 pixels; "/..." with the tail grows by each folder: 111, 153, 177, 207
  // with the 15-pixel margin (the last tail starts after the leading "/").
  const std::string plate = "/home/lab/plates/run7/A01.fsa";
  struct Row {
    const char* name;
    std::string path;
    int width;
    std::string line;
  } rows[] = {
      {"fits with the margin", plate, 189, plate},
      {"one pixel short: every folder but the first", plate, 188, "/.../lab/plates/run7/A01.fsa"},
      {"two folders kept", plate, 160, "/.../plates/run7/A01.fsa"},
      {"one folder kept", plate, 150, "/.../run7/A01.fsa"},
      {"one folder kept when the first tail is just below the width", plate, 112, "/.../run7/A01.fsa"},
      {"only the file name when the first tail reaches the width", plate, 111, "/.../A01.fsa"},
      {"only the file name in a narrow list", plate, 40, "/.../A01.fsa"},
      {"a file at the root: nothing left to cut", "/A01.fsa", 10, "/A01.fsa"},
      {"a bare name has nothing to cut", "A01.fsa", 10, "A01.fsa"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClDataImportList::ShortenPath(row.path, row.width, FixedWidth), row.line);
  }
  EXPECT_EQ(ClDataImportList::ShortenPath(plate, 10, nullptr), plate) << "no measure, no cut";
}

TEST(DataImportList, AddingSortsByteWiseAndSkipsPathsListedUnderAnyCase) {
  ClDataImportList list;
  list.SetMeasure(FixedWidth, 100);
  list.AddFiles({"/d/b.fsa", "/d/B.fsa", "/d/a.fsa", "/d/A.FSA"}, true);
  // Upper case sorts first; "/d/b.fsa" and "/d/a.fsa" come after their other-case twins.
  EXPECT_EQ(list.FullPaths(), (std::vector<std::string>{"/d/A.FSA", "/d/B.fsa"}));
  struct Row {
    const char* name;
    const char* path;
    bool added;
  } rows[] = {
      {"the same path", "/d/A.FSA", false},
      {"the same path in other letters", "/D/a.fsa", false},
      {"another file", "/d/C.fsa", true},
      {"a longer name beginning alike", "/d/A.FSA.bak", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int before = list.Count();
    EXPECT_EQ(list.AddFile(row.path), row.added);
    EXPECT_EQ(list.Count(), before + (row.added ? 1 : 0));
    EXPECT_EQ(list.Lines().size(), list.FullPaths().size());
  }
  // Unsorted adds keep the given order.
  ClDataImportList plain;
  plain.AddFiles({"/z.fsa", "/a.fsa"}, false);
  EXPECT_EQ(plain.FullPaths(), (std::vector<std::string>{"/z.fsa", "/a.fsa"}));
  plain.AddFiles({}, true);
  EXPECT_EQ(plain.Count(), 2);
}

TEST(DataImportList, FolderScansTakeTheModesExtensionsOnly) {
  testsupport::TempDir dir;
  for (const char* name : {"a.FSA", "b.fsa", "c.ab1", "d.HID", "e.SMR", "f.KV1", "g.abi", "h.rsd", "i.ESD",
                           "j.scf", "k.SMD", "p.KVF", "q.kfp", "readme.txt", "noext"})
    testsupport::WriteText(dir / name, "x");
  std::filesystem::create_directory(dir / "sub.fsa");
  testsupport::WriteText(dir / "sub.fsa/inner.fsa", "x");
  std::filesystem::create_symlink(dir / "sub.fsa", dir / "link.fsa");
  std::filesystem::create_symlink(dir / "b.fsa", dir / "alias.fsa");

  struct Row {
    const char* name;
    bool projectList;
    std::vector<std::string> files;
  } rows[] = {
      {"data mode: no .AB1, .HID, .SMR or .KV1, no folders", false,
       {"a.FSA", "alias.fsa", "b.fsa", "g.abi", "h.rsd", "i.ESD", "j.scf", "k.SMD"}},
      {"project-list mode: project files only", true, {"p.KVF", "q.kfp"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClDataImportList list;
    if (row.projectList) list.SetProjectListMode();
    list.AddFolder(dir.Path());
    EXPECT_EQ(Names(list.FullPaths()), row.files);
    EXPECT_EQ(list.FullPaths().front(), dir / row.files.front());
    EXPECT_EQ(list.CurrentFolder, dir.Path());
  }
  ClDataImportList list;
  EXPECT_TRUE(list.ScanFolder(dir / "missing").empty());
}

TEST(DataImportList, RemovingSelectsTheLineThatTakesTheLowestRemovedPlace) {
  const std::vector<std::string> five = {"/a", "/b", "/c", "/d", "/e"};
  struct Row {
    const char* name;
    std::vector<std::string> start;
    std::vector<int> selected;
    bool removed;
    std::vector<std::string> left;
    int select;
  } rows[] = {
      {"the selected last line: the new last line", five, {4}, true, {"/a", "/b", "/c", "/d"}, 3},
      {"a middle line: the line after it", five, {2}, true, {"/a", "/b", "/d", "/e"}, 2},
      {"several lines: the lowest place", five, {3, 1}, true, {"/a", "/c", "/e"}, 1},
      {"the last two: the new last line", five, {3, 4}, true, {"/a", "/b", "/c"}, 2},
      {"every line: nothing to select", five, {0, 1, 2, 3, 4}, true, {}, -1},
      {"nothing selected", five, {}, false, five, -1},
      {"an empty list", {}, {0}, false, {}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClDataImportList list;
    list.AddFiles(row.start, false);
    int select = 99;
    EXPECT_EQ(list.RemoveLines(row.selected, select), row.removed);
    EXPECT_EQ(list.FullPaths(), row.left);
    EXPECT_EQ(list.Lines().size(), row.left.size());
    EXPECT_EQ(select, row.select);
  }
}

TEST(DataImportList, RecentFoldersHoldTheFourNewest) {
  using List = std::vector<std::string>;
  struct Row {
    const char* name;
    List start;
    std::string folder;
    List result;
  } rows[] = {
      {"a fifth pushes out the oldest", {"/1/", "/2/", "/3/", "/4/"}, "/5/", {"/2/", "/3/", "/4/", "/5/"}},
      {"a listed one moves to the newest place", {"/1/", "/2/", "/3/", "/4/"}, "/2/", {"/1/", "/3/", "/4/", "/2/"}},
      {"a short list grows", {"/1/"}, "/2/", {"/1/", "/2/"}},
      {"blanks around a folder are trimmed", {"/1/"}, "  /2/ ", {"/1/", "/2/"}},
      {"a blank folder is ignored", {"/1/"}, "   ", {"/1/"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    List list = row.start;
    ClDataImportList::AddRecentFolder(list, row.folder);
    EXPECT_EQ(list, row.result);
  }
}

TEST(DataImportList, OkHandsTheListOverAndRemembersItsFolder) {
  ClFragConfig config;
  config.RecentDir = {"/old/"};
  ClDataImportList list;
  list.DoGroup = true;
  list.AddFiles({"/plates/run7/b.fsa", "/plates/run7/a.fsa", "/plates/run8/c.fsa"}, false);
  list.Accept(config);
  EXPECT_EQ(list.ResultList, list.FullPaths());
  EXPECT_EQ(config.RecentDir, (std::vector<std::string>{"/old/", "/plates/run8/"}));
  EXPECT_TRUE(config.DoSampleGrouping);

  // Showing fills the list from what the caller left in the result list.
  list.ResultList = {"/x/y.fsa"};
  list.Refill();
  EXPECT_EQ(list.FullPaths(), (std::vector<std::string>{"/x/y.fsa"}));
}

TEST(DataImportList, PastedAddressesNameOnlyLocalRegularFiles) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "run one.fsa", "x");
  testsupport::WriteText(dir / "b.fsa", "x");
  std::filesystem::create_symlink(dir / "b.fsa", dir / "link.fsa");
  ASSERT_EQ(::mkfifo((dir / "pipe.fsa").c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string uri;
    std::string file;  // empty: dropped
  } rows[] = {
      {"a local file", "file://" + dir / "b.fsa", dir / "b.fsa"},
      {"this host named", "file://localhost" + dir / "b.fsa", dir / "b.fsa"},
      {"an escaped blank", "file://" + dir.Path() + "/run%20one.fsa", dir / "run one.fsa"},
      {"a link to a file", "file://" + dir / "link.fsa", dir / "link.fsa"},
      {"the scheme in capitals", "FILE://" + dir / "b.fsa", dir / "b.fsa"},
      {"another host", "file://lab-server" + dir / "b.fsa", ""},
      {"another scheme", "https://example.org" + dir / "b.fsa", ""},
      {"a missing file", "file://" + dir / "gone.fsa", ""},
      {"a folder", "file://" + dir.Path(), ""},
      {"a pipe", "file://" + dir / "pipe.fsa", ""},
      {"a device", "file:///dev/null", ""},
      {"an escaped NUL", "file://" + dir.Path() + "/b.fsa%00.txt", ""},
      {"a broken escape", "file://" + dir.Path() + "/b%2", ""},
      {"a query", "file://" + dir / "b.fsa" + "?x=1", ""},
      {"a plain path", dir / "b.fsa", ""},
      {"no path", "file://", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> files = ClDataImportList::LocalFilesFromUris({row.uri});
    if (row.file.empty())
      EXPECT_TRUE(files.empty()) << files.front();
    else
      EXPECT_EQ(files, std::vector<std::string>{row.file});
  }
}

TEST(DataImportList, DefaultFolderAndItsQuestion) {
  testsupport::ScopedHome home;
  struct Row {
    const char* name;
    std::string stored;
    std::string folder;
  } rows[] = {
      {"the Windows default means none chosen", "c:\\", home.Home()},
      {"empty", "", home.Home()},
      {"a chosen folder", "/data/plates", "/data/plates"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClDataImportList::DefaultFolder(row.stored), row.folder);
  }
  EXPECT_EQ(ClDataImportList::DefaultFolderQuestion("/data/plates"),
            "Default folder has been set to \"/data/plates\".\nWould you like to load the folder?");
  EXPECT_EQ(ClDataImportList::FolderOf("/data/plates/a.fsa"), "/data/plates/");
  EXPECT_EQ(ClDataImportList::FolderOf("a.fsa"), "");
}

TEST(DataImportList, GoesAfterComparesTheGroupNumbersInTurn) {
  struct Row {
    const char* name;
    St_GroupInfo a, b;
    bool after;
  } rows[] = {
      {"a later group", {1, 0, 0}, {0, 5, 5}, true},
      {"an earlier group", {0, 5, 5}, {1, 0, 0}, false},
      {"a later place in the group", {2, 3, 0}, {2, 1, 0}, true},
      {"an earlier place in the group", {2, 1, 0}, {2, 3, 0}, false},
      {"a later kind", {2, 1, 2}, {2, 1, 1}, true},
      {"the same numbers", {2, 1, 1}, {2, 1, 1}, false},
      {"an ungrouped file goes after no grouped one", {-1, -1, -1}, {0, 0, 0}, false},
      {"nor does a grouped file go after an ungrouped one", {0, 0, 0}, {-1, -1, -1}, false},
      {"an ungrouped first number leaves it to the second", {3, 2, 0}, {-1, 1, 0}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClDataImportList::GoesAfter(row.a, row.b), row.after);
  }
}

TEST(DataImportList, GroupSortOrdersByGroupThenPlace) {
  struct Row {
    const char* name;
    std::vector<St_GroupInfo> groups;
    std::vector<int> order;
  } rows[] = {
      {"two groups interleaved", {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}}, {2, 1, 0, 3}},
      {"already in order", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}},
      // An ungrouped file compares as neither before nor after: the sort leaves the files on
      // either side of it apart.
      {"an ungrouped file in the middle", {{1, 0, 0}, {0, 1, 0}, {-1, -1, -1}, {0, 0, 0}, {1, 1, 0}}, {3, 0, 2, 1, 4}},
      {"one file", {{4, 0, 0}}, {0}},
      {"none", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<St_ImportGroupRecord> items;
    for (size_t i = 0; i < row.groups.size(); ++i) items.push_back({"f" + std::to_string(i), row.groups[i]});
    EXPECT_EQ(ClDataImportList::SortByGroups(items), row.order);
    for (size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(items[i].name, "f" + std::to_string(row.order[i])) << "the records move with the order";
  }
}

TEST(DataImportList, GroupingReordersTheFilesByTheLibrarysGroups) {
  ClDataImportList list;
  list.GroupingLibrary = QUILLGATHER_LIBRARY;
  list.AddFiles({"/p/lib2_A02.fsa", "/p/Ladder_H01.fsa", "/p/lib1_A01.fsa", "/p/lib2_A03.fsa", "/p/ctrl_pc_B01.fsa"},
                false);
  std::string error;
  ASSERT_TRUE(list.Group(true, error)) << error;
  // Groups by first appearance: lib2 0, ladder 1, lib1 2, control 3.
  EXPECT_EQ(Names(list.FullPaths()), (std::vector<std::string>{"lib2_A02.fsa", "lib2_A03.fsa", "Ladder_H01.fsa",
                                                               "lib1_A01.fsa", "ctrl_pc_B01.fsa"}));
  ASSERT_TRUE(list.GroupsMatchList());
  EXPECT_EQ(list.GroupRecords[1].group, (St_GroupInfo{0, 1, 0}));
  EXPECT_EQ(list.GroupRecords[2].group, (St_GroupInfo{1, 0, 1}));
  EXPECT_EQ(list.GroupRecords[4].group, (St_GroupInfo{3, 0, 2}));

  // The records of the files that loaded, in list order.
  EXPECT_EQ(list.LoadedGroups({1, 0, 1, 0, 1}), (std::vector<St_GroupInfo>{{0, 0, 0}, {1, 0, 1}, {3, 0, 2}}));
  list.AddFile("/p/new_A04.fsa");
  EXPECT_FALSE(list.GroupsMatchList());
  EXPECT_TRUE(list.LoadedGroups({1, 1, 1, 1, 1, 1}).empty()) << "records of another list describe nothing";
  list.RemoveAll();
  EXPECT_TRUE(list.GroupRecords.empty());
}

TEST(DataImportList, AGroupingLibraryThatCannotBeHadChangesNothing) {
  struct Row {
    const char* name;
    std::string library;
    std::string error;
  } rows[] = {
      {"missing", "/nonexistent/libQuillgather.so", "Failed to load DLL file '/nonexistent/libQuillgather.so'."},
      {"a bare name is never searched for", "libQuillgather.so", "Failed to load DLL file 'libQuillgather.so'."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClDataImportList list;
    list.GroupingLibrary = row.library;
    list.AddFiles({"/p/b_A01.fsa", "/p/a_A02.fsa"}, false);
    std::string error;
    EXPECT_FALSE(list.Group(false, error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(Names(list.FullPaths()), (std::vector<std::string>{"b_A01.fsa", "a_A02.fsa"}));
    EXPECT_TRUE(list.GroupRecords.empty());
  }
}

TEST(DataImportList, GroupingIsRequestedOnlyInDataImportModeWithTheBoxChecked) {
  struct Row {
    uint8_t mode;
    bool box;
    bool requested;
  } rows[] = {{1, true, true}, {1, false, false}, {0, true, false}, {0, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.mode) + (row.box ? " checked" : " unchecked"));
    ClDataImportList list;
    list.SetModeFlag(row.mode);
    list.DoGroup = row.box;
    EXPECT_EQ(list.IsGroupingRequested(), row.requested);
  }
}

}  // namespace
