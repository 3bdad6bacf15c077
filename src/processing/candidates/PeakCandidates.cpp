// PeakCandidates.cpp - candidate peaks of one dye and the marker peak filters.
#include "processing/candidates/PeakCandidates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/NumericRoutines.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/peaks/ScanMarks.h"
#include "processing/records/St_DataProcOptions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Removes the entries whose mark is set from both lists.
void RemoveMarked(std::vector<int>& positions, std::vector<int>& heights, const std::vector<char>& marked) {
  // Compacts in place: out never passes i, so no entry is overwritten before it has been read, and
  // the order of the survivors stays.
  size_t out = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (marked[i]) continue;
    positions[out] = positions[i];
    heights[out] = heights[i];
    ++out;
  }
  positions.resize(out);
  heights.resize(out);
}

// Everything behind index moves down by one. Callers therefore walk from the back, or stay on the
// same index after erasing.
void EraseAt(std::vector<int>& positions, std::vector<int>& heights, size_t index) {
  positions.erase(positions.begin() + static_cast<long>(index));
  heights.erase(heights.begin() + static_cast<long>(index));
}

// The positions of before that are missing from after (both in list order).
std::vector<int> RemovedPositions(const std::vector<int>& before, const std::vector<int>& after) {
  // One pass is enough because the filters only delete and never reorder: 10, 20, 30 before and
  // 10, 30 after gives 20.
  std::vector<int> removed;
  size_t j = 0;
  for (int p : before) {
    if (j < after.size() && after[j] == p)
      ++j;
    else
      removed.push_back(p);
  }
  return removed;
}

// Indices outside the trace read its first or last point, so a window may reach over either end;
// an empty trace reads as 0.
int TraceAt(const std::vector<int>& trace, int i) {
  if (trace.empty()) return 0;
  return trace[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(trace.size()) - 1))];
}

// Indices of the candidates with from <= position <= to.
std::vector<size_t> IndicesWithin(const std::vector<int>& positions, int from, int to) {
  // The result indexes the full candidate list, which is why callers size their marks by positions
  // and not by this list.
  std::vector<size_t> idx;
  for (size_t i = 0; i < positions.size(); ++i)
    if (positions[i] >= from && positions[i] <= to) idx.push_back(i);
  return idx;
}

// Marks group[best + k], k = first, first + 2, ... on both sides (k = 0 marks best itself once).
void MarkEverySecond(std::vector<char>& marked, const std::vector<size_t>& group, int best, int first) {
  // Runs until both sides are used up. In a group of four with best 1 and first 1, k = 1 marks
  // members 0 and 2, and member 3 stays.
  const int size = static_cast<int>(group.size());
  for (int k = first; best - k >= 0 || best + k < size; k += 2) {
    if (best - k >= 0) marked[group[static_cast<size_t>(best - k)]] = 1;
    if (best + k < size) marked[group[static_cast<size_t>(best + k)]] = 1;
  }
}

// Returns the place within group, not an index into heights. The strict comparison keeps the
// leftmost of equal heights.
int HighestIn(const std::vector<size_t>& group, const std::vector<int>& heights) {
  int best = 0;
  for (size_t g = 1; g < group.size(); ++g)
    if (heights[group[g]] > heights[group[static_cast<size_t>(best)]]) best = static_cast<int>(g);
  return best;
}

// All three conditions must hold, so a confirmed peak still takes part in the ranking however low
// its score is.
bool IsRejected(const St_AllelePeak& peak, float rejectScore) {
  return peak.Quality > 1 && peak.Score < rejectScore && !peak.Confirmed;
}

// The peaks of the marker (and of dye, unless it is -1), highest first; equal heights by score.
std::vector<St_AllelePeak*> CollectMarkerPeaks(const ClLocus& marker, int dye, float rejectScore,
                                               const St_AllelePeakTable& table) {
  std::vector<St_AllelePeak*> list;
  for (St_AllelePeak* peak : table.GetVector()) {
    // Bounded by the size of the field, so a name that fills it without a terminator is not read
    // past its end.
    if (std::strncmp(peak->MarkerName, marker.MarkerTitle, sizeof(peak->MarkerName)) != 0) continue;
    if (dye >= 0 && peak->Dye != dye) continue;
    if (IsRejected(*peak, rejectScore)) continue;
    // Inserts before the first peak that ranks lower; peaks equal in both height and score keep
    // their table order.
    auto at = std::find_if(list.begin(), list.end(), [&](const St_AllelePeak* other) {
      return other->Height < peak->Height || (other->Height == peak->Height && other->Score < peak->Score);
    });
    list.insert(at, peak);
  }
  return list;
}

