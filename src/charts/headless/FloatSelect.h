// FloatSelect.h: the k-th smallest of a run of floats without reordering them (the gel's
// per-dye baseline is a row's median).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The value std::nth_element would put at position k of values[0..n) (k < n), selected on the
// values' bits, 11, 11 and 10 at a time: three short passes over the run instead of a copy
// partitioned over and over. scratch is room for n keys, kept by the caller from run to run.
// -0 counts as just below +0; NaN sorts beyond the infinities.
float NthSmallest(const float* values, size_t n, size_t k, std::vector<uint32_t>& scratch);
