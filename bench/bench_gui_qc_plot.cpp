// bench_gui_qc_plot.cpp: the gel image of 96 raw samples (the eleven Identifiler runs repeated,
// five dyes, about 10,000 scans each) at 1200 pixels width and 400 high: the image alone for
// one dye and for four dyes mixed, and the whole QC plot chart drawn into an image.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "charts/headless/ClQcGelImage.h"
#include "model/ClSample.h"
#include "ui/qt/chart_render.h"

namespace {

constexpr int kRows = 96;
constexpr int kWidth = 1200;
constexpr int kHeight = 400;

// Read once for all benchmarks; empty when a file is missing.
const std::vector<std::unique_ptr<ClSample>>& Plate() {
  static std::vector<std::unique_ptr<ClSample>> plate = [] {
    const char* files[] = {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "Identifiler_LADDER.fsa",
                           "MIX05case2_victim.fsa", "Negative_Control.fsa", "Positive_Control.fsa",
                           "artifact_Amel_imbalance_F04_C2_01-0801.fsa", "artifact_ILS_too_low_A06_OT05897.fsa",
                           "artifact_mixture_G01_ESM7.fsa", "artifact_peaks_in_negative_E12_BLANK.fsa",
                           "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
                           "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"};
    std::vector<std::unique_ptr<ClSample>> runs, out;
    for (const char* f : files) {
      auto s = std::make_unique<ClSample>();
      if (!s->LoadFromFile(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/" + f)) return out;
      runs.push_back(std::move(s));
    }
    for (int i = 0; i < kRows; ++i) {
      const ClSample& run = *runs[size_t(i) % runs.size()];
      auto s = std::make_unique<ClSample>();
      s->FilePath = run.FilePath;
      s->RawData = run.RawData;
      out.push_back(std::move(s));
    }
    return out;
  }();
  return plate;
}

template <typename Rows>
void Fill(Rows& rows) {
  for (const auto& s : Plate())
    rows.AddSampleRow(s.get(), &s->RawData.Data, s->RawData.StartScan, s->RawData.EndScan, s->GetFileName());
}

struct RowsAdapter {
  ClQcGelImage image;
  void AddSampleRow(ClSample* s, const DynMatrix* m, int first, int end, const std::string& name) {
    image.AddRow(s, m, first, end, name);
  }
};

// Argument: the number of dyes shown.
void BM_QcGelImage(benchmark::State& state) {
  if (Plate().empty()) {
    state.SkipWithError("Identifiler runs not found");
    return;
  }
  RowsAdapter rows;
  Fill(rows);
  ui::PlotGeometry g;
  g.size = {kWidth, kHeight};
  g.plot = {0, 0, kWidth, kHeight};
  g.horizontal = ui::AxisId::Bottom;
  g.axes[size_t(ui::AxisId::Bottom)] = {0, double(rows.image.GetColumns()), false, true, 1000, 0};
  g.axes[size_t(ui::AxisId::Left)] = {0.5, kRows + 0.5, true, true, 1, 0};
  St_QcPaintOptions options;
  for (int d = 0; d < state.range(0); ++d) options.dyes.push_back(d);
  for (auto _ : state) benchmark::DoNotOptimize(rows.image.Paint(g, 1.0, options));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_QcGelImage)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The frame's whole drawing: axes, title, the gel in the after-draw hook, as an image.
void BM_QcPlotChart(benchmark::State& state) {
  if (Plate().empty()) {
    state.SkipWithError("Identifiler runs not found");
    return;
  }
  TQcPlotFrame frame;
  ClChartController controller;
  controller.AddChart(&frame);
  Fill(frame);
  frame.FinishImage();
  frame.Chart.bottomAxis().setRange(0, frame.GetLongestLength());
  for (auto _ : state) benchmark::DoNotOptimize(ui::toImage(frame.Chart, kWidth, kHeight));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_QcPlotChart)->Unit(benchmark::kMillisecond);

}  // namespace
