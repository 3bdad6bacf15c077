// NameEditRules.h: the group name editor's rows and the names it returns, without widgets.
#pragma once

#include <string>
#include <vector>

// The form in which group and sample names travel through the clustering input.
inline const std::string GroupNameSuffix = ".fsa $ ";

// The editor's keys: the names, with the suffix in suffix mode. With no names there is still one
// empty row, as the key/value editor always shows one.
std::vector<std::string> NameEditKeys(const std::vector<std::string>& names, bool suffixMode);
// One name per row: the typed value, or the key where nothing was typed. In suffix mode a typed
// value loses at most one of ".fsa $ ", ".fsa", " $ " at its end (only when longer than it) and
// gets the suffix.
std::vector<std::string> NameEditResult(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                                        bool suffixMode);
