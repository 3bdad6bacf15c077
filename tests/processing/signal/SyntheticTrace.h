// SyntheticTrace.h - Gaussian peaks, offsets, drift and noise for the signal and peak tests.
#pragma once

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace synthetic {

struct Peak {
  double centre, sigma, height;
};

inline void AddPeaks(std::vector<float>& trace, const std::vector<Peak>& peaks)
{
  for (const Peak& p : peaks)
    for (int i = 0; i < static_cast<int>(trace.size()); ++i) {
      const double d = (i - p.centre) / p.sigma;
      if (std::fabs(d) < 12.0)
        trace[i] += static_cast<float>(p.height * std::exp(-0.5 * d * d));
    }
}

inline void AddNoise(std::vector<float>& trace, double sigma, unsigned seed)
{
  std::mt19937 rng(seed);
  std::normal_distribution<double> normal(0.0, sigma);
  for (float& v : trace)
    v += static_cast<float>(normal(rng));
}

inline double StdDev(const std::vector<float>& v, int from, int to)
{
  double s = 0.0, s2 = 0.0;
  for (int i = from; i < to; ++i) {
    s += v[i];
    s2 += double(v[i]) * v[i];
  }
  const double n = to - from;
  return std::sqrt(std::max(0.0, s2 / n - (s / n) * (s / n)));
}

// Index of the largest value in [centre - reach, centre + reach].
inline int ApexNear(const std::vector<float>& v, int centre, int reach)
{
  int best = centre;
  for (int i = std::max(0, centre - reach); i <= std::min<int>(v.size() - 1, centre + reach); ++i)
    if (v[i] > v[best])
      best = i;
  return best;
}

// An integer trace of n values `level` with triangular peaks (apex, height, half-width), for the
// routines that work on truncated traces.
struct Tri {
  int apex, height, half;
};
inline std::vector<int> Triangles(int n, const std::vector<Tri>& peaks, int level = 0)
{
  std::vector<int> t(static_cast<std::size_t>(n), level);
  for (const Tri& p : peaks)
    for (int d = -p.half; d <= p.half; ++d)
      if (p.apex + d >= 0 && p.apex + d < n)
        t[p.apex + d] += p.height - p.height * std::abs(d) / p.half;
  return t;
}

} // namespace synthetic
