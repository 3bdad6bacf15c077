// LadderBins.cpp - pairing bins with the allele peaks of an allelic ladder, marker by marker and along a dye.
#include "processing/calibration/LadderBins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "panels/SortHelpers.h"
#include "processing/calibration/MarkerBins.h"

namespace {

// The scores below weigh, in this order: bins paired (1 each), then small preferences that only
// decide between pairings of as many bins.
constexpr float kBandHalfWidth = 3.0f;    // bp a paired peak may lie from the line of its register
constexpr float kStepShare = 0.2f;        // a step between paired bins may miss the line's stretch by this share,
constexpr float kMinStepTolerance = 0.8f; // or by this many bp
constexpr float kStrongShare = 0.2f;      // of the 90th percentile height: weaker peaks are noise or stutter
constexpr float kStutterRatio = 0.5f;     // a peak one repeat below one more than twice its height is its stutter
constexpr float kDipRatio = 0.4f;         // of the lower of the two alleles around a peak: a dip between them
constexpr float kStepWeight = 0.5f;       // per step between paired bins, by how much it misses the stretch
constexpr float kBalanceWeight = 0.05f;   // per bin of difference between the free bins at the two ends
constexpr float kJumpWeight = 0.08f;      // per bp the ladder's distance from the bins changes between markers
constexpr float kDistanceWeight = 0.04f;  // per bp of the ladder's mean distance from a marker's bins
constexpr int kMaxRegisters = 12;

constexpr float kSkipWeight = 100.0f;     // per marker left unplaced although it has registers

float PeakSize(const St_LadderPeak& peak) { return peak.Position * 0.1f; }

// How far a step between two paired bins misses the line's stretch, as a share of what it may
// miss (above 1 it may not be taken).
float StepMiss(const St_LadderRegister& where, float binStep, float peakStep)
{
  const float expected = where.Stretch * binStep;
  return std::fabs(peakStep - expected) / std::max(kStepShare * expected, kMinStepTolerance);
}

// What a pairing is judged by, from its pairs: the score, the offsets and the end peaks.
void Summarise(const std::vector<float>& sizes, const std::vector<St_LadderPeak>& peaks, St_LadderRegister& where)
{
  int paired = 0, last = -1;
  float spread = 0.0f, sum = 0.0f, misses = 0.0f;
  where.FirstPeak = where.LastPeak = -1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int k = where.Pairs[i];
    if (k < 0)
      continue;
    const float y = PeakSize(peaks[k]);
    if (last >= 0)
      misses += std::min(1.0f, StepMiss(where, sizes[i] - sizes[last], y - PeakSize(peaks[where.Pairs[last]])));
    last = static_cast<int>(i);
    if (where.FirstPeak < 0) {
      where.FirstPeak = peaks[k].Position;
      where.FirstOffset = y - sizes[i];
    }
    where.LastPeak = peaks[k].Position;
    where.LastOffset = y - sizes[i];
    sum += y - sizes[i];
    spread += std::min(1.0f, std::fabs(y - where.Expected(sizes[i])) / kBandHalfWidth);
    ++paired;
  }
  where.MeanOffset = paired > 0 ? sum / paired : 0.0f;
  // Kit panels mostly reach one bin past their ladder at either end, so a pairing that leaves
  // bins free at one end only is slightly less likely.
  int low = 0, high = 0;
  while (low < static_cast<int>(sizes.size()) && where.Pairs[low] < 0)
    ++low;
  while (high < static_cast<int>(sizes.size()) && where.Pairs[sizes.size() - 1 - high] < 0)
    ++high;
  where.Score = paired == 0 ? 0.0f
                             : paired - 0.1f * spread / paired - kStepWeight * misses - kBalanceWeight * std::abs(low - high);
}

}  // namespace

