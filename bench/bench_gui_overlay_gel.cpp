// bench_gui_overlay_gel.cpp: the overlay chart's gel image of 96 samples (the Identifiler ladder's
// raw traces, 13,450 points) over a 1200-pixel plot: the headless image alone, and the frame's
// whole drawing pass in gel mode. Target: under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "charts/TSampleOverlayChartFrame.h"
#include "charts/headless/OverlayChartRules.h"
#include "model/ClSample.h"

namespace {

struct Plate {
  std::vector<std::unique_ptr<ClSample>> samples;
  bool ok = true;
  Plate() {
    ClSample ladder;
    ok = ladder.LoadFromFile(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/Identifiler_LADDER.fsa");
    for (int k = 0; k < 96 && ok; ++k) {
      auto s = std::make_unique<ClSample>();
      s->RawData.Data = ladder.RawData.Data;
      samples.push_back(std::move(s));
    }
  }
};

void BM_OverlayGelImage(benchmark::State& state) {
  Plate plate;
  if (!plate.ok) {
    state.SkipWithError("the ladder did not load");
    return;
  }
  std::vector<const DynMatrix*> traces;
  for (auto& s : plate.samples) traces.push_back(&s->RawData.Data);
  const int points = traces.front()->GetColCount();
  ui::PlotGeometry g;
  g.size = {1240, 640};
  g.plot = {35, 0, 35 + 1200, 600};
  g.axes[size_t(ui::AxisId::Bottom)] = {0, points * 0.1, false, true};
  g.axes[size_t(ui::AxisId::Left)] = {1, 97, true, true};
  for (auto _ : state) {
    ui::RgbImage image = ComputeOverlayGel(traces, g, 0, 10, 0, 8000, points);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_OverlayGelImage)->Unit(benchmark::kMillisecond);

void BM_OverlayGelFrame(benchmark::State& state) {
  Plate plate;
  if (!plate.ok) {
    state.SkipWithError("the ladder did not load");
    return;
  }
  TSampleOverlayChartFrame frame;
  frame.SetDyeCount(5);
  for (auto& s : plate.samples) frame.AddSample(s.get(), false);
  frame.SetDisplayMode(2);
  frame.Chart.setSize(1264, 706);  // a 1200-pixel plot
  for (auto _ : state) {
    frame.Chart.prepare();
    benchmark::DoNotOptimize(frame.LastGel().pixels.data());
  }
  state.counters["plot_width"] = frame.Chart.geometry().plot.width();
}
BENCHMARK(BM_OverlayGelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
