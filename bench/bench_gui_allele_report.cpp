// bench_gui_allele_report.cpp: building the allele report of a processed 96-sample Identifiler
// plate (the 11 runs repeated, 16 markers, the panel moved onto the plate's ladder) in each style
// and layout, into the frame's grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alleles/TAlleleReportFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "ui/qt/grid_view.h"

namespace {

// Processed once for every benchmark of the program.
ClProject& Plate() {
  // The first call builds the plate and later calls return the same object, so the import and the
  // run are paid once, outside the timed loops. The project is never deleted and stays valid until
  // the process ends.
  static ClProject* plate = [] {
    auto* project = new ClProject;
    SetCurrentProject(project);
    std::vector<std::string> runs;
    for (auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
      runs.push_back(e.path().string());
    // Directory iteration has no defined order; sorting gives the same plate on every run.
    std::sort(runs.begin(), runs.end());
    std::vector<std::string> files;
    // The runs are taken in turn: with 11 files, index 11 is the first run again and index 95 is
    // runs[7], so the first eight runs occur nine times and the last three eight times. The empty
    // test also keeps the modulo from dividing by zero.
    for (size_t i = 0; i < 96 && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
    std::vector<int> status;
    project->ImportSampleFiles(files, status, nullptr);
    // Static, like the panel below, because the project is handed their addresses and outlives
    // this lambda.
    static ClSizeStandard standard;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    static ClPanel panel;
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    project->SetSizeStandard(&standard);
    project->SetPanel(&panel);
    project->RunStep(0, 1, nullptr);
    const std::vector<ClSample*>& samples = project->Samples.GetVector();
    // The ladder run is repeated in the plate; the search stops at its first copy, whose position
    // becomes the ladder index. Without a match the panel stays as loaded.
    const auto ladder = std::find_if(samples.begin(), samples.end(),
                                     [](ClSample* s) { return s->GetFileName() == "Identifiler_LADDER.fsa"; });
    if (ladder != samples.end()) {
      project->SetLadderIndex(static_cast<int>(ladder - samples.begin()));
      std::string message;
      if (!project->AdjustPanelToLadder(nullptr, message)) std::fprintf(stderr, "ladder: %s\n", message.c_str());
    }
    return project;
  }();
  return *plate;
}

// range(0): style code; range(1): vertical; range(2): the Peak Table grouped by marker.
void BM_AlleleReportBuild(benchmark::State& state) {
  ClProject& project = Plate();
  // FragConfig is shared by the whole program, so the old value is put back at the end and one
  // case does not change the next.
  const bool groupedBefore = FragConfig.PeakTableOptions.PeakTable_IsGroupedByMarker;
  FragConfig.PeakTableOptions.PeakTable_IsGroupedByMarker = state.range(2) != 0;
  TAlleleReportFrame frame;
  frame.resize(960, 420);
  frame.SetProject(&project, nullptr);
  frame.ReloadReport();
  frame.reportSettings.style = static_cast<int>(state.range(0));
  frame.reportSettings.IsVertical = state.range(1) != 0;
  for (auto _ : state) {
    frame.BuildTable();
    benchmark::DoNotOptimize(frame.grdReport->model().rowCount());
  }
  const ui::GridModel& m = frame.grdReport->model();
  state.counters["samples"] = static_cast<double>(frame.samples.size());
  // The cast comes before the product, so the cell count is multiplied as a double and cannot
  // overflow int.
  state.counters["cells"] = static_cast<double>(m.rowCount()) * m.colCount();
  state.SetLabel(frame.reportSettings.GetName() + (state.range(1) ? ", vertical" : "") +
                 (state.range(2) ? ", grouped" : ""));
  FragConfig.PeakTableOptions.PeakTable_IsGroupedByMarker = groupedBefore;
}
BENCHMARK(BM_AlleleReportBuild)
    ->ArgNames({"style", "vertical", "grouped"})
    ->Args({StyleAlleleList, 0, 0})
    ->Args({StyleMarkerTable, 0, 0})
    ->Args({StyleMarkerTable, 1, 0})
    ->Args({StylePeakTable, 0, 0})
    ->Args({StylePeakTable, 0, 1})
    ->Args({StyleAlleleCount, 0, 0})
    ->Args({StyleAlleleCount, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
