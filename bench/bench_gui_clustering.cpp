// bench_gui_clustering.cpp: building and clustering 96 samples x 1000 bands per linkage, the
// gel image of 96 rows at 600 px over 5000 trace columns, the clustering input editor loading
// and grouping the three saved reports of a 96-sample plate, loading a report of one line of N
// cells, and grouping a Marker Table of N samples; the report shapes that made the editor grow
// faster than the file: N one-letter rows after a 32-cell line, a group file of an N-cell line
// and N rows, the "Nil" check over an N-cell line and N short rows, and grouping N samples that
// each add an allele below all before; N one-sample groups of an allele each (grouped, saved),
// and an allele list of N one-letter lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>

#include <fstream>
#include <random>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/ClusterGelImage.h"
#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

std::vector<std::vector<int32_t>> Bands(int samples, int bands) {
  std::mt19937 rng(7);
  std::bernoulli_distribution present(0.3);
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(samples), std::vector<int32_t>(static_cast<size_t>(bands)));
  for (auto& row : rows)
    for (int32_t& v : row) v = present(rng) ? 1 : 0;
  return rows;
}

// Argument: the linkage type; every measure's pair matrix is built, the distance clusters.
void BM_BuildAndCluster(benchmark::State& state) {
  const auto rows = Bands(96, 1000);
  St_AFLPClusterOption options(nullptr);
  options.linkageType = static_cast<int>(state.range(0));
  options.blockNumber = 1;
  for (auto _ : state) {
    ClsAFLPClusterSet set;
    set.Build(rows, {}, &options);
    set.Cluster();
    benchmark::DoNotOptimize(set.Count);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 96);
}
BENCHMARK(BM_BuildAndCluster)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GelImage(benchmark::State& state) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> value(0.0f, 3000.0f);
  std::vector<ClMatrix<float>> traces(96, ClMatrix<float>(5, 5000, 0.0f));
  St_ClusterGelInput in;
  for (int s = 0; s < 96; ++s) {
    for (int d = 0; d < 5; ++d)
      for (int c = 0; c < 5000; ++c) traces[s].At(d, c) = value(rng);
    in.traces.push_back(&traces[s]);
    in.leafOrder.push_back(s);
  }
  in.gelStart = 500;
  in.gelEnd = 4500;
  in.minLevel = 0;
  in.maxLevel = 3000;
  in.selectDye[0] = in.selectDye[1] = in.selectDye[2] = 1;
  in.width = 600;
  in.stepY = 21;
  in.firstLeafY = 20;
  in.height = 96 * 21 + 40;
  for (auto _ : state) benchmark::DoNotOptimize(BuildClusterGelImage(in));
  state.SetItemsProcessed(int64_t(state.iterations()) * 96);
}
BENCHMARK(BM_GelImage)->Unit(benchmark::kMillisecond);

// The runs of the Identifiler plate that the clustering inputs repeat under a counter.
const char* const kPlateRuns[11] = {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01", "Identifiler_LADDER",
                                    "MIX05case2_victim", "Negative_Control", "Positive_Control",
                                    "artifact_Amel_imbalance_F04_C2_01-0801", "artifact_ILS_too_low_A06_OT05897",
                                    "artifact_mixture_G01_ESM7", "artifact_peaks_in_negative_E12_BLANK",
                                    "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312",
                                    "artifact_spike_D2_FGA_B12_ID_LADDER2"};

