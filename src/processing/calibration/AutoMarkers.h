// AutoMarkers.h - proposing markers of one dye from the size regions where the shown samples have peaks.
#pragma once

#include <vector>

#include "core/ClPointerArray.h"
#include "processing/calibration/MarkerBins.h"

class ClLocus;

// Size regions in tenths of a base pair, Starts[i] to Ends[i].
struct St_MarkerRegions {
  std::vector<int> Starts;
  std::vector<int> Ends;
};

// Empties loci, then adds one marker per region of the dye ("Blue1", "Blue2", ...) with bins
// built from the samples; a region without bins loses its marker (the numbers keep their gaps).
// False when no region was found (loci stays empty).
bool AutoCreateMarkers(const BinSamples& samples, const float* meanTrace, const float* maxTrace, int count, int dye,
                       ClPointerArray<ClLocus>& loci, int analysisType, int minPeakHeight);

// Regions from a histogram (2-bp cells) of the well-scored shape-checked peaks of the dye.
// False when there is no sample or no peak of the dye.
bool FindMarkerRegions(const BinSamples& samples, St_MarkerRegions& regions, int dye);
