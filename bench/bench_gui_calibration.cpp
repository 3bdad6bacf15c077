// bench_gui_calibration.cpp: the calibration dialog on a processed 96-sample Identifiler plate
// (the 11 runs repeated, GS500 LIZ): opening it (score list, first page of small charts, the
// first sample's processed trace) and moving one page of small charts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QScrollBar>

#include "editors/TCalibrationDlg.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

namespace {

// Processed once for every benchmark of the program.
ClProject& Plate() {
  static ClProject* plate = [] {
    auto* project = new ClProject;
    SetCurrentProject(project);
    std::vector<std::string> runs;
    for (auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
      runs.push_back(e.path().string());
    std::sort(runs.begin(), runs.end());
    std::vector<std::string> files;
    for (size_t i = 0; i < 96 && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
    std::vector<int> status;
    project->ImportSampleFiles(files, status, nullptr);
    static ClSizeStandard standard;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    static ClPanel panel;
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    project->SetSizeStandard(&standard);
    project->SetPanel(&panel);
    project->RunStep(0, 1, nullptr);
    return project;
  }();
  return *plate;
}

void BM_CalibrationDialogOpen(benchmark::State& state) {
  ClProject& project = Plate();
  for (auto _ : state) {
    TCalibrationDlg dialog(nullptr, &project.Samples);
    dialog.resize(914, 695);
    dialog.show();
    dialog.UpdateView();
    // The chart views' queued replots: what the user waits for before the first picture.
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(dialog.PageCharts.data());
    state.PauseTiming();
    dialog.hide();
    state.ResumeTiming();
  }
  state.counters["samples"] = project.Samples.GetCount();
}
BENCHMARK(BM_CalibrationDialogOpen)->Unit(benchmark::kMillisecond);

void BM_CalibrationPageMove(benchmark::State& state) {
  ClProject& project = Plate();
  TCalibrationDlg dialog(nullptr, &project.Samples);
  dialog.resize(914, 695);
  dialog.show();
  dialog.UpdateView();
  QCoreApplication::sendPostedEvents();
  QScrollBar* bar = dialog.sbChartSroll;
  // One page down (three rows) each time, back to the top at the end: every page lands on nine
  // samples the pool does not show, so its curves are rebuilt.
  int page = 1;
  for (auto _ : state) {
    page = page + 3 > bar->maximum() ? 1 : page + 3;
    bar->setValue(page);
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(dialog.PageCharts.data());
  }
  state.counters["frames"] = static_cast<double>(dialog.ChartPool.size());
}
BENCHMARK(BM_CalibrationPageMove)->Unit(benchmark::kMillisecond);

}  // namespace
