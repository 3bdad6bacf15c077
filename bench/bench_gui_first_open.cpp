// bench_gui_first_open.cpp: Open Project in the real main window (1024 x 720, the settings of a
// fresh home) on the processed plate of 96 Identifiler runs (bench/MainWindowBench.h), from the
// command until the window has been painted: again and again in one process, and the first open
// of a fresh process, each in a child of its own.
#include <benchmark/benchmark.h>

#include "MainWindowBench.h"

namespace {

// Arg 1 shows the gel image above the charts (the View menu's setting), 0 leaves it hidden.
void BM_OpenPlateProject(benchmark::State& state) {
  const bool gel = state.range(0) != 0;
  bench::StartProgram([&](TFrmMain& window, ui::testing::FakeDialogRunner&) {
    window.SetGelImageShown(gel);
    if (!bench::OpenPlate(state, window)) return;
    bench::CostCounters counters;
    for (auto _ : state) {
      window.CloseProject();
      bench::Paint(window);
      const bench::CostMeter meter;
      window.OpenProject(bench::PlateProjectFile());
      bench::Paint(window);
      counters.Add(state, meter.Read());
    }
    counters.Report(state);
  });
}
BENCHMARK(BM_OpenPlateProject)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ChildFirstOpen(benchmark::State& state, bool gel) {
  bench::StartProgram([&](TFrmMain& window, ui::testing::FakeDialogRunner&) {
    window.SetGelImageShown(gel);
    for (auto _ : state) {
      const bench::CostMeter meter;
      if (!bench::OpenPlate(state, window)) return;
      bench::Paint(window);
      bench::ReportFreshFigure(meter.Read());
    }
  });
}
void BM_ChildFirstOpen(benchmark::State& state) { ChildFirstOpen(state, false); }
void BM_ChildFirstOpenWithGel(benchmark::State& state) { ChildFirstOpen(state, true); }
const bool kChildren = (bench::RegisterFreshChild("BM_ChildFirstOpen", BM_ChildFirstOpen),
                        bench::RegisterFreshChild("BM_ChildFirstOpenWithGel", BM_ChildFirstOpenWithGel), true);

// The first open of a process that has only started the program.
void BM_OpenPlateProjectFreshProcess(benchmark::State& state) {
  bench::MeasureInFreshProcesses(state, state.range(0) != 0 ? "BM_ChildFirstOpenWithGel" : "BM_ChildFirstOpen");
}
BENCHMARK(BM_OpenPlateProjectFreshProcess)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
