// KthSmallest.cpp: selection by buckets over the key range of ints and non-negative floats.
#include "core/KthSmallest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The key of a value as a signed int; keys order like the values (floats: see below).
inline std::int32_t Key(int x) { return x; }
inline std::int32_t Key(float x) { return std::bit_cast<std::int32_t>(x); }

// Smallest and largest key of v[0 .. n), n >= 1.
template <typename T>
void KeyRange(const T* v, int n, std::int32_t& lo, std::int32_t& hi)
{
  static_assert(sizeof(T) == sizeof(std::int32_t));
  int i = 0;
  std::int32_t a = Key(v[0]), b = a;
#if defined(__SSE2__)
  if (n >= 4) {
    __m128i mn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    __m128i mx = mn;
    for (i = 4; i + 4 <= n; i += 4) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
      const __m128i less = _mm_cmplt_epi32(x, mn), more = _mm_cmpgt_epi32(x, mx);
      mn = _mm_or_si128(_mm_and_si128(less, x), _mm_andnot_si128(less, mn));
      mx = _mm_or_si128(_mm_and_si128(more, x), _mm_andnot_si128(more, mx));
    }
    alignas(16) std::int32_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), mn);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), mx);
    a = std::min({lanes[0], lanes[1], lanes[2], lanes[3]});
    b = std::max({lanes[4], lanes[5], lanes[6], lanes[7]});
  }
#endif
  for (; i < n; ++i) {
    a = std::min(a, Key(v[i]));
    b = std::max(b, Key(v[i]));
  }
  lo = a;
  hi = b;
}

// The k-th smallest of the last few candidates (n <= 24).
inline int Pick(int* v, int n, int k)
{
  std::nth_element(v, v + k, v + n);
  return v[k];
}

// For floats without NaN: the value with fewer than k + 1 values below it and more than k at or
// below it, counted four at a time; NaN fills the last group, as it is neither below nor at any
// value.
inline float Pick(float* v, int n, int k)
{
#if defined(__SSE2__)
  alignas(16) float c[28];
  std::copy(v, v + n, c);
  std::fill(c + n, c + 28, std::numeric_limits<float>::quiet_NaN());
  const int groups = (n + 3) / 4;
  for (int j = 0; j < n; ++j) {
    const __m128 x = _mm_set1_ps(c[j]);
    __m128i below = _mm_setzero_si128(), atOrBelow = _mm_setzero_si128();
    for (int g = 0; g < groups; ++g) {
      const __m128 y = _mm_load_ps(c + 4 * g);
      below = _mm_sub_epi32(below, _mm_castps_si128(_mm_cmplt_ps(y, x)));
      atOrBelow = _mm_sub_epi32(atOrBelow, _mm_castps_si128(_mm_cmple_ps(y, x)));
    }
    alignas(16) std::int32_t counts[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), below);
    _mm_store_si128(reinterpret_cast<__m128i*>(counts + 4), atOrBelow);
    const int less = (counts[0] + counts[1]) + (counts[2] + counts[3]);
    const int upTo = (counts[4] + counts[5]) + (counts[6] + counts[7]);
    if (less <= k && k < upTo)
      return c[j];
  }
#endif
  std::nth_element(v, v + k, v + n);
  return v[k];
}

// Each round spreads the candidates over 256 buckets of equal width between their smallest and
// largest key and keeps only the k-th smallest's bucket (compacting v in place and moving k into
// the kept ones). A trace's values bunch in a few of the byte ranges of their keys, so buckets
// fitted to the range need fewer rounds than fixed bytes. The survivors' range is below one
// bucket's width: every round shortens it by 8 bits. lo and hi hold the range of v on entry.
template <typename T>
T Select(T* v, int n, int k, std::int32_t lo, std::int32_t hi)
{
  while (n > 24) {
    if (lo == hi)
      return v[0];
    const auto base = static_cast<std::uint32_t>(lo);
    const int shift = std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint32_t>(hi) - base)) - 8);
    auto bucket = [&](T x) { return (static_cast<std::uint32_t>(Key(x)) - base) >> shift; };
    int count[256] = {};
    for (int i = 0; i < n; ++i)
      ++count[bucket(v[i])];
    unsigned digit = 0;
    while (k >= count[digit])
      k -= count[digit++];
    // Without a branch: a kept value moves the write position on, any other is overwritten.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      const T x = v[i];
      v[kept] = x;
      kept += bucket(x) == digit;
    }
    n = kept;
    if (n > 24)
      KeyRange(v, n, lo, hi);
  }
  return Pick(v, n, k);
}

} // namespace

int KthSmallest(int* v, int n, int k)
{
  std::int32_t lo = 0, hi = 0;
  if (n > 24)
    KeyRange(v, n, lo, hi);
  return Select(v, n, k, lo, hi);
}

