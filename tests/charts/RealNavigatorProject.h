// RealNavigatorProject.h: the 11 Identifiler 3100 runs imported and run through a project
// navigator, with the run's ladder made the project's ladder sample and the panel moved onto it.
// Viewers are fakes that report opened and closed charts back, as the chart container does.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/ClProjectNavigator.h"
#include "model/ClSample.h"
#include "model/NavigatorFakes.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/TestSupport.h"

namespace navtest {

// Builds a processed project from real runs for tests that need a navigator with data but no chart
// windows. The fake viewers compare their open charts before and after a request and pass the
// differences to the notifier, which lets the navigator's side react as it would to real charts.
// The frames object creates these viewers and keeps raw pointers to them for the tests. The
// project struct does its work in the constructor, in a fixed order: import, size standard and
// panel, processing, ladder, panel adjustment; a step that fails ends it early with run still
// false.
class NotifyingViewer : public FakeViewer {
 public:
  bool OpenChart(ClSample* s, bool relayout) override {
    const bool opened = FakeViewer::OpenChart(s, relayout);
    if (opened && notifier) notifier(this, s, true);
    return opened;
  }
  void CloseChartOf(ClSample* s, bool relayout) override {
    // Looked up before the base call, which may take the sample out of open; closing a chart that
    // was not open must report nothing.
    const bool wasOpen = std::find(open.begin(), open.end(), s) != open.end();
    FakeViewer::CloseChartOf(s, relayout);
    if (wasOpen && notifier) notifier(this, s, false);
  }
  void ShowItems(const std::vector<ClSample*>& s) override {
    // A copy, since the base call may change open. With a and b open and a request for b and c, a
    // is reported closed, then c opened, and b not at all.
    const std::vector<ClSample*> before = open;
    FakeViewer::ShowItems(s);
    if (!notifier) return;
    for (ClSample* old : before)
      if (std::find(s.begin(), s.end(), old) == s.end()) notifier(this, old, false);
    for (ClSample* now : s)
      if (std::find(before.begin(), before.end(), now) == before.end()) notifier(this, now, true);
  }
};

class NotifyingFrames : public FakeFrames {
 public:
  std::unique_ptr<ClSampleViewer> CreateSampleViewer(ClSampleArray&) override {
    auto v = std::make_unique<NotifyingViewer>();
    // The caller gets ownership, so this raw pointer is good only while the caller keeps the
    // viewer.
    rawViewer = v.get();
    return v;
  }
  std::unique_ptr<ClSampleViewer> CreateAlleleViewer(ClSampleArray&) override {
    auto v = std::make_unique<NotifyingViewer>();
    alleleViewer = v.get();
    return v;
  }
};

struct RealNavigatorProject {
  RealNavigatorProject() : nav(&viewPanel, nullptr, nullptr, frames) {
    SetCurrentProject(&nav.Project);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("osiris/identifiler-3100")))
      files.push_back(e.path().string());
    // A directory iterator gives no fixed order; sorting makes the sample order, and so the ladder
    // index, the same on each machine.
    std::sort(files.begin(), files.end());
    std::vector<int> results;
    imported = nav.ImportSamples(files, results);
    const std::string program = ALLOTRACE_PROGRAM_DIR;
    standard.LoadFromFile(program + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((program + "/Panel/Identifiler_v1.xml").c_str());
    nav.Project.SetSizeStandard(&standard);
    nav.Project.SetPanel(&panel);
    nav.Project.DiploidFilter.DoDiploidFilter = 1;
    if (!imported || !nav.ProcessToStep(0, 1)) return;
    ladder = Sample("Identifiler_LADDER.fsa");
    if (!ladder) return;
    const std::vector<ClSample*>& samples = nav.Project.Samples.GetVector();
    // The project takes the ladder as a position in its sample list, so the pointer found by name
    // is turned into an index. The search cannot miss, because ladder came from this same list.
    nav.Project.SetLadderIndex(static_cast<int>(std::find(samples.begin(), samples.end(), ladder) - samples.begin()));
    std::string message;
    if (!nav.Project.AdjustPanelToLadder(nullptr, message)) return;
    // The allele view always shows the project's ladder first.
    frames.alleleViewer->fixed = {ladder};
    run = true;
  }
  // Runs before the members are destroyed, so the global project pointer is cleared while
  // nav.Project still exists.
  ~RealNavigatorProject() { SetCurrentProject(nullptr); }

  // Returns null when no sample has that file name; callers have to check.
  ClSample* Sample(const std::string& fileName) const {
    for (ClSample* s : nav.Project.Samples.GetVector())
      if (s->GetFileName() == fileName) return s;
    return nullptr;
  }

  int viewPanel = 0;
  NotifyingFrames frames;
  ClProjectNavigator nav;
  ClSizeStandard standard;
  ClPanel panel;
  ClSample* ladder = nullptr;
  bool imported = false;
  // True only if the whole constructor succeeded; tests should check it before relying on ladder
  // or the adjusted panel.
  bool run = false;
};

}  // namespace navtest
