// bench_first_touch.cpp: what the machine charges for memory a process writes for the first time,
// for as many bytes as a processed 96-sample plate keeps (about 48 MB). It is the floor under the
// plate's first pass: no change in the engine can make those pages cheaper than this.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstddef>

namespace {

constexpr size_t kPlateBytes = size_t(48) << 20;
constexpr size_t kPage = 4096;

void* Map(int extraFlags) {
  void* p = ::mmap(nullptr, kPlateBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | extraFlags, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void Touch(void* p) {
  auto* bytes = static_cast<volatile char*>(p);
  for (size_t i = 0; i < kPlateBytes; i += kPage) bytes[i] = 1;
}

// Maps, writes one byte per page and unmaps the plate's bytes, once per iteration.
void MapAndTouch(benchmark::State& state, int mapFlags, bool hugePages) {
  for (auto _ : state) {
    void* p = Map(mapFlags);
    if (!p) {
      state.SkipWithError("mmap failed");
      return;
    }
    if (hugePages) (void)::madvise(p, kPlateBytes, MADV_HUGEPAGE);
    Touch(p);
    ::munmap(p, kPlateBytes);
  }
}

// One fault per 4 KB page, as the engine's buffers are first written.
void BM_TouchEveryPage(benchmark::State& state) { MapAndTouch(state, 0, false); }
BENCHMARK(BM_TouchEveryPage)->Unit(benchmark::kMillisecond)->Iterations(8);

// All pages backed in one call: no fault per page is left.
void BM_PopulateInOneCall(benchmark::State& state) { MapAndTouch(state, MAP_POPULATE, false); }
BENCHMARK(BM_PopulateInOneCall)->Unit(benchmark::kMillisecond)->Iterations(8);

// 2 MB pages where the kernel grants them.
void BM_TouchHugePages(benchmark::State& state) { MapAndTouch(state, 0, true); }
BENCHMARK(BM_TouchHugePages)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
