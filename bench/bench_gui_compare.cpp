// bench_gui_compare.cpp: comparing two 96-sample plates (the 11 Identifiler 3100 runs repeated,
// each plate read from a saved project), from pairing the samples to the filled report grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "compare/headless/ClCompareReportGrid.h"
#include "compare/headless/ClProjectCompare.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

namespace {

namespace fs = std::filesystem;

// One processed plate of the 11 runs, saved once; each 96-sample plate gathers the samples of
// nine readings of it, renamed per reading so that the pairs are one to one.
struct Plates {
  std::vector<std::unique_ptr<ClProject>> readings;  // own the panels the samples point into
  ClProject a, b;

  Plates() {
    const std::string folder = std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100";
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ClSizeStandard standard;
    ClPanel panel;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    const std::string path = (fs::temp_directory_path() / "bench_compare_plate.KVF").string();
    {
      ClProject run;
      SetCurrentProject(&run);
      std::vector<int> status;
      run.ImportSampleFiles(files, status, nullptr);
      run.SetSizeStandard(&standard);
      run.SetPanel(&panel);
      run.SetLadderIndex(1);
      run.RunStep(0, 1, nullptr);
      std::string message;
      run.AdjustPanelToLadder(nullptr, message);
      run.SaveToFile(path, nullptr);
      SetCurrentProject(nullptr);
    }
    for (ClProject* plate : {&a, &b}) {
      for (int copy = 0; plate->Samples.GetCount() < 96; ++copy) {
        auto reading = std::make_unique<ClProject>();
        reading->LoadFromFile(path, nullptr);
        std::vector<ClSample*>& samples = reading->Samples.GetVector();
        for (ClSample* s : samples) {
          if (plate->Samples.GetCount() == 96) {
            delete s;
            continue;
          }
          const size_t slash = s->FilePath.find_last_of('/');
          s->FilePath.insert(slash + 1, std::to_string(copy) + "_");
          plate->Samples.GetVector().push_back(s);
        }
        samples.clear();
        readings.push_back(std::move(reading));
      }
    }
    fs::remove(path);
    SetCurrentProject(&a);
  }
  ~Plates() { SetCurrentProject(nullptr); }
};

void BM_CompareTwoPlates(benchmark::State& state) {
  static Plates plates;
  ClProjectCompare compare;
  ui::Grid report, detail;
  ClCompareReportGrid grid(report, detail);
  int pairs = 0;
  for (auto _ : state) {
    compare.SetProjects(&plates.a, &plates.b);
    compare.PairSamplesByFileName();
    compare.BuildAllPeakPairs();
    compare.RefreshDifferences();
    grid.Fill(compare);
    pairs = 0;
    for (const St_SampleCompare* p : compare.GetVector()) pairs += p->PeakPairs.GetCount();
    benchmark::DoNotOptimize(report.model.rowCount());
  }
  state.counters["samples"] = double(compare.GetCount());
  state.counters["peak_pairs"] = double(pairs);
  state.counters["rows"] = double(report.model.rowCount());
  state.SetItemsProcessed(int64_t(state.iterations()) * 96);
}
BENCHMARK(BM_CompareTwoPlates)->Unit(benchmark::kMillisecond);

}  // namespace
