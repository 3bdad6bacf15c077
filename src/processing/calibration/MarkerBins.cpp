// MarkerBins.cpp - marker bins from the summary traces and the peak tables of the shown samples.
#include "processing/calibration/MarkerBins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/ClLogManager.h"
#include "core/UserMessages.h"
#include "panels/ClLocus.h"
#include "panels/SortHelpers.h"
#include "processing/peaks/PeakHelpers.h"
#include "processing/peaks/TracePeaks.h"

namespace {

// Builds a marker's bins from the mean and maximum traces and the samples' peak tables.
// BuildMarkerBins drives the rest: DetectMarkerRegionPeaks merges the peaks of both traces into
// one table, and the analysis type then picks the path. Either the peaks left after pruning become
// bins directly, or a base step and repeat are estimated from the distances between sample peaks
// and FillRepeatBins completes a regular row of bins. Trace columns, peak positions and distances
// are in tenths of a bp, bin sizes in bp. Appended bins are unsorted until SortAlleles runs.
constexpr const char* kNoPeaksMessage = "No allele peaks detected for new marker!";

// Works on a copy, so the caller's heights keep the order that ties them to their positions.
std::int32_t MedianOf(std::vector<int> values)
{
  return PercentileInt(values.data(), static_cast<int>(values.size()), 50);
}

// The peaks of one trace in DetectMarkerRegionPeaks, kept parallel.
struct TracePeakSet {
  std::vector<int> positions, heights, starts, ends;

  // Needs starts and ends already filled to the length of positions, so FindPeakBounds has to run
  // before anything is erased.
  void Erase(std::size_t i)
  {
    positions.erase(positions.begin() + i);
    heights.erase(heights.begin() + i);
    starts.erase(starts.begin() + i);
    ends.erase(ends.begin() + i);
  }
};

// Drops the peaks whose flanks are too short or too flat to be allele peaks.
void DropFlatPeaks(TracePeakSet& set, const std::vector<int>& trace, int slopeLimit)
{
  for (int i = static_cast<int>(set.positions.size()) - 1; i >= 0; --i) {
    const int p = set.positions[i];
    const int left = set.starts[i];
    const int right = set.ends[i];
    const int dl = p - left;
    const int dr = right - p;
    const int hl = trace[p] - trace[left];
    const int hr = trace[p] - trace[right];
    // The length tests come first and keep the divisions from a zero divisor. Both flanks must
    // fall, but only the steeper one has to reach the limit: with slopeLimit 75 that is 25 counts
    // per column, so a flank of 3 columns must drop by 75.
    const bool keep = dl > 2 && dr > 2 && hl > 0 && hr > 0 && std::max(hl / dl, hr / dr) >= slopeLimit / 3;
    if (!keep)
      set.Erase(static_cast<std::size_t>(i));
  }
}

// The peaks of a dye in a table (or list) of a sample, in their order.
template <typename Peaks>
std::vector<const St_AllelePeak*> PeaksOfDye(const Peaks& peaks, int dye)
{
  std::vector<const St_AllelePeak*> out;
  for (const St_AllelePeak* peak : peaks)
    if (peak != nullptr && peak->Dye == dye)
      out.push_back(peak);
  return out;
}

// Distances of the other peaks to the highest one (the first of equal heights).
std::vector<int> DistancesToHighest(const std::vector<const St_AllelePeak*>& peaks)
{
  std::vector<int> distances;
  if (peaks.empty())
    return distances;
  std::size_t highest = 0;
  for (std::size_t i = 1; i < peaks.size(); ++i)
    if (peaks[i]->Height > peaks[highest]->Height)
      highest = i;
  for (std::size_t i = 0; i < peaks.size(); ++i)
    if (i != highest)
      distances.push_back(std::abs(peaks[i]->SizeTenths - peaks[highest]->SizeTenths));
  return distances;
}

// Size and DefSize start out equal; InterpolateUnmatchedBins later maps by DefSize after Size has
// moved.
St_Allele* AppendBin(ClLocus& locus, float size, float left, float right)
{
  // Filled after the append: a bin added with its default size does not re-sort the marker,
  // and the callers sort once at the end.
  St_Allele* bin = locus.AddNew();
  bin->Size = size;
  bin->DefSize = size;
  bin->Left_Binning = left;
  bin->Right_Binning = right;
  return bin;
}

void SetLabelFromSize(St_Allele& bin)
{
  std::snprintf(bin.Label, sizeof(bin.Label), "%d", static_cast<int>(bin.Size + 0.5f));
}

// Leaves the outputs as they are for an empty list. The median is one element of the sorted copy,
// index 2 of 4 values, without averaging the middle two; the deviation divides by n.
void MedianMeanStd(std::vector<float> values, float& median, float& mean, float& std)
{
  const int n = static_cast<int>(values.size());
  if (n == 0)
    return;
  ShellSortFloat(values.data(), n, true);
  median = values[static_cast<std::size_t>(n * 50 / 100)];
  double sum = 0.0;
  for (float v : values)
    sum += v;
  const double m = sum / n;
  double squares = 0.0;
  for (float v : values)
    squares += (v - m) * (v - m);
  mean = static_cast<float>(m);
  std = static_cast<float>(std::sqrt(squares / n));
}

}  // namespace

