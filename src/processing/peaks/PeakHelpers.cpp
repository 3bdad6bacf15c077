// PeakHelpers.cpp - candidate and prominent peaks, signal to noise, size-match extension, score primitives.
#include "processing/peaks/PeakHelpers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "panels/ClSizeStandard.h"
#include "processing/fit/ClFit.h"
#include "processing/peaks/PeakLists.h"
#include "processing/peaks/ScanMarks.h"
#include "processing/signal/SignalLib.h"

namespace {

// Finds peaks in integer traces, rates them against the surrounding noise and adds sizes that a
// size-standard match left out. Both searches return parallel lists, one position and one height
// per index, and ExtendSizeMatch runs the second search in a small window around each predicted
// scan. The noise comes from the depths of the maxima around a peak, ranked by ClSliceSelector,
// whose counts follow the window from peak to peak. The Poisson, factorial and area functions use
// no trace.
int TraceSize(const std::vector<int>& trace)
{
  return static_cast<int>(trace.size());
}

// The reference of both peak searches: the third-largest value, or the middle one of one or two.
int ReferenceValue(std::vector<int> values)
{
  // An empty list has no such index, so both searches return first when they found nothing.
  const std::size_t at = values.size() >= 3 ? 2 : values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end(), std::greater<int>());
  return values[at];
}

#if defined(__SSE2__)
__m128i LoadFour(const int* p)
{
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

void KeepAtLeast(std::vector<int>& positions, std::vector<int>& heights, double level)
{
  // Compacts both lists in place and in order, so an index still names one peak in both; a height
  // equal to level stays.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (!(heights[i] < level)) {
      positions[kept] = positions[i];
      heights[kept] = heights[i];
      ++kept;
    }
  positions.resize(kept);
  heights.resize(kept);
}

// The lowest point of [lo, hi]; of equal values the one nearer to x.
int LowestNear(const std::vector<int>& trace, int lo, int hi, int x)
{
  int best = x;
  // Only a strictly lower value replaces best, so the nearer of equals wins, and the left one at
  // equal distance. With nothing lower the result is x itself.
  for (int d = 1; x - d >= lo || x + d <= hi; ++d) {
    if (x - d >= lo && trace[x - d] < trace[best])
      best = x - d;
    if (x + d <= hi && trace[x + d] < trace[best])
      best = x + d;
  }
  return best;
}

// Depth of a maximum at x over the valleys on both sides within [lo, hi].
int Depth(const std::vector<int>& trace, int x, int lo, int hi)
{
  // A neighbouring peak two scans away can push a bound past x; pulled back, that side has no
  // valley and counts as trace[x]. A top of 500 with valleys of 100 and 200 has depth 500 - 150 =
  // 350.
  lo = std::min(lo, x);
  hi = std::max(hi, x);
  const int left = LowestNear(trace, lo, x, x);
  const int right = LowestNear(trace, x, hi, x);
  return trace[x] - (trace[left] + trace[right]) / 2;
}

} // namespace

bool FindPeaksInRange(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                      std::vector<int>& heights, int minimum, bool thin)
{
  positions.clear();
  heights.clear();
  const int n = TraceSize(trace);
  // The apex test looks two scans to either side, so only scans 2 to n - 3 can be tested.
  start = std::max(start, 2);
  end = std::min(end, n - 2);
  const int* t = trace.data();
  // Strict on the left only, so a flat top such as 5 5 9 9 5 5 is reported once, at its first
  // scan.
  auto apex = [t, minimum](int s) {
    const int v = t[s];
    return v > t[s - 1] && v >= t[s + 1] && v > t[s - 2] && v >= t[s + 2] && v > minimum;
  };
  thread_local ClScanMarks marks;
#if defined(__SSE2__)
  const __m128i least = _mm_set1_epi32(minimum);
  marks.Mark(start, end, apex, [t, least](int s) {
    const __m128i v = LoadFour(t + s);
    const __m128i above = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(v, LoadFour(t + s - 1)), _mm_cmpgt_epi32(v, LoadFour(t + s - 2))),
                                        _mm_cmpgt_epi32(v, least));
    // Negating rising gives the >= of the plain test; the two tests must stay alike, or builds
    // with and without SSE2 would find different peaks.
    const __m128i rising = _mm_or_si128(_mm_cmpgt_epi32(LoadFour(t + s + 1), v), _mm_cmpgt_epi32(LoadFour(t + s + 2), v));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(rising, above)));
  });
