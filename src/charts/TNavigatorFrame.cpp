// TNavigatorFrame.cpp: the navigator tree widget, its images, drawing, keys, links and popup.
#include "charts/TNavigatorFrame.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "charts/NavigatorImages.h"
#include "charts/TSearchFileDialog.h"
#include "charts/headless/NavigatorImageIndex.h"
#include "charts/headless/NavigatorNodeStyle.h"
#include "model/ClSample.h"
#include "model/ClTreeItem.h"
#include "ui/core/app_message.h"
#include "ui/core/color.h"
#include "ui/core/fit_width.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

namespace {

// Shows the item tree of a ClNavigatable and passes the user's keys, page links, double clicks and
// selections to actions_. RebuildTree asks the navigator for a copied tree, and AddNode makes a
// node for each copy, storing in it a pointer to the navigator's own item. The navigator can
// rebuild its tree while nodes still hold old pointers, so a stored pointer is first looked up in
// the live tree, by IsLive or LiveItems, and only then read. Changes come back through
// OnItemChanged to ItemChanged, which refreshes the nodes in place.
constexpr int kItemRole = Qt::UserRole + 1;
// The image numbers are stored beside the icon because a QIcon cannot tell which images it was
// made from; ImageIndexOf and SelectedImageIndexOf read them back.
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kSelectedImageRole = Qt::UserRole + 3;

// Returns 0 for a key the frame has no use for, which keyPressEvent then leaves to the tree.
// Return and the keypad's Enter become one code.
int VkOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return ui::Vk::Prior;
    case Qt::Key_PageDown: return ui::Vk::Next;
    case Qt::Key_End: return ui::Vk::End;
    case Qt::Key_Home: return ui::Vk::Home;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ui::Vk::Return;
    default: return 0;
  }
}

int ModsOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ui::Mod::Shift;
  if (modifiers & Qt::AltModifier) shift |= ui::Mod::Alt;
  if (modifiers & Qt::ControlModifier) shift |= ui::Mod::Ctrl;
  return shift;
}

// The pointer comes back unchecked and may belong to an item that is gone. Compare it, but do not
// read through it before it was found in the live tree.
void* StoredItem(const QTreeWidgetItem* node) { return node ? node->data(0, kItemRole).value<void*>() : nullptr; }

// The tree: keys to the frame's key handler, a right press selecting first, the popup, and the
// group numbers drawn over each sample row.
class NavigatorTreeWidget : public QTreeWidget {
 public:
  explicit NavigatorTreeWidget(TNavigatorFrame* frame) : QTreeWidget(frame), frame_(frame) {}
  QTreeWidgetItem* NodeOf(const QModelIndex& index) const { return itemFromIndex(index); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int vk = VkOf(event->key());
    if (vk) {
      int key = vk;
      frame_->TreeViewKeyDown(this, key, ModsOf(event->modifiers()));
      // The handler reports a used key by setting it to 0; another key goes on to the tree, so an
      // unused Page Up still scrolls. Return is tested separately because TreeViewKeyDown acts on
      // it without clearing it.
      if (key == 0 || vk == ui::Vk::Return) {
        event->accept();
        return;
      }
    }
    QTreeWidget::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Selecting comes before the popup opens, so its entries act on the row under the pointer and
    // not on the row selected earlier.
    if (event->button() == Qt::RightButton) frame_->TreeViewMouseDown(itemAt(event->position().toPoint()), true);
    QTreeWidget::mousePressEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    // popup, never exec: no nested event loop.
    frame_->PopupMenu1->popup(event->globalPos());
    event->accept();
  }
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base draws first, as the number would otherwise be painted over by the row.
    QTreeWidget::drawRow(painter, option, index);
    ClNavigatable* navigator = frame_->Navigator();
    // The item is looked up in the live tree at each drawing, so a repaint between a change of the
    // navigator's tree and the rebuild finds null for a vanished item.
    const ClTreeItem* item = frame_->ItemOf(NodeOf(index));
    if (!navigator || !item || item->Level != 2 || !navigator->IsSampleGrouping()) return;
    const St_NavigatorNodeStyle style = NavigatorNodeStyle(*item, false, true);
    if (style.GroupText.empty()) return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    // The number goes into the empty indent left of the sample's icon. With the indentation of 19
    // set by the frame the box is 38 pixels wide, the indent of a node two levels down in a tree
    // with an undecorated root.
    const QRect rect(option.rect.left() + 2, option.rect.top() + 1, indentation() * 2, option.rect.height());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, ui::toQString(style.GroupText));
    painter->restore();
  }

 private:
  TNavigatorFrame* frame_;
};

