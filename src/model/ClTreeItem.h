// ClTreeItem.h: the navigator's tree of a project (root, steps, samples) and the interface
// through which the navigator tree frame reads it and asks for views to change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"

// One node. Data is the ClSample of a sample item, null for the root and step items; in a copy
// made by CopyTo it is the source item instead.
class ClTreeItem {
 public:
  ClTreeItem() = default;
  // Deep copy: every field as it is (Parent still points at the source's parent), children
  // copied the same way.
  ClTreeItem(const ClTreeItem& source) { Assign(source); }
  ClTreeItem& operator=(const ClTreeItem& source) {
    Assign(source);
    return *this;
  }
  void Assign(const ClTreeItem& source);

  // Depth first, an item before its children: the first item whose Data is data; null if none.
  ClTreeItem* FindByData(const void* data);
  // Turns target into a view of this subtree: Caption, Level, Shown and Parent copied, Data
  // set to the source item, Label/State/LadderMark left empty (readers reach them through
  // Data); target's old children are replaced. Null target: nothing happens.
  void CopyTo(ClTreeItem* target) const;

  std::string Caption;
  std::string Label;  // "" or "LD: " before the caption of a ladder sample
  void* Data = nullptr;
  uint8_t Level = 0;  // 0 root, 1 step, 2 sample
  bool Shown = false;
  int16_t State = 0;
  int16_t LadderMark = 0;
  ClTreeItem* Parent = nullptr;
  ClPointerArray<ClTreeItem> Children;
};

using ClTreeItemList = ClPointerArray<ClTreeItem>;

// What the navigator tree frame needs of a navigator. The frame keeps only copies (GetTree)
// whose Data lead back to this tree's items, and passes those items back in.
class ClNavigatable {
 public:
  ClNavigatable() = default;
  ClNavigatable(const ClNavigatable&) = delete;
  ClNavigatable& operator=(const ClNavigatable&) = delete;
  virtual ~ClNavigatable() = default;

  virtual void BuildTree() = 0;
  virtual void UpdateItemStates() = 0;
  // A deep copy of the tree into list.
  virtual bool GetTree(ClTreeItemList& list);
  // mode 0 a selection change, 1 a double click.
  virtual bool SelectItem(ClTreeItem* item, int mode) = 0;
  virtual bool ShowItems(const std::vector<ClTreeItem*>& items) = 0;
  virtual bool HideItems(const std::vector<ClTreeItem*>& items) = 0;
  virtual bool IsSampleGrouping() { return false; }
  // How many samples of the item's group were shown.
  virtual int ShowItemGroup(ClTreeItem* /*item*/) { return 0; }
  virtual int GetMaxChartNumber() = 0;
  virtual void GetFixedItems(std::vector<ClTreeItem*>& items) = 0;

  // A new item under parent (at the top of Tree when parent is null).
  ClTreeItem* AddTreeItem(ClTreeItem* parent, uint8_t level, const std::string& caption, void* data);

  ClTreeItemList Tree;
  ClTreeItem* CurrentItem = nullptr;
  bool NotifyEnabled = true;
  // Null argument: the whole tree changed. Called only while NotifyEnabled is set.
  std::function<void(ClTreeItem*)> OnItemChanged;

 protected:
  void NotifyItemChanged(ClTreeItem* item) {
    if (OnItemChanged && NotifyEnabled) OnItemChanged(item);
  }
};