float KthSmallest(float* v, int n, int k)
{
  // As signed ints, the bits of non-negative floats up to infinity order like the values; a
  // negative value or -0 has the sign bit set, a NaN lies above infinity. Such arrays go to
  // nth_element as a whole.
  if (n <= 0) {
    std::nth_element(v, v + k, v + n);
    return v[k];
  }
  // One pass for the range, the sign bits, NaNs and the sum (which only steers the buckets).
  float least = v[0], most = v[0], sum = 0.0f;
  bool plain = true;
  int i = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    __m128 mn = _mm_loadu_ps(v), mx = mn, bits = _mm_setzero_ps(), nan = _mm_setzero_ps(), total = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
      const __m128 x = _mm_loadu_ps(v + i);
      mn = _mm_min_ps(mn, x);
      mx = _mm_max_ps(mx, x);
      bits = _mm_or_ps(bits, x);
      nan = _mm_or_ps(nan, _mm_cmpunord_ps(x, x));
      total = _mm_add_ps(total, x);
    }
    alignas(16) float lanes[12];
    _mm_store_ps(lanes, mn);
    _mm_store_ps(lanes + 4, mx);
    _mm_store_ps(lanes + 8, total);
    least = std::min({lanes[0], lanes[1], lanes[2], lanes[3]});
    most = std::max({lanes[4], lanes[5], lanes[6], lanes[7]});
    sum = (lanes[8] + lanes[9]) + (lanes[10] + lanes[11]);
    plain = (_mm_movemask_ps(bits) | _mm_movemask_ps(nan)) == 0;
  }
#endif
  for (; i < n; ++i) {
    const float x = v[i];
    plain &= !std::signbit(x) && !std::isnan(x);
    least = std::min(least, x);
    most = std::max(most, x);
    sum += x;
  }
  if (!plain) {
    std::nth_element(v, v + k, v + n);
    return v[k];
  }
  std::int32_t lo = Key(least), hi = Key(most);
  // The first round takes buckets of equal width in value rather than in key: the absolute
  // differences of a trace start at 0, far below the rest in key, and crowd a few buckets of
  // their key range. The buckets end at three times the mean (fewer than a third of the values
  // lie beyond it), the last one taking everything above. min((x - lo) * scale, 255) never falls
  // as x rises, so equal values share a bucket and the buckets keep the order; a zero or
  // infinite width leaves it to the rounds by key.
  if (n > 24 && lo != hi) {
    const float low = std::bit_cast<float>(lo);
    const float cap = 3.0f * (sum / static_cast<float>(n));
    const float top = cap > low && cap < most ? cap : most;
    const float scale = 255.0f / (top - low);
    if (scale > 0.0f && scale < std::numeric_limits<float>::infinity()) {
      auto bucket = [&](float x) { return static_cast<int>(std::min((x - low) * scale, 255.0f)); };
      int count[256] = {};
      i = 0;
#if defined(__SSE2__)
      // Four buckets at a time, by the same single-precision steps as one at a time.
      const __m128 lows = _mm_set1_ps(low), scales = _mm_set1_ps(scale), last = _mm_set1_ps(255.0f);
      auto buckets = [&](__m128 x) {
        return _mm_cvttps_epi32(_mm_min_ps(_mm_mul_ps(_mm_sub_ps(x, lows), scales), last));
      };
      alignas(16) std::int32_t b[4];
      for (; i + 4 <= n; i += 4) {
        _mm_store_si128(reinterpret_cast<__m128i*>(b), buckets(_mm_loadu_ps(v + i)));
        ++count[b[0]];
        ++count[b[1]];
        ++count[b[2]];
        ++count[b[3]];
      }
#endif
      for (; i < n; ++i)
        ++count[bucket(v[i])];
      int digit = 0;
      while (k >= count[digit])
        k -= count[digit++];
      int kept = 0;
      i = 0;
#if defined(__SSE2__)
      // Every value is written and only the kept ones move the position on; the writes stay
      // at or below the four values already loaded.
      const __m128i digits = _mm_set1_epi32(digit);
      for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(v + i);
        const int keep = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(buckets(x), digits)));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, x);
        v[kept] = lanes[0];
        kept += keep & 1;
        v[kept] = lanes[1];
        kept += (keep >> 1) & 1;
        v[kept] = lanes[2];
        kept += (keep >> 2) & 1;
        v[kept] = lanes[3];
        kept += (keep >> 3) & 1;
      }
#endif
      for (; i < n; ++i) {
        const float x = v[i];
        v[kept] = x;
        kept += bucket(x) == digit;
      }
      n = kept;
      if (n > 24)
        KeyRange(v, n, lo, hi);
    }
  }
  return Select(v, n, k, lo, hi);
}
