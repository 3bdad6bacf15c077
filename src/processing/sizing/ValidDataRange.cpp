// ValidDataRange.cpp: start of the valid data range from the standard dye's peaks.
#include "processing/sizing/ValidDataRange.h"

#include "processing/peaks/PeakHelpers.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/sizing/SizeResample.h"

int FindValidDataStart(const std::vector<int>& trace) {
  std::vector<int> positions, heights;
  const int n = static_cast<int>(trace.size());
  if (!FindPeaksInRange(trace, 0, n, positions, heights, 100, false) || positions.empty()) return 0;
  MergeNearbyPeaks(positions, heights, 8);
  if (positions.empty()) return 0;
  return EstimateStartScan(trace, positions, heights);
}