std::vector<St_LadderPeak> FindLadderAllelePeaks(const float* meanTrace, const float* maxTrace, int count, int lo,
                                                 int hi, int repeatTenths)
{
  std::vector<St_LadderPeak> peaks;
  St_PeakTable found;
  if (meanTrace == nullptr || maxTrace == nullptr || !DetectMarkerRegionPeaks(meanTrace, maxTrace, count, lo, hi, 50, 6, found))
    return peaks;
  std::vector<std::int32_t> heights;
  for (const St_Peak* peak : found.GetVector()) {
    peaks.push_back({peak->SizeTenths, static_cast<int>(TraceAt(maxTrace, count, peak->SizeTenths))});
    heights.push_back(peaks.back().Height);
  }
  const std::int32_t strong = PercentileInt(heights.data(), static_cast<int>(heights.size()), 90);
  std::erase_if(peaks, [&](const St_LadderPeak& p) { return p.Height < kStrongShare * strong; });
  if (repeatTenths <= 0)
    return peaks;
  // A ladder's stutter sits exactly where an allele one repeat shorter would, so only its height
  // tells it apart: less than half the allele above it, and well below the allele under it (an
  // allele next to a much taller one keeps its own neighbour's height).
  auto near = [&](const St_LadderPeak& from, int direction) -> const St_LadderPeak* {
    const St_LadderPeak* found = nullptr;
    for (const St_LadderPeak& q : peaks) {
      const int gap = (q.Position - from.Position) * direction;
      if (gap >= 0.7 * repeatTenths && gap <= 1.3 * repeatTenths && (!found || q.Height > found->Height))
        found = &q;
    }
    return found;
  };
  std::vector<St_LadderPeak> kept;
  for (const St_LadderPeak& p : peaks) {
    const St_LadderPeak* above = near(p, +1);
    const St_LadderPeak* below = near(p, -1);
    const bool stutter = above && p.Height < kStutterRatio * above->Height && (!below || p.Height < 0.8f * below->Height);
    // A dip between two alleles nearer than a repeat and a half on both sides is a stutter or
    // shoulder of theirs; a ladder's own alleles stand at least half as high as their neighbours.
    const St_LadderPeak* left = nullptr;
    const St_LadderPeak* right = nullptr;
    for (const St_LadderPeak& q : peaks) {
      const int gap = q.Position - p.Position;
      if (gap < 0 && -gap <= 1.5 * repeatTenths && (!left || q.Position > left->Position))
        left = &q;
      if (gap > 0 && gap <= 1.5 * repeatTenths && (!right || q.Position < right->Position))
        right = &q;
    }
    const bool dip = left && right && p.Height < kDipRatio * std::min(left->Height, right->Height);
    if (!stutter && !dip)
      kept.push_back(p);
  }
  return kept;
}

std::vector<St_LadderRegister> FindLadderRegisters(const std::vector<float>& sizes,
                                                   const std::vector<St_LadderPeak>& peaks, int maxShift)
{
  std::vector<St_LadderRegister> out;
  if (sizes.empty() || peaks.empty())
    return out;
  // One entry per distinct pairing: the best-judged line that gives it.
  std::map<std::vector<int>, St_LadderRegister> best;
  St_LadderRegister where;
  where.Centre = 0.5f * (sizes.front() + sizes.back());
  for (int s = -6; s <= 6; ++s) {
    where.Stretch = 1.0f + 0.005f * s;
    for (int o = -maxShift / 2; o <= maxShift / 2; ++o) {
      where.Offset = 0.2f * o;
      PairBinsWithLadderPeaks(sizes, peaks, where);
      if (where.Score <= 0.0f)
        continue;
      auto [it, added] = best.try_emplace(where.Pairs, where);
      if (!added && where.Score > it->second.Score)
        it->second = where;
    }
  }
  for (auto& entry : best)
    out.push_back(std::move(entry.second));
  std::stable_sort(out.begin(), out.end(),
                   [](const St_LadderRegister& a, const St_LadderRegister& b) { return a.Score > b.Score; });
  if (static_cast<int>(out.size()) > kMaxRegisters)
    out.resize(kMaxRegisters);
  return out;
}

void PairBinsWithLadderPeaks(const std::vector<float>& sizes, const std::vector<St_LadderPeak>& peaks,
                             St_LadderRegister& where)
{
  const int n = static_cast<int>(sizes.size()), m = static_cast<int>(peaks.size());
  where.Pairs.assign(static_cast<std::size_t>(n), -1);
  std::vector<int>& pairs = where.Pairs;
  if (n == 0 || m == 0) {
    Summarise(sizes, peaks, where);
    return;
  }

  // Candidate pairs inside the band, in bin then peak order; each chain of pairs keeps the
  // register's stretch from one paired neighbour to the next.
  struct Candidate {
    int bin, peak;
    float weight, total;
    int from;
  };
  std::vector<Candidate> candidates;
  for (int i = 0; i < n; ++i) {
    const float e = where.Expected(sizes[i]);
    for (int k = 0; k < m; ++k) {
      const float d = std::fabs(PeakSize(peaks[k]) - e);
      if (d <= kBandHalfWidth)
        candidates.push_back({i, k, 1.0f - 0.1f * d / kBandHalfWidth, 0.0f, -1});
    }
  }
  int end = -1;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    Candidate& here = candidates[c];
    here.total = here.weight;
    for (std::size_t b = 0; b < c; ++b) {
      const Candidate& before = candidates[b];
      if (before.bin >= here.bin || before.peak >= here.peak)
        continue;
      const float miss = StepMiss(where, sizes[here.bin] - sizes[before.bin],
                                  PeakSize(peaks[here.peak]) - PeakSize(peaks[before.peak]));
      if (miss > 1.0f)
        continue;
      const float total = before.total + here.weight - kStepWeight * miss;
      if (total > here.total) {
        here.total = total;
        here.from = static_cast<int>(b);
      }
    }
    if (end < 0 || here.total > candidates[end].total)
      end = static_cast<int>(c);
  }
  for (int c = end; c >= 0; c = candidates[c].from)
    pairs[candidates[c].bin] = candidates[c].peak;

  // A bin whose nominal place is wrong (a step the kit's bins get wrong) pairs with the one
  // strong peak left between its paired neighbours; never with a weak one, which would be noise.
  std::vector<bool> used(static_cast<std::size_t>(m), false);
  for (int k : pairs)
    if (k >= 0)
      used[k] = true;
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    if (pairs[i] < 0)
      continue;
    if (previous >= 0 && i - previous > 1) {
      const int a = pairs[previous], b = pairs[i];
      const int weakest = std::min(peaks[a].Height, peaks[b].Height);
      std::vector<int> free;
      for (int k = a + 1; k < b; ++k)
        if (!used[k] && peaks[k].Height >= 0.5f * weakest)
          free.push_back(k);
      if (static_cast<int>(free.size()) == i - previous - 1) {
        const float span = sizes[i] - sizes[previous];
        bool placed = span > 0.0f;
        for (int u = previous + 1; u < i && placed; ++u) {
          const float share = (sizes[u] - sizes[previous]) / span;
          const float e = PeakSize(peaks[a]) + share * (PeakSize(peaks[b]) - PeakSize(peaks[a]));
          placed = std::fabs(PeakSize(peaks[free[u - previous - 1]]) - e) <= kBandHalfWidth;
        }
        if (placed)
          for (int u = previous + 1; u < i; ++u) {
            pairs[u] = free[u - previous - 1];
            used[pairs[u]] = true;
          }
      }
    }
    previous = i;
  }
  Summarise(sizes, peaks, where);
}

