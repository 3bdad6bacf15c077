// MarkerAdjust.cpp - bin adjustment, marker shift and panel matching against the shown samples.
#include "processing/calibration/MarkerAdjust.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/SortHelpers.h"
#include "processing/calibration/LadderBins.h"
#include "processing/fit/ClFit.h"

namespace {

// How far (tenths) the minor adjustment looks for a marker's pattern: as far as the major one.
constexpr int kSearchTenths = 80;
// Per bp a marker's pattern lies from its bins: a repeat's move costs about one pair, so that
// of nearly equal pairings (a plain repeat marker whose bins reach past its ladder, the
// neighbour's first allele next to its range) the nearest wins, as a minor adjustment should.
constexpr float kMinorDistanceWeight = 0.25f;

int Tenths(float size) { return static_cast<int>(size * 10.0f + 0.5f); }

std::vector<float> BinSizes(const ClLocus& locus)
{
  std::vector<float> sizes;
  for (const St_Allele* bin : locus.GetVector())
    sizes.push_back(bin->Size);
  return sizes;
}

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

// The samples and the analysis type decide nothing here: the bins are paired with the allele
// peaks of the summary traces themselves.
bool AdjustMarkerBins(ClLocus* locus, const BinSamples&, const float* maxTrace, const float* meanTrace, int count,
                      int, std::vector<bool>* paired)
{
  if (paired != nullptr)
    paired->clear();
  if (locus == nullptr)
    return false;
  const std::vector<St_LadderPeak> peaks = FindLadderAllelePeaks(
      meanTrace, maxTrace, count, Tenths(locus->LowerBoundary - 1.0f) - kSearchTenths,
      Tenths(locus->UpperBoundary + 1.0f) + kSearchTenths, locus->n_NucleotideRepeats * 10);
  if (peaks.empty())
    return false;

  const int n = locus->GetCount();
  std::vector<bool> matched(static_cast<std::size_t>(n), false);
  const std::vector<float> sizes = BinSizes(*locus);
  const std::vector<St_LadderRegister> registers = FindLadderRegisters(sizes, peaks, kSearchTenths);
  int chosen = -1;
  float best = 0.0f;
  for (std::size_t r = 0; r < registers.size(); ++r) {
    const float value = registers[r].Score - kMinorDistanceWeight * std::fabs(registers[r].MeanOffset);
    if (chosen < 0 || value > best) {
      chosen = static_cast<int>(r);
      best = value;
    }
  }
  if (chosen >= 0) {
    const std::vector<int>& pairs = registers[chosen].Pairs;
    for (int i = 0; i < n; ++i) {
      if (pairs[i] < 0)
        continue;
      const St_LadderPeak& peak = peaks[pairs[i]];
      // A weak peak is not taken where the bin stands on something taller. Heights are whole
      // counts, as the peaks are found: a bin on its own peak's flat top (or apex) keeps it, or
      // it would count as unmatched and be moved off its own peak through its neighbours.
      if (peak.Height < 200 && peak.Height < static_cast<int>(TraceAt(maxTrace, count, Tenths(sizes[i]))))
        continue;
      locus->GetAt(i)->Size = peak.Position * 0.1f;
      matched[i] = true;
    }
  }
  InterpolateUnmatchedBins(locus, matched);
  if (paired != nullptr)
    *paired = std::move(matched);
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
  std::vector<MatchBin> bins;
  for (std::size_t m = 0; m < markers.size(); ++m)
    for (St_Allele* bin : markers[m]->GetVector())
      bins.push_back({bin, static_cast<int>(m)});
  if (bins.empty())
    return false;
  // A bin without a height (an imported panel) counts as 3000, as in the marker shift:
  // otherwise such a panel could never be matched. A kit panel's bins carry its ladder: its
  // ladder alleles stand high, the bins the ladder lacks low.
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

  // Each marker's kept bins against the allele peaks around its range, then the dye's markers
  // placed together, so that no marker takes a register a repeat off or its neighbour's peaks.
  std::vector<St_LadderMarkerPlan> plans(markers.size());
  std::vector<std::vector<const St_Allele*>> kept(markers.size());
  std::set<int> peakPositions;
  for (std::size_t m = 0; m < markers.size(); ++m) {
    for (const MatchBin& b : bins)
      if (b.marker == static_cast<int>(m))
        kept[m].push_back(b.bin);
    St_LadderMarkerPlan& plan = plans[m];
    markers[m]->GetBoundaries(plan.lower, plan.upper);
    if (kept[m].empty())
      continue;
    plan.ownLadder = static_cast<int>(kept[m].size()) < markers[m]->GetCount();
    plan.peaks = FindLadderAllelePeaks(meanTrace, maxTrace, count, Tenths(plan.lower) - maxShift,
                                       Tenths(plan.upper) + maxShift, markers[m]->n_NucleotideRepeats * 10);
    for (const St_LadderPeak& peak : plan.peaks)
      peakPositions.insert(peak.Position);
    std::vector<float> sizes;
    for (const St_Allele* bin : kept[m])
      sizes.push_back(bin->Size);
    plan.registers = FindLadderRegisters(sizes, plan.peaks, maxShift);
  }
  if (peakPositions.size() < 3)
    return false;
  const std::vector<int> chosen = PlaceMarkersOnLadder(plans);
  int pairedBins = 0;
  for (std::size_t m = 0; m < markers.size(); ++m)
    if (chosen[m] >= 0)
      for (int k : plans[m].registers[chosen[m]].Pairs)
        pairedBins += k >= 0 ? 1 : 0;
  if (pairedBins < 3)
    return false;

  // Linear map of every marker onto its pairs.
  for (std::size_t m = 0; m < markers.size(); ++m) {
    if (chosen[m] < 0)
      continue;
    const std::vector<int>& pairs = plans[m].registers[chosen[m]].Pairs;
    std::vector<double> x, y;
    for (std::size_t i = 0; i < kept[m].size(); ++i)
      if (pairs[i] >= 0) {
        x.push_back(kept[m][i]->Size);
        y.push_back(plans[m].peaks[pairs[i]].Position * 0.1);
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
  std::vector<std::pair<float, float>> before;
  for (const St_LadderMarkerPlan& plan : plans)
    before.emplace_back(plan.lower, plan.upper);
  KeepMarkersApart(markers, before);
  return true;
}

void KeepMarkersApart(const std::vector<ClLocus*>& markers, const std::vector<std::pair<float, float>>& before)
{
  const std::size_t n = std::min(markers.size(), before.size());
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      ClLocus& low = *markers[a];
      ClLocus& high = *markers[b];
      if (a == b || low.DyeIndex != high.DyeIndex || before[a].second >= before[b].first)
        continue;
      // As the boundaries will be read: one left inside its bins is snapped out past them.
      float lowLower = 0.0f, lowUpper = 0.0f, highLower = 0.0f, highUpper = 0.0f;
      low.UpdatedBoundaries(lowLower, lowUpper);
      high.UpdatedBoundaries(highLower, highUpper);
      if (lowUpper < highLower)
        continue;
      float lowLeft = 0.0f, lowRight = 0.0f, highLeft = 0.0f, highRight = 0.0f;
      if (!low.GetAlleleExtent(lowLeft, lowRight) || !high.GetAlleleExtent(highLeft, highRight) ||
          lowRight + 0.2f > highLeft)
        continue;  // bins that cross are no boundary's to part
      const float middle = 0.5f * (lowRight + highLeft);
      low.UpperBoundary = std::max(lowRight, std::min(lowUpper, middle - 0.05f));
      high.LowerBoundary = std::min(highLeft, std::max(highLower, middle + 0.05f));
    }
}