// Whether the peak at index keep survives as Non-RealPeak: at least 70 % of the one before it.
bool ReachesSeventyPercent(const St_AllelePeak& peak, const St_AllelePeak& before) {
  if (before.Height <= 0) return true;  // sorted, so both are 0 or less: nothing to compare
  // The limit itself counts as reached: 700 after 1000 survives, 699 does not.
  return static_cast<double>(peak.Height) / static_cast<double>(before.Height) >= 0.7;
}

}  // namespace

void MarkerLimitsInTenths(const ClLocus& marker, std::int32_t& lower, std::int32_t& upper) {
  marker.UpdatedBoundariesInTenths(lower, upper);
}

bool FindPeakCandidates(const std::vector<int>& trace, int start, int end, std::vector<int>& positions,
                        std::vector<int>& heights, bool skipCloseFilter, int minHeight) {
  const int threshold = std::max(1, minHeight);
  // The margins keep the neighbour reads inside the trace: the vector test below loads from i - 3
  // to i + 6. A trace of 20 scans ends up with start 10 and end 9, an empty range.
  start = std::max(start, 10);
  end = std::min(end, static_cast<int>(trace.size()) - 11);
  positions.clear();
  heights.clear();
  // Every scan is tested first, without branches; the walk then goes from apex to apex.
  const int* t = trace.data();
  // Kept per thread, so the object is reused from call to call without threads sharing it.
  thread_local ClScanMarks marks;
#if defined(__SSE2__)
  const __m128i least = _mm_set1_epi32(threshold);
  // The test is given twice, for one scan and for four at once, where bit n of the result stands
  // for scan i + n. Both forms must accept the same scans, so a change to one needs the same
  // change in the other and in IsPeakApex.
  marks.Mark(start, end, [&](int i) { return t[i] >= threshold && IsPeakApex(trace, i); }, [t, least](int i) {
    auto at = [t, i](int d) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + d)); };
    // SSE2 has no "greater or equal" for 32-bit integers, so a >= b is formed as the inverse of b
    // > a.
    auto atLeast = [](__m128i a, __m128i b) { return _mm_xor_si128(_mm_cmpgt_epi32(b, a), _mm_set1_epi32(-1)); };
    const __m128i v = at(0);
    // Most scans lie below the threshold, in long runs: those need no apex test.
    const __m128i high = atLeast(v, least);
    if (_mm_movemask_ps(_mm_castsi128_ps(high)) == 0) return 0;
    const __m128i l1 = at(-1), r1 = at(1), l2 = at(-2), r2 = at(2);
    const __m128i leftUp = _mm_cmpgt_epi32(l1, l2), rightDown = _mm_cmpgt_epi32(r1, r2);
    // Higher than both direct neighbours, with no rise again one step further out: 3 5 9 6 6
    // passes.
    const __m128i strictMax = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(v, l1), _mm_cmpgt_epi32(v, r1)),
                                            _mm_and_si128(atLeast(l1, l2), atLeast(r1, r2)));
    // A top of two equal scans is marked at its first one: in 4 6 9 9 5 the second 9 fails because
    // it does not exceed its left neighbour.
    const __m128i flatTwo = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(v, l1), _mm_cmpeq_epi32(v, r1)),
                                          _mm_and_si128(atLeast(l1, l2), rightDown));
    // A top of three equal scans is marked at its middle: 5 9 9 9 4.
    const __m128i flatThree = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(v, l1), _mm_cmpeq_epi32(v, r1)),
                                            _mm_and_si128(leftUp, rightDown));
    // A one-scan dip in a top is marked at the dip itself, as with the 8 in 4 6 9 8 9 6 4. The 9s
    // beside it fail the other tests, since the trace rises again beyond the dip.
    const __m128i notch = _mm_and_si128(
        _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(l1, v), _mm_cmpgt_epi32(r1, v)), _mm_and_si128(leftUp, rightDown)),
        _mm_and_si128(atLeast(l2, at(-3)), atLeast(r2, at(3))));
    const __m128i apex = _mm_or_si128(_mm_or_si128(strictMax, flatTwo), _mm_or_si128(flatThree, notch));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(apex, high)));
  });
