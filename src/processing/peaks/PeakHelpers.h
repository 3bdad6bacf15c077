// PeakHelpers.h - small peak routines on integer traces: candidate and prominent peaks, signal to noise, size-match extension, score primitives.
#pragma once

#include <cstdint>
#include <vector>

#include "panels/St_Point.h"

class ClSizeStandard;

// All traces are one dye row truncated toward zero; positions are indices into it, ascending.
// None of these routines keeps state, and none reads outside the trace.

// Local maxima of [start, end) (start clamped to at least 2, end to at most n - 2) that stand
// above both neighbours at distance 1 and 2 and above minimum, with their prominence (the
// largest drop within 14 scans on either side) as height; only prominences above minimum are
// kept. With thin, peaks below 0.15 x the third-largest prominence are dropped. False, with
// empty outputs, when nothing is kept.
bool FindPeaksInRange(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                      std::vector<int>& heights, int minimum, bool thin);

// Apexes of [start, end) (clamped as above) above minHeight whose height reaches percent of the
// third-highest apex. False, with empty outputs, when there is no apex above minHeight.
bool FindProminentPeaks(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                        std::vector<int>& heights, int minHeight, int percent);

// ratios[j] = depth of peak j over its valleys / (3 x noise), the noise being the geometric
// mean of a global and a local noise-maximum depth (at least minNoise). A minNoise of 0 on a
// noise-free trace divides by zero: the ratio is then infinite (or NaN for a depth of 0).
void ComputePeakSignalToNoise(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                              std::vector<float>& ratios, int window, int minNoise);

// True when at least two positions lie strictly inside the central 80 % of [start, end).
bool HasPeaksInInnerRange(int start, int end, const std::vector<int>& positions);

// Adds the enabled sizes of the standard that no point holds yet, each at the prominent peak
// nearest to the scan that interpolation and a quadratic fit predict; returns the number added.
// Points are (scan, size in tenths), ascending; fewer than 3 points add nothing.
int ExtendSizeMatch(const ClSizeStandard& standard, const std::vector<int>& trace, int startScan, int endScan,
                    std::vector<St_Point>& points);

// Upper-tail sum of the Poisson distribution of mean lambda from k on, with linear
// interpolation for fractional k; k is capped at 100; -1.0 for k < 0.
double PoissonTailSum(double lambda, double k);

// 1 x 2 x ... x n; 1.0 for n < 1.
double Factorial(std::int16_t n);

// Area of the trapezoid between an inner point of value c and the place where the line from the
// outer value b (width a away) crosses level d; -1.0 when c equals b or d is below both.
float SliceArea(float a, float b, float c, float d);

// The second pointer when its value is strictly smaller, else the first.
double* SmallerDouble(double* a, double* b);
