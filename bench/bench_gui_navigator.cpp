// bench_gui_navigator.cpp: the navigator tree over a plate of n samples in two steps (96 and
// 768): rebuilding it, refreshing every node after a chart reload, and painting 330 x 600.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "charts/TNavigatorFrame.h"
#include "model/ClSample.h"
#include "model/ClTreeItem.h"

namespace {

class PlateNavigator : public ClNavigatable {
 public:
  explicit PlateNavigator(int samples) {
    for (int i = 0; i < samples; ++i) {
      data.push_back(std::make_unique<ClSample>());
      data.back()->FilePath = "/runs/plate/A" + std::to_string(i) + "_Identifiler_run_3100.fsa";
    }
    ClTreeItem* root = AddTreeItem(nullptr, 0, "plate.KFP", nullptr);
    for (const char* step : {"Raw Data", "Allele Call"}) {
      ClTreeItem* branch = AddTreeItem(root, 1, step, nullptr);
      for (int i = 0; i < samples; ++i) {
        ClTreeItem* item = AddTreeItem(branch, 2, data[i]->GetFileName(), data[i].get());
        item->State = static_cast<int16_t>(i % 4 == 3 ? -1 : 1);
        item->Shown = i % 5 == 0;
      }
    }
  }
  void BuildTree() override {}
  void UpdateItemStates() override {}
  bool GetTree(ClTreeItemList& list) override {
    list.Clear();
    Tree.GetAt(0)->CopyTo(list.AddNew());
    return true;
  }
  bool SelectItem(ClTreeItem* item, int) override {
    CurrentItem = item;
    return false;
  }
  bool ShowItems(const std::vector<ClTreeItem*>&) override { return true; }
  bool HideItems(const std::vector<ClTreeItem*>&) override { return true; }
  int GetMaxChartNumber() override { return 4; }
  void GetFixedItems(std::vector<ClTreeItem*>& items) override { items.clear(); }
  void NotifyAll() { NotifyItemChanged(nullptr); }

  std::vector<std::unique_ptr<ClSample>> data;
};

void BM_NavigatorRebuild(benchmark::State& state) {
  PlateNavigator navigator(static_cast<int>(state.range(0)));
  TNavigatorFrame frame;
  frame.SetNavigator(&navigator);
  for (auto _ : state) frame.RebuildTree();
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 2);
  frame.SetNavigator(nullptr);
}
BENCHMARK(BM_NavigatorRebuild)->Arg(96)->Arg(768)->Unit(benchmark::kMillisecond);

void BM_NavigatorRefreshAll(benchmark::State& state) {
  PlateNavigator navigator(static_cast<int>(state.range(0)));
  TNavigatorFrame frame;
  frame.SetNavigator(&navigator);
  for (auto _ : state) navigator.NotifyAll();
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 2);
  frame.SetNavigator(nullptr);
}
BENCHMARK(BM_NavigatorRefreshAll)->Arg(96)->Arg(768)->Unit(benchmark::kMillisecond);

void BM_NavigatorPaint(benchmark::State& state) {
  PlateNavigator navigator(static_cast<int>(state.range(0)));
  TNavigatorFrame frame;
  frame.SetNavigator(&navigator);
  frame.resize(330, 600);
  frame.show();
  for (auto _ : state) benchmark::DoNotOptimize(frame.grab());
  frame.SetNavigator(nullptr);
}
BENCHMARK(BM_NavigatorPaint)->Arg(96)->Arg(768)->Unit(benchmark::kMillisecond);

}  // namespace