#else
  marks.Mark(start, end, [&](int i) { return t[i] >= threshold && IsPeakApex(trace, i); });
#endif
  // Resuming at i + 3 means the first apex wins, not the highest: a mark at 100 hides marks at 101
  // and 102.
  for (int i = marks.Next(start); i < end; i = marks.Next(i + 3)) {
    positions.push_back(i);
    heights.push_back(t[i]);
  }
  if (positions.empty()) return false;
  // A threshold of 100 asks for a rise of more than 30 here. The two filters after it compare list
  // neighbours, so candidates dropped now no longer stand between others there.
  RemoveLowProminencePeaks(trace, positions, heights, static_cast<int>(threshold * 0.3), 6);
  RemoveShoulderPeaks(trace, positions, heights, 12);
  if (!skipCloseFilter) RemoveCloseLowerPeaks(trace, positions, heights, 7);
  return true;
}

void RemoveLowProminencePeaks(const std::vector<int>& trace, std::vector<int>& positions, std::vector<int>& heights,
                              int threshold, int halfWindow) {
  // From the last to the first, so an erase does not shift the candidates still to be visited.
  for (size_t k = positions.size(); k-- > 0;) {
    const int p = positions[k];
    // The search starts at the window's edge and ends beside the peak, leaving the peak's own scan
    // out; the right side mirrors it.
    int left = p - halfWindow;
    for (int x = left + 1; x <= p - 1; ++x)
      if (TraceAt(trace, x) <= TraceAt(trace, left)) left = x;
    int right = p + halfWindow;
    for (int x = right - 1; x >= p + 1; --x)
      if (TraceAt(trace, x) <= TraceAt(trace, right)) right = x;
    const int top = TraceAt(trace, p);
    // With a top of 500, side minima of 480 and 100 and a threshold of 30, the rise of 20 decides
    // and the candidate goes.
    if (std::min(top - TraceAt(trace, left), top - TraceAt(trace, right)) <= threshold)
      EraseAt(positions, heights, k);
  }
}

void RemoveShoulderPeaks(const std::vector<int>& trace, std::vector<int>& positions, std::vector<int>& heights,
                         int distance) {
  size_t k = 0;
  while (k + 1 < positions.size()) {
    if (positions[k + 1] - positions[k] > distance) {
      ++k;
      continue;
    }
    // Starting from the left height caps the valley there even when the two candidates have no
    // scan between them.
    int valley = heights[k];
    for (int x = positions[k] + 1; x < positions[k + 1]; ++x) valley = std::min(valley, TraceAt(trace, x));
    if (heights[k] >= heights[k + 1]) {
      // For heights 500 and 400 the limit is 360: a valley of 370 removes the 400, a valley of 350
      // keeps both.
      if (valley >= 0.9 * heights[k + 1] && heights[k + 1] < 1000) {
        // k stays, so the surviving left candidate is compared with its next neighbour.
        EraseAt(positions, heights, k + 1);
        continue;
      }
    } else if (valley >= 0.9 * heights[k] && heights[k] < 1000) {
      EraseAt(positions, heights, k);
      if (k >= 2) --k;
      continue;
    }
    ++k;
  }
}

void RemoveCloseLowerPeaks(const std::vector<int>& /*trace*/, std::vector<int>& positions, std::vector<int>& heights,
                           int distance) {
  // k stays after an erase, so the survivor meets the next candidate; of equal heights the left
  // one stays. No step back is needed: with ascending positions, losing candidate k only widens
  // the gap to k - 1.
  size_t k = 0;
  while (k + 1 < positions.size()) {
    if (positions[k + 1] - positions[k] <= distance)
      EraseAt(positions, heights, heights[k] >= heights[k + 1] ? k + 1 : k);
    else
      ++k;
  }
}

