// bench_gui_panel_edit.cpp: the panel edit frame over the 11 processed Identifiler 3100 runs
// (shipped panel, GS500 LIZ): a paint of the busiest dye over all 11 samples, one marker-drag
// step with its repaint, and each adjustment over the ladder. Targets: under 10 ms, 5 ms and
// 200 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/TPanelEditFrame.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "processing/data/SummaryTraces.h"

namespace {

struct Plate {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  bool ok = false;
  Plate() {
    SetCurrentProject(&project);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
      files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<int> status;
    ok = project.ImportSampleFiles(files, status, nullptr) &&
         standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml") == 1 &&
         panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    if (!ok) return;
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    ok = project.RunStep(0, 1, nullptr);
  }
  ClSample* Ladder() {
    for (ClSample* s : project.Samples.GetVector())
      if (s->GetFileName() == "Identifiler_LADDER.fsa") return s;
    return nullptr;
  }
};

Plate& ThePlate() {
  static Plate plate;
  return plate;
}

int BusiestDye(const ClPanel& panel) {
  int counts[5] = {};
  for (const ClLocus* m : panel.Loci.GetVector())
    if (m->DyeIndex >= 0 && m->DyeIndex < 5) counts[m->DyeIndex] += m->GetCount();
  return int(std::max_element(counts, counts + 5) - counts);
}

void BM_PanelEditPaintBusiestDye(benchmark::State& state) {
  Plate& plate = ThePlate();
  if (!plate.ok) return state.SkipWithError("the plate did not process");
  ClPanel copy(plate.project.Panel);
  TPanelEditFrame frame;
  frame.SetDyeCount(5);
  for (ClSample* s : plate.project.Samples.GetVector()) frame.AddSample(s, true);
  frame.Editor.PanelKind = PanelKindCustomized;
  frame.SetShownDye(BusiestDye(copy));
  frame.SetPanel(&copy);
  frame.Chart.setSize(1200, 500);
  for (auto _ : state) {
    frame.Chart.prepare();
    benchmark::DoNotOptimize(frame.Chart.beforeSeriesList().size());
  }
}
BENCHMARK(BM_PanelEditPaintBusiestDye)->Unit(benchmark::kMillisecond);

void BM_PanelEditDragStep(benchmark::State& state) {
  Plate& plate = ThePlate();
  if (!plate.ok) return state.SkipWithError("the plate did not process");
  ClPanel copy(plate.project.Panel);
  TPanelEditFrame frame;
  frame.SetDyeCount(5);
  for (ClSample* s : plate.project.Samples.GetVector()) frame.AddSample(s, true);
  frame.Editor.PanelKind = PanelKindCustomized;
  frame.SetPanel(&copy);
  frame.Chart.setSize(1200, 500);
  frame.Chart.prepare();
  ClLocus* marker = frame.Editor.MarkerBoxes.empty() ? nullptr : frame.Editor.MarkerBoxes.front().locus;
  if (!marker) return state.SkipWithError("no marker drawn");
  frame.Editor.EditMode = 1;
  frame.Editor.DragKind = 1;
  frame.Editor.Dragging = true;
  frame.Editor.HotMarker = marker;
  frame.Mouse.Geometry = frame.Chart.geometry();
  int x = 600, dx = 1;
  frame.Editor.LastMouseX = x;
  for (auto _ : state) {
    x += dx;
    dx = -dx;  // back and forth, so the marker stays between its neighbours
    ui::PointerInput in;
    in.kind = ui::PointerKind::Move;
    in.x = x;
    in.y = 100;
    frame.Mouse.move(in);
    frame.Chart.prepare();
  }
}
BENCHMARK(BM_PanelEditDragStep)->Unit(benchmark::kMillisecond);

void Adjustment(benchmark::State& state, bool major) {
  Plate& plate = ThePlate();
  ClSample* ladder = plate.ok ? plate.Ladder() : nullptr;
  if (!ladder) return state.SkipWithError("the plate did not process");
  ClMatrix<float> mean, max;
  ComputeMeanAndMaxTracesOfStages({&ladder->AlleleData}, mean, max);
  St_PanelOverlay overlay;
  overlay.samples = {&ladder->AlleleData};
  overlay.mean = &mean;
  overlay.max = &max;
  overlay.standardDye = ladder->SizingState.StandardDye;
  for (auto _ : state) {
    state.PauseTiming();
    ClPanel copy(plate.panel);
    ClPanelEditor editor;
    editor.SetPanel(&copy);
    editor.PanelKind = PanelKindProject;
    state.ResumeTiming();
    benchmark::DoNotOptimize(major ? editor.MajorAdjustment(overlay) : editor.MinorAdjustment(overlay));
  }
}
void BM_PanelMajorAdjustmentOverTheLadder(benchmark::State& state) { Adjustment(state, true); }
void BM_PanelMinorAdjustmentOverTheLadder(benchmark::State& state) { Adjustment(state, false); }
BENCHMARK(BM_PanelMajorAdjustmentOverTheLadder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelMinorAdjustmentOverTheLadder)->Unit(benchmark::kMillisecond);

}  // namespace
