// SizingQuality.cpp: the sizing quality of a finished match and the alternatives it is held to.
#include "processing/sizing/SizingQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeStandardMatch.h"

namespace {

// The constants below were fitted on the shared kit plates and checked on every run of them under
// every shipped standard (the matrix test prints the closest right and wrong scores). Each one
// names the range over which that whole matrix keeps right runs at 85 or more and wrong ones
// below.

// The primer front: below 60 bp a run carries primer and primer-dimer peaks in every dye, the
// standard's too (on the shared runs up to 51.5 bp), and short fragments (GS500's 35 and 50,
// GS600's 20 and 40) sit among them or before the data. Fragments and peaks sized below it
// neither count for a match nor against it. Holds from 0 to 55 bp; from 65 bp the Fusion runs'
// right ILS 600 match drops to 75.
constexpr int kFrontTenths = 600;
// A point is off the run's curve when its leave-one-out size lies more than half the step to
// its neighbour away from its label, that is nearer the neighbour's fragment than its own.
// Right matches stay within 0.2 of a step (GS500's anomalous 340 bp, 0.19); a label moved by a
// fragment misses by about one step where the spacing changes. Holds from 0.2 to 5 steps; at
// 0.15 a right GS500 LIZ run of the trace-repeat plate drops to 84.
constexpr double kMissSteps = 0.5;
// A peak at a matched fragment lies within 1 bp of its scan: apex and refined centroid differ by
// a few scans, a fragment step is 10 bp or more. Any value from 0.2 to 5 bp gives the same
// verdicts on the shared runs.
constexpr double kExplainBp = 1.0;
// Clear peaks stand at 30 % or more of the median matched height. The standards' own fragments
// stay within a factor of about two of each other; lower peaks are noise, tails and bleed.
// Any value from 0.05 to 0.7 gives the same verdicts on the shared runs.
constexpr double kClearShare = 0.3;
// A standard-dye peak under another dye's peak four times its height is that peak's colour
// overlap: after the matrix correction the overlap stays below a quarter of its source (the
// pulled-up peaks of the shared runs sit under peaks 17 to 49 times taller). Holds from 3 to 17;
// at 2.5 a true ILS 600 peak of the Fusion ladder under a tall allele counts as overlap (right
// score 79).
constexpr double kPullUpRatio = 4.0;
// A disabled fragment runs off the curve by a few bp (GS500's 250 bp, the reason it is
// disabled): it explains a peak within a quarter of the way to its matched neighbours. Holds
// from 0 to 0.5 of the gap; below 0.1 the trace-repeat run's right GS500 LIZ match falls to 86.
constexpr double kDisabledShare = 0.25;
// Sizes that differ by half a bp or less are the same answer (the sizing precision of the
// instruments is about 0.15 bp).
constexpr double kSameSizeTenths = 5.0;
// The other standards are grown from each of the first eight clear peaks: a primer front or the
// tail of a run leaves stray peaks before the first fragment. With five or fewer the PowerPlex 16
// ladder under GS400HD names a worse rival (wrong score 80) and with four none under GS500 LIZ;
// from six on the highest wrong score is 75.
constexpr int kRivalAnchors = 8;
// A match that another labelling fits as well scores 80 at most, five below fair, and less by
// the rival's lead: a tie cannot say which one is right.
constexpr int kRivalCeiling = 80;

// One coordinate of the points at value v of the other (both rise along them), straight between
// the points and along the end segments outside.
double Along(const std::vector<St_Point>& p, double v, std::int32_t St_Point::*from, std::int32_t St_Point::*to) {
  const size_t n = p.size();
  size_t k = 1;
  while (k + 1 < n && p[k].*from < v) ++k;
  const St_Point& a = p[k - 1];
  const St_Point& b = p[k];
  return a.*to + (v - a.*from) * double(b.*to - a.*to) / double(b.*from - a.*from);
}
double TenthsAt(const std::vector<St_Point>& p, double x) { return Along(p, x, &St_Point::x, &St_Point::y); }
double ScanAt(const std::vector<St_Point>& p, double t) { return Along(p, t, &St_Point::y, &St_Point::x); }

// Scans per bp of the points around scan x.
double ScansPerBp(const std::vector<St_Point>& p, double x) {
  const size_t n = p.size();
  size_t k = 1;
  while (k + 1 < n && p[k].x < x) ++k;
  return 10.0 * double(p[k].x - p[k - 1].x) / double(p[k].y - p[k - 1].y);
}

// Size (tenths) at scan x from the least-squares parabola through the given points.
bool ParabolaAt(const std::vector<St_Point>& p, const size_t* use, int count, double x, double& out) {
  // Centred and scaled so that the normal equations stay well conditioned over 10,000 scans.
  double cx = 0;
  for (int i = 0; i < count; ++i) cx += p[use[i]].x;
  cx /= count;
  const double scale = 1000.0;
  double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const double u = (p[use[i]].x - cx) / scale, y = p[use[i]].y;
    double pw = 1;
    for (int k = 0; k < 5; ++k) {
      s[k] += pw;
      if (k < 3) t[k] += pw * y;
      pw *= u;
    }
  }
  // Solve [s0 s1 s2; s1 s2 s3; s2 s3 s4] c = t by Cramer's rule.
  auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  };
  const double D = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
  if (!(std::fabs(D) > 1e-12)) return false;
  const double c0 = det3(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / D;
  const double c1 = det3(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / D;
  const double c2 = det3(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / D;
  const double u = (x - cx) / scale;
  out = c0 + c1 * u + c2 * u * u;
  return true;
}

// Which points the run's mobility puts at their label: the leave-one-out miss of each point (its
// size from the parabola through up to two neighbours on each side, or for an end point the line
// through its two neighbours) within kMissSteps of the step to its nearest neighbour. q, when
// given, receives the worst miss and the spread of the inner ones. With first, the points after
// the first one off are left unweighed (marked off too).
std::vector<char> PlacedPoints(const std::vector<St_Point>& p, St_SizingQuality* q, bool first = false) {
  const size_t n = p.size();
  std::vector<char> placed(n, 1);
  if (n < 3) return placed;
  // A parabola through three runs off where the low end of a run curves: the ends take a line.
  for (size_t i : {size_t(0), n - 1}) {
    const St_Point& a = p[i == 0 ? 1 : n - 2];
    const St_Point& b = p[i == 0 ? 2 : n - 3];
    const double predicted = a.y + (p[i].x - a.x) * double(b.y - a.y) / double(b.x - a.x);
    if (std::fabs(predicted - p[i].y) > kMissSteps * std::abs(a.y - p[i].y)) placed[i] = 0;
  }
  if (first && (!placed[0] || !placed[n - 1])) return std::vector<char>(n, 0);
  double spread = 0;
  for (size_t i = 1; i + 1 < n; ++i) {
    size_t use[4];
    int count = 0;
    for (size_t j = i >= 2 ? i - 2 : 0; j <= std::min(n - 1, i + 2); ++j)
      if (j != i) use[count++] = j;
    double predicted = 0;
    if (count < 3 || !ParabolaAt(p, use, count, p[i].x, predicted)) continue;
    const double miss = std::fabs(predicted - p[i].y) / 10.0;
    const double step = std::min(p[i].y - p[i - 1].y, p[i + 1].y - p[i].y) / 10.0;
    if (q && miss > q->worstMiss) {
      q->worstMiss = miss;
      q->worstMissTenths = p[i].y;
    }
    if (miss > kMissSteps * step) {
      placed[i] = 0;
      if (first) return std::vector<char>(n, 0);
    }
    spread += (miss / step) * (miss / step);
  }
  if (q) q->missSpread = std::sqrt(spread / double(n - 2));
  return placed;
}

// Everything Measure needs besides the labels: the run's standard-dye peaks and what they sit on.
struct St_Run {
  const std::vector<int>& trace;
  int start, end;                       // sized data, end one past the last scan
  const std::vector<int>& candidates;   // the standard dye's candidate peaks
  const std::vector<int>* others;       // the tallest other dye at each candidate, or null
};

St_SizingQuality Measure(const std::vector<float>& sizes, const std::vector<int32_t>& flags, const St_Run& run,
                         const std::vector<St_Point>& p) {
  St_SizingQuality q;
  const size_t n = p.size();
  if (n < 3) return q;
  const int length = static_cast<int>(run.trace.size());
  auto height = [&](int scan) { return scan >= 0 && scan < length ? run.trace[scan] : 0; };

  const std::vector<char> placed = PlacedPoints(p, &q);

  // Fragments inside the sized data, past the primer front.
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (i >= flags.size() || flags[i] == 0) continue;
    const int t = SizeToTenths(sizes[i]);
    if (t < kFrontTenths) continue;
    size_t at = n;
    for (size_t k = 0; k < n; ++k)
      if (p[k].y == t) at = k;
    bool inside = t >= p.front().y && t <= p.back().y;
    if (!inside) {
      const double scan = ScanAt(p, t);
      inside = scan >= run.start && scan < std::min(run.end, length);
    }
    if (!inside) continue;
    ++q.inRange;
    if (at < n && placed[at])
      ++q.matched;
    else if (at < n)
      q.offCurve.push_back(sizes[i]);
    else
      q.missing.push_back(sizes[i]);
  }

  // Clear peaks inside the matched range, past the primer front and not pulled up from another
  // dye; each is explained by a matched fragment or a disabled one.
  std::vector<int> tops;
  for (const St_Point& pt : p) tops.push_back(height(pt.x));
  std::nth_element(tops.begin(), tops.begin() + long(tops.size() / 2), tops.end());
  const double reference = tops[tops.size() / 2];
  std::vector<double> disabled;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (i < flags.size() && flags[i] == 0) disabled.push_back(SizeToTenths(sizes[i]));
  for (size_t k = 0; k < run.candidates.size(); ++k) {
    const int c = run.candidates[k];
    const double perBp = ScansPerBp(p, c);
    const double tolerance = std::max(2.0, kExplainBp * perBp);
    if (c < p.front().x - tolerance || c > p.back().x + tolerance) continue;
    if (height(c) < kClearShare * reference) continue;
    const double tenths = TenthsAt(p, c);
    if (tenths < kFrontTenths) continue;
    if (run.others && (*run.others)[k] >= kPullUpRatio * height(c)) continue;
    ++q.clear;
    bool explained = false;
    for (const St_Point& pt : p) explained = explained || std::fabs(pt.x - c) <= tolerance;
    // A disabled fragment is where the standard may run off the curve (GS500's 250 bp): it
    // explains a peak within a quarter of the way to its matched neighbours.
    for (double d : disabled) {
      if (explained || d < p.front().y || d > p.back().y) continue;
      size_t k2 = 1;
      while (k2 + 1 < n && p[k2].y < d) ++k2;
      const double gap = std::min(d - p[k2 - 1].y, p[k2].y - d);
      explained = std::fabs(tenths - d) <= kDisabledShare * gap;
    }
    q.explained += explained;
  }

  const double matchedShare = q.inRange > 0 ? double(q.matched) / q.inRange : 0;
  const double explainedShare = q.clear > 0 ? double(q.explained) / q.clear : 1;
  q.score = static_cast<int16_t>(std::floor(100.0 * std::min(matchedShare, explainedShare) + 1e-9));
  return q;
}

// The sizes others gives the points' scans inside its range differ from the points' own by more
// than half a bp somewhere: another answer, not the same one under another name.
bool GivesOtherSizes(const std::vector<St_Point>& points, const std::vector<St_Point>& others) {
  for (const St_Point& o : points) {
    if (o.x < others.front().x || o.x > others.back().x) continue;
    if (std::fabs(TenthsAt(others, o.x) - o.y) > kSameSizeTenths) return true;
  }
  return false;
}

// The best labelling of the clear peaks with sizes, grown from the first peaks on each pair of
// neighbouring sizes.
std::vector<St_Point> LabelPeaks(const std::vector<float>& sizes, const std::vector<int>& peaks) {
  std::vector<St_Point> best, candidate;
  const std::vector<double> heights(peaks.size(), 1.0);
  double bestScore = 0;
  const int anchors = std::min<int>(kRivalAnchors, static_cast<int>(peaks.size()) - 1);
  for (int a = 0; a < anchors; ++a)
    for (int s = 0; s + 1 < static_cast<int>(sizes.size()); ++s) {
      double product = 0;
      const double score = ExtendMatchFromAnchors(sizes, peaks, heights, 1.0, s, s + 1, a, a + 1, candidate,
                                                  product, false, false, nullptr);
      if (score > bestScore || (score == bestScore && candidate.size() > best.size())) {
        bestScore = score;
        best = candidate;
      }
    }
  return best;
}
}  // namespace