void ApplyPlusAFilterPass(std::vector<int>& positions, std::vector<int>& heights, int method, float leftRatio,
                          float rightRatio) {
  const size_t count = positions.size();
  std::vector<char> marked(count, 0);
  size_t i = 0;
  while (i < count) {
    std::vector<size_t> group{i};
    // The distance is measured from the last member, so a chain can span more than 12: 100, 110
    // and 121 form one group.
    for (size_t j = i + 1; j < count && positions[j] - positions[group.back()] <= 12; ++j) group.push_back(j);
    if (group.size() == 1) {
      ++i;
      continue;
    }
    int best = HighestIn(group, heights);
    auto keepUpToBestPlusOne = [&] {
      // With three or more members behind a best below 3, only one of them stays in the group. Six
      // members with best 1 shrink to three.
      if (best < 3 && static_cast<int>(group.size()) - best >= 4) group.resize(static_cast<size_t>(best) + 2);
    };
    if (best >= 3) {
      while (best >= 3) {
        // Cuts off the best and the member before it until the highest sits at 0, 1 or 2. Since
        // best is at least 3 here, two or more members remain. A best of 4 in a group of six
        // leaves members 0 to 2.
        group.resize(static_cast<size_t>(best) - 1);
        best = HighestIn(group, heights);
      }
    }
    keepUpToBestPlusOne();
    const int size = static_cast<int>(group.size());
    const int top = heights[group[static_cast<size_t>(best)]];
    if (method == 2) {
      // The highest stays, and the members at odd distances from it on both sides go.
      MarkEverySecond(marked, group, best, 1);
    } else if (method == 1) {
      // With top 1000 and ratio 0.3 the threshold is 300. A right neighbour of 400 starts the
      // marking at 0, so the highest itself goes and that neighbour stays; one of 300 or less
      // starts it at 1, and the neighbour goes.
      const int threshold = static_cast<int>(top * rightRatio + 0.5);
      // A best at the end has no right neighbour to test, so it stays and every second member to
      // its left goes.
      if (best == size - 1)
        for (int k = best - 1; k >= 0; k -= 2) marked[group[static_cast<size_t>(k)]] = 1;
      else
        MarkEverySecond(marked, group, best, heights[group[static_cast<size_t>(best) + 1]] > threshold ? 0 : 1);
    } else {
      // Mirrors method 1 with the left neighbour; values other than 1 and 2 also end here.
      const int threshold = static_cast<int>(top * leftRatio + 0.5);
      if (best == 0)
        for (int k = 1; k < size; k += 2) marked[group[static_cast<size_t>(k)]] = 1;
      else
        MarkEverySecond(marked, group, best, heights[group[static_cast<size_t>(best) - 1]] > threshold ? 0 : 1);
    }
    // Advances by the shortened size, so members cut off above are grouped afresh instead of being
    // skipped.
    i += group.size();
  }
  RemoveMarked(positions, heights, marked);
}

void ApplyPlusAFilter(std::vector<int>& positions, std::vector<int>& heights, int method, float leftRatio,
                      float rightRatio) {
  ApplyPlusAFilterPass(positions, heights, method, leftRatio, rightRatio);
  // Removals create new neighbours. With method 2 and candidates at 100, 105 and 110, the first
  // being highest, pass one removes 105; only then are 100 and 110 adjacent, and this pass removes
  // 110.
  ApplyPlusAFilterPass(positions, heights, method, leftRatio, rightRatio);
}

void ApplyNeighborPeakFilter(int from, int to, std::vector<int>& positions, std::vector<int>& heights,
                             float leftRatio, float rightRatio) {
  const std::vector<size_t> idx = IndicesWithin(positions, from, to);
  if (idx.size() < 2) return;
  // Marks are collected first and applied last, so a candidate already marked still serves as the
  // neighbour others are measured against.
  std::vector<char> marked(positions.size(), 0);
  for (size_t k = 0; k + 1 < idx.size(); ++k)
    if (positions[idx[k + 1]] - positions[idx[k]] < 26 && heights[idx[k]] < heights[idx[k + 1]] * leftRatio)
      marked[idx[k]] = 1;
  // The same test in the other direction: here the right member of the pair is judged, by
  // rightRatio. A gap of 25 counts, 26 does not.
  for (size_t k = idx.size() - 1; k >= 1; --k)
    if (positions[idx[k]] - positions[idx[k - 1]] < 26 && heights[idx[k]] < heights[idx[k - 1]] * rightRatio)
      marked[idx[k]] = 1;
  RemoveMarked(positions, heights, marked);
}