// The 11 runs of the Identifiler plate repeated to 96 (a counter after each name, which the
// grouping drops), 16 markers: a Marker Table, a Peak Table (names on first rows only) and a
// band table of 16 x 20 bins, written once.
struct PlateReports {
  std::string dir;
  std::vector<std::string> files;
  PlateReports() {
    dir = (std::filesystem::temp_directory_path() / "allotrace_bench_clustering_input").string();
    std::filesystem::create_directories(dir);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> allele(6, 25);
    std::string markers = "Allele Report\r\nReport Style: Marker Table\r\n\r\n\t\t";
    std::string peaks = "Allele Report\r\nReport Style: Peak Table\r\n\r\n\tSample\tAllele\tMarker\tDye\t\r\n";
    std::string bins = "Band Report\r\nReport Style: Bin Table\r\n\r\n\t\t";
    std::string binNames = "\t\t";
    for (int m = 0; m < 16; ++m) {
      markers += 'M' + std::to_string(m) + "\t\t";
      for (int b = 0; b < 20; ++b) {
        bins += 'M' + std::to_string(m) + "\t";
        binNames += std::to_string(6 + b) + "\t";
      }
    }
    markers += "\r\n";
    bins += "\r\n" + binNames + "\r\n";
    for (int s = 0; s < 96; ++s) {
      const std::string name = std::string(kPlateRuns[s % 11]) + "_" + std::to_string(s) + ".fsa";
      const std::string head = std::to_string(s + 1) + "\t" + name + "\t";
      markers += head;
      bins += head;
      std::vector<int> calls;
      for (int m = 0; m < 16; ++m) {
        const int a = allele(rng), b = allele(rng);
        calls.push_back(a);
        calls.push_back(b);
        markers += std::to_string(a) + "\t" + std::to_string(b) + "\t";
        peaks += (m == 0 ? head : std::string("\t\t")) + std::to_string(a) + "\tM" + std::to_string(m) + "\tBlue\t\r\n";
        peaks += "\t\t" + std::to_string(b) + "\tM" + std::to_string(m) + "\tBlue\t\r\n";
        for (int bin = 0; bin < 20; ++bin) bins += (6 + bin == a || 6 + bin == b) ? "1\t" : "Nil\t";
      }
      markers += "\r\n";
      bins += "\r\n";
    }
    for (const auto& [file, text] : {std::pair{"markers.txt", &markers}, {"peaks.txt", &peaks}, {"bins.txt", &bins}}) {
      files.push_back(dir + "/" + file);
      std::ofstream(files.back(), std::ios::binary) << *text;
    }
  }
  ~PlateReports() { std::filesystem::remove_all(dir); }
};

// One report file in a folder of its own, removed after the benchmark.
struct ReportFile {
  std::string dir, path;
  explicit ReportFile(const std::string& text) {
    dir = (std::filesystem::temp_directory_path() / "allotrace_bench_clustering_report").string();
    std::filesystem::create_directories(dir);
    path = dir + "/report.txt";
    std::ofstream(path, std::ios::binary) << text;
  }
  ~ReportFile() { std::filesystem::remove_all(dir); }
};

void BM_ClusteringInputLoadAndGroup(benchmark::State& state) {
  PlateReports plate;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  size_t groups = 0;
  for (auto _ : state) {
    ui::GridModel grid;
    ClClusteringInputModel model(grid);
    model.GroupingLibrary = std::string(ALLOTRACE_PROGRAM_DIR) + "/libQuillgather.so";
    model.AddFilePaths(plate.files);
    model.GroupEdit();  // the "Nil" question answers OK
    groups = model.ClusterGroups.size();
    benchmark::DoNotOptimize(groups);
  }
  if (groups == 0) state.SkipWithError("no groups");
  state.counters["groups"] = double(groups);
  state.SetItemsProcessed(int64_t(state.iterations()) * 96 * 3);
}
BENCHMARK(BM_ClusteringInputLoadAndGroup)->Unit(benchmark::kMillisecond);

// "Add Files" alone: the three reports into the preview grid.
void BM_ClusteringInputLoad(benchmark::State& state) {
  PlateReports plate;
  for (auto _ : state) {
    ui::GridModel grid;
    ClClusteringInputModel model(grid);
    model.AddFilePaths(plate.files);
    benchmark::DoNotOptimize(model.SampleNames.size());
  }
}
BENCHMARK(BM_ClusteringInputLoad)->Unit(benchmark::kMillisecond);

