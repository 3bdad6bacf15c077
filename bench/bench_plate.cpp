// bench_plate.cpp: a 96-sample plate of real Identifiler runs (the 11 files repeated), imported into
// a project and processed end to end as the user's run does (raw correction, sizing, calibration
// check, calling with the project's settings).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ProgressBase.h"
#include "core/TraceArena.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "core/AppFolders.h"
#include "panels/ClSizeManager.h"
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

// Bytes the heap and the trace arena hold in use while the processed plate is still open: what a
// first pass has to take from the kernel at the least, whatever it reuses on the way.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd + TraceArenaBytesInUse();
}

// Imports and processes the plate once, as the current project (the settings the run reads are
// the project's); returns the seconds it took (the heap count excluded) and sets inUse.
double ProcessOnce(const std::vector<std::string>& files, ClSizeStandard& standard, ClPanel& panel, size_t& inUse) {
  auto start = std::chrono::steady_clock::now();
  {
    ClProject project;
    SetCurrentProject(&project);
    NullProgress progress;
    std::vector<int> status;
    project.ImportSampleFiles(files, status, &progress);
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    project.SetLadderIndex(1);
    project.RunStep(0, 1, &progress);
    benchmark::DoNotOptimize(project.Samples.GetCount());
    const auto counted = std::chrono::steady_clock::now();
    inUse = HeapInUse();
    start += std::chrono::steady_clock::now() - counted;
    SetCurrentProject(nullptr);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state) {
  const std::vector<std::string> files = PlateFiles();
  // The shipped standards each sizing is held to, loaded as the program loads them at start.
  ClSizeManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, AppFolders::DataHome());
  ClSizeStandard standard;
  ClPanel panel;
  // Without them nothing is sized or called, and the figures would measure a different run.
  if (standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml") != 1 ||
      !panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str())) {
    state.SkipWithError("size standard or panel missing from the program folder");
    return;
  }
  double seconds = 0;
  size_t inUse = 0;
  const Usage before = Now();
  for (auto _ : state) seconds += ProcessOnce(files, standard, panel, inUse);
  const Usage after = Now();
  const double passes = kPlateSize * static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ms_per_sample"] = 1000.0 * seconds / passes;
  state.counters["faults_per_sample"] = static_cast<double>(after.minorFaults - before.minorFaults) / passes;
  state.counters["peak_rss_MB"] = after.peakMB;
  // Set against faults_per_sample: on the first pass the two agree when only kept data is new.
  state.counters["heap_pages_per_sample"] = static_cast<double>(inUse) / 4096.0 / kPlateSize;
  state.SetItemsProcessed(state.iterations() * 96);
}

// The first pass of a fresh process: it pays for every page the run touches for the first time.
// Registered first, so that nothing has run before it.
void BM_ProcessPlateFirstPass(benchmark::State& state) { Measure(state); }
BENCHMARK(BM_ProcessPlateFirstPass)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_ProcessPlate(benchmark::State& state) { Measure(state); }
BENCHMARK(BM_ProcessPlate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
