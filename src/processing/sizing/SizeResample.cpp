// SizeResample.cpp: sizing curve, re-sampling onto tenths of a base pair, start-scan estimate.
#include "processing/sizing/SizeResample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/NumericRoutines.h"
#include "processing/sizing/IntTrace.h"

namespace {

// Linear read of the old trace at a fractional scan; 0 before scan 0.
double ReadAt(const std::vector<int>& old, double s) {
  if (s < 0) return 0;
  const int L = static_cast<int>(old.size());
  const int i = static_cast<int>(s);
  if (i >= L) return 0;
  const double f = s - i;
  return (1 - f) * old[i] + f * old[std::min(i + 1, L - 1)];
}

// Scans firstScan .. firstScan + count - 1 of two rows of length L, cut toward zero, at
// out[stride * j] and out[stride * j + 1]; 0 outside the rows.
void InterleaveScans(const float* a, const float* b, long long L, long long firstScan, size_t count,
                     size_t stride, int* out) {
  size_t j = 0;
  for (; j < count && firstScan + static_cast<long long>(j) < 0; ++j) out[stride * j] = out[stride * j + 1] = 0;
  const size_t inside =
      std::min(count, static_cast<size_t>(std::max<long long>(L - firstScan, 0)));
#if defined(__SSE2__)
  for (; j + 4 <= inside; j += 4) {
    const long long s = firstScan + static_cast<long long>(j);
    const __m128i ia = TruncateFour(_mm_loadu_ps(a + s)), ib = TruncateFour(_mm_loadu_ps(b + s));
    const __m128i ab01 = _mm_unpacklo_epi32(ia, ib), ab23 = _mm_unpackhi_epi32(ia, ib);
    int* o = out + stride * j;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), ab01);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + stride), _mm_srli_si128(ab01, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 2 * stride), ab23);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 3 * stride), _mm_srli_si128(ab23, 8));
  }
#endif
  for (; j < inside; ++j) {
    const long long s = firstScan + static_cast<long long>(j);
    out[stride * j] = TruncateValue(a[s]);
    out[stride * j + 1] = TruncateValue(b[s]);
  }
  for (; j < count; ++j) out[stride * j] = out[stride * j + 1] = 0;
}

}  // namespace

bool InterpolateSizes(const std::vector<St_Point>& points, uint8_t method,
                      const std::vector<double>& scans, std::vector<double>& tenths) {
  std::vector<double> x, y;
  for (const St_Point& p : points) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  tenths.assign(scans.size(), 0.0);
  if (method == kSizeMethodCubicSpline)
    return InterpolateCurve(static_cast<int>(x.size()), x.data(), y.data(),
                            static_cast<int>(scans.size()), scans.data(), tenths.data());
  return InterpolateCurveAt(x, y, scans, tenths);
}

bool ResampleTraceToSizes(const std::vector<St_Point>& points, std::vector<int>& trace,
                          uint8_t method) {
  return ResampleTrace(points, trace, method) == En_ResampleResult::Fitted;
}

