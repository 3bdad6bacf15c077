// TracePeaks.cpp - peak detection with an expected count, peak scores, bounds, area, merging and bin assignment.
#include "processing/peaks/TracePeaks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "processing/peaks/PeakHelpers.h"
#include "processing/peaks/PeakLists.h"
#include "processing/peaks/ScanMarks.h"

namespace {

int TraceSize(const std::vector<int>& trace)
{
  return static_cast<int>(trace.size());
}

std::vector<int> SortedDescending(std::vector<int> v)
{
  std::sort(v.begin(), v.end(), std::greater<int>());
  return v;
}

bool Excluded(int i, const std::vector<std::pair<int, int>>* exclusions)
{
  if (exclusions == nullptr)
    return false;
  return std::any_of(exclusions->begin(), exclusions->end(),
                     [i](const std::pair<int, int>& r) { return r.first < i && i < r.second; });
}

void EraseAt(std::vector<int>& positions, std::vector<int>& heights, std::size_t i)
{
  positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i));
  heights.erase(heights.begin() + static_cast<std::ptrdiff_t>(i));
}

template <typename Keep>
void KeepIf(std::vector<int>& positions, std::vector<int>& heights, Keep keep)
{
  std::size_t kept = 0;
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (keep(i)) {
      positions[kept] = positions[i];
      heights[kept] = heights[i];
      ++kept;
    }
  positions.resize(kept);
  heights.resize(kept);
}

// Steps 2 of the detection: every apex above threshold, and the heights of those outside the
// exclusion ranges.
void ScanApexes(const std::vector<int>& trace, int start, int end, int threshold,
                const std::vector<std::pair<int, int>>* exclusions, std::vector<int>& positions,
                std::vector<int>& heights, std::vector<int>& clean)
{
  positions.clear();
  heights.clear();
  clean.clear();
  const int* t = trace.data();
  thread_local ClScanMarks marks;
  auto apex = [t, threshold](int i) { return t[i] > t[i - 1] && t[i + 1] <= t[i] && t[i] > threshold; };
#if defined(__SSE2__)
  const __m128i least = _mm_set1_epi32(threshold);
  marks.Mark(start, end, apex, [t, least](int i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i - 1));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 1));
    const __m128i above = _mm_and_si128(_mm_cmpgt_epi32(v, before), _mm_cmpgt_epi32(v, least));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(_mm_cmpgt_epi32(after, v), above)));
  });
#else
  marks.Mark(start, end, apex);
#endif
  for (int i = marks.Next(start); i < end; i = marks.Next(i + 1)) {
    positions.push_back(i);
    heights.push_back(t[i]);
    if (!Excluded(i, exclusions))
      clean.push_back(t[i]);
  }
}

int ReferenceHeight(const std::vector<int>& positions, const std::vector<int>& heights, int n, int expected)
{
  std::vector<int> central;
  for (int s = 2; s <= 9; ++s) {
    const int lo = s * n / 12, hi = (s + 1) * n / 12;
    std::vector<int> inside;
    for (std::size_t i = 0; i < positions.size(); ++i)
      if (positions[i] > lo && positions[i] < hi)
        inside.push_back(heights[i]);
    inside = SortedDescending(inside);
    central.insert(central.end(), inside.begin(), inside.begin() + std::min<std::ptrdiff_t>(3, inside.size()));
  }
  central = SortedDescending(central);
  const std::vector<int> all = SortedDescending(heights);
  const int count = static_cast<int>(all.size());
  const auto at = static_cast<std::size_t>(std::min(expected * 0.6, count * 0.5));
  int ref = all[std::min(at, all.size() - 1)];
  if (!central.empty()) {
    const unsigned u = std::min(static_cast<unsigned>(std::min<int>(expected, static_cast<int>(central.size())) / 2), 8u);
    if (u < central.size() && central[u] < ref)
      ref = central[u];
  }
  return ref;
}

