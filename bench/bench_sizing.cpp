// bench_sizing.cpp: raw correction plus size call of one real five-dye sample (3100 run,
// 13,450 scans, GS500 LIZ), from the raw traces to the traces on tenths of a base pair.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "panels/ClSizeManager.h"
#include "panels/ClSizeStandard.h"
#include "processing/data/ClSizeData.h"
#include "processing/signal/SignalLib.h"
#include "processing/sizing/SizeResample.h"
#include "tracefiles/Abidata.h"

namespace {

constexpr int kStandardDye = 4;

struct Input {
  ClMatrix<float> raw;
  ClSizeStandard standard;
  bool ok = false;
};

Input LoadInput() {
  Input in;
  abif::St_ABIInfo info;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = &in.raw;
  St_ABIReadOptions options;
  const std::string file = std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/MIX05case2_victim.fsa";
  const std::string standard = std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ.xml";
  in.ok = ReadAbiDirectory(file, targets, options) && in.standard.LoadFromFile(standard) == 1;
  // The sizing quality holds the match to the other shipped standards, as the program does once
  // it has loaded its libraries.
  in.ok = in.ok && ClSizeManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, AppFolders::DataHome()) > 1;
  return in;
}

// The default run: range from the standard dye, baseline, spikes, smoothing, baseline, colour
// overlap, then the size call.
bool CorrectAndSize(const Input& in, uint8_t method, ClSizeData& stage) {
  *stage.Data.GetMatrix() = in.raw;
  stage.DetectValidDataRange(kStandardDye, &in.standard);
  const int n = stage.Data.GetColCount(), rows = stage.Data.GetRowCount();
  for (int r = 0; r < rows; ++r) DUDaze_BaseLine(stage.Data.GetRow(r), n, stage.StartScan, 30, 1000);
  for (int r = 0; r < rows; ++r)
    KVRemoveSpike(stage.Data.GetRow(r) + stage.StartScan, n - stage.StartScan);
  std::vector<float> zeros(static_cast<size_t>(n), 0.0f);
  for (int r = 0; r < rows; r += 2)
    Smooth_FastFFT(n, stage.Data.GetRow(r), r + 1 < rows ? stage.Data.GetRow(r + 1) : zeros.data(), 0.75f, 1.0f, 2);
  for (int r = 0; r < rows; ++r) DUDaze_BaseLine(stage.Data.GetRow(r), n, stage.StartScan, 30, 1000);
  DUDaze_RefineMatrix(stage.Data.GetRows(), rows, n, stage.StartScan, 10, 10, true);
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  return stage.CallSizes(in.standard, kStandardDye, method, points, score, raw, false);
}

void BM_CorrectAndSize(benchmark::State& state) {
  static const Input in = LoadInput();
  if (!in.ok) {
    state.SkipWithError("sample or size standard not readable");
    return;
  }
  const uint8_t method = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    ClSizeData stage;
    if (!CorrectAndSize(in, method, stage)) {
      state.SkipWithError("size call failed");
      return;
    }
    benchmark::DoNotOptimize(stage.Data.GetRow(0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(in.raw.ColCount()) * in.raw.RowCount());
}
// Arg: 0 Local Southern, 1 Cubic Spline. The median of the repetitions is the figure to read.
BENCHMARK(BM_CorrectAndSize)
    ->Arg(kSizeMethodLocalSouthern)
    ->Arg(kSizeMethodCubicSpline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
