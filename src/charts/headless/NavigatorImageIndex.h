// NavigatorImageIndex.h: which of the navigator tree's 17 pictures a node shows.
#pragma once

class ClTreeItem;

// Indexes into the tree's image list.
namespace NavigatorImage {
constexpr int Root = 0;           // a globe in a window
constexpr int ClosedFolder = 1;   // a step branch
constexpr int OpenFolder = 2;
constexpr int WhitePage = 3;      // first step, or a state outside the table; +1 with a tick
constexpr int GreenPage = 5;      // score 92 or more
constexpr int YellowPage = 7;     // score 85 to 91
constexpr int RedPage = 9;        // below 85 or no score
constexpr int BlueTick = 11;      // in the list, not used
constexpr int Disabled = 12;      // a red prohibition sign; no shown variant
constexpr int LadderTickFirst = 13;  // four blue-tick pages marked "LD", not used
constexpr int Count = 17;
}  // namespace NavigatorImage

// The picture of a node by its tree item: the root, a step branch (the open folder while it is
// expanded), or a sample page by its state, one further (the ticked page) while its chart is
// shown. Null (the "Untitled" node without an item) gives the root's picture.
int NavigatorImageIndex(const ClTreeItem* item, bool expanded);
// The picture of a selected node: a closed step branch shows the open folder, everything else
// its own picture.
int NavigatorSelectedImageIndex(const ClTreeItem* item, bool expanded);
