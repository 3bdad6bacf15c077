// bench_gui_paint.cpp: replaying a display list of 2,000 rectangles and texts on a 1200 x 400 image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "ui/qt/painter.h"

namespace {

void BM_PaintDisplayList(benchmark::State& state) {
  ui::DisplayList list;
  for (int i = 0; i < 1000; ++i) {
    list.setBrush(ui::Color{uint8_t(i), 0, 0});
    list.fillRect({double(i % 1200), 10, double(i % 1200 + 3), 300});
    list.textOut(double(i % 1150), 320, "152.3");
  }
  QImage image(1200, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    ui::paint(p, list);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size()));
}
BENCHMARK(BM_PaintDisplayList)->Unit(benchmark::kMillisecond);

}  // namespace
