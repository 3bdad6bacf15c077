// MarkerScaling.cpp: marker factors from peak heights and the magnified trace.
#include "alleles/headless/MarkerScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"

namespace {
// Ascending order matters: the search replaces its best only when strictly nearer, so a ratio of
// 4, equally far from 3 and 5, gives 3. Ratios above 8 end at 8.
constexpr int kCandidates[] = {2, 3, 5, 8};
}

std::vector<St_MarkerRange> ComputeMarkerScales(ClPanel* panel, const std::vector<std::vector<St_AllelePeak*>>& markerPeaks,
                                                int first, int last, int dye, std::vector<int>& scales) {
  std::vector<St_MarkerRange> kept;
  if (first >= last || dye < 0 || !panel || markerPeaks.empty()) return kept;
  const auto& loci = panel->Loci.GetVector();
  // Only ever grows the list, new entries starting at 1, so factors already held for other dyes'
  // markers survive.
  if (scales.size() < loci.size()) scales.resize(loci.size(), 1);
  for (size_t i = 0; i < loci.size(); ++i) {
    ClLocus* m = loci[i];
    if (m->DyeIndex != dye) continue;
    float lower = 0, upper = 0;
    m->GetBoundaries(lower, upper);
    // Boundaries in base pairs become tenths, rounded to the nearest column and clipped to the
    // asked range: 100.26 gives column 1003. A marker left without width is skipped and its old
    // factor stays.
    const int from = std::max(first, int(std::trunc(lower * 10 + 0.5)));
    const int to = std::min(last, int(std::trunc(upper * 10 + 0.5)));
    if (from >= to) continue;
    kept.push_back({int(i), from, to});
  }
  // Starting at 1 keeps the division below free of zero, even for peaks without height.
  std::vector<int> heights(kept.size(), 1);
  std::vector<bool> hasPeaks(kept.size(), false);
  int hmax = 1;
  for (size_t k = 0; k < kept.size(); ++k) {
    const size_t idx = size_t(kept[k].MarkerIndex);
    if (idx < markerPeaks.size())
      for (const St_AllelePeak* p : markerPeaks[idx]) {
        hasPeaks[k] = true;
        heights[k] = std::max(heights[k], p->Height);
      }
    hmax = std::max(hmax, heights[k]);
  }
  // Needs a second pass because hmax is known only once every kept marker has been measured.
  for (size_t k = 0; k < kept.size(); ++k) {
    int& factor = scales[size_t(kept[k].MarkerIndex)];
    factor = 1;
    if (!hasPeaks[k]) continue;
    // With hmax 3000, a tallest peak of 900 gives 3.33, ratio 3 and factor 3; one of 2100 gives
    // 1.43, ratio 1, and stays unmagnified.
    const int ratio = int(std::trunc(double(hmax) / heights[k] + 0.5));
    if (ratio == 1) continue;
    int best = kCandidates[0];
    for (int c : kCandidates)
      if (std::abs(c - ratio) < std::abs(best - ratio)) best = c;
    factor = best;
  }
  return kept;
}

std::vector<float> ScaledTrace(const float* row, int columns, const std::vector<St_MarkerRange>& ranges,
                               const std::vector<int>& scales) {
  std::vector<float> out;
  out.reserve(size_t(std::max(0, columns)));
  int pos = 0;
  for (const St_MarkerRange& r : ranges) {
    for (; pos < r.From && pos < columns; ++pos) out.push_back(row[pos]);
    const int factor = size_t(r.MarkerIndex) < scales.size() ? scales[size_t(r.MarkerIndex)] : 1;
    // Where ranges overlap, the earlier one wins because pos never goes back: after 10 to 20, a
    // range of 15 to 30 scales only 21 to 30.
    for (; pos <= r.To && pos < columns; ++pos) out.push_back(std::max(row[pos], 1.0f) * float(factor));
  }
  for (; pos < columns; ++pos) out.push_back(row[pos]);
  return out;
}