St_SizingQuality AssessSizingMatch(const ClSizeStandard& standard, const std::vector<int>& trace, int startScan,
                                   int endScan, const std::vector<int>& candidates,
                                   const std::vector<int>& others, const std::vector<St_Point>& points,
                                   const std::vector<const ClSizeStandard*>& library) {
  const int length = static_cast<int>(trace.size());
  const St_Run run{trace, std::max(startScan, 0), endScan < 0 ? length : std::min(endScan, length), candidates,
                   others.size() == candidates.size() ? &others : nullptr};
  St_SizingQuality q = Measure(standard.sizes, standard.flags, run, points);
  q.assessed = true;
  if (points.size() < 3) return q;

  // The same peaks under this standard's labels moved by one and two fragments.
  const std::vector<float> enabled = standard.EnabledSizes();
  std::vector<int> index;
  for (const St_Point& pt : points)
    for (size_t k = 0; k < enabled.size(); ++k)
      if (SizeToTenths(enabled[k]) == pt.y) index.push_back(static_cast<int>(k));
  const std::vector<int32_t> allOn(enabled.size(), 1);
  const St_SizingQuality own = q;
  // Of equal rivals, the one that leaves the fewest of its fragments unmatched is named (GS600
  // LIZ (60-600) rather than GS600 LIZ, whose 20 and 40 bp lie in the primer front).
  size_t rivalLeft = 0;
  auto consider = [&](const St_SizingQuality& alternative, const std::string& name, int shift, size_t left) {
    // As well: the same score from a mobility at least as smooth.
    const bool asWell = alternative.score > own.score ||
                        (alternative.score == own.score && alternative.missSpread <= own.missSpread);
    if (!asWell) return;
    if (!q.rival.empty() && (alternative.score < q.rivalScore || (alternative.score == q.rivalScore && left >= rivalLeft)))
      return;
    rivalLeft = left;
    q.rival = name;
    q.rivalShift = shift;
    q.rivalScore = alternative.score;
  };
  if (index.size() == points.size())
    for (int shift : {1, -1, 2, -2}) {
      std::vector<St_Point> moved;
      for (size_t i = 0; i < points.size(); ++i) {
        const int k = index[i] + shift;
        if (k >= 0 && k < static_cast<int>(enabled.size())) moved.emplace_back(points[i].x, SizeToTenths(enabled[size_t(k)]));
      }
      if (moved.size() >= 3) consider(Measure(enabled, allOn, run, moved), standard.name, shift, enabled.size() - moved.size());
    }

  // Other standards of the library on the clear peaks of the run.
  std::vector<int> tops;
  for (const St_Point& pt : points) tops.push_back(pt.x >= 0 && pt.x < length ? trace[pt.x] : 0);
  std::nth_element(tops.begin(), tops.begin() + long(tops.size() / 2), tops.end());
  const double reference = tops[tops.size() / 2];
  std::vector<int> peaks;
  for (size_t k = 0; k < candidates.size(); ++k) {
    const int c = candidates[k];
    if (c < run.start || c >= run.end || trace[c] < kClearShare * reference) continue;
    if (run.others && (*run.others)[k] >= kPullUpRatio * trace[c]) continue;
    peaks.push_back(c);
  }
  // A rival can only tie a complete match by labelling the very peaks it explains, one fragment
  // each: only those labellings are tried then (the full search costs more than the match).
  std::vector<int> inside;
  for (int c : peaks)
    if (c >= points.front().x - 2 && c <= points.back().x + 2) inside.push_back(c);
  for (const ClSizeStandard* other : library) {
    if (!other || other == &standard) continue;
    const std::vector<float> sizes = other->EnabledSizes();
    if (sizes.size() < 3 || sizes == enabled) continue;
    std::vector<std::vector<St_Point>> tries;
    if (own.score < 100) {
      tries.push_back(LabelPeaks(sizes, peaks));
    } else {
      for (size_t j = 0; j + inside.size() <= sizes.size() && inside.size() >= 3; ++j) {
        std::vector<St_Point> labels;
        for (size_t i = 0; i < inside.size(); ++i) labels.emplace_back(inside[i], SizeToTenths(sizes[j + i]));
        const std::vector<char> placed = PlacedPoints(labels, nullptr, true);
        if (std::all_of(placed.begin(), placed.end(), [](char c) { return c != 0; })) tries.push_back(labels);
      }
    }
    for (const std::vector<St_Point>& labels : tries) {
      if (labels.size() < 3 || !GivesOtherSizes(points, labels)) continue;
      consider(Measure(other->sizes, other->flags, run, labels), other->name, 0, sizes.size() - labels.size());
    }
  }
  q.unrivalled = own.score;
  if (!q.rival.empty())
    q.score = static_cast<int16_t>(std::max(0, std::min<int>(own.score, kRivalCeiling - (q.rivalScore - own.score))));
  return q;
}

