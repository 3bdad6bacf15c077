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

constexpr double kPlateSize = 96.0;

std::vector<std::string> PlateFiles() {
  std::vector<std::string> runs;
  for (auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
    runs.push_back(e.path().string());
  std::sort(runs.begin(), runs.end());
  std::vector<std::string> plate;
  for (size_t i = 0; i < 96 && !runs.empty(); ++i) plate.push_back(runs[i % runs.size()]);
  return plate;
}

struct Usage {
  long minorFaults = 0;
  double peakMB = 0;
};

Usage Now() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return {usage.ru_minflt, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Loads and processes the plate once; returns the seconds it took.
double ProcessOnce(const std::vector<std::string>& files, ClSizeStandard& standard, ClPanel& panel) {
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
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state) {
  const std::vector<std::string> files = PlateFiles();
  ClSizeStandard standard;
  standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
  ClPanel panel;
  panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
  double seconds = 0;
  const Usage before = Now();
  for (auto _ : state) seconds += ProcessOnce(files, standard, panel);
  const Usage after = Now();
  const double passes = kPlateSize * static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ms_per_sample"] = 1000.0 * seconds / passes;
  state.counters["faults_per_sample"] = static_cast<double>(after.minorFaults - before.minorFaults) / passes;
  state.counters["peak_rss_MB"] = after.peakMB;
  state.SetItemsProcessed(state.iterations() * 96);
}

// The first pass of a fresh process: it pays for every page the run touches for the first time.
// Registered first, so that nothing has run before it.
void BM_ProcessPlateFirstPass(benchmark::State& state) { Measure(state); }
BENCHMARK(BM_ProcessPlateFirstPass)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_ProcessPlate(benchmark::State& state) { Measure(state); }
BENCHMARK(BM_ProcessPlate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
