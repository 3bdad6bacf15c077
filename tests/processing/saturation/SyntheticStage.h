// SyntheticStage.h - data stages of Gaussian peaks per dye for the saturation and pull-up tests.
#pragma once

#include <algorithm>
#include <vector>

#include "processing/data/ClMatrixData.h"
#include "processing/signal/SyntheticTrace.h"

namespace synthetic {

// rows dyes of scans points, dye d the sum of dyes[d] (missing dyes stay zero).
inline ClMatrixData Stage(const std::vector<std::vector<Peak>>& dyes, int scans, int rows = 5) {
  ClMatrixData stage;
  stage.Data.GetMatrix()->Resize(rows, scans);
  for (int d = 0; d < rows; ++d) {
    std::vector<float> row(static_cast<size_t>(scans), 0.0f);
    if (d < static_cast<int>(dyes.size())) AddPeaks(row, dyes[d]);
    std::copy(row.begin(), row.end(), stage.Data.GetRow(d));
  }
  return stage;
}

inline std::vector<float> Row(const ClMatrixData& stage, int d) {
  const float* r = stage.Data.GetRow(d);
  return std::vector<float>(r, r + stage.Data.GetColCount());
}

inline float MaxIn(const ClMatrixData& stage, int dye, int from, int to) {
  float m = -1e30f;
  for (int s = from; s <= to; ++s) m = std::max(m, stage.Data.At(dye, s));
  return m;
}

}  // namespace synthetic