void ApplySeriesPeakFilter(int from, int to, std::vector<int>& positions, std::vector<int>& heights,
                           float percentage) {
  const std::vector<size_t> idx = IndicesWithin(positions, from, to);
  const size_t m = idx.size();
  if (m <= 2) return;
  std::vector<char> marked(positions.size(), 0);
  size_t i = 0;
  while (i < m) {
    // Holds places in idx, not in positions, hence the double indexing below.
    std::vector<size_t> series{i};
    for (size_t j = i + 1; j < m; ++j) {
      const size_t last = series.back();
      const int hj = heights[idx[j]], hl = heights[idx[last]];
      // Widened because five times a large height could overflow an int. A wide gap or a jump
      // above five times the last height ends the run.
      if (positions[idx[j]] - positions[idx[last]] > 25 || hj > 5 * static_cast<long long>(hl)) break;
      if (hj <= hl) {
        // The first candidate that does not rise ends the run, but still joins it when it reaches
        // the given share of the last height.
        if (hj >= hl * percentage) series.push_back(j);
        break;
      }
      series.push_back(j);
      // Moves the outer index along with each rising member, so the run is not started again from
      // its middle. A falling last member is not counted and can begin the next run.
      ++i;
    }
    if (series.size() >= 3) {
      long long sum = 0;
      for (size_t s : series) sum += heights[idx[s]];
      for (size_t s = 0; s + 1 < series.size(); ++s) marked[idx[series[s]]] = 1;
      // For 100, 200, 300, 250 and a percentage of 0.6, the last one joins as well and becomes 850
      // while the other three are marked.
      heights[idx[series.back()]] = static_cast<int>(std::min<long long>(sum, 32760));
    }
    ++i;
  }
  RemoveMarked(positions, heights, marked);
}

void ApplyHighLowPeakFilter(std::vector<int>& positions, std::vector<int>& heights, int percent) {
  const double p = percent * 0.01;
  if (heights.empty() || p < 0.001) return;
  // Rounded to the nearest integer: 10 percent of 1000 gives 100, so a height of 100 stays and 99
  // goes.
  const int threshold = static_cast<int>(*std::max_element(heights.begin(), heights.end()) * p + 0.5);
  std::vector<char> marked(heights.size(), 0);
  for (size_t k = 0; k < heights.size(); ++k) marked[k] = heights[k] < threshold;
  RemoveMarked(positions, heights, marked);
}

void ApplyMarkerPeakFilters(const ClLocus& marker, const St_DataProcOptions& options, std::vector<int>& positions,
                            std::vector<int>& heights, std::vector<int>& removedPlusA,
                            std::vector<int>& removedNeighbor, std::vector<int>& removedSeries,
                            std::vector<int>& removedHighLow) {
  removedPlusA.clear();
  removedNeighbor.clear();
  removedSeries.clear();
  removedHighLow.clear();
  // Finds what a filter removed by comparing the list before and after, so the filters themselves
  // need no record keeping.
  auto recorded = [&](std::vector<int>& removed, auto&& filter) {
    const std::vector<int> before = positions;
    filter();
    removed = RemovedPositions(before, positions);
  };
  if (marker.DoPlusA)
    recorded(removedPlusA, [&] {
      ApplyPlusAFilter(positions, heights, marker.PlusAMethod, marker.PlusALeftRatio, marker.PlusARightRatio);
    });
  // Reading the boundaries first keeps AdjustBegin inside them; done on a copy, as the marker
  // is const here.
  ClLocus limits(marker);
  std::int32_t lo = 0, hi = 0;
  limits.GetBoundariesInTenths(lo, hi);
  if (marker.AdjustPeakHeight) {
    // AdjustBegin splits the marker: the neighbour filter works up to it and the series filter
    // from it on, with the split point in both ranges. 120.5 becomes 1205.
    const int begin = static_cast<int>(std::nearbyint(static_cast<double>(limits.AdjustBegin) * 10.0));
    if (marker.TwoBpFilter)
      recorded(removedNeighbor, [&] {
        ApplyNeighborPeakFilter(lo, begin, positions, heights, marker.TwoBpFilterLeftRatio,
                                marker.TwoBpFilterRightRatio);
      });
    recorded(removedSeries,
             [&] { ApplySeriesPeakFilter(begin, hi, positions, heights, marker.SeriesPeakPercentage); });
  } else if (marker.TwoBpFilter) {
    recorded(removedNeighbor, [&] {
      ApplyNeighborPeakFilter(lo, hi, positions, heights, marker.TwoBpFilterLeftRatio, marker.TwoBpFilterRightRatio);
    });
  }
  // Runs after the series filter, so merged heights are judged by their sum, and before the
  // high-low filter, so its maximum comes from a height within the limits. What goes here is
  // entered in none of the four lists.
  std::vector<char> outOfRange(heights.size(), 0);
  for (size_t k = 0; k < heights.size(); ++k)
    outOfRange[k] = heights[k] < marker.MinIntensity || heights[k] > marker.MaxIntensity;
  RemoveMarked(positions, heights, outOfRange);
  recorded(removedHighLow, [&] { ApplyHighLowPeakFilter(positions, heights, options.nNeighborPercentage); });
}

