// LadderMatch.cpp - completing the manual calibration from the user's assignments.
#include "processing/calibration/LadderMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "panels/St_Peak.h"
#include "panels/St_Point.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/sizing/SizeStandardMatch.h"

namespace {

// Completes a partial assignment of standard sizes to peaks. UpdateLadderMatch detects the
// candidates again, merges the user's assigned scans into them and hands the lists to
// AutoMatchLadderPeaks. That function drops low unassigned peaks, ties the assigned ones to sizes
// of the standard, fills the gaps between these anchors by interpolation and extends outwards from
// the two outermost anchors on each side. Scans, sizes and heights are parallel lists by peak
// index, so whatever is inserted or erased in one must be in the others.
template <typename T>
void EraseAt(std::vector<T>& values, int i)
{
  values.erase(values.begin() + i);
}

// Each may be up to twice the other, the limit included: 1.0 and 2.0 are similar, 1.0 and 2.1 are
// not.
bool SimilarHeight(double a, double b) { return a <= 2.0 * b && b <= 2.0 * a; }

}  // namespace

void AutoMatchLadderPeaks(const std::vector<float>& sizes, std::vector<int>& scans, std::vector<float>& assigned,
                          std::vector<int>* heights, bool useHeights)
{
  const std::vector<float>& S = sizes;
  std::vector<int>& P = scans;
  std::vector<float>& A = assigned;
  const int nS = static_cast<int>(S.size());
  int nP = static_cast<int>(P.size());
  if (nS <= 2 || nP <= 2)
    return;
  // A list of another length loses its assignments. Nothing then anchors the match, so the
  // function ends at the empty mapped list, though low peaks are still removed when heights are
  // given.
  if (static_cast<int>(A.size()) != nP)
    A.assign(static_cast<std::size_t>(nP), -1.0f);
  if (heights != nullptr && static_cast<int>(heights->size()) != nP)
    return;

  // Heights relative to their mean. They stay at 1.0 without heights or with a mean that is not
  // positive, so that all peaks then count as similar.
  std::vector<double> h(static_cast<std::size_t>(nP), 1.0);
  if (heights != nullptr) {
    double sum = 0.0;
    for (int v : *heights)
      sum += v;
    const double mean = sum / nP;
    if (mean > 0.0)
      for (int i = 0; i < nP; ++i)
        h[i] = (*heights)[i] / mean;
  }

  std::vector<double> sorted = h;
  std::sort(sorted.begin(), sorted.end(), std::greater<double>());
  // Rank of the reference height R, counted from the tallest. 16 sizes and 40 peaks give rank 9,
  // the tenth highest; with 12 peaks the cap at half of them gives 6. The cap also keeps the index
  // inside the list.
  int ri = static_cast<int>(0.6 * nS);
  if (ri >= 0.5 * nP)
    ri = static_cast<int>(0.5 * nP);
  const double R = sorted[static_cast<std::size_t>(ri)];
  if (heights != nullptr) {
    // Backwards, so that erasing does not shift the peaks still to be visited. An assigned peak
    // stays however low it is.
    for (int i = nP - 1; i >= 0; --i)
      if (h[i] < 0.25 * R && A[i] < 0.0f) {
        EraseAt(P, i);
        EraseAt(A, i);
        EraseAt(h, i);
        EraseAt(*heights, i);
      }
    nP = static_cast<int>(P.size());
    if (nP == 0)
      return;
  }

  // The smallest step of the standard; it sets the tolerance for interpolated peaks below.
  double g = 99999.0;
  for (int j = 0; j + 1 < nS; ++j)
    g = std::min(g, static_cast<double>(S[j + 1]) - S[j]);

  // Assigned peaks onto sizes of the standard, in order.
  std::vector<int> mapping(static_cast<std::size_t>(nP), -1);
  // The search goes on after the last size taken, so mapped sizes rise with the scans. An
  // assignment that repeats a size or falls out of order finds no match and anchors nothing.
  int previous = -1;
  for (int i = 0; i < nP; ++i) {
    if (A[i] < 0.0f)
      continue;
    const int tenths = SizeToTenths(A[i]);
    for (int j = previous + 1; j < nS; ++j)
      if (SizeToTenths(S[j]) == tenths) {
        mapping[i] = j;
        previous = j;
        break;
      }
  }

  // Gaps between consecutive mapped peaks.
  std::vector<int> anchors;
  for (int i = 0; i < nP; ++i)
    if (mapping[i] >= 0)
      anchors.push_back(i);
  for (std::size_t a = 0; a + 1 < anchors.size(); ++a) {
    const int i1 = anchors[a], i2 = anchors[a + 1];
    const int j1 = mapping[i1], j2 = mapping[i2];
    // There is work only where at least one size and one peak lie between the two anchors.
    if (!(j1 + 1 < j2 && i1 + 1 < i2))
      continue;
    // Scans per bp between the anchors. Sizes 100 and 200 at scans 2000 and 3000 give k = 10; with
    // a smallest step of 10 bp the tolerance t is 100 scans, and 150 bp is expected at 2500.
    const double k = (P[i2] - P[i1]) / (static_cast<double>(S[j2]) - S[j1]);
    const int t = static_cast<int>(k * g);
    // Both move on with each peak placed, so the next size is predicted from its closest placed
    // neighbour and is searched only to the right of it. A size without a peak leaves them where
    // they are.
    int last = j1, lastPeak = i1;
    for (int s = j1 + 1; s < j2; ++s) {
      const int expected = static_cast<int>((static_cast<double>(S[s]) - S[last]) * k + P[lastPeak]);
      // Peaks the user gave a size of their own (not in the standard) keep it.
      int nearest = -1;
      for (int i = lastPeak + 1; i < i2; ++i)
        if (A[i] < 0.0f && (nearest < 0 || std::abs(P[i] - expected) < std::abs(P[nearest] - expected)))
          nearest = i;
      if (nearest >= 0 && std::abs(P[nearest] - expected) <= t) {
        mapping[nearest] = s;
        A[nearest] = S[s];
        last = s;
        lastPeak = nearest;
      }
    }
  }

  std::vector<int> mapped;
  for (int i = 0; i < nP; ++i)
    if (mapping[i] >= 0)
      mapped.push_back(i);
  if (mapped.empty())
    return;
  // Extending needs two anchors. The nearest peak more than 50 scans away and of similar height is
  // taken for the next size; only if there is none is the previous size tried to the left.
  if (mapped.size() == 1) {
    const int i = mapped[0], j = mapping[i];
    int partner = -1;
    if (j + 1 < nS) {
      for (int k = i + 1; k < nP && partner < 0; ++k)
        if (P[k] - P[i] > 50 && SimilarHeight(h[k], h[i]))
          partner = k;
      if (partner >= 0)
        mapping[partner] = j + 1;
    }
    if (partner < 0 && j > 0) {
      for (int k = i - 1; k >= 0 && partner < 0; --k)
        if (P[i] - P[k] > 50 && SimilarHeight(h[k], h[i]))
          partner = k;
      if (partner >= 0)
        mapping[partner] = j - 1;
    }
    if (partner < 0)
      return;
    A[partner] = S[mapping[partner]];
    mapped.clear();
    for (int k = 0; k < nP; ++k)
      if (mapping[k] >= 0)
        mapped.push_back(k);
  }

  std::vector<St_Point> points;
  double product = 0.0;

  // Leftwards: the mirrored problem grown to the right.
  {
    const int a = mapped[0], b = mapped[1];
    std::vector<float> mirroredSizes(static_cast<std::size_t>(nS));
    std::vector<int> mirroredScans(static_cast<std::size_t>(nP));
    std::vector<double> mirroredHeights(static_cast<std::size_t>(nP));
    // Subtracting from first plus last and reversing the order keeps a list ascending: sizes 50,
    // 100, 200 become 50, 150, 200.
    const float sizeSum = S[0] + S[nS - 1];
    const int scanSum = P[0] + P[nP - 1];
    for (int k = 0; k < nS; ++k)
      mirroredSizes[k] = sizeSum - S[nS - 1 - k];
    for (int k = 0; k < nP; ++k) {
      mirroredScans[k] = scanSum - P[nP - 1 - k];
      mirroredHeights[k] = h[nP - 1 - k];
    }
    // Mirroring swaps the anchors, so b comes before a. R needs no change, as the heights are only
    // reversed.
    ExtendMatchFromAnchors(mirroredSizes, mirroredScans, mirroredHeights, R, nS - 1 - mapping[b], nS - 1 - mapping[a],
                           nP - 1 - b, nP - 1 - a, points, product, false, useHeights, nullptr);
    // Turns the points back: x is a mirrored scan, y a mirrored size in tenths. Only peaks left of
    // the first anchor without a size are filled, so the user's own sizes stay.
    for (int i = 0; i < a; ++i)
      for (std::size_t p = 2; p < points.size(); ++p)
        if (A[i] < 0.0f && points[p].x == scanSum - P[i])
          A[i] = sizeSum - points[p].y / 10.0f;
  }

  // Rightwards from the last two mapped peaks.
  {
    // mapped still holds the anchors from before the leftward step; with just two of them both
    // directions start from the same pair.
    const int a = mapped[mapped.size() - 2], b = mapped.back();
    ExtendMatchFromAnchors(S, P, h, R, mapping[a], mapping[b], a, b, points, product, false, useHeights, nullptr);
    for (int i = b + 1; i < nP; ++i)
      for (std::size_t p = 2; p < points.size(); ++p)
        if (A[i] < 0.0f && points[p].x == P[i])
          A[i] = points[p].y / 10.0f;
  }
}

