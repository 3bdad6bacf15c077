// IntTrace.h: one dye row as the integer algorithms take it (values cut toward zero).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ClMatrix.h"

// One value cut toward zero: a non-finite value reads as 0, and one beyond the int range is
// held at +-2e9.
inline int TruncateValue(float v) {
  return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
}

#if defined(__SSE2__)
// Four values as TruncateValue cuts them: for a finite value the min and max are the clamp, and
// a value whose exponent bits are all set (infinite or NaN) is masked to 0.
inline __m128i TruncateFour(__m128 v) {
  const __m128 lo = _mm_set1_ps(-2.0e9f), hi = _mm_set1_ps(2.0e9f);
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  const __m128i cut = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi));
  const __m128i special = _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent);
  return _mm_andnot_si128(special, cut);
}
#endif

// Values cut toward zero into out, each as TruncateValue cuts it.
inline void TruncateValues(const float* values, int n, int* out) {
  int s = 0;
#if defined(__SSE2__)
  for (; s + 4 <= n; s += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s), TruncateFour(_mm_loadu_ps(values + s)));
#endif
  for (; s < n; ++s) out[s] = TruncateValue(values[s]);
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
