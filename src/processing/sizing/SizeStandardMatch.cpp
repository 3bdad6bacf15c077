// SizeStandardMatch.cpp: anchor-pair search, match growth, match score and scan refinement.
#include "processing/sizing/SizeStandardMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "panels/ClSizeStandard.h"

namespace {

bool InList(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

double Trunc(double v) { return std::trunc(v); }

}  // namespace

// The score is the share of sizes found times how evenly the points follow on from one another, in
// percent. Each point from the third on is compared with the straight line through the two before
// it. Twelve of 13 sizes without a miss or a bend give 100 * 12 / 13 + 0.5, cut to 92.
int16_t ScoreSizeMatch(const std::vector<St_Point>& points, int expectedCount, int mode) {
  const int n = static_cast<int>(points.size());
  const int m = expectedCount;
  if (n < 1 || m < 1 || (n <= 2 && m > 2)) return 0;
  // More points than the standard has enabled sizes were made with another standard (the 34
  // points of a kept 60-600 bp calibration under the 13 sizes of GS500 75-500 scored 254 to
  // 257): they are no match of this one, rather than a share of sizes above 100 %.
  if (n > m) return 0;
  if ((m == 1 && n == 1) || (m == 2 && n == 2)) return 100;

  const double fraction = double(n) / double(m);
  double sum = 0, previous = 0;
  for (int i = 2; i < n; ++i) {
    const double x0 = points[i - 2].x, x1 = points[i - 1].x, x2 = points[i].x;
    const double y0 = points[i - 2].y, y1 = points[i - 1].y, y2 = points[i].y;
    // Equal neighbours in scan or size score 0 here, before they can become a zero divisor in the
    // prediction or the step below.
    if (std::fabs(x0 - x1) < 0.001 || std::fabs(x1 - x2) < 0.001) return 0;
    if (std::fabs(y0 - y1) < 0.001 || std::fabs(y1 - y2) < 0.001) return 0;
    const double predicted = y0 + (x2 - x0) * (y1 - y0) / (x1 - x0);
    if (mode == 1) {
      // Both terms are whole tenths and the quotient is taken in integers: only a miss of at
      // least one whole previous step counts, so the uneven but true spacing of real ladders
      // (10 bp after 50 bp steps, curved mobility) does not lower a complete match. A plain
      // quotient put every complete GS500 match of the 3100 runs at 90 or 91, below the good
      // range, while wrong 20 bp matches on the 3500 runs still scored 94 to 98.
      const long long miss = std::llabs(static_cast<long long>(Trunc(y2 - predicted)));
      const long long step = std::llabs(static_cast<long long>(Trunc(y1 - y0)));
      // The integer quotient counts whole steps: after a step of 100 tenths a miss of 50 adds 0
      // and a miss of 230 adds 2.
      sum += double(miss / step);
    } else {
      const double d = (y2 - predicted) / (y2 - y1);
      // Only the change of the deviation from one point to the next is penalised, so a steady
      // drift costs once, at its start, and the fourth power makes a single jump outweigh many
      // small wobbles.
      sum += std::pow(std::fabs(d - previous), 4);
      previous = d;
    }
  }
  // In mode 1 a single one-step miss among ten points leaves 1 - 1 / 10 = 0.9. The sum can exceed
  // n, hence the clamp at 0 that follows.
  double linearity = mode == 1 ? 1.0 - sum / n : 1.0 - std::pow(sum / n, 0.25);
  linearity = std::max(0.0, linearity);
  int score = static_cast<int>(Trunc(100.0 * fraction * linearity + 0.5));
  if (mode == 1) score = std::max(0, score - kSizingBendPenalty * CountSizingBends(points));
  return static_cast<int16_t>(score);
}

// At each inner point the mean scans per tenth over a window below it is compared with that over a
// window above it. The points must rise in size, since both window ends only move forward.
// Neighbouring points can each count the same bend.
int CountSizingBends(const std::vector<St_Point>& points) {
  const int n = static_cast<int>(points.size());
  int bends = 0;
  // j: the last point at least the window below point i; l: the first at least the window
  // above it. Both only move up as i does.
  int j = -1, l = 1;
  for (int i = 1; i + 1 < n; ++i) {
    while (j + 1 < i && points[i].y - points[j + 1].y >= kSizingBendWindow) ++j;
    if (l <= i) l = i + 1;
    while (l < n && points[l].y - points[i].y < kSizingBendWindow) ++l;
    // Windows that reach the first two or the last two points are left out: a run's own curve
    // turns fastest there (by up to 13 % below 100 bp on the 3730 and 3500 runs).
    if (j < 2 || l > n - 3) continue;
    const double left = double(points[i].x - points[j].x) / double(points[i].y - points[j].y);
    const double right = double(points[l].x - points[i].x) / double(points[l].y - points[i].y);
    if (!(left > 0) || !(right > 0)) continue;
    // The logarithm treats both directions alike: slopes of 10 then 12 and of 12 then 10 both give
    // 0.182. It needs a positive ratio, which the test before ensures.
    if (std::fabs(std::log(right / left)) > kSizingBendLimit) ++bends;
  }
  return bends;
}

// Grows a match upward from two anchors, size s1 at peak p1 and size s2 at peak p2, by predicting
// the scan of each later size from the last matched one. Sizes below s1 or between the anchors are
// never matched but still count in the score. Positions must ascend. Unusable anchors return -1
// with points empty.
float ExtendMatchFromAnchors(const std::vector<float>& sizes, const std::vector<int>& positions,
                             const std::vector<double>& heights, double reference, int s1, int s2,
                             int p1, int p2, std::vector<St_Point>& points, double& heightProduct,
                             bool heightRules, bool relativeDeviation,
                             const std::vector<int>* avoid) {
  const std::vector<float>& S = sizes;
  const std::vector<int>& P = positions;
  const std::vector<double>& h = heights;
  const int nS = static_cast<int>(S.size());
  const int nP = static_cast<int>(P.size());
  const double R = reference;
  points.clear();
  heightProduct = 0;

  const double dS = double(S[s2]) - double(S[s1]);
  if (dS <= 0.001) return -1;
  // k is in scans per base pair. Anchors at scans 2000 and 2300 for sizes 50 and 75 give 12, so
  // size 100 is expected at 2300 + 25 * 12 = 2600, and a tolerance of 0.2 accepts 2540 to 2660.
  double k = (P[p2] - P[p1]) / dS;
  if (k <= 0.1) return -1;

  points.emplace_back(P[p1], SizeToTenths(S[s1]));
  points.emplace_back(P[p2], SizeToTenths(S[s2]));
  heightProduct = h[p1] * h[p2];

  int lastSize = s2, lastPeak = p2;
  double lastDeviation = 0;
  double tolerance = 0.2;
  const double hMin = 0.25 * R;
  const double kNone = 999999;

  for (int t = s2 + 1; t < nS; ++t) {
    // From five points on, the slope comes from the last four, so it follows the run's curvature
    // instead of staying at the anchors' value. The factor 10 turns scans per tenth into scans per
    // base pair.
    if (points.size() >= 5) {
      const St_Point& a = points[points.size() - 4];
      const St_Point& b = points.back();
      if (b.y != a.y) k = 10.0 * (b.x - a.x) / double(b.y - a.y);
    }
    // A size that does not lie above the last matched one (a repeated size in the standard)
    // has no expected scan; it stays unmatched rather than dividing by a zero gap.
    const double gap1 = (double(S[t]) - double(S[lastSize])) * k;
    if (!(gap1 > 0)) continue;
    const double e1 = P[lastPeak] + gap1;
    // Without a later size these defaults put its expected scan 10000 scans further on with a gap
    // of 1, so nearby peaks do not appear to fit it.
    double gap2 = 1, e2 = e1 + 10000, gap3 = 1, e3 = 0;
    if (t < nS - 1) {
      const double g = (double(S[t + 1]) - double(S[lastSize])) * k;
      if (g > 0) {
        gap2 = g;
        e2 = P[lastPeak] + gap2;
      }
    } else {
      // The last size has no later one competing for its peaks, so it gets a wider window.
      tolerance = 0.25;
    }
    e3 = e2 + 10000;
    if (t < nS - 2) {
      const double g = (double(S[t + 2]) - double(S[lastSize])) * k;
      if (g > 0) {
        gap3 = g;
        e3 = P[lastPeak] + gap3;
      }
    }

    int chosen = -1;
    // Starting just above the tolerance marks that nothing acceptable is held yet; a match is only
    // made once this value falls below the tolerance.
    double bestDeviation = tolerance + 0.001;
    double chosenDeviation = 1.0;
    // Starting after the last matched peak keeps sizes and peaks in the same order and uses no
    // peak twice.
    for (int c = lastPeak + 1; c < nP; ++c) {
      // Once a fitting peak is held, small peaks under both a quarter of the reference and 60 % of
      // the held one are passed over as noise.
      if (heightRules && chosen >= 0 && h[c] < hMin && h[c] < 0.6 * h[chosen] &&
          bestDeviation < tolerance)
        continue;
      const double d1 = (P[c] - e1) / gap1;
      // Peaks ascend, so one too far right ends the search, while one too far left only moves on
      // to the next.
      if (d1 > tolerance) break;
      double a1 = std::fabs(d1);
      if (a1 > tolerance) continue;
      double a2 = std::fabs(P[c] - e2) / gap2;
      double q1 = kNone, q2 = kNone, q3 = kNone, q4 = kNone;
      if (c + 1 < nP) {
        q1 = std::fabs(P[c + 1] - e1) / gap1;
        q2 = (P[c + 1] - e2) / gap2;
      }
      if (c + 2 < nP) {
        q3 = std::fabs(P[c + 1] - e3) / gap3;
        q4 = (P[c + 2] - e3) / gap3;
      }
      if (relativeDeviation) {
        // Deviations are now taken relative to that of the last match: after 0.10, a peak at 0.15
        // counts as 0.05 off. The raw deviation has already had to pass the tolerance above.
        a1 = std::fabs(d1 - lastDeviation);
        a2 = std::fabs((P[c] - e2) / gap2 - lastDeviation);
        if (c + 1 < nP) {
          q1 = std::fabs((P[c + 1] - e1) / gap1 - lastDeviation);
          q2 -= lastDeviation;
        }
        if (c + 2 < nP) {
          q3 = std::fabs((P[c + 1] - e3) / gap3 - lastDeviation);
          q4 -= lastDeviation;
        }
      }
      // Giving up c to a later size is allowed only while nothing is held, or when the held peak
      // fits and, under the height rules, exceeds half the reference.
      const bool guard = chosen < 0 || (bestDeviation < tolerance &&
                                        (!heightRules || h[chosen] > 0.5 * R));
      // c fits a later size better than this one: leave it for that size.
      if (a2 < tolerance && (a2 < a1 || bestDeviation < tolerance) && guard && q2 > tolerance &&
          q1 > tolerance)
        break;
      // Here c and c + 1 look like the next two sizes while c + 2 lies beyond them, so the pair is
      // left for those sizes.
      if (a2 < tolerance && (a2 < a1 || chosenDeviation < tolerance) && guard && q3 < tolerance &&
          q3 < q2 && q4 > tolerance)
        break;

      if (chosen < 0) {
        chosen = c;
        bestDeviation = a1;
        chosenDeviation = d1;
        continue;
      }
      if (!heightRules) continue;
      const double hb = h[chosen], hc = h[c];
      // The order of these tests decides: a height outside a fifth to five times the reference
      // loses first, then a clearly worse position, then a peak on the avoid list, then one less
      // than half as high. Between similar heights the closer peak wins, and a tie goes to the
      // later one.
      const bool cOut = hc > 5 * R || hc < R / 5;
      const bool bOut = hb < R / 5 || hb > 5 * R;
      bool replace = false;
      if (cOut) {
        replace = bOut;
      } else if (bOut) {
        replace = true;
      } else if (bestDeviation + 0.1 < a1) {
        replace = false;
      } else if (avoid && InList(*avoid, P[chosen]) != InList(*avoid, P[c])) {
        replace = InList(*avoid, P[chosen]);
      } else if (hc < hb / 2) {
        replace = false;
      } else if (hc >= 2 * hb) {
        replace = true;
      } else {
        replace = a1 <= bestDeviation;
      }
      if (replace) {
        chosen = c;
        bestDeviation = a1;
        chosenDeviation = d1;
      }
    }

    if (chosen >= 0 && bestDeviation < tolerance) {
      // This is the step taken over the step predicted: scan 2660 after 2300, where 2600 was
      // expected, gives 360 / 300 = 1.2.
      const double localSlope = (P[chosen] - P[lastPeak]) / (double(S[t]) - double(S[lastSize])) / k;
      if (localSlope >= 1.0 / 3.0 && localSlope <= 3.0) {
        points.emplace_back(P[chosen], SizeToTenths(S[t]));
        heightProduct *= h[chosen];
        // These move only on a match. After an unmatched size the next gap is measured from the
        // older peak, which also widens its window in scans.
        lastSize = t;
        lastPeak = chosen;
        lastDeviation = chosenDeviation;
      }
    }
  }
  return ScoreSizeMatch(points, nS, 1);
}

// Tries pairs of low sizes and peaks as anchors, lets ExtendMatchFromAnchors grow each, and keeps
// the best result. Input refused at the start returns 0 and leaves points as they were; a final
// match with an implausible slope returns -1 with points empty.
float AssignSizeStandardPeaks(const std::vector<float>& sizes, const std::vector<int>& positions,
                              const std::vector<int>& heights, std::vector<St_Point>& points,
                              bool relativeDeviation, const std::vector<int>* avoid) {
  const int nS = static_cast<int>(sizes.size());
  const int nP = static_cast<int>(positions.size());
  if (nP < 2 || nS < 2 || nP > 5 * nS || heights.size() < positions.size()) return 0;
  const std::vector<int>& P = positions;

  double mean = 0;
  for (int i = 0; i < nP; ++i) mean += heights[i];
  mean /= nP;
  // All-zero heights (hand-edited positions) carry no height information: treat them as equal.
  if (!(mean > 0)) mean = 0;
  std::vector<double> h(static_cast<size_t>(nP));
  // Heights become multiples of their mean, so the thresholds below do not depend on signal
  // strength.
  for (int i = 0; i < nP; ++i) h[i] = mean > 0 ? heights[i] / mean : 1.0;

  std::vector<double> sorted = h;
  std::sort(sorted.begin(), sorted.end(), std::greater<double>());
  // The reference is the height at this rank from the top. With 16 sizes and 30 peaks the rank is
  // 9; with only 10 peaks it is held to 5.
  int ri = static_cast<int>(0.6 * nS);
  if (ri >= 0.5 * nP) ri = static_cast<int>(0.5 * nP);
  double R = sorted[ri];

  // The peaks' range plus 10 scans on each side is cut into eight windows. At most three heights
  // from each go into tops, so one crowded stretch cannot set the reference alone.
  const int span = P[nP - 1] - P[0] + 20;
  std::vector<int> tops;
  for (int w = 0; w < 8; ++w) {
    const int lo = P[0] + (w * span) / 8 - 10;
    const int hi = lo + span / 8;
    std::vector<int> inside;
    for (int i = 0; i < nP; ++i)
      if (P[i] > lo && P[i] < hi) inside.push_back(heights[i]);
    std::sort(inside.begin(), inside.end(), std::greater<int>());
    for (size_t i = 0; i < inside.size() && i < 3; ++i) tops.push_back(inside[i]);
  }
  std::sort(tops.begin(), tops.end(), std::greater<int>());
  if (!tops.empty() && mean > 0) {
    const size_t j = std::min<size_t>(std::min<size_t>(size_t(nS), tops.size()) / 2, 8);
    // The windowed estimate can only lower the reference, never raise it.
    if (tops[j] / mean < R) R = tops[j] / mean;
  }

  double bestScore = 0, bestProduct = 0;
  int bestCount = 0;
  bool bestGood = false;
  points.clear();
  // Extra peaks may lie between the anchors, so their allowed distance grows with the surplus: 20
  // peaks for 16 sizes allow p2 up to 9 places after p1.
  const int G = std::max(2, nP - nS + 5);
  std::vector<St_Point> candidate;
  auto tryPair = [&](int s1, int s2, int p1, int p2) {
    // Skips pairs that leave too few peaks for the remaining sizes; with 16 sizes a shortfall of
    // more than 5 is refused.
    if ((nS - s2) - (nP - p2) > nS / 3) return;
    if (h[p1] < 0.3 * h[p2] || h[p2] < 0.3 * h[p1]) return;
    const bool in1 = h[p1] > 0.6 * R && h[p1] < 2.0 * R;
    const bool in2 = h[p2] > 0.6 * R && h[p2] < 2.0 * R;
    const bool similar = h[p2] > 0.8 * h[p1] && h[p1] > 0.8 * h[p2];
    const bool good = (in1 && in2) || ((in1 || in2) && similar);

    double product = 0;
    const double score = ExtendMatchFromAnchors(sizes, P, h, R, s1, s2, p1, p2, candidate,
                                                product, true, relativeDeviation, avoid);
    const double dScore = std::trunc(score - bestScore);
    const int count = static_cast<int>(candidate.size());
    const int dCount = count - bestCount;
    // Among pairs of equal quality the score decides, then the height product at equal count. A
    // good pair may displace a poor one at one point less, while a poor pair must earn it: two
    // more peaks at the same score suffice, 5 * 2 > 5, but one does not.
    bool accept = false;
    if (good == bestGood)
      accept = dScore > 0 || (dScore == 0 && dCount == 0 && product >= bestProduct);
    else if (good)
      accept = dScore > -2;
    else
      accept = 5 * dCount + dScore > 5;
    if (accept) {
      bestScore = score;
      points = candidate;
      bestProduct = product;
      bestCount = count;
      bestGood = good;
    }
  };
  bool stop = false;
  // Only the first five sizes serve as lower anchor, so a match can begin with up to four of the
  // smallest sizes missing.
  for (int s1 = 0; s1 <= 4 && !stop; ++s1) {
    for (int s2 = s1 + 1; s2 <= std::min(nS - 1, s1 + 2) && !stop; ++s2) {
      for (int p1 = 0; p1 <= nP - 3 && !stop; ++p1) {
        for (int p2 = p1 + 1; p2 < std::min(nP, p1 + G + 1) && !stop; ++p2) {
          tryPair(s1, s2, p1, p2);
          // Judged after every combination, skipped ones included.
          stop = bestCount == nS && bestScore >= 90 && nP - p1 <= nS;
        }
      }
    }
  }

  if (points.size() >= 2) {
    double maxR = -1e300, minR = 1e300;
    bool broken = false;
    for (size_t i = 1; i < points.size(); ++i) {
      const int dy = points[i].y - points[i - 1].y;
      if (dy <= 0) {  // repeated sizes in the standard: no slope to judge, reject
        broken = true;
        break;
      }
      // Every step must run at 0.1 to 10 scans per tenth; a single step outside that range rejects
      // the whole match.
      const double r = double(points[i].x - points[i - 1].x) / dy;
      maxR = std::max(maxR, r);
      minR = std::min(minR, r);
    }
    if (broken || maxR > 10.0 || minR < 0.1) {
      points.clear();
      bestScore = -1;
    }
  }
  return static_cast<float>(bestScore);
}

// The first pass takes the median half-height width of the peaks, the second moves each point to
// the weighted centre of its peak's top. Points change in place from left to right, so each left
// limit uses the neighbour's refined scan.
void RefineStandardPeakScans(const std::vector<int>& trace, std::vector<St_Point>& points) {
  const int n = static_cast<int>(points.size());
  const int L = static_cast<int>(trace.size());
  if (n == 0 || L == 0) return;
  const int lastScan = L - 1;

  std::vector<int> widths;
  for (const St_Point& p : points) {
    const int x = std::clamp(p.x, 0, lastScan);
    const int half = trace[x] / 2;
    const int from = std::max(0, x - 50), to = std::min(L, x + 50);
    int left = from, right = to;
    for (int s = from; s < to; ++s) {
      if (s < x && trace[s] <= half) left = s;
      if (s > x && trace[s] <= half) {
        right = s;
        break;
      }
    }
    widths.push_back(right - left);
  }
  std::sort(widths.begin(), widths.end());
  const int W = widths[n / 2];

  for (int i = 0; i < n; ++i) {
    const int x = points[i].x;
    if (x < 0 || x > lastScan) continue;
    const double h = trace[x];
    const int leftLimit = i > 0 ? points[i - 1].x + 5 : 0;
    const int rightLimit = i < n - 1 ? points[i + 1].x - 5 : lastScan;
    int lo = std::max(leftLimit, x - 2 * W);
    int hi = std::min(rightLimit, x + 2 * W);
    for (int s = x - 1; s > lo; --s) {
      if (trace[s] <= 0.85 * h) {
        lo = s;
        break;
      }
    }
    for (int s = x + 1; s < hi; ++s) {
      if (trace[s] <= 0.85 * h) {
        hi = s;
        break;
      }
    }
    // The point keeps its scan when an edge was not found within two widths, the peak touches an
    // end of the trace, or its top is wider than three widths.
    if (lo == x - 2 * W || lo <= 0 || hi == x + 2 * W || hi >= lastScan || hi - lo > 3 * W) continue;
    double sum = 0, weights = 0;
    for (int s = lo; s <= hi; ++s) {
      // Values below 1 weigh 1, so a zero or negative baseline cannot cancel the sum of weights.
      const double w = std::max(trace[s], 1);
      sum += s * w;
      weights += w;
    }
    const double c = sum / weights;
    const int a = static_cast<int>(c);
    const int b = static_cast<int>(c + 0.5);
    int refined = b;
    // A centre near the middle between two scans goes to the higher one: 2000.6 picks the taller
    // of 2000 and 2001, whereas 2000.8 simply rounds to 2001.
    if (a != b && c - a > 1.0 / 3.0 && c - a < 2.0 / 3.0) refined = trace[a] > trace[b] ? a : b;
    points[i].x = refined;
  }
}

// Matches against the enabled sizes only; a size without a flag entry counts as disabled. A null
// standard or fewer than two positions returns 0 and leaves points alone.
int RematchSizeStandard(const ClSizeStandard* standard, const std::vector<int>& positions,
                        const std::vector<int>& heights, std::vector<St_Point>& points) {
  if (!standard || positions.size() < 2) return 0;
  std::vector<float> enabled;
  for (size_t i = 0; i < standard->sizes.size(); ++i)
    if (i < standard->flags.size() && standard->flags[i] != 0) enabled.push_back(standard->sizes[i]);
  return static_cast<int>(
      AssignSizeStandardPeaks(enabled, positions, heights, points, false, nullptr));
}
