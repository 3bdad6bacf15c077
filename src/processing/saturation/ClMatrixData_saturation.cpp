// ClMatrixData_saturation.cpp - clipped (saturated) peaks: found from their flat or dipped tops
// and the bumps they leave in the other dyes, recorded on the stage and rebuilt by a fit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "processing/data/ClMatrixData.h"
#include "processing/peaks/PeakHelpers.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/saturation/ColorMatrix.h"
#include "processing/signal/SignalLib.h"
#include "processing/sizing/IntTrace.h"

namespace {

constexpr int kCandidateMinimum = 80;
constexpr int kCandidatePercent = 15;
constexpr int kMinSaturatedHeight = 4000;
constexpr int kMaxRebuiltHeight = 60000;

using Traces = std::vector<std::vector<int>>;

// The tolerance scales with h and includes its ends: for h = 4000 it accepts 3800 to 4200. A
// negative h would accept nothing.
bool Within5Percent(double value, double h) { return std::fabs(value - h) <= 0.05 * h; }

// The other dyes must show peaks centred under [a, b] that make up for what dye lost at mid.
bool ConfirmSaturation(const Traces& traces, int dye, int a, int b, int h) {
  const int mid = a + (b - a) / 2;
  const int length = static_cast<int>(traces[static_cast<size_t>(dye)].size());
  // The window is two scans wider than [a, b] on each side and half open: a = 100, b = 106 gives
  // scans 98 to 107, with mid at 103.
  const int from = std::max(0, a - 2), to = std::min(length, b + 2);
  auto inWindow = [&](int s) { return s >= from && s < to; };
  auto nearMid = [&](int s) { return s >= mid - 1 && s <= mid + 1; };
  int count = 0;
  long long sum = 0;
  for (size_t e = 0; e < traces.size(); ++e) {
    if (static_cast<int>(e) == dye) continue;
    const std::vector<int>& trace = traces[e];
    std::vector<int> positions, heights;
    if (!FindProminentPeaks(trace, from, to, positions, heights, kCandidateMinimum, kCandidatePercent)) continue;
    const int largest = *std::max_element(heights.begin(), heights.end());
    std::vector<int> keptPositions, keptHeights;
    // Small peaks go first because the branch below depends on exactly two being left; a noise
    // peak would turn a dipped bump into three.
    for (size_t k = 0; k < positions.size(); ++k)
      if (!(heights[k] < 0.2 * largest)) {
        keptPositions.push_back(positions[k]);
        keptHeights.push_back(heights[k]);
      }
    std::vector<int> starts, ends;
    FindPeakBounds(trace, from, to, keptPositions, starts, ends, 2, 30);
    // Two kept peaks are read as one bump with a dip. Their midpoint must sit at mid, and the
    // trace value there is added, not the two heights.
    if (keptPositions.size() == 2) {
      const int m = (keptPositions[0] + keptPositions[1]) / 2;
      if (nearMid(m) && inWindow(starts[0]) && inWindow(ends[1])) {
        ++count;
        sum += trace[static_cast<size_t>(m)];
      }
      continue;
    }
    for (size_t k = 0; k < keptPositions.size(); ++k)
      if (nearMid(keptPositions[k]) && inWindow(starts[k]) && inWindow(ends[k])) {
        ++count;
        sum += keptHeights[k];
      }
  }
  // With h = 8000 and 7400 left at mid, the loss is 600, so the bumps must add up to at least 600.
  // Without a matching bump the answer is false, even for no loss.
  return count >= 1 && h - traces[static_cast<size_t>(dye)][static_cast<size_t>(mid)] <= sum;
}

// Repair is deliberately not part of this test: a peak that will not be rebuilt still counts as
// clipped and is still recorded.
bool Accepted(const ST_SaturatePeak& p) { return p.Active == 1; }

// Kind 0: two apexes of similar height close together are the tips of one dipped top.
bool ClassifyPair(const Traces& traces, std::vector<ST_SaturatePeak>& list, size_t i, int n) {
  ST_SaturatePeak& r = list[i];
  for (size_t j = i + 1; j < list.size(); ++j) {
    const ST_SaturatePeak& q = list[j];
    if (q.Dye != r.Dye) continue;
    // The height test runs both ways, so order does not matter: 8000 and 6000 pass (6000 > 5600),
    // 8000 and 5500 do not.
    if (!(q.Apex - r.Apex < 26 && q.Height > 0.7 * r.Height && r.Height > 0.7 * q.Height)) continue;
    // The first partner that fits decides. If the other dyes do not confirm it, no later one is
    // tried and the caller moves on to the other kinds.
    if (!ConfirmSaturation(traces, r.Dye, r.Apex, q.Apex, r.Height)) return false;
    const std::vector<int>& t = traces[static_cast<size_t>(r.Dye)];
    // The rebuild range may reach outwards by about 40 % of the tip distance: tips 10 scans apart
    // give w = 4. The loops keep the outermost scan above 95 %, even when a scan nearer the tip is
    // lower.
    const int w = static_cast<int>(std::abs(q.Apex - r.Apex) * 0.4 + 0.5);
    int start = r.Apex;
    for (int s = r.Apex; s > std::max(r.Apex - w, 0); --s)
      if (t[static_cast<size_t>(s)] > 0.95 * r.Height) start = s;
    int end = q.Apex;
    for (int s = q.Apex; s <= std::min(q.Apex + w, n - 1); ++s)
      if (t[static_cast<size_t>(s)] > 0.95 * q.Height) end = s;
    r.RebuildStart = start;
    r.RebuildEnd = end;
    r.PlateauStart = r.Apex;
    r.PlateauEnd = q.Apex;
    r.Kind = 0;
    r.Active = 1;
    r.Repair = 1;
    // The record now spans both tips. RepairSaturatedPeak needs PeakEnd to lie beyond RebuildEnd,
    // which the first tip's own bound might not.
    r.PeakEnd = q.PeakEnd;
    return true;
  }
  return false;
}

// Kind 1: the top stays at the clipped level for two to nine scans.
bool ClassifyFlatTop(const float* row, ST_SaturatePeak& r, int n) {
  const float h = static_cast<float>(r.Height);
  // The search only runs to the right, so the apex is taken as the plateau's left edge. Apex 200
  // with the level held through 203 stops at s = 204 and gives the plateau 200 to 203.
  int s = r.Apex + 1;
  while (s < n && row[s] >= h) {
    if (s - r.Apex >= 9) return false;  // apex + 1 .. apex + 9 all at the level: not this kind
    ++s;
  }
  if (s - r.Apex < 2) return false;
  r.PlateauStart = r.Apex;
  r.PlateauEnd = s - 1;
  r.Kind = 1;
  r.Active = 1;
  r.Repair = 1;
  // The rebuild range takes in up to two more scans on each side while they are within 5 % of the
  // level, since the clipping may have touched them too.
  int start = r.Apex;
  for (int k = r.Apex; k >= std::max(0, r.Apex - 2); --k)
    if (Within5Percent(row[k], h)) start = k;
  int end = s - 1;
  for (int k = s - 1; k <= std::min(n - 1, s + 1); ++k)
    if (Within5Percent(row[k], h)) end = k;
  r.RebuildStart = std::max(0, start);
  r.RebuildEnd = std::min(n - 1, end);
  return true;
}

// Kind 2: a rounded top whose scans within 5 % sit evenly around the apex.
bool ClassifyShoulder(const Traces& traces, ST_SaturatePeak& r, int n) {
  const std::vector<int>& t = traces[static_cast<size_t>(r.Dye)];
  const double h = r.Height;
  // Both loops walk from the outside towards the apex and stop at the first match, so left and
  // right are the outermost scans within 5 %; -1 means none was found.
  int left = -1, right = -1;
  for (int s = std::max(r.Apex - 5, 0); s <= r.Apex - 1 && left < 0; ++s)
    if (Within5Percent(t[static_cast<size_t>(s)], h)) left = s;
  for (int s = std::min(r.Apex + 5, n - 1) - 1; s >= r.Apex + 1 && right < 0; --s)
    if (Within5Percent(t[static_cast<size_t>(s)], h)) right = s;
  if (left < 0 || right < 0) return false;
  const int middle = (left + right) / 2;
  // For an apex at 300, left 296 and right 303 give middle 299 and pass; left 295 and right 301
  // give 298, too lopsided for a clipped top.
  if (std::abs(middle - r.Apex) > 1 || !ConfirmSaturation(traces, r.Dye, left, right, r.Height)) return false;
  r.PlateauStart = left;
  r.PlateauEnd = right;
  r.Kind = 2;
  r.Active = 1;
  // The range to rebuild ends on each side at the first scan down to 90 % of the apex, or eight
  // scans out if none is that low.
  const int level = static_cast<int>(0.9 * t[static_cast<size_t>(r.Apex)]);
  const int lowest = std::max(0, r.Apex - 8);
  r.RebuildStart = lowest;
  for (int s = r.Apex - 1; s > lowest; --s)
    if (t[static_cast<size_t>(s)] <= level) {
      r.RebuildStart = s;
      break;
    }
  const int highest = std::min(n, r.Apex + 8);
  // This can equal n, one past the last scan. Both repair methods turn away ranges that end this
  // close to the edge before they index the row.
  r.RebuildEnd = highest;
  for (int s = r.Apex + 1; s < highest; ++s)
    if (t[static_cast<size_t>(s)] <= level) {
      r.RebuildEnd = s;
      break;
    }
  r.Repair = 1;
  return true;
}

// Heights are left out of the comparison, so a record counts as the same one even if its height or
// estimate differs.
bool SameRecord(const ST_SaturatePeak& a, const ST_SaturatePeak& b) {
  return a.Dye == b.Dye && a.PlateauStart == b.PlateauStart && a.PlateauEnd == b.PlateauEnd;
}

// The fitted top: a Gaussian when that fit works, else the parabola.
struct TopModel {
  // Constant, linear and quadratic coefficients. They stay zero when the fit fails, because it
  // writes them only on success.
  double q[3] = {0.0, 0.0, 0.0};
  // Centre, width and height. The first two must be set as starting values before the fit; the
  // height is only an output.
  double g[3] = {0.0, 0.0, 0.0};
  bool gaussian = false;
  double operator()(double x) const {
    if (gaussian) {
      const double d = (x - g[0]) / g[1];
      return g[2] * std::exp(-0.5 * d * d);
    }
    return q[0] + q[1] * x + q[2] * x * x;
  }
};

}  // namespace

