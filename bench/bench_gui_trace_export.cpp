// bench_gui_trace_export.cpp: the trace data text export of a 96-sample plate (the 11 Identifiler
// runs repeated), and one four-dye electropherogram page drawn and saved as PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/TSampleChartFrame.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "printing/ClTraceGraphFrame.h"
#include "printing/headless/ClTraceDataExport.h"
#include "printing/headless/ClTraceGraphExport.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the paths are sorted to give each run of the
// benchmark the same plate. An empty folder gives an empty list.
std::vector<std::string> Runs() {
  std::vector<std::string> runs;
  for (auto& e : fs::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
    runs.push_back(e.path().string());
  std::sort(runs.begin(), runs.end());
  return runs;
}

// The process id in the name keeps two bench processes apart. Within one process both benchmarks
// get the same path, and since each removes the folder when it ends, every call creates it again
// if needed.
fs::path BenchFolder() {
  const fs::path folder = fs::temp_directory_path() / ("allotrace_bench_trace_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

void BM_TraceTextExportOfAPlate(benchmark::State& state) {
  const std::vector<std::string> runs = Runs();
  std::vector<std::string> files;
  // Wraps round the runs: with 11 of them, file 11 is run 0 again, and 96 = 8 x 11 + 8 gives the
  // first eight runs nine times, the others eight. The empty test comes before the modulo, which
  // would otherwise divide by zero.
  for (size_t i = 0; i < 96 && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
  ClSampleArray plate;
  std::vector<int> status;
  plate.LoadFiles(files, status, nullptr);
  St_OutputTraceDataForm form = LoadOutputTraceDataForm(plate, 0);
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  const fs::path folder = BenchFolder();
  const std::string name = (folder / "plate.txt").string();
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied with the clock stopped, so the removal is not measured and no pass starts with the
    // plate.txt of the one before.
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    state.ResumeTiming();
    benchmark::DoNotOptimize(ClTraceDataExport(plate, form).ExportTraceText(name));
  }
  fs::remove_all(folder);
  // Counts the samples loaded rather than 96, so the rate is samples per second.
  state.SetItemsProcessed(state.iterations() * plate.GetCount());
}
BENCHMARK(BM_TraceTextExportOfAPlate)->Unit(benchmark::kMillisecond);

void BM_ElectropherogramPage(benchmark::State& state) {
  ClSizeStandard standard;
  standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
  ClPanel panel;
  panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
  ClSampleArray samples;
  std::vector<int> status;
  samples.LoadFiles({std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/Identifiler_LADDER.fsa"}, status,
                    nullptr);
  // Both are set before ProcessAll, which is passed only the options. The samples keep the address
  // of standard, which is declared before them and so destroyed after them.
  for (ClSample* s : samples.GetVector()) {
    s->SizeStandard = &standard;
    s->SetProjectPanel(&panel);
  }
  samples.ProcessAll(St_DataProcOptions(), nullptr);
  St_OutputTraceGraphForm form = LoadOutputTraceGraphForm(samples, St_OutputTraceGraphSettings{});
  const fs::path folder = BenchFolder();
  form.outputFolder = folder.string();
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  // Chart and page are built once and reused, so their construction is not timed; the export
  // object is new in each pass.
  ClTraceGraphFrame chart(std::make_unique<TSampleChartFrame>(nullptr, 2), {});
  ClTraceGraphImage page;
  for (auto _ : state) {
    ClTraceGraphExport run(samples, St_TraceGraphView{});
    benchmark::DoNotOptimize(run.ExportImages(form, chart, page));
  }
  fs::remove_all(folder);
  // The height of the image the last pass left in page.
  state.counters["page_height"] = page.Image().height();
}
BENCHMARK(BM_ElectropherogramPage)->Unit(benchmark::kMillisecond);

}  // namespace