#else
  marks.Mark(start, end, apex);
#endif
  for (int s = marks.Next(start); s < end; s = marks.Next(s + 1)) {
    const int v = t[s];
    // The largest drop to any of the 14 scans on either side, so one deep side is enough; scans
    // outside the range are replaced by its bounds.
    int prominence = 0;
    for (int k = 1; k <= 14; ++k)
      prominence = std::max({prominence, v - t[std::max(s - k, start)], v - t[std::min(s + k, end)]});
    if (prominence > minimum) {
      positions.push_back(s);
      heights.push_back(prominence);
    }
  }
  if (positions.empty())
    return false;
  // The third-largest prominence keeps one or two huge peaks from raising the level: 9000, 800,
  // 400 and 50 give 0.15 * 400 = 60, which drops only the 50.
  if (thin)
    KeepAtLeast(positions, heights, 0.15 * ReferenceValue(heights));
  return true;
}

bool FindProminentPeaks(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                        std::vector<int>& heights, int minHeight, int percent)
{
  positions.clear();
  heights.clear();
  const int n = TraceSize(trace);
  start = std::max(start, 2);
  end = std::min(end, n - 2);
  const int* t = trace.data();
  auto add = [&](int s) {
    positions.push_back(s);
    heights.push_back(t[s]);
  };
  int s = start;
#if defined(__SSE2__)
  // Four scans are tested at once; most blocks hold no top above the minimum at all.
  const __m128i floor = _mm_set1_epi32(minHeight);
  for (; s + 4 <= end; s += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + s));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + s - 1));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + s + 1));
    const __m128i top = _mm_andnot_si128(_mm_cmpgt_epi32(after, v),
                                         _mm_and_si128(_mm_cmpgt_epi32(v, before), _mm_cmpgt_epi32(v, floor)));
    for (int bits = _mm_movemask_ps(_mm_castsi128_ps(top)); bits != 0; bits &= bits - 1)
      add(s + __builtin_ctz(static_cast<unsigned>(bits)));
  }
#endif
  for (; s < end; ++s)
    if (t[s] > t[s - 1] && t[s] >= t[s + 1] && t[s] > minHeight)
      add(s);
  if (positions.empty())
    return false;
  // Heights here are plain trace values, not prominences. With 900, 800, 600 and 100 and percent
  // 25 the level is 150, so the 100 goes.
  KeepAtLeast(positions, heights, ReferenceValue(heights) * percent * 0.01);
  return true;
}

// Divides each peak's depth by three times a noise level drawn from both the whole range and the
// peak's surroundings. ratios[j] belongs to positions[j]; a position outside the trace keeps 0.
void ComputePeakSignalToNoise(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                              std::vector<float>& ratios, int window, int minNoise)
{
  const int n = TraceSize(trace);
  const int count = static_cast<int>(positions.size());
  ratios.assign(positions.size(), 0.0f);
  if (n == 0)
    return;
  const int e = std::min(end, n) - 1;
  start = std::max(start, 0);

  // A top over both neighbours at distance 2, on rising flanks, moves 3 scans on; any other top
  // 1. Both kinds are marked for all scans first, the walk then goes from top to top.
  const int* t = trace.data();
  auto wide = [t](int s) {
    const int v = t[s];
    return v > t[s - 2] && v > t[s + 2] && t[s - 2] > t[s - 4] && t[s + 2] > t[s + 4];
  };
  auto top = [t, wide](int s) { return wide(s) || (t[s] > t[s - 1] && t[s] > t[s + 1]); };
  thread_local ClScanMarks wideMarks, topMarks;
  const int from = start + 4, stop = e - 4;
#if defined(__SSE2__)
  auto wideFour = [t](int s) {
    const __m128i v = LoadFour(t + s), l2 = LoadFour(t + s - 2), r2 = LoadFour(t + s + 2);
    return _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(v, l2), _mm_cmpgt_epi32(v, r2)),
                         _mm_and_si128(_mm_cmpgt_epi32(l2, LoadFour(t + s - 4)), _mm_cmpgt_epi32(r2, LoadFour(t + s + 4))));
  };
  wideMarks.Mark(from, stop, wide, [wideFour](int s) { return _mm_movemask_ps(_mm_castsi128_ps(wideFour(s))); });
  topMarks.Mark(from, stop, top, [t, wideFour](int s) {
    const __m128i v = LoadFour(t + s);
    const __m128i narrow = _mm_and_si128(_mm_cmpgt_epi32(v, LoadFour(t + s - 1)), _mm_cmpgt_epi32(v, LoadFour(t + s + 1)));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(wideFour(s), narrow)));
  });