// Merges neighbours within 10 points whose heights differ by less than a factor 2 into one apex
// at the highest point between them; repeated until nothing changes.
void MergeClosePairs(const std::vector<int>& trace, std::vector<int>& positions, std::vector<int>& heights)
{
  bool changed = true;
  while (changed) {
    changed = false;
    for (std::size_t i = 1; i < positions.size(); ++i) {
      const double h0 = heights[i - 1] == 0 ? 1 : heights[i - 1];
      const double h1 = heights[i] == 0 ? 1 : heights[i];
      double r = h1 / h0;
      if (r > 1)
        r = 1 / r;
      if (positions[i] - positions[i - 1] <= 10 && r > 0.5) {
        int best = positions[i - 1];
        for (int j = positions[i - 1]; j <= positions[i]; ++j)
          if (trace[j] > trace[best])
            best = j;
        positions[i - 1] = best;
        heights[i - 1] = trace[best];
        EraseAt(positions, heights, i);
        changed = true;
      }
    }
  }
}

void RemoveOutliers(std::vector<int>& positions, std::vector<int>& heights, int ref)
{
  std::size_t i = 1;
  while (i < positions.size()) {
    const double h1 = heights[i] == 0 ? 1 : heights[i];
    const double h0 = heights[i - 1] == 0 ? 1 : heights[i - 1];
    const double ratio = h1 / h0;
    if (positions[i] - positions[i - 1] <= 100 && (ratio < 0.15 || ratio > 1 / 0.15)) {
      double a = h1 / ref, b = h0 / ref;
      if (a < 1)
        a = 1 / a;
      if (b < 1)
        b = 1 / b;
      const bool removeThis = (a > b && (h1 < h0 || b < 2.0)) || (a < b && a > 2.0 && h1 < h0);
      EraseAt(positions, heights, removeThis ? i : i - 1);
      i = 1;
      continue;
    }
    ++i;
  }
}

} // namespace

bool DetectTracePeaks(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                      std::vector<int>& heights, int expectedCount,
                      const std::vector<std::pair<int, int>>* exclusions)
{
  const int n = TraceSize(trace);
  const int expected = std::max(expectedCount, 0);
  start = std::max(start, 2);
  end = std::min(end, n - 2);
  int threshold = 30;
  std::vector<int> clean;
  ScanApexes(trace, start, end, threshold, exclusions, positions, heights, clean);

  if (clean.size() < 3) {
    threshold /= 2;
  } else {
    const std::vector<int> sorted = SortedDescending(clean);
    const std::size_t at = sorted.size() < 11 ? sorted.size() / 3 : 10;
    if (sorted[at] < 150)
      threshold = sorted[at] / 5;
  }
  if (threshold < 30)
    ScanApexes(trace, start, end, threshold, exclusions, positions, heights, clean);
  if (positions.size() < 2)
    return false;

  // An early giant (the primer peak running into the ladder) would set every reference.
  {
    const std::vector<int> sorted = SortedDescending(heights);
    const auto j = static_cast<std::size_t>(std::min<int>(expected, static_cast<int>(heights.size())) * 0.33);
    const double big = sorted[std::min(j, sorted.size() - 1)] * 5.0;
    const auto highest = static_cast<std::size_t>(std::max_element(heights.begin(), heights.end()) - heights.begin());
    if (positions[highest] > 1000 && positions[highest] < 2000 && heights[highest] > big) {
      positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(highest) + 1);
      heights.erase(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(highest) + 1);
    }
  }
  if (exclusions != nullptr)
    KeepIf(positions, heights, [&](std::size_t i) { return !Excluded(positions[i], exclusions); });
  // With nothing left no reference height exists.
  if (positions.size() < 2)
    return false;

  const int ref = ReferenceHeight(positions, heights, n, expected);
  std::vector<float> scores(positions.size(), 0.0f), probabilities;
  ComputePeakScores(trace, start, end, positions, scores, probabilities, {}, {});
  KeepIf(positions, heights, [&](std::size_t i) {
    return !(heights[i] < ref * 0.15 || heights[i] > ref / 0.15 || scores[i] < 0.01);
  });
  if (positions.size() < 2)
    return false;

  MergeClosePairs(trace, positions, heights);
  RemoveOutliers(positions, heights, ref);

  const int median = SortedDescending(heights)[heights.size() / 2];
  int lastKept = -1;
  KeepIf(positions, heights, [&](std::size_t i) {
    const int h = heights[i];
    bool keep;
    if (h >= median * 0.25)
      keep = true;
    else if (lastKept < 0)
      keep = h >= 0.2 * median;
    else
      keep = h >= lastKept / 4;
    if (keep)
      lastKept = h;
    return keep;
  });
  return true;
}

