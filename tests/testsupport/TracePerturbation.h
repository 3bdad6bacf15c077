// TracePerturbation.h: real runs changed in a known way before they are processed: peaks added
// to or taken out of one dye of the raw traces, at places given by the run's own sizing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/ClSample.h"
#include "panels/St_Point.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/sizing/IntTrace.h"

namespace testsupport {

// The scan at size bp (tenths / 10) along the sizing points: straight between them and along the
// end segments outside.
inline double ScanOfSize(const std::vector<St_Point>& points, double bp) {
  const double t = 10.0 * bp;
  size_t k = 1;
  while (k + 1 < points.size() && points[k].y < t) ++k;
  const St_Point& a = points[k - 1];
  const St_Point& b = points[k];
  return a.x + (t - a.y) * double(b.x - a.x) / double(b.y - a.y);
}

// The run's own standard peaks as its processed standard dye shows them: the median height at
// the sizing points, and the spread (sigma, scans) of a Gaussian of their median width at half
// height, after the raw processing of options.
struct St_StandardPeaks {
  double height = 0;
  double sigma = 0;
};
inline St_StandardPeaks MeasureStandardPeaks(ClSample& sample, const std::vector<St_Point>& points,
                                             const St_DataProcOptions& options) {
  sample.ProcessRawData(options, StageSized);
  const std::vector<int> trace = TruncatedRow(sample.SizeData.Data, sample.SizingState.StandardDye);
  sample.SizeData.Clear();
  std::vector<double> heights, widths;
  const int n = static_cast<int>(trace.size());
  for (const St_Point& p : points) {
    if (p.x <= 0 || p.x >= n - 1) continue;
    const int top = trace[size_t(p.x)];
    int left = p.x, right = p.x;
    while (left > 0 && trace[size_t(left)] > top / 2) --left;
    while (right < n - 1 && trace[size_t(right)] > top / 2) ++right;
    heights.push_back(top);
    widths.push_back(right - left);
  }
  St_StandardPeaks shape;
  if (heights.empty()) return shape;
  std::sort(heights.begin(), heights.end());
  std::sort(widths.begin(), widths.end());
  shape.height = heights[heights.size() / 2];
  shape.sigma = widths[widths.size() / 2] / 2.3548;
  return shape;
}

// A Gaussian peak of height (above the trace) at scan, added to dye of the raw traces.
inline void AddRawPeak(ClSample& sample, int dye, double scan, double height, double sigma) {
  const int n = sample.RawData.Data.GetColCount();
  float* row = sample.RawData.Data.GetRow(dye);
  const int reach = static_cast<int>(std::ceil(5 * sigma));
  for (int s = std::max(0, int(scan) - reach); s <= std::min(n - 1, int(scan) + reach); ++s)
    row[s] += static_cast<float>(height * std::exp(-(s - scan) * (s - scan) / (2 * sigma * sigma)));
}

// The peak at scan taken out of dye of the raw traces: the stretch from the lowest point within
// reach on its left to the lowest on its right becomes the straight line between them.
inline void RemoveRawPeak(ClSample& sample, int dye, int scan, int reach) {
  const int n = sample.RawData.Data.GetColCount();
  float* row = sample.RawData.Data.GetRow(dye);
  int left = std::max(0, scan - reach), right = std::min(n - 1, scan + reach);
  for (int s = std::max(0, scan - reach); s < scan; ++s)
    if (row[s] < row[left]) left = s;
  for (int s = std::min(n - 1, scan + reach); s > scan; --s)
    if (row[s] < row[right]) right = s;
  for (int s = left + 1; s < right; ++s)
    row[s] = row[left] + (row[right] - row[left]) * float(s - left) / float(right - left);
}

}  // namespace testsupport