// Clamps before the cast, since converting a float outside the target's range is undefined. The
// negated test also sends NaN to 0.
std::uint16_t BinHeightOf(float value)
{
  if (!(value > 0.0f))
    return 0;
  if (value >= 65535.0f)
    return 65535;
  return static_cast<std::uint16_t>(value);
}

// Columns outside the trace read as 0, so callers can slide a window past either end.
float TraceAt(const float* trace, int count, int column)
{
  if (trace == nullptr || column < 0 || column >= count)
    return 0.0f;
  return trace[column];
}

// Peaks are sought in both traces. Those of the mean trace take precedence, and a peak of the
// maximum trace is added only where no mean peak lies closer than minDistance, as with an allele
// few samples carry. Returns false with an empty table when nothing is left.
bool DetectMarkerRegionPeaks(const float* meanTrace, const float* maxTrace, int count, int lo, int hi,
                             int minHeight, int minDistance, St_PeakTable& peaks)
{
  peaks.Clear();
  if (meanTrace == nullptr || maxTrace == nullptr || count <= 0)
    return false;
  lo = std::max(lo, 0);
  hi = std::min(hi, count - 1);

  std::vector<int> a(static_cast<std::size_t>(count)), b(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    a[i] = static_cast<int>(meanTrace[i]);
    b[i] = static_cast<int>(maxTrace[i]);
  }

  TracePeakSet pa, pb;
  const bool foundA = FindPeaksInRange(a, lo, hi, pa.positions, pa.heights, minHeight, false);
  const bool foundB = FindPeaksInRange(b, lo, hi, pb.positions, pb.heights, minHeight, false);
  if (!foundA && !foundB)
    return false;
  MergeNearbyPeaks(pa.positions, pa.heights, minDistance);
  MergeNearbyPeaks(pb.positions, pb.heights, minDistance);

  // The limit follows the minimum height unless both traces are faint. A minimum of 100 gives 75,
  // which DropFlatPeaks turns into 25 counts per column; the faint limit of 20 asks for 6.
  int slopeLimit = minHeight * 3 / 4;
  if (MedianOf(pa.heights) < 200 && MedianOf(pb.heights) < 200)
    slopeLimit = 20;

  // Bounds are sought after merging, so that they belong to the peaks that remain.
  FindPeakBounds(a, lo, hi, pa.positions, pa.starts, pa.ends, 3, 30);
  FindPeakBounds(b, lo, hi, pb.positions, pb.starts, pb.ends, 3, 30);
  DropFlatPeaks(pa, a, slopeLimit);
  DropFlatPeaks(pb, b, slopeLimit);

  // With a minDistance of 6, a maximum peak at 1005 goes when the mean trace has one at 1000; one
  // at 1006 stays.
  for (int i = static_cast<int>(pb.positions.size()) - 1; i >= 0; --i) {
    const int p = pb.positions[i];
    const bool nearA = std::any_of(pa.positions.begin(), pa.positions.end(),
                                   [&](int q) { return std::abs(q - p) < minDistance; });
    if (nearA)
      pb.Erase(static_cast<std::size_t>(i));
  }
  for (std::size_t i = 0; i < pb.positions.size(); ++i) {
    // The index is taken before the first insert, which invalidates the iterator, and then serves
    // all four lists.
    const auto at = std::upper_bound(pa.positions.begin(), pa.positions.end(), pb.positions[i]);
    const auto k = at - pa.positions.begin();
    pa.positions.insert(pa.positions.begin() + k, pb.positions[i]);
    pa.heights.insert(pa.heights.begin() + k, pb.heights[i]);
    pa.starts.insert(pa.starts.begin() + k, pb.starts[i]);
    pa.ends.insert(pa.ends.begin() + k, pb.ends[i]);
  }

  const int n = static_cast<int>(pa.positions.size());
  for (int i = 0; i < n; ++i) {
    // DropFlatPeaks lets flanks of 3 columns through; these are widened to 4, or 0.4 bp, because
    // the bounds become bin widths. A widened bound may reach past lo or hi.
    if (pa.positions[i] - pa.starts[i] < 4)
      pa.starts[i] = pa.positions[i] - 4;
    if (pa.ends[i] - pa.positions[i] < 4)
      pa.ends[i] = pa.positions[i] + 4;
  }
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  std::vector<std::int32_t> sorted(pa.positions.begin(), pa.positions.end());
  ShellSortIndexedInt(sorted.data(), order.data(), n, true);
  for (int i = 0; i < n; ++i) {
    const int k = order[i];
    St_Peak* peak = peaks.AddNew();
    peak->SizeTenths = pa.positions[k];
    // Read from the maximum trace for mean peaks too, so that the pruning steps compare heights of
    // one kind.
    peak->Height = b[pa.positions[k]];
    peak->Start = pa.starts[k];
    peak->End = pa.ends[k];
  }
  return peaks.GetCount() > 0;
}

