// RecentProjects.cpp: the list of recently closed projects and its menu items.
#include "shell/headless/RecentProjects.h"

#include <algorithm>

#include "shell/headless/ProgramTexts.h"

void AddRecentProject(std::vector<std::string>& list, const std::string& path) {
  if (TrimText(path).empty()) return;
  auto same = std::find(list.begin(), list.end(), path);
  if (same != list.end())
    list.erase(same);
  else if (static_cast<int>(list.size()) >= kRecentProjectItems)
    list.erase(list.begin());
  list.push_back(path);
}

std::vector<St_RecentMenuItem> BuildRecentMenu(std::vector<std::string>& list) {
  std::vector<St_RecentMenuItem> items(kRecentProjectItems);
  const int n = std::min(static_cast<int>(list.size()), kRecentProjectItems);
  std::vector<std::string> kept;
  int removed = 0;
  for (int i = 0; i < n; ++i) {
    St_RecentMenuItem& item = items[static_cast<size_t>(n - 1 - i)];
    const std::string& entry = list[static_cast<size_t>(i)];
    if (TrimText(entry).empty()) {
      ++removed;
      continue;
    }
    item.visible = true;
    item.caption = std::to_string(n - i) + " " + entry;
    // The tag names the entry's place once the blank entries before it have gone.
    item.tag = i - removed;
    kept.push_back(entry);
  }
  kept.insert(kept.end(), list.begin() + n, list.end());
  list.swap(kept);
  return items;
}
