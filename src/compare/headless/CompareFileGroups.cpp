// CompareFileGroups.cpp: the item list, the library call and the pairing by group.
#include "compare/headless/CompareFileGroups.h"

#include <vector>

#include "compare/headless/ClProjectCompare.h"
#include "model/ClSample.h"

// Rebuilds the pair list from the groups a library assigns to the file names. The present pairs
// are flattened into items, names and groups, which share one index, and that index leads from a
// returned group back to its sample. Only after a positive result is the list cleared and
// refilled, followed by the peak pairs and differences.
int RegroupByFileGroups(ClProjectCompare& compare, std::string& error, const std::string& libraryPath) {
  struct Item {
    ClSample* sample;
    int side;  // 0 = A, 1 = B
  };
  std::vector<Item> items;
  std::vector<std::string> names;
  std::vector<St_GroupInfo> groups;
  for (int i = 0; i < compare.GetCount(); ++i) {
    const St_SampleCompare* pair = compare.GetAt(i);
    ClSample* sides[2] = {pair->SampleA, pair->SampleB};
    for (int side = 0; side < 2; ++side) {
      if (!sides[side]) continue;
      items.push_back({sides[side], side});
      names.push_back(sides[side]->GetFileName());
      // The group goes in as -1, so a record the library leaves alone counts as ungrouped below.
      groups.push_back({i, side, -1});
    }
  }
  const int result = GroupFileNames(names, groups, {"PRJCOMP", true, false}, error, libraryPath);
  if (result <= 0) return result;

  // This deletes the pairs but not their samples, which belong to the projects, so the pointers in
  // items stay good.
  compare.Clear();
  std::vector<bool> taken(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    // A negative group is no group: two names the library could not place are no pair.
    if (taken[i] || items[i].side != 0 || items[i].sample->IsDisabled() || groups[i].group < 0) continue;
    for (size_t j = 0; j < items.size(); ++j) {
      // Each item is used once: with two A items and one B item in a group, the first A item gets
      // the partner and the second follows one-sided.
      if (taken[j] || j == i || items[j].side != 1 || items[j].sample->IsDisabled()) continue;
      if (groups[j].group != groups[i].group) continue;
      compare.Add(new St_SampleCompare(items[i].sample, items[j].sample, &compare.Settings));
      taken[i] = taken[j] = true;
      break;
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (taken[i]) continue;
    ClSample* s = items[i].sample;
    compare.Add(items[i].side == 0 ? new St_SampleCompare(s, nullptr, &compare.Settings)
                                   : new St_SampleCompare(nullptr, s, &compare.Settings));
  }
  compare.BuildAllPeakPairs();
  compare.RefreshDifferences();
  return result;
}
