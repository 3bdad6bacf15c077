// name_widths.h: the measures that let a tree, list or pane open wide enough for its names, and
// the tool tips that show a name cut at the end in full.
#pragma once

#include <QLabel>
#include <vector>

class QAbstractItemView;
class QAbstractScrollArea;
class QComboBox;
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
// From now on an item whose text the view shows cut gets its whole text as its tool tip (for
// views whose model has no tool tips of its own, such as the file choosers' lists).
void showCutItemsWhole(QAbstractItemView& view);
// A picker of names (panels, size standards): the closed box at least as wide as its longest
// name, up to maxWidth (a third of the screen for 0); the dropped list as wide as the longest
// name within the screen; every name and the chosen one as tool tips. Call after filling.
void fitComboToNames(QComboBox& box, int maxWidth = 0);
// Whether the user has dragged the splitter's handle since it was built; the first call starts
// watching it.
bool splitterDragged(QSplitter& splitter);
// Gives pane (a direct child of a splitter) width, the next pane giving or taking the
// difference, unless the user has dragged that splitter or it has not been laid out yet. False
// when nothing changed.
bool sizeSplitterPane(QWidget& pane, int width);

// A one-line label that cuts its text at the end ("...") when its room is narrower than the
// text, and then shows the whole text as its tool tip; text() stays the whole text. It asks for
// the text's width and can be squeezed to nothing.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  // The width the label asks for (its designed width); 0: the text's width.
  void setHintWidth(int width);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The text as it shows now.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int hintWidth_ = 0;
};

}  // namespace ui
