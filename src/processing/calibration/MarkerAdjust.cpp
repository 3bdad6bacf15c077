// MarkerAdjust.cpp - bin adjustment, marker shift and panel matching against the shown samples.
#include "processing/calibration/MarkerAdjust.h"

#include <algorithm>
#include <cmath>

#include "core/NumericRoutines.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/SortHelpers.h"
#include "processing/fit/ClFit.h"

namespace {

int Tenths(float size) { return static_cast<int>(size * 10.0f + 0.5f); }

// The height a bin stands for in the marker shift and the panel match.
int BinHeightOrDefault(const St_Allele& bin)
{
  return bin.AlleleReservedBlock.Height != 0 ? bin.AlleleReservedBlock.Height : 3000;
}

// Size of u mapped through the anchors a and b by their nominal sizes.
void MapThroughAnchors(St_Allele& u, const St_Allele& a, const St_Allele& b)
{
  const float span = a.DefSize - b.DefSize;
  if (span == 0.0f)  // anchors of one nominal size give no line; the bin stays
    return;
  u.Size = (u.DefSize - a.DefSize) * (a.Size - b.Size) / span + a.Size;
}

// One bin taking part in the panel match, with the marker it belongs to.
struct MatchBin {
  St_Allele* bin;
  int marker;
};

bool IsLog2Within(double ratio, double limit) { return std::fabs(Log2(ratio)) < Log2(limit); }

}  // namespace

bool InterpolateUnmatchedBins(ClLocus* locus, const std::vector<bool>& matched)
{
  if (locus == nullptr)
    return true;
  std::vector<St_Allele*>& bins = locus->GetVector();
  const int n = std::min(static_cast<int>(bins.size()), static_cast<int>(matched.size()));
  std::vector<int> anchors;
  for (int i = 0; i < n; ++i)
    if (matched[i])
      anchors.push_back(i);
  if (anchors.size() < 2)
    return true;

  for (int u = 0; u < anchors.front(); ++u)
    MapThroughAnchors(*bins[u], *bins[anchors[0]], *bins[anchors[1]]);
  const std::size_t last = anchors.size() - 1;
  for (int u = anchors.back() + 1; u < n; ++u)
    MapThroughAnchors(*bins[u], *bins[anchors[last]], *bins[anchors[last - 1]]);
  for (std::size_t k = 0; k + 1 < anchors.size(); ++k)
    for (int u = anchors[k] + 1; u < anchors[k + 1]; ++u)
      MapThroughAnchors(*bins[u], *bins[anchors[k]], *bins[anchors[k + 1]]);
  return true;
}

bool AdjustMarkerBins(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                      int count, int analysisType)
{
  if (locus == nullptr)
    return false;
  St_MarkerCreateOptions options;
  options.LowerBoundary = locus->LowerBoundary - 1.0f;
  options.UpperBoundary = locus->UpperBoundary + 1.0f;
  options.Repeat = locus->n_NucleotideRepeats;
  ClLocus built;
  if (!BuildMarkerBins(&built, samples, maxTrace, meanTrace, count, locus->DyeIndex, options, analysisType, false))
    return false;

  const int excess = built.GetCount() - locus->GetCount();
  if (excess > 0) {
    const int n = built.GetCount();
    std::vector<std::int32_t> strength(n), order(n);
    for (int j = 0; j < n; ++j)
      strength[j] = static_cast<std::int32_t>(TraceAt(maxTrace, count, Tenths(built.GetAt(j)->Size)));
    ShellSortIndexedInt(strength.data(), order.data(), n, true);
    std::vector<St_Allele*> weakest;
    for (int j = 0; j < excess; ++j)
      weakest.push_back(built.GetAt(order[j]));
    for (St_Allele* bin : weakest)
      built.Remove(bin);
  }

  const int n = locus->GetCount();
  std::vector<bool> matched(static_cast<std::size_t>(n), false);
  if (n == 2 && built.GetCount() == 2) {
    for (int i = 0; i < 2; ++i) {
      locus->GetAt(i)->Size = built.GetAt(i)->Size;
      matched[i] = true;
    }
  } else {
    for (int i = 0; i < n; ++i) {
      St_Allele* bin = locus->GetAt(i);
      const float s = bin->Size;
      const float own = TraceAt(maxTrace, count, Tenths(s));
      float lo = s - 2.0f;
      float hi = s + 2.0f;
      if (i > 0)
        lo = (locus->GetAt(i - 1)->Size + s) * 0.5f;
      if (i < n - 1)
        hi = (locus->GetAt(i + 1)->Size + s) * 0.5f;
      float best = 0.0f;
      float distance = 0.0f;
      bool found = false;
      for (const St_Allele* candidate : built.GetVector()) {
        const float t = candidate->Size;
        if (t >= hi)
          break;
        if (t <= lo)
          continue;
        const float value = TraceAt(maxTrace, count, Tenths(t));
        if (value > best && (value >= 200.0f || value > own)) {
          best = value;
          distance = t - s;
          found = true;
        }
      }
      if (found) {
        bin->Size += distance;
        matched[i] = true;
      }
    }
  }
  InterpolateUnmatchedBins(locus, matched);
  return true;
}

