// ReportPlate.h: the plate the printed sample report is measured and checked on: the eleven
// Identifiler 3100 runs processed with the panel laid onto the ladder, repeated to 96 samples.
#pragma once

#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "../../testsupport/IdentifilerRuns.h"

namespace reportplate {

constexpr int kPlateSamples = 96;

// No samples when a run is missing or a step fails.
struct Plate {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  std::vector<ClSample*> samples;

  Plate() {
    std::vector<std::string> paths;
    for (const char* f : testsupport::kIdentifilerRuns) paths.push_back(testsupport::IdentifilerRunFolder() + f);
    std::vector<int> status;
    SetCurrentProject(&project);
    if (!project.ImportSampleFiles(paths, status, nullptr)) return;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    if (!project.RunStep(0, 1, nullptr)) return;
    project.SetLadderIndex(1);
    std::string message;
    if (!project.AdjustPanelToLadder(nullptr, message)) return;
    const std::vector<ClSample*>& runs = project.Samples.GetVector();
    for (int i = 0; i < kPlateSamples; ++i) samples.push_back(runs[size_t(i) % runs.size()]);
  }
  ~Plate() { SetCurrentProject(nullptr); }
};

}  // namespace reportplate
