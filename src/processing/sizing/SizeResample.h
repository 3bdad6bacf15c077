// SizeResample.h: sizing curves through the sizing points, re-sampling a trace onto the grid of
// one point per tenth of a base pair, and the start of the valid data range.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ClMatrix.h"
#include "core/NumericRoutines.h"
#include "panels/St_Point.h"

// Size-call methods (the processing option SizeAlignMethod); any value other than 1 is 0.
constexpr uint8_t kSizeMethodLocalSouthern = 0;
constexpr uint8_t kSizeMethodCubicSpline = 1;

// Tenths of a base pair at each scan of xq, from the sizing points (scan, tenths) with the
// method's interpolation. False when it fails (fewer than three points among others).
bool InterpolateSizes(const std::vector<St_Point>& points, uint8_t method,
                      const std::vector<double>& scans, std::vector<double>& tenths);

// Rewrites an integer trace indexed by scan as one indexed by tenths of a base pair from 0.
// Three or more points: the sizing curve inside the points, the straight line through the first
// and last point outside them (0 before scan 0); the trace ends at the first index whose source
// reaches the last scan. True only on that path. One point shifts the trace, two map it linearly;
// both rewrite it and still return false, since no curve was fitted.
// Left unchanged (false): no points, fewer than 10 scans, a falling or flat two-point line, a
// result of no points at all, sizes below 0, a failed interpolation or a sizing curve that does
// not rise at every scan.
bool ResampleTraceToSizes(const std::vector<St_Point>& points, std::vector<int>& trace,
                          uint8_t method);

// What ResampleTraceToSizes did: left the trace as it was, shifted or mapped it by one or two
// points, or fitted the sizing curve (the only outcome it reports as true).
enum class En_ResampleResult { Unchanged, Mapped, Fitted };
En_ResampleResult ResampleTrace(const std::vector<St_Point>& points, std::vector<int>& trace,
                                uint8_t method);

// The part of the re-sampling with three or more points that depends on the points alone: the
// sizing curve at every whole scan from the first to the last point and the grid of tenths it
// covers. Worked out once per sample, it serves all of its dyes.
struct St_SizingGrid {
  bool fitted = false;  // false: the curve cannot be used and traces stay unchanged
  long long firstScan = 0, lastScan = 0;
  long long first = 0, last = 0;  // whole tenths at the first and last sizing point
  double scansPerTenth = 0;       // of the straight line outside the points
  std::vector<double> tenths;     // at scans firstScan, firstScan + 1, ...
  std::vector<double> grid;       // tenths first .. last (the first clamped to the curve's start)
  // The curve through each dye's intensities over tenths, evaluated on grid: its x-only part.
  bool planned = false;
  CurvePlan plan;
};
St_SizingGrid MakeSizingGrid(const std::vector<St_Point>& points, uint8_t method);
// The same into grid, whose buffers keep their capacity (one grid reused over samples).
void MakeSizingGrid(const std::vector<St_Point>& points, uint8_t method, St_SizingGrid& grid);

// ResampleTrace for three or more points with their grid: Fitted or Unchanged.
En_ResampleResult ResampleTrace(const St_SizingGrid& grid, std::vector<int>& trace);
// The same into out (its capacity kept, so a buffer reused over samples is not allocated
// again); out is only meaningful on Fitted.
En_ResampleResult ResampleTraceInto(const St_SizingGrid& grid, const std::vector<int>& trace,
                                    std::vector<int>& out);

// ResampleTraceInto for count rows of length floats each, every row cut toward zero first (as
// TruncateRowInto does): the re-sampled rows, all of one length, replace out. Fitted or
// Unchanged (out then untouched).
En_ResampleResult ResampleRowsInto(const St_SizingGrid& grid, const float* const* rows, int count,
                                   int length, ClMatrix<float>& out);

// Start of the valid data range from the peaks of one dye (scans ascending, heights parallel;
// at least one peak): three quarters of the first peak's scan, moved right to a local minimum
// below the level of the typical block maximum when at least five blocks hold peaks.
int EstimateStartScan(const std::vector<int>& trace, const std::vector<int>& peakScans,
                      const std::vector<int>& peakHeights);

// The first scan, walking from start over window scans (right: up to but excluding
// min(start + window, size); left: down to max(start - window, 0)), whose value lies strictly
// between low and high and below the best so far (which starts at trace[start]); start if none.
int FindLocalMinimum(const std::vector<int>& trace, int start, int low, int high, int window,
                     bool toRight);
inline int FindLocalMinimumRight(const std::vector<int>& trace, int start, int low, int high,
                                 int window) {
  return FindLocalMinimum(trace, start, low, high, window, true);
}
