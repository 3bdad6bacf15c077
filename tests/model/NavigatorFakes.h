// NavigatorFakes.h: scripted viewer, report and dialog frames for headless navigator tests.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/NavigatorViews.h"
#include "testsupport/FakeProgress.h"

namespace navtest {

class FakeReport : public ClReportView {
 public:
  ~FakeReport() override {
    if (onDestroy) onDestroy();
  }
  std::function<void()> onDestroy;
  void SetProject(ClProject* p, ClSampleViewer* v) override {
    project = p;
    viewer = v;
    held.clear();
  }
  // A real report's cells point at the samples' peaks of its last reload.
  void ReloadReport() override {
    ++reloads;
    held.clear();
    if (project)
      for (int i = 0; i < project->Samples.GetCount(); ++i)
        for (const St_AllelePeak* peak : project->Samples.GetAt(i)->AlleleData.AllelePeaks.GetVector())
          held.push_back(peak);
  }
  // Held peaks that no sample has any more: what a paint now would read after their release.
  int StaleHeldPeaks() const {
    int stale = 0;
    for (const St_AllelePeak* peak : held) {
      bool found = false;
      for (int i = 0; project && !found && i < project->Samples.GetCount(); ++i) {
        const auto& peaks = project->Samples.GetAt(i)->AlleleData.AllelePeaks.GetVector();
        found = std::find(peaks.begin(), peaks.end(), peak) != peaks.end();
      }
      stale += found ? 0 : 1;
    }
    return stale;
  }
  void RefreshTable(bool resort, bool keep) override {
    ++tables;
    lastResort = resort;
    lastKeep = keep;
  }
  void ReloadSamples() override { ++sampleReloads; }
  void DetachFromParent() override { ++detaches; }
  ClProject* project = nullptr;
  ClSampleViewer* viewer = nullptr;
  std::vector<const St_AllelePeak*> held;
  int reloads = 0, tables = 0, sampleReloads = 0, detaches = 0;
  bool lastResort = false, lastKeep = true;
};

// Keeps a list of open charts; refuses charts past chartLimit.
class FakeViewer : public ClSampleViewer {
 public:
  ~FakeViewer() override {
    if (onDestroy) onDestroy();
  }
  std::function<void()> onDestroy;
  void SetReportFrame(ClReportView* r) override { report = r; }
  void AttachToParent(void* p, ClControlHolder*, bool) override { parent = p; attached = p != nullptr; }
  void SetChartNotifier(ClChartNotifier n) override { notifier = std::move(n); }
  void GetDefaultItems(std::vector<ClSample*>& s) override { s = fixed; }
  void OpenDefaultCharts(std::vector<ClSample*>& s) override {
    s = defaults;
    for (ClSample* d : defaults) open.push_back(d);
  }
  bool OpenChart(ClSample* s, bool) override {
    if (static_cast<int>(open.size()) >= chartLimit) return false;
    open.push_back(s);
    return true;
  }
  void CloseChartOf(ClSample* s, bool) override {
    closed.push_back(s);
    open.erase(std::remove(open.begin(), open.end(), s), open.end());
  }
  void ShowItems(const std::vector<ClSample*>& s) override { open = s; }
  void BeginUpdate() override { ++updates; }
  void EndUpdate() override { --updates; }
  void RefreshLayout() override { ++layouts; }
  void UpdateToolBarChecks() override { ++toolBarChecks; }
  void ReloadCharts(bool) override { ++chartReloads; }
  bool RefreshChartOf(ClSample* s) override {
    refreshed.push_back(s);
    return true;
  }
  void RefreshSamples() override { ++sampleRefreshes; }
  void UpdateQcPlot() override { ++qcPlots; }
  int GetChartSamples(std::vector<ClSample*>& s) override {
    s = open;
    return static_cast<int>(s.size());
  }
  void* GetChartController() override { return this; }

  ClReportView* report = nullptr;
  void* parent = nullptr;
  bool attached = false;
  ClChartNotifier notifier;
  std::vector<ClSample*> fixed, defaults, open, closed, refreshed;
  int chartLimit = 100;
  int updates = 0, layouts = 0, toolBarChecks = 0, chartReloads = 0, sampleRefreshes = 0, qcPlots = 0;
};

// Records EndMessage's verdict too; onLine runs at every line, where the real window lets the
// main window paint.
class VerdictProgress : public testsupport::FakeProgress {
 public:
  void AddMessage(const std::string& text, int p, bool newLine) override {
    FakeProgress::AddMessage(text, p, newLine);
    if (onLine) onLine();
  }
  void EndMessage(bool ok, const char* text) override {
    verdicts.push_back(ok);
    FakeProgress::EndMessage(ok, text);
    if (onLine) onLine();
  }
  std::vector<bool> verdicts;
  std::function<void()> onLine;
};

class FakeFrames : public ClNavigatorFrames {
 public:
  std::unique_ptr<ClSampleViewer> CreateSampleViewer(ClSampleArray&) override {
    auto v = std::make_unique<FakeViewer>();
    rawViewer = v.get();
    return v;
  }
  std::unique_ptr<ClSampleViewer> CreateAlleleViewer(ClSampleArray&) override {
    auto v = std::make_unique<FakeViewer>();
    alleleViewer = v.get();
    return v;
  }
  std::unique_ptr<ClReportView> CreateAlleleReport() override {
    auto r = std::make_unique<FakeReport>();
    report = r.get();
    return r;
  }
  bool InputDisableReason(std::string& text) override {
    ++reasonAsked;
    text = reason;
    return giveReason;
  }
  bool ExecuteRunWizard(const std::string& caption, int mode, St_ProjectSettings& settings, ClProject&) override {
    wizardCaption = caption;
    wizardMode = mode;
    if (editSettings) editSettings(settings);
    return wizardOk;
  }
  int PrintReport(ClProject&, const std::vector<ClSample*>& samples, void* controller) override {
    printed = samples;
    printController = controller;
    return 1;
  }
  ProgressBase* Progress() override { return &progress; }

  FakeViewer* rawViewer = nullptr;
  FakeViewer* alleleViewer = nullptr;
  FakeReport* report = nullptr;
  std::string reason = "bad injection";
  bool giveReason = true;
  int reasonAsked = 0;
  std::string wizardCaption;
  int wizardMode = -1;
  bool wizardOk = true;
  std::function<void(St_ProjectSettings&)> editSettings;
  std::vector<ClSample*> printed;
  void* printController = nullptr;
  VerdictProgress progress;
};

}  // namespace navtest
