// ClNavigatorTreeActions.h: what the navigator tree's keys, links and popup commands ask of the
// bound navigator (paging, Select Page, Select Next Group, Select Max, De-select All, the file
// search's choice), without the tree widget.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ClNavigatable;
class ClTreeItem;

// Every command takes the navigator's own item of the selected node (null for none) and stops
// silently when no navigator is bound, nothing is selected or the branch has no children.
class ClNavigatorTreeActions {
 public:
  // The file search: names in, chosen positions out.
  using FileSearch = std::function<std::vector<int>(const std::vector<std::string>& names)>;

  void SetNavigator(ClNavigatable* navigator) { navigator_ = navigator; }
  ClNavigatable* Navigator() const { return navigator_; }

  // The step branch of an item: the item itself at level 1, its parent at level 2, else null.
  static ClTreeItem* BranchOf(const ClTreeItem* item);
  // Select Page, Select Max, De-select All and Sort act on a branch or a sample only.
  static bool PopupEntriesEnabled(const ClTreeItem* selected);

  // The shown items among the children of the selected item's branch, appended to items (when
  // given) in branch order; 0 without a branch.
  int GetShownItems(const ClTreeItem* selected, std::vector<ClTreeItem*>* items) const;

  // Page Up, Page Down, End and Home (Vk codes; shift holds ui::Mod bits): sets key to 0 and
  // returns true, also when there is nothing to page; other keys are left alone (false).
  bool KeyDown(ClTreeItem* selected, int& key, int shift);
  void SelectPage(ClTreeItem* selected);
  // Ctrl+Page Down: the next group when the navigator groups samples.
  void SelectNextGroup(ClTreeItem* selected);
  void SelectMax(ClTreeItem* selected);
  void DeselectAll(ClTreeItem* selected);
  // Offers the captions of the branch's children to search and shows the chosen ones.
  void SearchFile(ClTreeItem* selected, const FileSearch& search);

  // A selection change (mode 0) and a double click or Enter (mode 1).
  void SelectionChanged(ClTreeItem* item);
  void Activate(ClTreeItem* item);

  // Whether a changed item's node takes the selection: a sample only while the refresh flag of
  // its shown state is set, any other node always.
  bool TakesSelection(const ClTreeItem& item) const;

  // Lets the item-changed callback select the node of a shown, and of a hidden, sample item.
  bool RefreshWhenShown = true;
  bool RefreshWhenHidden = true;
  bool SortAscending = false;

 private:
  void Page(ClTreeItem* branch, int key, bool ctrl);

  ClNavigatable* navigator_ = nullptr;
};
