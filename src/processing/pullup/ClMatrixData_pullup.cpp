// ClMatrixData_pullup.cpp - pull-up peaks: small peaks of a later dye under strong peaks of an
// earlier one, listed per dye and cut out of the traces (not of the standard dye's).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "panels/ClSizeStandard.h"
#include "processing/candidates/PeakCandidates.h"
#include "processing/data/ClMatrixData.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/pullup/PullUpPeaks.h"
#include "processing/sizing/IntTrace.h"

const float PullUpRatioTable[5][5] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.4f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.4f, 0.4f, 0.0f, 0.0f, 0.0f},
    {0.4f, 0.4f, 0.6f, 0.0f, 0.0f},
    {0.4f, 0.4f, 0.4f, 0.6f, 0.0f},
};

namespace {

SizeStandardSource gSizeStandardSource = nullptr;

constexpr int kWindow = 16;          // W; a group spans 2W
constexpr int kRunGap = 3;           // bound gap that still joins two pull-up peaks into one run
constexpr float kRunRatio = 0.2f;    // height ratio that still joins them
constexpr float kStandardMargin = 0.2f;
constexpr int kEndMargin = 5;
constexpr int kDefaultStandardPeaks = 13;

struct DyePeaks {
  std::vector<int> positions, heights;
};

// Index (into the members) of the highest member; the earlier one on ties.
size_t HighestMember(const std::vector<size_t>& members, const DyePeaks& peaks) {
  size_t best = 0;
  for (size_t k = 1; k < members.size(); ++k)
    if (peaks.heights[members[k]] > peaks.heights[members[best]]) best = k;
  return best;
}

// Whether dye d stays below dye e at pos -2, -1, +1 and +2.
bool BelowAround(const float* d, const float* e, int pos, int n) {
  for (int off : {-2, -1, 1, 2}) {
    const int s = pos + off;
    if (s < 0 || s >= n) return false;
    if (!(d[s] < e[s])) return false;
  }
  return true;
}

// The members of the group starting at peak i, trimmed about its highest member.
std::vector<size_t> BuildGroup(const DyePeaks& peaks, size_t i) {
  std::vector<size_t> members{i};
  const int first = peaks.positions[i];
  for (size_t j = i + 1; j < peaks.positions.size() && peaks.positions[j] <= first + 2 * kWindow; ++j)
    members.push_back(j);
  const size_t best = HighestMember(members, peaks);
  const int top = peaks.positions[members[best]];
  std::vector<size_t> kept{members[0]};
  for (size_t k = 1; k < members.size(); ++k) {
    const int p = peaks.positions[members[k]];
    if (top - first < kWindow) {
      if (k > best && p - top > kWindow) continue;
    } else if (top - first > kWindow) {
      if (std::abs(p - top) <= kWindow) continue;
    }
    kept.push_back(members[k]);
  }
  return kept;
}

// Smooth step between the bounds a and b: zero slopes at both ends, nothing below 0.
void SmoothOverRun(float* row, int a, int b) {
  const float y0 = row[a], y1 = row[b];
  for (int x = a + 1; x < b; ++x) {
    const float t = static_cast<float>(x - a) / static_cast<float>(b - a);
    const float v = y0 + (y1 - y0) * (3.0f * t * t - 2.0f * t * t * t);
    row[x] = v <= 0.0f ? 0.0f : v;
  }
}

void RemovePullUpRuns(float* row, int n, const std::vector<int>& trace, const std::vector<int>& pullUps) {
  if (pullUps.empty()) return;
  std::vector<int> starts, ends;
  FindPeakFlankBounds(trace, pullUps, starts, ends);
  auto clampScan = [n](int s) { return std::clamp(s, 0, n - 1); };
  size_t runFirst = 0;
  for (size_t k = 1; k <= pullUps.size(); ++k) {
    bool joins = false;
    if (k < pullUps.size()) {
      const int p = pullUps[k], q = pullUps[k - 1];
      joins = p - q <= 2 * kWindow && starts[k] - ends[k - 1] <= kRunGap && !(row[p] < kRunRatio * row[q]) &&
              !(row[q] < kRunRatio * row[p]);
    }
    if (joins) continue;
    const int a = clampScan(starts[runFirst]), b = clampScan(ends[k - 1]);
    if (b > a) SmoothOverRun(row, a, b);
    runFirst = k;
  }
}

}  // namespace

void SetCurrentSizeStandardSource(SizeStandardSource source) { gSizeStandardSource = source; }

const ClSizeStandard* CurrentSizeStandard() { return gSizeStandardSource ? gSizeStandardSource() : nullptr; }