#else
  wideMarks.Mark(from, stop, wide);
  topMarks.Mark(from, stop, top);
#endif
  thread_local std::vector<int> maxima;
  maxima.clear();
  for (int s = topMarks.Next(from); s < stop; s = topMarks.Next(s + (wideMarks.IsMarked(s) ? 3 : 1)))
    maxima.push_back(s);
  std::vector<int> depths(maxima.size());
  for (std::size_t i = 0; i < maxima.size(); ++i)
    depths[i] = Depth(trace, maxima[i], std::max(maxima[i] - 5, 0), std::min(maxima[i] + 5, n - 1));

  const int m = static_cast<int>(maxima.size());
  // The peaks are expected among the deepest maxima, so their number is taken off before the rank
  // is chosen: 95 maxima and 10 peaks give int(85 * 0.3) = 25, counted from 0. With three maxima
  // per peak or fewer, minNoise stays.
  double global = minNoise;
  if (m > 3 * count) {
    std::vector<int> sorted = depths;
    global = NthSmallest(sorted, static_cast<std::size_t>((m - count) * 0.3));
  }

  std::vector<int> sortedPositions = positions;
  std::sort(sortedPositions.begin(), sortedPositions.end());
  // Neighbouring peaks' windows mostly overlap: only the depths that leave or enter one count.
  ClSliceSelector local(depths);
  for (int j = 0; j < count; ++j) {
    const int x = positions[j];
    if (x < 0 || x >= n)
      continue;
    // The valley search stops three scans short of the neighbours in the list, so positions should
    // ascend. For 130 between 100 and 200 it covers 110 to 150; with 120 as the left neighbour it
    // would start at 123.
    const int a = j == 0 ? start : positions[j - 1] + 3;
    const int b = j == count - 1 ? e : positions[j + 1] - 3;
    const int lo = std::max(std::max(x - 20, a), 0), hi = std::min(std::min(x + 20, b), n - 1);
    const int depth = Depth(trace, x, lo, hi);

    // Maxima ascend: the window is a slice of them.
    const int wlo = std::max(x - window, 0), whi = std::min(x + window, e);
    const int peaksInside = CountWithin(sortedPositions, wlo, whi);
    const auto first = std::lower_bound(maxima.begin(), maxima.end(), wlo) - maxima.begin();
    const auto last = std::upper_bound(maxima.begin(), maxima.end(), whi) - maxima.begin();
    const int inWindow = static_cast<int>(last - first);
    double noise = minNoise;
    if (inWindow > 2 * peaksInside)
      noise = local.KthSmallest(first, last, static_cast<std::size_t>((inWindow - peaksInside) * 0.2));
    // Geometric mean of local and global noise, held to at least minNoise: 4 and 9 with minNoise 3
    // give 6, so a depth of 180 scores 180 / 18 = 10.
    const double product = noise * global;
    const double s = product > double(minNoise) * minNoise ? std::sqrt(product) : double(minNoise);
    ratios[j] = static_cast<float>(depth / (3.0 * s));
  }
}

// For start 100 and end 1100 at least two peaks must lie strictly between 200 and 1000.
bool HasPeaksInInnerRange(int start, int end, const std::vector<int>& positions)
{
  const int lo = start + static_cast<int>(0.1 * (end - start));
  const int hi = start + static_cast<int>(0.9 * (end - start));
  int inside = 0;
  for (int p : positions)
    inside += p > lo && p < hi;
  return inside >= 2;
}

