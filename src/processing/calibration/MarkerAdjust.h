// MarkerAdjust.h - moving existing bins and markers onto the peaks of the samples shown.
#pragma once

#include <utility>
#include <vector>

#include "processing/calibration/MarkerBins.h"

class ClLocus;
class ClPanel;

// Moves the bins of the marker onto the allele peaks of the traces (within 8 bp of its range),
// paired by the size pattern of the whole marker (FindLadderRegisters; of nearly equal pairings
// the nearest, a repeat's distance costing about one pair), never by order: a bin whose peak is
// missing, merged or weak is left to InterpolateUnmatchedBins and moves no other. A peak below
// 200 is not taken where the trace at the bin's place stands higher. The samples and the
// analysis type are not read. Number, order, labels, widths, DefSize and boundaries
// stay. False, nothing moved, for a null locus or when the range shows no peak. paired, when
// given, receives one flag per bin: whether it was put onto a peak.
bool AdjustMarkerBins(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                      int count, int analysisType, std::vector<bool>* paired = nullptr);

// Maps each unmatched bin linearly (by DefSize) through two matched neighbours; with fewer than
// two matched bins, or two anchors of equal DefSize, those bins stay.
bool InterpolateUnmatchedBins(ClLocus* locus, const std::vector<bool>& matched);

// Shifts the marker's bins and boundaries by the offset (within maxShift tenths) at which a
// template of Gaussians on its bins best correlates with the maximum trace. Columns beyond the
// trace count as 0; a marker without bins, or a trace without signal, is not moved.
bool AdjustMarkerToSamples(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                           int count, int maxShift);

// Places the dye's markers together on the traces' allele peaks (PlaceMarkersOnLadder over
// each marker's registers within maxShift tenths) and maps every marker (scale and offset) onto
// its paired peaks; a marker with one pair is shifted, one without any stays. Bins without a
// height count as 3000; bins below a fifth of the 95th percentile height take no part. False,
// moving nothing, for a null panel, no samples, fewer than 4 usable bins, fewer than 3 peaks or
// fewer than 3 paired bins. Markers of the dye that lay apart stay apart (KeepMarkersApart).
bool MatchPanelToSamples(ClPanel* panel, int dye, const BinSamples& samples, const float* maxTrace,
                         const float* meanTrace, int count, int maxShift);

// Markers of one dye that lay apart (before: each marker's lower and upper boundary then) and
// whose ranges now cross meet halfway between the one's highest and the other's lowest bin
// edge, so that a peak between them is filed under one marker only. Markers whose bins cross
// are left as they are.
void KeepMarkersApart(const std::vector<ClLocus*>& markers, const std::vector<std::pair<float, float>>& before);
