// name_widths.h: the measures that let a tree, list or pane open wide enough for its names, and
// the tool tips that show a name cut at the end in full.
#pragma once

#include <vector>

class QAbstractScrollArea;
class QFontMetrics;
class QSplitter;
class QTreeWidget;
class QWidget;

namespace ui {

// Widths the tree's shown nodes (all parents expanded) ask for: the indent of their depth, the
// icon, the text in the tree's font made bold (bold nodes must fit too) and the item margins.
std::vector<int> shownNodeWidths(const QTreeWidget& tree);
// What a view adds around its items: its frame and a vertical scroll bar.
int viewPadding(const QAbstractScrollArea& view);
// The width the screen the widget is on leaves for windows (the primary screen before the
// widget is placed).
int availableScreenWidth(const QWidget& widget);
// Every node's full text as its tool tip.
void setNodeToolTips(QTreeWidget& tree);
// Whether the user has dragged the splitter's handle since it was built; the first call starts
// watching it.
bool splitterDragged(QSplitter& splitter);
// Gives pane (a direct child of a splitter) width, the next pane giving or taking the
// difference, unless the user has dragged that splitter or it has not been laid out yet. False
// when nothing changed.
bool sizeSplitterPane(QWidget& pane, int width);

}  // namespace ui