namespace {

// The maxima of [from, stop) as the scan of the scores walks them: a top above both neighbours
// (then 3 scans on), or one level with its right neighbour before a fall (then 4 on). Whether a
// scan is a top is found for all scans first, without branches; the walk then jumps from top
// to top.
void ScanNoiseMaxima(const int* t, int from, int stop, std::vector<int>& positions, std::vector<int>& spikes)
{
  if (stop <= from)
    return;
  const int count = stop - from;
  const int words = (count + 63) / 64;
  thread_local std::vector<std::uint64_t> anyTop, strictTop;
  if (anyTop.size() < static_cast<std::size_t>(words)) {
    anyTop.resize(static_cast<std::size_t>(words));
    strictTop.resize(static_cast<std::size_t>(words));
  }
  for (int w = 0; w < words; ++w) {
    const int base = from + w * 64;
    const int len = std::min(64, stop - base);
    std::uint64_t any = 0, strict = 0;
    int j = 0;
#if defined(__SSE2__)
    for (; j + 4 <= len; j += 4) {
      const int* p = t + base + j;
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
      const __m128i rise = _mm_cmpgt_epi32(v, before);
      const __m128i top = _mm_and_si128(rise, _mm_cmpgt_epi32(v, after));
      const __m128i flat = _mm_and_si128(rise, _mm_and_si128(_mm_cmpeq_epi32(v, after), _mm_cmpgt_epi32(after, next)));
      strict |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(top))) << j;
      any |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(top, flat)))) << j;
    }
#endif
    for (; j < len; ++j) {
      const int* p = t + base + j;
      const int v = p[0];
      const bool rise = v > p[-1];
      const bool top = rise & (v > p[1]);
      const bool flat = rise & (v == p[1]) & (p[1] > p[2]);
      strict |= static_cast<std::uint64_t>(top) << j;
      any |= static_cast<std::uint64_t>(top | flat) << j;
    }
    anyTop[static_cast<std::size_t>(w)] = any;
    strictTop[static_cast<std::size_t>(w)] = strict;
  }
  // At most one maximum in three scans; the lists are filled in one go from scratch kept between calls.
  thread_local std::vector<int> scratchAt, scratchSpike;
  const std::size_t most = static_cast<std::size_t>(count / 3 + 1);
  if (scratchAt.size() < most) {
    scratchAt.resize(most);
    scratchSpike.resize(most);
  }
  int* foundAt = scratchAt.data();
  int* foundSpike = scratchSpike.data();
  std::size_t found = 0;
  int rel = 0;
  for (;;) {
    const int w = rel >> 6;
    if (w >= words)
      break;
    const std::uint64_t bits = anyTop[static_cast<std::size_t>(w)] >> (rel & 63);
    if (bits == 0) {
      rel = (w + 1) << 6;
      continue;
    }
    rel += std::countr_zero(bits);
    const int i = from + rel;
    const bool strict = ((strictTop[static_cast<std::size_t>(rel >> 6)] >> (rel & 63)) & 1u) != 0;
    const int v = t[i];
    foundAt[found] = i;
    foundSpike[found] = strict ? (v - t[i - 1]) + (v - t[i + 1]) : (v - t[i - 1]) + (v - t[i + 2]);
    ++found;
    rel += strict ? 3 : 4;
  }
  positions.assign(foundAt, foundAt + found);
  spikes.assign(foundSpike, foundSpike + found);
}