// Bold ladders and own sub-panels, the ladder colour (yellow while selected).
class NavigatorNodeDelegate : public QStyledItemDelegate {
 public:
  NavigatorNodeDelegate(TNavigatorFrame* frame, NavigatorTreeWidget* tree)
      : QStyledItemDelegate(tree), frame_(frame), tree_(tree) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base fills the option from the node first; done later, it would overwrite the font and
    // colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    const ClTreeItem* item = frame_->ItemOf(tree_->NodeOf(index));
    if (!item) return;
    const bool selected = option->state & QStyle::State_Selected;
    const St_NavigatorNodeStyle style = NavigatorNodeStyle(*item, selected, false);
    if (style.Bold) option->font.setBold(true);
    if (style.TextColor) {
      const QColor color = ui::toQColor(ui::Color::fromTColor(*style.TextColor));
      // A selected row is drawn with HighlightedText and others with Text, and the Inactive group
      // applies while the window is not active, so the colour is set for each of these cases.
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        option->palette.setColor(group, QPalette::Text, color);
        option->palette.setColor(group, QPalette::HighlightedText, color);
      }
    }
  }

 private:
  TNavigatorFrame* frame_;
  NavigatorTreeWidget* tree_;
};

// "Page Up" / "Page Down": blue, underlined, the hand cursor; a click reports the modifiers
// held at that moment.
class NavigatorLinkLabel : public QLabel {
 public:
  NavigatorLinkLabel(const QString& text, QWidget* parent, std::function<void(Qt::KeyboardModifiers)> onClick)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    QFont font = this->font();
    font.setUnderline(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(ui::tc::clBlue)));
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release must still be inside the label: pressing and then dragging off cancels the
    // click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_(event->modifiers());
    QLabel::mouseReleaseEvent(event);
  }

 private:
  std::function<void(Qt::KeyboardModifiers)> onClick_;
};

}  // namespace

