// SizeStandardSearch.cpp: candidate peaks of the standard dye and the whole size-standard match.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeStandardMatch.h"
#include "processing/peaks/PeakHelpers.h"
#include "processing/peaks/TracePeaks.h"

namespace {

// Removes the entries whose keep flag is false from each parallel list.
template <typename T>
void KeepMarked(std::vector<T>& list, const std::vector<char>& keep) {
  // Compaction in place is sound because w never runs ahead of i; the survivors keep their order.
  // The flags are only read, so one keep vector can serve several parallel lists, and it must be
  // at least as long as each.
  size_t w = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (keep[i]) list[w++] = list[i];
  list.resize(w);
}

// The first point stays, and each later point only when both its scan and its size lie above
// those of the last point kept.
void KeepIncreasingPoints(std::vector<St_Point>& points) {
  // Equal scans or sizes count as not increasing. With scans 100, 90, 120 and rising sizes the
  // middle point goes, since 90 is compared with the kept 100.
  std::vector<St_Point> increasing;
  for (const St_Point& p : points)
    if (increasing.empty() || (p.x > increasing.back().x && p.y > increasing.back().y)) increasing.push_back(p);
  points.swap(increasing);
}

}  // namespace

int PrimerFrontEnd(const std::vector<St_Point>& points, const std::vector<int>& positions,
                   const std::vector<int>& heights) {
  const size_t n = std::min(positions.size(), heights.size());
  int end = -1;
  // A single point has no neighbour to measure a gap from, so fewer than two points give -1.
  for (size_t k = 0; k < points.size() && points.size() >= 2; ++k) {
    const int x = points[k].x;
    // The point's own candidate: the nearest one (refinement moves a scan by a few).
    size_t own = n;
    // On equal distance the earlier candidate stays the point's own, because only a strictly
    // smaller distance replaces it.
    for (size_t c = 0; c < n; ++c)
      if (own == n || std::abs(positions[c] - x) < std::abs(positions[own] - x)) own = c;
    if (own == n) break;
    // The end points have a neighbour on one side only, so the gap starts at the largest int and
    // takes the minimum of what exists.
    int gap = INT32_MAX;
    if (k > 0) gap = x - points[k - 1].x;
    if (k + 1 < points.size()) gap = std::min(gap, points[k + 1].x - x);
    int crowd = 0, last = std::max(x, positions[own]);
    // The quarter is tested in whole numbers: with a gap of 200 a candidate 49 scans away counts
    // (196 < 200) and one 50 away does not. The height test keeps small noise beside a real
    // fragment from making a crowd.
    for (size_t c = 0; c < n; ++c)
      if (c != own && 4 * std::abs(positions[c] - x) < gap && 2 * heights[c] >= heights[own]) {
        ++crowd;
        last = std::max(last, positions[c]);
      }
    // The first point that stands clear ends the walk, so a crowd later in the run is not taken
    // for the front.
    if (crowd < kPrimerFrontCrowd) break;
    end = last;
  }
  return end;
}

void ThinStandardPeakCandidates(const std::vector<int>& trace, std::vector<int>& positions,
                                std::vector<int>& heights, int sizeCount) {
  if (positions.empty() || trace.empty()) return;
  const int n = static_cast<int>(trace.size());
  std::vector<int> starts, ends;
  FindPeakBounds(trace, 0, n, positions, starts, ends, 3, 60);

  std::vector<int> prominence(positions.size(), 0);
  std::vector<char> keep(positions.size(), 0);
  for (int i = static_cast<int>(positions.size()) - 1; i >= 0; --i) {
    const int p = positions[i];
    // Such entries keep a zero flag and are dropped below; the test also guards the trace index
    // and the divisions by height.
    if (p < 0 || p >= n || heights[i] <= 0) continue;
    const int h = trace[p];
    const int left = trace[std::clamp(starts[i], 0, n - 1)];
    const int right = trace[std::clamp(ends[i], 0, n - 1)];
    // The mean of the drops from the apex to its two bounds: apex 1000 with bounds at 200 and 400
    // gives (2000 - 600) / 2 = 700.
    const int meanDrop = (2 * h - left - right) / 2;
    int maxDrop = 0;
    for (int s = std::max(p - 10, 0); s <= std::min(p + 10, n - 1); ++s) maxDrop = std::max(maxDrop, h - trace[s]);
    const double height = heights[i];
    // Either test is enough. A peak of height 1000 whose trace falls to 840 within 10 scans passes
    // at 0.16, even if its mean drop to the bounds stays under 0.3.
    if (maxDrop / height >= 0.15 || meanDrop / height >= 0.3) {
      keep[i] = 1;
      prominence[i] = std::max(maxDrop, meanDrop);
    }
  }
  KeepMarked(positions, keep);
  KeepMarked(heights, keep);
  // Prominence is compacted as well because the next step indexes it in parallel with positions.
  // After that step it is out of line with them and is not read again.
  KeepMarked(prominence, keep);
  if (positions.empty()) return;

  std::vector<int> sorted = prominence;
  std::sort(sorted.begin(), sorted.end());
  // In ascending order this is the median or, with many candidates, a lower rank: 40 candidates
  // and 16 sizes give index 16, not 20. The index stays valid because half of a non-zero size is
  // below the size.
  const size_t at = std::min<size_t>(sorted.size() / 2, size_t(std::max(sizeCount, 0)));
  // A fifth of the typical prominence is the floor: a typical 500 drops whatever lies under 100.
  const int reference = sorted[at] / 5;
  keep.assign(positions.size(), 0);
  for (size_t i = 0; i < positions.size(); ++i) keep[i] = prominence[i] >= reference;
  KeepMarked(positions, keep);
  KeepMarked(heights, keep);

  // With 16 sizes the cap is 48, so 50 candidates lose their two lowest. A count of zero or less
  // makes the cap 0 and removes every candidate.
  const size_t cap = size_t(3) * size_t(std::max(sizeCount, 0));
  if (positions.size() > cap) {
    // Lowest heights go first; of equal heights the earlier scan goes first.
    std::vector<size_t> order(positions.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return heights[a] < heights[b]; });
    keep.assign(positions.size(), 1);
    for (size_t r = 0; r < positions.size() - cap; ++r) keep[order[r]] = 0;
    KeepMarked(positions, keep);
    KeepMarked(heights, keep);
  }

  std::vector<float> ratios;
  ComputePeakSignalToNoise(trace, 0, n, positions, ratios, 250, 1);
  keep.assign(positions.size(), 0);
  // A candidate without a computed ratio is dropped like one below 3.
  for (size_t i = 0; i < positions.size(); ++i) keep[i] = i < ratios.size() && ratios[i] >= 3.0f;
  KeepMarked(positions, keep);
  KeepMarked(heights, keep);
}