// lower_bound / upper_bound over an ascending list for keys that mostly ascend: walks on from
// the last answer, and searches afresh when a key goes back.
class ClForwardBound {
 public:
  ClForwardBound(const int* data, std::ptrdiff_t size) : data_(data), size_(size) {}
  std::ptrdiff_t Lower(int key)
  {
    if (!started_ || key < key_)
      at_ = std::lower_bound(data_, data_ + size_, key) - data_;
    else
      while (at_ < size_ && data_[at_] < key)
        ++at_;
    key_ = key;
    started_ = true;
    return at_;
  }
  std::ptrdiff_t Upper(int key)
  {
    if (!started_ || key < key_)
      at_ = std::upper_bound(data_, data_ + size_, key) - data_;
    else
      while (at_ < size_ && data_[at_] <= key)
        ++at_;
    key_ = key;
    started_ = true;
    return at_;
  }

 private:
  const int* data_;
  std::ptrdiff_t size_;
  std::ptrdiff_t at_ = 0;
  int key_ = 0;
  bool started_ = false;
};

} // namespace

void FindNoiseMaxima(const std::vector<int>& trace, int start, int end, St_NoiseMaxima& maxima)
{
  maxima.positions.clear();
  maxima.spikes.clear();
  maxima.globalCount = -1;
  const int n = TraceSize(trace);
  const int lo = std::max(0, start);
  const int hi = std::min(n - 1, end);
  maxima.points = n;
  maxima.hi = hi;
  ScanNoiseMaxima(trace.data(), lo + 2, hi - 2, maxima.positions, maxima.spikes);
  if (maxima.positions.empty())
    for (int i = lo + 1; i < hi - 1; ++i)
      if (trace[i] > trace[i - 1] && trace[i] > trace[i + 1]) {
        maxima.positions.push_back(i);
        maxima.spikes.push_back(std::abs(trace[i] - trace[i - 1]) + std::abs(trace[i] - trace[i + 1]));
      }
}

void ComputePeakScores(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                       std::vector<float>& scores, std::vector<float>& probabilities, const std::vector<int>&,
                       const std::vector<int>&)
{
  if (positions.empty())
    return;
  thread_local St_NoiseMaxima maxima;
  FindNoiseMaxima(trace, start, end, maxima);
  ComputePeakScores(trace, maxima, positions, scores, probabilities);
}

void ComputePeakScores(const std::vector<int>& trace, const St_NoiseMaxima& noise, const std::vector<int>& positions,
                       std::vector<float>& scores, std::vector<float>& probabilities)
{
  const int count = static_cast<int>(positions.size());
  if (count == 0)
    return;
  scores.resize(positions.size(), 0.0f);
  probabilities.assign(positions.size(), 0.0f);
  const int n = TraceSize(trace);
  const int hi = noise.hi;
  const std::vector<int>& maxima = noise.positions;
  const std::vector<int>& spikes = noise.spikes;
  if (maxima.empty()) {
    std::fill(scores.begin(), scores.end(), 1.0f);
    return;
  }
  const int m = static_cast<int>(maxima.size());
  double global = 5;
  if (m >= 2 * count) {
    if (noise.globalCount != count) {
      ClSliceSelector all(spikes);
      noise.global = all.KthSmallest(0, m, static_cast<std::size_t>((m - count) * 50 / 100));
      noise.globalCount = count;
    }
    global = noise.global;
  }

  // Callers pass positions in any order (marker calling collects them per bin); counting goes
  // through a sorted copy.
  thread_local std::vector<int> sortedCopy;
  const std::vector<int>* sortedPositions = &positions;
  if (!std::is_sorted(positions.begin(), positions.end())) {
    sortedCopy.assign(positions.begin(), positions.end());
    std::sort(sortedCopy.begin(), sortedCopy.end());
    sortedPositions = &sortedCopy;
  }
  ClForwardBound peaksFrom(sortedPositions->data(), count), peaksTo(sortedPositions->data(), count);
  ClForwardBound maximaFrom(maxima.data(), m), maximaTo(maxima.data(), m);
  // The next position's window mostly overlaps the last one: only the maxima that leave or
  // enter it are counted.
  ClSliceSelector window(spikes);
  for (int k = 0; k < count; ++k) {
    const int p = positions[static_cast<std::size_t>(k)];
    if (p - 5 < 0 || p + 5 >= n) {
      scores[static_cast<std::size_t>(k)] = 1.0f;
      continue;
    }
    int left = 0, right = 0;
    for (int d = 2; d <= 5; ++d) {
      left += (trace[p] - trace[p - d]) / d;
      right += (trace[p] - trace[p + d]) / d;
    }
    const double s = 0.25 * left + 0.25 * right;
    // Maxima and positions ascend: the window is a slice of each.
    const int wlo = std::max(0, p - 500), whi = std::min(hi, p + 500);
    const auto first = maximaFrom.Lower(wlo);
    const auto last = maximaTo.Upper(whi);
    const int inWindow = static_cast<int>(last - first);
    const int peaksInside = whi < wlo ? 0 : static_cast<int>(peaksTo.Upper(whi) - peaksFrom.Lower(wlo));
    double noiseLevel = global;
    if (1.5 * peaksInside < static_cast<double>(inWindow))
      noiseLevel = window.KthSmallest(first, last, static_cast<std::size_t>((inWindow - peaksInside) * 40 / 100));
    double sigma = 5.0;
    if (global * noiseLevel > 25)
      sigma = std::sqrt(global * noiseLevel);
    sigma = std::max(sigma, 1.0);
    const double z = std::min(s / (3 * sigma), 50.0);
    const double q = PoissonTailSum(1.7, z);
    double probability = 0.0, score = 0.0;
    if (q > 0) {
      probability = 1 - q;
      score = -10 * std::log10(q);
    }
    // Where the arithmetic leaves the finite numbers the peak counts as certain.
    if (!std::isfinite(score) || !std::isfinite(probability)) {
      probability = 1.0;
      score = 500.0;
    }
    probabilities[static_cast<std::size_t>(k)] = static_cast<float>(probability);
    scores[static_cast<std::size_t>(k)] = static_cast<float>(std::min(score, 500.0));
  }
}