En_ResampleResult ResampleTrace(const std::vector<St_Point>& points, std::vector<int>& trace,
                                uint8_t method) {
  constexpr auto kUnchanged = En_ResampleResult::Unchanged;
  const int n = static_cast<int>(points.size());
  const long long L = static_cast<long long>(trace.size());
  if (n < 1 || L < 10) return kUnchanged;

  if (n == 1) {
    const long long d = static_cast<long long>(points[0].y) - points[0].x;
    // A point far below its scan would leave nothing (or a negative length): keep the trace.
    if (L + d <= 0) return kUnchanged;
    std::vector<int> out(static_cast<size_t>(L + d), 0);
    for (long long t = 0; t < L + d; ++t)
      if (t - d >= 0 && t - d < L) out[t] = trace[t - d];
    trace.swap(out);
    return En_ResampleResult::Mapped;
  }

  if (n == 2) {
    if (points[1].x == points[0].x) return kUnchanged;
    const double a = double(points[1].y - points[0].y) / double(points[1].x - points[0].x);
    // A flat line (a = 0) has no inverse; treated like a falling one.
    if (!(a > 0)) return kUnchanged;
    const double b = points[0].y - a * points[0].x;
    const double length = std::trunc(a * double(L) + b);
    if (!(length >= 1) || length > 100000000) return kUnchanged;
    std::vector<int> out(static_cast<size_t>(length), 0);
    for (size_t t = 0; t < out.size(); ++t) {
      const double s = (double(t) - b) / a;
      if (s < 0) continue;
      const long long i = static_cast<long long>(s);
      if (i >= L) continue;
      const double f = s - double(i);
      out[t] = static_cast<int>((1 - f) * trace[i] + f * trace[std::min(i + 1, L - 1)]);
    }
    trace.swap(out);
    return En_ResampleResult::Mapped;
  }

  return ResampleTrace(MakeSizingGrid(points, method), trace);
}

St_SizingGrid MakeSizingGrid(const std::vector<St_Point>& points, uint8_t method) {
  St_SizingGrid g;
  MakeSizingGrid(points, method, g);
  return g;
}

void MakeSizingGrid(const std::vector<St_Point>& points, uint8_t method, St_SizingGrid& g) {
  g.fitted = false;
  g.planned = false;
  g.firstScan = g.lastScan = g.first = g.last = 0;
  g.scansPerTenth = 0;
  g.tenths.clear();
  g.grid.clear();
  const int n = static_cast<int>(points.size());
  if (n < 3) return;
  const double x0 = points[0].x, xl = points[n - 1].x;
  const double spanScans = xl - x0;
  const long long m = static_cast<long long>(std::trunc(spanScans));
  if (m < 1 || m > 100000000) return;
  if (m < 2) return;  // the curve through the intensities needs three scans

  // One query per whole scan from x(0) to x(n-1), so each tenths value pairs with the trace
  // value of exactly its own scan (spreading m queries over the m + 1 scans would drift by up
  // to one scan towards the end).
  g.firstScan = points[0].x;
  static std::vector<double> scans;  // kept between samples (one thread)
  scans.resize(static_cast<size_t>(m + 1));
  for (long long j = 0; j <= m; ++j) scans[j] = double(g.firstScan + j);
  if (!InterpolateSizes(points, method, scans, g.tenths)) return;
  // A sizing curve that turns back would map two scans onto one size.
  for (size_t j = 1; j < g.tenths.size(); ++j)
    if (!(g.tenths[j] > g.tenths[j - 1])) return;

  g.first = static_cast<long long>(std::trunc(g.tenths.front()));
  g.last = static_cast<long long>(std::trunc(g.tenths.back()));
  if (g.first < 0 || g.last < g.first) return;
  const long long c = g.last - g.first + 1;
  if (c < 3 || c > 100000000) return;
  // Index first + k holds the intensity at exactly first + k tenths; only index first, which
  // lies up to a tenth before the first sizing point, is read at that point instead.
  g.grid.resize(static_cast<size_t>(c));
  for (long long k = 0; k < c; ++k) g.grid[k] = std::max(double(g.first + k), g.tenths.front());
  g.planned = PlanCurve(static_cast<int>(g.tenths.size()), g.tenths.data(), static_cast<int>(c),
                        g.grid.data(), g.plan);
  g.scansPerTenth = spanScans / double(points[n - 1].y - points[0].y);
  g.lastScan = static_cast<long long>(std::trunc(xl));
  g.fitted = true;
}

En_ResampleResult ResampleTrace(const St_SizingGrid& g, std::vector<int>& trace) {
  std::vector<int> out;
  const En_ResampleResult result = ResampleTraceInto(g, trace, out);
  if (result == En_ResampleResult::Fitted) trace.swap(out);
  return result;
}

