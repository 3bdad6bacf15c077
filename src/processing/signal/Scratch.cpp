// Scratch.cpp - reusable work buffers and the sliding minimum / maximum.
#include "processing/signal/Scratch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace signalscratch {

std::vector<float>& Floats(int slot, int size)
{
  static std::array<std::vector<float>, 6> buffers;
  std::vector<float>& b = buffers.at(static_cast<std::size_t>(slot));
  if (static_cast<int>(b.size()) < size)
    b.resize(static_cast<std::size_t>(size));
  return b;
}

namespace {

// Extreme of the pair, as one instruction per four values where the target has it. Min and max
// are exact, so the grouping of the windows below cannot change a value (only which of +0 / -0
// survives a tie, and neither the sums nor the comparisons downstream tell them apart).
struct PickMin {
  static constexpr float Identity = std::numeric_limits<float>::infinity();
  static float One(float a, float b) { return b < a ? b : a; }
#if defined(__SSE2__)
  static __m128 Four(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
#endif
};
struct PickMax {
  static constexpr float Identity = -std::numeric_limits<float>::infinity();
  static float One(float a, float b) { return a < b ? b : a; }
#if defined(__SSE2__)
  static __m128 Four(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
#endif
};

// dst[j] = pick(src[j], src[j + s]) for j < count; dst may be src (ascending, every load of a
// group of four comes before its store and lies at or after it).
template <typename Pick>
void PairPass(const float* src, float* dst, int count, int s)
{
  int j = 0;
#if defined(__SSE2__)
  for (; j + 4 <= count; j += 4)
    _mm_storeu_ps(dst + j, Pick::Four(_mm_loadu_ps(src + j), _mm_loadu_ps(src + j + s)));
#endif
  for (; j < count; ++j)
    dst[j] = Pick::One(src[j], src[j + s]);
}

// The input padded by w identity values on both sides is folded by doubling: after the pass of
// span s every a[j] holds the extreme of the 2s values from j on. Window k = 2w + 1 is then the
// pair of overlapping power-of-two runs that cover it. log2(k) + 1 passes, each four values at a
// time, beat the sequential chains of a block scheme for the short windows used here.
template <typename Pick>
void Doubling(const float* in, float* out, int n, int w, float identity)
{
  static std::vector<float> a;
  const int k = 2 * w + 1;
  const int len = n + 2 * w;
  if (static_cast<int>(a.size()) < len)
    a.resize(static_cast<std::size_t>(len));
  float* p = a.data();
  // The pass of span 1 reads the input itself (k >= 3, so it is always made): only its ends
  // pair an input value with the padding.
  std::fill(p, p + w - 1, identity);
  p[w - 1] = Pick::One(identity, in[0]);
  PairPass<Pick>(in, p + w, n - 1, 1);
  p[w + n - 1] = Pick::One(in[n - 1], identity);
  std::fill(p + w + n, p + len - 1, identity);
  int run = 2, valid = len - 1;
  while (2 * run <= k) {
    PairPass<Pick>(p, p, valid - run, run);
    valid -= run;
    run *= 2;
  }
  PairPass<Pick>(p, out, n, k - run);
}

#if defined(__SSE2__)

// Rows of eight lanes, two vectors each: their chains of picks run side by side.
constexpr int Lanes = 8;

// The window filter of van Herk and Gil-Werman over rows of lanes, in place: rows
// [from + w, to - w) of a become the extreme of the 2w + 1 rows around them. In blocks of 2w + 1
// rows, back holds the extreme from a row to its block's end and a forward pass the extreme from
// the block's start; any window spans the end of one block and the start of the next, so two
// picks per row serve every window length.
template <typename Pick>
void RowFilter(float* a, float* back, int from, int to, int w)
{
  const int k = 2 * w + 1;
  auto row = [](float* base, int t) { return base + Lanes * static_cast<std::ptrdiff_t>(t); };
  for (int start = from; start < to; start += k) {
    const int end = std::min(to, start + k);
    __m128 lo = _mm_loadu_ps(row(a, end - 1)), hi = _mm_loadu_ps(row(a, end - 1) + 4);
    _mm_storeu_ps(row(back, end - 1), lo);
    _mm_storeu_ps(row(back, end - 1) + 4, hi);
    for (int t = end - 2; t >= start; --t) {
      lo = Pick::Four(_mm_loadu_ps(row(a, t)), lo);
      hi = Pick::Four(_mm_loadu_ps(row(a, t) + 4), hi);
      _mm_storeu_ps(row(back, t), lo);
      _mm_storeu_ps(row(back, t) + 4, hi);
    }
  }
  // Row u closes the window of row u - w, which opens at row u - 2w; a row is written only
  // after every row below the next u has been read. In the first block only the last row
  // closes a window.
  auto close = [&](int u, __m128 lo, __m128 hi) {
    _mm_storeu_ps(row(a, u - w), Pick::Four(_mm_loadu_ps(row(back, u - 2 * w)), lo));
    _mm_storeu_ps(row(a, u - w) + 4, Pick::Four(_mm_loadu_ps(row(back, u - 2 * w) + 4), hi));
  };
  for (int start = from; start < to; start += k) {
    const int end = std::min(to, start + k);
    __m128 lo = _mm_loadu_ps(row(a, start)), hi = _mm_loadu_ps(row(a, start) + 4);
    if (start == from) {
      for (int u = start + 1; u < end; ++u) {
        lo = Pick::Four(lo, _mm_loadu_ps(row(a, u)));
        hi = Pick::Four(hi, _mm_loadu_ps(row(a, u) + 4));
      }
      if (end == start + k)
        close(end - 1, lo, hi);
      continue;
    }
    close(start, lo, hi);
    for (int u = start + 1; u < end; ++u) {
      lo = Pick::Four(lo, _mm_loadu_ps(row(a, u)));
      hi = Pick::Four(hi, _mm_loadu_ps(row(a, u) + 4));
      close(u, lo, hi);
    }
  }
}

// Sign bit set where x is NaN or -0: with either in the trace, the order of the picks decides
// what comes out (which NaN, which zero), so such traces keep the doubling.
inline __m128 Special(__m128 x)
{
  return _mm_or_ps(_mm_cmpunord_ps(x, x), _mm_and_ps(_mm_cmpeq_ps(x, _mm_setzero_ps()), x));
}

// Rows r0..r3 written as columns: element c of row r goes to dst[c * stride + r].
inline void StoreTransposed(__m128 r0, __m128 r1, __m128 r2, __m128 r3, float* dst, int stride)
{
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_storeu_ps(dst, r0);
  _mm_storeu_ps(dst + stride, r1);
  _mm_storeu_ps(dst + 2 * stride, r2);
  _mm_storeu_ps(dst + 3 * stride, r3);
}

// The lane form of the window filters: the sliding extreme of in (Pick, then Next when two
// picks are given) on eight lanes, each an eighth of the trace with w points of margin per
// filter on both sides. False when the trace holds a NaN or -0.
template <typename Pick, typename Next = void>
bool LaneFilter(const float* in, float* out, int n, int w)
{
  constexpr int stages = std::is_void_v<Next> ? 1 : 2;
  const int part = (n + Lanes - 1) / Lanes;
  const int margin = stages * w;
  const int rows = part + 2 * margin;
  static std::vector<float> lanes;
  if (lanes.size() < static_cast<std::size_t>(Lanes) * static_cast<std::size_t>(rows))
    lanes.resize(static_cast<std::size_t>(Lanes) * static_cast<std::size_t>(rows));
  float* a = lanes.data();
  float* back = Floats(5, Lanes * rows).data();
  // Lane s, row t holds in[s * part - margin + t]; outside the trace, the identity of the
  // first pick. Only the first lane starts before the trace and only the last one runs past it
  // (the lanes are far longer than the margins); those two read their ends from short copies
  // with the identity around them, so every row comes four at a time through 4 x 4 transposes.
  const float outside = Pick::Identity;
  static std::vector<float> edges;
  const int edge = margin + 24;
  if (edges.size() < 2 * static_cast<std::size_t>(edge))
    edges.resize(2 * static_cast<std::size_t>(edge));
  float* head = edges.data(); // head[j]: point j - margin
  float* tail = head + edge;  // tail[j]: point n - 8 + j
  for (int j = 0; j < edge; ++j) {
    head[j] = j < margin ? outside : in[j - margin];
    tail[j] = j < 8 ? in[n - 8 + j] : outside;
  }
  const int last = (Lanes - 1) * part - margin; // the last lane's first point
  __m128 special = _mm_setzero_ps();
  int t = 0;
  for (; t + 4 <= rows; t += 4) {
    for (int half = 0; half < Lanes; half += 4) {
      const float* src = in + half * part + t - margin;
      const float* first = half == 0 && t < margin ? head + t : src;
      const float* fourth = src + 3 * part;
      if (half != 0 && last + t + 4 > n)
        fourth = tail + (last + t - (n - 8));
      __m128 r0 = _mm_loadu_ps(first);
      __m128 r1 = _mm_loadu_ps(src + part);
      __m128 r2 = _mm_loadu_ps(src + 2 * part);
      __m128 r3 = _mm_loadu_ps(fourth);
      special = _mm_or_ps(special, _mm_or_ps(_mm_or_ps(Special(r0), Special(r1)), _mm_or_ps(Special(r2), Special(r3))));
      StoreTransposed(r0, r1, r2, r3, a + Lanes * t + half, Lanes);
    }
  }
  for (; t < rows; ++t)
    for (int s = 0; s < Lanes; ++s) {
      const int p = s * part - margin + t;
      const float v = p >= 0 && p < n ? in[p] : outside;
      a[Lanes * t + s] = v;
      special = _mm_or_ps(special, Special(_mm_set1_ps(v)));
    }
  if (_mm_movemask_ps(special) != 0)
    return false;

  RowFilter<Pick>(a, back, 0, rows, w);
  if constexpr (stages == 2) {
    // The second filter clips at the ends too: outside the trace, its identity. Lane s holds
    // the trace in rows [margin - s * part, n - s * part + margin).
    for (int s = 0; s < Lanes; ++s) {
      for (int r = w; r < std::min(rows - w, margin - s * part); ++r)
        a[Lanes * r + s] = Next::Identity;
      for (int r = std::max(w, n - s * part + margin); r < rows - w; ++r)
        a[Lanes * r + s] = Next::Identity;
    }
    RowFilter<Next>(a, back, w, rows - w, w);
  }

  // Output point s * part + u sits in row margin + u of lane s.
  int u = 0;
  const int fullOut = std::max(0, std::min(part, n - (Lanes - 1) * part));
  for (; u + 4 <= fullOut; u += 4) {
    for (int half = 0; half < Lanes; half += 4) {
      const float* src = a + Lanes * (margin + u) + half;
      StoreTransposed(_mm_loadu_ps(src), _mm_loadu_ps(src + Lanes), _mm_loadu_ps(src + 2 * Lanes),
                      _mm_loadu_ps(src + 3 * Lanes), out + half * part + u, part);
    }
  }
  for (; u < part; ++u)
    for (int s = 0; s < Lanes; ++s)
      if (s * part + u < n)
        out[s * part + u] = a[Lanes * (margin + u) + s];
  return true;
}

// Traces this long, and only these, go to the lanes: shorter ones would spend most of the work
// on the margins.
inline bool LaneLength(int n, int w) { return w > 0 && n >= 32 * (2 * w + 1); }

#endif

} // namespace

void Opening(const float* in, float* out, int n, int w)
{
  if (n <= 0)
    return;
#if defined(__SSE2__)
  if (LaneLength(n, w) && LaneFilter<PickMin, PickMax>(in, out, n, w))
    return;
#endif
  std::vector<float>& low = Floats(0, n);
  SlidingExtreme(in, low.data(), n, w, false);
  SlidingExtreme(low.data(), out, n, w, true);
}

void SlidingExtreme(const float* in, float* out, int n, int w, bool maximum)
{
  if (n <= 0)
    return;
  if (w <= 0) {
    std::copy(in, in + n, out);
    return;
  }
#if defined(__SSE2__)
  if (LaneLength(n, w) && (maximum ? LaneFilter<PickMax>(in, out, n, w) : LaneFilter<PickMin>(in, out, n, w)))
    return;
#endif
  if (maximum)
    Doubling<PickMax>(in, out, n, w, -std::numeric_limits<float>::infinity());
  else
    Doubling<PickMin>(in, out, n, w, std::numeric_limits<float>::infinity());
}

} // namespace signalscratch