// Returns the 90th percentile of the heights before pruning, which PruneShoulderPeaks needs, or -1
// for an empty table. With a percentile of 1000 and a fraction of 0.1, a height of 99 goes and 100
// stays.
int PruneLowPeaks(St_PeakTable& peaks, double fraction)
{
  const int n = peaks.GetCount();
  if (n == 0)
    return -1;
  std::vector<std::int32_t> heights;
  for (const St_Peak* peak : peaks.GetVector())
    heights.push_back(peak->Height);
  const int p90 = PercentileInt(heights.data(), n, 90);
  const int limit = static_cast<int>(p90 * fraction);
  for (int i = n - 1; i >= 0; --i)
    if (peaks.GetAt(i)->Height < limit)
      peaks.RemoveAt(i);
  return p90;
}

// Drops a peak when a neighbour closer than window outweighs it, a neighbour's weight being
// fraction of its height. Needs the peaks in ascending order, since both scans stop at the first
// one outside the window.
void PruneShoulderPeaks(St_PeakTable& peaks, int p90, double fraction, int window)
{
  const int n = peaks.GetCount();
  std::vector<int> pos(n), height(n), weight(n);
  for (int i = 0; i < n; ++i) {
    pos[i] = peaks.GetAt(i)->SizeTenths;
    height[i] = peaks.GetAt(i)->Height;
    // A peak above three times p90 counts only as p90, so that one outlier does not clear its
    // surroundings. With p90 1000 and fraction 0.4, a height of 5000 weighs 400 instead of 2000,
    // and a neighbour of 500 stays.
    const int counted = height[i] > 3 * p90 ? p90 : height[i];
    weight[i] = static_cast<int>(counted * fraction);
  }
  // Peaks are only marked here and removed after both passes, so indexes and comparisons stay
  // valid.
  std::vector<bool> dropped(n, false);
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n && pos[j] < pos[i] + window; ++j)
      if (height[i] < weight[j] || (height[i] < height[j] && dropped[j]))
        dropped[i] = true;
  // Looks to the left with the marks of the first pass in place: a peak also goes when a taller
  // left neighbour has already been dropped.
  for (int i = n - 1; i >= 1; --i)
    for (int j = i - 1; j >= 0 && pos[j] > pos[i] - window; --j)
      if (weight[j] > height[i] || (height[i] < height[j] && dropped[j]))
        dropped[i] = true;
  for (int i = n - 1; i >= 0; --i)
    if (dropped[i])
      peaks.RemoveAt(i);
}