namespace {

// Slopes (apexValue - t[j]) / distance(j) of the scans [a, b] into slopes[j - lo], four at a time
// (the same correctly rounded quotients as one by one).
void SlopesInto(const int* t, int apexValue, int a, int b, int lo, int dir, int offset, float* slopes)
{
  int j = a;
#if defined(__SSE2__)
  const __m128i apex = _mm_set1_epi32(apexValue);
  const __m128i step = _mm_set_epi32(3, 2, 1, 0);
  for (; j + 3 <= b; j += 4) {
    const __m128i js = _mm_add_epi32(_mm_set1_epi32(j), step);
    const __m128i distance = dir < 0 ? _mm_sub_epi32(_mm_set1_epi32(offset), js) : _mm_sub_epi32(js, _mm_set1_epi32(offset));
    const __m128i rise = _mm_sub_epi32(apex, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j)));
    _mm_storeu_ps(slopes + (j - lo), _mm_div_ps(_mm_cvtepi32_ps(rise), _mm_cvtepi32_ps(distance)));
  }
#endif
  for (; j <= b; ++j)
    slopes[j - lo] = static_cast<float>(apexValue - t[j]) / static_cast<float>(dir < 0 ? offset - j : j - offset);
}

// The lowest of t[a, b] (a <= b), four at a time.
int LowestOf(const int* t, int a, int b)
{
  int lowest = t[a];
  int j = a;
#if defined(__SSE2__)
  if (b - a + 1 >= 8) {
    auto lower = [](__m128i x, __m128i y) {
      const __m128i less = _mm_cmpgt_epi32(x, y);
      return _mm_or_si128(_mm_and_si128(less, y), _mm_andnot_si128(less, x));
    };
    // Two running minima, so that one need not wait for the other.
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + a));
    __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + a + 4));
    for (j = a + 8; j + 7 <= b; j += 8) {
      first = lower(first, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j)));
      second = lower(second, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j + 4)));
    }
    int lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), lower(first, second));
    lowest = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
  }
#endif
  for (; j <= b; ++j)
    lowest = std::min(lowest, t[j]);
  return lowest;
}

