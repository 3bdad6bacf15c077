// ReportPlate.h: the plate the printed sample report is measured and checked on: the eleven
// Identifiler 3100 runs processed with the panel laid onto the ladder, repeated to 96 samples.
#pragma once

#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

namespace reportplate {

constexpr int kPlateSamples = 96;

// No samples when a run is missing or a step fails.
struct Plate {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  std::vector<ClSample*> samples;

  Plate() {
    const std::string folder = std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/";
    const char* files[] = {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "Identifiler_LADDER.fsa",
                           "MIX05case2_victim.fsa", "Negative_Control.fsa", "Positive_Control.fsa",
                           "artifact_Amel_imbalance_F04_C2_01-0801.fsa", "artifact_ILS_too_low_A06_OT05897.fsa",
                           "artifact_mixture_G01_ESM7.fsa", "artifact_peaks_in_negative_E12_BLANK.fsa",
                           "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
                           "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"};
    std::vector<std::string> paths;
    for (const char* f : files) paths.push_back(folder + f);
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
