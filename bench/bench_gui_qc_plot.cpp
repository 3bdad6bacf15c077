// bench_gui_qc_plot.cpp: the gel image of 96 raw samples (the eleven Identifiler runs repeated,
// five dyes, about 10,000 scans each) at 1200 pixels width and 400 high: the rows with their
// value range and baselines, the image alone for one dye and for four dyes mixed, and the whole
// QC plot chart drawn into an image.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "charts/headless/ClQcGelImage.h"
#include "IdentifilerBenchPlate.h"
#include "model/ClSample.h"
#include "ui/qt/chart_render.h"

namespace {

constexpr int kRows = 96;
constexpr int kWidth = 1200;
constexpr int kHeight = 400;

const std::vector<std::unique_ptr<ClSample>>& Plate() { return bench::IdentifilerPlate(); }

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

// The 96 rows given and read: what the gel needs of the traces before its first paint.
void BM_QcGelRows(benchmark::State& state) {
  if (Plate().empty()) {
    state.SkipWithError("Identifiler runs not found");
    return;
  }
  RowsAdapter rows;
  for (auto _ : state) {
    rows.image.Clear();
    Fill(rows);
    benchmark::DoNotOptimize(rows.image.GetHighest());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QcGelRows)->Unit(benchmark::kMillisecond);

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

// The frame's whole drawing, shown in a window as in a viewer: axes, title and the gel of all
// five dyes in the after-draw hook, into an image.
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
  // Shown, as in a viewer: the chart draws through its own view.
  frame.resize(kWidth + TQcPlotFrame::kPanelWidth, kHeight);
  frame.show();
  QCoreApplication::sendPostedEvents();
  for (auto _ : state) benchmark::DoNotOptimize(ui::toImage(frame.Chart, kWidth, kHeight));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_QcPlotChart)->Unit(benchmark::kMillisecond);

}  // namespace