// The two lists are thrown away here; what lasts is the rebuilt rows and the records the call
// leaves on the stage.
void ClMatrixData::RepairSaturation(int standardDye) {
  std::vector<ST_SaturatePeak> saturated;
  std::vector<ST_PeakUnderSaturate> under;
  RepairSaturatedPeaks(standardDye, saturated, under, true);
}

// With repair false the peaks are found and recorded but the rows stay unchanged. The early
// returns leave the records already on the stage as they were.
void ClMatrixData::RepairSaturatedPeaks(int standardDye, std::vector<ST_SaturatePeak>& list,
                                        std::vector<ST_PeakUnderSaturate>& under, bool repair) {
  const int n = Data.GetColCount();
  const int dyes = Data.GetRowCount();
  list.clear();
  under.clear();
  if (n == 0 || dyes == 0) return;
  const int from = std::max(0, StartScan);
  const int to = EndScan < 0 ? n : std::min(n, EndScan);

  Traces& traces = SharedIntRows(dyes);
  // These integer copies are taken once, before anything is rebuilt, so the pair and shoulder
  // tests see the measured tops.
  for (int d = 0; d < dyes; ++d) TruncateRowInto(Data, d, traces[static_cast<size_t>(d)]);

  // 1. Candidates of every dye.
  int maxHeight = 0;
  // Static to reuse the memory between calls, which means two threads must not run this method at
  // once.
  static std::vector<int> positions, heights, starts, ends;
  for (int d = 0; d < dyes; ++d) {
    const std::vector<int>& t = traces[static_cast<size_t>(d)];
    if (!FindProminentPeaks(t, from, to, positions, heights, kCandidateMinimum, kCandidatePercent)) continue;
    FindPeakBounds(t, from, to, positions, starts, ends, 3, 30);
    for (size_t k = 0; k < positions.size(); ++k) {
      ST_SaturatePeak r;
      r.Apex = positions[k];
      r.Height = heights[k];
      r.Dye = d;
      r.PeakStart = starts[k];
      r.PeakEnd = ends[k];
      list.push_back(r);
      maxHeight = std::max(maxHeight, heights[k]);
    }
  }
  // 2. Only tall peaks can be clipped.
  std::erase_if(list, [&](const ST_SaturatePeak& r) {
    // With a tallest peak of 10000 the limit is 6000; with 5000 the fixed minimum of 4000 takes
    // over from 3000.
    return r.Height < 0.6 * maxHeight || r.Height < kMinSaturatedHeight;
  });
  if (list.empty()) return;

  // 3. The middle one of three close, equally high apexes is noise on a clipped top.
  for (int i = static_cast<int>(list.size()) - 2; i >= 1; --i) {
    // Going from the back, an erase shifts only entries already visited, so the next i still
    // points at an unvisited one.
    if (i + 1 >= static_cast<int>(list.size())) continue;
    const ST_SaturatePeak &a = list[i - 1], &b = list[i], &c = list[i + 1];
    if (a.Dye != b.Dye || b.Dye != c.Dye) continue;
    const double h = b.Height;
    if (std::fabs(h / a.Height - 1.0) < 0.3 && std::fabs(h / c.Height - 1.0) < 0.3 && b.Apex - a.Apex < 6 &&
        c.Apex - b.Apex < 6)
      list.erase(list.begin() + i);
  }

  // 4. Classification.
  for (size_t i = 0; i < list.size(); ++i) {
    if (ClassifyPair(traces, list, i, n)) {
      ++i;  // the second tip belongs to this record
      continue;
    }
    ST_SaturatePeak& r = list[i];
    // The flat top is tried before the shoulder, which is looser and therefore open only to peaks
    // above 80 % of the tallest of all dyes.
    if (ClassifyFlatTop(Data.GetRow(r.Dye), r, n)) continue;
    if (r.Height > 0.8 * maxHeight) ClassifyShoulder(traces, r, n);
  }

  // 5. A peak under a taller clipped peak of another dye is that one's bump, not a clipped peak.
  for (ST_SaturatePeak& r : list) {
    if (!Accepted(r)) continue;
    for (const ST_SaturatePeak& o : list)
      if (&o != &r && Accepted(o) && o.Dye != r.Dye &&
          static_cast<long long>(o.Apex - r.PlateauStart) * (o.Apex - r.PlateauEnd) <= 0 && o.Height > r.Height) {
        // This takes effect at once: a peak dropped here can no longer cause a later one to be
        // dropped.
        r.Active = 0;
        break;
      }
  }
  // 6. Overlapping rebuild ranges within a dye: neither is rebuilt.
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      ST_SaturatePeak &a = list[i], &b = list[j];
      if (!Accepted(a) || !Accepted(b) || a.Dye != b.Dye) continue;
      if ((a.RebuildStart < b.RebuildStart && b.RebuildStart <= a.RebuildEnd) ||
          (b.RebuildStart < a.RebuildStart && a.RebuildStart <= b.RebuildEnd)) {
        // Only the rebuild is called off; both stay active and are recorded in step 10. A third
        // peak overlapping either is marked as well, since the test above does not look at Repair.
        a.Repair = 0;
        b.Repair = 0;
      }
    }
  // 7. Nested rebuild ranges across dyes: the more certain kind stays.
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      ST_SaturatePeak &a = list[i], &b = list[j];
      if (!Accepted(a) || !Accepted(b) || !a.Repair || !b.Repair || a.Dye == b.Dye || a.Kind == b.Kind) continue;
      // Only full nesting counts: 100 to 110 holds 102 to 108, while 100 to 110 and 105 to 115
      // merely overlap and both stay.
      const bool aHoldsB = a.RebuildStart <= b.RebuildStart && b.RebuildEnd <= a.RebuildEnd;
      const bool bHoldsA = b.RebuildStart <= a.RebuildStart && a.RebuildEnd <= b.RebuildEnd;
      if (!aHoldsB && !bHoldsA) continue;
      (a.Kind > b.Kind ? a : b).Active = 0;
      break;
    }

  // 8, 9. The other dyes under each rebuilt peak, then the repairs.
  BuildPeaksUnderSaturation(list, under);
  if (repair) {
    for (ST_SaturatePeak& r : list)
      if (r.Active && r.Repair) RepairSaturatedPeak(under, r, standardDye, true);
    const std::vector<ST_PeakUnderSaturate> copy = under;
    // The bumps are flattened last: rebuilding a clipped peak still reads the other dyes at the
    // plateau ends to work out its loss.
    for (const ST_PeakUnderSaturate& u : copy) RepairPeakUnderSaturation(u, standardDye);
  }

  // 10. A record already on the stage (the step ran before on this stage) is not added twice.
  for (const ST_SaturatePeak& r : list) {
    if (!r.Active) continue;
    if (std::none_of(SaturatedPeaks.begin(), SaturatedPeaks.end(),
                     [&](const ST_SaturatePeak& kept) { return SameRecord(kept, r); }))
      SaturatedPeaks.push_back(r);
  }
  // This list is replaced on each full run, whereas SaturatedPeaks only gains entries here.
  PeaksUnderSaturate = under;
}

