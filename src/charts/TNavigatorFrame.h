// TNavigatorFrame.h: the project tree on the left of the main window (root, step branches,
// samples) bound to a navigator; tree actions become navigator calls, and the navigator's
// item-changed callback refreshes the nodes. The frame never touches samples or charts.
#pragma once

#include <QFrame>
#include <QIcon>
#include <map>
#include <string>
#include <vector>

#include "charts/headless/ClNavigatorTreeActions.h"
#include "ui/core/services.h"

class ClNavigatable;
class ClSample;
class ClTreeItem;
class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class TNavigatorFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TNavigatorFrame(QWidget* owner = nullptr);
  ~TNavigatorFrame() override;

  // Stores the navigator (not owned), installs the item-changed callback in it and rebuilds.
  // Null unbinds: the tree then holds the single node "Untitled".
  void SetNavigator(ClNavigatable* navigator);
  ClNavigatable* Navigator() const { return actions_.Navigator(); }
  void RebuildTree();
  // Widens the splitter pane the frame sits in to its longest shown name (within a fifth of the
  // window), unless the user has dragged that splitter; never narrower than the pane was built.
  // Runs after every rebuild and when the frame is shown.
  void FitToNames();
  // A node under parent (at the top for null) for the navigator's item that copy leads to, then
  // its children; returns the new node.
  QTreeWidgetItem* AddItemNode(QTreeWidgetItem* parent, const ClTreeItem* copy);
  void UpdateItemNode(QTreeWidgetItem* node, ClTreeItem* item);
  // The navigator's callback: item changed, null for all items.
  void ItemChanged(ClTreeItem* item);
  // The sample of the selected node; null for none, the root or a step branch.
  ClSample* GetSelectedData() const;
  void EnableTreeUpdate(bool enable);
  int GetShownItems(std::vector<ClTreeItem*>* items) const;
  // Page Up, Page Down, End and Home page through the charts (key set to 0); Enter acts as a
  // double click. Keys are ui::Vk codes, shift ui::Mod bits.
  void TreeViewKeyDown(QObject* sender, int& key, int shift);
  // A right press: the node under the pointer (when there is one) becomes selected before the
  // popup opens, so the popup acts on it.
  void TreeViewMouseDown(QTreeWidgetItem* node, bool rightButton);

  void PopupMenu1Popup(QObject* sender);
  void miSelectPageClick(QObject* sender);
  void miSelectNextGroupClick(QObject* sender);
  void miSelectAllClick(QObject* sender);
  void miUnselectAllClick(QObject* sender);
  void miPositiveControlClick(QObject* sender);
  // Sorts the selected step's nodes by text: ascending when sender is miSortAscend.
  void miSortAscendClick(QObject* sender);
  void miSearchFileClick(QObject* sender);

  // The navigator's item behind a node; null for a node without one (or one the navigator no
  // longer holds).
  ClTreeItem* ItemOf(const QTreeWidgetItem* node) const;
  QTreeWidgetItem* SelectedNode() const;
  // The image list indexes a node shows (tests and the main window's own use).
  static int ImageIndexOf(const QTreeWidgetItem* node);
  static int SelectedImageIndexOf(const QTreeWidgetItem* node);

  QTreeWidget* TreeView = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* lbPageUp = nullptr;
  QLabel* lbPageDown = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* miSelectPage = nullptr;
  QAction* miSelectNextGroup = nullptr;
  QAction* miSelectAll = nullptr;
  QAction* miUnselectAll = nullptr;
  QAction* N1 = nullptr;
  QAction* miPositiveControl = nullptr;
  QAction* N2 = nullptr;
  QAction* miSort = nullptr;
  QAction* miSortAscend = nullptr;
  QAction* miSortDescend = nullptr;
  QAction* miSearchFile = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TreeViewChange();
  void TreeViewDblClick();
  void TreeViewExpanded(QTreeWidgetItem* node);
  void TreeViewCollapsed(QTreeWidgetItem* node);
  void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const ClTreeItem* copy, const std::vector<const void*>& live);
  bool IsLive(const void* item) const;
  std::vector<const void*> LiveItems() const;
  ClTreeItem* SelectedItem() const { return ItemOf(SelectedNode()); }

  ClNavigatorTreeActions actions_;
  ui::Lifetime lifetime_;
  // Icons by image pair, made once: a refresh of every node reuses them.
  std::map<std::pair<int, int>, QIcon> icons_;
  int designWidth_ = 0;  // the pane's width when first fitted
};
