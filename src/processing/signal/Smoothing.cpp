// Smoothing.cpp - FFT low-pass of trace pairs with mirrored edges.
#include "processing/signal/SignalLib.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The transform length for n points: the trace plus a mirrored margin on each side (so the
// ends do not wrap into each other), rounded up to a length FFTW handles quickly (2^a 3^b 5^c).
constexpr int MirrorMargin = 64;

int FastLength(int minimum)
{
  int best = 1;
  while (best < minimum)
    best *= 2;
  for (int p5 = 1; p5 <= best; p5 *= 5)
    for (int p3 = p5; p3 <= best; p3 *= 3) {
      int v = p3;
      while (v < minimum)
        v *= 2;
      best = std::min(best, v);
    }
  return best;
}

// Plans and buffers for one transform length, kept for the whole run: the samples of a project
// come in a handful of lengths, so planning happens once per length. The program runs on one thread.
struct PlanSet {
  int length = 0;
  fftwf_complex* data = nullptr;  // length complex values (packed pair, in place)
  float* real = nullptr;          // length reals for the one-trace real transform
  fftwf_complex* half = nullptr;  // length / 2 + 1 complex values
  fftwf_plan forward = nullptr;   // complex, in place
  fftwf_plan backward = nullptr;
  fftwf_plan realForward = nullptr;
  fftwf_plan realBackward = nullptr;
  // The filter's gains times 1 / length for the last cut-off used (every bin of the complex
  // transform; the real one reads the first length / 2 + 1).
  float gainCutoff = -1.0f;
  std::vector<float> gains;
};

void Release(PlanSet& s)
{
  for (fftwf_plan p : {s.forward, s.backward, s.realForward, s.realBackward})
    if (p != nullptr)
      fftwf_destroy_plan(p);
  fftwf_free(s.data);
  fftwf_free(s.real);
  fftwf_free(s.half);
  s = PlanSet{};
}

// The complex (pair) or the real transforms of a set, made on first use: a run uses one kind,
// and the other would only hold memory.
bool MakeComplex(PlanSet& s)
{
  if (s.forward != nullptr)
    return true;
  s.data = fftwf_alloc_complex(static_cast<std::size_t>(s.length));
  if (s.data == nullptr)
    return false;
  s.forward = fftwf_plan_dft_1d(s.length, s.data, s.data, FFTW_FORWARD, FFTW_ESTIMATE);
  s.backward = fftwf_plan_dft_1d(s.length, s.data, s.data, FFTW_BACKWARD, FFTW_ESTIMATE);
  return s.forward != nullptr && s.backward != nullptr;
}

bool MakeReal(PlanSet& s)
{
  if (s.realForward != nullptr)
    return true;
  s.real = fftwf_alloc_real(static_cast<std::size_t>(s.length));
  s.half = fftwf_alloc_complex(static_cast<std::size_t>(s.length / 2 + 1));
  if (s.real == nullptr || s.half == nullptr)
    return false;
  s.realForward = fftwf_plan_dft_r2c_1d(s.length, s.real, s.half, FFTW_ESTIMATE);
  s.realBackward = fftwf_plan_dft_c2r_1d(s.length, s.half, s.real, FFTW_ESTIMATE);
  return s.realForward != nullptr && s.realBackward != nullptr;
}

PlanSet* PlansFor(int length, bool complex)
{
  // Enough for the lengths of a mixed plate; with fewer, the lengths evict each other and every
  // sample pays for planning again.
  constexpr int Slots = 16;
  static PlanSet slots[Slots];
  static int next = 0;
  PlanSet* found = nullptr;
  for (PlanSet& s : slots)
    if (s.length == length)
      found = &s;
  if (found == nullptr) {
    found = &slots[next];
    next = (next + 1) % Slots;
    Release(*found);
    found->length = length;
  }
  if (!(complex ? MakeComplex(*found) : MakeReal(*found))) {
    Release(*found);
    return nullptr;
  }
  return found;
}

// Index into the trace for position i of the extended signal: the margin before the trace
// mirrors its first points, the part after it its last points (without repeating the end).
inline int Mirror(int i, int n)
{
  if (n == 1)
    return 0;
  const int period = 2 * (n - 1);
  int k = (i - MirrorMargin) % period;
  if (k < 0)
    k += period;
  return k < n ? k : period - k;
}

// Gain of frequency bin k of length. Flat up to 0.8 fc, a raised-cosine roll-off to 1.2 fc: the
// soft edge keeps the ringing beside tall peaks small, the flat part keeps peak heights.
inline float Gain(int k, int length, float cutoff)
{
  const float f = static_cast<float>(std::min(k, length - k)) / static_cast<float>(length);
  const float lo = 0.8f * cutoff, hi = 1.2f * cutoff;
  if (f <= lo)
    return 1.0f;
  if (f >= hi)
    return 0.0f;
  return 0.5f * (1.0f + std::cos(3.14159265f * (f - lo) / (hi - lo)));
}