// Searches near the predicted scan of each enabled size the match lacks and returns how many it
// inserted. points holds scans in x and sizes in tenths in y, and must rise in y.
int ExtendSizeMatch(const ClSizeStandard& standard, const std::vector<int>& trace, int, int,
                    std::vector<St_Point>& points)
{
  const int n = TraceSize(trace);
  if (points.size() < 3 || n == 0)
    return 0;
  struct Missing {
    int tenths, lo, hi;
  };
  std::vector<Missing> missing;
  const int last = static_cast<int>(points.size()) - 1;
  for (std::size_t i = 0; i < standard.sizes.size(); ++i) {
    if (i < standard.flags.size() && standard.flags[i] == 0)
      continue;
    const int t = static_cast<int>(standard.sizes[i] * 10 + 0.5);
    if (std::any_of(points.begin(), points.end(), [t](const St_Point& p) { return p.y == t; }))
      continue;
    if (t < points.front().y) {
      missing.push_back({t, 0, 1});
    } else if (t > points.back().y) {
      missing.push_back({t, last - 1, last});
    } else {
      const int hi = static_cast<int>(std::find_if(points.begin(), points.end(), [t](const St_Point& p) { return p.y > t; })
                                      - points.begin());
      missing.push_back({t, hi - 1, hi});
    }
  }
  if (missing.empty())
    return 0;

  std::vector<float> matched;
  for (const St_Point& p : points)
    matched.push_back(p.x >= 0 && p.x < n ? static_cast<float>(trace[p.x]) : 0.0f);
  const float mean = ComputeMean(matched.data(), static_cast<int>(matched.size()));

  int added = 0;
  std::vector<int> sizes, scans, positions, heights;
  // Taken from the last to the first so that, with ascending sizes, lo and hi stay usable after an
  // insertion: of two sizes missing in one gap, the smaller finds the larger, if added, at hi.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const int t = it->tenths;
    sizes.clear();
    scans.clear();
    for (const St_Point& p : points) {
      sizes.push_back(p.y);
      scans.push_back(p.x);
    }
    double c[3] = {0.0, 0.0, 0.0};
    QuadraticFit_Int(sizes.data(), scans.data(), static_cast<int>(sizes.size()), c, 0);
    const St_Point lo = points[static_cast<std::size_t>(it->lo)];
    const St_Point hi = points[static_cast<std::size_t>(it->hi)];
    // One guess lies on the straight line through two points, the other on the quadratic fitted to
    // all; their middle is searched. Points (2000, 1000) and (2400, 1200) put size 1100 at 2200;
    // with 2210 from the quadratic, scans 2180 to 2229 are tested.
    const int a = lo.x + static_cast<int>(static_cast<float>(t - lo.y) * static_cast<float>(hi.x - lo.x)
                                            / static_cast<float>(hi.y - lo.y) + 0.5f);
    const int b = static_cast<int>(c[0] + c[1] * t + c[2] * double(t) * t);
    const int centre = (a + b) / 2;
    if (!FindProminentPeaks(trace, std::max(centre - 25, 0), std::min(centre + 25, n - 1), positions, heights, 30, 15))
      continue;
    int best = -1;
    for (std::size_t k = 0; k < positions.size(); ++k) {
      // The height must resemble those already matched: a mean of 1000 admits roughly 330 to 3030.
      if (!(mean * 0.33 < heights[k] && heights[k] < mean / 0.33))
        continue;
      if (best < 0 || std::abs(positions[k] - centre) < std::abs(positions[static_cast<std::size_t>(best)] - centre))
        best = static_cast<int>(k);
    }
    if (best < 0)
      continue;
    const St_Point found(positions[static_cast<std::size_t>(best)], t);
    const int at = t < lo.y ? it->lo : t < hi.y ? it->hi : it->hi + 1;
    points.insert(points.begin() + at, found);
    ++added;
  }
  return added;
}

namespace {

// lambda^m e^-lambda / m!, each term computed once per lambda (every peak score asks for the
// same few) by the very same expression.
double PoissonTerm(double lambda, double m)
{
  auto term = [lambda, m] { return std::pow(lambda, m) * std::exp(-lambda) / Factorial(static_cast<std::int16_t>(m)); };
  struct St_Terms {
    double lambda = 0.0;
    bool valid = false;
    double value[101] = {};
    bool known[101] = {};
  };
  thread_local St_Terms terms;
  // A NaN lambda equals nothing and would empty the table at every call; m outside 0 to 100 has no
  // slot.
  if (!(m >= 0.0 && m <= 100.0) || std::isnan(lambda))
    return term();
  if (!terms.valid || terms.lambda != lambda) {
    terms = St_Terms();
    terms.lambda = lambda;
    terms.valid = true;
  }
  const auto i = static_cast<std::size_t>(m);
  if (!terms.known[i]) {
    terms.value[i] = term();
    terms.known[i] = true;
  }
  return terms.value[i];
}

} // namespace