// Builds the tree, the link bar and the popup, connects them and ends with RebuildTree. That call
// needs TreeView and Panel1, because FitToNames measures both.
TNavigatorFrame::TNavigatorFrame(QWidget* owner) : QFrame(owner) {
  setObjectName("NavigatorFrame1");
  auto* tree = new NavigatorTreeWidget(this);
  TreeView = tree;
  TreeView->setObjectName("TreeView");
  TreeView->setHeaderHidden(true);
  TreeView->setColumnCount(1);
  // The pane opens as wide as the names (FitToNames); a name wider than the screen allows is
  // cut at its end and read whole in its tool tip.
  TreeView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  TreeView->setTextElideMode(Qt::ElideRight);
  TreeView->setRootIsDecorated(false);
  TreeView->setIndentation(19);
  TreeView->setIconSize(QSize(16, 16));
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeView->setItemDelegate(new NavigatorNodeDelegate(this, tree));
  // This policy makes Qt call contextMenuEvent, where the tree opens PopupMenu1.
  TreeView->setContextMenuPolicy(Qt::DefaultContextMenu);
  // The selection stays visible while the tree has no focus.
  QPalette palette = TreeView->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  TreeView->setPalette(palette);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(27);
  auto* links = new QHBoxLayout(Panel1);
  links->setContentsMargins(8, 0, 8, 0);
  // Makes the click handler of one link, with its key bound in. A link acts as if the key had been
  // pressed in the tree, but passes on Ctrl alone, while real key presses also carry Shift and
  // Alt.
  auto page = [this](int vk) {
    return [this, vk](Qt::KeyboardModifiers modifiers) {
      int key = vk;
      TreeViewKeyDown(nullptr, key, (modifiers & Qt::ControlModifier) ? ui::Mod::Ctrl : 0);
    };
  };
  lbPageUp = new NavigatorLinkLabel("Page Up", Panel1, page(ui::Vk::Prior));
  lbPageUp->setObjectName("lbPageUp");
  lbPageDown = new NavigatorLinkLabel("Page Down", Panel1, page(ui::Vk::Next));
  lbPageDown->setObjectName("lbPageDown");
  links->addWidget(lbPageUp);
  links->addStretch(1);
  links->addWidget(lbPageDown);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TreeView, 1);
  layout->addWidget(Panel1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // The handler gets its own action as the sender, which lets two entries share one handler:
  // Ascend and Descend both go to miSortAscendClick and are told apart there.
  auto entry = [this](QMenu* menu, const char* name, const char* caption, void (TNavigatorFrame::*handler)(QObject*)) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    return action;
  };
  miSelectPage = entry(PopupMenu1, "miSelectPage", "Select &Page", &TNavigatorFrame::miSelectPageClick);
  miSelectNextGroup = entry(PopupMenu1, "miSelectNextGroup", "Select Next Group", &TNavigatorFrame::miSelectNextGroupClick);
  miSelectAll = entry(PopupMenu1, "miSelectAll", "Select &Max", &TNavigatorFrame::miSelectAllClick);
  miUnselectAll = entry(PopupMenu1, "miUnselectAll", "&De-select All", &TNavigatorFrame::miUnselectAllClick);
  N1 = PopupMenu1->addSeparator();
  miPositiveControl = entry(PopupMenu1, "miPositiveControl", "Save as Positive Control Genotypes",
                            &TNavigatorFrame::miPositiveControlClick);
  N2 = PopupMenu1->addSeparator();
  QMenu* sortMenu = PopupMenu1->addMenu("Sort");
  // The submenu's own action stands for the whole submenu, so hiding or disabling miSort covers
  // both entries inside it.
  miSort = sortMenu->menuAction();
  miSort->setObjectName("miSort");
  miSortAscend = entry(sortMenu, "miSortAscend", "Ascend", &TNavigatorFrame::miSortAscendClick);
  miSortDescend = entry(sortMenu, "miSortDescend", "Descend", &TNavigatorFrame::miSortAscendClick);
  miSearchFile = entry(PopupMenu1, "miSearchFile", "Search File", &TNavigatorFrame::miSearchFileClick);
  miSearchFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  // The shortcut works wherever the focus is inside the frame, also with the popup closed.
  miSearchFile->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(miSearchFile);
  // Kept for the main window's own use; never shown.
  for (QAction* hidden : {N1, miPositiveControl, N2, miSort}) hidden->setVisible(false);
  // The entries are enabled at the last moment before showing, so they match the selection made by
  // the right press.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(PopupMenu1); });

  connect(TreeView, &QTreeWidget::itemSelectionChanged, this, &TNavigatorFrame::TreeViewChange);
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { TreeViewDblClick(); });
  connect(TreeView, &QTreeWidget::itemExpanded, this, &TNavigatorFrame::TreeViewExpanded);
  connect(TreeView, &QTreeWidget::itemCollapsed, this, &TNavigatorFrame::TreeViewCollapsed);
  RebuildTree();
}

TNavigatorFrame::~TNavigatorFrame() = default;