std::string SizingQualityRemark(const St_SizingQuality& quality) {
  if (quality.score >= 100) return {};
  std::vector<std::string> parts;
  auto bp = [](const std::vector<float>& sizes) {
    std::string text;
    for (float size : sizes) {
      char one[32];
      std::snprintf(one, sizeof one, size == std::floor(size) ? "%.0f" : "%.1f", size);
      text += (text.empty() ? "" : ", ") + std::string(one);
    }
    return text + " bp";
  };
  if (!quality.rival.empty()) {
    const char* how = quality.rivalScore > quality.unrivalled ? "better" : "as well";
    if (quality.rivalShift == 0) {
      parts.push_back(quality.rival + " fits these peaks " + how);
    } else {
      const int by = std::abs(quality.rivalShift);
      parts.push_back(std::string("labels ") + (by == 1 ? "one fragment " : "two fragments ") +
                      (quality.rivalShift > 0 ? "up" : "down") + " fit " + how);
    }
  }
  if (!quality.missing.empty() && quality.missing.size() <= 4)
    parts.push_back(bp(quality.missing) + " not matched");
  else if (!quality.missing.empty())
    parts.push_back(std::to_string(quality.missing.size()) + " of " + std::to_string(quality.inRange) +
                    " fragments not matched");
  if (!quality.offCurve.empty() && quality.offCurve.size() <= 4)
    parts.push_back(bp(quality.offCurve) + " off the curve of the others");
  else if (!quality.offCurve.empty())
    parts.push_back(std::to_string(quality.offCurve.size()) + " fragments off the curve of the others");
  const int unexplained = quality.clear - quality.explained;
  if (unexplained > 0)
    parts.push_back(std::to_string(unexplained) + (unexplained == 1 ? " standard-dye peak" : " standard-dye peaks") +
                    " unexplained");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}
