// CalibrationPlate.h: real runs for the calibration dialog: the 11 Identifiler 3100 files (GS500
// LIZ, shipped panel) imported and processed by the project's own run, the panel moved onto the
// run's ladder; optionally repeated up to a plate's count.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

namespace caltest {

// Sorted because a directory is listed in no fixed order, and the samples would otherwise be
// imported differently from one machine to the next. A missing folder throws.
inline std::vector<std::string> RunFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(ALLOTRACE_TEST_DATA) + "/osiris/" + folder))
    files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

struct CalibrationPlate {
  explicit CalibrationPlate(size_t count = 0) {
    SetCurrentProject(&project);
    const std::vector<std::string> runs = RunFiles("identifiler-3100");
    std::vector<std::string> files = runs;
    if (count > 0) {
      files.clear();
      // Takes the files in turn: with 11 files a count of 25 gives the set twice and then its
      // first three. The check for an empty list keeps the remainder from dividing by zero.
      for (size_t i = 0; i < count && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
    }
    std::vector<int> status;
    project.ImportSampleFiles(files, status, nullptr);
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    project.RunStep(0, 1, nullptr);
    const std::vector<ClSample*>& samples = project.Samples.GetVector();
    const auto ladder = std::find_if(samples.begin(), samples.end(),
                                     [](ClSample* s) { return s->GetFileName() == "Identifiler_LADDER.fsa"; });
    // ran stays false when there is no ladder or the panel cannot be adjusted to it, so tests
    // assert it first. Of several ladders the first is used.
    if (ladder != samples.end()) {
      project.SetLadderIndex(static_cast<int>(ladder - samples.begin()));
      std::string message;
      ran = project.AdjustPanelToLadder(nullptr, message);
    }
    // Setting up changes the project too; tests should see only later changes.
    project.IsModified = false;
  }
  // Runs before the members are destroyed, so the current project does not point to a dead one.
  ~CalibrationPlate() { SetCurrentProject(nullptr); }

  // With repeated files this is the first of that name; null if there is none.
  ClSample* Sample(const std::string& fileName) const {
    for (ClSample* s : project.Samples.GetVector())
      if (s->GetFileName() == fileName) return s;
    return nullptr;
  }

  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  bool ran = false;
};

}  // namespace caltest