void ClMatrixData::BuildPeaksUnderSaturation(const std::vector<ST_SaturatePeak>& list,
                                             std::vector<ST_PeakUnderSaturate>& under) const {
  const int n = Data.GetColCount();
  if (n == 0) return;
  for (const ST_SaturatePeak& r : list) {
    if (!r.Active || !r.Repair) continue;
    const int mid = (r.RebuildStart + r.RebuildEnd) / 2;
    const int at = std::clamp(mid, 0, n - 1);
    for (int e = 0; e < Data.GetRowCount(); ++e) {
      if (e == r.Dye) continue;
      ST_PeakUnderSaturate u;
      u.PlateauStart = r.PlateauStart;
      u.PlateauEnd = r.PlateauEnd;
      u.Dye = e;
      u.Flag = 1;
      const float v = Data.At(e, at);
      // Converting a float outside the int range is undefined, hence the clamp; NaN and infinity
      // become 0.
      u.MiddleValue = std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
      u.RebuildStart = r.RebuildStart;
      u.RebuildEnd = r.RebuildEnd;
      u.MiddleScan = mid;
      u.SecondFlag = 1;
      under.push_back(u);
    }
  }
}

void ClMatrixData::RepairSaturatedPeak(const std::vector<ST_PeakUnderSaturate>& under, ST_SaturatePeak& peak,
                                       int /*standardDye*/, bool fit) {
  const int n = Data.GetColCount();
  const int S = peak.RebuildStart, E = peak.RebuildEnd;
  // The margin of five scans keeps the flank points S - 5 to E + 5 inside the row.
  if (S < 5 || E >= n - 5 || peak.Dye < 0 || peak.Dye >= Data.GetRowCount()) {
    peak.Repair = 0;
    return;
  }
  // What the other dyes gained under the top is what this dye lost to the clipping.
  double lost = 0.0;
  for (const ST_PeakUnderSaturate& u : under) {
    if (u.Dye == peak.Dye || u.Dye < 0 || u.Dye >= Data.GetRowCount() || u.MiddleScan < S || u.MiddleScan > E)
      continue;
    const int ps = std::clamp(u.PlateauStart, 0, n - 1), pe = std::clamp(u.PlateauEnd, 0, n - 1);
    // A bump of 900 at its middle with 500 and 541 at the plateau ends adds 900 - 520 = 380.
    lost += u.MiddleValue - std::trunc((Data.At(u.Dye, ps) + Data.At(u.Dye, pe)) * 0.5);
  }
  // The peak must reach past the rebuild range on both sides, or there would be no flank to fit.
  if (lost < 0.0 || peak.PeakStart >= S || peak.PeakEnd <= E) return;
  float* row = Data.GetRow(peak.Dye);
  const int mid = (S + E) / 2;
  const double apex = std::trunc(row[mid] + lost);
  if (apex > kMaxRebuiltHeight) return;
  peak.EstimatedApexHeight = static_cast<std::int32_t>(apex);
  if (!fit) return;

  std::vector<double> xs, ys;
  // Only the flanks are fitted, up to five scans a side and not beyond the peak's bounds. The
  // clipped scans are left out; the estimated apex at mid stands in for them.
  for (int s = std::max({0, S - 5, peak.PeakStart}); s <= S - 1; ++s) {
    xs.push_back(s);
    ys.push_back(row[s]);
  }
  xs.push_back(mid);
  ys.push_back(apex);
  for (int s = E + 1; s <= std::min(E + 5, peak.PeakEnd); ++s) {
    xs.push_back(s);
    ys.push_back(row[s]);
  }
  TopModel model;
  const int count = static_cast<int>(xs.size());
  const bool quadratic = QuadraticFit_Float(xs.data(), ys.data(), count, model.q, 0) == 1;
  // The gaussian flag is still false, so this is the parabola's value. It bounds the Gaussian's
  // height: 8000 allows 8000 to 40000. If the parabola failed it is 0, and equal bounds mean no
  // limit.
  const double qMid = model(mid);
  model.g[0] = mid;
  model.g[1] = E - S;
  model.gaussian = GaussFit_Float(xs.data(), ys.data(), count, model.g, qMid, 5.0 * qMid) == 1;
  if (!quadratic && !model.gaussian) return;

  // The gaps between data and model just outside the range are blended across it so the new top
  // joins the flanks. For E - S = 4 the weights of d1 and d2 run from 6/8 and 2/8 at S to 2/8 and
  // 6/8 at E.
  const double d1 = row[S - 1] - model(S - 1);
  const double d2 = row[E + 1] - model(E + 1);
  for (int s = S; s <= E; ++s)
    row[s] = static_cast<float>(model(s) + ((E + 2 - s) * d1 + (s - S + 2) * d2) / (E - S + 4));
  // The edge scans are averaged only now, since d1 and d2 needed their measured values and the
  // averages need the rebuilt neighbours.
  row[S - 1] = (row[S - 2] + row[S]) / 2.0f;
  row[E + 1] = (row[E] + row[E + 2]) / 2.0f;
}

