// SummaryTraces.cpp - mean and maximum traces with the segment-maximum scaling of the mean.
#include "processing/data/SummaryTraces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSegments = 50;
constexpr int kSkippedSegments = 4;  // the primer-peak region at the start

void ScaleMeanRow(float* meanRow, const float* maxRow, int cols)
{
  const int width = cols / kSegments;
  if (width == 0)
    return;
  double sumMean = 0.0, sumMax = 0.0;
  for (int k = kSkippedSegments; k < kSegments; ++k) {
    double segMean = 0.0, segMax = 0.0;
    for (int c = k * width; c < (k + 1) * width; ++c) {
      segMean = std::max(segMean, std::trunc(static_cast<double>(meanRow[c])));
      segMax = std::max(segMax, std::trunc(static_cast<double>(maxRow[c])));
    }
    sumMean += segMean;
    sumMax += segMax;
  }
  if (!(sumMean > 0.001 && sumMax > 0.001))
    return;
  const double ratio = sumMax / sumMean;
  for (int c = 0; c < cols; ++c)
    meanRow[c] = static_cast<float>(meanRow[c] * ratio);
}

} // namespace

void ComputeMeanAndMaxTracesOfStages(const std::vector<const ClMatrixData*>& stages, ClMatrix<float>& mean,
                                     ClMatrix<float>& max)
{
  mean.Resize(0, 0);
  max.Resize(0, 0);
  if (stages.empty())
    return;
  // Rows from the sample with the most dyes, not the first one: a four-dye sample first must
  // not drop the fifth dye of the others (or index past the matrix).
  int rows = 0, cols = 0;
  for (const ClMatrixData* stage : stages)
    if (stage != nullptr) {
      rows = std::max(rows, stage->Data.GetRowCount());
      cols = std::max(cols, stage->Data.GetColCount());
    }
  mean = ClMatrix<float>(rows, cols, 0.0f);
  max = mean;
  const float count = static_cast<float>(stages.size());
  for (const ClMatrixData* stage : stages) {
    if (stage == nullptr)
      continue;
    const int stageCols = stage->Data.GetColCount();
    for (int r = 0; r < stage->Data.GetRowCount(); ++r) {
      const float* row = stage->Data.GetRow(r);
      float* meanRow = mean[r];
      float* maxRow = max[r];
      for (int c = 0; c < stageCols; ++c) {
        meanRow[c] += row[c] / count;
        maxRow[c] = std::max(maxRow[c], row[c]);
      }
    }
  }
  for (int r = 0; r < rows; ++r)
    ScaleMeanRow(mean[r], max[r], cols);
}
