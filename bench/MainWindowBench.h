// MainWindowBench.h: what the benchmarks of the main window's waits share: the processed plate
// of 96 Identifiler runs saved as a project file, the program started in this process with
// scripted answers to its questions, the paint a user waits for, and one wait measured again in
// a fresh process, so that the first time is a figure of its own.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTreeWidget>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "core/AppFolders.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "shell/AllotraceMain.h"
#include "shell/TFrmMain.h"
#include "ui/qt/qt_services.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

#include "IdentifilerBenchPlate.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What a wait cost the process: wall and CPU time, and the pages it touched for the first time.
struct St_Cost {
  double wallMs = 0;
  double cpuMs = 0;
  long faults = 0;
};

class CostMeter {
 public:
  CostMeter() : wall_(Clock::now()), cpu_(CpuMs()), faults_(Faults()) {}
  St_Cost Read() const { return {MillisecondsSince(wall_), CpuMs() - cpu_, Faults() - faults_}; }

 private:
  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  }
  static long Faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
  }
  Clock::time_point wall_;
  double cpu_;
  long faults_;
};

// A child run by FreshProcessMs measures once and prints its figure; the parent's project file
// comes with it.
inline constexpr const char* kChildVariable = "ALLOTRACE_BENCH_CHILD";
inline constexpr const char* kProjectVariable = "ALLOTRACE_BENCH_PROJECT";

inline bool IsFreshChild() { return std::getenv(kChildVariable) != nullptr; }

// The plate of bench::IdentifilerPlate (the eleven runs repeated to 96, in the same order),
// imported from the run files, sized with GS500 LIZ (75-500), called with Identifiler_v1 moved
// onto the ladder (the second run) and saved by the project's own code into this program's
// temporary folder, once per process. With ALLOTRACE_BENCH_PROJECT the file is that one (made
// there when missing), so that a fresh child, or runs of two builds, read the same file. Empty
// when a run is missing or a step fails.
inline const std::string& PlateProjectFile() {
  static const std::string path = []() -> std::string {
    const char* given = std::getenv(kProjectVariable);
    std::error_code ec;
    if (given && std::filesystem::exists(given, ec)) return given;
    std::vector<std::string> files;
    for (int i = 0; i < kPlateSamples; ++i)
      files.push_back(testsupport::IdentifilerRunFolder() +
                      testsupport::kIdentifilerRuns[size_t(i) % std::size(testsupport::kIdentifilerRuns)]);
    ClSizeStandard standard;
    ClPanel panel;
    if (standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml") != 1 ||
        !panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()))
      return {};
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    std::string message;
    const std::string file = given ? std::string(given) : (std::filesystem::temp_directory_path() / "plate96.KVF").string();
    const bool made = project.ImportSampleFiles(files, status, nullptr) && project.Samples.GetCount() == kPlateSamples &&
                      (project.SetSizeStandard(&standard), project.SetPanel(&panel), project.RunStep(0, 1, nullptr)) &&
                      (project.SetLadderIndex(1), project.AdjustPanelToLadder(nullptr, message)) &&
                      project.SaveToFile(file, nullptr);
    SetCurrentProject(nullptr);
    return made ? file : std::string();
  }();
  return path;
}

// What the user waits for after a command: the queued replots, the paint, and the paint of what
// the first one queued.
inline void Paint(QWidget& window) {
  for (int round = 0; round < 2; ++round) {
    QCoreApplication::sendPostedEvents();
    window.repaint();
  }
}

inline QTreeWidgetItem* StepNode(TFrmMain& window, const QString& caption) {
  auto* tree = window.findChild<QTreeWidget*>("TreeView");
  if (!tree) return nullptr;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0).startsWith(caption) && (*it)->childCount() > 0) return *it;
  return nullptr;
}

