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
#include "model/ClSample.h"

namespace {

constexpr int kCharts = 96;

class SampleStack : public TChartContainFrame {
 public:
  TParentChartFrame* CreateChartFrame() override { return new TSampleChartFrame(this, StageRaw); }
};

// Read once for all benchmarks; empty when a file is missing.
const std::vector<std::unique_ptr<ClSample>>& Plate() {
  static std::vector<std::unique_ptr<ClSample>> plate = [] {
    const char* files[] = {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "Identifiler_LADDER.fsa",
                           "MIX05case2_victim.fsa", "Negative_Control.fsa", "Positive_Control.fsa",
                           "artifact_Amel_imbalance_F04_C2_01-0801.fsa", "artifact_ILS_too_low_A06_OT05897.fsa",
                           "artifact_mixture_G01_ESM7.fsa", "artifact_peaks_in_negative_E12_BLANK.fsa",
                           "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
                           "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"};
    std::vector<std::unique_ptr<ClSample>> runs, out;
    for (const char* f : files) {
      auto s = std::make_unique<ClSample>();
      if (!s->LoadFromFile(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/" + f)) return out;
      runs.push_back(std::move(s));
    }
    for (int i = 0; i < kCharts; ++i) {
      const ClSample& run = *runs[size_t(i) % runs.size()];
      auto s = std::make_unique<ClSample>();
      s->FilePath = run.FilePath;
      s->RawData = run.RawData;
      out.push_back(std::move(s));
    }
    return out;
  }();
  return plate;
}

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
