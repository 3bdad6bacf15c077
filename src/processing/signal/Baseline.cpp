// Baseline.cpp - baseline estimation and subtraction for one trace.
#include "processing/signal/SignalLib.h"
#include "processing/signal/Scratch.h"

#include <algorithm>
#include <bit>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Clips the arguments to a usable segment [start, n) and window; false when there is nothing
// to do.
bool Segment(const float* trace, int n, int& start, int& window, int span)
{
  if (trace == nullptr || n <= 0)
    return false;
  start = std::max(start, 0);
  if (n - start < 3)
    return false;
  if (span > 0)
    window = std::min(window, span);
  window = std::clamp(window, 1, (n - start - 1) / 2);
  return true;
}

#if defined(__SSE2__)

// Subtracts from xa and xb the moving means of ina and inb of half-width w over m points
// (window clipped at the ends), by prefix sums; xb may be scratch when only one trace is wanted.
// The two traces share each instruction, one per lane: every lane does what one trace alone
// would (the same sums in the same order), but the chain of additions that bounds the loop now
// serves two traces. The ends and the middle run apart so that the middle needs no clipping. The
// prefix sums live in a ring: a step reaches back at most 2w + 2 sums.
void SubtractMovingMeans(const float* ina, const float* inb, float* xa, float* xb, int m, int w)
{
  static std::vector<double> ring;
  const auto size = std::bit_ceil(static_cast<unsigned>(2 * w + 3));
  if (ring.size() < 2 * size)
    ring.resize(2 * size);
  const int mask = static_cast<int>(size) - 1;
  double* const sums = ring.data();
  auto load = [&](int j) { return _mm_loadu_pd(sums + 2 * (j & mask)); };
  auto save = [&](int j, __m128d v) { _mm_storeu_pd(sums + 2 * (j & mask), v); };
  auto point = [&](int i) { return _mm_set_pd(inb[i], ina[i]); };
  auto subtract = [&](int i, __m128d mean) {
    alignas(16) float f[4];
    _mm_store_ps(f, _mm_cvtpd_ps(mean));
    xa[i] -= f[0];
    xb[i] -= f[1];
  };

  const int headEnd = std::min(w, m);
  const int tailStart = std::max(headEnd, m - w);
  // The head reads sums up to index min(m, headEnd + w); the middle adds one per point.
  const int ahead = std::min(m, headEnd + w);
  __m128d run = _mm_setzero_pd();
  save(0, run);
  for (int i = 0; i < ahead; ++i) {
    run = _mm_add_pd(run, point(i));
    save(i + 1, run);
  }
  auto clipped = [&](int i) {
    const int lo = std::max(0, i - w), hi = std::min(m - 1, i + w);
    subtract(i, _mm_div_pd(_mm_sub_pd(load(hi + 1), load(lo)), _mm_set1_pd(hi - lo + 1)));
  };
  for (int i = 0; i < headEnd; ++i)
    clipped(i);
  // A middle exists only when m > 2w, and then its first point needs sum 2w + 1, one past ahead.
  const __m128d count = _mm_set1_pd(2 * w + 1);
  int i = headEnd;
  // Two points of both traces per step: their floats go in and out four at a time.
  auto pair = [](const float* p) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); };
  for (; i + 2 <= tailStart; i += 2) {
    const __m128 both = _mm_unpacklo_ps(pair(ina + i + w), pair(inb + i + w)); // a0 b0 a1 b1
    const __m128d first = _mm_add_pd(run, _mm_cvtps_pd(both));
    run = _mm_add_pd(first, _mm_cvtps_pd(_mm_movehl_ps(both, both)));
    save(i + w + 1, first);
    save(i + w + 2, run);
    const __m128 means0 = _mm_cvtpd_ps(_mm_div_pd(_mm_sub_pd(first, load(i - w)), count));
    const __m128 means1 = _mm_cvtpd_ps(_mm_div_pd(_mm_sub_pd(run, load(i - w + 1)), count));
    __m128 means = _mm_movelh_ps(means0, means1); // a0 b0 a1 b1
    means = _mm_shuffle_ps(means, means, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128 x = _mm_sub_ps(_mm_movelh_ps(pair(xa + i), pair(xb + i)), means);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(xa + i), _mm_castps_si128(x));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(xb + i), _mm_castps_si128(_mm_movehl_ps(x, x)));
  }
  for (; i < tailStart; ++i) {
    run = _mm_add_pd(run, point(i + w));
    save(i + w + 1, run);
    subtract(i, _mm_div_pd(_mm_sub_pd(run, load(i - w)), count));
  }
  for (int k = std::max(ahead, tailStart + w); k < m; ++k) {
    run = _mm_add_pd(run, point(k));
    save(k + 1, run);
  }
  for (int k = tailStart; k < m; ++k)
    clipped(k);
}

#else

