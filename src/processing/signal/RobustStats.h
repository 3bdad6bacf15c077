// RobustStats.h - the median and the median absolute deviation, the fits that a few wild values
// (a co-migrating peak, a neighbour's flank) do not move.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The median of the n values (the mean of the middle two for an even count); reorders them.
// n must be at least 1.
inline float Median(float* values, std::size_t n) {
  const std::size_t mid = n / 2;
  std::nth_element(values, values + mid, values + n);
  float m = values[mid];
  if (n % 2 == 0) m = 0.5f * (m + *std::max_element(values, values + mid));
  return m;
}

inline float Median(std::vector<float>& v) { return Median(v.data(), v.size()); }

// Median of |v - centre|; reorders v.
inline float MedianAbsoluteDeviation(std::vector<float>& v, float centre) {
  for (float& x : v) x = std::fabs(x - centre);
  return Median(v);
}
