// bench_project.cpp: saving and reopening the project file of a 96-sample plate (the public
// Identifiler runs repeated to fill the plate), processed and called with the GS500 sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ClFileSource.h"
#include "core/FileIO.h"
#include "core/ProgressBase.h"
#include "model/ClProject.h"

namespace {

std::string DataFolder() { return std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100"; }

struct Plate {
  std::unique_ptr<ClProject> project = std::make_unique<ClProject>();
  std::string path = (std::filesystem::temp_directory_path() / "allotrace_bench_plate.kfp").string();

  Plate() {
    std::vector<std::string> runs;
    for (const auto& e : std::filesystem::directory_iterator(DataFolder()))
      if (e.path().extension() == ".fsa") runs.push_back(e.path().string());
    std::sort(runs.begin(), runs.end());
    std::vector<std::string> files;
    for (int i = 0; i < 96 && !runs.empty(); ++i) files.push_back(runs[i % runs.size()]);
    std::vector<int> status;
    NullProgress progress;
    project->ImportSampleFiles(files, status, &progress);
    ClSizeStandard standard;
    standard.name = "GS500";
    standard.dyeIndex = 4;
    standard.sizes = {75, 100, 139, 150, 160, 200, 250, 300, 340, 350, 400, 450, 490, 500};
    standard.flags.assign(standard.sizes.size(), 1);
    project->SetSizeStandard(&standard);
    project->RunStep(0, 1, &progress);
    project->SaveToFile(path, nullptr);
  }
  ~Plate() { std::filesystem::remove(path); }
};

Plate& SharedPlate() {
  static Plate plate;
  return plate;
}

void BM_SaveProject(benchmark::State& state) {
  Plate& plate = SharedPlate();
  for (auto _ : state) benchmark::DoNotOptimize(plate.project->SaveToFile(plate.path, nullptr));
  state.counters["samples"] = plate.project->Samples.GetCount();
  state.counters["bytes"] = double(std::filesystem::file_size(plate.path));
}

// The file image alone, without the disk: what the save costs before the write and flush.
void BM_BuildProjectImage(benchmark::State& state) {
  Plate& plate = SharedPlate();
  for (auto _ : state) benchmark::DoNotOptimize(plate.project->BuildFileImage(nullptr).size());
}

// Reading an image already in memory (two passes: proof on a scratch project, then the load).
void BM_ReadProjectImage(benchmark::State& state) {
  Plate& plate = SharedPlate();
  const std::vector<uint8_t> image = plate.project->BuildFileImage(nullptr);
  for (auto _ : state) {
    ClProject project;
    std::string message;
    benchmark::DoNotOptimize(project.ReadFileImage(image, "plate.kfp", false, nullptr, message));
  }
}

// The bare read of the saved file into a fresh buffer that is not zeroed first: what a reopen
// pays for its bytes before it reads them.
void BM_ReadProjectFile(benchmark::State& state) {
  Plate& plate = SharedPlate();
  std::string error;
  for (auto _ : state) {
    FileIO::ByteBuffer bytes;
    if (!FileIO::ReadAll(plate.path, bytes, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = double(std::filesystem::file_size(plate.path));
}

// The same read into one buffer kept from iteration to iteration: the copy alone, without the
// first touch of fresh memory that every reopen pays.
void BM_ReadProjectFileWarm(benchmark::State& state) {
  Plate& plate = SharedPlate();
  std::string error;
  FileIO::ByteBuffer bytes;
  for (auto _ : state) {
    if (!FileIO::ReadAll(plate.path, bytes, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
}

void BM_LoadProject(benchmark::State& state) {
  Plate& plate = SharedPlate();
  NullProgress progress;
  for (auto _ : state) {
    ClProject project;
    benchmark::DoNotOptimize(project.LoadFromFile(plate.path, &progress));
  }
}

// The main window's open: the file proved before the open project is closed, then loaded.
void BM_OpenProject(benchmark::State& state) {
  Plate& plate = SharedPlate();
  NullProgress progress;
  for (auto _ : state) {
    std::string message;
    St_FileStamp proved;
    if (!ClProject::CheckFile(plate.path, message, nullptr, &proved)) {
      state.SkipWithError(message.c_str());
      break;
    }
    ClProject project;
    benchmark::DoNotOptimize(project.LoadFromFile(plate.path, &progress, &proved));
  }
  state.counters["bytes"] = double(std::filesystem::file_size(plate.path));
}

}  // namespace

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildProjectImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectFileWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