// Null is allowed and leaves the tree with its one "Untitled" node. Setting a navigator replaces
// whatever handler its OnItemChanged held before.
void TNavigatorFrame::SetNavigator(ClNavigatable* navigator) {
  actions_.SetNavigator(navigator);
  if (navigator) {
    // The navigator may outlive the frame: a call after the frame has gone is dropped.
    navigator->OnItemChanged = [this, alive = lifetime_.token()](ClTreeItem* item) {
      if (!alive.expired()) ItemChanged(item);
    };
  }
  RebuildTree();
}

// Signals are not blocked here, so a selection made while building reaches TreeViewChange and
// through it actions_, just like one made by the user.
void TNavigatorFrame::RebuildTree() {
  TreeView->clear();
  ClNavigatable* navigator = Navigator();
  ClTreeItemList copies;
  if (navigator && navigator->GetTree(copies)) {
    // Collected once for the whole rebuild: each node then costs a binary search and not a walk
    // through the navigator's tree.
    const std::vector<const void*> live = LiveItems();
    for (const ClTreeItem* copy : copies.GetVector()) {
      QTreeWidgetItem* top = AddNode(nullptr, copy, live);
      top->setExpanded(true);
      // This runs after AddNode and so replaces a selection that UpdateItemNode made for the
      // navigator's current item. With several top nodes, the last one that has children decides.
      if (top->childCount() > 0) TreeView->setCurrentItem(top->child(top->childCount() - 1));
    }
  } else {
    auto* untitled = new QTreeWidgetItem(TreeView);
    untitled->setText(0, "Untitled");
    SetNodeImages(untitled, NavigatorImage::Root, NavigatorImage::Root);
  }
  if (QTreeWidgetItem* selected = SelectedNode()) {
    // The selection can lie under a closed step; opening its parent brings it into view.
    if (selected->parent()) selected->parent()->setExpanded(true);
    selected->setExpanded(true);
  }
  FitToNames();
}

void TNavigatorFrame::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // An earlier fit may have been measured against the screen because the splitter was not yet
  // visible, so the width is worked out again on showing.
  FitToNames();
}

void TNavigatorFrame::FitToNames() {
  if (!TreeView) return;
  // The pane is the ancestor that sits in a splitter (the main window's navigator panel).
  QWidget* pane = this;
  while (pane->parentWidget() && !qobject_cast<QSplitter*>(pane->parentWidget())) pane = pane->parentWidget();
  auto* splitter = qobject_cast<QSplitter*>(pane->parentWidget());
  if (!splitter) return;
  const int index = splitter->indexOf(pane);
  const int current = splitter->sizes().value(index);
  // The first width met is kept as a lower bound for later fits; 0 means that none has been taken
  // yet.
  if (designWidth_ == 0) designWidth_ = current;
  // The pane may take up to a fifth of the window (of the screen before it is shown): the
  // allele page beside it needs the rest for its charts and report. Longer names read whole in
  // their tool tips.
  const int room = splitter->isVisible() ? splitter->width() : ui::availableScreenWidth(*this);
  // Never narrower than the "Page Up" and "Page Down" links below the tree, not even where a
  // fifth of a small window is less.
  const int least = std::max(designWidth_, Panel1 ? Panel1->sizeHint().width() : 0);
  // Nor when the window shrinks to a small screen: the splitter gives way elsewhere.
  if (Panel1) pane->setMinimumWidth(std::max(pane->minimumWidth(), Panel1->sizeHint().width()));
  // The last value is the upper bound. With least at 160, a room of 1500 gives 300, but a room of
  // 600 gives 160 and not its fifth of 120, so the upper bound cannot fall below the lower one.
  const int want =
      ui::FitWidth(ui::shownNodeWidths(*TreeView), {ui::viewPadding(*TreeView), least, std::max(least, room / 5)});
  // The pane is only ever widened here, so a width the user has dragged beyond the names stays.
  if (want > current) ui::sizeSplitterPane(*pane, want);
}

// For adding one branch alone: it gathers the live items itself, where RebuildTree shares one list
// among its nodes.
QTreeWidgetItem* TNavigatorFrame::AddItemNode(QTreeWidgetItem* parent, const ClTreeItem* copy) {
  return AddNode(parent, copy, LiveItems());
}

