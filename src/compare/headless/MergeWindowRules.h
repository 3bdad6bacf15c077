// MergeWindowRules.h: the merge window's rules without its widgets: the tree's sample pictures,
// the dye menu's choice and cycle, and the path a renamed sample takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DyeTable.h"

class ClSample;

// The window's own picture numbers.
namespace MergeImage {
constexpr int Project = 0;
constexpr int Disabled = 7;
constexpr int NoScore = 9;
constexpr int Good = 11;     // sizing quality level 2
constexpr int Middle = 13;   // level 1
constexpr int Poor = 15;     // level 0
constexpr int AllDyes = 17;  // the dye button with none or several dyes chosen
constexpr int FirstDye = 18; // + the dye index
}  // namespace MergeImage

// The dye menu serves every dye of the dye table.
inline constexpr int kMergeMaxDyes = kDyeCount;
inline constexpr int kMergeDyeFlags = 11;

// A sample node's picture; one further while its chart is shown (a disabled sample's stays).
int MergeTreeImage(const ClSample& sample, bool shown);
// A root node's text ending in the project extension (any case) names a project.
bool IsMergeProjectNodeText(const std::string& text);

// The dye count shared by every sample; none when they differ or there is no sample.
std::optional<int> CommonDyeCount(const std::vector<ClSample*>& samples);
// The dye chosen alone, or -1 (none or several).
int SoleChosenDye(const bool* chosen, int count);
// The button's picture: that dye's when one is chosen alone, else the all-dyes picture.
int DyeButtonImage(const bool* chosen, int count);
// The button's click: the dye after the one chosen alone, else dye 0, becomes the only choice.
void CycleDyeChoice(bool* chosen, int count);

// The new name with the old path's extension, without a folder ("S1" and "/p/a.fsa": "S1.fsa").
std::string RenamedSamplePath(const std::string& oldPath, const std::string& newName);
