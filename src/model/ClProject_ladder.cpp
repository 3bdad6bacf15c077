// ClProject_ladder.cpp: the project panel moved onto the project's own allelic ladder.
#include "model/ClProject.h"

#include <cstdint>
#include <string>

#include "model/ClSample.h"
#include "model/ProjectLadder.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/PanelText.h"
#include "processing/calibration/PanelToLadder.h"

// Fits the project's panel to the alleles of one of its own samples and tells when that has not
// been done. LadderSampleIndex ties the steps together: it is set from sample names or found again
// through the samples' links, then read by the adjustment. The adjustment makes sure the ladder
// has sized, uncut traces, fits a copy of the panel, installs it and runs the project again. A
// pull-up list on a dye other than the size standard's counts as cut.
bool TracesWereCut(const ClSample& sample) {
  const std::vector<std::vector<int>>& lists = sample.AlleleData.PullUpLists;
  for (size_t d = 0; d < lists.size(); ++d)
    if (static_cast<int>(d) != sample.SizingState.StandardDye && !lists[d].empty()) return true;
  return false;
}

bool IsLadderRunName(const ClSample& sample) {
  return paneltext::ContainsNoCase(sample.GetSampleName(), "LADDER") ||
         paneltext::ContainsNoCase(sample.GetFileName(), "LADDER");
}

// An index already set is left alone, and the first enabled match in list order wins. False can
// therefore also mean that a ladder was set before.
bool NameLadderFromSamples(ClProject& project) {
  if (project.LadderSampleIndex >= 0) return false;
  for (int i = 0; i < project.Samples.GetCount(); ++i) {
    const ClSample* sample = project.Samples.GetAt(i);
    if (sample->IsDisabled() || !IsLadderRunName(*sample)) continue;
    project.SetLadderIndex(i);
    return true;
  }
  return false;
}

// The ladder is the sample whose LadderSample points to itself, so its index can be found again
// after positions shift. Without such a sample the index stays as it is.
void KeepLadderWithItsSample(ClProject& project) {
  for (int i = 0; i < project.Samples.GetCount(); ++i) {
    const ClSample* sample = project.Samples.GetAt(i);
    if (sample->LadderSample == sample) {
      project.LadderSampleIndex = i;
      return;
    }
  }
}

bool ClProject::AdjustPanelToLadder(ProgressBase* progress, std::string& message) {
  if (LadderSampleIndex < 0 || LadderSampleIndex >= Samples.GetCount()) {
    message = "No allelic ladder sample is set.";
    return false;
  }
  if (!CurrentPanel) {
    message = "No panel is set.";
    return false;
  }
  ClSample* ladder = Samples.GetAt(LadderSampleIndex);
  if (CurrentStep < 1 || ladder->SizingState.Quality <= 0 || TracesWereCut(*ladder)) {
    if (!RunStep(0, 1, progress)) {
      message = "The samples could not be processed.";
      return false;
    }
  }
  // A true from RunStep is not taken as proof that the ladder itself was sized: the fit needs a
  // quality above 0 and a filled allele stage.
  if (ladder->SizingState.Quality <= 0 || ladder->AlleleData.Data.GetColCount() == 0) {
    message = "The allelic ladder " + ladder->GetFileName() + " could not be sized.";
    return false;
  }
  // The fit works on a copy, so a failure leaves Panel as it was. The leading :: below reaches the
  // free function; without it the name would mean this member.
  ClPanel adjusted;
  adjusted.Assign(Panel);
  if (!::AdjustPanelToLadder(adjusted, ladder->AlleleData, ladder->SizingState.StandardDye, ladder->GetFileName())) {
    message = "The allelic ladder " + ladder->GetFileName() + " shows none of the markers of panel " + Panel.PanelName + ".";
    return false;
  }
  SetPanel(&adjusted);
  return RunStep(1, 1, progress);
}

namespace {

// What a kit's bins carry: nothing, or the marks of its ladder and non-ladder alleles.
bool IsKitBinHeight(std::uint16_t height) {
  return height == 0 || height == kLadderBinHeight || height == kNonLadderBinHeight;
}

}  // namespace

std::string ClProject::UnadjustedPanelNote() const {
  if (!CurrentPanel || Panel.AnalysisType == 1 || Panel.AnalysisType == 2) return {};
  bool bins = false;
  for (const ClLocus* m : Panel.Loci.GetVector())
    for (const St_Allele* bin : m->GetVector()) {
      if (!IsKitBinHeight(bin->AlleleReservedBlock.Height)) return {};
      bins = true;
    }
  // A panel without bins passes the height test above unchallenged, so it is ruled out here.
  if (!bins) return {};
  for (const ClPanel* sub : Panel.SubPanels.GetVector())
    for (const ClSample* s : Samples.GetVector())
      if (sub->SubPanelKey == s->GetFileName()) return {};
  return "Panel " + Panel.PanelName + " is not adjusted to a ladder of this project: calls may be off by a repeat";
}
