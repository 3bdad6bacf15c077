// bench_byte_reader.cpp: checked big-endian reads over a 1 MiB buffer of 16-bit trace points.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/ClByteReader.h"

static void BM_ReadBigEndianU16(benchmark::State& state) {
  std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    ClByteReader r(bytes.data(), bytes.size(), En_ByteOrder::Big);
    uint32_t sum = 0;
    while (r.Remaining() >= 2) sum += r.U16();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadBigEndianU16)->Arg(1 << 20);