bool FindStandardPeakCandidates(const std::vector<int>& trace, int startScan, int endScan,
                                int sizeCount, std::vector<int>& positions,
                                std::vector<int>& heights,
                                const std::vector<St_Point>* exclusions) {
  // An exclusion point is read as a scan range here, x its start and y its end, not as a scan and
  // a size.
  std::vector<std::pair<int, int>> ranges;
  if (exclusions)
    for (const St_Point& r : *exclusions) ranges.emplace_back(r.x, r.y);
  if (!DetectTracePeaks(trace, startScan, endScan, positions, heights, sizeCount,
                        exclusions ? &ranges : nullptr))
    return false;
  // Thinning comes before the range check so that only surviving candidates count there. When that
  // check fails, positions and heights still hold the survivors.
  ThinStandardPeakCandidates(trace, positions, heights, sizeCount);
  return HasPeaksInInnerRange(startScan, endScan, positions);
}

bool FindSizeStandardMatch(const ClSizeStandard& standard, const std::vector<int>& trace,
                           std::vector<int>& positions, int startScan, int endScan,
                           std::vector<St_Point>& points, int16_t& score, uint16_t& rawScore,
                           bool relativeDeviation, const std::vector<St_Point>* exclusions,
                           const std::vector<int>* avoid, En_SizeMatchFailure* why) {
  En_SizeMatchFailure unused = En_SizeMatchFailure::None;
  // Binding to a local when why is null lets every exit write the failure without testing the
  // pointer.
  En_SizeMatchFailure& failure = why ? *why : unused;
  failure = En_SizeMatchFailure::None;
  if (standard.EnabledSizes().size() < 2) {
    // Nothing can be matched: the scores say so, rather than keeping a previous sample's.
    points.clear();
    score = 0;
    rawScore = 0;
    failure = En_SizeMatchFailure::TooFewSizes;
    return false;
  }

  const int length = static_cast<int>(trace.size());
  // One placeholder point at the middle of the trace. It is what the caller finds in points when
  // no peaks are detected, and it stays under two points, so an assignment that leaves points
  // untouched is reported as too few matched.
  points.assign(1, St_Point(length / 2, length > 0 ? trace[length / 2] : 0));

  std::vector<int> heights;
  // Disabled sizes count here, so the thinning cap leaves room for their peaks too.
  const int sizeCount = static_cast<int>(standard.sizes.size());
  if (!FindStandardPeakCandidates(trace, startScan, endScan, sizeCount, positions, heights, exclusions)) {
    // 65535 is -1 in 16 unsigned bits, the same value as the score below.
    rawScore = 65535;
    score = -1;
    failure = En_SizeMatchFailure::NoPeaks;
    return false;
  }
  return MatchStandardCandidates(standard, trace, positions, heights, startScan, endScan, points, score, rawScore,
                                 relativeDeviation, avoid, &failure);
}

