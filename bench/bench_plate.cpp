// bench_plate.cpp: a 96-sample plate of real Identifiler runs (the 11 files repeated), loaded and
// processed end to end (raw correction, sizing, calling, calibration check).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

namespace {

std::vector<std::string> PlateFiles() {
  std::vector<std::string> runs;
  for (auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
    runs.push_back(e.path().string());
  std::sort(runs.begin(), runs.end());
  std::vector<std::string> plate;
  for (size_t i = 0; i < 96 && !runs.empty(); ++i) plate.push_back(runs[i % runs.size()]);
  return plate;
}

void BM_ProcessPlate(benchmark::State& state) {
  const std::vector<std::string> files = PlateFiles();
  ClSizeStandard standard;
  standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
  ClPanel panel;
  panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ClSampleArray plate;
    std::vector<int> status;
    plate.LoadFiles(files, status, nullptr);
    for (ClSample* s : plate.GetVector()) {
      s->SizeStandard = &standard;
      s->SetProjectPanel(&panel);
    }
    plate.ProcessAll(St_DataProcOptions(), nullptr);
    benchmark::DoNotOptimize(plate.GetCount());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  if (state.iterations() > 0)
    state.counters["ms_per_sample"] = 1000.0 * seconds / (96.0 * static_cast<double>(state.iterations()));
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetItemsProcessed(state.iterations() * 96);
}
BENCHMARK(BM_ProcessPlate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
