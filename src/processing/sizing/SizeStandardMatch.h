// SizeStandardMatch.h: assigns the peaks of the standard dye to the sizes of the size standard
// and scores the resulting sizing points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/St_Peak.h"  // SizeToTenths: sizes in tenths as sizing points carry them
#include "panels/St_Point.h"
#include "processing/data/ClSizeData.h"  // En_SizeMatchFailure

class ClSizeStandard;

// Sizing points are (scan, size in tenths of a base pair); a finished match has both strictly
// increasing. Traces are one int per scan (the float values cut toward zero).

// Matches the enabled sizes of the standard to the peaks of the trace between startScan and
// endScan. positions receives the thinned candidate scans. exclusions (saturated scan ranges,
// or null) drop apexes strictly inside a range; avoid (pull-up scans of the standard dye, or
// null) marks peaks not to prefer. True when the final score is at least 1.
// On failure: fewer than two enabled sizes clear the points and set score and raw score to 0
// (a sample must not keep an earlier good score); no candidates give score -1 and raw score
// 65535; a rejected or empty assignment gives a score of 0 or less.
// why, when given, receives the step that failed (None on success).
bool FindSizeStandardMatch(const ClSizeStandard& standard, const std::vector<int>& trace,
                           std::vector<int>& positions, int startScan, int endScan,
                           std::vector<St_Point>& points, int16_t& score, uint16_t& rawScore,
                           bool relativeDeviation, const std::vector<St_Point>* exclusions,
                           const std::vector<int>* avoid, En_SizeMatchFailure* why = nullptr);

// The match from candidates already found (scans ascending, heights parallel), as
// FindSizeStandardMatch makes it after its detection: positions and heights lose the primer
// front's peaks when one is found. The same failures, except that there is no NoPeaks.
bool MatchStandardCandidates(const ClSizeStandard& standard, const std::vector<int>& trace,
                             std::vector<int>& positions, std::vector<int>& heights, int startScan, int endScan,
                             std::vector<St_Point>& points, int16_t& score, uint16_t& rawScore,
                             bool relativeDeviation, const std::vector<int>* avoid,
                             En_SizeMatchFailure* why = nullptr);

// The failed step in the run log's words ("no standard peaks found"); empty for None.
std::string SizeMatchFailureText(En_SizeMatchFailure why, int16_t score);

// The enabled sizes (bp) of the standard that no point carries.
std::vector<float> UnmatchedSizes(const ClSizeStandard& standard, const std::vector<St_Point>& points);

// Re-assigns sizes to positions the user edited. 0 when the standard is missing or there are
// fewer than two positions; -1 when the assignment was rejected.
int RematchSizeStandard(const ClSizeStandard* standard, const std::vector<int>& positions,
                        const std::vector<int>& heights, std::vector<St_Point>& points);

// Best assignment of the candidate peaks (scans ascending, heights parallel) to the enabled
// sizes (bp, ascending), searched from pairs of anchor peaks. Returns its score; 0 without
// touching points when there are fewer than two sizes or peaks or more than five peaks per size;
// -1 with points cleared when consecutive points imply more than 100 or fewer than 1 scan per bp.
float AssignSizeStandardPeaks(const std::vector<float>& sizes, const std::vector<int>& positions,
                              const std::vector<int>& heights, std::vector<St_Point>& points,
                              bool relativeDeviation, const std::vector<int>* avoid);

// Grows a match from the anchors (sizes s1 < s2 on peaks p1 < p2) by predicting each next
// size's scan from the local slope. heights are normalised to their mean and reference is the
// reference height. points receives the match and heightProduct the product of its peaks'
// heights. Returns its score, or -1 (points empty) when the anchors give no usable slope.
float ExtendMatchFromAnchors(const std::vector<float>& sizes, const std::vector<int>& positions,
                             const std::vector<double>& heights, double reference, int s1, int s2,
                             int p1, int p2, std::vector<St_Point>& points, double& heightProduct,
                             bool heightRules, bool relativeDeviation,
                             const std::vector<int>* avoid);

// Score 0..100 of sizing points against the number of expected sizes: the share of sizes found
// times the linearity of each point against the line through the two before it. mode 1 is the
// match's score (it chooses among candidates and ends the search); mode 0 weighs changes of the
// deviation, as used while alternatives are tried. More points than expected sizes score 0 (they
// belong to another standard). Whether a finished match can be trusted is AssessSizingMatch's
// to say (SizingQuality.h).
int16_t ScoreSizeMatch(const std::vector<St_Point>& points, int expectedCount, int mode);

// Interior points where the match bends: the scans per bp over the matched points of at least
// 40 bp before it and of at least 40 bp after it differ by more than 13 % (on the log scale).
// A right match changes its spacing slowly (at most about 8 % on the shared kit plates, the
// GS500 340 bp fragment included); labels shifted by a fragment, or a standard matched on
// another one's peaks, change it by a whole step ratio (18 to 26 %) where the standard's
// spacing changes. Each bend takes 16 from the match score, so the search prefers an unbent
// candidate (without it, two right CC5 ILS 500 matches of the PowerPlex 16 runs lose to bent
// ones); the sample's sizing quality does not rest on it.
int CountSizingBends(const std::vector<St_Point>& points);
constexpr int kSizingBendWindow = 400;  // tenths of a bp
constexpr double kSizingBendLimit = 0.13;
constexpr int kSizingBendPenalty = 16;

// Moves each point's scan to the centroid of its peak top (above 85 % of its height), within
// limits set by the median half-height width and the neighbouring points; points whose top
// cannot be bounded stay as they were.
void RefineStandardPeakScans(const std::vector<int>& trace, std::vector<St_Point>& points);

// Drops candidates that are shallow, far less prominent than the typical one, surplus beyond
// three per size (lowest first) or below a signal-to-noise ratio of 3.
void ThinStandardPeakCandidates(const std::vector<int>& trace, std::vector<int>& positions,
                                std::vector<int>& heights, int sizeCount);

// The primer front at the start of a run: where the match's leading points stand crowded, each
// with at least two other candidates of at least half its height closer than a quarter of the
// way to its nearest neighbouring point, the last scan of those points and their crowds; -1 when
// the first point stands clear. Standard fragments stand apart; the peaks of a primer front
// crowd each other (10 to 40 scans apart where the fragments are 150 to 470 apart).
int PrimerFrontEnd(const std::vector<St_Point>& points, const std::vector<int>& positions,
                   const std::vector<int>& heights);
constexpr int kPrimerFrontCrowd = 2;
constexpr int kPrimerFrontRounds = 3;

// Candidate peaks of the standard dye: detection, thinning, and at least two candidates inside
// the central 80 % of the range. False otherwise.
bool FindStandardPeakCandidates(const std::vector<int>& trace, int startScan, int endScan,
                                int sizeCount, std::vector<int>& positions,
                                std::vector<int>& heights,
                                const std::vector<St_Point>* exclusions);