void ClMatrixData::DetectPullUpPeaks(int standardDye, const ClSizeStandard* standard) {
  const int n = Data.GetColCount();
  // The dyes the ratio table covers.
  const int dyes = std::min({Data.GetRowCount(), kStageDyeSlots, static_cast<int>(std::size(PullUpRatioTable))});
  if (n == 0 || dyes == 0) return;

  std::vector<std::vector<int>>& traces = SharedIntRows(dyes);
  std::vector<DyePeaks> peaks(static_cast<size_t>(dyes));
  for (int d = 0; d < dyes; ++d) {
    TruncateRowInto(Data, d, traces[d]);
    DyePeaks& p = peaks[d];
    if (d == standardDye) {
      const int expected = standard ? static_cast<int>(standard->sizes.size()) : kDefaultStandardPeaks;
      DetectTracePeaks(traces[d], kEndMargin, n - kEndMargin, p.positions, p.heights, expected, nullptr);
    } else {
      FindPeakCandidates(traces[d], kEndMargin, n - kEndMargin, p.positions, p.heights, true, 50);
      size_t kept = 0;
      for (size_t k = 0; k < p.positions.size(); ++k)
        if (p.heights[k] >= 100) {
          p.positions[kept] = p.positions[k];
          p.heights[kept] = p.heights[k];
          ++kept;
        }
      p.positions.resize(kept);
      p.heights.resize(kept);
    }
  }

  if (PullUpLists.size() < static_cast<size_t>(Data.GetRowCount()))
    PullUpLists.resize(static_cast<size_t>(Data.GetRowCount()));

  // Ascending peak lists (the usual case) are searched for a window instead of walked whole.
  std::vector<char> ascending(static_cast<size_t>(dyes));
  for (int d = 0; d < dyes; ++d)
    ascending[d] = std::is_sorted(peaks[d].positions.begin(), peaks[d].positions.end());
  std::vector<size_t> window;
  for (int d = 1; d < dyes; ++d) {
    const DyePeaks& own = peaks[d];
    if (own.positions.empty()) continue;
    const float* rowD = Data.GetRow(d);
    std::vector<char> flagged(own.positions.size(), 0);

    for (size_t i = 0; i < own.positions.size();) {
      std::vector<size_t> group = BuildGroup(own, i);
      i = group.back() + 1;

      for (int e = 0; e < d && !group.empty(); ++e) {
        const DyePeaks& other = peaks[e];
        if (other.positions.empty()) continue;
        const int lo = own.positions[group.front()] - 1, hi = own.positions[group.back()] + 1;
        window.clear();
        size_t w = 0;
        if (ascending[e])
          w = static_cast<size_t>(std::lower_bound(other.positions.begin(), other.positions.end(), lo) -
                                  other.positions.begin());
        for (; w < other.positions.size(); ++w) {
          if (other.positions[w] >= lo && other.positions[w] <= hi) window.push_back(w);
          else if (ascending[e] && other.positions[w] > hi) break;
        }
        if (window.empty()) continue;
        size_t bestE = window[0];
        for (size_t k : window)
          if (other.heights[k] > other.heights[bestE]) bestE = k;
        const int pe = other.positions[bestE];
        const float he = static_cast<float>(other.heights[bestE]);
        const float r = PullUpRatioTable[d][e];
        const float* rowE = Data.GetRow(e);
        size_t best = HighestMember(group, own);
        int pd = own.positions[group[best]];
        float hd = static_cast<float>(own.heights[group[best]]);

        if (d != standardDye) {
          if (std::abs(pd - pe) > 1 || !(he * r > hd) || !BelowAround(rowD, rowE, pd, n)) continue;
          flagged[group[best]] = 1;
          for (size_t m = 0; m < group.size(); ++m) {
            if (m == best) continue;
            const int pos = own.positions[group[m]];
            for (size_t k : window) {
              if (std::abs(other.positions[k] - pos) > 1) continue;
              if (own.heights[group[m]] < other.heights[k] * r && BelowAround(rowD, rowE, pos, n)) {
                flagged[group[m]] = 1;
                break;
              }
            }
          }
          if (group.size() >= 2 &&
              std::count_if(group.begin(), group.end(), [&](size_t m) { return flagged[m] != 0; }) == 1)
            for (size_t m : group) flagged[m] = 0;
          continue;
        }

        // The standard dye: its pull-ups are listed only, so a looser test on the trace itself.
        auto flagBelow = [&] {
          for (size_t m : group) {
            const int pos = own.positions[m];
            if (own.heights[m] < rowE[pos] * (r + kStandardMargin)) flagged[m] = 1;
          }
        };
        if (std::abs(pd - pe) <= 1) {
          if (he * r > hd) flagBelow();
          continue;
        }
        group.erase(group.begin() + static_cast<long>(best));
        if (group.empty()) break;
        best = HighestMember(group, own);
        pd = own.positions[group[best]];
        hd = static_cast<float>(own.heights[group[best]]);
        if (std::abs(pd - pe) <= 1 && he * r > hd) flagBelow();
      }
    }

    std::vector<int>& list = PullUpLists[static_cast<size_t>(d)];
    list.clear();
    for (size_t k = 0; k < own.positions.size(); ++k)
      if (flagged[k]) list.push_back(own.positions[k]);
    if (d != standardDye) RemovePullUpRuns(Data.GetRow(d), n, traces[d], list);
  }
}
