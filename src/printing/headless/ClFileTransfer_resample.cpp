// ClFileTransfer_resample.cpp: the even grids of both input kinds, interpolated between the two
// neighbouring input points, the mirrored ends of the (X, Y) grid and the wavelet filter.
#include <algorithm>
#include <cmath>

#include "core/UserMessages.h"
#include "printing/headless/ClFileTransfer.h"
#include "ui/core/services.h"

namespace {

// Puts each input data set on an evenly spaced grid and, for (X, Y) input, filters the result.
// Process picks the resampler by whether a filter target is given; both resamplers find the input
// points around a grid value with BracketingPair and add the point with AppendInterpolated. Each
// grid point adds one entry to the resampled set and two to the neighbours, so entries 2i and 2i +
// 1 belong to grid point i. The resamplers leave their step and point count in m_Progress, which
// Process reports after each set.
constexpr double kStepOffset = 0.05;
constexpr double kStepFactor = 10.0;
constexpr double kFixedStep = 0.1;
constexpr double kGridEnd = 100.0;
constexpr double kKernelWidth = 10.0;

// The two empty neighbours keep the count at two per grid point. The (X, Y) grid uses these zeros
// as places that mirrored values fill later.
void AppendZero(FTDataSet& resampled, FTDataSet& neighbours, long double t) {
  resampled.push_back({static_cast<double>(t), 0.0});
  neighbours.push_back({});
  neighbours.push_back({});
}

void ShowWrongTimeInfo() {
  ui::message("There are wrong time info in the loaded file", "Error", MsgBox::kOk | MsgBox::kIconError);
}

}  // namespace

bool ClFileTransfer::Process(const FTSetCollection& input, FTSetCollection& resampled, FTSetCollection& neighbours,
                             FTSetCollection* filtered) {
  resampled.assign(input.size(), {});
  neighbours.assign(input.size(), {});
  if (filtered) filtered->assign(input.size(), {});
  const int count = static_cast<int>(input.size());
  for (int i = 0; i < count; ++i) {
    const size_t s = static_cast<size_t>(i);
    // The resamplers' own result is not used: a data set that fails keeps what it made.
    if (filtered) {
      ResampleOnFixedGrid(input[s], resampled[s], neighbours[s]);
      WaveletFilter(resampled[s], (*filtered)[s]);
    } else {
      ResampleByMedianStep(input[s], resampled[s], neighbours[s]);
    }
    m_Progress.CurrentDataSet = i;
    m_Progress.CurrentDataNum = static_cast<int>(input[s].size());
    // The percent depends on the sets left, not on those done: four sets report 25, 33, 50 and
    // 100.
    ReportProgress(100 / (count - i));
  }
  return true;
}

// Finds the first point at least kTolerance above t. It relies on X and t both rising, so the scan
// can resume at search, and on at least three points, which both callers check. Before the first
// point it gives {0, 1}; past the last one it repeats the previous pair.
ClFileTransfer::Pair ClFileTransfer::BracketingPair(const FTDataSet& data, long double t, int& search,
                                                    const Pair& previous) const {
  const int n = static_cast<int>(data.size());
  int j = std::max(search, 0);
  while (j < n && !(data[size_t(j)].X > t && data[size_t(j)].X - t >= kTolerance)) ++j;
  if (j >= n) return previous;
  if (j == 0) return {0, 1};
  if (std::fabs(data[size_t(j - 1)].X - t) >= kTolerance) {
    search = j - 1;
    return {j - 1, j};
  }
  // t falls on the point below: the pair is taken one point lower.
  if (j - 2 < 0) return {j, j + 1};
  // The matching point itself is left out: with X at 0, 1, 2, 3 and t = 2 the pair is points 1 and
  // 3. On the first point there is nothing lower, so points 1 and 2 are used.
  search = j - 1;
  return {j - 2, j};
}

