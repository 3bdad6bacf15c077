// SizingQuality.cpp: the sizing quality of a finished match and the alternatives it is held to.
#include "processing/sizing/SizingQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "panels/ClSizeStandard.h"
#include "processing/sizing/PlateSizing.h"
#include "processing/sizing/SizeResample.h"
#include "processing/sizing/SizeStandardMatch.h"

namespace {

// The constants below were checked on every shared kit plate under every shipped standard (the
// matrix test prints the closest right and wrong scores) and on those runs perturbed by added
// and removed peaks (the perturbation test). Each one names the range over which all of them
// keep right runs at 90 or more and wrong ones at 80 or less, and the case that breaks first.

// The primer front: below 60 bp a run carries primer and primer-dimer peaks in every dye, the
// standard's too (on the shared runs up to 51.5 bp), and short fragments (GS500's 35 and 50,
// GS600's 20 and 40) sit among them or before the data. Fragments and peaks sized below it
// neither count for a match nor against it. Holds from 51 to 60 bp: at 41 bp GS500's 50 bp
// counts and a right run with twelve extra peaks drops to 53; at 61 bp ILS 600's 60 bp leaves
// the count and the Fusion runs' right ILS 600 match drops to 70.
constexpr int kFrontTenths = 600;
// A point is off the run's curve when its leave-one-out size lies more than half the step to the
// nearest other fragment of the standard away from its label, nearer that fragment than its
// own. Right matches stay within 0.2 of a step (GS500's 490 and 500 bp on the trace-repeat
// runs); a label moved by a fragment misses by about a step. Holds from 0.2 to 1.1: at 0.15 the
// trace-repeat runs' right GS500 LIZ match drops to 84; at 1.2 the PowerPlex 16 control without
// its 60 and 80 bp peaks, whose CC5 ILS 500 match puts 65 bp on the run's 60 bp peak (1.14
// steps off), keeps 90.
constexpr double kMissSteps = 0.5;
// A peak at a matched fragment lies within 1 bp of its scan: apex and refined centroid differ by
// a few scans, a fragment step is 10 bp or more. Holds from 0.2 to 2 bp; at 3 bp a wrong GS1200
// LIZ match of a fraggler run explains peaks beside its labels and rises to 82.
constexpr double kExplainBp = 1.0;
// Clear peaks stand at 30 % or more of the median matched height. The standards' own fragments
// stay within a factor of about two of each other; lower peaks are noise, tails and bleed.
// Holds from 0.05 to 0.5; at 0.6 a binner-aflp run with twelve extra peaks, matched a fragment
// late at its low end, loses its own 75 bp peak from the clear ones and is vouched for at 84.
constexpr double kClearShare = 0.3;
// A standard-dye peak under another dye's peak four times its height is that peak's colour
// overlap: after the matrix correction the overlap stays below a quarter of its source (the
// pulled-up peaks of the shared runs sit under peaks 17 to 49 times taller). Any value from 1.5
// to 30 gives the same verdicts on the shared runs.
constexpr double kPullUpRatio = 4.0;
// A disabled fragment runs off the curve by a few bp (GS500's 250 bp, the reason it is
// disabled): it explains a peak within a quarter of the way to its matched neighbours. Any value
// from 0 to 0.5 of the gap gives the same verdicts on the shared runs (the plate check vouches
// for the runs it would leave below 90).
constexpr double kDisabledShare = 0.25;
// Sizes that differ by half a bp or less are the same answer (the sizing precision of the
// instruments is about 0.15 bp). 0.3 and 1.0 bp give the same verdicts on the shared runs; at
// 1.0 bp wrong matches score higher (a PowerPlex 16 one 54 rather than 40).
constexpr double kSameSizeTenths = 5.0;
// A match that another labelling fits as well scores 80 at most, five below fair, and less by
// the rival's lead: a tie cannot say which one is right. A match the run's own peaks contradict
// (kReachSteps) is as doubtful.
constexpr int kRivalCeiling = 80;
// A peak belongs to a fragment's place when it lies within half the step to the neighbouring
// fragment: farther off it is nearer the neighbour's place than its own. A fragment below the
// first matched one is absent when no candidate of the standard dye at all lies that near its
// expected scan; an unmatched fragment is passed over, and a matched one contested, when a clear
// peak the match leaves lies that near. Holds from 0.45 to 0.6: at 0.4 the Identifiler ladder
// with twelve extra peaks, matched on one 3.8 bp from its fragment's own peak, is vouched for at
// 90; at 0.75 a right PowerPlex 16 run with twelve extra peaks counts one as passed over (62).
constexpr double kReachSteps = 0.5;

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

// The distance (tenths) from label y to the nearest other fragment of the standard, or to the
// nearer matched neighbour when that is nearer (or the standard is not given).
double StepAt(const std::vector<St_Point>& p, size_t i, const std::vector<int>* fragments) {
  double step = 1e9;
  if (i > 0) step = std::min(step, double(p[i].y - p[i - 1].y));
  if (i + 1 < p.size()) step = std::min(step, double(p[i + 1].y - p[i].y));
  if (fragments)
    for (int f : *fragments)
      if (f != p[i].y) step = std::min(step, double(std::abs(f - p[i].y)));
  return step;
}

// Which points the run's mobility puts at their label: the leave-one-out miss of each point (its
// size from the parabola through up to two neighbours on each side, or for an end point the line
// through its two neighbours) within kMissSteps of the step to the nearest other fragment of the
// standard (fragments, in tenths; without them the nearest matched neighbour): a point whose
// neighbours put it nearer another fragment's label than its own is off. q, when given, receives
// the worst miss and the spread of the inner ones. With first, the points after the first one
// off are left unweighed (marked off too).
std::vector<char> PlacedPoints(const std::vector<St_Point>& p, St_SizingQuality* q, bool first,
                               const std::vector<int>* fragments) {
  const size_t n = p.size();
  std::vector<char> placed(n, 1);
  if (n < 3) return placed;
  // A parabola through three runs off where the low end of a run curves: the ends take a line.
  for (size_t i : {size_t(0), n - 1}) {
    const St_Point& a = p[i == 0 ? 1 : n - 2];
    const St_Point& b = p[i == 0 ? 2 : n - 3];
    const double predicted = a.y + (p[i].x - a.x) * double(b.y - a.y) / double(b.x - a.x);
    if (std::fabs(predicted - p[i].y) > kMissSteps * StepAt(p, i, fragments)) placed[i] = 0;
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
    if (miss > kMissSteps * StepAt(p, i, fragments) / 10.0) {
      placed[i] = 0;
      if (first) return std::vector<char>(n, 0);
    }
    spread += (miss / step) * (miss / step);
  }
  if (q) q->missSpread = std::sqrt(spread / double(n - 2));
  return placed;
}


// The size (tenths) the neighbours of point i give scan x: the parabola through up to two on each
// side, or for an end point the line through its two neighbours. False without them.
bool LeaveOneOutSize(const std::vector<St_Point>& p, size_t i, double x, double& out) {
  const size_t n = p.size();
  if (n < 3) return false;
  if (i == 0 || i + 1 == n) {
    const St_Point& a = p[i == 0 ? 1 : n - 2];
    const St_Point& b = p[i == 0 ? 2 : n - 3];
    out = a.y + (x - a.x) * double(b.y - a.y) / double(b.x - a.x);
    return true;
  }
  size_t use[4];
  int count = 0;
  for (size_t j = i >= 2 ? i - 2 : 0; j <= std::min(n - 1, i + 2); ++j)
    if (j != i) use[count++] = j;
  return count >= 3 && ParabolaAt(p, use, count, x, out);
}

// The run's clear standard-dye peaks: candidates at kClearShare of the median matched height or
// more that are not under another dye's peak kPullUpRatio times taller, inside the sized data.
struct St_Run {
  const St_SizingRun& in;
  int start, end;              // sized data, clamped to the trace
  const std::vector<int>* others;  // the tallest other dye at each candidate, or null
  std::vector<int> clear;      // scans of the clear peaks
  int Height(int scan) const {
    return scan >= 0 && scan < static_cast<int>(in.trace.size()) ? in.trace[size_t(scan)] : 0;
  }
};

// One labelling of the run's peaks: its fragments (in range, matched, placed), and the clear
// peaks it covers (inside its span past its primer front) and explains.
struct St_Labelling {
  std::vector<St_Point> points;
  St_SizingQuality q;
  std::vector<char> inside, explains;  // per clear peak
  double matchedShare = 0;
};

St_Labelling Measure(const std::vector<float>& sizes, const std::vector<int32_t>& flags, const St_Run& run,
                     const std::vector<St_Point>& p) {
  St_Labelling l;
  l.points = p;
  St_SizingQuality& q = l.q;
  const size_t n = p.size();
  l.inside.assign(run.clear.size(), 0);
  l.explains.assign(run.clear.size(), 0);
  if (n < 3) return l;
  const int length = static_cast<int>(run.in.trace.size());

  std::vector<int> fragments;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (i < flags.size() && flags[i] != 0) fragments.push_back(SizeToTenths(sizes[i]));
  const std::vector<char> placed = PlacedPoints(p, &q, false, &fragments);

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

  // Clear peaks inside the labelled range, past the primer front; each is explained by a
  // matched fragment or a disabled one.
  std::vector<double> disabled;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (i < flags.size() && flags[i] == 0) disabled.push_back(SizeToTenths(sizes[i]));
  for (size_t k = 0; k < run.clear.size(); ++k) {
    const int c = run.clear[k];
    const double tolerance = std::max(2.0, kExplainBp * ScansPerBp(p, c));
    if (c < p.front().x - tolerance || c > p.back().x + tolerance) continue;
    const double tenths = TenthsAt(p, c);
    if (tenths < kFrontTenths) continue;
    l.inside[k] = 1;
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
    l.explains[k] = explained;
    q.explained += explained;
  }

  l.matchedShare = q.inRange > 0 ? double(q.matched) / q.inRange : 0;
  const double explainedShare = q.clear > 0 ? double(q.explained) / q.clear : 1;
  q.score = static_cast<int16_t>(std::floor(100.0 * std::min(l.matchedShare, explainedShare) + 1e-9));
  return l;
}

int16_t Score(double matchedShare, int explained, int ground) {
  const double explainedShare = ground > 0 ? double(explained) / ground : 1;
  return static_cast<int16_t>(std::floor(100.0 * std::min(matchedShare, explainedShare) + 1e-9));
}
// Two labellings weighed on the same peaks: both shares count, so that one cannot hide a
// deficit behind the other's (a rival that leaves a third of its fragments unmatched does not tie
// a complete match by explaining as many of the peaks both cover).
int16_t Fit(double matchedShare, int explained, int ground) {
  const double explainedShare = ground > 0 ? double(explained) / ground : 1;
  return static_cast<int16_t>(std::floor(100.0 * matchedShare * explainedShare + 1e-9));
}

// Sizes (tenths) at scans from the points, through the size call's own curve; the straight line
// between the points only when that curve cannot be made.
std::vector<double> SizesAt(const std::vector<St_Point>& points, std::uint8_t method, const std::vector<double>& scans) {
  std::vector<double> tenths;
  if (InterpolateSizes(points, method, scans, tenths) && tenths.size() == scans.size()) return tenths;
  tenths.clear();
  for (double x : scans) tenths.push_back(TenthsAt(points, x));
  return tenths;
}

// The alternative gives some matched peak of the match (inside the alternative's labelled range)
// another size by more than half a bp, each size read through the size call's curve: another
// answer, not the same one under another name. One that labels none of them is another answer.
bool GivesOtherSizes(const std::vector<St_Point>& match, const std::vector<St_Point>& other, std::uint8_t method) {
  std::vector<double> scans, own;
  for (const St_Point& p : match)
    if (p.x >= other.front().x && p.x <= other.back().x) {
      scans.push_back(p.x);
      own.push_back(p.y);
    }
  if (scans.empty()) return true;
  const std::vector<double> theirs = SizesAt(other, method, scans);
  for (size_t i = 0; i < scans.size(); ++i)
    if (std::fabs(theirs[i] - own[i]) > kSameSizeTenths) return true;
  return false;
}

// In-range fragments below the first matched point whose expected scan (along the first
// segment) has no candidate peak within kReachSteps of the step to the next fragment up.
std::vector<float> AbsentBelowFirst(const std::vector<float>& enabled, const St_Run& run, const St_Labelling& own) {
  std::vector<float> absent;
  const std::vector<St_Point>& p = own.points;
  for (size_t i = 0; i < enabled.size(); ++i) {
    const int t = SizeToTenths(enabled[i]);
    if (t < kFrontTenths || t >= p.front().y) continue;
    if (std::find(own.q.missing.begin(), own.q.missing.end(), enabled[i]) == own.q.missing.end()) continue;
    const double scan = ScanAt(p, t);
    const int nextTenths = i + 1 < enabled.size() ? std::min(SizeToTenths(enabled[i + 1]), p.front().y) : p.front().y;
    const double reach = kReachSteps * std::fabs(ScanAt(p, nextTenths) - scan);
    const bool seen = std::any_of(run.in.candidates.begin(), run.in.candidates.end(),
                                  [&](int c) { return std::fabs(c - scan) <= reach; });
    if (!seen) absent.push_back(enabled[i]);
  }
  return absent;
}

// Clear peaks the match leaves unexplained within half the step of a matched fragment: another
// peak that fragment could stand on. The neighbours' curve (leave-one-out) weighs the two; when
// it puts the fragment nearer the other peak, the match stands on the wrong one there.
void FindCompetingPeaks(const St_Run& run, const St_Labelling& own, St_SizingQuality& q) {
  const std::vector<St_Point>& p = own.points;
  for (size_t i = 0; i < p.size(); ++i) {
    double reach = 1e9;
    if (i > 0) reach = std::min(reach, kReachSteps * (p[i].x - p[i - 1].x));
    if (i + 1 < p.size()) reach = std::min(reach, kReachSteps * (p[i + 1].x - p[i].x));
    double atMatch = 0;
    if (!LeaveOneOutSize(p, i, p[i].x, atMatch)) continue;
    for (size_t k = 0; k < run.clear.size(); ++k) {
      if (!own.inside[k] || own.explains[k] || std::fabs(run.clear[k] - p[i].x) > reach) continue;
      q.competing.push_back({p[i].y, p[i].x, run.clear[k]});
      double atPeak = 0;
      if (!LeaveOneOutSize(p, i, run.clear[k], atPeak)) continue;
      const float size = static_cast<float>(p[i].y / 10.0);
      if (std::fabs(atPeak - p[i].y) < std::fabs(atMatch - p[i].y) &&
          std::find(q.wrongPeak.begin(), q.wrongPeak.end(), size) == q.wrongPeak.end())
        q.wrongPeak.push_back(size);
    }
  }
}

// In-range fragments not matched whose place along the match (straight between its points,
// along the end segments outside) has a clear peak the match leaves unexplained within half the
// step to the nearer neighbouring fragment. Past the ends of the match that is any clear peak
// past the primer front: a match that starts a fragment late, on another peak, leaves the
// run's own first fragments there.
std::vector<float> PassedOver(const std::vector<float>& enabled, const St_Run& run, const St_Labelling& own) {
  std::vector<float> passed;
  const std::vector<St_Point>& p = own.points;
  for (size_t i = 0; i < enabled.size(); ++i) {
    if (std::find(own.q.missing.begin(), own.q.missing.end(), enabled[i]) == own.q.missing.end()) continue;
    const double scan = ScanAt(p, SizeToTenths(enabled[i]));
    double reach = 1e9;
    if (i > 0) reach = std::min(reach, std::fabs(scan - ScanAt(p, SizeToTenths(enabled[i - 1]))));
    if (i + 1 < enabled.size()) reach = std::min(reach, std::fabs(ScanAt(p, SizeToTenths(enabled[i + 1])) - scan));
    reach *= kReachSteps;
    for (size_t k = 0; k < run.clear.size(); ++k)
      if ((own.inside[k] ? !own.explains[k] : TenthsAt(p, run.clear[k]) >= kFrontTenths) &&
          std::fabs(run.clear[k] - scan) <= reach) {
        passed.push_back(enabled[i]);
        break;
      }
  }
  return passed;
}

// A rival standard can only fit as well as the match by explaining about as many of the clear
// peaks as the match explains, at most one peak for each of its enabled fragments; a split peak
// and the rounding of the score leave one and a hundredth of the peaks of slack.
bool CanExplainAsMany(size_t fragments, const St_Labelling& own, size_t clear) {
  return double(fragments) + 1.0 + 0.01 * double(clear) >= own.matchedShare * own.q.explained;
}

}  // namespace

