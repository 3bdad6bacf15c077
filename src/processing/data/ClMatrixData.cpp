// ClMatrixData.cpp - construction, clearing and the whole-matrix scalings of a data stage.
#include "processing/data/ClMatrixData.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The largest of row[0..count) and start, NaNs passed over. Lanes keep their own maxima; only
// the sign of a zero could depend on the order, and the caller compares the result only.
float RowMaximum(const float* row, int count, float start)
{
  float largest = start;
  int c = 0;
#if defined(__SSE2__)
  if (count >= 16) {
    // max(v, m) is v > m ? v : m per lane, the comparison of the plain loop below.
    __m128 m0 = _mm_set1_ps(start), m1 = m0, m2 = m0, m3 = m0;
    for (; c + 16 <= count; c += 16) {
      m0 = _mm_max_ps(_mm_loadu_ps(row + c), m0);
      m1 = _mm_max_ps(_mm_loadu_ps(row + c + 4), m1);
      m2 = _mm_max_ps(_mm_loadu_ps(row + c + 8), m2);
      m3 = _mm_max_ps(_mm_loadu_ps(row + c + 12), m3);
    }
    alignas(16) float lanes[16];
    _mm_store_ps(lanes, m0);
    _mm_store_ps(lanes + 4, m1);
    _mm_store_ps(lanes + 8, m2);
    _mm_store_ps(lanes + 12, m3);
    for (float v : lanes)
      if (v > largest)
        largest = v;
  }
#endif
  for (; c < count; ++c)
    if (row[c] > largest)
      largest = row[c];
  return largest;
}

}  // namespace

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
  PullUpSources.clear();
  PossiblePullUps.clear();
  PullUpBleeds = {};
}

void ClMatrixData::ScaleToMaximum(float target)
{
  const int rows = Data.GetRowCount();
  const int cols = Data.GetColCount();
  if (rows <= 0 || cols <= 0)
    return;
  float largest = std::numeric_limits<float>::lowest();
  for (int r = 0; r < rows; ++r)
    largest = RowMaximum(Data.GetRow(r), cols, largest);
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