// The largest positive value of values[0, count), 0 without one; a NaN never wins a comparison,
// so it never enters.
float LargestPositive(const float* values, int count)
{
  float largest = 0.0f;
  int k = 0;
#if defined(__SSE2__)
  __m128 four = _mm_setzero_ps();
  for (; k + 4 <= count; k += 4)
    four = _mm_max_ps(_mm_loadu_ps(values + k), four);
  float lanes[4];
  _mm_storeu_ps(lanes, four);
  for (const float lane : lanes)
    largest = lane > largest ? lane : largest;
#endif
  for (; k < count; ++k)
    largest = values[k] > largest ? values[k] : largest;
  return largest;
}

// Index in [from, to] (walked from `from` in steps of dir) with the steepest positive slope
// (apexValue - trace[j]) / distance(j), the first of equal ones; fallback when no slope is
// positive.
int SteepestDescent(const std::vector<int>& trace, int apexValue, int from, int to, int dir, int offset, int fallback)
{
  const int lo = dir < 0 ? to : from, hi = dir < 0 ? from : to;
  const int count = hi - lo + 1;
  if (count <= 0)
    return fallback;
  const int* t = trace.data();
  // A left side reaches back to the previous peak: the slopes go to scratch kept between calls.
  thread_local std::vector<float> scratch;
  if (scratch.size() < static_cast<std::size_t>(count))
    scratch.resize(static_cast<std::size_t>(count));
  float* slopes = scratch.data();
  // The scans near the apex first. A far scan's slope is at most the far scans' largest rise
  // over the nearest far distance (float division keeps that order), so when that bound does
  // not pass the near steepest, no far scan can win and none is divided.
  constexpr int kNear = 32;
  const int nearCount = std::min(count, kNear);
  const int nearLo = dir < 0 ? hi - nearCount + 1 : lo, nearHi = dir < 0 ? hi : lo + nearCount - 1;
  SlopesInto(t, apexValue, nearLo, nearHi, lo, dir, offset, slopes);
  float steepest = LargestPositive(slopes + (nearLo - lo), nearCount);
  int computedLo = nearLo, computedHi = nearHi;
  if (count > nearCount) {
    const int farLo = dir < 0 ? lo : nearHi + 1, farHi = dir < 0 ? nearLo - 1 : hi;
    const int nearestFar = dir < 0 ? farHi : farLo;
    const int farDistance = dir < 0 ? offset - nearestFar : nearestFar - offset;
    const int lowest = LowestOf(t, farLo, farHi);
    const float bound = static_cast<float>(apexValue - lowest) / static_cast<float>(farDistance);
    if (farDistance <= 0 || bound > steepest) {
      SlopesInto(t, apexValue, farLo, farHi, lo, dir, offset, slopes);
      steepest = std::max(steepest, LargestPositive(slopes + (farLo - lo), farHi - farLo + 1));
      computedLo = lo;
      computedHi = hi;
    }
  }
  if (!(steepest > 0.0f))
    return fallback;
  int j = dir < 0 ? computedHi : computedLo;
  while (slopes[j - lo] != steepest)
    j += dir;
  return j;
}

} // namespace

void FindPeakBounds(const std::vector<int>& trace, int, int, const std::vector<int>& positions, std::vector<int>& starts,
                    std::vector<int>& ends, int minDistance, int maxDistance)
{
  const int n = TraceSize(trace);
  const int count = static_cast<int>(positions.size());
  starts.assign(positions.size(), 0);
  ends.assign(positions.size(), 0);
  if (n == 0)
    return;
  for (int k = 0; k < count; ++k) {
    const int p = positions[static_cast<std::size_t>(k)];
    if (p < 0 || p >= n)
      continue;
    const int leftLimit = k == 0 ? std::max(0, p - maxDistance) : std::max(0, positions[k - 1] + minDistance);
    const int rightLimit = k == count - 1 ? std::min(p + maxDistance, n - 1)
                                          : std::min(positions[k + 1] - minDistance, p + maxDistance);
    // The apex's neighbours, kept inside the trace for an apex at its very end.
    const int after = trace[static_cast<std::size_t>(std::min(p + 1, n - 1))];
    const int before = trace[static_cast<std::size_t>(std::clamp(p - 1, 0, n - 1))];
    const int a = p - minDistance;
    starts[k] = leftLimit < a ? SteepestDescent(trace, after, a, leftLimit, -1, p + 1, a) : (leftLimit + a) / 2;
    const int b = p + minDistance;
    ends[k] = b < rightLimit ? SteepestDescent(trace, before, b, rightLimit - 1, +1, p - 1, b) : (b + rightLimit) / 2;
  }
}

