// RecentProjects.h: the list of recently closed projects (oldest first, at most four) and the
// four "Reopen Project" menu items built from it.
#pragma once

#include <string>
#include <vector>

inline constexpr int kRecentProjectItems = 4;

// Adds path as the newest entry: an equal entry (exact comparison) moves to the end; with four
// entries and none equal, the oldest goes. A path that is blank after trimming is not added.
void AddRecentProject(std::vector<std::string>& list, const std::string& path);

// One "Reopen Project" item.
struct St_RecentMenuItem {
  bool visible = false;
  std::string caption;  // "<number> <path>", numbered from 1 for the newest
  int tag = -1;         // the entry's index in the list
};

// The four items, newest entry first. Entries that are blank after trimming are removed from the
// list (their items stay hidden); items without an entry are hidden.
std::vector<St_RecentMenuItem> BuildRecentMenu(std::vector<std::string>& list);
