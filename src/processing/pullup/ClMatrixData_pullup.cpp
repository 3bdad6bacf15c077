// ClMatrixData_pullup.cpp - pull-up peaks: small peaks of a later dye under strong peaks of an
// earlier one, listed per dye and cut out of the traces (not of the standard dye's).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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
// Peaks under 100 RFU are never examined; a clear source peak for the bleed is five times that,
// where a bleed of one percent stands well above the target's noise.
constexpr int kExaminedHeight = 100;
constexpr int kSourceHeight = 500;
// The clipped top found by the repair, or the range the file marks, may end a scan or two short
// of the apex the candidate search puts on it.
constexpr int kSaturationReach = 2;

struct DyePeaks {
  std::vector<int> positions, heights;
};

// Whether the source peak at scan is saturated: inside (2 scans about) a clipped top of that dye
// that the saturation repair confirmed, or a saturated range the file marked. Such peaks bleed
// more and not in proportion, so they are fitted apart.
bool IsSaturatedSource(const ClMatrixData& stage, int dye, int scan) {
  for (const ST_SaturatePeak& p : stage.SaturatedPeaks)
    if (p.Active == 1 && p.Dye == dye && scan >= p.PlateauStart - kSaturationReach &&
        scan <= p.PlateauEnd + kSaturationReach)
      return true;
  for (const St_Point& r : stage.SaturatedRanges)
    if (scan >= r.x - kSaturationReach && scan <= r.y + kSaturationReach) return true;
  return false;
}

// The peaks of a dye other than the standard dye: candidates of 50 and more, those below 100
// dropped.
void FindExaminedPeaks(const std::vector<int>& trace, int n, DyePeaks& p) {
  FindPeakCandidates(trace, kEndMargin, n - kEndMargin, p.positions, p.heights, true, 50);
  size_t kept = 0;
  for (size_t k = 0; k < p.positions.size(); ++k)
    if (p.heights[k] >= kExaminedHeight) {
      p.positions[kept] = p.positions[k];
      p.heights[kept] = p.heights[k];
      ++kept;
    }
  p.positions.resize(kept);
  p.heights.resize(kept);
}

// The scans [first, last) where the run's fragments lie; the bleed is read and applied there only.
// Before them the dye front's blobs follow no colour separation, so the table judges them.
void FragmentRange(const ClMatrixData& stage, int scans, int& first, int& last) {
  first = std::max(stage.StartScan, 0);
  last = stage.EndScan < 0 || stage.EndScan > scans ? scans : stage.EndScan;
}

St_TraceRows RowsOf(const ClMatrixData& stage, int dyes, std::vector<const float*>& pointers) {
  pointers.resize(static_cast<size_t>(dyes));
  for (int d = 0; d < dyes; ++d) pointers[d] = stage.Data.GetRow(d);
  return St_TraceRows{pointers.data(), dyes, stage.Data.GetColCount()};
}

// Every measured pair's bleed from the peaks found; the standard dye as target is left out (its
// pull-ups are judged by the table alone).
St_RunBleeds MeasureBleeds(const ClMatrixData& stage, const St_TraceRows& rows, const std::vector<DyePeaks>& peaks,
                           int standardDye) {
  St_RunBleeds out;
  int start = 0, end = 0;
  FragmentRange(stage, rows.scans, start, end);
  // Whether a source peak is clear does not depend on the target: found once per peak. Peaks
  // below the source height or outside the range are never read.
  std::vector<std::vector<char>> clear(peaks.size()), saturated(peaks.size());
  for (int e = 0; e < rows.dyes; ++e) {
    const DyePeaks& p = peaks[e];
    clear[e].assign(p.positions.size(), 0);
    saturated[e].assign(p.positions.size(), 0);
    for (size_t k = 0; k < p.positions.size(); ++k) {
      const int scan = p.positions[k];
      if (p.heights[k] < kSourceHeight || scan < start || scan >= end) continue;
      clear[e][k] = SourceStandsAlone(rows, e, scan) ? 1 : 0;
      saturated[e][k] = IsSaturatedSource(stage, e, scan) ? 1 : 0;
    }
  }
  std::vector<float> plain, clipped;
  for (int d = 0; d < rows.dyes; ++d) {
    if (d == standardDye) continue;
    for (int e : PullUpSourceDyes(d)) {
      if (e >= rows.dyes) continue;
      plain.clear();
      clipped.clear();
      for (size_t k = 0; k < peaks[e].positions.size(); ++k) {
        if (!clear[e][k]) continue;
        const int scan = peaks[e].positions[k];
        (saturated[e][k] ? clipped : plain).push_back(BleedRatio(rows, e, scan, d, scan));
      }
      out.clear.push_back(FitBleed(e, d, plain));
      out.saturated.push_back(FitBleed(e, d, clipped));
    }
  }
  return out;
}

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

