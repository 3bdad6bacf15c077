// bench_gui_container.cpp: 96 raw sample charts (the eleven Identifiler runs repeated, five dyes,
// about 10,000 scans each) in a chart container at 1200 x 602, four to a page: opening and
// arranging them up to the first paint, and moving the built window by one page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "charts/TChartContainFrame.h"
#include "charts/TSampleChartFrame.h"
#include "charts/headless/ChartViewRequests.h"
#include "core/ClFragConfig.h"
#include "IdentifilerBenchPlate.h"
#include "model/ClSample.h"

namespace {

constexpr int kCharts = 96;

class SampleStack : public TChartContainFrame {
 public:
  TParentChartFrame* CreateChartFrame() override { return new TSampleChartFrame(this, StageRaw); }
};

const std::vector<std::unique_ptr<ClSample>>& Plate() { return bench::IdentifilerPlate(); }

std::vector<void*> Items() {
  std::vector<void*> items;
  for (const auto& s : Plate()) items.push_back(s.get());
  return items;
}

// As the navigator asks before a view change.
void RequestFirstPage() {
  FragConfig.MaxChartInPage = 4;
  SetViewRequest(En_ViewRequest::FirstPage);
  SetViewRequest(En_ViewRequest::FollowSelection);
}

void BM_OpenAndArrange96Charts(benchmark::State& state) {
  if (Plate().size() != size_t(kCharts)) {
    state.SkipWithError("Identifiler runs not found");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto stack = std::make_unique<SampleStack>();
    stack->SetChartNotifier(nullptr, nullptr);
    stack->resize(1200, 602);
    stack->show();
    QCoreApplication::sendPostedEvents();
    std::vector<void*> items = Items();
    RequestFirstPage();
    state.ResumeTiming();
    stack->ShowItems(items);
    QCoreApplication::sendPostedEvents();  // the first page's replots
    state.PauseTiming();
    stack.reset();
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kCharts);
}
BENCHMARK(BM_OpenAndArrange96Charts)->Unit(benchmark::kMillisecond);

void BM_MoveBuiltWindowOnePage(benchmark::State& state) {
  if (Plate().size() != size_t(kCharts)) {
    state.SkipWithError("Identifiler runs not found");
    return;
  }
  SampleStack stack;
  stack.SetChartNotifier(nullptr, nullptr);
  stack.resize(1200, 602);
  stack.show();
  std::vector<void*> items = Items();
  RequestFirstPage();
  stack.ShowItems(items);
  QCoreApplication::sendPostedEvents();
  QScrollBar* bar = stack.ScrollBox->verticalScrollBar();
  const int page = stack.ScrollBox->viewport()->height();
  int step = page;
  for (auto _ : state) {
    if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
    bar->setValue(bar->value() + step);
    // The settle timer's two ticks: the move is seen, then it held still.
    stack.tick();
    stack.tick();
    QCoreApplication::sendPostedEvents();
  }
}
BENCHMARK(BM_MoveBuiltWindowOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
