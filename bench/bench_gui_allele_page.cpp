// bench_gui_allele_page.cpp: the "Allele Call" page of the real main window (1024 x 720, gel
// image and report shown) over a processed plate of 96 Identifiler runs (the eleven 3100 files
// repeated, Identifiler_v1, GS500 LIZ, "Orange"): from the selection of the step's node in the
// navigator, with the raw page shown before, until the page with its charts, gel and report has
// been painted.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "model/ClProjectNavigator.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TTemplateOptionsFrame.h"
#include "ui/qt/qt_services.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlateSamples = 96;

std::vector<std::string> PlateFiles() {
  std::vector<std::string> runs;
  for (const auto& e : fs::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"))
    if (e.is_regular_file()) runs.push_back(e.path().string());
  std::sort(runs.begin(), runs.end());
  std::vector<std::string> plate;
  for (size_t i = 0; i < size_t(kPlateSamples) && !runs.empty(); ++i) plate.push_back(runs[i % runs.size()]);
  return plate;
}

// The settings, logs and recent lists of the benchmark go into a private home, removed at the end.
fs::path UsePrivateHome() {
  std::string pattern = (fs::temp_directory_path() / "allotrace-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  const fs::path home = pattern;
  for (const char* sub : {".config", ".local/share", ".cache", ".local/state"}) fs::create_directories(home / sub);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
  return home;
}

QTreeWidgetItem* StepNode(QTreeWidget* tree, const QString& caption) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0).startsWith(caption) && (*it)->childCount() > 0) return *it;
  return nullptr;
}

// What the user waits for after a click: the queued replots, the paint, and the paint of what
// the first one queued.
void Paint(QWidget& window) {
  for (int round = 0; round < 2; ++round) {
    QCoreApplication::sendPostedEvents();
    window.repaint();
  }
}

void BM_ShowAllelePage96(benchmark::State& state) {
  const std::vector<std::string> files = PlateFiles();
  if (files.size() != size_t(kPlateSamples)) {
    state.SkipWithError("Identifiler runs not found");
    return;
  }
  struct Home {
    fs::path path = UsePrivateHome();
    ~Home() {
      std::error_code ignored;
      if (!path.empty()) fs::remove_all(path, ignored);
    }
  } home;
  AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
  // Queued calls and the clock are the desktop's; questions and choosers are answered here.
  ui::installQtServices();
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::Services services = fakes.services(&runner);
  services.post = nullptr;
  services.clock = nullptr;
  services.cursor = nullptr;
  ui::ScopedServices scope(services);

  {
    TFrmMain window;
    window.resize(1024, 720);
    window.show();
    window.SetReportShown(true);
    window.SetGelImageShown(true);
    std::vector<int> loaded;
    ClProjectNavigator* navigator = window.NewProject() ? window.CurrentNavigator() : nullptr;
    if (!navigator || !navigator->ImportSamples(files, loaded)) {
      state.SkipWithError("the plate was not imported");
      return;
    }
    window.SetViewState(0);
    runner.script([](QDialog& dialog) {
      auto& wizard = static_cast<TDlgWizard&>(dialog);
      auto* page = wizard.findChild<TTemplateOptionsFrame*>();
      for (auto [box, text] : {std::pair{page->cbPanels, "Identifiler_v1"}, std::pair{page->cbSizeStds, "GS500 LIZ (75-500)"},
                               std::pair{page->cbStdColor, "Orange"}})
        box->setCurrentIndex(box->findText(text));
      for (int i = 0; i < 3; ++i) wizard.btnNext->click();
      return dialog.result();
    });
    if (!navigator->ShowRunWizard(1) || !navigator->RunProject()) {
      state.SkipWithError("the plate did not run");
      return;
    }
    window.SetViewState(navigator->Project.GetCurrentStep());
    auto* tree = window.findChild<QTreeWidget*>("TreeView");
    QTreeWidgetItem* raw = tree ? StepNode(tree, "Raw Data") : nullptr;
    QTreeWidgetItem* calls = tree ? StepNode(tree, "Allele Call") : nullptr;
    if (!raw || !calls || calls->childCount() != kPlateSamples) {
      state.SkipWithError("the navigator has no \"Allele Call\" step of 96 samples");
      return;
    }
    size_t charts = 0;
    for (auto _ : state) {
      state.PauseTiming();
      tree->setCurrentItem(raw);
      Paint(window);
      state.ResumeTiming();
      tree->setCurrentItem(calls);
      Paint(window);
      state.PauseTiming();
      auto* page = window.findChild<TAlleleViewerFrame*>("AlleleViewerFrame");
      if (!page || !page->isVisible()) {
        state.SkipWithError("the allele page was not shown");
        break;
      }
      charts = page->AlleleCharts().size();
      state.ResumeTiming();
    }
    state.counters["charts"] = double(charts);
    navigator->Project.IsModified = false;
  }
  AppFolders::SetProgramFolder("");
}
BENCHMARK(BM_ShowAllelePage96)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