// The program's own start (its forms, the print preview, the report wiring) in this process at
// 1024 x 720 with the settings of a fresh home, and no event loop: run gets the shown window
// (skipped, with the window, when it did not stay shown).
// Queued calls, the clock and the cursor are the desktop's; questions, choosers and modal
// windows are answered by runner, which run may script.
inline void StartProgram(const std::function<void(TFrmMain&, ui::testing::FakeDialogRunner&)>& run) {
  AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
  ui::installQtServices();
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::Services services = fakes.services(&runner);
  services.post = nullptr;
  services.clock = nullptr;
  services.cursor = nullptr;
  ui::ScopedServices scope(services);
  // A launch string without a service address: the window stays, and nothing is downloaded.
  std::string name = "allotrace", launch = "x:bench:pw::human";
  std::vector<char*> argv{name.data(), launch.data(), nullptr};
  StartOptions options;
  options.installDesktopServices = false;
  options.runEventLoop = false;
  options.started = [&](TFrmMain& window) {
    window.resize(1024, 720);
    Paint(window);
    if (!window.isVisible()) return;
    run(window, runner);
    if (ClProjectNavigator* navigator = window.CurrentNavigator()) navigator->Project.IsModified = false;
  };
  AllotraceMain(2, argv.data(), options);
  AppFolders::SetProgramFolder("");
}

// Opens the plate; false (with the benchmark skipped) when it cannot.
inline bool OpenPlate(benchmark::State& state, TFrmMain& window) {
  const std::string& file = PlateProjectFile();
  if (file.empty() || !window.OpenProject(file)) {
    state.SkipWithError("the 96-run plate could not be made or opened");
    return false;
  }
  return true;
}

// In a child: prints the one figure the parent reads.
inline void ReportFreshFigure(const St_Cost& cost) {
  std::printf("\nfresh-ms=%.4f cpu-ms=%.4f faults=%ld\n", cost.wallMs, cost.cpuMs, cost.faults);
  std::fflush(stdout);
}

// Runs this program again on the one benchmark named (a child that measures once, in a process
// that has done nothing else) and returns its figure; a negative wall time when the child
// failed. The child inherits this process's CPU pinning.
inline St_Cost FreshProcessCost(const std::string& childBenchmark) {
  St_Cost cost;
  cost.wallMs = -1;
  const std::string& file = PlateProjectFile();
  if (file.empty()) return cost;
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return cost;
  setenv(kChildVariable, "1", 1);
  setenv(kProjectVariable, file.c_str(), 1);
  const std::string command = "'" + std::string(self, size_t(n)) + "' --benchmark_filter='^" + childBenchmark + "(/|$)' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  unsetenv(kChildVariable);
  unsetenv(kProjectVariable);
  if (!out) return cost;
  St_Cost read;
  read.wallMs = -1;
  char line[1024];
  while (std::fgets(line, sizeof(line), out))
    if (std::sscanf(line, "fresh-ms=%lf cpu-ms=%lf faults=%ld", &read.wallMs, &read.cpuMs, &read.faults) == 3) cost = read;
  if (pclose(out) != 0) cost.wallMs = -1;
  return cost;
}

// Each wait's wall time becomes the iteration's time (the benchmark uses manual time); its CPU
// time and first touches of memory are averaged into the counters cpu_ms and faults. On a busy
// machine the CPU time is the steadier figure.
class CostCounters {
 public:
  void Add(benchmark::State& state, const St_Cost& cost) {
    state.SetIterationTime(cost.wallMs / 1000.0);
    cpu_ += cost.cpuMs;
    faults_ += double(cost.faults);
    ++n_;
  }
  void Report(benchmark::State& state) const {
    if (n_ == 0) return;
    state.counters["cpu_ms"] = cpu_ / n_;
    state.counters["faults"] = faults_ / n_;
  }

 private:
  double cpu_ = 0;
  double faults_ = 0;
  int n_ = 0;
};

// One fresh child per iteration.
inline void MeasureInFreshProcesses(benchmark::State& state, const std::string& childBenchmark) {
  CostCounters counters;
  for (auto _ : state) {
    const St_Cost cost = FreshProcessCost(childBenchmark);
    if (cost.wallMs < 0) {
      state.SkipWithError(("the child " + childBenchmark + " gave no figure").c_str());
      return;
    }
    counters.Add(state, cost);
  }
  counters.Report(state);
}

// The child benchmarks exist only in a child; a run of the program does not list them.
inline void RegisterFreshChild(const char* name, void (*fn)(benchmark::State&)) {
  if (IsFreshChild()) benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace bench
