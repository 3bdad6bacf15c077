// St_RawFileGroup.h: one row of clustering input read from saved report files.
#pragma once

#include <string>
#include <vector>

struct St_RawFileGroup {
  std::vector<std::string> Values;  // in band-position order
  std::string Name;
};

inline int GetGroupCount(const std::vector<St_RawFileGroup>& groups) { return static_cast<int>(groups.size()); }
// i below the count; not checked.
inline const St_RawFileGroup& GetGroupAt(const std::vector<St_RawFileGroup>& groups, int i) {
  return groups[static_cast<size_t>(i)];
}
