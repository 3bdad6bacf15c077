// bench_signal.cpp: the raw-signal correction of one sample (five dyes, 10,000 scans by default).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "processing/peaks/TracePeaks.h"
#include "processing/signal/SignalLib.h"

namespace {

// Five dye rows: offset, drift, a few hundred peaks, 5 % overlap from dye 0 into dye 1, noise.
std::vector<std::vector<float>> MakeSample(int scans)
{
  std::mt19937 rng(42);
  std::normal_distribution<float> noise(0.0f, 6.0f);
  std::vector<std::vector<float>> rows(5, std::vector<float>(static_cast<size_t>(scans)));
  for (int d = 0; d < 5; ++d)
    for (int i = 0; i < scans; ++i) {
      float v = 200.0f + 0.02f * i + noise(rng);
      const int phase = (i + 37 * d) % 180;
      v += 1500.0f * std::exp(-0.5f * (phase - 90) * (phase - 90) / 9.0f);
      rows[d][i] = v;
    }
  for (int i = 0; i < scans; ++i)
    rows[1][i] += 0.05f * rows[0][i];
  return rows;
}

// The default processing order: baseline, spikes, smoothing, baseline, pull-up refinement.
void Correct(std::vector<std::vector<float>>& rows, bool enhanced)
{
  const int n = static_cast<int>(rows[0].size());
  auto baseline = enhanced ? DUDaze_BaseLineE : DUDaze_BaseLine;
  for (auto& r : rows)
    baseline(r.data(), n, 0, 30, 1000);
  for (auto& r : rows)
    KVRemoveSpike(r.data(), n);
  std::vector<float> zeros(static_cast<size_t>(n), 0.0f);
  Smooth_FastFFT(n, rows[0].data(), rows[1].data(), 0.75f, 1.0f, 2);
  Smooth_FastFFT(n, rows[2].data(), rows[3].data(), 0.75f, 1.0f, 2);
  Smooth_FastFFT(n, rows[4].data(), zeros.data(), 0.75f, 1.0f, 2);
  for (auto& r : rows)
    baseline(r.data(), n, 0, 30, 1000);
  float* ptrs[5];
  for (int d = 0; d < 5; ++d)
    ptrs[d] = rows[d].data();
  DUDaze_RefineMatrix(ptrs, 5, n, 0, 10, 10, true);
}

void BM_RawCorrection(benchmark::State& state)
{
  const auto sample = MakeSample(static_cast<int>(state.range(0)));
  const bool enhanced = state.range(1) != 0;
  auto rows = sample;
  for (auto _ : state) {
    state.PauseTiming();
    rows = sample;
    state.ResumeTiming();
    Correct(rows, enhanced);
    benchmark::DoNotOptimize(rows[4].data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_RawCorrection)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_SmoothPair(benchmark::State& state)
{
  auto rows = MakeSample(static_cast<int>(state.range(0)));
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    FFTSmooth(n, rows[0].data(), rows[1].data(), 0.8f, 2);
    benchmark::DoNotOptimize(rows[0].data());
  }
  state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_SmoothPair)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Standard-dye peak detection on a long noisy trace whose noise stands above the apex threshold
// (tens of thousands of apexes to score).
void BM_DetectTracePeaks(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0.0f, 25.0f);
  std::vector<int> trace(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int phase = i % 400;
    trace[i] = static_cast<int>(100.0f + noise(rng) + 2000.0f * std::exp(-0.5f * (phase - 200) * (phase - 200) / 9.0f));
  }
  std::vector<int> positions, heights;
  for (auto _ : state) {
    DetectTracePeaks(trace, 0, n, positions, heights, 16, nullptr);
    benchmark::DoNotOptimize(positions.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DetectTracePeaks)->Arg(10000)->Arg(72000)->Unit(benchmark::kMillisecond);

} // namespace
