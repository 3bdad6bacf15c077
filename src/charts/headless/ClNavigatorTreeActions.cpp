// ClNavigatorTreeActions.cpp: paging and the popup commands of the navigator tree.
#include "charts/headless/ClNavigatorTreeActions.h"

#include <algorithm>

#include "charts/headless/ChartViewRequests.h"
#include "model/ClTreeItem.h"
#include "ui/core/app_message.h"

namespace {

// Refresh-when-hidden is off while a command changes the shown charts, and on again after it,
// whichever way it ends.
class HiddenRefreshOff {
 public:
  explicit HiddenRefreshOff(bool& flag) : flag_(flag) { flag_ = false; }
  // Writes true whatever the flag held before, so an inner guard that ends would switch it on
  // while an outer one still runs.
  ~HiddenRefreshOff() { flag_ = true; }
  HiddenRefreshOff(const HiddenRefreshOff&) = delete;
  HiddenRefreshOff& operator=(const HiddenRefreshOff&) = delete;

 private:
  bool& flag_;
};

// Page leaves children in this state out of its candidates; SelectPage and SelectMax do not test
// it.
constexpr int kDisabledState = 3;

}  // namespace

// Lets commands accept either a branch or one of its children: level 1 is the branch itself, level
// 2 leads to its parent, and other levels give null.
ClTreeItem* ClNavigatorTreeActions::BranchOf(const ClTreeItem* item) {
  if (!item) return nullptr;
  if (item->Level == 1) return const_cast<ClTreeItem*>(item);
  if (item->Level == 2) return item->Parent;
  return nullptr;
}

bool ClNavigatorTreeActions::PopupEntriesEnabled(const ClTreeItem* selected) {
  return selected && (selected->Level == 1 || selected->Level == 2);
}

// Appends to items without clearing it first; a null items only counts. Fixed and disabled
// children count too when shown.
int ClNavigatorTreeActions::GetShownItems(const ClTreeItem* selected, std::vector<ClTreeItem*>* items) const {
  const ClTreeItem* branch = BranchOf(selected);
  if (!branch) return 0;
  int count = 0;
  for (ClTreeItem* child : branch->Children.GetVector()) {
    if (!child->Shown) continue;
    ++count;
    if (items) items->push_back(child);
  }
  return count;
}

bool ClNavigatorTreeActions::KeyDown(ClTreeItem* selected, int& key, int shift) {
  if (key != ui::Vk::Prior && key != ui::Vk::Next && key != ui::Vk::End && key != ui::Vk::Home) return false;
  const int pressed = key;
  // A zeroed key marks the keystroke as used, even when there turns out to be nothing to page.
  key = 0;
  if (!navigator_ || !selected) return true;
  ClTreeItem* branch = BranchOf(selected);
  if (!branch || branch->Children.GetCount() == 0) return true;
  Page(branch, pressed, (shift & ui::Mod::Ctrl) != 0);
  return true;
}

// Reduces the branch to candidates that are neither fixed nor disabled, locates the shown ones
// among them, and picks the neighbouring stretch. All indices below refer to candidates, not to
// the branch's children.
void ClNavigatorTreeActions::Page(ClTreeItem* branch, int key, bool ctrl) {
  std::vector<ClTreeItem*> fixed;
  navigator_->GetFixedItems(fixed);
  std::vector<ClTreeItem*> candidates;
  for (ClTreeItem* child : branch->Children.GetVector()) {
    if (child->State == kDisabledState) continue;
    if (std::find(fixed.begin(), fixed.end(), child) != fixed.end()) continue;
    candidates.push_back(child);
  }
  const int count = static_cast<int>(candidates.size());
  int first = -1;
  int run = 0;
  int lastShown = -1;
  for (int i = 0; i < count; ++i) {
    if (!candidates[i]->Shown) continue;
    if (first < 0) first = i;
    lastShown = i;
  }
  // Counts only the unbroken stretch: with candidates 2, 3 and 6 shown, first is 2, run is 2 and
  // lastShown is 6.
  if (first >= 0)
    while (first + run < count && candidates[first + run]->Shown) ++run;

  HiddenRefreshOff hiddenOff(RefreshWhenHidden);
  // Ctrl pages by as many charts as are shown now, unless sample grouping is on; then it moves by
  // group, further down.
  if (!(ctrl && navigator_->IsSampleGrouping())) {
    int page = ctrl ? GetShownItems(branch, nullptr) : navigator_->GetMaxChartNumber();
    page = std::max(page, 1);
    page = std::min(page, branch->Children.GetCount());
    // Fixed items take up places on the page: a maximum of 8 with 2 fixed items leaves 6 for
    // candidates.
    page -= static_cast<int>(fixed.size());
    switch (key) {
      case ui::Vk::Prior:
        // Already at the top, so it returns before any view request is set.
        if (first == 0) return;
        first = std::max(first - page, 0);
        break;
      case ui::Vk::Next:
        if (first < 0) {
          first = 0;
        } else {
          if (first + run == count) return;
          // Moves past the shown run, not by a full page, so no candidate is skipped: with 4..6
          // shown out of 18 and a page of 6, the next page is 7..12.
          first += run;
          page = std::min(page, count - first);
        }
        break;
      // With 18 candidates and a page of 6 this starts at 12, so the last page is full.
      case ui::Vk::End: first = std::max(count - page, 0); break;
      default: first = 0; break;
    }
    std::vector<ClTreeItem*> items;
    for (int i = first; i < count && i < first + page; ++i) items.push_back(candidates[i]);
    // Set before ShowItems so that the requests are already in place when the charts change.
    SetViewRequest(En_ViewRequest::FirstPage);
    SetViewRequest(En_ViewRequest::FullRange);
    navigator_->ShowItems(items);
    return;
  }
  // Group paging needs just one candidate to name the group: with 4..6 shown, Prior takes 3 and
  // Next takes 7, both held within the list.
  if (count == 0) return;
  int target = 0;
  switch (key) {
    case ui::Vk::Prior: target = std::max(first - 1, 0); break;
    case ui::Vk::Next: target = std::min(first < 0 ? 0 : lastShown + 1, count - 1); break;
    case ui::Vk::End: target = count - 1; break;
    default: target = 0; break;
  }
  navigator_->ShowItemGroup(candidates[target]);
}

