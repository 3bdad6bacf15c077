// IntTrace.h: one dye row as the integer algorithms take it (values cut toward zero).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ClMatrix.h"

// Non-finite values read as 0, and values beyond the int range are held at +-2e9. The row
// replaces the contents of trace, whose capacity is kept (a buffer reused over samples).
inline void TruncateRowInto(const DynMatrix& data, int row, std::vector<int>& trace) {
  const int n = data.GetColCount();
  trace.resize(static_cast<size_t>(n));
  const float* values = data.GetRow(row);
  for (int s = 0; s < n; ++s) {
    const float v = values[s];
    trace[s] = std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
  }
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
