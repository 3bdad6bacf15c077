// RecentProjectsTest.cpp: the recent project list and its "Reopen Project" items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/headless/RecentProjects.h"

namespace {

using List = std::vector<std::string>;

TEST(AddRecentProject, NewestLastAtMostFour) {
  struct Row {
    const char* name;
    List before;
    const char* path;
    List after;
  } rows[] = {
      {"first entry", {}, "/p/a.KVF", {"/p/a.KVF"}},
      {"appended", {"/p/a.KVF"}, "/p/b.KVF", {"/p/a.KVF", "/p/b.KVF"}},
      {"a fifth pushes out the oldest", {"a", "b", "c", "d"}, "e", {"b", "c", "d", "e"}},
      {"reopening moves it to the newest", {"a", "b", "c", "d"}, "b", {"a", "c", "d", "b"}},
      {"reopening in a short list", {"a", "b"}, "a", {"b", "a"}},
      {"comparison is exact", {"a", "b", "c", "d"}, "B", {"b", "c", "d", "B"}},
      {"a blank path is not added", {"a"}, "  ", {"a"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    List list = row.before;
    AddRecentProject(list, row.path);
    EXPECT_EQ(list, row.after);
  }
}

TEST(BuildRecentMenu, NewestFirstNumberedFromOne) {
  List list = {"/p/old.KVF", "/p/mid.KVF", "/p/new.KVF"};
  const std::vector<St_RecentMenuItem> items = BuildRecentMenu(list);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].caption, "1 /p/new.KVF");
  EXPECT_EQ(items[0].tag, 2);
  EXPECT_EQ(items[1].caption, "2 /p/mid.KVF");
  EXPECT_EQ(items[2].caption, "3 /p/old.KVF");
  EXPECT_EQ(items[2].tag, 0);
  EXPECT_TRUE(items[2].visible);
  EXPECT_FALSE(items[3].visible);
}

// A blank entry is dropped from the list and its item hidden; the other items still name their
// entries by tag after the list has shrunk.
TEST(BuildRecentMenu, BlankEntriesAreRemovedAndTagsStayRight) {
  List list = {"/p/a.KVF", " ", "/p/c.KVF", "/p/d.KVF"};
  const std::vector<St_RecentMenuItem> items = BuildRecentMenu(list);
  EXPECT_EQ(list, (List{"/p/a.KVF", "/p/c.KVF", "/p/d.KVF"}));
  EXPECT_FALSE(items[2].visible);
  for (const St_RecentMenuItem& item : items) {
    if (!item.visible) continue;
    SCOPED_TRACE(item.caption);
    ASSERT_GE(item.tag, 0);
    ASSERT_LT(item.tag, static_cast<int>(list.size()));
    EXPECT_EQ(item.caption.substr(2), list[static_cast<size_t>(item.tag)]);
  }
  EXPECT_EQ(items[0].caption, "1 /p/d.KVF");
  EXPECT_EQ(items[3].caption, "4 /p/a.KVF");
}

TEST(BuildRecentMenu, EmptyListHidesEveryItem) {
  List list;
  for (const St_RecentMenuItem& item : BuildRecentMenu(list)) EXPECT_FALSE(item.visible);
}

}  // namespace
