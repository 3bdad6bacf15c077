// bench_gui_progress.cpp: the progress window through one operation of n event lines, each
// added and ended with its coloured result as a processing run does, with the event processing
// on or off and a given amount of the caller's own work (busy wait) before each line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "shell/TProgressDlg.h"
#include "ui/qt/progress_pump.h"

namespace {

void Work(std::chrono::microseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// Arguments: lines, event processing (1 on), the caller's work per line in microseconds.
void BM_ProgressOperation(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  ui::ProgressPump::setEnabled(state.range(1) != 0);
  const std::chrono::microseconds work(state.range(2));
  std::vector<std::string> names;
  for (int i = 0; i < lines; ++i) names.push_back("artifact_spike_D2_FGA_B12_ID_LADDER" + std::to_string(i) + ".fsa");
  TProgressDlg dialog;
  for (auto _ : state) {
    dialog.Start("Data processing...", true);
    dialog.ShowProgress();
    for (int i = 0; i < lines; ++i) {
      Work(work);
      dialog.AddMessage(names[static_cast<size_t>(i)], i * 100 / lines, true);
      dialog.EndMessage(i % 7 != 0, nullptr);
    }
    dialog.ShowElapsedTime();
    dialog.CloseProgress();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ProgressOperation)
    ->Args({96, 1, 0})
    ->Args({96, 0, 0})
    ->Args({96, 1, 8000})
    ->Args({96, 0, 8000})
    ->Args({768, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
