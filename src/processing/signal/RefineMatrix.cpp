// RefineMatrix.cpp - removal of residual colour overlap (pull-up) between dye rows.
#include "processing/signal/SignalLib.h"
#include "processing/signal/RobustStats.h"
#include "processing/signal/Scratch.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int MaxDyes = 8;
constexpr int MinApexes = 3;           // a median of fewer ratios is no estimate
constexpr float MinApexHeight = 50.0f; // above the noise of any instrument
constexpr float MinApexShare = 0.1f;   // of the dye's tallest apex
constexpr float SaturatedLevel = 30000.0f; // clipped tops do not scale linearly
constexpr float RawCap = 0.5f;         // raw data: more than 50 % overlap is no pull-up
constexpr float Negligible = 0.002f;

#if defined(__SSE2__)
// The unmixing of four scans at a time from scan i on, for D dyes (a count the compiler knows, so
// the loops over dyes unroll): each output row summed over the dyes in dye order, from zero, as
// one scan at a time would; all dyes read before any is written back. Returns the first scan
// left for one at a time.
template <int D>
int UnmixFours(float** rows, int i, int n, const float (&u)[MaxDyes][MaxDyes])
{
  __m128 coef[D][D];
  for (int e = 0; e < D; ++e)
    for (int d = 0; d < D; ++d)
      coef[e][d] = _mm_set1_ps(u[e][d]);
  for (; i + 4 <= n; i += 4) {
    __m128 in[D];
    for (int d = 0; d < D; ++d)
      in[d] = _mm_loadu_ps(rows[d] + i);
    __m128 out[D];
    for (int e = 0; e < D; ++e) {
      __m128 sum = _mm_setzero_ps();
      for (int d = 0; d < D; ++d)
        sum = _mm_add_ps(sum, _mm_mul_ps(coef[e][d], in[d]));
      out[e] = sum;
    }
    for (int e = 0; e < D; ++e)
      _mm_storeu_ps(rows[e] + i, out[e]);
  }
  return i;
}
#endif

} // namespace