// Adds the copy's node and then, by recursion, its children in their order. The list must be
// sorted as LiveItems returns it, or the binary search misses items.
QTreeWidgetItem* TNavigatorFrame::AddNode(QTreeWidgetItem* parent, const ClTreeItem* copy,
                                          const std::vector<const void*>& live) {
  QTreeWidgetItem* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
  // Data has two meanings: in a copy it points to the navigator's own item, while in that item it
  // points to the sample. The copy's pointer is therefore checked here before it is used as a
  // ClTreeItem.
  if (copy->Data && std::binary_search(live.begin(), live.end(), static_cast<const void*>(copy->Data),
                                       std::less<const void*>())) {
    UpdateItemNode(node, static_cast<ClTreeItem*>(copy->Data));
  } else {
    // A copy that does not lead back to the navigator's tree gets no item: commands skip it.
    node->setText(0, ui::toQString(NavigatorNodeText(*copy)));
    node->setToolTip(0, node->text(0));
    const int image = NavigatorImageIndex(copy, false);
    SetNodeImages(node, image, NavigatorSelectedImageIndex(copy, false));
  }
  for (const ClTreeItem* child : copy->Children.GetVector()) AddNode(node, child, live);
  return node;
}

// Brings text, tool tip, stored pointer, selection and images of a node in line with its item. The
// item is read at once, so the caller must have found it in the live tree.
void TNavigatorFrame::UpdateItemNode(QTreeWidgetItem* node, ClTreeItem* item) {
  if (!node || !item) return;
  node->setText(0, ui::toQString(NavigatorNodeText(*item)));
  node->setToolTip(0, node->text(0));
  node->setData(0, kItemRole, QVariant::fromValue<void*>(item));
  // As the navigator keeps it, the current item is compared with the item's data: without a
  // current item every data-less node (root, steps) takes the selection as it is refreshed.
  ClNavigatable* navigator = Navigator();
  if (navigator && static_cast<void*>(navigator->CurrentItem) == item->Data) TreeView->setCurrentItem(node);
  // The images depend on whether the node is open, so the state is taken from the widget and a
  // refresh keeps the open or closed picture.
  const bool expanded = node->isExpanded();
  SetNodeImages(node, NavigatorImageIndex(item, expanded), NavigatorSelectedImageIndex(item, expanded));
}

// Null asks for a refresh of the whole tree, otherwise only the item's node is brought up to date.
// No nodes are added or removed here; that takes RebuildTree.
void TNavigatorFrame::ItemChanged(ClTreeItem* item) {
  if (!item) {
    const std::vector<const void*> live = LiveItems();
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
      void* own = StoredItem(*it);
      // A node whose item has gone from the navigator's tree is passed over and keeps its last
      // text and images.
      if (own && std::binary_search(live.begin(), live.end(), static_cast<const void*>(own), std::less<const void*>())) UpdateItemNode(*it, static_cast<ClTreeItem*>(own));
    }
    TreeView->viewport()->update();
    return;
  }
  QTreeWidgetItem* node = nullptr;
  // The search compares pointers only and stops at the first match. An item without a node just
  // leads to the repaint below.
  for (QTreeWidgetItemIterator it(TreeView); *it && !node; ++it)
    if (StoredItem(*it) == item) node = *it;
  if (node) {
    UpdateItemNode(node, item);
    if (actions_.TakesSelection(*item)) TreeView->setCurrentItem(node);
  }
  // The group numbers are drawn by drawRow and are not part of a node's data, so a change in them
  // alone would cause no repaint.
  TreeView->viewport()->update();
}

ClSample* TNavigatorFrame::GetSelectedData() const {
  const ClTreeItem* item = SelectedItem();
  // Null without a selected item and also for an item that has no data, such as the root or a
  // step.
  return item ? static_cast<ClSample*>(item->Data) : nullptr;
}