namespace {

// Keeps a candidate when inside(position) holds or its height lies within the global limits.
template <class Inside>
void FilterOutside(const St_DataProcOptions& options, std::vector<int>& positions, std::vector<int>& heights,
                   Inside inside) {
  // Taken over all candidates, including those inside, so a high peak within a marker raises the
  // limit for the ones outside.
  const int maxHeight = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
  // With 5 percent, a highest candidate of 2000 and a MinIntensity of 50, the threshold is 100.
  const std::int32_t threshold =
      MaxUnsigned(static_cast<std::int32_t>(options.PeakCountPercent * static_cast<double>(maxHeight) * 0.01 + 0.5),
                  options.MinIntensity);
  for (size_t k = positions.size(); k-- > 0;) {
    if (inside(positions[k])) continue;
    if (heights[k] <= options.MaxIntensity && heights[k] >= threshold) continue;
    EraseAt(positions, heights, k);
  }
}

}  // namespace

void FilterPeaksOutsideMarkers(const ClPanel* panel, const St_DataProcOptions& options, int dye,
                               std::vector<int>& positions, std::vector<int>& heights) {
  // Collected once, before the candidates are tested. Without a panel or a marker of this dye the
  // list stays empty, and every candidate has to pass the height test.
  std::vector<std::pair<std::int32_t, std::int32_t>> limits;
  if (panel)
    for (const ClLocus* marker : panel->Loci.GetVector()) {
      if (marker->DyeIndex != dye) continue;
      std::int32_t lo = 0, hi = 0;
      MarkerLimitsInTenths(*marker, lo, hi);
      limits.emplace_back(lo, hi);
    }
  FilterOutside(options, positions, heights, [&](int p) {
    return std::any_of(limits.begin(), limits.end(), [p](const auto& l) { return l.first <= p && p <= l.second; });
  });
}

void FilterPeaksOutsideRange(const St_DataProcOptions& options, int low, int high, std::vector<int>& positions,
                             std::vector<int>& heights) {
  FilterOutside(options, positions, heights, [&](int p) { return low <= p && p <= high; });
}

float CurrentRejectScore() {
  // Set beforehand, so these values hold if the call leaves them alone; confirm is there just to
  // fill the second argument.
  float reject = 1.0f, confirm = 7.0f;
  CurrentPeakScoreThresholds(reject, confirm);
  return reject;
}

void ApplyDiploidFilterToMarker(const ClLocus& marker, const St_DataProcOptions& options, St_AllelePeakTable& table) {
  // The -1 takes peaks of every dye, unlike ApplyDiploidFilter. The list is separate from the
  // table, so removals below do not shift its indices.
  const std::vector<St_AllelePeak*> list = CollectMarkerPeaks(marker, -1, options.RejectScore, table);
  for (size_t k = 2; k < list.size(); ++k) {
    // Heights 1000, 800 and 600 keep the third, as 600 / 800 is 0.75; a fourth goes whatever its
    // height.
    if (k == 2 && ReachesSeventyPercent(*list[2], *list[1]))
      list[2]->Quality = PeakNonRealPeak;
    else
      table.Remove(list[k]);
  }
}

