// MarkerScaling.h: the per-marker magnification of one dye's trace, so that a weak marker's
// tallest peak comes close to the dye's tallest, and the magnified trace.
#pragma once

#include <vector>

class ClPanel;
struct St_AllelePeak;

// A kept marker: its panel index and its range of data columns (both ends included).
struct St_MarkerRange {
  int MarkerIndex = 0;
  int From = 0;
  int To = 0;
};

// Sets the factor of every marker of the dye whose boundaries overlap first .. last (columns,
// tenths of a bp) and returns those markers in panel order; scales must hold one entry per
// panel marker, and entries of other markers are left alone. A marker whose tallest peak is h
// gets the candidate of 2, 3, 5, 8 nearest to trunc(Hmax / h + 0.5) (the smaller on a tie),
// or 1 when that ratio is 1 or it has no peaks. Factors come from peak heights only, so a
// second call gives the same result. Nothing (an empty result) when first >= last, dye < 0,
// there is no panel or no per-marker peak list.
std::vector<St_MarkerRange> ComputeMarkerScales(ClPanel* panel, const std::vector<std::vector<St_AllelePeak*>>& markerPeaks,
                                                int first, int last, int dye, std::vector<int>& scales);

// The trace of columns 0 .. columns - 1 with each kept range at max(value, 1.0) x its factor;
// the ranges are walked in order and never step back.
std::vector<float> ScaledTrace(const float* row, int columns, const std::vector<St_MarkerRange>& ranges,
                               const std::vector<int>& scales);