namespace {

// One side of FindPeakFlankBounds; dir -1 walks left from a = p - 2, +1 right from b = p + 2.
int FlankBound(const std::vector<int>& trace, int p, int limit, int dir)
{
  const int n = TraceSize(trace);
  const int near = p + 2 * dir;
  const bool room = dir < 0 ? limit < near : near < limit;
  if (!room)
    return (limit + near) / 2;
  const int apex = trace[p];
  const int far = dir < 0 ? limit : limit - 1;
  const int offset = dir < 0 ? p + 1 : p - 1;
  const int j0 = SteepestDescent(trace, apex, near, far, dir, offset, near);
  // A shoulder of 70 % of the apex between the steepest point and the apex: the bound stops
  // before it.
  int high = near;
  for (int j = near + dir; dir < 0 ? j >= j0 : j <= j0; j += dir)
    if (trace[j] > trace[high])
      high = j;
  if (high != near && trace[high] > 0.7 * apex)
    return SteepestDescent(trace, apex, near, high, dir, offset, near);
  int bound = j0;
  auto at = [&](int j) { return j >= 0 && j < n ? trace[j] : trace[j < 0 ? 0 : n - 1]; };
  for (int j = j0 + dir; dir < 0 ? j >= limit : j <= limit; j += dir) {
    if (at(j) <= at(j - dir)) {
      bound = j; // still descending away from the apex
      continue;
    }
    if (at(j) >= at(j + dir)) {
      bound = j; // a small bump: step over it
      j += dir;
      continue;
    }
    if (at(j + dir) < at(j + 2 * dir) || at(j + dir) >= 0.7 * apex)
      break; // the rise goes on, or climbs to a shoulder
    bound = j;
    j += dir;
  }
  return bound;
}

} // namespace

void FindPeakFlankBounds(const std::vector<int>& trace, const std::vector<int>& positions, std::vector<int>& starts,
                         std::vector<int>& ends)
{
  const int n = TraceSize(trace);
  const int count = static_cast<int>(positions.size());
  starts.assign(positions.size(), 0);
  ends.assign(positions.size(), 0);
  for (int k = 0; k < count; ++k) {
    const int p = positions[static_cast<std::size_t>(k)];
    if (p < 0 || p >= n)
      continue;
    const int leftLimit = k == 0 ? std::max(5, p - 24) : std::max(ends[k - 1] + 2, p - 24);
    const int rightLimit = k == count - 1 ? std::min(p + 24, n - 6) : std::min(positions[k + 1] - 2, p + 24);
    starts[k] = FlankBound(trace, p, leftLimit, -1);
    ends[k] = FlankBound(trace, p, rightLimit, +1);
  }
}

float ComputePeakArea(const std::vector<int>& trace, int position, int start, int end, float fraction)
{
  const int n = TraceSize(trace);
  if (n < 3 || position < 0 || position >= n)
    return 0.0f;
  const float level = static_cast<float>(trace[position]) * fraction;
  int l = std::max(start, 1);
  int r = std::min(end, n - 2);
  while (l < position - 2 && trace[l] < level)
    ++l;
  while (r > position + 2 && trace[r] < level)
    --r;
  auto slice = [&](int outer, int inner) {
    const float area = SliceArea(1.0f, static_cast<float>(trace[outer]), static_cast<float>(trace[inner]), level);
    return area > 0.0f ? area : (trace[outer] + trace[inner]) * 0.25f;
  };
  float area = slice(l - 1, l) + slice(r + 1, r);
  for (int i = l; i < r; ++i)
    area += (trace[i] + trace[i + 1]) * 0.5f;
  return area;
}