// Tries steps from 8.0 to 12.0 tenths and returns the one whose multiples best fit the distances
// to each sample's highest peak, or -1 without any distance.
float EstimateBaseStep(const BinSamples& samples, int lo, int hi, int dye)
{
  if (hi < lo)
    return -1.0f;
  std::vector<int> distances;
  for (const ClAlleleData* sample : samples) {
    if (sample == nullptr || sample->AllelePeaks.GetCount() < 2)
      continue;
    std::vector<const St_AllelePeak*> inRange;
    for (const St_AllelePeak* peak : PeaksOfDye(sample->AllelePeaks.GetVector(), dye))
      if (peak->SizeTenths > lo && peak->SizeTenths < hi)
        inRange.push_back(peak);
    for (int d : DistancesToHighest(inRange))
      if (d > 0)  // two peaks on one position say nothing of the step (and would divide by 0)
        distances.push_back(d);
  }
  if (distances.empty())
    return -1.0f;

  double bestScore = 0.0;
  double bestStep = -1.0;
  for (int k = 0; k <= 40; ++k) {
    const double step = 8.0 + 0.1 * k;
    double sum = 0.0;
    for (int d : distances) {
      const int m = static_cast<int>(d / step + 0.5);
      // The remainder is cut to whole tenths, so several steps can score 0, and on equal scores
      // the larger step wins. A lone distance of 40 fits 8.0 and everything from 10.0 to 10.2, and
      // gives 10.2.
      const int r = std::abs(static_cast<int>(d - m * step));
      const double e = r * (m / step) / d;
      sum += e * e;
    }
    const double score = sum / static_cast<double>(distances.size());
    if (score <= 100000.0 && (bestStep < 0.0 || score <= bestScore)) {
      bestScore = score;
      bestStep = step;
    }
  }
  return static_cast<float>(bestStep);
}

