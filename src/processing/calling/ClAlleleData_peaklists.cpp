// ClAlleleData_peaklists.cpp - the shown-peak lists, per-marker lists and the size-standard peak map of the allele stage.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/calling/CallingContext.h"
#include "processing/data/ClAlleleData.h"

// Entry k of the map belongs to disabledIndices[k] and is null when no peak was found. The
// pointers lead into AllelePeaks and hold only as long as those peaks do.
void ClAlleleData::MapSizeStandardPeaks(const ClSizeStandard* standard, int standardDye) {
  SizeStandardPeakMap.clear();
  if (!standard) return;
  const std::vector<float>& sizes = standard->sizes;
  const int count = static_cast<int>(sizes.size());
  SizeStandardPeakMap.assign(standard->disabledIndices.size(), nullptr);
  for (size_t k = 0; k < standard->disabledIndices.size(); ++k) {
    const int i = standard->disabledIndices[k];
    if (i < 0 || i >= count) continue;  // a list left from other sizes maps nothing
    const int c = SizeToTenths(sizes[i]);
    int lo = c - 100;
    int hi = c + 100;
    // The window is 10 bp to each side, cut at the neighbouring sizes. For 145, 150 and 200, the
    // size 150 searches from 1450 up to but not including 1600.
    if (i > 0) lo = std::max(lo, SizeToTenths(sizes[i - 1]));
    if (i < count - 1) hi = std::min(hi, SizeToTenths(sizes[i + 1]));
    St_AllelePeak* nearest = nullptr;
    int best = 0;
    for (St_AllelePeak* peak : AllelePeaks.GetVector()) {
      if (peak->Dye != standardDye || peak->SizeTenths < lo || peak->SizeTenths >= hi) continue;
      const int distance = std::abs(peak->SizeTenths - c);
      // At equal distance the peak that comes first in the table stays.
      if (!nearest || distance < best) {
        nearest = peak;
        best = distance;
      }
    }
    SizeStandardPeakMap[k] = nearest;
  }
}

int ClAlleleData::UpdatePeakLists(const St_CallingContext* given) {
  St_CallingContext scratch;
  const St_CallingContext& context = ResolveCallingContext(given, scratch);
  ShownPeaks.clear();
  MarkerPeaks.clear();
  // Peaks left out of every marker list would otherwise keep a reference peak that may since
  // have been deleted.
  for (St_AllelePeak* peak : AllelePeaks.GetVector()) peak->RefPeak = nullptr;
  for (St_AllelePeak* peak : AllelePeaks.GetVector()) {
    // All conditions must hold to hide a peak: with a reject score of 1.0, an unknown peak scoring
    // 0.8 is hidden, but shown once confirmed.
    const bool hidden = context.HasProject && (peak->Quality == PeakUndetermined || peak->Quality == PeakUnknown) &&
                        peak->Score < context.RejectScore && !peak->Confirmed;
    if (!hidden) ShownPeaks.push_back(peak);
  }
  if (Panel) {
    const std::vector<ClLocus*>& loci = Panel->Loci.GetVector();
    // List m belongs to marker m of the panel. Without a panel there are no lists at all.
    MarkerPeaks.assign(loci.size(), PeakList());
    for (St_AllelePeak* peak : ShownPeaks) {
      for (size_t m = 0; m < loci.size(); ++m) {
        if (loci[m]->DyeIndex == peak->Dye && std::strncmp(loci[m]->MarkerTitle, peak->MarkerName, St_AllelePeakData::kNameSize) == 0) {
          MarkerPeaks[m].push_back(peak);
          break;
        }
      }
    }
  }
  RebuildMarkerPeakLists();
  return static_cast<int>(ShownPeaks.size());
}

// Works from MarkerPeaks alone, so that has to be filled first. Deleted peaks stay in MarkerPeaks
// and are left out of MarkerPeaksKept.
void ClAlleleData::RebuildMarkerPeakLists() {
  MarkerPeaksKept.assign(MarkerPeaks.size(), PeakList());
  for (size_t m = 0; m < MarkerPeaks.size(); ++m) {
    St_AllelePeak* highest = nullptr;
    for (St_AllelePeak* peak : MarkerPeaks[m]) {
      if (peak->Deleted) continue;
      MarkerPeaksKept[m].push_back(peak);
      // Of equally high peaks the first one is the reference.
      if (!highest || peak->Height > highest->Height) highest = peak;
    }
    // Deleted peaks get the reference too, and the highest peak refers to itself. It is null when
    // all peaks of the marker are deleted.
    for (St_AllelePeak* peak : MarkerPeaks[m]) peak->RefPeak = highest;
  }
}