En_ResampleResult ResampleTraceInto(const St_SizingGrid& g, const std::vector<int>& trace,
                                    std::vector<int>& out) {
  constexpr auto kUnchanged = En_ResampleResult::Unchanged;
  const long long L = static_cast<long long>(trace.size());
  if (!g.fitted || L < 10) return kUnchanged;

  // Work buffers kept between calls (one thread), grown to the largest sample.
  static std::vector<double> intensities, values;
  const size_t scans = g.tenths.size();
  if (intensities.size() < scans) intensities.resize(scans);
  for (size_t j = 0; j < scans; ++j) {
    const long long s = g.firstScan + static_cast<long long>(j);
    intensities[j] = s >= 0 && s < L ? trace[s] : 0;
  }
  const long long first = g.first, last = g.last;
  const long long c = static_cast<long long>(g.grid.size());
  if (values.size() < static_cast<size_t>(c)) values.resize(static_cast<size_t>(c));
  // The plan fails where the curve would, for every dye alike.
  if (!g.planned) return kUnchanged;
  EvaluateCurve(g.plan, g.tenths.data(), intensities.data(), values.data());

  // Every index is written once, in order: before the curve, on it, and after it up to the
  // first index whose source reaches the last scan (at most 10000 tenths on).
  const double r = g.scansPerTenth;
  out.clear();
  out.reserve(static_cast<size_t>(last + 10000));
  for (long long t = 0; t < first; ++t)
    out.push_back(static_cast<int>(ReadAt(trace, double(g.firstScan) - double(first - t) * r)));
  for (long long k = 0; k < c; ++k) out.push_back(CutTowardZero(values[k]));
  for (long long t = last + 1; t < last + 10000; ++t) {
    const double s = double(g.lastScan) + double(t - last) * r;
    if (static_cast<long long>(s) >= L - 1) {
      out.push_back(0);
      break;
    }
    out.push_back(static_cast<int>(ReadAt(trace, s)));
  }
  return En_ResampleResult::Fitted;
}

En_ResampleResult ResampleRowsInto(const St_SizingGrid& g, const float* const* rows, int count,
                                   int length, ClMatrix<float>& out) {
  constexpr auto kUnchanged = En_ResampleResult::Unchanged;
  const long long L = length;
  if (!g.fitted || L < 10 || count < 1 || !g.planned) return kUnchanged;

  // The length is the same for every row: before the curve, on it, and after it up to the
  // first index whose source reaches the last scan (at most 10000 tenths on).
  const long long first = g.first, last = g.last;
  const long long c = static_cast<long long>(g.grid.size());
  const double r = g.scansPerTenth;
  long long tail = 0;
  bool reachesEnd = false;
  for (long long t = last + 1; t < last + 10000; ++t) {
    const double s = double(g.lastScan) + double(t - last) * r;
    if (static_cast<long long>(s) >= L - 1) {
      reachesEnd = true;
      break;
    }
    ++tail;
  }
  const long long total = first + c + tail + (reachesEnd ? 1 : 0);
  if (total > INT32_MAX) return kUnchanged;

  ClMatrix<float> sized(count, static_cast<int>(total));
  // Up to eight rows go through the curve at once, in pairs; an odd last row is paired with
  // itself. Work buffers kept between calls (one thread), grown to the largest sample.
  constexpr int kGroup = 8;
  static std::vector<int> intensities, trace;
  const size_t scans = g.tenths.size();
  for (int d0 = 0; d0 < count; d0 += kGroup) {
    const int group = std::min(kGroup, count - d0);
    const int width = group + (group & 1);
    if (intensities.size() < static_cast<size_t>(width) * scans)
      intensities.resize(static_cast<size_t>(width) * scans);
    float* curve[kGroup];
    for (int lane = 0; lane < width; ++lane) curve[lane] = sized[d0 + std::min(lane, group - 1)] + first;
    for (int lane = 0; lane < width; lane += 2)
      InterleaveScans(rows[d0 + lane], rows[d0 + std::min(lane + 1, group - 1)], L, g.firstScan, scans,
                      static_cast<size_t>(width), intensities.data() + lane);
    EvaluateCurvesCut(g.plan, g.tenths.data(), intensities.data(), width, curve);
  }
  // Before and after the curve each row is read at the same places, as ResampleTraceInto reads.
  for (int d = 0; d < count; ++d) {
    trace.resize(static_cast<size_t>(L));
    TruncateValues(rows[d], static_cast<int>(L), trace.data());
    float* o = sized[d];
    for (long long t = 0; t < first; ++t)
      o[t] = static_cast<float>(
          static_cast<int>(ReadAt(trace, double(g.firstScan) - double(first - t) * r)));
    for (long long t = last + 1; t < last + 1 + tail; ++t)
      o[t] = static_cast<float>(
          static_cast<int>(ReadAt(trace, double(g.lastScan) + double(t - last) * r)));
    if (reachesEnd) o[last + 1 + tail] = 0.0f;
  }
  out.Swap(sized);
  return En_ResampleResult::Fitted;
}