int GreatestCommonDivisor(int a, int b)
{
  if (b < 1)
    return a;
  while (b != 0) {
    const int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Returns the repeat length in base steps: the most frequent distance between consecutive scored
// peaks, then reduced by common divisors with the other frequent distances. Returns -1 for an
// empty range, a step that is not positive or no distances.
int EstimateRepeatUnit(const BinSamples& samples, int lo, int hi, int dye, float step)
{
  if (hi < lo || !(step > 0.0f))
    return -1;
  std::vector<int> distances;
  for (const ClAlleleData* sample : samples) {
    if (sample == nullptr)
      continue;
    std::vector<const St_AllelePeak*> scored;
    for (const St_AllelePeak* peak : PeaksOfDye(sample->ShownPeaks, dye))
      if (peak->SizeTenths > lo && peak->SizeTenths < hi && peak->Score > 5.0f)
        scored.push_back(peak);
    for (std::size_t i = 0; i + 1 < scored.size(); ++i) {
      // Rounded to whole steps: peaks at 1000 and 1040 with step 10 are 4 apart.
      const int d = static_cast<int>(std::abs(scored[i + 1]->SizeTenths - scored[i]->SizeTenths) / step + 0.5);
      if (d > 0)
        distances.push_back(d);
    }
  }
  if (distances.empty())
    return -1;
  // Cell k counts the distance k + 1, so the longest distance sets the size.
  const int cells = *std::max_element(distances.begin(), distances.end());
  std::vector<int> histogram(static_cast<std::size_t>(cells), 0);
  for (int d : distances)
    ++histogram[static_cast<std::size_t>(d - 1)];
  const int m = std::min(cells, 6);
  int result = 1;
  if (m > 1) {
    // Starts at the distance 2: a distance of one step is not chosen as the repeat here, however
    // frequent. The lower of equally frequent distances wins.
    int best = 1;
    for (int k = 2; k < m; ++k)
      if (histogram[k] > histogram[best])
        best = k;
    result = best + 1;
  }
  const int total = static_cast<int>(distances.size());
  // Distances under 5 percent are ignored as stray, and a divisor of 1 changes nothing. If 4 is
  // the most frequent and 6 makes up 10 percent, their divisor 2 becomes the repeat, since both
  // are multiples of it.
  for (int k = 1; k < m; ++k) {
    if (k + 1 == result || 100 * histogram[k] / total < 5)
      continue;
    const int g = GreatestCommonDivisor(k + 1, result);
    if (g != 1)
      result = g;
  }
  return result;
}

// Finds the repeat in tenths without a base step, by letting each distance vote for its whole
// fractions. Unlike the other two estimates it includes peaks on lo and hi. Returns -1 without
// distances and 0 when the longest is below 14.
int EstimateRepeatSpacing(const BinSamples& samples, int lo, int hi, int dye)
{
  if (hi < lo)
    return -1;
  std::vector<int> distances;
  for (const ClAlleleData* sample : samples) {
    if (sample == nullptr)
      continue;
    std::vector<const St_AllelePeak*> inRange;
    for (const St_AllelePeak* peak : PeaksOfDye(sample->ShownPeaks, dye))
      if (peak->SizeTenths >= lo && peak->SizeTenths <= hi)
        inRange.push_back(peak);
    if (inRange.size() < 2)
      continue;
    const std::vector<int> d = DistancesToHighest(inRange);
    distances.insert(distances.end(), d.begin(), d.end());
  }
  if (distances.empty())
    return -1;
  const int maxD = *std::max_element(distances.begin(), distances.end());
  const int q = maxD / 7;
  std::vector<int> votes(static_cast<std::size_t>(maxD) + 1, 0);
  // Distances 40 and 80 give q = 11 and two votes each to 20 and 40. The comparison below takes
  // the later of equal counts, so the result is 40, not a fraction of it.
  for (int d : distances)
    for (int j = 1; j < q; ++j)
      ++votes[static_cast<std::size_t>(d / j)];
  int result = 0;
  int best = -1;
  for (int i = 14; i <= maxD; ++i)
    if (votes[i] >= best) {
      best = votes[i];
      result = i;
    }
  return result;
}

// Takes the overlap of the two direct neighbours off each of the first n heights by solving h[i] +
// c[i-1]*h[i-1] + c[i]*h[i+1] = h0[i] iteratively. Leaves the heights alone for fewer than two
// peaks or lists shorter than n.
void DeconvolvePeakHeights(const std::vector<int>& positions, std::vector<float>& heights, int n, float sigma)
{
  if (n < 2 || static_cast<int>(positions.size()) < n || static_cast<int>(heights.size()) < n)
    return;
  if (!(sigma > 0.0f))  // a stage without a reference width has nothing to take off
    return;
  std::vector<double> c(static_cast<std::size_t>(n - 1));
  for (int i = 0; i + 1 < n; ++i) {
    const double d = std::trunc(static_cast<double>(positions[i + 1] - positions[i]));
    // Share of a Gaussian's height left at its neighbour's position: a distance of 10 with sigma 5
    // gives exp(-2), about 0.14.
    c[i] = std::exp(-(d * d) * 0.5 / (static_cast<double>(sigma) * sigma));
  }
  const std::vector<float> h0(heights.begin(), heights.begin() + n);
  std::vector<double> h(h0.begin(), h0.end());
  // Each pass starts from the measured heights h0 and uses values already updated in the same
  // pass. 12 peaks get 6 passes.
  for (int pass = 0; pass < n / 10 + 5; ++pass) {
    h[0] = h0[0] - c[0] * h[1];
    for (int i = 1; i + 1 < n; ++i)
      h[i] = h0[i] - (c[i - 1] * h[i - 1] + c[i] * h[i + 1]);
    h[n - 1] = h0[n - 1] - c[n - 2] * h[n - 2];
  }
  for (int i = 0; i < n; ++i)
    heights[i] = static_cast<float>(h[i]);
}

// For each main peak, records the height ratios of the peaks one to six steps to its left and
// right, then summarises them per position over all samples.
St_StutterStats ComputeStutterRatios(const BinSamples& samples, int lo, int hi, float step, int dye)
{
  St_StutterStats stats;
  // With step 10: near 7, far 13, gap 66, period 10. The period is the divisor of the remainder
  // below, hence the early return when it is under 1.
  const int near = static_cast<int>(step - 3);
  const int far = static_cast<int>(step + 3);
  const int gap = static_cast<int>((step + 1) * 6);
  const int period = static_cast<int>(step);
  if (period < 1)
    return stats;

  std::vector<St_RatioStat> records;
  for (const ClAlleleData* sample : samples) {
    if (sample == nullptr)
      continue;
    std::vector<const St_AllelePeak*> peaks;
    for (const St_AllelePeak* peak : PeaksOfDye(sample->ShapeCheckedPeaks.GetVector(), dye))
      if (peak->SizeTenths > lo && peak->SizeTenths < hi && peak->Score > 1.0f)
        peaks.push_back(peak);
    const int n = static_cast<int>(peaks.size());
    std::vector<int> mains;  // indexes into peaks
    // Within a gap of the last main peak only the one with the best Score is kept, so that the
    // main peaks are not each other's stutter.
    for (int i = 0; i < n; ++i) {
      if (mains.empty() || std::abs(peaks[i]->SizeTenths - peaks[mains.back()]->SizeTenths) >= gap)
        mains.push_back(i);
      else if (peaks[i]->Score > peaks[mains.back()]->Score)
        mains.back() = i;
    }
    std::vector<int> positions(n);
    std::vector<float> heights(n);
    for (int i = 0; i < n; ++i) {
      positions[i] = peaks[i]->SizeTenths;
      heights[i] = static_cast<float>(peaks[i]->Height);
    }
    // Runs on copies, so the sample's own heights stay as measured.
    DeconvolvePeakHeights(positions, heights, n, sample->ReferenceSigma);

    for (int m : mains) {
      St_RatioStat record;
      const float main = heights[m];
      // Walks one side; k = 0 (a peak within half a step) is no stutter position and is skipped.
      auto walk = [&](int direction, float* ratios) {
        for (int i = m + direction; i >= 0 && i < n; i += direction) {
          const int d = std::abs(positions[i] - positions[m]);
          const int k = static_cast<int>(d / step + 0.5f);
          if (k > 6)
            break;
          // Accepts a peak within about 3 tenths of a whole step. With step 10, a distance of 21
          // leaves 1 and counts at k = 2, 28 leaves 8 and counts at k = 3, while 24 leaves 4 and
          // is passed over.
          const int r = d % period;
          if (k >= 1 && (r >= near || r <= far - step) && main != 0.0f)
            ratios[k - 1] = heights[i] / main;
        }
      };
      walk(-1, record.Left);
      walk(+1, record.Right);
      records.push_back(record);
    }
  }

  for (int k = 0; k < 6; ++k) {
    // Every record takes part, also those without a peak at this position, which contribute their
    // initial value.
    std::vector<float> left, right;
    for (const St_RatioStat& record : records) {
      left.push_back(record.Left[k]);
      right.push_back(record.Right[k]);
    }
    MedianMeanStd(left, stats.MedianLeft[k], stats.MeanLeft[k], stats.StdLeft[k]);
    MedianMeanStd(right, stats.MedianRight[k], stats.MeanRight[k], stats.StdRight[k]);
  }
  return stats;
}

// Returns 1 for left, 2 for right and 0 for neither, judged by the first step alone. The ratio
// must be above 0.2 in the median and not scatter too widely. If both sides qualify, the right
// wins only with the larger median.
int ClassifyStutterSide(const St_StutterStats& stats)
{
  int side = 0;
  if (stats.MedianLeft[0] > 0.2f && stats.StdLeft[0] < 1.2f * stats.MeanLeft[0])
    side = 1;
  if (stats.MedianRight[0] > 0.2f && stats.StdRight[0] < 1.2f * stats.MeanRight[0] &&
      (side == 0 || stats.MedianLeft[0] < stats.MedianRight[0]))
    side = 2;
  return side;
}

// Removes the lower of two neighbours closer than four fifths of a repeat, the right one if they
// are equal. Needs ascending positions. Only pointers leave the list; the peaks stay in their
// table.
void ThinRepeatPeaks(std::vector<St_Peak*>& list, int repeatTenths)
{
  if (repeatTenths == 0)
    return;
  const int limit = repeatTenths * 4 / 5;
  bool removed = true;
  // Each removal makes new neighbours, so passes go on until one removes nothing.
  while (removed) {
    const std::size_t n = list.size();
    std::vector<bool> marked(n, false);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // A peak already marked no longer counts against its right neighbour. At 1000, 1030 and 1060
      // with heights 500, 300 and 400 and a limit of 32, only the middle one goes.
      if (marked[i])
        continue;
      if (list[i + 1]->SizeTenths - list[i]->SizeTenths < limit)
        marked[list[i]->Height < list[i + 1]->Height ? i : i + 1] = true;
    }
    removed = false;
    for (std::size_t i = n; i-- > 0;)
      if (marked[i]) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
  }
}

// Fills gaps between bins and extends the row to the marker's boundaries, which must therefore be
// set beforehand. A repeat that is not positive adds no bins, but widths are still set and the
// bins sorted.
bool FillRepeatBins(ClLocus* locus, int repeatTenths, int side)
{
  if (locus == nullptr || locus->GetCount() == 0)
    return false;
  const float step = repeatTenths * 0.1f;
  // The stutter side gets 1.5 bp instead of 0.5, so that the bin reaches over the stutter next to
  // the allele.
  const float left = side == 1 ? 1.5f : 0.5f;
  const float right = side == 2 ? 1.5f : 0.5f;
  for (St_Allele* bin : locus->GetVector()) {
    bin->Left_Binning = left;
    bin->Right_Binning = right;
  }
  locus->SortAlleles();

  // A copy of the sorted sizes, because the loops below append bins to the marker while reading
  // them.
  std::vector<float> sizes;
  for (const St_Allele* bin : locus->GetVector())
    sizes.push_back(bin->Size);
  if (step > 0.0f) {
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
      const float g = sizes[i + 1] - sizes[i];
      // A gap may fall 0.2 steps short of k repeats. With step 4, a gap of 11.9 gives k = 3 and
      // two bins spread evenly at 3.97 and 7.93; a gap of 11 gives k = 2 and one bin in its
      // middle.
      const int k = static_cast<int>(g / step + 0.2f);
      for (int j = 1; j < k; ++j) {
        St_Allele* bin = locus->AddNew();
        bin->Size = sizes[i] + j * g / k;
        bin->Left_Binning = left;
        bin->Right_Binning = right;
      }
    }
    for (float v = sizes.front() - step; v > locus->LowerBoundary; v -= step)
      AppendBin(*locus, v, left, right);
    for (float v = sizes.back() + step; v < locus->UpperBoundary; v += step)
      AppendBin(*locus, v, left, right);
  }
  locus->SortAlleles();
  locus->UpdateBoundaries();
  return true;
}

