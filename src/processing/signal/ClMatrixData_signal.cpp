// ClMatrixData_signal.cpp - the stage operations that hand whole dye rows to the signal routines.
#include "processing/data/ClMatrixData.h"
#include "processing/signal/SignalLib.h"

#include <algorithm>
#include <vector>

namespace {

// Rows, scans and the first scan to work on; false for a stage without data. An unset start
// scan (-1) means the whole trace.
bool Shape(const DynMatrix& data, std::int32_t startScan, int& rows, int& n, int& start)
{
  rows = data.GetRowCount();
  n = data.GetColCount();
  start = std::clamp<int>(startScan, 0, n);
  return rows > 0 && n > 0;
}

} // namespace

// A failure inside one step leaves the rows as far as it got and processing goes on with the
// next step; none of these lets an exception out.
void ClMatrixData::SubtractBaseline(bool enhanced)
{
  try {
    int rows = 0, n = 0, start = 0;
    if (!Shape(Data, StartScan, rows, n, start))
      return;
    if (!enhanced) {
      DUDaze_BaseLineRows(Data.GetRows(), rows, n, start, 30, 1000);
      return;
    }
    for (int d = 0; d < rows; ++d)
      DUDaze_BaseLineE(Data.GetRow(d), n, start, 30, 1000);
  } catch (...) {
  }
}

void ClMatrixData::RemoveSpikes()
{
  try {
    int rows = 0, n = 0, start = 0;
    if (!Shape(Data, StartScan, rows, n, start))
      return;
    for (int d = 0; d < rows; ++d)
      KVRemoveSpike(Data.GetRow(d) + start, n - start);
  } catch (...) {
  }
}

void ClMatrixData::Smooth(int strengthPercent, bool enhanced)
{
  try {
    int rows = 0, n = 0, start = 0;
    if (!Shape(Data, StartScan, rows, n, start))
      return;
    const float strength = static_cast<float>(strengthPercent) * 0.01f;
    // With an odd dye count the last row is smoothed together with a row of zeros (kept between
    // calls, one thread, and zeroed again each time: the smoothing writes it).
    static std::vector<float> zeros;
    for (int d = 0; d < rows; d += 2) {
      float* second = nullptr;
      if (d + 1 < rows) {
        second = Data.GetRow(d + 1);
      } else {
        zeros.assign(static_cast<std::size_t>(n), 0.0f);
        second = zeros.data();
      }
      if (enhanced)
        Smooth_FastFFT(n, Data.GetRow(d), second, strength, 1.0f, 2);
      else
        FFTSmooth(n, Data.GetRow(d), second, strength, 2);
    }
  } catch (...) {
  }
}

void ClMatrixData::RefinePullUpMatrix(bool fromAbifOrSpectruMedix)
{
  try {
    int rows = 0, n = 0, start = 0;
    if (!Shape(Data, StartScan, rows, n, start))
      return;
    DUDaze_RefineMatrix(Data.GetRows(), rows, n, start, 10, 10, fromAbifOrSpectruMedix);
  } catch (...) {
  }
}
