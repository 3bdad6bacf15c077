// PeakLists.h - order statistics and window counts over the ascending int lists of the peak routines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/KthSmallest.h"

// The value at index k of v sorted ascending (v is reordered); k must be below v.size().
inline int NthSmallest(std::vector<int>& v, std::size_t k)
{
  return KthSmallest(v.data(), static_cast<int>(v.size()), static_cast<int>(k));
}

// Number of entries of an ascending list within [lo, hi].
inline int CountWithin(const std::vector<int>& ascending, int lo, int hi)
{
  if (hi < lo)
    return 0;
  return static_cast<int>(std::upper_bound(ascending.begin(), ascending.end(), hi)
                          - std::lower_bound(ascending.begin(), ascending.end(), lo));
}
