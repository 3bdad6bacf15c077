// bench_added_sample.cpp: what one more sample costs a whole process that imports the eleven
// Identifiler runs and processes them as the run does (raw correction, sizing, calibration
// check, calling). Each iteration starts this program twice as a child, once with the first 2
// runs and once with all 11; the difference over the 9 added runs is the cost of a sample, with
// the process start, the libraries and the panel and size standard loads taken out.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/ProgressBase.h"
#include "model/ClProject.h"
#include "model/CurrentProject.h"
#include "model/ProjectLadder.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

#include "../tests/testsupport/IdentifilerRuns.h"

extern char** environ;

namespace {

constexpr char kBatchFlag[] = "--batch";
constexpr int kFewRuns = 2;
constexpr int kAllRuns = 11;

// The child: imports the first runs and processes them once; 0 when every step succeeded.
int RunBatch(int runs) {
  ClSizeStandard standard;
  ClPanel panel;
  if (standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml") != 1 ||
      !panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()))
    return 2;
  std::vector<std::string> files;
  for (int i = 0; i < runs; ++i) files.push_back(testsupport::IdentifilerRunFolder() + testsupport::kIdentifilerRuns[i]);
  ClProject project;
  SetCurrentProject(&project);
  NullProgress progress;
  std::vector<int> status;
  if (!project.ImportSampleFiles(files, status, &progress) || project.Samples.GetCount() != runs) return 3;
  NameLadderFromSamples(project);
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  const bool ok = project.RunStep(0, 1, &progress);
  SetCurrentProject(nullptr);
  return ok ? 0 : 4;
}

struct ChildCost {
  double cpuMs = 0;
  double systemMs = 0;
  double wallMs = 0;
  long minorFaults = 0;
  bool ok = false;
};

ChildCost Spawn(int runs) {
  ChildCost cost;
  std::string count = std::to_string(runs);
  char self[] = "/proc/self/exe";
  char flag[sizeof kBatchFlag];
  std::memcpy(flag, kBatchFlag, sizeof kBatchFlag);
  char* argv[] = {self, flag, count.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) return cost;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return cost;
  cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto ms = [](const timeval& t) { return 1000.0 * double(t.tv_sec) + double(t.tv_usec) / 1000.0; };
  cost.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  cost.systemMs = ms(usage.ru_stime);
  cost.minorFaults = usage.ru_minflt;
  cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

void BM_AddedSampleWholeProcess(benchmark::State& state) {
  double cpu = 0, system = 0, wall = 0, faults = 0, cpuAll = 0;
  for (auto _ : state) {
    const ChildCost few = Spawn(kFewRuns), all = Spawn(kAllRuns);
    if (!few.ok || !all.ok) {
      state.SkipWithError("a batch failed");
      return;
    }
    cpu += all.cpuMs - few.cpuMs;
    system += all.systemMs - few.systemMs;
    wall += all.wallMs - few.wallMs;
    faults += double(all.minorFaults - few.minorFaults);
    cpuAll += all.cpuMs;
  }
  const double added = double(kAllRuns - kFewRuns) * double(state.iterations());
  state.counters["cpu_ms_per_sample"] = cpu / added;
  state.counters["sys_ms_per_sample"] = system / added;
  state.counters["wall_ms_per_sample"] = wall / added;
  state.counters["faults_per_sample"] = faults / added;
  state.counters["cpu_ms_11_runs"] = cpuAll / double(state.iterations());
}
BENCHMARK(BM_AddedSampleWholeProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kBatchFlag) == 0) return RunBatch(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
