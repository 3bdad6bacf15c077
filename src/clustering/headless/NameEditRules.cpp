// NameEditRules.cpp: keys and results of the group name editor.
#include "clustering/headless/NameEditRules.h"

namespace {
// Builds the editor's keys from group names and turns the edited values back into names.
// NameEditResult pairs keys and values by index and returns one name per key, so both lists must
// keep their row order.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

std::vector<std::string> NameEditKeys(const std::vector<std::string>& names, bool suffixMode) {
  std::vector<std::string> keys;
  for (const std::string& name : names) keys.push_back(suffixMode ? name + GroupNameSuffix : name);
  // Without names there is still one row, with an empty key.
  if (keys.empty()) keys.emplace_back();
  return keys;
}

std::vector<std::string> NameEditResult(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                                        bool suffixMode) {
  std::vector<std::string> names;
  for (size_t r = 0; r < keys.size(); ++r) {
    std::string value = r < values.size() ? values[r] : std::string();
    if (value.empty()) {
      // A missing or empty value keeps the key, which in suffix mode already carries the suffix
      // from NameEditKeys.
      names.push_back(keys[r]);
      continue;
    }
    if (!suffixMode) {
      names.push_back(value);
      continue;
    }
    // Only the first matching ending is removed, so the suffix added below is not doubled:
    // "Run1.fsa" becomes "Run1" plus the suffix. A value that is nothing but an ending is kept
    // whole.
    for (const std::string& end : {GroupNameSuffix, std::string(".fsa"), std::string(" $ ")})
      if (value.size() > end.size() && EndsWith(value, end)) {
        value.resize(value.size() - end.size());
        break;
      }
    names.push_back(value + GroupNameSuffix);
  }
  return names;
}