void AutoLabelBins(ClLocus* locus)
{
  if (locus == nullptr)
    return;
  for (St_Allele* bin : locus->GetVector())
    SetLabelFromSize(*bin);
}

// Returns false and leaves the marker's bins alone when there are no samples, no peaks or no
// matching analysis type. With AutoDetectRepeat the repeat found is written back into options.
bool BuildMarkerBins(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                     int count, int dye, St_MarkerCreateOptions& options, int analysisType, bool report)
{
  if (locus == nullptr || samples.empty())
    return false;
  const int lo = static_cast<int>(options.LowerBoundary * 10.0f + 0.5f);
  const int hi = static_cast<int>(options.UpperBoundary * 10.0f + 0.5f);

  St_PeakTable candidates;
  if (!DetectMarkerRegionPeaks(meanTrace, maxTrace, count, lo, hi, options.MinPeakHeight, 6, candidates)) {
    if (report)
      LogMessageBox(kNoPeaksMessage, "Error", MsgBox::kIconWarning);
    return false;
  }

  const bool everyPeak = analysisType == 1 || analysisType == 2;
  // A type of neither way has no bins to build: the marker keeps the ones it has.
  if (!everyPeak && !IsFragmentAnalysisType(analysisType))
    return false;
  // Cleared only after detection and the type check have passed, so those failures cost no
  // existing bins.
  locus->Clear();

  if (everyPeak) {
    const int p90 = PruneLowPeaks(candidates, 0.1);
    if (p90 == -1)
      return false;
    // Uses the percentile from before the low peaks went, so the cap on tall peaks does not depend
    // on how many were removed.
    PruneShoulderPeaks(candidates, p90, 0.4, 6);
    const std::string name = std::string(DyeColorName(dye)) + "1";
    locus->Reset(name.c_str(), dye, 1);
    for (const St_Peak* peak : candidates.GetVector()) {
      St_Allele* bin = AppendBin(*locus, peak->SizeTenths * 0.1f, (peak->SizeTenths - peak->Start) * 0.1f,
                                 (peak->End - peak->SizeTenths) * 0.1f);
      // The bin's height comes from the mean trace, whereas the pruning above went by the maximum
      // trace.
      bin->AlleleReservedBlock.Height = BinHeightOf(TraceAt(meanTrace, count, peak->SizeTenths));
      SetLabelFromSize(*bin);
    }
    // The reset left the boundaries unset; sorting sets them around the new bins, as appending
    // sized bins one by one would.
    locus->SortAlleles();
    return true;
  }

  // A copy of the pointers only: thinning shortens this list, while the peaks themselves live in
  // candidates.
  std::vector<St_Peak*> list = candidates.GetVector();
  float step = EstimateBaseStep(samples, lo, hi, dye);
  int repeatTenths = 0;
  if (step > 0.0f) {
    // A unit of 4 and a step of 10.2 give 41 tenths. A failed unit of -1 gives a negative value,
    // which the check below turns into -1.
    repeatTenths = static_cast<int>(EstimateRepeatUnit(samples, lo, hi, dye, step) * step + 0.5f);
  } else {
    // Without an estimated step 1 bp is assumed, so the spacing in tenths still converts into a
    // repeat in bp.
    step = 10.0f;
    repeatTenths = EstimateRepeatSpacing(samples, lo, hi, dye);
  }
  if (repeatTenths < 7)
    repeatTenths = -1;
  if (options.AutoDetectRepeat) {
    // 41 tenths over a step of 10.2 give 4. If no repeat was measured the caller's value stays,
    // raised to at least 2.
    if (step > 0.0f && repeatTenths > 0)
      options.Repeat = static_cast<int>(repeatTenths / step + 0.5f);
    if (options.Repeat < 2)
      options.Repeat = 2;
  }

  int side = 0;
  // Without a measured repeat, three or more peaks are still laid out by the repeat in options.
  // Only this path looks for a stutter side and thins the list; otherwise side stays 0 and both
  // widths are equal.
  if (repeatTenths == -1 && list.size() > 2) {
    repeatTenths = options.Repeat * 10;
    side = ClassifyStutterSide(ComputeStutterRatios(samples, lo, hi, step, dye));
    ThinRepeatPeaks(list, repeatTenths);
  }

  // Set before the bins are filled in, since FillRepeatBins steps outwards until it meets these
  // boundaries.
  locus->LowerBoundary = options.LowerBoundary;
  locus->UpperBoundary = options.UpperBoundary;
  locus->n_NucleotideRepeats = options.Repeat;
  if (!list.empty()) {
    for (const St_Peak* peak : list) {
      St_Allele* bin = AppendBin(*locus, peak->SizeTenths * 0.1f, DefaultBinWidth, DefaultBinWidth);
      bin->AlleleReservedBlock.Height = BinHeightOf(TraceAt(meanTrace, count, peak->SizeTenths));
    }
    if (repeatTenths > 0) {
      FillRepeatBins(locus, repeatTenths, side);
      if (options.AutoLabel)
        AutoLabelBins(locus);
    } else {
      locus->SortAlleles();
    }
  }
  return true;
}