bool ClFileTransfer::AppendInterpolated(const FTDataSet& data, const Pair& pair, long double t, FTDataSet& resampled,
                                        FTDataSet& neighbours) {
  const St_FTPoint& a = data[size_t(pair.lower)];
  const St_FTPoint& b = data[size_t(pair.upper)];
  const double dx = b.X - a.X;
  // Tested before anything is appended, so a failure keeps resampled and neighbours in step.
  if (dx == 0) {
    ShowWrongTimeInfo();
    return false;
  }
  const long double slope = static_cast<long double>(b.Y - a.Y) / static_cast<long double>(dx);
  // Also extends the line when t lies outside the pair. Points (1, 10) and (3, 20) give slope 5
  // and, at t = 2, Y = 15.
  const long double y = slope * (t - a.X) + a.Y;
  resampled.push_back({static_cast<double>(t), static_cast<double>(y)});
  neighbours.push_back(a);
  neighbours.push_back(b);
  return true;
}

bool ClFileTransfer::ResampleByMedianStep(const FTDataSet& data, FTDataSet& resampled, FTDataSet& neighbours) {
  const int n = static_cast<int>(data.size());
  // Cleared before the early returns, so the progress event does not show the figures of the
  // previous set.
  m_Progress.Interval = 0;
  m_Progress.PointsProduced = 0;
  // The step needs three spacings above the median index.
  if (n < 4) return true;
  std::vector<double> spacings;
  spacings.reserve(size_t(n - 1));
  for (int i = 0; i + 1 < n; ++i) spacings.push_back(std::fabs(data[size_t(i + 1)].X - data[size_t(i)].X));
  std::sort(spacings.begin(), spacings.end());
  // Three spacings give index 2, the last one; with two the index would be past the end, which is
  // why four points are required.
  const double median = spacings[spacings.size() / 2 + 1];
  // Adding 0.05 before the floor rounds the step to the nearest tenth: 0.52 becomes 5.7, then 5,
  // then 0.5, and 0.97 becomes 1.0.
  const double step = std::floor((median + kStepOffset) * kStepFactor) * kFixedStep;
  m_Progress.Interval = step;
  const double start = std::floor(data[0].X);
  const double last = data[size_t(n - 1)].X;
  // A step that rounds to 0 (times closer than 0.05) would never reach the end.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(last) ||
      (last - start) / step + 2 > static_cast<double>(kMaxGridPoints)) {
    ShowWrongTimeInfo();
    return false;
  }
  int search = 0;
  Pair pair;
  for (long k = 0;; ++k) {
    // Computed from k each time, so rounding errors do not add up along the grid. Values between
    // the floored start and the first X are extended from the first points.
    const long double t = static_cast<long double>(k) * step + start;
    if (t >= last) {
      // The last grid value is computed from the points before the end, as it always was.
      pair = t == last ? Pair{n - 3, n - 2} : Pair{n - 2, n - 1};
      if (!AppendInterpolated(data, pair, t, resampled, neighbours)) return false;
      m_Progress.PointsProduced = static_cast<int>(k + 1);
      return true;
    }
    pair = BracketingPair(data, t, search, pair);
    if (!AppendInterpolated(data, pair, t, resampled, neighbours)) return false;
  }
}

