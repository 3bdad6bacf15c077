// PanelToLadder.cpp - major then minor adjustment of a panel over one ladder, and its sub-panel.
#include "processing/calibration/PanelToLadder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/ClMatrix.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calibration/MarkerAdjust.h"
#include "processing/calibration/MarkerBins.h"
#include "processing/data/ClAlleleData.h"
#include "processing/data/SummaryTraces.h"

namespace {

constexpr int kMajorSearchTenths = 80;  // as the editor's major adjustment searches

int Tenths(float size) { return static_cast<int>(size * 10.0f + 0.5f); }

bool IsAlleleDye(int dye, int standardDye, const ClMatrix<float>& traces)
{
  return dye >= 0 && dye < traces.RowCount() && dye != standardDye;
}

// How far a marker's boundaries stand outside its outermost bins.
struct St_MarkerMargins {
  bool hasBins = false;
  float below = 0.0f, above = 0.0f;
};

bool GetBinSpan(const ClLocus& marker, float& lowest, float& highest)
{
  if (marker.GetCount() == 0)
    return false;
  lowest = highest = marker.GetAt(0)->Size;
  for (const St_Allele* bin : marker.GetVector()) {
    lowest = std::min(lowest, bin->Size);
    highest = std::max(highest, bin->Size);
  }
  return true;
}

St_MarkerMargins MarginsOf(const ClLocus& marker)
{
  St_MarkerMargins margins;
  float lowest = 0.0f, highest = 0.0f;
  if (!GetBinSpan(marker, lowest, highest))
    return margins;
  margins.hasBins = true;
  margins.below = lowest - marker.LowerBoundary;
  margins.above = marker.UpperBoundary - highest;
  return margins;
}

}  // namespace

bool AdjustPanelToLadder(ClPanel& panel, const ClAlleleData& ladder, int standardDye, const std::string& ladderKey)
{
  ClMatrix<float> mean, max;
  ComputeMeanAndMaxTracesOfStages({&ladder}, mean, max);
  const int count = mean.ColCount();
  if (count == 0)
    return false;
  const BinSamples samples{&ladder};

  ClPanel adjusted;
  adjusted.Assign(panel);
  // The kit's margins, taken before anything moves: the minor adjustment moves bins one by one
  // and leaves the boundaries behind, and a boundary that an outer bin crossed or left too far
  // would be snapped to the widest margin, into the next marker of the dye.
  std::vector<St_MarkerMargins> margins;
  for (const ClLocus* marker : adjusted.Loci.GetVector())
    margins.push_back(MarginsOf(*marker));
  std::vector<ClLocus*> markers;
  for (int dye = 0; dye < mean.RowCount(); ++dye)
    if (IsAlleleDye(dye, standardDye, mean) && adjusted.GetLociOfDye(dye, markers) > 0)
      MatchPanelToSamples(&adjusted, dye, samples, max[dye], mean[dye], count, kMajorSearchTenths);

  std::map<const ClLocus*, std::vector<bool>> filled;  // markers of adjusted
  for (ClLocus* marker : adjusted.Loci.GetVector()) {
    const int dye = marker->DyeIndex;
    if (!IsAlleleDye(dye, standardDye, mean))
      continue;
    std::vector<bool> paired;
    if (AdjustMarkerBins(marker, samples, max[dye], mean[dye], count, adjusted.AnalysisType, &paired) &&
        std::find(paired.begin(), paired.end(), true) != paired.end())
      filled[marker] = paired;
  }
  if (filled.empty())
    return false;

  // Each marker's boundaries follow its outermost bins, at the kit's margins.
  for (std::size_t m = 0; m < margins.size(); ++m) {
    ClLocus* marker = adjusted.Loci.GetAt(static_cast<int>(m));
    float lowest = 0.0f, highest = 0.0f;
    if (!margins[m].hasBins || !IsAlleleDye(marker->DyeIndex, standardDye, mean) ||
        !GetBinSpan(*marker, lowest, highest))
      continue;
    marker->LowerBoundary = lowest - margins[m].below;
    marker->UpperBoundary = highest + margins[m].above;
  }

  // The bins carry the ladder's height at their place, so that the panel match sees the ladder's
  // alleles and leaves out the bins the ladder does not hold.
  for (ClLocus* marker : adjusted.Loci.GetVector()) {
    if (!IsAlleleDye(marker->DyeIndex, standardDye, max))
      continue;
    for (St_Allele* bin : marker->GetVector())
      bin->AlleleReservedBlock.Height =
          std::max<std::uint16_t>(1, BinHeightOf(TraceAt(max[marker->DyeIndex], count, Tenths(bin->Size))));
  }

  auto* sub = new ClPanel;
  sub->Assign(adjusted);
  sub->SubPanels.Clear();
  sub->SubPanelKey = ladderKey;
  for (int m = 0; m < sub->Loci.GetCount(); ++m) {
    ClLocus* own = sub->Loci.GetAt(m);
    const auto found = filled.find(adjusted.Loci.GetAt(m));
    for (int b = own->GetCount() - 1; b >= 0; --b)
      if (found == filled.end() || b >= static_cast<int>(found->second.size()) || !found->second[b])
        own->RemoveAt(b);
  }
  for (int s = adjusted.SubPanels.GetCount() - 1; s >= 0; --s)
    if (adjusted.SubPanels.GetAt(s)->SubPanelKey == ladderKey)
      adjusted.SubPanels.RemoveAt(s);
  adjusted.SubPanels.Add(sub);
  panel.Assign(adjusted);
  return true;
}