// A Bin Table report whose band line holds N cells (2 bytes each): the preview grid takes it.
void BM_ClusteringInputWideLine(benchmark::State& state) {
  const int cells = int(state.range(0));
  std::string text = "Band Report\r\nReport Style: Bin Table\r\n";
  for (int c = 0; c < cells; ++c) text += "1\t";
  const ReportFile report(text + "\r\n");
  for (auto _ : state) {
    ui::GridModel grid;
    ClClusteringInputModel model(grid);
    model.AddFilePaths({report.path});
    if (grid.colCount() < cells) state.SkipWithError("line not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * cells);
}
BENCHMARK(BM_ClusteringInputWideLine)->RangeMultiplier(2)->Range(2500, 40000)->Unit(benchmark::kMillisecond);

// Times "Group Edit" alone on a report of text, the file read before each run; the groups of
// the last run.
std::vector<St_RawFileGroup> TimeGroupEdit(benchmark::State& state, const std::string& text) {
  const ReportFile report(text);
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  std::vector<St_RawFileGroup> groups;
  for (auto _ : state) {
    state.PauseTiming();
    ui::GridModel grid;
    ClClusteringInputModel model(grid);
    model.GroupingLibrary = std::string(ALLOTRACE_PROGRAM_DIR) + "/libQuillgather.so";
    model.AddFilePaths({report.path});
    state.ResumeTiming();
    model.GroupEdit();
    groups = model.ClusterGroups;
  }
  return groups;
}

// "Group Edit" on a Marker Table of N samples of 16 markers (the plate's 11 runs repeated with a
// counter), the file read before the loop.
void BM_ClusteringInputGroupMarkerTable(benchmark::State& state) {
  const int samples = int(state.range(0));
  std::string text = "Allele Report\r\nReport Style: Marker Table\r\n\r\n\t\t";
  for (int m = 0; m < 16; ++m) text += 'M' + std::to_string(m) + "\t\t";
  text += "\r\n";
  for (int s = 0; s < samples; ++s) {
    text += std::to_string(s + 1) + "\t" + kPlateRuns[s % 11] + "_" + std::to_string(s) + ".fsa\t";
    for (int m = 0; m < 16; ++m) text += std::to_string(6 + (s + m) % 20) + "\t" + std::to_string(7 + (s * 3 + m) % 20) + "\t";
    text += "\r\n";
  }
  const std::vector<St_RawFileGroup> groups = TimeGroupEdit(state, text);
  if (groups.empty()) state.SkipWithError("not grouped");
  state.counters["groups"] = double(groups.size());
  state.SetItemsProcessed(int64_t(state.iterations()) * samples);
}
BENCHMARK(BM_ClusteringInputGroupMarkerTable)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond);

// Bytes the heap holds in use now.
double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1 << 20);
}

