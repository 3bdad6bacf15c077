// PeakCandidates.h - candidate peaks of one dye and the marker peak filters (N+1, Neighbor Peak,
// Series Peak, intensity, High-Low Peak, outside-marker limits, diploid / ploidy).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "panels/St_Peak.h"
#include "processing/data/ClAlleleData.h"

class ClLocus;
class ClPanel;
struct St_DataProcOptions;

// Traces are one dye row truncated toward zero. Positions and heights are parallel vectors;
// every filter removes entries from both in step.

// The larger of the two values compared as unsigned (a negative value counts as huge).
inline std::int32_t MaxUnsigned(std::int32_t a, std::int32_t b) {
  return static_cast<std::uint32_t>(a) >= static_cast<std::uint32_t>(b) ? a : b;
}

// Apexes of [max(start, 10), min(end, n - 11)) of at least max(1, minHeight), at least three
// points apart, then the low-prominence, shoulder and (unless skipCloseFilter) close-lower
// filters. False only when the scan finds no apex; true also when the filters removed them all.
bool FindPeakCandidates(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                        std::vector<int>& heights, bool skipCloseFilter, int minHeight);
// Removes candidates that rise no more than threshold above the lowest point within halfWindow
// on either side (the smaller of the two rises counts).
void RemoveLowProminencePeaks(const std::vector<int>& trace, std::vector<int>& positions, std::vector<int>& heights,
                              int threshold, int halfWindow);
// Of two candidates at most distance apart with hardly a valley between them (>= 90 % of the
// lower), the lower one goes when it is below 1000.
void RemoveShoulderPeaks(const std::vector<int>& trace, std::vector<int>& positions, std::vector<int>& heights,
                         int distance);
// Of two candidates at most distance apart the lower one goes.
void RemoveCloseLowerPeaks(const std::vector<int>& trace, std::vector<int>& positions, std::vector<int>& heights,
                           int distance);

// The marker's own filter chain over the candidates inside it; each removed list is emptied
// first and then holds the positions its filter removed, in list order.
void ApplyMarkerPeakFilters(const ClLocus& marker, const St_DataProcOptions& options, std::vector<int>& positions,
                            std::vector<int>& heights, std::vector<int>& removedPlusA,
                            std::vector<int>& removedNeighbor, std::vector<int>& removedSeries,
                            std::vector<int>& removedHighLow);
// N+1: groups of candidates at most 12 apart keep their highest member (method 2) or, for
// methods 1 (right) and 0 (left), the peak the ratio test on that side picks; two passes.
void ApplyPlusAFilter(std::vector<int>& positions, std::vector<int>& heights, int method, float leftRatio,
                      float rightRatio);
void ApplyPlusAFilterPass(std::vector<int>& positions, std::vector<int>& heights, int method, float leftRatio,
                          float rightRatio);
// Within [from, to]: a candidate below ratio x its neighbour (closer than 26) goes.
void ApplyNeighborPeakFilter(int from, int to, std::vector<int>& positions, std::vector<int>& heights,
                             float leftRatio, float rightRatio);
// Within [from, to]: runs of three or more rising peaks merge into their last one, which gets
// the summed height (at most 32760).
void ApplySeriesPeakFilter(int from, int to, std::vector<int>& positions, std::vector<int>& heights,
                           float percentage);
// Removes candidates below percent of the highest; percent 0 does nothing.
void ApplyHighLowPeakFilter(std::vector<int>& positions, std::vector<int>& heights, int percent);

// Candidates inside a marker of the dye stay; the others need a height within
// [max(outside-marker percentage of the highest, MinIntensity), MaxIntensity].
void FilterPeaksOutsideMarkers(const ClPanel* panel, const St_DataProcOptions& options, int dye,
                               std::vector<int>& positions, std::vector<int>& heights);
// The same with [low, high] standing for the markers.
void FilterPeaksOutsideRange(const St_DataProcOptions& options, int low, int high, std::vector<int>& positions,
                             std::vector<int>& heights);

// Keeps the two highest peaks of the marker; a third of at least 70 % of the second stays as
// Non-RealPeak, every other one is deleted from the table.
void ApplyDiploidFilterToMarker(const ClLocus& marker, const St_DataProcOptions& options, St_AllelePeakTable& table);
// The current project's reject score (1.0 without a project).
float CurrentRejectScore();
// The same for every marker with the panel's ploidy; removedPerMarker ends one list per marker
// of the positions deleted. Ploidy 0 ("Unlimited") or less deletes nothing. A project that is
// not the current one passes its own reject score.
void ApplyDiploidFilter(const ClPanel* panel, St_AllelePeakTable& table,
                        std::vector<std::vector<int>>& removedPerMarker, float rejectScore = CurrentRejectScore());

// The marker step of one dye's call: for each marker of the dye (panel order) the candidates
// inside it go through ApplyMarkerPeakFilters and return to their place. Every marker of the
// dye starts its four removed lists empty, so one without candidates keeps nothing of an
// earlier call. records is grown to the panel's marker count when shorter.
void ApplyMarkerFiltersOfDye(const ClPanel* panel, int dye, const St_DataProcOptions& options,
                             std::vector<int>& positions, std::vector<int>& heights,
                             std::array<std::vector<std::vector<int>>, PeakFilterCount>& records);

// The marker limits in tenths of a bp as UpdateBoundaries would leave them; the marker stays untouched.
void MarkerLimitsInTenths(const ClLocus& marker, std::int32_t& lower, std::int32_t& upper);