St_SizingQuality AssessSizingMatch(const ClSizeStandard& standard, const St_SizingRun& in,
                                   const std::vector<St_Point>& points,
                                   const std::vector<const ClSizeStandard*>& library, bool rivals) {
  const int length = static_cast<int>(in.trace.size());
  St_Run run{in, std::max(in.startScan, 0), in.endScan < 0 ? length : std::min(in.endScan, length),
             in.others.size() == in.candidates.size() ? &in.others : nullptr, {}};
  St_SizingQuality q;
  q.assessed = true;
  if (points.size() < 3) return q;

  std::vector<int> tops;
  for (const St_Point& pt : points) tops.push_back(run.Height(pt.x));
  std::nth_element(tops.begin(), tops.begin() + long(tops.size() / 2), tops.end());
  const double reference = tops[tops.size() / 2];
  for (size_t k = 0; k < in.candidates.size(); ++k) {
    const int c = in.candidates[k];
    if (c < run.start || c >= run.end || run.Height(c) < kClearShare * reference) continue;
    if (run.others && (*run.others)[k] >= kPullUpRatio * run.Height(c)) continue;
    run.clear.push_back(c);
  }

  const St_Labelling own = Measure(standard.sizes, standard.flags, run, points);
  q = own.q;
  q.assessed = true;
  const std::vector<float> enabled = standard.EnabledSizes();
  q.belowFirst = AbsentBelowFirst(enabled, run, own);
  FindCompetingPeaks(run, own, q);
  q.passedOver = PassedOver(enabled, run, own);

  // Clear peaks some alternative explains: those can tell the answers apart. A peak none of them
  // explains is an extra peak: it speaks against no answer more than another.
  std::vector<char> told(run.clear.size(), 0);
  int16_t lead = 0;
  size_t rivalLeft = 0;
  // The alternative against the match on the peaks both are held to: the clear peaks inside
  // either's labelled range that either explains.
  auto consider = [&](const St_Labelling& alternative, const std::string& name, int shift, size_t left) {
    int ground = 0, byOwn = 0, byOther = 0;
    for (size_t k = 0; k < run.clear.size(); ++k) {
      told[k] = told[k] || alternative.explains[k];
      if (!(own.inside[k] || alternative.inside[k]) || !(own.explains[k] || alternative.explains[k])) continue;
      ++ground;
      byOwn += own.explains[k];
      byOther += alternative.explains[k];
    }
    if (shift == 0 && !GivesOtherSizes(points, alternative.points, in.method)) return;
    const int16_t matchScore = Fit(own.matchedShare, byOwn, ground);
    const int16_t otherScore = Fit(alternative.matchedShare, byOther, ground);
    // As well: the same score from a mobility smoother than the match's.
    const bool asWell = otherScore > matchScore ||
                        (otherScore == matchScore && alternative.q.missSpread < own.q.missSpread);
    if (!asWell) return;
    const int16_t by = static_cast<int16_t>(otherScore - matchScore);
    // Of equal rivals, the one that leaves the fewest of its fragments unmatched is named (GS600
    // LIZ (60-600) rather than GS600 LIZ, whose 20 and 40 bp lie in the primer front).
    if (!q.rival.empty() && (by < lead || (by == lead && left >= rivalLeft))) return;
    lead = by;
    rivalLeft = left;
    q.rival = name;
    q.rivalShift = shift;
    q.rivalScore = otherScore;
    q.rivalMatchScore = matchScore;
  };

  if (rivals) {
    // The same peaks under this standard's labels moved by one and two fragments.
    std::vector<int> index;
    for (const St_Point& pt : points)
      for (size_t k = 0; k < enabled.size(); ++k)
        if (SizeToTenths(enabled[k]) == pt.y) index.push_back(static_cast<int>(k));
    const std::vector<int32_t> allOn(enabled.size(), 1);
    if (index.size() == points.size())
      for (int shift : {1, -1, 2, -2}) {
        std::vector<St_Point> moved;
        for (size_t i = 0; i < points.size(); ++i) {
          const int k = index[i] + shift;
          if (k >= 0 && k < static_cast<int>(enabled.size()))
            moved.emplace_back(points[i].x, SizeToTenths(enabled[size_t(k)]));
        }
        if (moved.size() >= 3) consider(Measure(enabled, allOn, run, moved), standard.name, shift, enabled.size() - moved.size());
      }

    // Every other standard of the library, as the program's match labels the same candidates
    // under it. A complete match that explains every clear peak can only be tied by labelling
    // those very peaks one fragment each: the match is made only when such a labelling exists.
    std::vector<int> inside;
    for (size_t k = 0; k < run.clear.size(); ++k)
      if (own.inside[k]) inside.push_back(run.clear[k]);
    std::vector<std::vector<float>> tried{enabled};
    for (const ClSizeStandard* other : library) {
      if (!other || other == &standard) continue;
      const std::vector<float> sizes = other->EnabledSizes();
      if (sizes.size() < 3 || std::find(tried.begin(), tried.end(), sizes) != tried.end()) continue;
      tried.push_back(sizes);
      if (own.q.score >= 100) {
        bool ties = false;
        for (size_t j = 0; !ties && j + inside.size() <= sizes.size() && inside.size() >= 3; ++j) {
          std::vector<St_Point> labels;
          for (size_t i = 0; i < inside.size(); ++i) labels.emplace_back(inside[i], SizeToTenths(sizes[j + i]));
          std::vector<int> fragments;
          for (float f : sizes) fragments.push_back(SizeToTenths(f));
          const std::vector<char> placed = PlacedPoints(labels, nullptr, true, &fragments);
          ties = std::all_of(placed.begin(), placed.end(), [](char c) { return c != 0; }) &&
                 GivesOtherSizes(points, labels, in.method);
        }
        if (!ties) continue;
      } else if (!CanExplainAsMany(sizes.size(), own, run.clear.size())) {
        continue;
      }
      std::vector<int> positions = in.candidates, heights;
      for (int c : positions) heights.push_back(run.Height(c));
      std::vector<St_Point> labels;
      int16_t score = 0;
      uint16_t raw = 0;
      if (!MatchStandardCandidates(*other, in.trace, positions, heights, run.start, run.end, labels, score, raw,
                                   in.relativeDeviation, in.avoid) ||
          labels.size() < 3)
        continue;
      consider(Measure(other->sizes, other->flags, run, labels), other->name, 0, sizes.size() - labels.size());
    }
  }

  for (size_t k = 0; k < run.clear.size(); ++k) q.extra += own.inside[k] && !own.explains[k] && !told[k];
  q.unrivalled = own.q.score;
  if (!q.rival.empty()) q.score = static_cast<int16_t>(std::max(0, std::min<int>(own.q.score, kRivalCeiling - lead)));
  // A match the run's own peaks contradict is as doubtful as one a rival fits as well.
  if (!q.belowFirst.empty() || !q.wrongPeak.empty() || !q.passedOver.empty())
    q.score = std::min<int16_t>(q.score, kRivalCeiling);
  // What its plate can vouch for: the share of its fragments it matched, up to kVouchedScore,
  // when no other labelling fits as well and its labels stand where the run's curve puts them.
  q.vouchedScore = static_cast<int16_t>(std::min<int>(kVouchedScore, Score(own.matchedShare, 0, 0)));
  q.vouchable = q.rival.empty() && q.offCurve.empty() && q.wrongPeak.empty() && q.belowFirst.empty() &&
                q.passedOver.empty() && q.score < q.vouchedScore;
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
    const char* how = quality.rivalScore > quality.rivalMatchScore ? "better" : "as well";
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
  if (!quality.wrongPeak.empty()) parts.push_back(bp(quality.wrongPeak) + " nearer the curve at another peak");
  if (!quality.passedOver.empty()) parts.push_back("a peak unmatched where " + bp(quality.passedOver) + " should lie");
  if (!quality.belowFirst.empty())
    parts.push_back("labels may start too high (no peak at " + bp(quality.belowFirst) + ")");
  const int unexplained = quality.clear - quality.explained - quality.extra;
  if (unexplained > 0)
    parts.push_back(std::to_string(unexplained) + (unexplained == 1 ? " standard-dye peak" : " standard-dye peaks") +
                    " unexplained");
  if (quality.extra > 0)
    parts.push_back(std::to_string(quality.extra) + (quality.extra == 1 ? " extra peak" : " extra peaks") +
                    " in the standard dye");
  if (quality.vouched) parts.push_back("sized as the rest of the plate");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}