void MergeNearbyPeaks(std::vector<int>& positions, std::vector<int>& heights, int distance)
{
  const std::size_t count = positions.size();
  std::vector<bool> marked(count, false);
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i + 1; j < count && positions[j] - positions[i] <= distance; ++j) {
      if (heights[i] <= heights[j]) {
        marked[i] = true;
        break;
      }
      marked[j] = true;
    }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (!marked[i]) {
      positions[kept] = positions[i];
      heights[kept] = heights[i];
      ++kept;
    }
  positions.resize(kept);
  heights.resize(kept);
}

double RoundTenthHalfEven(double size)
{
  const double t = size * 10.0;
  // floor, round and fmod are library calls here; within +-2^52 every step below is exact and
  // gives the same doubles (signed zeros included), outside the library does it.
  if (!(std::fabs(t) < 4503599627370496.0)) {
    const double f = std::floor(t);
    if (std::fabs(t - f - 0.5) < 1e-4)
      return (std::fmod(f, 2.0) == 0.0 ? f : f + 1.0) / 10.0;
    return std::round(t) / 10.0;
  }
  const auto whole = static_cast<std::int64_t>(t); // toward zero
  const double truncated = std::copysign(static_cast<double>(whole), t);
  const double f = truncated > t ? truncated - 1.0 : truncated;
  // Sizes are floats: 100.05 arrives as 100.0500030..., which is meant as an exact half.
  if (std::fabs(t - f - 0.5) < 1e-4) {
    const auto below = static_cast<std::int64_t>(f);
    return ((below & 1) == 0 ? f : f + 1.0) / 10.0;
  }
  const double rounded = std::fabs(t - truncated) >= 0.5 ? truncated + std::copysign(1.0, t) : truncated;
  return rounded / 10.0;
}

namespace {

// A bin's limits rounded to tenths, remembered with the values they came from: the peaks of a
// call go into the bins of the same markers over and over.
struct St_RoundedBin {
  std::uint32_t size = 0, left = 0, right = 0;
  bool known = false;
  double lo = 0.0, hi = 0.0;
};

const St_RoundedBin& RoundedBin(St_RoundedBin& memo, const St_Allele& bin)
{
  const auto size = std::bit_cast<std::uint32_t>(bin.Size);
  const auto left = std::bit_cast<std::uint32_t>(bin.Left_Binning);
  const auto right = std::bit_cast<std::uint32_t>(bin.Right_Binning);
  if (!memo.known || memo.size != size || memo.left != left || memo.right != right) {
    memo.size = size;
    memo.left = left;
    memo.right = right;
    memo.lo = RoundTenthHalfEven(bin.Size - bin.Left_Binning);
    memo.hi = RoundTenthHalfEven(bin.Size + bin.Right_Binning);
    memo.known = true;
  }
  return memo;
}

} // namespace

int FindBinForPeak(St_AllelePeak& peak, const ClLocus& marker)
{
  const double size = RoundTenthHalfEven(peak.Size);
  int holding = 0;
  const St_Allele* nearest = nullptr;
  double distance = 100000.0;
  // One remembered entry per bin index, checked against the bin's values on every use.
  thread_local std::vector<St_RoundedBin> memo;
  if (memo.size() < static_cast<std::size_t>(std::max(marker.GetCount(), 0)))
    memo.resize(static_cast<std::size_t>(marker.GetCount()));
  for (int i = 0; i < marker.GetCount(); ++i) {
    const St_Allele* bin = marker.GetAt(i);
    const St_RoundedBin& limits = RoundedBin(memo[static_cast<std::size_t>(i)], *bin);
    if (size < limits.lo || size > limits.hi)
      continue;
    ++holding;
    const double d = std::fabs(double(peak.Size) - bin->Size);
    if (d < distance) {
      distance = d;
      nearest = bin;
    }
  }
  int quality;
  if (nearest != nullptr) {
    peak.Difference = static_cast<float>(distance);
    quality = holding == 1 ? PeakPass : PeakCheck;
    if (holding > 1)
      peak.QualityReasons.push_back(ReasonBinConflict);
    peak.SetAlleleName(nearest->Label);
  } else {
    quality = PeakUndetermined;
    peak.QualityReasons.push_back(ReasonOutOfBin);
    peak.SetAlleleName("");
  }
  peak.Quality = static_cast<std::uint8_t>(quality);
  return quality;
}
