// PlateSizing.cpp: one run's fragments mapped onto a reference run's by a smooth map, and the
// reference of a plate.
#include "processing/sizing/PlateSizing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kFairScore = 85;
// Five shared sizes or more carry a parabola; fewer take a line.
constexpr size_t kParabolaCommon = 5;

// Least-squares polynomial of degree 1 or 2 through (xs, ys), centred and scaled so that the
// normal equations stay well conditioned over 10,000 scans; false when they are singular.
bool FitPolynomial(const std::vector<double>& xs, const std::vector<double>& ys, int degree, double c[3],
                   double& centre) {
  const size_t n = xs.size();
  centre = 0;
  for (double x : xs) centre += x;
  centre /= double(n);
  const int m = degree + 1;
  double a[3][4] = {};
  for (size_t i = 0; i < n; ++i) {
    const double u = (xs[i] - centre) / 1000.0;
    double pu[5] = {1, u, u * u, u * u * u, u * u * u * u};
    for (int r = 0; r < m; ++r) {
      for (int k = 0; k < m; ++k) a[r][k] += pu[r + k];
      a[r][3] += pu[r] * ys[i];
    }
  }
  for (int r = 0; r < m; ++r) {
    if (!(std::fabs(a[r][r]) > 1e-12)) return false;
    for (int s = r + 1; s < m; ++s) {
      const double f = a[s][r] / a[r][r];
      for (int k = r; k < 4; ++k) a[s][k] -= f * a[r][k];
    }
  }
  for (int r = m - 1; r >= 0; --r) {
    double v = a[r][3];
    for (int k = r + 1; k < m; ++k) v -= a[r][k] * c[k];
    c[r] = v / a[r][r];
  }
  for (int r = m; r < 3; ++r) c[r] = 0;
  return true;
}

}  // namespace

namespace {

// The map from the reference's scans onto the run's over the sizes both carry (skip left out),
// with the run index of each shared size; false when it cannot be made.
struct St_Map {
  double c[3] = {0, 0, 0}, centre = 0;
  std::vector<size_t> at;
  std::vector<double> xs, ys;
  double operator()(double x) const {
    const double u = (x - centre) / 1000.0;
    return c[0] + c[1] * u + c[2] * u * u;
  }
};
bool FitMap(const std::vector<St_Point>& reference, const std::vector<St_Point>& run, const std::vector<int>& skip,
            St_Map& map) {
  for (const St_Point& r : reference) {
    if (std::find(skip.begin(), skip.end(), r.y) != skip.end()) continue;
    for (size_t k = 0; k < run.size(); ++k)
      if (run[k].y == r.y) {
        map.at.push_back(k);
        map.xs.push_back(r.x);
        map.ys.push_back(run[k].x);
        break;
      }
  }
  if (map.xs.size() < 2) return false;
  return FitPolynomial(map.xs, map.ys, map.xs.size() >= kParabolaCommon ? 2 : 1, map.c, map.centre);
}

}  // namespace

St_PlateFit FitOntoReference(const std::vector<St_Point>& reference, const std::vector<St_Point>& run) {
  St_PlateFit fit;
  St_Map map;
  const bool fitted = FitMap(reference, run, {}, map);
  fit.common = static_cast<int>(map.xs.size());
  if (!fitted) return fit;
  for (size_t i = 0; i < map.xs.size(); ++i) {
    const double off = map.ys[i] - map(map.xs[i]);
    const size_t k = map.at[i];
    double step = 0;
    if (k > 0) step = run[k].x - run[k - 1].x;
    if (k + 1 < run.size() && (step <= 0 || run[k + 1].x - run[k].x < step)) step = run[k + 1].x - run[k].x;
    const double steps = step > 0 ? std::fabs(off) / step : 0;
    if (fit.worstTenths != 0 && steps <= fit.worstSteps) continue;
    fit.worstSteps = steps;
    fit.worstScans = off;
    fit.worstTenths = run[k].y;
  }
  return fit;
}

bool PlateKeepsPeakChoices(const std::vector<St_Point>& reference, const std::vector<St_Point>& run,
                           const std::vector<St_PeakChoice>& choices) {
  if (choices.empty()) return true;
  std::vector<int> contested;
  for (const St_PeakChoice& c : choices) contested.push_back(c.tenths);
  St_Map map;
  if (!FitMap(reference, run, contested, map) || static_cast<int>(map.xs.size()) < kPlateMinimumCommon) return false;
  for (const St_PeakChoice& c : choices) {
    const auto in = std::find_if(reference.begin(), reference.end(), [&](const St_Point& p) { return p.y == c.tenths; });
    if (in == reference.end()) return false;
    const double expected = map(in->x);
    if (!(std::fabs(c.matched - expected) < std::fabs(c.other - expected))) return false;
  }
  return true;
}

bool AgreesWithReference(const St_PlateFit& fit) {
  return fit.common >= kPlateMinimumCommon && fit.worstSteps <= kPlateAgreementSteps;
}

int ChoosePlateReference(const std::vector<std::vector<St_Point>>& runs, const std::vector<int>& scores, int ladder) {
  const int n = static_cast<int>(runs.size());
  auto usable = [&](int i) {
    return i >= 0 && i < n && runs[size_t(i)].size() >= 3 && i < static_cast<int>(scores.size()) &&
           scores[size_t(i)] >= kFairScore;
  };
  // How many of the runs that share sizes with run i agree with it, and how many share sizes.
  auto agreement = [&](int i, int& compared) {
    int agreeing = 0;
    compared = 0;
    for (int j = 0; j < n; ++j) {
      if (j == i || runs[size_t(j)].size() < 3) continue;
      const St_PlateFit fit = FitOntoReference(runs[size_t(i)], runs[size_t(j)]);
      if (fit.common < kPlateMinimumCommon) continue;
      ++compared;
      agreeing += AgreesWithReference(fit);
    }
    return agreeing;
  };
  if (usable(ladder)) {
    int compared = 0;
    const int agreeing = agreement(ladder, compared);
    if (2 * agreeing >= compared) return ladder;
  }
  int best = -1, bestAgreeing = 0;
  for (int i = 0; i < n; ++i) {
    if (!usable(i)) continue;
    int compared = 0;
    const int agreeing = agreement(i, compared);
    if (agreeing == 0 || 2 * agreeing < compared) continue;
    if (best < 0 || agreeing > bestAgreeing || (agreeing == bestAgreeing && scores[size_t(i)] > scores[size_t(best)])) {
      best = i;
      bestAgreeing = agreeing;
    }
  }
  return best;
}
