// ClMatrixData.cpp - construction, clearing and the whole-matrix scalings of a data stage.
#include "processing/data/ClMatrixData.h"

#include <algorithm>
#include <limits>

ClMatrixData::ClMatrixData()
{
  std::fill(std::begin(Offsets), std::end(Offsets), 0.0f);
  std::fill(std::begin(Factors), std::end(Factors), 1.0f);
}

bool ClMatrixData::HasData() const
{
  return true;
}

void ClMatrixData::Clear()
{
  Data.Reset();
  PullUpLists.clear();
}

void ClMatrixData::ScaleToMaximum(float target)
{
  const int rows = Data.GetRowCount();
  const int cols = Data.GetColCount();
  if (rows <= 0 || cols <= 0)
    return;
  float largest = std::numeric_limits<float>::lowest();
  for (int r = 0; r < rows; ++r) {
    const float* row = Data.GetRow(r);
    for (int c = 0; c < cols; ++c)
      if (row[c] > largest)
        largest = row[c];
  }
  if (!(largest > target))
    return;
  const float ratio = target / largest;
  for (int r = 0; r < rows; ++r) {
    float* row = Data.GetRow(r);
    for (int c = 0; c < cols; ++c)
      row[c] *= ratio;
  }
}

void ClMatrixData::ScaleDyes(const float* factors, int count)
{
  const int cols = Data.GetColCount();
  if (factors == nullptr || cols <= 0)
    return;
  const int rows = std::min(Data.GetRowCount(), count);
  for (int r = 0; r < rows; ++r) {
    float* row = Data.GetRow(r);
    for (int c = 0; c < cols; ++c)
      row[c] *= factors[r];
  }
}

void ClMatrixData::ApplyDyeOffsets(const float* offsets)
{
  const int cols = Data.GetColCount();
  if (offsets == nullptr || Data.GetRowCount() <= 0 || cols <= 0)
    return;
  std::fill(std::begin(Offsets), std::end(Offsets), 0.0f);
  // Only five offsets exist; a sixth dye row of a six-dye file is left as it is.
  const int rows = std::min(Data.GetRowCount(), kStageDyeSlots);
  for (int r = 0; r < rows; ++r) {
    Offsets[r] = offsets[r];
    float* row = Data.GetRow(r);
    for (int c = 0; c < cols; ++c)
      row[c] += offsets[r];
  }
}
