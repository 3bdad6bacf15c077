// bench_gui_calibration.cpp: the calibration dialog on a processed 96-sample Identifiler plate
// (the 11 runs repeated, GS500 LIZ): opening it (score list, first page of small charts, the
// first sample's processed trace), moving one page of small charts, re-sizing one sample after an
// edit, and the PNG pages and the print pages of all 96 charts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QScrollBar>

#include "editors/TCalibrationChart.h"
#include "editors/TCalibrationDlg.h"
#include "editors/TFormCaliChartsPrint.h"
#include "editors/headless/CalibrationCommands.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"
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

// Re-sizing and re-calling the current sample (an Identifiler run) from its sizing points.
void BM_CalibrationApply(benchmark::State& state) {
  ClProject& project = Plate();
  TCalibrationDlg dialog(nullptr, &project.Samples);
  dialog.resize(914, 695);
  dialog.show();
  dialog.UpdateView();
  for (auto _ : state) {
    dialog.ApplyCalibration();
    benchmark::DoNotOptimize(dialog.CurrentSample()->SizingState.Quality);
  }
}
BENCHMARK(BM_CalibrationApply)->Unit(benchmark::kMillisecond);

// The PNG pages of the 96 charts at 3 x 3 (one file under 50 MB), written to a temporary folder.
void BM_CalibrationImagePages(benchmark::State& state) {
  ClProject& project = Plate();
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  TCalibrationDlg dialog(nullptr, &project.Samples);
  dialog.resize(914, 695);
  dialog.show();
  dialog.UpdateView();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "allotrace_bench_calibration";
  std::filesystem::create_directories(folder);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fakes.files.answerSave((folder / "charts.png").string());
    state.ResumeTiming();
    dialog.tbtnImageSaveClick();
  }
  std::filesystem::remove_all(folder);
  state.counters["charts"] = project.Samples.GetCount();
}
BENCHMARK(BM_CalibrationImagePages)->Unit(benchmark::kMillisecond);

// The print pages of the 96 charts, 3 columns and 9 per page, laid out by the report engine.
void BM_CalibrationPrintPages(benchmark::State& state) {
  ClProject& project = Plate();
  TCalibrationDlg dialog(nullptr, &project.Samples);
  dialog.UpdateView();
  std::vector<int> order;
  for (const St_ScoreRow& row : dialog.ScoreRows) order.push_back(row.data);
  for (int row = 0; row < static_cast<int>(dialog.ScoreRows.size()); ++row) dialog.CreateOutputChart(dialog.SampleOfRow(row));
  St_CaliPrintOptions options;
  options.MaxColumns = 3;
  options.MaxChartsPerPage = 9;
  TFormCaliChartsPrint form("plate", dialog.OutputCharts, options, order, &project.Samples);
  const ui::ReportTextMetrics metrics;
  size_t pages = 0;
  for (auto _ : state) {
    pages = form.QuickRep1.run(metrics).size();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
  dialog.ClearOutputCharts();
}
BENCHMARK(BM_CalibrationPrintPages)->Unit(benchmark::kMillisecond);

}  // namespace