std::vector<int> PlaceMarkersOnLadder(const std::vector<St_LadderMarkerPlan>& markers)
{
  const int nm = static_cast<int>(markers.size());
  std::vector<int> chosen(static_cast<std::size_t>(nm), -1);
  // placeable[p]: markers before p that have registers, each costing kSkipWeight when left out.
  std::vector<int> placeable(static_cast<std::size_t>(nm + 1), 0);
  for (int p = 0; p < nm; ++p)
    placeable[p + 1] = placeable[p] + (markers[p].registers.empty() ? 0 : 1);
  auto pairedPositions = [&](int p, int r) {
    std::set<int> out;
    for (int k : markers[p].registers[r].Pairs)
      if (k >= 0)
        out.insert(markers[p].peaks[k].Position);
    return out;
  };
  // Markers whose ranges overlap by design may interleave on the ladder; others keep their order.
  auto fits = [&](int p0, int r0, int p1, int r1) {
    const St_LadderRegister& there = markers[p0].registers[r0];
    const St_LadderRegister& here = markers[p1].registers[r1];
    if (markers[p0].upper <= markers[p1].lower)
      return there.LastPeak < here.FirstPeak;
    const std::set<int> a = pairedPositions(p0, r0);
    for (int position : pairedPositions(p1, r1))
      if (a.count(position))
        return false;
    return true;
  };

  // Best chain ending in register r of marker p, the markers between two chained ones left out.
  struct Node {
    float value;
    int fromMarker, fromRegister;
  };
  std::vector<std::vector<Node>> best(static_cast<std::size_t>(nm));
  float top = 0.0f;
  int topMarker = -1, topRegister = -1;
  for (int p = 0; p < nm; ++p) {
    for (std::size_t rr = 0; rr < markers[p].registers.size(); ++rr) {
      const int r = static_cast<int>(rr);
      const St_LadderRegister& here = markers[p].registers[r];
      Node node{-kSkipWeight * placeable[p], -1, -1};
      for (int q = 0; q < p; ++q)
        for (std::size_t rq = 0; rq < best[q].size(); ++rq) {
          if (!fits(q, static_cast<int>(rq), p, r))
            continue;
          const St_LadderRegister& there = markers[q].registers[rq];
          const bool steady = !markers[q].ownLadder && !markers[p].ownLadder;
          const float v = best[q][rq].value - kSkipWeight * (placeable[p] - placeable[q + 1]) -
                          (steady ? kJumpWeight * std::fabs(there.LastOffset - here.FirstOffset) : 0.0f);
          if (v > node.value)
            node = {v, q, static_cast<int>(rq)};
        }
      node.value += here.Score - kDistanceWeight * std::fabs(here.MeanOffset);
      best[p].push_back(node);
      const float total = node.value - kSkipWeight * (placeable[nm] - placeable[p + 1]);
      if (topMarker < 0 || total > top) {
        top = total;
        topMarker = p;
        topRegister = r;
      }
    }
  }
  for (int p = topMarker, r = topRegister; p >= 0;) {
    chosen[p] = r;
    const Node& node = best[p][r];
    p = node.fromMarker;
    r = node.fromRegister;
  }
  return chosen;
}