void TNavigatorFrame::EnableTreeUpdate(bool enable) {
  actions_.RefreshWhenShown = enable;
  actions_.RefreshWhenHidden = enable;
}

int TNavigatorFrame::GetShownItems(std::vector<ClTreeItem*>* items) const {
  return actions_.GetShownItems(SelectedItem(), items);
}

// The sender is not used, which is why the page links can pass null. The key is a reference
// because keyPressEvent looks afterwards whether it has become 0.
void TNavigatorFrame::TreeViewKeyDown(QObject*, int& key, int shift) {
  if (key == ui::Vk::Return) {
    actions_.Activate(SelectedItem());
    return;
  }
  actions_.KeyDown(SelectedItem(), key, shift);
}

void TNavigatorFrame::TreeViewMouseDown(QTreeWidgetItem* node, bool rightButton) {
  // A right press on the empty area below the nodes leaves the selection alone.
  if (rightButton && node) TreeView->setCurrentItem(node);
}

void TNavigatorFrame::PopupMenu1Popup(QObject*) {
  const bool enabled = ClNavigatorTreeActions::PopupEntriesEnabled(SelectedItem());
  // Select Next Group and Search File are not in this list, so their state does not follow the
  // selection.
  for (QAction* action : {miSelectPage, miSelectAll, miUnselectAll, miSort}) action->setEnabled(enabled);
}

void TNavigatorFrame::miSelectPageClick(QObject*) { actions_.SelectPage(SelectedItem()); }
void TNavigatorFrame::miSelectNextGroupClick(QObject*) { actions_.SelectNextGroup(SelectedItem()); }
void TNavigatorFrame::miSelectAllClick(QObject*) { actions_.SelectMax(SelectedItem()); }
void TNavigatorFrame::miUnselectAllClick(QObject*) { actions_.DeselectAll(SelectedItem()); }
void TNavigatorFrame::miPositiveControlClick(QObject*) {}

void TNavigatorFrame::miSortAscendClick(QObject* sender) {
  // The direction is kept in actions_ even if the call ends below without a step to sort.
  actions_.SortAscending = sender == miSortAscend;
  QTreeWidgetItem* selected = SelectedNode();
  const ClTreeItem* item = ItemOf(selected);
  // A selected step (level 1) sorts its own children and a selected sample (level 2) those of its
  // parent. With the root or nothing selected there is nothing to sort.
  QTreeWidgetItem* step = !item ? nullptr : item->Level == 1 ? selected : item->Level == 2 ? selected->parent() : nullptr;
  if (!step) return;
  // Only the tree is reordered, one level deep; the navigator keeps its own order.
  const bool ascending = actions_.SortAscending;
  // Taking the nodes out and back moves no selection as far as the navigator is concerned.
  const QSignalBlocker quiet(TreeView);
  // takeChildren hands the nodes over without deleting them, so the selected pointer stays valid
  // until they are added back.
  QList<QTreeWidgetItem*> children = step->takeChildren();
  // A stable sort keeps nodes with equal texts in their present order. The direction goes into
  // CompareNodeTexts, so a result below 0 means that a comes first in either direction.
  std::stable_sort(children.begin(), children.end(), [this, ascending](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    if (!ItemOf(a) || !ItemOf(b)) return false;
    return CompareNodeTexts(ui::fromQString(a->text(0)), ui::fromQString(b->text(0)), ascending) < 0;
  });
  step->addChildren(children);
  // Taking the nodes out loses the current one, so it is set again while the blocker is still in
  // force.
  if (selected) TreeView->setCurrentItem(selected);
}

void TNavigatorFrame::miSearchFileClick(QObject*) {
  // The dialog is handed over as a callback from file names to chosen numbers, which keeps widgets
  // out of actions_. The list starts empty, so it stays empty unless SearchFiles adds to it.
  actions_.SearchFile(SelectedItem(), [](const std::vector<std::string>& names) {
    std::vector<int> chosen;
    SearchFiles("", names, chosen);
    return chosen;
  });
}