bool AdjustMarkerToSamples(ClLocus* locus, const BinSamples&, const float* maxTrace, const float*, int count,
                           int maxShift)
{
  if (locus == nullptr || locus->GetCount() == 0 || maxShift < 0)
    return true;
  const std::vector<St_Allele*>& bins = locus->GetVector();
  const float start = bins.front()->Size - 1.4f;
  const float end = bins.back()->Size + 1.4f;
  const int n = static_cast<int>((end - start) * 10.0f + 0.5f);
  if (n <= 0)
    return true;

  std::vector<int> templ(static_cast<std::size_t>(n), 0);
  auto addAt = [&](int c, int value) {
    if (c >= 0 && c < n)
      templ[c] += value;
  };
  for (const St_Allele* bin : bins) {
    const int c = static_cast<int>((bin->Size - start) * 10.0f + 0.5f);
    const int h = BinHeightOrDefault(*bin);
    addAt(c, h);
    for (int k = 1; k <= 13; ++k) {
      const int g = static_cast<int>(h * std::exp(-0.5 * k * k / 9.0));
      addAt(c + k, g);
      addAt(c - k, g);
    }
  }

  const int base = static_cast<int>(start * 10.0f + 0.5f) - maxShift;
  // No positive score leaves the marker where it is: an empty trace is no evidence of a shift.
  int best = maxShift;
  double bestScore = 0.0;
  for (int s = 0; s <= 2 * maxShift; ++s) {
    double score = 0.0;
    for (int c = 0; c < n; ++c)
      score += static_cast<double>(static_cast<long long>(TraceAt(maxTrace, count, base + s + c)) * templ[c]);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  const float shift = (best - maxShift) * 0.1f;
  for (St_Allele* bin : locus->GetVector())
    bin->Size += shift;
  locus->LowerBoundary += shift;
  locus->UpperBoundary += shift;
  return true;
}

bool MatchPanelToSamples(ClPanel* panel, int dye, const BinSamples& samples, const float* maxTrace,
                         const float* meanTrace, int count, int maxShift)
{
  if (panel == nullptr || samples.empty())
    return false;

  // Bins of the dye's markers.
  std::vector<ClLocus*> markers;
  panel->GetLociOfDye(dye, markers);
  float minLower = 10000.0f, maxUpper = 0.0f;
  std::vector<MatchBin> bins;
  for (std::size_t m = 0; m < markers.size(); ++m) {
    float lower = 0.0f, upper = 0.0f;
    markers[m]->GetBoundaries(lower, upper);
    minLower = std::min(minLower, lower);
    maxUpper = std::max(maxUpper, upper);
    for (St_Allele* bin : markers[m]->GetVector())
      bins.push_back({bin, static_cast<int>(m)});
  }
  if (bins.empty())
    return false;
  // A bin without a height (every shipped or imported panel) counts as 3000, as in the marker
  // shift: otherwise such a panel could never be matched.
  auto binHeight = [](const MatchBin& b) { return static_cast<std::int32_t>(BinHeightOrDefault(*b.bin)); };
  std::vector<std::int32_t> heights;
  for (const MatchBin& b : bins)
    heights.push_back(binHeight(b));
  const std::int32_t p = PercentileInt(heights.data(), static_cast<int>(heights.size()), 95);
  if (p < 1)
    return false;
  bins.erase(std::remove_if(bins.begin(), bins.end(), [&](const MatchBin& b) { return binHeight(b) < 0.2 * p; }),
             bins.end());
  // Marker after marker, the list need not be in size order (a marker nested in another's
  // range), so only sizes close in either direction are one bin twice.
  for (std::size_t i = bins.size(); i-- > 1;)
    if (std::fabs(bins[i].bin->Size - bins[i - 1].bin->Size) < 0.01f)
      bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(binHeight(bins[i]) >= binHeight(bins[i - 1]) ? i - 1 : i));
  if (bins.size() < 4)
    return false;
  const int nB = static_cast<int>(bins.size());

  // Peaks of the shown samples over the dye's range.
  const int lo = std::max(0, static_cast<int>(minLower * 10.0f + 0.5f - maxShift));
  const int hi = std::min(count - 1, static_cast<int>(maxUpper * 10.0f + 0.5f + maxShift));
  St_PeakTable found;
  if (!DetectMarkerRegionPeaks(meanTrace, maxTrace, count, lo, hi, 50, 6, found))
    return false;
  std::vector<int> position, height;
  for (const St_Peak* peak : found.GetVector()) {
    position.push_back(peak->SizeTenths);
    height.push_back(static_cast<int>(TraceAt(meanTrace, count, peak->SizeTenths)));
  }
  {
    std::vector<std::int32_t> copy(height.begin(), height.end());
    const std::int32_t p95 = PercentileInt(copy.data(), static_cast<int>(copy.size()), 95);
    for (std::size_t k = position.size(); k-- > 0;)
      if (height[k] <= 0.2 * p95) {
        position.erase(position.begin() + static_cast<std::ptrdiff_t>(k));
        height.erase(height.begin() + static_cast<std::ptrdiff_t>(k));
      }
  }
  const int nP = static_cast<int>(position.size());
  if (nP < 3)
    return false;

  // Normalised gaps and heights.
  std::vector<float> gn(static_cast<std::size_t>(nP - 1)), bn(static_cast<std::size_t>(nB - 1));
  for (int k = 0; k + 1 < nP; ++k)
    gn[k] = static_cast<float>(position[k + 1] - position[k]);
  {
    std::vector<float> copy = gn;
    const float median = Percentile(copy.data(), static_cast<int>(copy.size()), 50);
    for (float& g : gn)
      g /= median;
  }
  for (int i = 0; i + 1 < nB; ++i)
    bn[i] = std::max(1.0f, (bins[i + 1].bin->Size - bins[i].bin->Size) * 10.0f + 0.5f);
  {
    std::vector<float> copy = bn;
    const float median = Percentile(copy.data(), static_cast<int>(copy.size()), 50);
    for (float& b : bn)
      b /= median;
  }
  std::vector<std::int32_t> heightCopy(height.begin(), height.end());
  const float ph = static_cast<float>(PercentileInt(heightCopy.data(), nP, 50));
  if (ph < 1.0f)
    return false;
  std::vector<float> hp(static_cast<std::size_t>(nP));
  for (int k = 0; k < nP; ++k)
    hp[k] = height[k] / ph;
  std::vector<std::int32_t> binHeights;
  for (const MatchBin& b : bins)
    binHeights.push_back(binHeight(b));
  const float bh = static_cast<float>(PercentileInt(binHeights.data(), nB, 50));
  auto hbOf = [&](int i) { return bh > 1.0f ? binHeight(bins[i]) / bh : 1.0f; };

  // Anchor gaps: the widest, and any far above the rest.
  const int nGaps = nB - 1;
  std::vector<float> sortedGaps = bn;
  std::vector<std::int32_t> gapIndex(static_cast<std::size_t>(nGaps));
  ShellSortIndexedFloat(sortedGaps.data(), gapIndex.data(), nGaps, false);
  const int k0 = std::min(nGaps, std::max(3, static_cast<int>(markers.size()) - 1));
  float mean = 0.0f;
  const float variance = ComputeMeanAndVariance(bn.data(), nGaps, &mean);
  const float outlier = mean + 3.0f * std::sqrt(variance);
  std::vector<int> anchorGaps;
  for (int r = 0; r < nGaps; ++r)
    if (r < k0 || sortedGaps[r] > outlier)
      anchorGaps.push_back(gapIndex[r]);
  std::sort(anchorGaps.begin(), anchorGaps.end());

  std::vector<int> anchorBin, anchorPeak;
  for (int j : anchorGaps) {
    const int c = static_cast<int>(bins[j].bin->Size * 10.0f);
    int best = -1;
    for (int k = 0; k < nP; ++k) {
      if (position[k] > c + maxShift)
        break;
      if (position[k] < c - maxShift || k + 1 >= nP)
        continue;
      if (!IsLog2Within(gn[k] / bn[j], 1.6) || !IsLog2Within(hp[k] / hbOf(j), 1.6))
        continue;
      if (best < 0 || gn[k] > gn[best])
        best = k;
    }
    if (best >= 0) {
      anchorBin.push_back(j);
      anchorPeak.push_back(best);
    }
  }

  // Anchors that lie on one line.
  {
    const int n = static_cast<int>(anchorBin.size());
    if (n < 3)
      return false;
    std::vector<float> x(n), y(n);
    std::vector<unsigned short> used(n, 1);
    for (int a = 0; a < n; ++a) {
      x[a] = bins[anchorBin[a]].bin->Size;
      y[a] = position[anchorPeak[a]] * 0.1f;
    }
    float line[2] = {0.0f, 0.0f};
    if (FitLineRejectingOutliers(x.data(), y.data(), used.data(), n, line, 3.0f) < 3)
      return false;
    for (int a = n - 1; a >= 0; --a)
      if (used[a] == 0) {
        anchorBin.erase(anchorBin.begin() + a);
        anchorPeak.erase(anchorPeak.begin() + a);
      }
    if (anchorBin.size() < 3)
      return false;
  }

  // Pairing every bin, walking out from the anchors.
  std::vector<int> match(static_cast<std::size_t>(nB), -1);
  for (std::size_t a = 0; a < anchorBin.size(); ++a)
    match[anchorBin[a]] = anchorPeak[a];
  auto size = [&](int i) { return bins[i].bin->Size; };
  auto pairFrom = [&](int r, int q, int i, int kFirst, int kLast, int direction) {
    const float bd = direction < 0 ? size(r) - size(i) : size(i) - size(r);
    int chosen = -1;
    double e1Best = 0.0, e2Best = 0.0;
    for (int k = kFirst; direction < 0 ? k >= kLast : k <= kLast; k += direction) {
      const double distance = std::abs(position[q] - position[k]) * 0.1;
      const double e1 = std::fabs(Log2(distance / bd));
      const double e2 = std::fabs(Log2(hp[k] / (binHeight(bins[i]) / bh)));
      if (!(e1 < Log2(1.25) && e2 < Log2(1.8)))
        continue;
      if (chosen >= 0 && !(e1 < e1Best && e2 < e2Best))
        continue;
      chosen = k;
      e1Best = e1;
      e2Best = e2;
    }
    return chosen;
  };
  for (std::size_t a = 0; a < anchorBin.size(); ++a) {
    const int firstBin = a == 0 ? 0 : anchorBin[a - 1] + 1;
    const int firstPeak = a == 0 ? 0 : anchorPeak[a - 1] + 1;
    int r = anchorBin[a], q = anchorPeak[a];
    for (int i = anchorBin[a] - 1; i >= firstBin; --i) {
      const int k = pairFrom(r, q, i, q - 1, firstPeak, -1);
      if (k >= 0) {
        match[i] = k;
        r = i;
        q = k;
      }
    }
  }
  {
    int r = anchorBin.back(), q = anchorPeak.back();
    for (int i = r + 1; i < nB; ++i) {
      const int k = pairFrom(r, q, i, q + 1, nP - 1, +1);
      if (k >= 0) {
        match[i] = k;
        r = i;
        q = k;
      }
    }
  }

  // Linear map of every marker onto its pairs.
  for (std::size_t m = 0; m < markers.size(); ++m) {
    std::vector<double> x, y;
    for (int i = 0; i < nB; ++i)
      if (bins[i].marker == static_cast<int>(m) && match[i] >= 0) {
        x.push_back(bins[i].bin->Size);
        y.push_back(position[match[i]] * 0.1);
      }
    double scale = 1.0, offset = 0.0;
    if (x.empty())
      continue;
    if (x.size() == 1) {
      offset = y[0] - x[0];
    } else if (x.size() == 2) {
      if (x[1] == x[0])
        continue;
      scale = (y[1] - y[0]) / (x[1] - x[0]);
      offset = y[0] - x[0] * scale;
    } else {
      ClLinearFit fit;
      if (!fit.Fit(x.data(), y.data(), static_cast<int>(x.size())))
        continue;
      scale = fit.Slope;
      offset = fit.Intercept;
    }
    ClLocus* marker = markers[m];
    for (St_Allele* bin : marker->GetVector())
      bin->Size = static_cast<float>(bin->Size * scale + offset);
    marker->LowerBoundary = static_cast<float>(marker->LowerBoundary * scale + offset);
    marker->UpperBoundary = static_cast<float>(marker->UpperBoundary * scale + offset);
  }
  return true;
}
