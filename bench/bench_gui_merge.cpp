// bench_gui_merge.cpp: merging two 96-sample plates (the 11 Identifiler 3100 runs repeated,
// processed once with each Identifiler panel and saved), then the band table and each report
// layout of the 192 merged samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeBandTable.h"
#include "compare/headless/MergeLayouts.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "ui/core/grid/grid_model.h"

namespace {

namespace fs = std::filesystem;

struct Plates {
  std::string v1 = (fs::temp_directory_path() / "bench_merge_v1.KVF").string();
  std::string v2 = (fs::temp_directory_path() / "bench_merge_v2.KVF").string();

  Plates() {
    Save("Identifiler_v1", v1);
    Save("Identifiler_v2", v2);
  }
  ~Plates() {
    fs::remove(v1);
    fs::remove(v2);
  }
  static void Save(const char* panelName, const std::string& path) {
    std::vector<std::string> runs;
    for (auto& e : fs::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
      runs.push_back(e.path());
    std::sort(runs.begin(), runs.end());
    std::vector<std::string> files;
    for (int i = 0; i < 96 && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
    ClSizeStandard standard;
    ClPanel panel;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/" + panelName + ".xml").c_str());
    ClProject run;
    SetCurrentProject(&run);
    std::vector<int> status;
    run.ImportSampleFiles(files, status, nullptr);
    run.SetSizeStandard(&standard);
    run.SetPanel(&panel);
    run.RunStep(0, 1, nullptr);
    run.SaveToFile(path, nullptr);
    SetCurrentProject(nullptr);
  }
};

Plates& SharedPlates() {
  static Plates plates;
  return plates;
}

// The two plates merged, with their merged panel.
ClMergeProjAnalysis& SharedMerge() {
  static ClMergeProjAnalysis merge;
  static const bool opened = [] {
    const bool ok = merge.OpenProjects({SharedPlates().v1, SharedPlates().v2});
    merge.SetMergedPanelName();
    merge.BuildMergedPanel();
    return ok;
  }();
  (void)opened;
  return merge;
}

void BM_MergeTwoPlates(benchmark::State& state) {
  Plates& plates = SharedPlates();
  for (auto _ : state) {
    ClMergeProjAnalysis merge;
    merge.OpenProjects({plates.v1, plates.v2});
    merge.SetMergedPanelName();
    merge.BuildMergedPanel();
    benchmark::DoNotOptimize(merge.Samples.GetCount());
  }
  state.SetLabel("192 samples");
}
BENCHMARK(BM_MergeTwoPlates)->Unit(benchmark::kMillisecond);

void BM_BandTable(benchmark::State& state) {
  ClMergeProjAnalysis& merge = SharedMerge();
  ui::GridModel grid;
  ClMergeBandTable table(grid, [](const std::string& text) { return static_cast<int>(text.size()) * 7; });
  table.SetAnalysis(&merge);
  for (auto _ : state) {
    table.Reset();
    table.ReloadReport();
    benchmark::DoNotOptimize(grid.rowCount());
  }
  state.counters["columns"] = static_cast<double>(table.Columns().size());
}
BENCHMARK(BM_BandTable)->Unit(benchmark::kMillisecond);

// Arguments: style, vertical, grouped by marker.
void BM_Layout(benchmark::State& state) {
  ClMergeProjAnalysis& merge = SharedMerge();
  ui::GridModel grid;
  ClPointerArray<St_MergeCellData> cells;
  ClProject settings;
  ScopedMergeSettings scope(settings, merge);
  for (auto _ : state) {
    cells.Clear();
    St_MergeLayoutContext c;
    c.analysis = &merge;
    c.samples = merge.Samples.GetVector();
    c.options.groupedByMarkers = state.range(2) != 0;
    c.grid = &grid;
    c.cells = &cells;
    state.SetLabel(BuildMergeLayout(c, static_cast<int>(state.range(0)), state.range(1) != 0, false));
    benchmark::DoNotOptimize(grid.rowCount());
  }
}
BENCHMARK(BM_Layout)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1})
    ->Args({3, 0, 0})
    ->Args({3, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
