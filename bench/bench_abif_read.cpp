// bench_abif_read.cpp: full read (raw traces and information items) of every ABIF file in the
// shared data folder, beside the bare cost of reading the same file's bytes into memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ClFileSource.h"
#include "core/FileIO.h"
#include "model/ClSample.h"
#include "tracefiles/Abidata.h"

namespace {

using Clock = std::chrono::steady_clock;

// The bare read into a buffer that starts on a page, kept from iteration to iteration: the
// floor of any read of the file (the open and the copy alone). On some machines the kernel
// copies several times slower into a target a few bytes past a page start, where the heap puts
// a fresh std::vector of this size, so the std::vector read below can hide the reader's cost.
class AlignedRead {
 public:
  size_t Read(const std::string& path, std::string& error) {
    ClFileSource file(0);
    if (!file.Open(path, error)) return 0;
    const size_t size = size_t(file.Size());
    if (size > capacity_) {
      constexpr size_t kPage = 4096;
      capacity_ = (size + kPage - 1) / kPage * kPage;
      bytes_.reset(static_cast<uint8_t*>(std::aligned_alloc(kPage, capacity_)));
      if (!bytes_) return capacity_ = 0;
      // Touched once, so that no iteration pays for fresh pages.
      std::memset(bytes_.get(), 0, capacity_);
    }
    const size_t got = file.ReadAt(0, bytes_.get(), size);
    benchmark::DoNotOptimize(bytes_.get());
    return got;
  }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> bytes_;
  size_t capacity_ = 0;
};

// Each iteration times the bare byte reads (into a fresh std::vector, and into the kept buffer
// on a page) and then the reader's full read of the same file, so the figures and their ratios
// come from one run under the same cache conditions. Files under
// about 128 KB (binner-aflp) show a high ratio from glibc trimming and regrowing the heap between
// iterations, not from parsing: with GLIBC_TUNABLES=glibc.malloc.trim_threshold=4194304 they
// read at about 1.6x like the others. ABIF 3.00 files (fraggler, .hid) add the directory search.
void BM_AbifRead(benchmark::State& state, const std::string& path) {
  std::string error;
  double bare = 0, aligned = 0, full = 0;
  int64_t points = 0, size = 0;
  AlignedRead floor;
  for (auto _ : state) {
    const auto ta = Clock::now();
    if (floor.Read(path, error) == 0) {
      state.SkipWithError(error.c_str());
      break;
    }
    const auto t0 = Clock::now();
    {
      // A fresh buffer, as every read of a new file needs one.
      std::vector<uint8_t> bytes;
      FileIO::ReadAll(path, bytes, error);
      benchmark::DoNotOptimize(bytes.data());
      size = int64_t(bytes.size());
    }
    const auto t1 = Clock::now();
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    std::vector<uint32_t> saturated;
    St_ABIReadTargets targets{&info, &raw, nullptr, nullptr, nullptr, nullptr, nullptr, &saturated};
    St_ABIReadOptions options;
    if (!ReadAbiDirectory(path, targets, options, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(raw.GetRows());
    const auto t2 = Clock::now();
    aligned += std::chrono::duration<double, std::micro>(t0 - ta).count();
    bare += std::chrono::duration<double, std::micro>(t1 - t0).count();
    full += std::chrono::duration<double, std::micro>(t2 - t1).count();
    points += int64_t(raw.RowCount()) * raw.ColCount();
  }
  state.counters["aligned_us"] = benchmark::Counter(aligned, benchmark::Counter::kAvgIterations);
  state.counters["bare_us"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
  state.counters["full_us"] = benchmark::Counter(full, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bare > 0 ? full / bare : 0;
  state.counters["ratio_aligned"] = aligned > 0 ? full / aligned : 0;
  state.counters["points"] = benchmark::Counter(double(points), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * size);
}

// What an import keeps of each run until the plate is closed.
struct KeptRun {
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  std::vector<uint32_t> saturated;
};

// A 96-well plate of one folder's runs (repeated to fill it), read as an import reads it: every
// run's traces stay in memory while the next file is read, so the heap grows instead of being
// trimmed and regrown between files as in the one-file benchmark above.
void BM_AbifReadPlate(benchmark::State& state, const std::string& folder) {
  std::vector<std::string> runs;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".fsa") runs.push_back(e.path().string());
  std::sort(runs.begin(), runs.end());
  if (runs.empty()) {
    state.SkipWithError("no runs");
    return;
  }
  std::string error;
  double bare = 0, full = 0;
  int64_t bytesRead = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<KeptRun>> plate;
    for (int well = 0; well < 96; ++well) {
      const std::string& path = runs[size_t(well) % runs.size()];
      const auto t0 = Clock::now();
      {
        std::vector<uint8_t> bytes;
        FileIO::ReadAll(path, bytes, error);
        benchmark::DoNotOptimize(bytes.data());
        bytesRead += int64_t(bytes.size());
      }
      const auto t1 = Clock::now();
      auto run = std::make_unique<KeptRun>();
      St_ABIReadTargets targets{&run->info, &run->raw, nullptr, nullptr, nullptr, nullptr, nullptr, &run->saturated};
      St_ABIReadOptions options;
      if (!ReadAbiDirectory(path, targets, options, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      benchmark::DoNotOptimize(run->raw.GetRows());
      plate.push_back(std::move(run));
      const auto t2 = Clock::now();
      bare += std::chrono::duration<double, std::micro>(t1 - t0).count();
      full += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
  }
  state.counters["bare_us"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
  state.counters["full_us"] = benchmark::Counter(full, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bare > 0 ? full / bare : 0;
  state.SetBytesProcessed(bytesRead);
}

// A sample's load against the reader alone on the same file: the load adds the channel order,
// the lift of a negative baseline and the run information items. Both results are dropped after
// the clock stops. As in BM_AbifRead, whether glibc trims and regrows the heap between
// iterations depends on what ran before; GLIBC_TUNABLES=glibc.malloc.trim_threshold=4194304
// keeps it from doing so, and the figures then compare the two reads alone.
void BM_SampleLoad(benchmark::State& state, const std::string& path) {
  std::string error;
  double reader = 0, load = 0;
  for (auto _ : state) {
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    std::vector<uint32_t> saturated;
    std::vector<St_ABIRowRange> ranges;
    St_ABIReadTargets targets{&info, &raw, nullptr, nullptr, nullptr, nullptr, nullptr, &saturated, &ranges};
    St_ABIReadOptions options;
    auto sample = std::make_unique<ClSample>();
    const auto t0 = Clock::now();
    if (!ReadAbiDirectory(path, targets, options, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(raw.GetRows());
    const auto t1 = Clock::now();
    if (!sample->LoadFromFile(path)) {
      state.SkipWithError(sample->LoadError.c_str());
      break;
    }
    benchmark::DoNotOptimize(sample->RawData.Data.GetMatrix());
    const auto t2 = Clock::now();
    reader += std::chrono::duration<double, std::micro>(t1 - t0).count();
    load += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  state.counters["reader_us"] = benchmark::Counter(reader, benchmark::Counter::kAvgIterations);
  state.counters["load_us"] = benchmark::Counter(load, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = reader > 0 ? load / reader : 0;
}

// One benchmark per file, named by its path below the data folder.
const bool registered = [] {
  namespace fs = std::filesystem;
  const fs::path root(ALLOTRACE_TEST_DATA);
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if ((ext == ".fsa" || ext == ".ab1" || ext == ".hid") && it->path().filename() != "fake.ab1")
      files.push_back(fs::relative(it->path(), root).string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& rel : files)
    benchmark::RegisterBenchmark(("BM_AbifRead/" + rel).c_str(), BM_AbifRead, (root / rel).string())
        ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_AbifReadPlate/binner-aflp", BM_AbifReadPlate, (root / "binner-aflp").string())
      ->Unit(benchmark::kMillisecond);
  // The seqinr runs hold negative values, so their load lifts the baseline.
  for (const std::string& rel : files)
    if (rel.rfind("seqinr-abif/", 0) == 0)
      benchmark::RegisterBenchmark(("BM_SampleLoad/" + rel).c_str(), BM_SampleLoad, (root / rel).string())
          ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
