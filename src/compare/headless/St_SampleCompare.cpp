// St_SampleCompare.cpp: peak pairing with the B-only insertion position, and filing by marker.
#include "compare/headless/St_SampleCompare.h"

#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"

St_SampleCompare::~St_SampleCompare() {
  MarkerPairs.clear();
  PeakPairs.Clear();
}

void St_SampleCompare::BuildPeakPairs() {
  if (!SampleA || !SampleB) return;
  MarkerPairs.clear();
  PeakPairs.Clear();
  for (St_AllelePeak* a : SampleA->AlleleData.ShownPeaks) PeakPairs.Add(new St_PeakCompare(a, nullptr, Setting));
  // Unmatched B peaks go in at the insertion position, which follows the last match, so they
  // stay between the A peaks they lie between.
  int p = 0;
  for (St_AllelePeak* b : SampleB->AlleleData.ShownPeaks) {
    int found = -1;
    for (int i = 0; i < PeakPairs.GetCount() && Setting; ++i)
      if (IsSamePeak(PeakPairs.GetAt(i)->PeakA, b, *Setting)) {
        found = i;
        break;
      }
    if (found < 0) {
      PeakPairs.InsertAt(p++, new St_PeakCompare(nullptr, b, Setting));
      continue;
    }
    St_PeakCompare* pair = PeakPairs.GetAt(found);
    if (pair->PeakB) {
      // Two B peaks matching one A peak: the later keeps the pair, the earlier is listed alone.
      PeakPairs.InsertAt(found, new St_PeakCompare(nullptr, pair->PeakB, Setting));
      ++found;
    }
    pair->PeakB = b;
    p = found;
  }
  FileByMarker();
}

void St_SampleCompare::FileByMarker() {
  Markers.clear();
  if (SampleA && SampleA->Panel)
    for (ClLocus* m : SampleA->Panel->Loci.GetVector()) Markers.push_back(m);
  MarkerPairs.assign(Markers.size(), {});
  std::vector<float> lower(Markers.size()), upper(Markers.size());
  for (size_t m = 0; m < Markers.size(); ++m) Markers[m]->GetBoundaries(lower[m], upper[m]);
  for (St_PeakCompare* pair : PeakPairs.GetVector()) {
    const St_AllelePeak* peak = pair->PeakA ? pair->PeakA : pair->PeakB;
    if (!peak) continue;
    const int dye = pair->GetDye();
    for (size_t m = 0; m < Markers.size(); ++m)
      if (Markers[m]->DyeIndex == dye && peak->Size >= lower[m] && peak->Size <= upper[m]) {
        MarkerPairs[m].push_back(pair);
        break;
      }
  }
}

int St_SampleCompare::RefreshDifferences() {
  int missing = 0;
  for (St_PeakCompare* pair : PeakPairs.GetVector())
    if (pair->ComputeDifferences() != 0) ++missing;
  return missing;
}