// Null for a node without an item and for one whose item has gone, so callers need one test for
// both. Each call searches the navigator's tree; AddNode and ItemChanged, which handle many nodes,
// search a sorted list from LiveItems.
ClTreeItem* TNavigatorFrame::ItemOf(const QTreeWidgetItem* node) const {
  void* stored = StoredItem(node);
  return IsLive(stored) ? static_cast<ClTreeItem*>(stored) : nullptr;
}

// The tree is in single selection mode, so the first selected node is the only one.
QTreeWidgetItem* TNavigatorFrame::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = TreeView->selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

// A missing node gives -1, which keeps it apart from image number 0.
int TNavigatorFrame::ImageIndexOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kImageRole).toInt() : -1;
}

int TNavigatorFrame::SelectedImageIndexOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kSelectedImageRole).toInt() : -1;
}

// Runs for selections made by code too, unless the tree's signals are blocked as they are while
// sorting.
void TNavigatorFrame::TreeViewChange() { actions_.SelectionChanged(SelectedItem()); }

void TNavigatorFrame::TreeViewDblClick() { actions_.Activate(SelectedItem()); }

void TNavigatorFrame::TreeViewExpanded(QTreeWidgetItem* node) {
  // Top nodes keep the images they were given when built.
  if (!node->parent()) return;
  const int image = NavigatorImageIndex(ItemOf(node), true);
  // Normal and selected state get the same picture here, until UpdateItemNode next works out the
  // two separately.
  SetNodeImages(node, image, image);
}

void TNavigatorFrame::TreeViewCollapsed(QTreeWidgetItem* node) {
  if (!node->parent()) return;
  const int image = NavigatorImageIndex(ItemOf(node), false);
  SetNodeImages(node, image, image);
}

void TNavigatorFrame::SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
  node->setData(0, kImageRole, image);
  node->setData(0, kSelectedImageRole, selectedImage);
  // One icon is kept for each pair of image numbers. The first node with the pair {2, 3} finds no
  // entry, adds an empty one and fills it; later nodes with that pair reuse it, so a long list of
  // samples makes only a few icons.
  auto [it, added] = icons_.try_emplace({image, selectedImage});
  if (added) it->second = NavigatorIcon(image, selectedImage);
  node->setIcon(0, it->second);
}

// Nodes keep the navigator's own items; one the navigator has since rebuilt away is never read.
// Only pointers are compared until an item is found in the live tree.
bool TNavigatorFrame::IsLive(const void* item) const {
  ClNavigatable* navigator = Navigator();
  if (!navigator || !item) return false;
  // A std::function is used because the search calls itself for the children, which a plain lambda
  // cannot do by its own name.
  std::function<bool(const ClTreeItem*)> holds = [&](const ClTreeItem* node) {
    if (node == item) return true;
    for (const ClTreeItem* child : node->Children.GetVector())
      if (holds(child)) return true;
    return false;
  };
  for (const ClTreeItem* top : navigator->Tree.GetVector())
    if (holds(top)) return true;
  return false;
}

// A snapshot of the navigator's items at this moment. It goes out of date when the navigator
// changes its tree, so it is gathered anew for each use and not kept.
std::vector<const void*> TNavigatorFrame::LiveItems() const {
  std::vector<const void*> live;
  ClNavigatable* navigator = Navigator();
  if (!navigator) return live;
  std::function<void(const ClTreeItem*)> add = [&](const ClTreeItem* node) {
    live.push_back(node);
    for (const ClTreeItem* child : node->Children.GetVector()) add(child);
  };
  for (const ClTreeItem* top : navigator->Tree.GetVector()) add(top);
  // std::less orders pointers to unrelated objects, which the plain < operator does not promise.
  // The binary searches over this list must use the same comparison.
  std::sort(live.begin(), live.end(), std::less<const void*>());
  return live;
}
