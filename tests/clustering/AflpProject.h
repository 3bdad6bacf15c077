// AflpProject.h: the eight AFLP runs of the shared data, each loaded twice (the copy from the
// test's temporary folder), sized with GS500 LIZ and called against the panel the automatic
// markers build from them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "model/ClProject.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/calibration/AutoMarkers.h"
#include "processing/data/SummaryTraces.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace aflp {

inline std::vector<std::string> RunFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("binner-aflp")))
    if (e.path().extension() == ".fsa") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Build with Load(); the project is current while it lives.
struct Project {
  testsupport::TempDir copies;
  ClSizeStandard standard;
  ClPanel panel;
  ClProject project;
  std::vector<std::string> originals;

  bool Load() {
    originals = RunFiles();
    EXPECT_EQ(originals.size(), 8u);
    std::vector<std::string> files = originals;
    for (const std::string& f : originals) {
      const std::string copy = copies / std::filesystem::path(f).filename().string();
      std::filesystem::copy_file(f, copy);
      files.push_back(copy);
    }
    if (standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ.xml") != 1) return false;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    if (!project.ImportSampleFiles(files, status, &progress)) return false;
    project.SetSizeStandard(&standard);
    ClPanel empty;
    empty.PanelName = "AFLP";
    empty.AnalysisType = 2;
    project.SetPanel(&empty);
    if (!project.RunStep(0, 1, &progress)) return false;

    // The automatic markers of the four sample dyes over every run's called stage.
    BinSamples stages;
    std::vector<const ClMatrixData*> data;
    for (const ClSample* s : project.Samples.GetVector()) {
      stages.push_back(&s->AlleleData);
      data.push_back(&s->AlleleData);
    }
    ClMatrix<float> mean, max;
    ComputeMeanAndMaxTracesOfStages(data, mean, max);
    panel.PanelName = "AFLP";
    panel.AnalysisType = 2;
    for (int dye = 0; dye < 4 && dye < mean.RowCount(); ++dye) {
      ClPointerArray<ClLocus> loci;
      if (!AutoCreateMarkers(stages, mean[dye], max[dye], mean.ColCount(), dye, loci, 2, 100)) continue;
      for (const ClLocus* locus : loci.GetVector()) panel.Loci.AddCopy(*locus);
    }
    if (panel.Loci.GetCount() == 0) return false;
    project.SetPanel(&panel);
    return project.RunStep(0, 1, &progress);
  }
  ~Project() { SetCurrentProject(nullptr); }
};

// One project of the sixteen runs per test program, loaded on first use under a home folder of
// its own; null when it could not be loaded.
inline Project* SharedProject() {
  static testsupport::ScopedHome home;
  static Project project;
  static const bool loaded = project.Load();
  return loaded ? &project : nullptr;
}

}  // namespace aflp
