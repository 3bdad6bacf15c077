// LadderRunPeaks.cpp: a ladder run sized as a run of the program sizes it.
#include "LadderRunPeaks.h"

#include "model/ClProject.h"
#include "panels/ClSizeStandard.h"

// Sizes one ladder run in a temporary project and sorts its peaks by dye. The peaks are cleared
// first and filled only on success, so a failed call leaves them empty.
bool SizeLadderRun(const std::string& runPath, const std::string& sizeStandardPath, LadderPeaksByDye& peaks,
                   std::string& error) {
  peaks.clear();
  ClSizeStandard standard;
  if (standard.LoadFromFile(sizeStandardPath) != 1) {
    error = sizeStandardPath + ": not a size standard";
    return false;
  }
  ClProject* const before = gCurrentProject;
  ClProject project;
  // The temporary project is the current one while the run is imported and sized; the return above
  // comes before this switch and has nothing to restore.
  SetCurrentProject(&project);
  std::vector<int> status;
  bool ok = project.ImportSampleFiles({runPath}, status, nullptr) && project.Samples.GetCount() == 1;
  if (ok) {
    project.SetSizeStandard(&standard);
    project.SetLadderIndex(0);
    ok = project.RunStep(0, 1, nullptr);
  }
  const ClSample* run = ok ? project.Samples.GetAt(0) : nullptr;
  if (!run) {
    error = runPath + ": cannot be read or run";
  } else if (run->SizingState.Quality < 100) {
    error = runPath + ": sized at score " + std::to_string(run->SizingState.Quality) + " under " + standard.name;
    // From here a null run stands for failure and decides the result.
    run = nullptr;
  } else {
    peaks.resize(static_cast<size_t>(run->GetDyeCount()));
    for (const St_AllelePeak* p : run->AlleleData.AllelePeaks.GetVector())
      if (p->Dye >= 0 && p->Dye < run->GetDyeCount()) peaks[static_cast<size_t>(p->Dye)].push_back({p->Size, static_cast<float>(p->Height)});
  }
  // Restored before the temporary project is destroyed at the end of the function.
  SetCurrentProject(before);
  return run != nullptr;
}