void ApplyDiploidFilter(const ClPanel* panel, St_AllelePeakTable& table,
                        std::vector<std::vector<int>>& removedPerMarker, float rejectScore) {
  if (!panel || table.GetCount() == 0) return;
  removedPerMarker.resize(static_cast<size_t>(panel->Loci.GetCount()));
  const int ploidy = panel->n_Ploidy;
  for (int m = 0; m < panel->Loci.GetCount(); ++m) {
    const ClLocus& marker = *panel->Loci.GetAt(m);
    std::vector<int> removed;
    if (ploidy > 0) {  // 0 is "Unlimited": there is no index n - 1 to compare with, nothing goes
      const std::vector<St_AllelePeak*> list = CollectMarkerPeaks(marker, marker.DyeIndex, rejectScore, table);
      const size_t n = static_cast<size_t>(ploidy);
      for (size_t k = n; k < list.size(); ++k) {
        // Only the first peak beyond the ploidy can stay, measured against the last regular one;
        // with ploidy 1 that is the second against the first.
        if (k == n && ReachesSeventyPercent(*list[n], *list[n - 1])) {
          list[n]->Quality = PeakNonRealPeak;
          continue;
        }
        // The position is read before Remove, after which the peak must not be used.
        removed.push_back(list[k]->SizeTenths);
        table.Remove(list[k]);
      }
    }
    // Stored for ploidy 0 as well, where an empty list replaces the marker's earlier one.
    removedPerMarker[static_cast<size_t>(m)] = std::move(removed);
  }
}

void ApplyMarkerFiltersOfDye(const ClPanel* panel, int dye, const St_DataProcOptions& options,
                             std::vector<int>& positions, std::vector<int>& heights,
                             std::array<std::vector<std::vector<int>>, PeakFilterCount>& records) {
  if (!panel) return;
  const size_t markers = static_cast<size_t>(panel->Loci.GetCount());
  for (auto& record : records)
    if (record.size() < markers) record.resize(markers);
  for (size_t m = 0; m < markers; ++m) {
    const ClLocus& marker = *panel->Loci.GetAt(static_cast<int>(m));
    if (marker.DyeIndex != dye) continue;
    for (int f = FilterNPlusOne; f <= FilterHighLowPeak; ++f) records[static_cast<size_t>(f)][m].clear();
    std::int32_t lo = 0, hi = 0;
    MarkerLimitsInTenths(marker, lo, hi);
    std::vector<int> insidePositions, insideHeights;
    // Candidates outside the marker are compacted in place, and first notes how many of them
    // precede the first one inside. For 50, 120, 130, 300 and limits 100 to 200, first is 1 and
    // out ends at 2.
    size_t first = positions.size(), out = 0;
    for (size_t k = 0; k < positions.size(); ++k) {
      if (positions[k] >= lo && positions[k] <= hi) {
        first = std::min(first, out);
        insidePositions.push_back(positions[k]);
        insideHeights.push_back(heights[k]);
      } else {
        positions[out] = positions[k];
        heights[out] = heights[k];
        ++out;
      }
    }
    // With nothing inside, each entry was written back onto itself, so both lists are still
    // complete.
    if (insidePositions.empty()) continue;
    positions.resize(out);
    heights.resize(out);
    ApplyMarkerPeakFilters(marker, options, insidePositions, insideHeights, records[FilterNPlusOne][m],
                           records[FilterNeighborPeak][m], records[FilterSeriesPeak][m],
                           records[FilterHighLowPeak][m]);
    // The survivors return where the first inside candidate stood, which keeps ascending positions
    // ascending. Later markers see this result, so where two overlap, the second filters what the
    // first left.
    positions.insert(positions.begin() + static_cast<long>(first), insidePositions.begin(), insidePositions.end());
    heights.insert(heights.begin() + static_cast<long>(first), insideHeights.begin(), insideHeights.end());
  }
}
