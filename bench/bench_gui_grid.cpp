// bench_gui_grid.cpp: a 96-sample x 50-column report grid: filling it as a build does, and
// painting a 1600 x 900 viewport of it (each scroll step with thumb tracking repaints it all).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "ui/qt/grid_view.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_text_metrics.h"

namespace {

constexpr int kSamples = 96;
constexpr int kMarkers = 50;

void Fill(ui::GridModel& m) {
  m.clear();
  m.setFixedRows(0);
  m.setFixedCols(0);
  m.setColCount(2 + kMarkers);
  m.setRowCount(1 + kSamples);
  for (int c = 0; c < m.colCount(); ++c) m.setColWidth(c, c == 1 ? 110 : 55);
  for (int r = 1; r <= kSamples; ++r) {
    m.setCell(0, r, std::to_string(r));
    m.setCell(1, r, 'A' + std::to_string(r) + "_sample.fsa");
    for (int c = 2; c < m.colCount(); ++c) m.setCell(c, r, std::to_string(100 + (r * 7 + c * 13) % 300) + ".5");
  }
  m.setFixedRows(1);
  m.setFixedCols(2);
}

// The model behind a shown view, so every change also reaches the view's repaint and scroll bars.
void BM_FillReportGrid(benchmark::State& state) {
  ui::GridView view;
  view.resize(1600, 900);
  view.show();
  for (auto _ : state) Fill(view.model());
  state.SetItemsProcessed(int64_t(state.iterations()) * (kSamples + 1) * (kMarkers + 2));
}
BENCHMARK(BM_FillReportGrid)->Unit(benchmark::kMillisecond);

void BM_PaintReportGrid(benchmark::State& state) {
  ui::Grid grid;
  grid.font = ui::FontSpec::pixels("Courier", 12);
  grid.model.setDefaultRowHeight(18);
  grid.model.options.rangeSelect = true;
  Fill(grid.model);
  grid.layout.setViewport(1600, 900);
  grid.model.setSelection({5, 10, 12, 40});
  QImage image(1600, 900, QImage::Format_RGB32);
  const ui::QtTextMetrics metrics(&image);
  int64_t items = 0;
  int top = 1;
  for (auto _ : state) {
    grid.layout.setTopRow(top = top % 40 + 1);
    ui::DisplayList list;
    ui::drawGrid(grid, metrics, true, list);
    QPainter p(&image);
    ui::paint(p, list);
    items += int64_t(list.size());
  }
  state.SetItemsProcessed(items);
}
BENCHMARK(BM_PaintReportGrid)->Unit(benchmark::kMillisecond);

}  // namespace