// Cut-off in cycles per scan: strength 0 keeps everything, 0.8 keeps up to 0.1 cycles per scan
// (peaks of the instruments are 8 or more scans wide and keep their height).
float Cutoff(float strength, float gain)
{
  const float s = std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 0.98f);
  const float g = std::isfinite(gain) && gain > 0.0f ? gain : 1.0f;
  return std::clamp(0.5f * (1.0f - s) * g, 0.005f, 0.6f);
}

// The gains for cutoff, worked out once per length and cut-off.
const float* GainsFor(PlanSet& s, float cutoff)
{
  if (s.gainCutoff != cutoff || static_cast<int>(s.gains.size()) != s.length) {
    const float scale = 1.0f / static_cast<float>(s.length);
    s.gains.resize(static_cast<std::size_t>(s.length));
    for (int k = 0; k < s.length; ++k)
      s.gains[static_cast<std::size_t>(k)] = Gain(k, s.length, cutoff) * scale;
    s.gainCutoff = cutoff;
  }
  return s.gains.data();
}

// The extended signal of n points into out (length values): the trace itself is copied, only
// the mirrored margins go through Mirror.
template <typename Store>
void Extend(int n, int length, Store store)
{
  const int inner = std::min(length, MirrorMargin + n);
  for (int i = 0; i < std::min(MirrorMargin, length); ++i)
    store(i, Mirror(i, n));
  for (int i = MirrorMargin; i < inner; ++i)
    store(i, i - MirrorMargin);
  for (int i = std::max(inner, MirrorMargin); i < length; ++i)
    store(i, Mirror(i, n));
}

// Plans for smoothing n points, or null when the arguments are unusable or FFTW has no memory.
PlanSet* Prepare(int n, const float* a, const float* b, bool complex)
{
  if (n < 8 || a == nullptr || b == nullptr)
    return nullptr;
  return PlansFor(FastLength(n + 2 * MirrorMargin), complex);
}

} // namespace

// Both traces go through one complex transform (a as the real part, b as the imaginary part):
// the filter is real and symmetric, so the two never mix, and one transform serves two dyes.
int FFTSmooth(int n, float* a, float* b, float strength, int)
{
  try {
    PlanSet* s = Prepare(n, a, b, true);
    if (s == nullptr)
      return 0;
    const int length = s->length;
    fftwf_complex* data = s->data;
    Extend(n, length, [&](int i, int k) {
      data[i][0] = a[k];
      data[i][1] = b[k];
    });
    fftwf_execute(s->forward);
    const float* gains = GainsFor(*s, Cutoff(strength, 1.0f));
    for (int k = 0; k < length; ++k) {
      const float g = gains[k];
      s->data[k][0] *= g;
      s->data[k][1] *= g;
    }
    fftwf_execute(s->backward);
    for (int i = 0; i < n; ++i) {
      a[i] = s->data[i + MirrorMargin][0];
      b[i] = s->data[i + MirrorMargin][1];
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// The same filter with one real transform per trace (half the spectrum each); gain stretches
// the cut-off. A second trace of all zeros (odd dye counts) costs nothing here.
int Smooth_FastFFT(int n, float* a, float* b, float strength, float gain, int)
{
  try {
    PlanSet* s = Prepare(n, a, b, false);
    if (s == nullptr)
      return 0;
    const int length = s->length;
    const float* gains = GainsFor(*s, Cutoff(strength, gain));
    for (float* trace : {a, b}) {
      if (std::all_of(trace, trace + n, [](float v) { return v == 0.0f; }))
        continue;
      float* real = s->real;
      // The trace itself goes over as one block; only the margins are mirrored point by point.
      const int inner = std::min(length, MirrorMargin + n);
      for (int i = 0; i < std::min(MirrorMargin, length); ++i)
        real[i] = trace[Mirror(i, n)];
      if (inner > MirrorMargin)
        std::copy(trace, trace + (inner - MirrorMargin), real + MirrorMargin);
      for (int i = std::max(inner, MirrorMargin); i < length; ++i)
        real[i] = trace[Mirror(i, n)];
      fftwf_execute(s->realForward);
      float* bins = &s->half[0][0];
      const int count = length / 2 + 1;
      int k = 0;
#if defined(__SSE2__)
      // Two bins (four floats) per step, each part times its bin's gain.
      for (; k + 2 <= count; k += 2) {
        const __m128 g = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gains + k)));
        _mm_storeu_ps(bins + 2 * k, _mm_mul_ps(_mm_loadu_ps(bins + 2 * k), _mm_unpacklo_ps(g, g)));
      }
#endif
      for (; k < count; ++k) {
        const float g = gains[k];
        bins[2 * k] *= g;
        bins[2 * k + 1] *= g;
      }
      fftwf_execute(s->realBackward);
      std::copy(s->real + MirrorMargin, s->real + MirrorMargin + n, trace);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}