// Shows a page that begins at the selected child and runs down the branch. A selected branch does
// nothing here, unlike in the commands that use BranchOf.
void ClNavigatorTreeActions::SelectPage(ClTreeItem* selected) {
  if (!navigator_ || !selected) return;
  const int max = navigator_->GetMaxChartNumber();
  if (max == 0) return;
  ClTreeItem* branch = selected->Level == 2 ? selected->Parent : nullptr;
  if (!branch || branch->Children.GetCount() == 0) return;
  std::vector<ClTreeItem*> fixed;
  navigator_->GetFixedItems(fixed);
  // Starting with the fixed items makes them count towards max while the page fills; they are
  // taken out again before showing. With max 8 and 2 fixed items, six children are added.
  std::vector<ClTreeItem*> items(fixed);
  const std::vector<ClTreeItem*>& children = branch->Children.GetVector();
  auto from = std::find(children.begin(), children.end(), selected);
  for (auto it = from; it != children.end() && static_cast<int>(items.size()) < max; ++it) items.push_back(*it);
  for (ClTreeItem* item : fixed) {
    auto at = std::find(items.begin(), items.end(), item);
    if (at != items.end()) items.erase(at);
  }
  const int fixedCount = static_cast<int>(fixed.size());
  // When the fixed items alone exceed max, the difference is negative and is held at 0, so the
  // call ends with the shown charts untouched.
  if (static_cast<int>(items.size()) + fixedCount > max) items.resize(static_cast<size_t>(std::max(max - fixedCount, 0)));
  if (items.empty()) return;
  HiddenRefreshOff hiddenOff(RefreshWhenHidden);
  navigator_->ShowItems(items);
}

void ClNavigatorTreeActions::SelectNextGroup(ClTreeItem* selected) {
  // KeyDown zeroes the key through its reference, so it needs a variable.
  int key = ui::Vk::Next;
  KeyDown(selected, key, ui::Mod::Ctrl);
}

void ClNavigatorTreeActions::SelectMax(ClTreeItem* selected) {
  ClTreeItem* branch = BranchOf(selected);
  if (!navigator_ || !branch || branch->Children.GetCount() == 0) return;
  // A copy, so that hiding and showing work on the same list.
  const std::vector<ClTreeItem*> items = branch->Children.GetVector();
  navigator_->HideItems(items);
  SetViewRequest(En_ViewRequest::FirstPage);
  // Withdraws a request that an earlier Page call may have left pending.
  SetViewRequest(En_ViewRequest::FullRange, false);
  // The viewer itself limits how many charts it opens.
  navigator_->ShowItems(items);
}

void ClNavigatorTreeActions::DeselectAll(ClTreeItem* selected) {
  ClTreeItem* branch = BranchOf(selected);
  if (!navigator_ || !branch || branch->Children.GetCount() == 0) return;
  navigator_->HideItems(branch->Children.GetVector());
}

void ClNavigatorTreeActions::SearchFile(ClTreeItem* selected, const FileSearch& search) {
  ClTreeItem* branch = BranchOf(selected);
  if (!navigator_ || !branch || branch->Children.GetCount() == 0 || !search) return;
  // The positions returned by search index this copy, whose order matches names.
  const std::vector<ClTreeItem*> children = branch->Children.GetVector();
  std::vector<std::string> names;
  names.reserve(children.size());
  for (const ClTreeItem* child : children) names.push_back(child->Caption);
  std::vector<ClTreeItem*> items;
  // Positions outside the list are dropped; the rest keep the order search gave them.
  for (int position : search(names))
    if (position >= 0 && position < static_cast<int>(children.size())) items.push_back(children[position]);
  if (!items.empty()) navigator_->ShowItems(items);
}

void ClNavigatorTreeActions::SelectionChanged(ClTreeItem* item) {
  if (!navigator_ || !item) return;
  SetViewRequest(En_ViewRequest::FirstPage);
  SetViewRequest(En_ViewRequest::FollowSelection);
  navigator_->SelectItem(item, 0);
}

// Unlike SelectionChanged, this does not request FollowSelection.
void ClNavigatorTreeActions::Activate(ClTreeItem* item) {
  if (!navigator_ || !item) return;
  SetViewRequest(En_ViewRequest::FirstPage);
  navigator_->SelectItem(item, 1);
}

// While a HiddenRefreshOff guard lives, RefreshWhenHidden is false, so hidden level 2 items are
// refused during a command; items of other levels are accepted regardless.
bool ClNavigatorTreeActions::TakesSelection(const ClTreeItem& item) const {
  if (item.Level != 2) return true;
  return item.Shown ? RefreshWhenShown : RefreshWhenHidden;
}
