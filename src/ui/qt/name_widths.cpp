// name_widths.cpp: measuring shown names, the screen's room and splitter panes.
#include "ui/qt/name_widths.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace ui {

std::vector<int> shownNodeWidths(const QTreeWidget& tree) {
  std::vector<int> widths;
  QFont bold = tree.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int icon = tree.iconSize().width() > 0 ? tree.iconSize().width() + 4 : 0;
  // The style's margins around an item's text, both sides.
  const int margins = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1) + 4;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
    const QTreeWidgetItem* node = *it;
    int depth = tree.rootIsDecorated() ? 1 : 0;
    bool shown = !node->isHidden();
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) {
      ++depth;
      shown = shown && p->isExpanded();
    }
    if (!shown) continue;
    const bool hasIcon = !node->icon(0).isNull();
    widths.push_back(depth * tree.indentation() + (hasIcon ? icon : 0) + metrics.horizontalAdvance(node->text(0)) + margins);
  }
  return widths;
}

int viewPadding(const QAbstractScrollArea& view) {
  return 2 * view.frameWidth() + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
}

int availableScreenWidth(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() : 1024;
}

void setNodeToolTips(QTreeWidget& tree) {
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) (*it)->setToolTip(0, (*it)->text(0));
}

bool splitterDragged(QSplitter& splitter) {
  if (!splitter.property("ui.dragWatched").toBool()) {
    splitter.setProperty("ui.dragWatched", true);
    // Only the handle moves the splitter with this signal; setSizes does not raise it.
    QObject::connect(&splitter, &QSplitter::splitterMoved, &splitter,
                     [s = &splitter] { s->setProperty("ui.dragged", true); });
  }
  return splitter.property("ui.dragged").toBool();
}

bool sizeSplitterPane(QWidget& pane, int width) {
  auto* splitter = qobject_cast<QSplitter*>(pane.parentWidget());
  if (!splitter || splitterDragged(*splitter)) return false;
  const int index = splitter->indexOf(&pane);
  QList<int> sizes = splitter->sizes();
  if (index < 0 || index >= sizes.size() || sizes[index] == width) return false;
  // A pane not laid out yet reports 0: the room is the splitter's own length less its handles.
  int room = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
  room -= splitter->handleWidth() * int(sizes.size() - 1);
  int others = 0;
  for (int i = 0; i < int(sizes.size()); ++i)
    if (i != index) others += sizes[i];
  room = std::max(room, others + sizes[index]);
  if (room <= 0) return false;  // not laid out at all: the fit waits for the show
  const int other = index + 1 < int(sizes.size()) ? index + 1 : index - 1;
  if (other >= 0) sizes[other] = std::max(1, room - width - (others - sizes[other]));
  sizes[index] = width;
  splitter->setSizes(sizes);
  return true;
}

}  // namespace ui
