// RealViewerProject.h: the 11 Identifiler 3100 runs imported and run through a project
// navigator whose "Raw Data" step shows a real sample viewer docked in a view panel; the allele
// step keeps a fake viewer that reports its charts.
#pragma once

#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RealNavigatorProject.h"
#include "charts/TSampleViewerFrame.h"

namespace chartstest {

// Sets up the same processed project as the navigator fixture, but with a real sample viewer
// widget in a real panel, so tests can look at actual charts. The frames class replaces just the
// sample viewer and inherits the fake allele viewer. The project struct gives the panel a layout
// and a size first, then imports, processes and aligns to the ladder, stopping with run false at
// the first step that fails. As real widgets are involved, a QApplication must exist before it is
// built.
class RealViewerFrames : public navtest::NotifyingFrames {
 public:
  std::unique_ptr<ClSampleViewer> CreateSampleViewer(ClSampleArray& samples) override {
    auto v = std::make_unique<TSampleViewerFrame>(nullptr, 0, &samples);
    // The caller owns the viewer; this pointer lets tests reach the concrete frame class.
    viewer = v.get();
    return v;
  }
  TSampleViewerFrame* viewer = nullptr;
};

struct RealViewerProject {
  RealViewerProject() : nav(&viewPanel, nullptr, nullptr, frames) {
    viewPanel.setObjectName("pnSampleView");
    // Constructed with the panel as parent, the layout installs itself there and is deleted with
    // it.
    new QVBoxLayout(&viewPanel);
    viewPanel.layout()->setContentsMargins(0, 0, 0, 0);
    viewPanel.resize(1200, 860);
    SetCurrentProject(&nav.Project);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("osiris/identifiler-3100")))
      files.push_back(e.path().string());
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
    nav.Project.SetLadderIndex(static_cast<int>(std::find(samples.begin(), samples.end(), ladder) - samples.begin()));
    std::string message;
    if (!nav.Project.AdjustPanelToLadder(nullptr, message)) return;
    frames.alleleViewer->fixed = {ladder};
    run = true;
  }
  ~RealViewerProject() { SetCurrentProject(nullptr); }

  ClSample* Sample(const std::string& fileName) const {
    for (ClSample* s : nav.Project.Samples.GetVector())
      if (s->GetFileName() == fileName) return s;
    return nullptr;
  }
  // The step indexes StepBranches unchecked, so it must be a valid position; a negative one would
  // turn into a huge index.
  ClTreeItem* SampleItem(int step, ClSample* sample) const { return nav.StepBranches[size_t(step)]->FindByData(sample); }

  // The panel and frames stand before nav because its constructor takes both: they are built first
  // and outlive it.
  QWidget viewPanel;
  RealViewerFrames frames;
  ClProjectNavigator nav;
  ClSizeStandard standard;
  ClPanel panel;
  ClSample* ladder = nullptr;
  bool imported = false;
  bool run = false;
};

}  // namespace chartstest
