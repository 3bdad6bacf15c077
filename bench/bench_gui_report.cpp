// bench_gui_report.cpp: the ladder test report at 100 Letter pages (three samples a page, each
// with its comments and a chart picture of the five raw traces): laying it out, then painting
// its pages to 96-dpi images as the preview's page export does.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/printing/support/TestReport.h"
#include "printing/headless/PrintPreviewModel.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

constexpr int kPages = 100;

// Enough records for kPages pages of the preview's default Letter page setup.
std::unique_ptr<testreport::TestReport> hundredPages() {
  auto test = std::make_unique<testreport::TestReport>(3 * kPages);
  St_PageSetupOption page;
  page.MarginLeft = 1200;
  page.MarginRight = 1200;
  page.MarginTop = 1300;
  page.MarginBottom = 1300;
  ApplyPageSetupToReport(page, test->report.page);
  return test;
}

void BM_LayOutReport(benchmark::State& state) {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  auto test = hundredPages();
  ui::ReportTextMetrics metrics;
  size_t pages = 0;
  for (auto _ : state) {
    std::vector<ui::report::Page> laid = test->report.run(metrics);
    pages = laid.size();
    benchmark::DoNotOptimize(laid.data());
  }
  state.counters["pages"] = double(pages);
  // Seconds a page ("1.03m" is 1.03 ms).
  state.counters["time_per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayOutReport)->Unit(benchmark::kMillisecond);

void BM_PaintPagesAt96Dpi(benchmark::State& state) {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  auto test = hundredPages();
  ui::ReportTextMetrics metrics;
  const std::vector<ui::report::Page> pages = test->report.run(metrics);
  size_t next = 0;
  for (auto _ : state) {
    QImage image = ui::pageImage(pages[next], 96.0);
    benchmark::DoNotOptimize(image.constBits());
    next = (next + 1) % pages.size();
  }
  state.counters["pages"] = double(pages.size());
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PaintPagesAt96Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
