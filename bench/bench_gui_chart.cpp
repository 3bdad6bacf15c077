// bench_gui_chart.cpp: the raw Identifiler ladder (five dyes, 13,450 scans) in a parent chart
// frame at 1200 x 400: a replot of the shown chart, and renderChart into an image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <memory>

#include "charts/ClChartController.h"
#include "charts/TParentChartFrame.h"
#include "model/ClSample.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/chart_view.h"

namespace {

struct LadderFrame {
  ClSample sample;
  ClChartController controller;
  TParentChartFrame frame;
  bool ok = false;

  LadderFrame() {
    // A failed load does not stop the constructor, so each benchmark has to test ok before it
    // measures.
    ok = sample.LoadFromFile(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/Identifiler_LADDER.fsa");
    frame.resize(1200, 400);
    frame.show();
    // Applies the layout at once, as no event loop runs here to do it before the chart is used.
    frame.layout()->activate();
    frame.SetDataItem(&sample.RawData.Data);
    // Scans count from zero: 13,450 of them give an axis from 0 to 13,449.
    frame.Chart.bottomAxis().setRange(0, sample.RawData.Data.GetColCount() - 1);
    controller.AddChart(&frame);
    controller.ReloadChart(&frame);
    frame.AutoScaleY();
  }
  // Runs before the members are destroyed, so controller and frame are both still alive when they
  // are parted.
  ~LadderFrame() { controller.RemoveChart(&frame); }
  // Dyes times scans, widened to 64 bits before the product: 5 x 13,450 is 67,250 points per
  // drawing.
  int64_t points() const { return int64_t(sample.RawData.Data.GetRowCount()) * sample.RawData.Data.GetColCount(); }
};

void BM_ChartReplot(benchmark::State& state) {
  LadderFrame ladder;
  if (!ladder.ok) {
    state.SkipWithError("ladder file not found");
    return;
  }
  ui::ChartView* view = ladder.frame.ChartControl()->view();
  for (auto _ : state) view->replotNow();
  state.SetItemsProcessed(int64_t(state.iterations()) * ladder.points());
}
BENCHMARK(BM_ChartReplot)->Unit(benchmark::kMillisecond);

void BM_RenderChart(benchmark::State& state) {
  LadderFrame ladder;
  if (!ladder.ok) {
    state.SkipWithError("ladder file not found");
    return;
  }
  QImage image(1200, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    // One image serves all passes, so the previous drawing is cleared first; the fill and the
    // painter's setup count in the measured time.
    image.fill(Qt::white);
    QPainter p(&image);
    ui::renderChart(ladder.frame.Chart, p, QRect(0, 0, 1200, 400));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * ladder.points());
}
BENCHMARK(BM_RenderChart)->Unit(benchmark::kMillisecond);

void BM_ChartToImage(benchmark::State& state) {
  LadderFrame ladder;
  if (!ladder.ok) {
    state.SkipWithError("ladder file not found");
    return;
  }
  // Each pass gets a new image from toImage, whereas BM_RenderChart draws into one made before its
  // loop.
  for (auto _ : state) benchmark::DoNotOptimize(ui::toImage(ladder.frame.Chart, 1200, 400));
  state.SetItemsProcessed(int64_t(state.iterations()) * ladder.points());
}
BENCHMARK(BM_ChartToImage)->Unit(benchmark::kMillisecond);

}  // namespace
