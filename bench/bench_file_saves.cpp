// bench_file_saves.cpp: N saves into one folder, each of a file of its own, as an import of N
// panels makes them: a save that listed its folder for leftovers made the N saves cost N x N.
// The argument is N; each run starts in a new folder (the first save there lists it).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/FileIO.h"

namespace {

void BM_SaveEveryFileOfAFolder(benchmark::State& state) {
  const int files = int(state.range(0));
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("allotrace_bench_file_saves_" + std::to_string(::getpid()));
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path dir = base / std::to_string(run++);
    std::filesystem::create_directories(dir);
    state.ResumeTiming();
    std::string error;
    for (int i = 0; i < files; ++i)
      if (!FileIO::WriteAtomically((dir / ("KVPanel_P" + std::to_string(i) + ".xml")).string(),
                                   std::string_view("<Panel/>"), error))
        state.SkipWithError(error.c_str());
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(base);
  state.SetItemsProcessed(int64_t(state.iterations()) * files);
}
BENCHMARK(BM_SaveEveryFileOfAFolder)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
