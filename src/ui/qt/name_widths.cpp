// name_widths.cpp: measuring shown names, the screen's room and splitter panes.
#include "ui/qt/name_widths.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>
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

namespace {

class CutItemTips : public QObject {
 public:
  explicit CutItemTips(QAbstractItemView& view) : QObject(&view), view_(view), viewport_(view.viewport()) {}

 protected:
  // The viewport is kept from the start: it outlives the view's own destructor and still sends
  // events then, when the view may no longer be asked for anything.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != viewport_ || event->type() != QEvent::ToolTip) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view_.indexAt(help->pos());
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = view_.visualRect(index);
    int room = cell.width() - 2 * (view_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view_) + 1);
    if (!index.data(Qt::DecorationRole).isNull()) {
      const int icon = view_.iconSize().isValid() ? view_.iconSize().width()
                                                  : view_.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view_);
      room -= icon + 4;
    }
    if (view_.fontMetrics().horizontalAdvance(text) > room)
      QToolTip::showText(help->globalPos(), text, view_.viewport(), cell);
    else
      QToolTip::hideText();
    return true;
  }

 private:
  QAbstractItemView& view_;
  const QObject* viewport_;
};

}  // namespace

void showCutItemsWhole(QAbstractItemView& view) {
  if (view.property("ui.cutItemTips").toBool()) return;
  view.setProperty("ui.cutItemTips", true);
  view.viewport()->installEventFilter(new CutItemTips(view));
}

void fitComboToNames(QComboBox& box, int maxWidth) {
  const QFontMetrics metrics(box.font());
  int widest = 0;
  for (int i = 0; i < box.count(); ++i) {
    widest = std::max(widest, metrics.horizontalAdvance(box.itemText(i)));
    box.setItemData(i, box.itemText(i), Qt::ToolTipRole);
  }
  // The closed box: its text, the arrow and the frame, as the style measures them. The
  // designed width is the least it takes; a width it was given before is kept.
  if (!box.property("ui.designedWidth").isValid()) box.setProperty("ui.designedWidth", box.minimumWidth());
  const int designed = box.property("ui.designedWidth").toInt();
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  const int wanted =
      box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), &box).width();
  const int screen = availableScreenWidth(box);
  const int cap = std::max(designed, maxWidth > 0 ? maxWidth : screen / 3);
  box.setMinimumWidth(std::clamp(wanted, designed, cap));
  // The dropped list shows every name whole: the list's frame, a scroll bar and item margins.
  QAbstractItemView* list = box.view();
  const int listWidth = widest + 2 * list->frameWidth() +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 16;
  list->setMinimumWidth(std::min(listWidth, screen * 9 / 10));
  box.setToolTip(box.currentText());
  if (!box.property("ui.tipFollows").toBool()) {
    box.setProperty("ui.tipFollows", true);
    QObject::connect(&box, &QComboBox::currentTextChanged, &box, [b = &box](const QString& text) { b->setToolTip(text); });
  }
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

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

void ElidedLabel::setHintWidth(int width) {
  hintWidth_ = width;
  updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
  const QSize text = QLabel::sizeHint();
  return hintWidth_ > 0 ? QSize(hintWidth_, text.height()) : text;
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QString ElidedLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  update();
}

bool ElidedLabel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // A tool tip the owner set wins; otherwise the whole text, when it is cut.
    if (!toolTip().isEmpty()) return QLabel::event(event);
    if (shownText() != text())
      QToolTip::showText(help->globalPos(), text(), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QLabel::event(event);
}

}  // namespace ui
