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