void UpdateLadderMatch(const std::vector<int>& trace, int startScan, int endScan, const std::vector<float>& sizes,
                       std::vector<int>& scans, std::vector<float>& assigned, bool useHeights)
{
  if (sizes.size() < 3)
    return;
  if (assigned.size() != scans.size())
    assigned.assign(scans.size(), -1.0f);

  // Taken before detection replaces the lists. Scans outside the trace are left out because the
  // trace is read at them below.
  std::vector<std::pair<int, float>> kept;
  for (std::size_t i = 0; i < scans.size(); ++i)
    if (assigned[i] >= 0.0f && scans[i] >= 0 && scans[i] < static_cast<int>(trace.size()))
      kept.emplace_back(scans[i], assigned[i]);
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<int> positions, heights;
  if (!DetectTracePeaks(trace, startScan, endScan, positions, heights, static_cast<int>(sizes.size()), nullptr))
    return;
  ThinStandardPeakCandidates(trace, positions, heights, static_cast<int>(sizes.size()));

  std::vector<float> sizesOfPeaks(positions.size(), -1.0f);
  for (const auto& [scan, size] : kept) {
    // lower_bound needs ascending positions, and inserting at its result keeps them so. k is taken
    // first because the insert invalidates the iterator.
    const auto at = std::lower_bound(positions.begin(), positions.end(), scan);
    const auto k = at - positions.begin();
    if (at != positions.end() && *at == scan) {
      sizesOfPeaks[static_cast<std::size_t>(k)] = size;
      continue;
    }
    positions.insert(at, scan);
    heights.insert(heights.begin() + k, trace[static_cast<std::size_t>(scan)]);
    sizesOfPeaks.insert(sizesOfPeaks.begin() + k, size);
  }

  // Both lists are replaced even if the match returns early; the user's sizes are then still on
  // their scans.
  AutoMatchLadderPeaks(sizes, positions, sizesOfPeaks, &heights, useHeights);
  scans = positions;
  assigned = sizesOfPeaks;
}