// Loads text and reports the heap the editor holds with it, in MB above the start; refused says
// the file is to be refused, so that check is not asked.
template <class Check>
void LoadAndMeasure(benchmark::State& state, const std::string& text, Check check, bool refused = false) {
  const ReportFile report(text);
  double held = 0;
  for (auto _ : state) {
    const double before = HeapMegabytes();
    ui::GridModel grid;
    ClClusteringInputModel model(grid);
    bool read = true;
    try {
      model.AddFilePaths({report.path});
    } catch (const EReportFileError&) {
      read = false;
    }
    held = HeapMegabytes() - before;
    if (read == refused || (read && !check(model, grid))) state.SkipWithError(read ? "not as expected" : "not read");
  }
  state.counters["heapMB"] = held;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// An allele list of one 32-cell line and N one-letter lines.
void BM_ClusteringInputShortRows(benchmark::State& state) {
  const size_t rows = size_t(state.range(0));
  LoadAndMeasure(state, "Report Style: Allele List\r\n" + Repeated("x\t", 32) + "\r\n" + Repeated("y\r\n", rows),
                 [&](const ClClusteringInputModel&, const ui::GridModel& grid) { return grid.rowCount() > int(rows); });
}
BENCHMARK(BM_ClusteringInputShortRows)->Arg(62500)->Arg(250000)->Unit(benchmark::kMillisecond);

// A group file of one N-cell line and N one-letter lines: every third row is a group.
void BM_ClusteringInputGroupFile(benchmark::State& state) {
  const size_t n = size_t(state.range(0));
  LoadAndMeasure(state, "Report Style: Clustering Group\r\n" + Repeated("1\t", n) + "\r\n" + Repeated("y\r\n", n),
                 [](const ClClusteringInputModel& model, const ui::GridModel&) { return !model.ClusterGroups.empty(); });
}
BENCHMARK(BM_ClusteringInputGroupFile)->Arg(1500)->Arg(6000)->Unit(benchmark::kMillisecond);

// "Group Edit" asks about "Nil" cells first: a Bin Table of one N-cell line and N short lines.
void BM_ClusteringInputNilCheck(benchmark::State& state) {
  const size_t n = size_t(state.range(0));
  const ReportFile report("Band Report\r\nReport Style: Bin Table\r\n" + Repeated("1\t", n) + "\r\n" +
                          Repeated("y\r\n", n));
  ui::GridModel grid;
  ClClusteringInputModel model(grid);
  model.AddFilePaths({report.path});
  for (auto _ : state) benchmark::DoNotOptimize(model.HasNilCells());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_ClusteringInputNilCheck)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// "Group Edit" on a Marker Table of N samples of one group, each with an allele below all the
// ones before it, so every sample adds a key in front.
void BM_ClusteringInputGroupFallingAlleles(benchmark::State& state) {
  const int samples = int(state.range(0));
  std::string text = "Allele Report\r\nReport Style: Marker Table\r\n\r\n\t\tM\t\r\n";
  for (int s = 0; s < samples; ++s)
    text += std::to_string(s + 1) + "\tKin_" + std::to_string(s) + ".fsa\t" + std::to_string(9999999 - s) + "\t\r\n";
  const std::vector<St_RawFileGroup> groups = TimeGroupEdit(state, text);
  if (groups.size() != 1 || groups[0].Values.size() != size_t(samples)) state.SkipWithError("not grouped");
  state.SetItemsProcessed(int64_t(state.iterations()) * samples);
}
BENCHMARK(BM_ClusteringInputGroupFallingAlleles)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A Marker Table of N samples, each its own group with an allele of its own: N groups of N keys.
std::string OneGroupPerSample(int samples) {
  std::string text = "Allele Report\r\nReport Style: Marker Table\r\n\r\n\t\tMarker1\t\r\n";
  for (int i = 1; i <= samples; ++i)
    text += std::to_string(i) + "\tS" + std::to_string(i) + ".fsa\t" + std::to_string(1000000 + i) + "\t\r\n";
  return text;
}

// "Group Edit" of N one-sample groups (4,000: refused, its group file would pass the cap).
void BM_ClusteringInputGroupOnePerSample(benchmark::State& state) {
  const int samples = int(state.range(0));
  const std::vector<St_RawFileGroup> groups = TimeGroupEdit(state, OneGroupPerSample(samples));
  state.counters["groups"] = double(groups.size());
  state.SetItemsProcessed(int64_t(state.iterations()) * samples);
}
BENCHMARK(BM_ClusteringInputGroupOnePerSample)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// "Save Report" after grouping N one-sample groups: a file of N x N values.
void BM_ClusteringInputSaveOnePerSample(benchmark::State& state) {
  const int samples = int(state.range(0));
  const ReportFile report(OneGroupPerSample(samples));
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  ui::GridModel grid;
  ClClusteringInputModel model(grid);
  model.GroupingLibrary = std::string(ALLOTRACE_PROGRAM_DIR) + "/libQuillgather.so";
  model.AddFilePaths({report.path});
  model.GroupEdit();
  if (model.ClusterGroups.size() != size_t(samples)) state.SkipWithError("not grouped");
  const std::string saved = report.path + ".groups.txt";
  for (auto _ : state)
    if (!model.WriteGroupReport(saved)) state.SkipWithError("not saved");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(saved)));
  std::filesystem::remove(saved);
}
BENCHMARK(BM_ClusteringInputSaveOnePerSample)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// An allele list of one 5-cell line and N lines "y" (10,000,000: refused by the row cap; the
// preview's rows are N + 5).
void BM_ClusteringInputOneLetterLines(benchmark::State& state) {
  const size_t rows = size_t(state.range(0));
  LoadAndMeasure(state, "Report Style: Allele List\r\na\tb\tc\td\te\r\n" + Repeated("y\r\n", rows),
                 [&](const ClClusteringInputModel&, const ui::GridModel& grid) { return grid.rowCount() > int(rows); },
                 int64_t(rows) + 5 > ClClusteringInputModel::kMaxPreviewRows);
}
BENCHMARK(BM_ClusteringInputOneLetterLines)->Arg(60000)->Arg(240000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
