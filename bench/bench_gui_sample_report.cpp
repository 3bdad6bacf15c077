// bench_gui_sample_report.cpp: the whole printed sample report of a 96-sample plate (the eleven
// processed Identifiler 3100 runs repeated), every dye, charts and peak tables, run to pages;
// the total and the time per chart picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "printing/TReportPrintForm.h"
#include "ui/qt/report_text_metrics.h"

namespace {

constexpr int kPlateSamples = 96;

// The eleven runs processed with the panel laid onto the ladder; no samples when data are missing.
struct Plate {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  std::vector<ClSample*> samples;

  Plate() {
    const std::string folder = std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/";
    const char* files[] = {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "Identifiler_LADDER.fsa",
                           "MIX05case2_victim.fsa", "Negative_Control.fsa", "Positive_Control.fsa",
                           "artifact_Amel_imbalance_F04_C2_01-0801.fsa", "artifact_ILS_too_low_A06_OT05897.fsa",
                           "artifact_mixture_G01_ESM7.fsa", "artifact_peaks_in_negative_E12_BLANK.fsa",
                           "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
                           "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"};
    std::vector<std::string> paths;
    for (const char* f : files) paths.push_back(folder + f);
    std::vector<int> status;
    SetCurrentProject(&project);
    if (!project.ImportSampleFiles(paths, status, nullptr)) return;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    if (!project.RunStep(0, 1, nullptr)) return;
    project.SetLadderIndex(1);
    std::string message;
    if (!project.AdjustPanelToLadder(nullptr, message)) return;
    const std::vector<ClSample*>& runs = project.Samples.GetVector();
    for (int i = 0; i < kPlateSamples; ++i) samples.push_back(runs[size_t(i) % runs.size()]);
  }
};

Plate& ThePlate() {
  static auto* plate = new Plate();
  return *plate;
}

void BM_SampleReportWholePlate(benchmark::State& state) {
  Plate& plate = ThePlate();
  if (plate.samples.empty()) {
    state.SkipWithError("Identifiler data not processed");
    return;
  }
  ReportPrintOption = St_ReportPrintOption{};
  ReportPrintOption.DyeCount = int16_t(plate.project.Samples.DyeCount);
  ReportPrintOption.Options.PrintRange = 1;
  ReportPrintOption.Options.IsPrintPrjComments = false;
  ui::ReportTextMetrics metrics;
  int pages = 0, charts = 0;
  double chartSeconds = 0;
  for (auto _ : state) {
    TReportPrintForm form;
    form.SetProject(&plate.project, &plate.samples);
    form.PrepareReport();
    const auto start = std::chrono::steady_clock::now();
    std::vector<ui::report::Page> result = form.Form().QuickRep.run(metrics);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(result.data());
    pages = int(result.size());
    charts = form.Chart().Renders();
    chartSeconds = std::chrono::duration<double>(end - start).count() / std::max(charts, 1);
  }
  state.counters["pages"] = pages;
  state.counters["charts"] = charts;
  state.counters["ms_per_chart"] = chartSeconds * 1000.0;
}
BENCHMARK(BM_SampleReportWholePlate)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
