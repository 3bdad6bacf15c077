// PeakLists.h - order statistics and window counts over the ascending int lists of the peak routines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value at index k of v sorted ascending (v is reordered); k must be below v.size().
inline int NthSmallest(std::vector<int>& v, std::size_t k)
{
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Number of entries of an ascending list within [lo, hi].
inline int CountWithin(const std::vector<int>& ascending, int lo, int hi)
{
  if (hi < lo)
    return 0;
  return static_cast<int>(std::upper_bound(ascending.begin(), ascending.end(), hi)
                          - std::lower_bound(ascending.begin(), ascending.end(), lo));
}