bool ClFileTransfer::ResampleOnFixedGrid(const FTDataSet& data, FTDataSet& resampled, FTDataSet& neighbours) {
  const int n = static_cast<int>(data.size());
  m_Progress.Interval = kFixedStep;
  m_Progress.PointsProduced = 0;
  if (n < 3) return true;
  const double first = data[0].X;
  const double last = data[size_t(n - 1)].X;
  // The grid starts at 0, so data ending at or below 0 has no place on it; the negated test also
  // catches a last X that is not a number.
  if (!(last > 0)) return true;
  if (!std::isfinite(last) || last / kFixedStep + 2 > static_cast<double>(kMaxGridPoints)) {
    ShowWrongTimeInfo();
    return false;
  }
  const long double step = kFixedStep;
  int search = 0;
  Pair pair;
  long made = 0;  // grid values inside the data (M)
  long k = 0;
  for (; static_cast<long double>(k) * step < last; ++k) {
    const long double t = static_cast<long double>(k) * step;
    if (t < first) {
      AppendZero(resampled, neighbours, t);
      continue;
    }
    pair = BracketingPair(data, t, search, pair);
    if (!AppendInterpolated(data, pair, t, resampled, neighbours)) return false;
    ++made;
  }
  if (static_cast<long double>(k) * step == last) {
    if (!AppendInterpolated(data, Pair{n - 3, n - 2}, static_cast<long double>(k) * step, resampled, neighbours))
      return false;
    ++k;
  }

  // Window of real data [F, G] that the ends are mirrored from; it needs two points.
  const long span = made - 1;
  // span divides in the mirror steps below, so it must not be 0.
  if (span <= 0) {
    resampled.clear();
    neighbours.clear();
    return true;
  }
  const long lastIndex = static_cast<long>(resampled.size()) - 1;
  const long firstIndex = lastIndex - span;
  auto y = [&resampled](long index) -> double& { return resampled[size_t(index)].Y; };

  for (long a = 0; a <= lastIndex && static_cast<long double>(a) * step <= first; ++a) {
    // m counts the window widths between a and the window, rounded up; odd counts are reflected
    // and even ones shifted. With firstIndex 3 and span 4, index 1 gives m = 1 and takes the value
    // at 5. Sources lie inside the window, so no mirrored value is read back.
    const long m = a >= firstIndex ? 0 : (firstIndex - a + span - 1) / span;
    y(a) = m % 2 == 0 ? y(a + span * m) : y(2 * firstIndex - (m - 1) * span - a);
  }
  // Padding has to come before the second mirror loop, which replaces these zeros. A grid already
  // at or past 100 gets none.
  while (resampled.back().X < kGridEnd) {
    AppendZero(resampled, neighbours, static_cast<long double>(k) * step);
    ++k;
  }
  for (long a = static_cast<long>(resampled.size()) - 1; a >= 0 && static_cast<long double>(a) * step >= last; --a) {
    const long m = a <= lastIndex ? 0 : (a - lastIndex + span - 1) / span;
    // The same folding at the upper end. With firstIndex 3, lastIndex 7 and span 4, index 8 takes
    // the value at 6, and index 12 has m = 2 and takes the value at 4.
    y(a) = m % 2 == 0 ? y(a - span * m) : y(2 * firstIndex + (m + 1) * span - a);
  }
  m_Progress.PointsProduced = static_cast<int>(resampled.size());
  return true;
}

void ClFileTransfer::WaveletFilter(const FTDataSet& resampled, FTDataSet& filtered) {
  const long n = static_cast<long>(resampled.size());
  auto y = [&resampled](long index) { return resampled[size_t(index)].Y; };
  long first = 0, last = 0;
  long i = 0;
  while (i < n && y(i) == 0) ++i;
  if (i < n) {
    first = i;
    last = i;
    while (last < n - 1 && y(last) != 0) ++last;
  }
  double weights[2 * kKernelHalfWidth + 1];
  for (int j = -kKernelHalfWidth; j <= kKernelHalfWidth; ++j) {
    const double jj = static_cast<double>(j * j);
    // The weight is 1 in the middle, still positive at 3 (1 - 0.9) and negative from 4 on (1 -
    // 1.6). The weights nearly cancel, so a flat stretch comes out close to 0.
    weights[j + kKernelHalfWidth] = (1 - jj / kKernelWidth) / std::exp(jj / (2 * kKernelWidth));
  }
  for (long p = 0; p < n; ++p) {
    if (y(p) == 0) {
      filtered.push_back({});
      continue;
    }
    double sum = 0;
    for (int j = -kKernelHalfWidth; j <= kKernelHalfWidth; ++j) {
      double v = 0;
      // A tap outside the run takes the point on the other side of p: with first = 10, p = 12 and
      // j = -5, index 7 is replaced by 17. If that is outside the data too, the tap adds 0.
      if (p + j >= first && p + j <= last)
        v = y(p + j);
      else if (p - j >= 0 && p - j < n)
        v = y(p - j);
      sum = sum + weights[j + kKernelHalfWidth] * v;
    }
    // One entry is added per input point, here and for zeros, so filtered keeps the indexes of
    // resampled as long as it starts empty.
    filtered.push_back({resampled[size_t(p)].X, sum});
  }
}