// Subtracts from x the moving mean of `in` of half-width w over m points (window clipped at the
// ends), by prefix sums. The ends and the middle run apart so that the middle needs no clipping.
void SubtractMovingMean(const float* in, float* x, int m, int w, double* prefix)
{
  const int headEnd = std::min(w, m);
  const int tailStart = std::max(headEnd, m - w);
  // The head reads sums up to index min(m, headEnd + w); the middle adds one per point.
  const int ahead = std::min(m, headEnd + w);
  double run = 0.0;
  prefix[0] = run;
  for (int i = 0; i < ahead; ++i)
    prefix[i + 1] = run = run + in[i];
  auto clipped = [&](int i) {
    const int lo = std::max(0, i - w), hi = std::min(m - 1, i + w);
    x[i] -= static_cast<float>((prefix[hi + 1] - prefix[lo]) / (hi - lo + 1));
  };
  for (int i = 0; i < headEnd; ++i)
    clipped(i);
  const double count = 2 * w + 1;
  for (int i = headEnd; i < tailStart; ++i) {
    prefix[i + w + 1] = run = run + in[i + w];
    x[i] -= static_cast<float>((run - prefix[i - w]) / count);
  }
  for (int k = std::max(ahead, tailStart + w); k < m; ++k)
    prefix[k + 1] = run = run + in[k];
  for (int k = tailStart; k < m; ++k)
    clipped(k);
}

#endif

// The opening and moving-mean subtraction of DUDaze_BaseLine for the m points of xa and, when
// xb is not null, of xb (same length and window).
void SubtractOpenedMeans(float* xa, float* xb, int m, int window)
{
  float* openA = signalscratch::Floats(1, m).data();
  signalscratch::Opening(xa, openA, m, window);
  float* openB = openA;
  if (xb != nullptr) {
    openB = signalscratch::Floats(2, m).data();
    signalscratch::Opening(xb, openB, m, window);
  }
#if defined(__SSE2__)
  // A lone trace pairs with itself and writes its second lane into scratch (the opening is done
  // with slot 0 by now).
  SubtractMovingMeans(openA, openB, xa, xb != nullptr ? xb : signalscratch::Floats(0, m).data(), m, window);
#else
  static std::vector<double> prefix;
  if (static_cast<int>(prefix.size()) < m + 1)
    prefix.resize(static_cast<std::size_t>(m) + 1);
  SubtractMovingMean(openA, xa, m, window, prefix.data());
  if (xb != nullptr)
    SubtractMovingMean(openB, xb, m, window, prefix.data());
#endif
}

} // namespace

// Morphological opening (sliding minimum, then sliding maximum, of half-width window) gives the
// lower envelope of the trace with every feature narrower than the window removed: peaks go,
// offsets and slow drift stay. A moving mean of the same width then smooths its steps. The
// opening is idempotent, so a second or third pass changes the trace only by noise.
int DUDaze_BaseLine(float* trace, int n, int start, int window, int span)
{
  try {
    if (!Segment(trace, n, start, window, span))
      return 0;
    SubtractOpenedMeans(trace + start, nullptr, n - start, window);
    return 1;
  } catch (...) {
    return 0;
  }
}

// Two traces at a time: each comes out as DUDaze_BaseLine alone leaves it. A pair that fails
// (no memory) leaves both traces as they were and goes again one trace at a time, so a failure
// costs no more traces than one call per trace would.
int DUDaze_BaseLineRows(float** rows, int count, int n, int start, int window, int span)
{
  if (rows == nullptr || count <= 0)
    return 0;
  const float* const* first = std::find_if(rows, rows + count, [](const float* r) { return r != nullptr; });
  if (first == rows + count || !Segment(*first, n, start, window, span))
    return 0;
  const int m = n - start;
  auto run = [&](float* a, float* b) {
    try {
      SubtractOpenedMeans(a + start, b != nullptr ? b + start : nullptr, m, window);
      return true;
    } catch (...) {
      return false;
    }
  };
  int done = 0;
  float* waiting = nullptr;
  for (int d = 0; d < count; ++d) {
    if (rows[d] == nullptr)
      continue;
    if (waiting == nullptr) {
      waiting = rows[d];
      continue;
    }
    if (run(waiting, rows[d]))
      done += 2;
    else
      done += static_cast<int>(run(waiting, nullptr)) + static_cast<int>(run(rows[d], nullptr));
    waiting = nullptr;
  }
  if (waiting != nullptr)
    done += static_cast<int>(run(waiting, nullptr));
  return done;
}

// SNIP clipping (Ryan et al.): every point is replaced by the mean of its neighbours at
// distance p when that is lower, for p from window down to 1. It follows curved backgrounds
// (the rising shoulder after the primer peak) more closely than the opening and leaves peaks
// narrower than 2 x window out. Clipping an already flat trace changes nothing.
int DUDaze_BaseLineE(float* trace, int n, int start, int window, int span)
{
  try {
    if (!Segment(trace, n, start, window, span))
      return 0;
    const int m = n - start;
    float* x = trace + start;
    float* v = signalscratch::Floats(0, m).data();
    float* u = signalscratch::Floats(1, m).data();
    // A light opening first takes out the noise maxima, so the clipping settles on the
    // noise floor rather than below its minima.
    signalscratch::SlidingExtreme(x, u, m, 2, false);
    signalscratch::SlidingExtreme(u, v, m, 2, true);
    // Each pass reads one buffer and writes the other; the ends (closer than p to an edge)
    // carry over unchanged.
    float* from = v;
    float* to = u;
    for (int p = window; p >= 1; --p) {
      const int hi = std::max(p, m - p);
      std::copy(from, from + p, to);
      std::copy(from + hi, from + m, to + hi);
      for (int i = p; i < hi; ++i)
        to[i] = std::min(from[i], 0.5f * (from[i - p] + from[i + p]));
      std::swap(from, to);
    }
    for (int i = 0; i < m; ++i)
      x[i] -= from[i];
    return 1;
  } catch (...) {
    return 0;
  }
}
