// Baseline.cpp - baseline estimation and subtraction for one trace.
#include "processing/signal/SignalLib.h"
#include "processing/signal/Scratch.h"

#include <algorithm>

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

// Subtracts from x the moving mean of `in` of half-width w over m points (window clipped at the
// ends), by prefix sums. The ends and the middle run apart so that the middle needs no clipping.
// The middle extends the running sum in the loop that divides, two points at a time: the
// additions stay one chain in a register, the divisions go in pairs and run in its shadow.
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
  // A middle exists only when m > 2w, and then its first point needs sum 2w + 1, one past ahead.
  int i = headEnd;
#if defined(__SSE2__)
  const __m128d counts = _mm_set1_pd(count);
  for (; i + 2 <= tailStart; i += 2) {
    const double first = run + in[i + w];
    run = first + in[i + w + 1];
    prefix[i + w + 1] = first;
    prefix[i + w + 2] = run;
    const __m128d sums = _mm_sub_pd(_mm_set_pd(run, first), _mm_loadu_pd(prefix + i - w));
    float means[4];
    _mm_storeu_ps(means, _mm_cvtpd_ps(_mm_div_pd(sums, counts)));
    x[i] -= means[0];
    x[i + 1] -= means[1];
  }
#endif
  for (; i < tailStart; ++i) {
    prefix[i + w + 1] = run = run + in[i + w];
    x[i] -= static_cast<float>((run - prefix[i - w]) / count);
  }
  for (int k = std::max(ahead, tailStart + w); k < m; ++k)
    prefix[k + 1] = run = run + in[k];
  for (int k = tailStart; k < m; ++k)
    clipped(k);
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
    const int m = n - start;
    float* x = trace + start;
    float* open = signalscratch::Floats(1, m).data();
    static std::vector<double> prefix;
    if (static_cast<int>(prefix.size()) < m + 1)
      prefix.resize(static_cast<std::size_t>(m) + 1);
    signalscratch::Opening(x, open, m, window);
    SubtractMovingMean(open, x, m, window, prefix.data());
    return 1;
  } catch (...) {
    return 0;
  }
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