void ClMatrixData::RepairPeakUnderSaturation(const ST_PeakUnderSaturate& u, int standardDye) {
  const int n = Data.GetColCount();
  const int S = u.RebuildStart, E = u.RebuildEnd, mid = u.MiddleScan;
  if (u.Flag == 0 || u.Dye == standardDye || u.PlateauStart == u.PlateauEnd || S <= 4 || E >= n - 5 || u.Dye < 0 ||
      u.Dye >= Data.GetRowCount())
    return;
  float* row = Data.GetRow(u.Dye);
  // A straight line from a to b replaces the bump first. With 100 at scan 99 and 200 at 109, scan
  // 104 becomes 150. If both fits fail, this line is what remains.
  const int a = S - 1, b = E + 1, span = b - a;
  for (int x = a + 1; x <= b; ++x)
    row[x] = row[a] + (row[b] - row[a]) * static_cast<float>(x - a) / static_cast<float>(span);

  std::vector<double> xs, ys;
  auto add = [&](int s) {
    xs.push_back(s);
    ys.push_back(row[s]);
  };
  for (int s = std::max(S - span / 2, 0); s <= S - 1; ++s) add(s);
  // Every second scan is enough here: these points lie on the line just drawn and should not
  // outweigh the measured flanks. S = 100, E = 108 gives five points inside and five on each side.
  for (int s = S; s <= E; s += 2) add(s);
  for (int s = E + 1; s <= std::min(E + span / 2, n - 1); ++s) add(s);
  TopModel model;
  const int count = static_cast<int>(xs.size());
  const bool quadratic = QuadraticFit_Float(xs.data(), ys.data(), count, model.q, 0) == 1;
  model.g[0] = mid;
  model.g[1] = E - S;
  // Equal bounds switch the height limit off in GaussFit_Float.
  model.gaussian = GaussFit_Float(xs.data(), ys.data(), count, model.g, 0.0, 0.0) == 1;
  if (!quadratic && !model.gaussian) return;
  if (S - 2 >= 0 && E + 2 < n)
    for (int s = S - 2; s <= E + 2; ++s) row[s] = static_cast<float>(model(s));
}

