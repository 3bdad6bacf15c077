// bench_gui_panel_manager.cpp: the panel editor window over 96 processed Identifiler 3100 runs
// (the 11 runs repeated; shipped panel, GS500 LIZ): opening it (both trees, every sample shown,
// the first paint) and the re-call of one or sixteen changed markers after Yes to the leave
// question.
// Targets: under 500 ms and under 1 s.
#include <benchmark/benchmark.h>

#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/UserMessages.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

constexpr size_t kSamples = 96;

struct Plate {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  bool ok = false;
  Plate() {
    SetCurrentProject(&project);
    std::vector<std::string> runs, files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
      runs.push_back(e.path().string());
    std::sort(runs.begin(), runs.end());
    for (size_t i = 0; i < kSamples && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
    std::vector<int> status;
    ok = project.ImportSampleFiles(files, status, nullptr) && project.Samples.GetCount() == int(kSamples) &&
         standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml") == 1 &&
         panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    if (!ok) return;
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    ok = project.RunStep(0, 1, nullptr);
    // The program's private temporary home (BenchHome.cpp) holds the user's panel folders.
    ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, std::filesystem::temp_directory_path().string() + "/panel-home");
  }
};

Plate& ThePlate() {
  static Plate plate;
  return plate;
}

void BM_PanelManagerOpenOn96Samples(benchmark::State& state) {
  Plate& plate = ThePlate();
  if (!plate.ok) return state.SkipWithError("the plate did not process");
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  St_ProjectSettings settings;
  settings.Assign(plate.project);
  TPanelManagerDlg dlg;
  dlg.resize(1200, 760);
  for (auto _ : state) {
    dlg.SetProject(&plate.project.Samples, &settings, true);
    QPixmap painted = dlg.grab();
    benchmark::DoNotOptimize(painted.width());
    state.PauseTiming();
    state.counters["shown"] = double(dlg.ShownSamples().size());
    dlg.SetProject(nullptr, nullptr, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PanelManagerOpenOn96Samples)->Unit(benchmark::kMillisecond);

void BM_PanelManagerRecallAfterYesOn96Samples(benchmark::State& state) {
  Plate& plate = ThePlate();
  if (!plate.ok) return state.SkipWithError("the plate did not process");
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  St_ProjectSettings settings;
  settings.Assign(plate.project);
  TPanelManagerDlg dlg;
  dlg.SetProject(&plate.project.Samples, &settings, true);
  if (dlg.GetSelectedPanel() != &settings.Panel) return state.SkipWithError("the project panel is not selected");
  // The first markers of the panel, as many as the argument, are moved a little and back.
  const int count = std::min(int(state.range(0)), settings.Panel.Loci.GetCount());
  float shift = 0.2f;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < count; ++i) {
      ClLocus* marker = settings.Panel.Loci.GetAt(i);
      marker->Shift(shift);
      dlg.PanelEditor->Editor.RecordChangedMarker(marker);
    }
    shift = -shift;
    dlg.PanelEditor->SetModified(true, false);
    fakes.messages.answer(MsgBox::kIdYes);
    state.ResumeTiming();
    benchmark::DoNotOptimize(dlg.LeavePanel(false));
  }
  state.counters["samples"] = double(plate.project.Samples.GetCount());
  state.counters["markers"] = count;
  state.counters["left_modified"] = dlg.PanelEditor->IsModified() ? 1 : 0;
}
BENCHMARK(BM_PanelManagerRecallAfterYesOn96Samples)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
