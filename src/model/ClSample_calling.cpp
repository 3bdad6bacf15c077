// ClSample_calling.cpp: marker and allele calling of one sample, and its peak table as text.
#include <ostream>

#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "model/PeakTableRows.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/records/PeakSort.h"

namespace {

std::vector<int> PointSizes(const std::vector<St_Point>& points) {
  std::vector<int> sizes;
  sizes.reserve(points.size());
  for (const St_Point& p : points) sizes.push_back(p.y);
  return sizes;
}

}  // namespace

// The sub-panel is looked up by the sample's file name. A null result sends CallAlleles and
// CallMarkers down their ordinary route.
ClPanel* ClSample::OwnLadderPanel() const {
  if (SizingState.AllelicLadder != 1 || !ProjectPanel || ProjectPanel->PanelName.empty()) return nullptr;
  return ProjectPanel->FindSubPanel(GetFileName());
}

bool ClSample::CallAlleles(const St_DataProcOptions& options, const uint8_t* dyeMask) {
  const std::vector<int> sizes = PointSizes(SizingPoints);
  const int dye = SizingState.StandardDye;
  // Set limits are in base pairs and the allele data has ten columns per base pair: a start of 50
  // becomes column 500, and an end of 600 is cut to 4999 when there are 5000 columns. In automatic
  // mode two points or fewer leave the range unchanged.
  if (options.AutoCallAlleleRange == 0) {
    AlleleData.StartScan = std::max(0, options.CallAlleleStart * 10);
    AlleleData.EndScan = std::min(AlleleData.Data.GetColCount() - 1, options.CallAlleleEnd * 10);
  } else if (SizingPoints.size() > 2) {
    AlleleData.StartScan = SizingPoints.front().y;
    AlleleData.EndScan = SizingPoints.back().y;
  }

  bool result;
  if (ClPanel* sub = OwnLadderPanel()) {
    SetPanel(sub);
    result = AlleleData.CallLadderAlleles(Panel, sizes, dye, options);
    // The ladder call is followed by an ordinary call against the whole project panel for the
    // standard dye alone. The test keeps the mask from being written past its end, and the
    // returned result stays that of the ladder call.
    if (dye < kDyeCount) {
      uint8_t standardOnly[kDyeCount] = {};
      standardOnly[dye] = 1;
      AlleleData.CallAlleles(ProjectPanel, dye, sizes, options, standardOnly);
    }
  } else {
    result = AlleleData.CallAlleles(ProjectPanel, dye, sizes, options, dyeMask);
    SetPanel(AlleleData.Panel);
  }
  AlleleData.MapSizeStandardPeaks(SizeStandard, dye);
  SetCurrentProjectModified(ChangeAlleles);
  AllelesCalled = 1;
  return result;
}

// Calls one marker again without touching the scan range set by CallAlleles. A null marker always
// takes the ordinary route.
bool ClSample::CallMarkers(ClLocus* marker, const St_DataProcOptions& options) {
  // A ladder called bin by bin against its own sub-panel stays so when one marker is called
  // again: the marker filters of an ordinary call keep only a genotype's few peaks of a ladder.
  ClPanel* sub = marker ? OwnLadderPanel() : nullptr;
  // The marker is matched by title because the sub-panel holds its own locus objects; if it has
  // none of that title, the ordinary call is used.
  const ClLocus* own = sub ? sub->FindLocus(marker->MarkerTitle, -1) : nullptr;
  bool result;
  if (own) {
    SetPanel(sub);
    result = AlleleData.CallLadderMarker(own, options);
  } else {
    result = AlleleData.CallMarkerPeaks(marker, SizingState.StandardDye, options);
    SetPanel(AlleleData.Panel);
  }
  AlleleData.MapSizeStandardPeaks(SizeStandard, SizingState.StandardDye);
  AllelesCalled = 1;
  return result;
}

void ClSample::UpdatePeakLists() {
  AlleleData.UpdatePeakLists();
  AlleleData.MapSizeStandardPeaks(SizeStandard, SizingState.StandardDye);
}

// Returns false only when there are no peaks, and by then the header line is already written. A
// disabled sample writes its status line alone and returns true.
bool ClSample::WritePeakTableText(std::ostream& out, const bool* dyeFlags, bool shownColumnsOnly,
                                  bool skipDeleted) const {
  if (IsDisabled()) {
    out << "Disabled: " << StatusMessage << '\n' << std::flush;
    return true;
  }
  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  auto shown = [&](size_t c) { return !shownColumnsOnly || PeakColumnVisible[c]; };
  out << "Sample\t";
  for (size_t c = 0; c < titles.size(); ++c)
    if (shown(c)) out << titles[c] << '\t';
  out << '\n' << std::flush;
  if (AlleleData.AllelePeaks.GetCount() == 0) return false;

  bool flags[kDyeCount] = {};
  for (int d = 0; d < kDyeCount; ++d) flags[d] = dyeFlags && dyeFlags[d];
  std::vector<St_AllelePeak*> peaks;
  SelectPeaksByFlag(flags, AlleleData.AllelePeaks.GetVector(), peaks, skipDeleted);
  // Sorting has to come before the rows are filled, because the loop below pairs peaks[i] with
  // rows[i] to find the marker comment.
  SortPeaks(peaks, FragConfig.PeakSortKey1, FragConfig.PeakSortKey2);
  std::vector<PeakTableRow> rows;
  FillPeakTableRows(peaks, rows, StatusMessage.c_str());
  const std::string name = GetFileName();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The marker comment is the one the project panel holds for the peak's marker.
    std::string comment;
    // The first locus with the peak's marker name wins; without a project panel or a match the
    // comment is empty.
    if (ProjectPanel)
      for (const ClLocus* locus : ProjectPanel->Loci.GetVector())
        if (std::string(peaks[i]->MarkerName) == locus->MarkerTitle) {
          comment = locus->MarkerComments;
          break;
        }
    if (rows[i].size() > ColMarkerComments) rows[i][ColMarkerComments] = comment;
    out << name << '\t';
    for (size_t c = 0; c < titles.size() && c < rows[i].size(); ++c)
      if (shown(c)) out << rows[i][c] << '\t';
    out << '\n' << std::flush;
  }
  return true;
}