// Pull-up is the share of one dye's light that shows in another dye's channel. At strong,
// isolated apexes of dye d where d is the brightest dye, every other dye e shows its excess over
// its own level beside the apex; the median of excess / height over those apexes estimates the
// overlap r(d -> e), robust against the few apexes where e has a real peak at the same scan.
// The observed rows are then the true rows times (I + R); multiplying every scan by the inverse
// takes the overlap out. Data that went through the instrument's colour matrix only keeps small
// residual errors, so its ratios are capped at maxPercent (either sign).
int DUDaze_RefineMatrix(float** rows, int dyes, int n, int start, int window, int maxPercent,
                        bool precorrected)
{
  try {
    if (rows == nullptr || dyes < 2 || dyes > MaxDyes || n <= 0)
      return 0;
    for (int d = 0; d < dyes; ++d)
      if (rows[d] == nullptr)
        return 0;
    start = std::max(start, 0);
    window = std::max(window, 2);
    if (n - start < 4 * window + 1)
      return 0;
    const float cap = precorrected ? std::clamp(maxPercent, 0, 100) * 0.01f : RawCap;
    const float plausible = std::min(3.0f * cap, 2.0f * RawCap);

    const int m = n - start;
    float* localMax = signalscratch::Floats(0, m).data();
    static std::array<std::vector<float>, MaxDyes * MaxDyes> ratios;
    for (auto& r : ratios)
      r.clear();

    // The apexes of a dye, found in one pass over the trace: the tallest one must be known
    // before any of them is judged.
    static std::vector<int> apexes;
    for (int d = 0; d < dyes; ++d) {
      const float* x = rows[d] + start;
      signalscratch::SlidingExtreme(x, localMax, m, 2 * window, true);
      float tallest = 0.0f;
      apexes.clear();
      auto apex = [&](int i) __attribute__((always_inline)) {
        tallest = std::max(tallest, x[i] - 0.5f * (x[i - window] + x[i + window]));
        apexes.push_back(i);
      };
      int i = window;
#if defined(__SSE2__)
      // Four scans tested at once; an apex is rare, and they are taken in scan order.
      for (; i + 4 <= m - window; i += 4) {
        const __m128 v = _mm_loadu_ps(x + i);
        const __m128 top = _mm_and_ps(_mm_cmpeq_ps(v, _mm_loadu_ps(localMax + i)),
                                      _mm_cmpgt_ps(v, _mm_loadu_ps(x + i - 1)));
        for (int bits = _mm_movemask_ps(top); bits != 0; bits &= bits - 1)
          apex(i + __builtin_ctz(static_cast<unsigned>(bits)));
      }
#endif
      for (; i < m - window; ++i)
        if (x[i] == localMax[i] && x[i] > x[i - 1])
          apex(i);
      for (const int i : apexes) {
        if (x[i] >= SaturatedLevel)
          continue;
        const float height = x[i] - 0.5f * (x[i - window] + x[i + window]);
        if (height < MinApexHeight || height < MinApexShare * tallest)
          continue;
        bool brightest = true;
        for (int e = 0; e < dyes && brightest; ++e)
          brightest = e == d || rows[e][start + i] < x[i];
        if (!brightest)
          continue;
        for (int e = 0; e < dyes; ++e) {
          if (e == d)
            continue;
          const float* y = rows[e] + start;
          const float ratio = (y[i] - 0.5f * (y[i - window] + y[i + window])) / height;
          // Far beyond any believable overlap: a real peak of dye e at the same scan (or a
          // neighbour's flank); it says nothing about the overlap.
          if (std::fabs(ratio) <= plausible)
            ratios[static_cast<std::size_t>(d * MaxDyes + e)].push_back(ratio);
        }
      }
    }

    Eigen::MatrixXf mix = Eigen::MatrixXf::Identity(dyes, dyes);
    bool any = false;
    for (int d = 0; d < dyes; ++d)
      for (int e = 0; e < dyes; ++e) {
        std::vector<float>& r = ratios[static_cast<std::size_t>(d * MaxDyes + e)];
        if (e == d || static_cast<int>(r.size()) < MinApexes)
          continue;
        float ratio = Median(r);
        // Only an overlap that stands out of the scatter of the single ratios is taken out;
        // a weak dye or a busy trace gives ratios all over the place and no correction.
        const float noise = 1.4826f * MedianAbsoluteDeviation(r, ratio) / std::sqrt(static_cast<float>(r.size()));
        ratio = std::clamp(ratio, precorrected ? -cap : 0.0f, cap);
        if (!std::isfinite(ratio) || std::fabs(ratio) < Negligible || std::fabs(ratio) < 2.0f * noise)
          continue;
        mix(e, d) = ratio;
        any = true;
      }
    if (!any)
      return 0;
    Eigen::FullPivLU<Eigen::MatrixXf> lu(mix);
    if (!lu.isInvertible())
      return 0;
    const Eigen::MatrixXf unmix = lu.inverse();
    if (!unmix.allFinite())
      return 0;

    // Each output row is summed over the dyes in dye order, from zero, as one scan at a time
    // would; four scans go at once, all dyes read before any is written back.
    float u[MaxDyes][MaxDyes];
    for (int e = 0; e < dyes; ++e)
      for (int d = 0; d < dyes; ++d)
        u[e][d] = unmix(e, d);
    int i = start;
#if defined(__SSE2__)
    switch (dyes) {
      case 2: i = UnmixFours<2>(rows, i, n, u); break;
      case 3: i = UnmixFours<3>(rows, i, n, u); break;
      case 4: i = UnmixFours<4>(rows, i, n, u); break;
      case 5: i = UnmixFours<5>(rows, i, n, u); break;
      case 6: i = UnmixFours<6>(rows, i, n, u); break;
      case 7: i = UnmixFours<7>(rows, i, n, u); break;
      default: i = UnmixFours<8>(rows, i, n, u); break;
    }
#endif
    for (; i < n; ++i) {
      float in[MaxDyes], out[MaxDyes];
      for (int d = 0; d < dyes; ++d)
        in[d] = rows[d][i];
      for (int e = 0; e < dyes; ++e) {
        float sum = 0.0f;
        for (int d = 0; d < dyes; ++d)
          sum += u[e][d] * in[d];
        out[e] = sum;
      }
      for (int e = 0; e < dyes; ++e)
        rows[e][i] = out[e];
    }
    return 1;
  } catch (...) {
    return 0;
  }
}