// For a whole k, sums the Poisson terms from k to k + 11; a fraction of k blends the first two
// terms through f. For lambda 1 and k 1 the terms 0.368, 0.184, 0.061 and so on approach 0.632. A
// k of -1 or less gives -1.
double PoissonTailSum(double lambda, double k)
{
  k = std::min(k, 100.0);
  const double m = std::trunc(k);
  if (m < 0)
    return -1.0;
  const double p = PoissonTerm(lambda, m);
  const double r = m + 1;
  const double f = r - k;
  double t = p * lambda / r;
  double sum = ((p - t) * f + t) * f + t;
  for (int i = 1; i <= 10; ++i) {
    t = t * lambda / (i + r);
    sum += t;
  }
  return sum;
}

double Factorial(std::int16_t n)
{
  double product = 1.0;
  for (int i = 2; i <= n; ++i)
    product *= i;
  return product;
}

// The fabs keeps a computed result from being negative, so -1 can mark the cases without one. With
// a 10, b 0, c 10 and d 5 it gives 5 * 15 * 0.5 * 10 / 10 = 37.5.
float SliceArea(float a, float b, float c, float d)
{
  if (c != b && (d >= b || d >= c))
    return std::fabs((c - d) * (d + c) * 0.5f * a / (c - b));
  return -1.0f;
}

double* SmallerDouble(double* a, double* b)
{
  return *b < *a ? b : a;
}

// Counts per value for [0, kValues), in blocks of kBlock for the walk to the k-th; one set per
// thread is shared by the selectors in turn and left all zero by each.
struct ClSliceSelector::St_Counts {
  static constexpr int kBlock = 64;
  static constexpr int kValues = 64 * kBlock;
  int perValue[kValues] = {};
  int perBlock[kValues / kBlock] = {};
  int small = 0;     // values in [0, kValues)
  int negative = 0;  // values below 0
  bool busy = false;
  std::vector<int> scratch;
};

namespace {

ClSliceSelector::St_Counts& SharedCounts()
{
  thread_local ClSliceSelector::St_Counts counts;
  return counts;
}

} // namespace

ClSliceSelector::ClSliceSelector(const std::vector<int>& values) : values_(values), counts_(&SharedCounts())
{
  // A second selector alive on the same thread gets its own set, as mixed counts would spoil both.
  if (counts_->busy) {
    counts_ = new St_Counts();
    ownCounts_ = true;
  }
  counts_->busy = true;
}

ClSliceSelector::~ClSliceSelector()
{
  Remove(first_, last_);
  counts_->busy = false;
  if (ownCounts_)
    delete counts_;
}

void ClSliceSelector::Count(std::ptrdiff_t first, std::ptrdiff_t last, int step)
{
  St_Counts& c = *counts_;
  const int* v = values_.data();
  for (std::ptrdiff_t i = first; i < last; ++i) {
    const int x = v[i];
    // As unsigned, a negative value becomes huge, so one comparison tests both ends; values of
    // 4096 and more are not counted.
    if (static_cast<unsigned>(x) < static_cast<unsigned>(St_Counts::kValues)) {
      c.perValue[x] += step;
      c.perBlock[x / St_Counts::kBlock] += step;
      c.small += step;
    } else if (x < 0) {
      c.negative += step;
    }
  }
}

int ClSliceSelector::KthSmallest(std::ptrdiff_t first, std::ptrdiff_t last, std::size_t k)
{
  // A slice that moves only forward costs just its difference: from [10, 30) to [15, 34) five
  // values leave and four enter. A bound that moves back forces a full recount.
  if (first < first_ || last < last_) {
    Remove(first_, last_);
    Add(first, last);
  } else {
    Remove(first_, std::min(first, last_));
    Add(std::max(first, last_), last);
  }
  first_ = first;
  last_ = last;
  St_Counts& c = *counts_;
  // The counts can answer only if nothing negative sorts before them and the k-th, counted from 0,
  // lies among the values below 4096; this also guarantees that both walks end.
  if (c.negative == 0 && k < static_cast<std::size_t>(c.small)) {
    int remaining = static_cast<int>(k);
    int b = 0;
    while (c.perBlock[b] <= remaining)
      remaining -= c.perBlock[b++];
    int x = b * St_Counts::kBlock;
    while (c.perValue[x] <= remaining)
      remaining -= c.perValue[x++];
    return x;
  }
  // first_, last_ and the counts are already updated, so the next call can still move on from this
  // slice.
  c.scratch.assign(values_.begin() + first, values_.begin() + last);
  return NthSmallest(c.scratch, k);
}
