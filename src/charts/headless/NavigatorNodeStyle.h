// NavigatorNodeStyle.h: how a navigator tree node is drawn beyond its text and picture: bold
// ladders and samples on their own sub-panel, the ladder colour, the group number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ClTreeItem;

struct St_NavigatorNodeStyle {
  bool Bold = false;
  std::optional<uint32_t> TextColor;  // a class-library colour; none keeps the tree's own
  std::string GroupText;              // drawn at the row's left + 2, top + 1; empty for none
};

// The node text: the item's label ("LD: " for a ladder) before its caption.
std::string NavigatorNodeText(const ClTreeItem& item);

// Only sample nodes are styled. Bold: the project's ladder sample, or a sample whose panel is
// the sub-panel keyed by its own file name. Allelic ladders are blue, yellow while selected.
// With grouping, a sample in a group shows its group number + 1 as "%2d".
St_NavigatorNodeStyle NavigatorNodeStyle(const ClTreeItem& item, bool selected, bool grouping);

// The tree's sort of a step's children: the texts compared case-sensitively, negated unless
// ascending. Letters order alphabetically with the lower case first on a tie, as the desktop's
// string comparison does, and independently of the user's locale.
int CompareNodeTexts(const std::string& a, const std::string& b, bool ascending);
