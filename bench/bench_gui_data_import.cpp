// bench_gui_data_import.cpp: the data import dialog's list over plates of n files (96, 384,
// 1536): adding them with the sort and the duplicate test and their lines shortened in the
// list's font, and ordering them by the grouping library.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <string>
#include <vector>

#include "shell/headless/ClDataImportList.h"
#include "ui/qt/qt_convert.h"

namespace {

// One file per well of a plate, named as the instruments write them, in a deep run folder.
std::vector<std::string> PlateFiles(int n) {
  std::vector<std::string> files;
  const char* kinds[] = {"Sample", "LADDER", "Positive_Control", "Sample", "Sample", "Negative_Control"};
  for (int i = 0; i < n; ++i) {
    const char row = static_cast<char>('A' + (i / 24) % 16);
    files.push_back("/home/lab/instrument-exports/2024-03-14/plate_" + std::to_string(i / 384) + "/" +
                    std::string(1, row) + std::to_string(i % 24 + 1) + "_" + kinds[i % 6] + "_" +
                    std::to_string(1000 + i) + "_Run_3130_2024-03-14.fsa");
  }
  return files;
}

void AddPlate(benchmark::State& state) {
  const std::vector<std::string> files = PlateFiles(static_cast<int>(state.range(0)));
  const QFontMetrics metrics(QFont("Liberation Sans", 9));
  for (auto _ : state) {
    ClDataImportList list;
    list.SetMeasure([&metrics](const std::string& text) { return metrics.horizontalAdvance(ui::toQString(text)); },
                    440);
    list.AddFiles(files, true);
    benchmark::DoNotOptimize(list.Lines().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddPlate)->Arg(96)->Arg(384)->Arg(1536)->Unit(benchmark::kMillisecond);

void GroupPlate(benchmark::State& state) {
  ClDataImportList plate;
  plate.AddFiles(PlateFiles(static_cast<int>(state.range(0))), true);
  for (auto _ : state) {
    ClDataImportList list = plate;
    list.GroupingLibrary = ALLOTRACE_PROGRAM_DIR "/libQuillgather.so";
    std::string error;
    if (!list.Group(false, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(list.GroupRecords.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(GroupPlate)->Arg(96)->Arg(384)->Arg(1536)->Unit(benchmark::kMillisecond);

}  // namespace
