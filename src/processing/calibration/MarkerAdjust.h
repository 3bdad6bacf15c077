// MarkerAdjust.h - moving existing bins and markers onto the peaks of the samples shown.
#pragma once

#include <vector>

#include "processing/calibration/MarkerBins.h"

class ClLocus;
class ClPanel;

// Moves every bin of the marker onto the strongest bin built from the samples near it and
// inter- or extrapolates the others; number, order, labels, widths, DefSize and boundaries stay.
// False for a null locus or when no bins could be built from the samples.
bool AdjustMarkerBins(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                      int count, int analysisType);

// Maps each unmatched bin linearly (by DefSize) through two matched neighbours; with fewer than
// two matched bins, or two anchors of equal DefSize, those bins stay.
bool InterpolateUnmatchedBins(ClLocus* locus, const std::vector<bool>& matched);

// Shifts the marker's bins and boundaries by the offset (within maxShift tenths) at which a
// template of Gaussians on its bins best correlates with the maximum trace. Columns beyond the
// trace count as 0; a marker without bins, or a trace without signal, is not moved.
bool AdjustMarkerToSamples(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                           int count, int maxShift);

// Finds the pattern of the dye's bins among the samples' peaks and maps every marker of the dye
// (scale and offset) onto its paired peaks. False, moving nothing, for a null panel, no
// samples, too few usable bins, peaks or consistent anchors.
bool MatchPanelToSamples(ClPanel* panel, int dye, const BinSamples& samples, const float* maxTrace,
                         const float* meanTrace, int count, int maxShift);
