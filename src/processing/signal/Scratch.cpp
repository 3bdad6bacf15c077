// Scratch.cpp - reusable work buffers and the sliding minimum / maximum.
#include "processing/signal/Scratch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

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
  static float One(float a, float b) { return b < a ? b : a; }
#if defined(__SSE2__)
  static __m128 Four(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
#endif
};
struct PickMax {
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

} // namespace

void SlidingExtreme(const float* in, float* out, int n, int w, bool maximum)
{
  if (n <= 0)
    return;
  if (w <= 0) {
    std::copy(in, in + n, out);
    return;
  }
  if (maximum)
    Doubling<PickMax>(in, out, n, w, -std::numeric_limits<float>::infinity());
  else
    Doubling<PickMin>(in, out, n, w, std::numeric_limits<float>::infinity());
}

} // namespace signalscratch