std::vector<int> PullUpSourceDyes(int target) {
  std::vector<int> sources;
  for (int e = 0; e < target; ++e) sources.push_back(e);
  return sources;
}

float PullUpBound(int source, int target) {
  if (source < 0 || target < 0 || source >= 5 || target >= 5) return 0.0f;
  return PullUpRatioTable[target][source];
}

void ClMatrixData::DetectPullUpPeaks(int standardDye, const ClSizeStandard* standard) {
  const int n = Data.GetColCount();
  const int dyes = std::min(Data.GetRowCount(), kStageDyeSlots);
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
      FindExaminedPeaks(traces[d], n, p);
    }
  }

  const size_t rowCount = static_cast<size_t>(Data.GetRowCount());
  if (PullUpLists.size() < rowCount) PullUpLists.resize(rowCount);
  if (PullUpSources.size() < rowCount) PullUpSources.resize(rowCount);
  // Judged anew on every run of the step, as the lists of the dyes it examines are.
  PossiblePullUps.clear();

  std::vector<const float*> pointers;
  const St_TraceRows rows = RowsOf(*this, dyes, pointers);
  PullUpBleeds = MeasureBleeds(*this, rows, peaks, standardDye);
  const St_RunBleeds& bleeds = PullUpBleeds;
  int first = 0, last = 0;
  FragmentRange(*this, n, first, last);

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
    std::vector<int> source(own.positions.size(), -1);
    std::vector<St_PossiblePullUp> possible(own.positions.size());
    std::vector<char> close(own.positions.size(), 0);

    for (size_t i = 0; i < own.positions.size();) {
      std::vector<size_t> group = BuildGroup(own, i);
      i = group.back() + 1;

      for (int e : PullUpSourceDyes(d)) {
        if (group.empty()) break;
        if (e >= dyes) continue;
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
        const float r = PullUpBound(e, d);
        const float* rowE = Data.GetRow(e);
        size_t best = HighestMember(group, own);
        int pd = own.positions[group[best]];
        float hd = static_cast<float>(own.heights[group[best]]);

        if (d != standardDye) {
          // The table bounds what may be pull-up at all; within it, the run's own bleed decides
          // where it was measured, and the table alone where the run had too few clear peaks or
          // outside the fragments' range.
          auto judge = [&](size_t member, size_t peakE) {
            const int at = own.positions[member], posE = other.positions[peakE];
            if (!(static_cast<float>(other.heights[peakE]) * r > static_cast<float>(own.heights[member])))
              return En_PullUpVerdict::OwnPeak;
            if (!BelowAround(rowD, rowE, at, n)) return En_PullUpVerdict::OwnPeak;
            const St_DyeBleed* bleed = bleeds.Find(e, d, IsSaturatedSource(*this, e, posE));
            // A peak that stands no higher than its own flanks gives no ratio to judge by.
            const float ratio = PeakExcess(rowD, n, at) > 0.0f ? BleedRatio(rows, e, posE, d, at)
                                                               : std::numeric_limits<float>::quiet_NaN();
            if (!bleed || !bleed->Trusted() || std::isnan(ratio) || at < first || at >= last)
              return En_PullUpVerdict::PullUp;
            const En_PullUpVerdict verdict = JudgeByBleed(*bleed, ratio);
            if (verdict == En_PullUpVerdict::Possible && !close[member] && !flagged[member]) {
              close[member] = 1;
              possible[member] = St_PossiblePullUp{d, at, e, ratio};
            }
            return verdict;
          };
          auto flag = [&](size_t member) {
            if (!flagged[member]) source[member] = e;
            flagged[member] = 1;
          };
          if (std::abs(pd - pe) > 1 || judge(group[best], bestE) != En_PullUpVerdict::PullUp) continue;
          flag(group[best]);
          for (size_t m = 0; m < group.size(); ++m) {
            if (m == best) continue;
            const int pos = own.positions[group[m]];
            for (size_t k : window) {
              if (std::abs(other.positions[k] - pos) > 1) continue;
              if (judge(group[m], k) == En_PullUpVerdict::PullUp) {
                flag(group[m]);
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
            if (own.heights[m] < rowE[pos] * (r + kStandardMargin)) {
              if (!flagged[m]) source[m] = e;
              flagged[m] = 1;
            }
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
    std::vector<int>& from = PullUpSources[static_cast<size_t>(d)];
    list.clear();
    from.clear();
    for (size_t k = 0; k < own.positions.size(); ++k) {
      if (flagged[k]) {
        list.push_back(own.positions[k]);
        from.push_back(source[k]);
      } else if (close[k]) {
        PossiblePullUps.push_back(possible[k]);
      }
    }
    if (d != standardDye) RemovePullUpRuns(Data.GetRow(d), n, traces[d], list);
  }
}
