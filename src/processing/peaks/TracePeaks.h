// TracePeaks.h - peak detection with an expected count, peak scores, bounds, area, merging and bin assignment.
#pragma once

#include <utility>
#include <vector>

class ClLocus;
struct St_AllelePeak;

// Traces are one dye row truncated toward zero; positions index into it, ascending.

// Finds the apexes of [start, end) in a trace holding about expectedCount peaks (a size
// standard): adaptive threshold, an early giant (primer peak) dropped, height and score
// filters against a reference height, close pairs merged and outliers removed. Apexes strictly
// inside an exclusion range (first < i < second) are not reported. False when fewer than two
// apexes survive; the outputs then hold what was found so far. A negative expectedCount counts
// as 0.
bool DetectTracePeaks(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                      std::vector<int>& heights, int expectedCount,
                      const std::vector<std::pair<int, int>>* exclusions);

// Phred-like score (0..500) and probability of each peak against the noise maxima of
// [start, end]. scores and probabilities end up one entry per peak; peaks within 5 of a trace
// end score 1.0; a trace without any local maximum scores every peak 1.0. Nothing changes when
// there are no peaks. starts and ends are not read.
void ComputePeakScores(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                       std::vector<float>& scores, std::vector<float>& probabilities, const std::vector<int>& starts,
                       const std::vector<int>& ends);

// The noise maxima of [start, end] that the scores are measured against, with their spikes;
// found once where several lists of peaks of one trace and range are scored.
struct St_NoiseMaxima {
  std::vector<int> positions, spikes;
  int points = 0;  // trace length
  int hi = 0;      // last index of the range inside the trace
  // The global noise of the last peak count scored (-1: none yet).
  mutable int globalCount = -1;
  mutable double global = 0.0;
};
void FindNoiseMaxima(const std::vector<int>& trace, int start, int end, St_NoiseMaxima& maxima);
// As above, with maxima found on the same trace for the same range.
void ComputePeakScores(const std::vector<int>& trace, const St_NoiseMaxima& maxima, const std::vector<int>& positions,
                       std::vector<float>& scores, std::vector<float>& probabilities);

// The valley on either side of each peak: the point of steepest descent from the apex within
// maxDistance, kept minDistance clear of the apex and of its neighbours. start and end are not
// read; the trace ends are the limits.
void FindPeakBounds(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                    std::vector<int>& starts, std::vector<int>& ends, int minDistance, int maxDistance);

// Bounds for raw-trace peaks: steepest descent within 24 scans, then walked further out over
// small bumps, stopping at a shoulder of 70 % of the apex or a rise that goes on.
void FindPeakFlankBounds(const std::vector<int>& trace, const std::vector<int>& positions, std::vector<int>& starts,
                         std::vector<int>& ends);

// Trapezoid area of the peak above fraction x its apex value, between start and end (clamped
// into the trace) with partial slices at the level crossings.
float ComputePeakArea(const std::vector<int>& trace, int position, int start, int end, float fraction);

// Of peaks at most distance apart the higher one stays (of equal heights, the later one).
void MergeNearbyPeaks(std::vector<int>& positions, std::vector<int>& heights, int distance);

// Places the peak (Size, bp) into the marker's bins: sets allele name, difference and quality
// (0 Pass: one bin, 1 Check: overlapping bins, reason 6; 2 Undetermined: no bin, reason 2,
// empty name) and returns the quality.
int FindBinForPeak(St_AllelePeak& peak, const ClLocus& marker);

// Size rounded to one decimal, exact halves (within float precision) to even: 100.05 -> 100.0.
double RoundTenthHalfEven(double size);
