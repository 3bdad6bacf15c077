// Spikes.cpp - removal of one- to three-point spikes (electrical noise, dust, air bubbles).
#include "core/KthSmallest.h"
#include "processing/signal/SignalLib.h"
#include "processing/signal/Scratch.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int MaxSpikeWidth = 3;
constexpr int NoiseBlock = 256;
// A spike stands this many noise units above its surroundings...
constexpr float SpikeNoiseFactor = 8.0f;
// ...and rises at least this many times more steeply than the trace beside it; the flanks of a
// real peak (6 or more scans wide) rise as steeply as its top, so they never pass.
constexpr float SpikeSteepness = 4.0f;
// 16-bit readings: differences below one count are no noise measure.
constexpr float NoiseFloor = 1.0f;

// Robust noise per block: the median absolute first difference, scaled to a standard deviation
// of the values (differences have sqrt(2) times the spread; MAD x 1.4826 for normal noise).
void BlockNoise(const float* x, int n, float* noise, float* work)
{
  for (int b = 0; b * NoiseBlock < n; ++b) {
    const int lo = b * NoiseBlock, hi = std::min(n - 1, lo + NoiseBlock);
    const int m = std::max(0, hi - lo);
    int j = 0;
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    for (; j + 4 <= m; j += 4) {
      const __m128 step = _mm_sub_ps(_mm_loadu_ps(x + lo + j + 1), _mm_loadu_ps(x + lo + j));
      _mm_storeu_ps(work + j, _mm_and_ps(step, magnitude));
    }
#endif
    for (; j < m; ++j)
      work[j] = std::fabs(x[lo + j + 1] - x[lo + j]);
    float sigma = NoiseFloor;
    if (m > 0) {
      sigma = std::max(NoiseFloor, KthSmallest(work, m, m / 2) * 1.4826f / 1.41421356f);
    }
    noise[b] = sigma;
  }
}

// The first i in [from, end) whose point stands more than four noise units above the one
// before it (or whose step is not a number), else end: the test that opens the spike search,
// four points at a time.
int NextRise(const float* data, int from, int end, const float* noise)
{
  int i = from;
  while (i < end) {
    const int block = i / NoiseBlock;
    const int blockEnd = std::min(end, (block + 1) * NoiseBlock);
    const float limit = 4.0f * noise[block];
#if defined(__SSE2__)
    const __m128 limits = _mm_set1_ps(limit);
    for (; i + 4 <= blockEnd; i += 4) {
      const __m128 rise = _mm_sub_ps(_mm_loadu_ps(data + i), _mm_loadu_ps(data + i - 1));
      const int above = _mm_movemask_ps(_mm_cmpnle_ps(rise, limits));
      if (above != 0)
        return i + std::countr_zero(static_cast<unsigned>(above));
    }
#endif
    for (; i < blockEnd; ++i)
      if (!(data[i] - data[i - 1] <= limit))
        return i;
  }
  return end;
}

} // namespace

// A run of at most three points is a spike when it stands far above both the point before and
// the point after it (measured against the local noise) and the trace around it is flat compared
// with that jump. Spikes are replaced by the straight line between their two neighbours.
int KVRemoveSpike(float* data, int n)
{
  try {
    if (data == nullptr || n < 5)
      return 0;
    const int blocks = (n + NoiseBlock - 1) / NoiseBlock;
    float* noise = signalscratch::Floats(3, blocks).data();
    float* work = signalscratch::Floats(4, NoiseBlock).data();
    BlockNoise(data, n, noise, work);
    int removed = 0;
    for (int i = 2; i < n - 2; ++i) {
      // A spike's first point stands well above the point before it (the edge test below).
      i = NextRise(data, i, n - 2, noise);
      if (i >= n - 2)
        break;
      for (int w = 1; w <= MaxSpikeWidth && i + w + 1 < n; ++w) {
        const int j = i + w; // first point after the run
        const float left = data[i - 1], right = data[j];
        float top = data[i];
        for (int k = i + 1; k < j; ++k)
          top = std::max(top, data[k]);
        const float jump = top - std::max(left, right);
        const float sigma = noise[i / NoiseBlock];
        if (jump <= SpikeNoiseFactor * sigma)
          continue;
        const float slope = std::max({std::fabs(left - data[i - 2]), std::fabs(right - data[j + 1]), sigma});
        if (jump <= SpikeSteepness * slope)
          continue;
        // Both ends of the run must stand clear of the neighbours too, or the run has taken in
        // a noise point beside a narrower spike.
        const float edge = std::max(4.0f * sigma, 0.2f * jump);
        const float level = std::max(left, right);
        if (data[i] - level <= edge || data[j - 1] - level <= edge)
          continue;
        for (int k = i; k < j; ++k)
          data[k] = left + (right - left) * static_cast<float>(k - i + 1) / static_cast<float>(w + 1);
        ++removed;
        i = j - 1;
        break;
      }
    }
    return removed;
  } catch (...) {
    return 0;
  }
}
