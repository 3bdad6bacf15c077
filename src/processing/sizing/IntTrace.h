// IntTrace.h: one dye row as the integer algorithms take it (values cut toward zero).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ClMatrix.h"

// Values cut toward zero into out: non-finite values read as 0, and values beyond the int range
// are held at +-2e9.
inline void TruncateValues(const float* values, int n, int* out) {
  int s = 0;
#if defined(__SSE2__)
  // Four at a time: for a finite value the min and max are the clamp, and a value whose
  // exponent bits are all set (infinite or NaN) is masked to 0.
  const __m128 lo = _mm_set1_ps(-2.0e9f), hi = _mm_set1_ps(2.0e9f);
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  for (; s + 4 <= n; s += 4) {
    const __m128 v = _mm_loadu_ps(values + s);
    const __m128i cut = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi));
    const __m128i special = _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s), _mm_andnot_si128(special, cut));
  }
#endif
  for (; s < n; ++s) {
    const float v = values[s];
    out[s] = std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
  }
}

// One dye row as above. The row replaces the contents of trace, whose capacity is kept (a
// buffer reused over samples).
inline void TruncateRowInto(const DynMatrix& data, int row, std::vector<int>& trace) {
  const int n = data.GetColCount();
  trace.resize(static_cast<size_t>(n));
  TruncateValues(data.GetRow(row), n, trace.data());
}

// Integer rows shared by the steps that work on truncated traces (saturation repair, pull-up
// detection, re-sampling): one set for the whole run, so that neither a new sample nor the next
// step takes fresh pages. Exactly count rows, each keeping its capacity; one thread, and the
// steps never nest.
inline std::vector<std::vector<int>>& SharedIntRows(int count) {
  static std::vector<std::vector<int>> rows;
  rows.resize(static_cast<size_t>(count));
  return rows;
}

inline std::vector<int> TruncatedRow(const DynMatrix& data, int row) {
  std::vector<int> trace;
  TruncateRowInto(data, row, trace);
  return trace;
}
