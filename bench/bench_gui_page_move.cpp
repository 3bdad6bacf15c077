// bench_gui_page_move.cpp: one page down (or up, at the end) in the raw page of the real main
// window (1024 x 720, the settings of a fresh home, four charts to a page) over the processed
// plate of 96 Identifiler runs (bench/MainWindowBench.h) with all 96 charts open: from the move
// of the scroll bar, through the settle timer's two ticks, until the stack has been painted.
// Again and again in one process, and the first move of a fresh process (after the open and the
// raw page), each in a child of its own. The counter settled_ms is the time until the ticks have
// built the charts, before the stack is painted.
#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <QScrollBar>

#include "charts/TNavigatorFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "MainWindowBench.h"

namespace {

// The raw page with every chart open; null (the benchmark skipped) when it cannot be shown.
TSampleViewerFrame* ShowRawPage(benchmark::State& state, TFrmMain& window) {
  if (!bench::OpenPlate(state, window)) return nullptr;
  bench::Paint(window);
  QTreeWidgetItem* raw = bench::StepNode(window, "Raw Data");
  if (!raw) {
    state.SkipWithError("the navigator has no \"Raw Data\" step");
    return nullptr;
  }
  raw->treeWidget()->setCurrentItem(raw);
  bench::Paint(window);
  // The step's popup entry "Select &Max" opens every sample's chart.
  window.NavigatorFrame1->miSelectAll->trigger();
  bench::Paint(window);
  auto* viewer = dynamic_cast<TSampleViewerFrame*>(window.CurrentNavigator()->GetViewer(0));
  if (viewer && viewer->isVisible() && viewer->GetChartCount() == bench::kPlateSamples) return viewer;
  state.SkipWithError("the raw page does not show 96 charts");
  return nullptr;
}

struct St_Move {
  double settled = 0;
  bench::St_Cost painted;
};

St_Move MoveOnePage(TSampleViewerFrame& page, int& step) {
  QScrollBar* bar = page.ScrollBox->verticalScrollBar();
  if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
  const bench::CostMeter meter;
  bar->setValue(bar->value() + step);
  // The settle timer's two ticks: the move is seen, then it held still.
  page.tick();
  page.tick();
  St_Move move;
  move.settled = meter.Read().wallMs;
  // What a scroll repaints: the stack's part of the window.
  bench::Paint(*page.ScrollBox->viewport());
  move.painted = meter.Read();
  return move;
}

void BM_RawPageMove96(benchmark::State& state) {
  bench::StartProgram([&](TFrmMain& window, ui::testing::FakeDialogRunner&) {
    TSampleViewerFrame* page = ShowRawPage(state, window);
    if (!page) return;
    int step = page->ScrollBox->viewport()->height();
    double settled = 0;
    bench::CostCounters counters;
    for (auto _ : state) {
      const St_Move move = MoveOnePage(*page, step);
      settled += move.settled;
      counters.Add(state, move.painted);
    }
    counters.Report(state);
    state.counters["settled_ms"] = settled / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  });
}
BENCHMARK(BM_RawPageMove96)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ChildFirstPageMove(benchmark::State& state) {
  bench::StartProgram([&](TFrmMain& window, ui::testing::FakeDialogRunner&) {
    TSampleViewerFrame* page = ShowRawPage(state, window);
    if (!page) return;
    int step = page->ScrollBox->viewport()->height();
    for (auto _ : state) bench::ReportFreshFigure(MoveOnePage(*page, step).painted);
  });
}
const bool kChildren = (bench::RegisterFreshChild("BM_ChildFirstPageMove", BM_ChildFirstPageMove), true);

// The first page move of a process that has only started the program, opened the plate and
// shown its raw page.
void BM_RawPageMove96FreshProcess(benchmark::State& state) {
  bench::MeasureInFreshProcesses(state, "BM_ChildFirstPageMove");
}
BENCHMARK(BM_RawPageMove96FreshProcess)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace
