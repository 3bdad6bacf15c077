// AutoMarkers.cpp - marker regions from a peak histogram, and markers built on them.
#include "processing/calibration/AutoMarkers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "panels/ClLocus.h"

namespace {

// Finds the size ranges in which enough samples have peaks of one dye and turns each into a
// marker. Peaks are counted in cells, the counts and heights are smoothed, a threshold on the
// count per sample opens and closes regions, and a second pass widens them into their fainter
// flanks. Positions stay in tenths until AutoCreateMarkers scales them for the marker and for
// BuildMarkerBins, which decides whether the marker stays.
constexpr int kCellWidth = 20;  // tenths
constexpr double kEntryFraction = 0.1;
// Lower than the entry share, so that a region can grow over cells too weak to have opened it.
constexpr double kExitFraction = 0.05;
constexpr float kMinScore = 10.0f;

}  // namespace

// True does not promise a region: peaks that are too few or score too low leave both lists empty,
// so callers must test Starts as well. Starts and Ends have equal length on return.
bool FindMarkerRegions(const BinSamples& samples, St_MarkerRegions& regions, int dye)
{
  regions.Starts.clear();
  regions.Ends.clear();
  if (samples.empty())
    return false;
  const int W = kCellWidth;

  // These start values double as the sign of no peak: low becomes 99960 and high 40, so the test
  // below returns false. The span takes in peaks of any score; the score filter applies when the
  // cells are filled.
  int smallest = 100000, largest = 0;
  for (const ClAlleleData* sample : samples) {
    if (sample == nullptr)
      continue;
    for (const St_AllelePeak* peak : sample->ShapeCheckedPeaks.GetVector())
      if (peak->Dye == dye) {
        smallest = std::min(smallest, peak->SizeTenths);
        largest = std::max(largest, peak->SizeTenths);
      }
  }
  const int low = std::max(0, smallest - 2 * W);
  const int high = largest + 2 * W;
  if (high < low)
    return false;

  // Peaks from 1000 to 1100 give low 960, high 1140 and 10 cells, with the peak at 1000 in cell 2.
  // The two spare cells at each end leave room for the smoothing to spread.
  const int n = (high - low) / W + 1;
  std::vector<float> count(static_cast<std::size_t>(n), 0.0f), height(static_cast<std::size_t>(n), 0.0f);
  for (const ClAlleleData* sample : samples) {
    if (sample == nullptr)
      continue;
    for (const St_AllelePeak* peak : sample->ShapeCheckedPeaks.GetVector()) {
      if (peak->Dye != dye || !(peak->Score > kMinScore))
        continue;
      const int b = std::clamp((peak->SizeTenths - low) / W, 0, n - 1);
      count[b] += 1.0f;
      height[b] = std::max(height[b], static_cast<float>(peak->Height));
    }
  }
  // Taken before smoothing, so heights are later compared with the tallest single peak. It is 0
  // when no peak passes the score filter, but then no region opens and nothing is divided by it.
  const float hmax = *std::max_element(height.begin(), height.end());

  // Smoothing reads these copies; working in place would feed already smoothed cells into their
  // right-hand neighbours.
  const std::vector<float> c0 = count, h0 = height;
  auto at = [n](const std::vector<float>& v, int i) { return i >= 0 && i < n ? v[i] : 0.0f; };
  for (int i = 0; i < n; ++i) {
    // A lone peak in cell 5 adds 1 to cells 4 to 6 and 0.5 to cells 3 and 7.
    count[i] = at(c0, i) + at(c0, i - 1) + at(c0, i + 1) + 0.5f * (at(c0, i - 2) + at(c0, i + 2));
    int m = 0;
    for (int d : {-2, -1, 1, 2})
      if (i + d >= 0 && i + d < n && h0[i + d] != 0.0f)
        ++m;
    if (m > 0)
      height[i] = (at(h0, i) + at(h0, i - 1) + at(h0, i + 1) + 0.5f * (at(h0, i - 2) + at(h0, i + 2))) / m;
  }

  const double S = static_cast<double>(samples.size());
  bool inside = false;
  for (int i = 0; i < n; ++i) {
    const double share = count[i] / S;
    // The comparison is strict: with 20 samples a smoothed count of 2 opens nothing, while 2.5
    // (0.125) does.
    if (!inside && share > kEntryFraction) {
      regions.Starts.push_back(i * W + low);
      inside = true;
    } else if (inside && share <= kEntryFraction) {
      regions.Ends.push_back((i - 1) * W + low);
      inside = false;
    }
    // Closes a region still open at the last cell, which keeps Ends as long as Starts.
    if (inside && i == n - 1)
      regions.Ends.push_back(i * W + low);
  }

  // Both measures must be low, so a few tall peaks or many small ones keep a region growing.
  auto faint = [&](int j) { return count[j] / S <= kExitFraction && height[j] / hmax <= kExitFraction; };
  const int regionCount = static_cast<int>(regions.Starts.size());
  for (int r = 0; r < regionCount; ++r) {
    for (int j = (regions.Starts[r] - low) / W; j >= 0; --j) {
      // The previous region has already been widened, so this compares with its final end: if that
      // is 1000, this start can move down to 1020 but no further.
      if (faint(j) || (r > 0 && j * W + low - W < regions.Ends[r - 1]))
        break;
      regions.Starts[r] = std::max(low, j * W + low);
    }
    for (int j = (regions.Ends[r] - low) / W; j < n; ++j) {
      // The next region has not been widened yet, so a free cell is left before its start: with a
      // start at 1100 this end stops at 1060.
      if (faint(j) || (r + 1 < regionCount && regions.Starts[r + 1] < j * W + low + 2 * W))
        break;
      regions.Ends[r] = std::min(high, j * W + low);
    }
  }
  return true;
}

// True means that regions were found; loci can still be empty if none of them yielded bins.
bool AutoCreateMarkers(const BinSamples& samples, const float* meanTrace, const float* maxTrace, int count, int dye,
                       ClPointerArray<ClLocus>& loci, int analysisType, int minPeakHeight)
{
  loci.Clear();
  St_MarkerCreateOptions options;
  options.MinPeakHeight = minPeakHeight;
  options.AutoLabel = 1;
  St_MarkerRegions regions;
  if (!FindMarkerRegions(samples, regions, dye) || regions.Starts.empty())
    return false;

  for (std::size_t r = 0; r < regions.Starts.size(); ++r) {
    ClLocus* marker = loci.AddNew();
    const std::string name = std::string(DyeColorName(dye)) + std::to_string(r + 1);
    marker->Reset(name.c_str(), dye, 1);
    marker->LowerBoundary = regions.Starts[r] * 0.1f;
    marker->UpperBoundary = regions.Ends[r] * 0.1f;
    options.LowerBoundary = marker->LowerBoundary;
    options.UpperBoundary = marker->UpperBoundary;
    // The maximum trace goes before the mean trace here, the reverse of this function's own
    // parameters; both are float pointers, so a swap would compile unnoticed.
    if (!BuildMarkerBins(marker, samples, maxTrace, meanTrace, count, dye, options, analysisType, false)) {
      loci.Remove(marker);
      continue;
    }
    // The every-peak way names its marker after the dye alone; each region keeps its own
    // number so that the markers of one dye stay distinguishable.
    std::snprintf(marker->MarkerTitle, sizeof(marker->MarkerTitle), "%s", name.c_str());
  }
  return true;
}
