// FakeNavigator.h: a navigator over a hand-made tree (root, one branch, samples) that records
// what the tree frame asks of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ClSample.h"
#include "model/ClTreeItem.h"

namespace navtest {

class FakeNavigator : public ClNavigatable {
 public:
  // One branch "Raw Data" with a sample item per state, each on a sample of its own; captions
  // "s0", "s1" ... unless named.
  explicit FakeNavigator(const std::vector<int16_t>& states = {}, const std::vector<std::string>& names = {}) {
    root = AddTreeItem(nullptr, 0, "Plate", nullptr);
    branch = AddTreeItem(root, 1, "Raw Data", nullptr);
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string caption = i < names.size() ? names[i] : "s" + std::to_string(i);
      sampleData.push_back(std::make_unique<ClSample>());
      sampleData.back()->FilePath = "/runs/" + caption;
      ClTreeItem* item = AddTreeItem(branch, 2, caption, sampleData.back().get());
      item->State = states[i];
      samples.push_back(item);
    }
  }

  void BuildTree() override {}
  void UpdateItemStates() override {}
  bool GetTree(ClTreeItemList& list) override {
    if (Tree.GetCount() == 0) return false;
    list.Clear();
    for (ClTreeItem* top : Tree.GetVector()) top->CopyTo(list.AddNew());
    return true;
  }
  bool SelectItem(ClTreeItem* item, int mode) override {
    selects.push_back({item, mode});
    CurrentItem = item;
    if (onSelect) onSelect(item, mode);
    return true;
  }
  bool ShowItems(const std::vector<ClTreeItem*>& items) override {
    shows.push_back(items);
    if (onShow) onShow(items);
    return !items.empty();
  }
  bool HideItems(const std::vector<ClTreeItem*>& items) override {
    hides.push_back(items);
    if (onHide) onHide(items);
    return !items.empty();
  }
  bool IsSampleGrouping() override { return grouping; }
  int ShowItemGroup(ClTreeItem* item) override {
    groups.push_back(item);
    return 1;
  }
  int GetMaxChartNumber() override { return maxCharts; }
  void GetFixedItems(std::vector<ClTreeItem*>& items) override { items = fixed; }

  // The item-changed callback, as the model calls it.
  void Notify(ClTreeItem* item) { NotifyItemChanged(item); }

  struct Select {
    ClTreeItem* item;
    int mode;
  };
  ClTreeItem* root = nullptr;
  ClTreeItem* branch = nullptr;
  std::vector<ClTreeItem*> samples;
  std::vector<ClTreeItem*> fixed;
  bool grouping = false;
  int maxCharts = 4;
  std::vector<Select> selects;
  std::vector<std::vector<ClTreeItem*>> shows, hides;
  std::vector<ClTreeItem*> groups;
  std::function<void(ClTreeItem*, int)> onSelect;
  std::function<void(const std::vector<ClTreeItem*>&)> onShow, onHide;
  std::vector<std::unique_ptr<ClSample>> sampleData;
};

}  // namespace navtest
