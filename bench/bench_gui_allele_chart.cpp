// bench_gui_allele_chart.cpp: the allele chart of the processed Identifiler ladder (16 markers,
// five dyes, 0..~500 bp in tenths) at 1400 x 420 with every allele label shown: one prepare()
// (marker bars, bin ticks, peak columns, labels), and one genotype image of D8S1179 of the
// positive control (chart, title, table, PNG bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alleles/GenoImage.h"
#include "alleles/TAlleleChartFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "ui/qt/qt_text_metrics.h"

namespace {

// The ladder and the positive control, processed with the panel laid onto the ladder; empty
// pointers when the data are missing.
struct Run {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  ClSample* ladder = nullptr;
  ClSample* control = nullptr;

  Run() {
    const std::string folder = std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/";
    std::vector<std::string> files = {folder + "Identifiler_LADDER.fsa", folder + "Positive_Control.fsa"};
    std::vector<int> status;
    SetCurrentProject(&project);
    if (!project.ImportSampleFiles(files, status, nullptr)) return;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    if (!project.RunStep(0, 1, nullptr)) return;
    project.SetLadderIndex(0);
    std::string message;
    if (!project.AdjustPanelToLadder(nullptr, message)) return;
    ladder = project.Samples.GetAt(0);
    control = project.Samples.GetAt(1);
  }
};

Run& TheRun() {
  static auto* run = new Run();
  return *run;
}

void BM_PrepareLadderChartAllLabels(benchmark::State& state) {
  Run& run = TheRun();
  if (!run.ladder) {
    state.SkipWithError("Identifiler data not processed");
    return;
  }
  FragConfig.IsShowAllAlleleLabels = true;
  ui::QtTextMetrics metrics;
  TAlleleChartFrame frame(nullptr);
  frame.Chart.setMetrics(&metrics);
  frame.resize(1400, 438);
  frame.SetViewMode(0);
  frame.Chart.setSize(1400, 420);
  frame.SetDataItem(run.ladder);
  bool all[TParentChartFrame::kDyeSlots];
  std::fill(std::begin(all), std::end(all), true);
  frame.ApplyDyeVisibility(all, run.ladder->GetDyeCount(), true);
  size_t labels = 0;
  for (auto _ : state) {
    frame.Chart.prepare();
    labels = frame.GetLabelRects().size();
    benchmark::DoNotOptimize(frame.Chart.beforeAxesList().size());
  }
  state.counters["labels"] = double(labels);
  FragConfig.IsShowAllAlleleLabels = false;
}
BENCHMARK(BM_PrepareLadderChartAllLabels)->Unit(benchmark::kMillisecond);

void BM_SaveGenoImage(benchmark::State& state) {
  Run& run = TheRun();
  ClLocus* marker = run.control ? run.control->Panel->FindLocus("D8S1179", -1) : nullptr;
  if (!marker) {
    state.SkipWithError("Identifiler data not processed");
    return;
  }
  std::vector<uint8_t> png;
  for (auto _ : state) {
    SaveGenoImage(run.control, marker, png, false);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = double(png.size());
}
BENCHMARK(BM_SaveGenoImage)->Unit(benchmark::kMillisecond);

}  // namespace