bool MatchStandardCandidates(const ClSizeStandard& standard, const std::vector<int>& trace,
                             std::vector<int>& positions, std::vector<int>& heights, int startScan, int endScan,
                             std::vector<St_Point>& points, int16_t& score, uint16_t& rawScore,
                             bool relativeDeviation, const std::vector<int>* avoid, En_SizeMatchFailure* why) {
  En_SizeMatchFailure unused = En_SizeMatchFailure::None;
  En_SizeMatchFailure& failure = why ? *why : unused;
  failure = En_SizeMatchFailure::None;
  const std::vector<float> enabled = standard.EnabledSizes();
  const int sizeCount = static_cast<int>(standard.sizes.size());
  // Tested here as well because this function is also called directly with candidates already
  // found, as the sizing quality does for rival standards.
  if (enabled.size() < 2) {
    points.clear();
    score = 0;
    rawScore = 0;
    failure = En_SizeMatchFailure::TooFewSizes;
    return false;
  }

  // The match never starts inside the primer front: while its first points stand among the
  // front's crowded peaks, those peaks and every candidate before them leave the candidates and
  // the search runs again on the rest.
  int frontEnd = -1;
  // Rounds 0 to 3 allow up to four searches; the last one's assignment is kept even if its first
  // points still look crowded.
  for (int round = 0;; ++round) {
    // The cast goes through int because converting a negative float straight to an unsigned type
    // is undefined. A rejected assignment of -1 becomes 65535.
    rawScore = static_cast<uint16_t>(static_cast<int>(
        AssignSizeStandardPeaks(enabled, positions, heights, points, relativeDeviation, avoid)));
    RefineStandardPeakScans(trace, points);
    // Runs after the refinement, which can shift scans, and before the front test, which takes
    // gaps between neighbouring points as positive.
    KeepIncreasingPoints(points);
    const int front = PrimerFrontEnd(points, positions, heights);
    if (front < 0 || round == kPrimerFrontRounds) break;
    frontEnd = std::max(frontEnd, front);
    size_t keep = 0;
    while (keep < positions.size() && positions[keep] <= frontEnd) ++keep;
    // Scans ascend, so the front is a prefix of both lists: with frontEnd 1500, scans 1400, 1480
    // and 1500 go and 1700 becomes the first.
    positions.erase(positions.begin(), positions.begin() + static_cast<long>(keep));
    heights.erase(heights.begin(), heights.begin() + static_cast<long>(keep));
    // The assignment can return 0 without touching points, so the front's points must not survive
    // into the next round.
    points.clear();
    if (positions.size() < 2) {
      // Replaces the score of the round just discarded, which could otherwise pass as a match
      // without points.
      rawScore = 0;
      break;
    }
  }

  // Turns 65535 back into -1, so a rejected assignment fails the test below.
  score = static_cast<int16_t>(rawScore);
  if (score <= 0) {
    failure = points.size() < 2 ? En_SizeMatchFailure::TooFewMatched : En_SizeMatchFailure::LowScore;
    return false;
  }

  if (static_cast<int>(points.size()) < sizeCount) {
    std::vector<St_Point> extended = points;
    // Added points stay inside the valid data range, and after a primer front they stay after
    // the first matched point: the search found no fragment there, and a peak there is the
    // run's start or the front's tail.
    const size_t before = extended.size();
    // Without a primer front this is -1, which excludes no scan inside the trace.
    const int first = frontEnd >= 0 && !points.empty() ? points.front().x : frontEnd;
    ExtendSizeMatch(standard, trace, startScan, endScan, extended);
    extended.erase(std::remove_if(extended.begin(), extended.end(),
                                  [&](const St_Point& p) {
                                    // endScan itself is outside the range. The test covers the
                                    // matched points too, so the copy can also lose some of those.
                                    return p.x < startScan || p.x >= endScan || p.x < first;
                                  }),
                   extended.end());
    if (extended.size() > before) {
      const int16_t extendedScore = ScoreSizeMatch(extended, static_cast<int>(enabled.size()), 1);
      // A tie keeps the unextended match. rawScore is left at the searched assignment's value when
      // the extension wins.
      if (extendedScore > score) {
        points.swap(extended);
        score = extendedScore;
      }
    }
  }
  if (score < 1) failure = En_SizeMatchFailure::LowScore;
  return score >= 1;
}

std::string SizeMatchFailureText(En_SizeMatchFailure why, int16_t score) {
  switch (why) {
    case En_SizeMatchFailure::None: return {};
    case En_SizeMatchFailure::NoStandardDye: return "the sample has no trace of the size standard's dye";
    case En_SizeMatchFailure::TooFewSizes: return "the size standard has fewer than two enabled sizes";
    case En_SizeMatchFailure::NoPeaks: return "no standard peaks found";
    case En_SizeMatchFailure::TooFewMatched: return "fewer than two sizes matched";
    case En_SizeMatchFailure::LowScore:
      return "score " + std::to_string(score) + " below the minimum of 1";
    case En_SizeMatchFailure::NoCurve: return "the matched sizes give no rising sizing curve";
  }
  // Reached only by a value outside the listed enumerators.
  return {};
}

std::vector<float> UnmatchedSizes(const ClSizeStandard& standard, const std::vector<St_Point>& points) {
  std::vector<float> out;
  for (float size : standard.EnabledSizes()) {
    // Points carry sizes in whole tenths, so the comparison is made there and needs no float
    // tolerance.
    const int tenths = SizeToTenths(size);
    if (std::none_of(points.begin(), points.end(), [&](const St_Point& p) { return p.y == tenths; }))
      out.push_back(size);
  }
  return out;
}