int FindLocalMinimum(const std::vector<int>& trace, int start, int low, int high, int window,
                     bool toRight) {
  const int L = static_cast<int>(trace.size());
  if (start < 0 || start >= L) return start;
  int best = trace[start], result = start;
  auto consider = [&](int s) {
    if (trace[s] > low && trace[s] < high && trace[s] < best) {
      best = trace[s];
      result = s;
    }
  };
  if (toRight) {
    for (int s = start; s < std::min(start + window, L); ++s) consider(s);
  } else {
    for (int s = start; s >= std::max(start - window, 0); --s) consider(s);
  }
  return result;
}

int EstimateStartScan(const std::vector<int>& trace, const std::vector<int>& peakScans,
                      const std::vector<int>& peakHeights) {
  const int count = static_cast<int>(std::min(peakScans.size(), peakHeights.size()));
  if (count < 1) return 0;
  const int L = static_cast<int>(trace.size());
  const int firstEstimate = static_cast<int>(0.75 * peakScans[0]);

  // Highest peak of each of 20 blocks over the peaks' range, widened by half a block each side.
  struct Block { int height, scan; };
  std::vector<Block> blocks;
  if (count >= 2) {
    const float w = float(peakScans[count - 1] - peakScans[0]) / 20.0f;
    const int lo = std::max(static_cast<int>(peakScans[0] - 0.5f * w), 0);
    const int hi = std::min(static_cast<int>(peakScans[count - 1] + 0.5f * w), L - 1);
    const int blockLength = (hi - lo) / 20;
    for (int b = 0; b < 20 && blockLength > 0; ++b) {
      const int from = lo + b * blockLength, to = from + blockLength;
      int best = -1;
      for (int i = 0; i < count; ++i)
        if (peakScans[i] >= from && peakScans[i] < to && (best < 0 || peakHeights[i] > peakHeights[best]))
          best = i;
      if (best >= 0) blocks.push_back({peakHeights[best], peakScans[best]});
    }
  }
  if (blocks.size() < 5) return firstEstimate;

  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const Block& a, const Block& b) { return a.height > b.height; });
  const Block& ranked = blocks[blocks.size() / 3];
  const int B = ranked.height, p = ranked.scan;
  if (p < 0 || p >= L) return firstEstimate;
  const int m1 = FindLocalMinimum(trace, p, 0, B, 10, true);
  const int m2 = FindLocalMinimum(trace, p, 0, trace[m1], 10, false);
  const int V = std::min(trace[m1], trace[m2]);
  const int level = (B + V) / 2;
  if (firstEstimate < 0 || firstEstimate >= L) return firstEstimate;
  return FindLocalMinimumRight(trace, firstEstimate, 0, level, 8);
}
