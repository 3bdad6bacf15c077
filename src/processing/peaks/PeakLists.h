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

// The k-th smallest of a slice [first, last) of values, as NthSmallest on a copy of the slice
// would find it, for slices that move forward over the list (as the noise windows around
// ascending peaks do): small non-negative values are counted per value, so a move costs only
// the entries that leave or enter it. A slice holding a negative value, or whose k-th lies
// beyond the counted values, is selected from a copy. values must outlive the selector and
// stay unchanged while it is used.
class ClSliceSelector {
 public:
  explicit ClSliceSelector(const std::vector<int>& values);
  ~ClSliceSelector();
  ClSliceSelector(const ClSliceSelector&) = delete;
  ClSliceSelector& operator=(const ClSliceSelector&) = delete;

  // k must be below last - first.
  int KthSmallest(std::ptrdiff_t first, std::ptrdiff_t last, std::size_t k);

  struct St_Counts;

 private:
  // Counts the entries of [first, last) in (step 1) or out (step -1).
  void Count(std::ptrdiff_t first, std::ptrdiff_t last, int step);
  void Add(std::ptrdiff_t first, std::ptrdiff_t last) { Count(first, last, 1); }
  void Remove(std::ptrdiff_t first, std::ptrdiff_t last) { Count(first, last, -1); }

  const std::vector<int>& values_;
  St_Counts* counts_;
  bool ownCounts_ = false;
  std::ptrdiff_t first_ = 0, last_ = 0;
};
