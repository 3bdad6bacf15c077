// SampleViewerFixture.h: a sample viewer over a project of synthetic samples, with fake
// services and the settings it reads kept for one test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SampleStackFixture.h"
#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "charts/TSampleToolBarFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "model/ClProject.h"
#include "ui/core/text_metrics.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace chartstest {

// The view flags the viewer reads, restored afterwards.
struct ViewFlags {
  // These initializers run before the constructor body, so they hold the values from before it
  // overwrites FragConfig.
  bool gel = FragConfig.IsGelImageShown;
  bool report = FragConfig.IsReportShown;
  bool autoY = FragConfig.IsAutoScaleY;
  bool fixX = FragConfig.IsFixedXRange, fixY = FragConfig.IsFixedYRange;
  // The range limits and the gray flags are saved but not set, so a test may change them and still
  // have them put back.
  int xs = FragConfig.FixedXStart, xe = FragConfig.FixedXEnd, ys = FragConfig.FixedYStart, ye = FragConfig.FixedYEnd;
  bool gray = FragConfig.IsShowSingelColorInGray, white = FragConfig.IsGrayBackWhite;
  ViewFlags() {
    FragConfig.IsGelImageShown = true;
    FragConfig.IsReportShown = true;
    FragConfig.IsAutoScaleY = true;
    FragConfig.IsFixedXRange = FragConfig.IsFixedYRange = false;
  }
  ~ViewFlags() {
    FragConfig.IsGelImageShown = gel;
    FragConfig.IsReportShown = report;
    FragConfig.IsAutoScaleY = autoY;
    FragConfig.IsFixedXRange = fixX;
    FragConfig.IsFixedYRange = fixY;
    FragConfig.FixedXStart = xs;
    FragConfig.FixedXEnd = xe;
    FragConfig.FixedYStart = ys;
    FragConfig.FixedYEnd = ye;
    FragConfig.IsShowSingelColorInGray = gray;
    FragConfig.IsGrayBackWhite = white;
  }
};

// Members are built top to bottom and destroyed in reverse, so the flags are saved and the fake
// services are in place before the viewer exists, and both outlast it.
struct ViewerFixture {
  StackSettings settings{4};
  ViewFlags flags;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner dialogs;
  ui::ScopedServices scope{fakes.services(&dialogs)};
  ClProject project;
  std::unique_ptr<TSampleViewerFrame> viewer;
  std::vector<std::pair<ClSample*, bool>> notices;

  // count synthetic samples of 5 dyes and `scans` scans; kind is the viewer's data stage (the
  // synthetic traces are copied into every stage).
  explicit ViewerFixture(int count, int kind = 0, int scans = 1000) {
    SetCurrentProject(&project);
    for (auto& s : SyntheticSamples(count, scans)) {
      s->SizeData.Data = s->RawData.Data;
      s->AlleleData.Data = s->RawData.Data;
      // Both stages span the whole trace with inclusive ends: 1000 scans give 0 to 999.
      s->AlleleData.StartScan = s->SizeData.StartScan = 0;
      s->AlleleData.EndScan = s->SizeData.EndScan = scans - 1;
      s->SizingState.StandardDye = 4;
      // release() gives up the pointer, so the temporary vector does not delete a sample the
      // project now holds.
      project.Samples.Add(s.release());
    }
    project.Samples.DyeCount = 5;
    project.Samples.StandardDye = 4;
    viewer = std::make_unique<TSampleViewerFrame>(nullptr, kind, &project.Samples);
    // The callback captures this, so the fixture must stay at one address while the viewer lives.
    viewer->SetChartNotifier(
        [this](ClSampleViewer*, ClSample* sample, bool opened) { notices.emplace_back(sample, opened); });
    viewer->resize(800, 818);
    viewer->UpdateQcPlot();
    project.IsModified = false;
  }
  ~ViewerFixture() {
    // notices is declared after viewer and would be destroyed first; resetting the viewer here
    // keeps the vector alive for a notice sent while it goes, with the project still current.
    viewer.reset();
    SetCurrentProject(nullptr);
  }
  ClSample* Sample(int i) const { return project.Samples.GetVector()[size_t(i)]; }
  TSampleToolBarFrame& ToolBar() const { return *viewer->GetToolBar(); }
  ClChartController& Controller() const { return *viewer->GetController(); }
  // Open(2, 3) opens samples 2, 3 and 4. The range must lie within the constructor's count, as
  // Sample() checks no index.
  void Open(int first, int count) {
    for (int i = first; i < first + count; ++i) viewer->OpenChart(static_cast<void*>(Sample(i)), true);
  }
};

}  // namespace chartstest
