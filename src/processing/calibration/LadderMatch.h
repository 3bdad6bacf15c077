// LadderMatch.h - completing a partial, user-made assignment of size-standard sizes to the standard dye's peaks.
#pragma once

#include <vector>

// sizes: the standard's sizes (bp, ascending). scans: peak scans, ascending. assigned: one size
// per peak (bp), -1.0 for none.

// Fills in the sizes of the unassigned peaks from the assigned ones: gaps between assigned
// peaks by interpolation, the rest by extending the match outwards. An assigned size not in the
// standard (at the tenth) stays but anchors nothing. With heights, low unassigned peaks are
// removed from all three lists first; useHeights weighs deviations relative to the spacing.
void AutoMatchLadderPeaks(const std::vector<float>& sizes, std::vector<int>& scans, std::vector<float>& assigned,
                          std::vector<int>* heights, bool useHeights);

// Detects the standard peaks of [startScan, endScan) again, keeps the user's assignments on
// them (inserting their scans where no candidate is) and completes the assignment; the
// candidate lists then replace scans and assigned. Nothing changes when detection fails.
void UpdateLadderMatch(const std::vector<int>& trace, int startScan, int endScan, const std::vector<float>& sizes,
                       std::vector<int>& scans, std::vector<float>& assigned, bool useHeights);
