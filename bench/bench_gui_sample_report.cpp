// bench_gui_sample_report.cpp: the whole printed sample report of a 96-sample plate (the eleven
// processed Identifiler 3100 runs repeated), every dye, charts and peak tables, run to pages;
// the total and the time per chart picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "printing/TReportPrintForm.h"
#include "ui/qt/report_text_metrics.h"

#include "../tests/printing/support/ReportPlate.h"

namespace {

using reportplate::Plate;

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
