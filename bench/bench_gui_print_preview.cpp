// bench_gui_print_preview.cpp: Print Report's preview of the sample report in the real main
// window over the processed plate of 96 Identifiler runs (bench/MainWindowBench.h), with the
// options of a fresh home: from the command, through "&Preview" in the print options, until the
// preview window has painted its first page. Again and again in one process, and the first
// preview of a fresh process (after the open), each in a child of its own.
#include <benchmark/benchmark.h>

#include <optional>

#include "MainWindowBench.h"
#include "printing/TFrmPrintPreview.h"
#include "ui/qt/report_page_view.h"

namespace {

// The cost from the command until the preview was painted; the window is closed after the clock
// stopped. A negative wall time when no preview was shown.
bench::St_Cost PreviewOnce(TFrmMain& window, ui::testing::FakeDialogRunner& runner, int& pages) {
  bench::St_Cost cost;
  cost.wallMs = -1;
  std::optional<bench::CostMeter> meter;
  runner.press("btnPreview");
  runner.script([&](QDialog& preview) {
    preview.resize(900, 700);
    bench::Paint(preview);
    cost = meter->Read();
    pages = static_cast<TFrmPrintPreview&>(preview).View()->pageCount();
    return int(QDialog::Rejected);
  });
  meter.emplace();
  window.PrintReportClick();
  bench::Paint(window);
  return cost;
}

void BM_PreviewSampleReport(benchmark::State& state) {
  bench::StartProgram([&](TFrmMain& window, ui::testing::FakeDialogRunner& runner) {
    if (!bench::OpenPlate(state, window)) return;
    bench::Paint(window);
    int pages = 0;
    bench::CostCounters counters;
    for (auto _ : state) {
      const bench::St_Cost cost = PreviewOnce(window, runner, pages);
      if (cost.wallMs < 0) {
        state.SkipWithError("no preview was shown");
        return;
      }
      counters.Add(state, cost);
    }
    counters.Report(state);
    state.counters["pages"] = pages;
  });
}
BENCHMARK(BM_PreviewSampleReport)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ChildFirstPreview(benchmark::State& state) {
  bench::StartProgram([&](TFrmMain& window, ui::testing::FakeDialogRunner& runner) {
    if (!bench::OpenPlate(state, window)) return;
    bench::Paint(window);
    int pages = 0;
    for (auto _ : state) bench::ReportFreshFigure(PreviewOnce(window, runner, pages));
  });
}
const bool kChildren = (bench::RegisterFreshChild("BM_ChildFirstPreview", BM_ChildFirstPreview), true);

// The first preview of a process that has only started the program and opened the plate.
void BM_PreviewSampleReportFreshProcess(benchmark::State& state) {
  bench::MeasureInFreshProcesses(state, "BM_ChildFirstPreview");
}
BENCHMARK(BM_PreviewSampleReportFreshProcess)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