void ClMatrixData::ApplyColorMatrix(int dye, const ClMatrix<float>& matrix, bool allDyes) {
  const int n = Data.GetColCount();
  const int dyes = Data.GetRowCount();
  if (n == 0 || dyes == 0) return;
  if (allDyes) {
    // The product must keep one row per dye, or the stage's lists would no longer match it.
    if (matrix.RowCount() != dyes) throw XMatrixComputeError();
    // The product is built apart from the stage, so a throw on mismatched sizes leaves the data
    // untouched. This path covers all scans, the single-dye path only StartScan to EndScan.
    ClMatrix<float> product = MultiplyMatrices(matrix, *Data.GetMatrix());
    *Data.GetMatrix() = std::move(product);
    return;
  }
  if (dye < 0 || dye >= dyes) return;
  // Row 0 holds one factor per dye; a shorter row would be read past its end.
  if (matrix.RowCount() < 1 || matrix.ColCount() < dyes) throw XMatrixComputeError();
  const int from = std::max(0, StartScan);
  const int to = EndScan < 0 ? n : std::min(n, EndScan);
  float* target = Data.GetRow(dye);
  for (int k = 0; k < dyes; ++k) {
    // The dye's own factor is ignored, and the source rows are never written, so each dye is
    // subtracted as it stands.
    if (k == dye) continue;
    const float factor = matrix.At(0, k);
    const float* source = Data.GetRow(k);
    for (int s = from; s < to; ++s) target[s] -= factor * source[s];
  }
}
