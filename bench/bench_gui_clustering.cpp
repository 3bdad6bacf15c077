// bench_gui_clustering.cpp: building and clustering 96 samples x 1000 bands per linkage, and the
// gel image of 96 rows at 600 px over 5000 trace columns.
#include <benchmark/benchmark.h>

#include <random>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/ClusterGelImage.h"
#include "clustering/headless/St_AFLPClusterOption.h"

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

}  // namespace
