// PlateSizing.cpp: one run's fragments mapped onto a reference run's by a straight line, and the
// reference of a plate.
#include "processing/sizing/PlateSizing.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr int kFairScore = 85;

// Scans per bp of the reference around its point k, from its neighbours.
double LocalSpacing(const std::vector<St_Point>& reference, size_t k) {
  const size_t a = k > 0 ? k - 1 : k, b = k + 1 < reference.size() ? k + 1 : k;
  if (a == b || reference[b].y == reference[a].y) return 0;
  return 10.0 * double(reference[b].x - reference[a].x) / double(reference[b].y - reference[a].y);
}

}  // namespace

St_PlateFit FitOntoReference(const std::vector<St_Point>& reference, const std::vector<St_Point>& run) {
  St_PlateFit fit;
  std::vector<size_t> at;  // reference index of each shared size
  std::vector<double> xs, ys;
  for (size_t k = 0; k < reference.size(); ++k)
    for (const St_Point& p : run)
      if (p.y == reference[k].y) {
        at.push_back(k);
        xs.push_back(reference[k].x);
        ys.push_back(p.x);
        break;
      }
  fit.common = static_cast<int>(xs.size());
  if (fit.common < 2) return fit;
  double mx = 0, my = 0;
  for (size_t i = 0; i < xs.size(); ++i) mx += xs[i], my += ys[i];
  mx /= double(xs.size());
  my /= double(ys.size());
  double sxx = 0, sxy = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    sxx += (xs[i] - mx) * (xs[i] - mx);
    sxy += (xs[i] - mx) * (ys[i] - my);
  }
  if (!(sxx > 0)) return fit;
  const double a = sxy / sxx, b = my - a * mx;
  for (size_t i = 0; i < xs.size(); ++i) {
    const double off = ys[i] - (a * xs[i] + b);
    if (std::fabs(off) <= std::fabs(fit.worstScans)) continue;
    fit.worstScans = off;
    fit.worstTenths = reference[at[i]].y;
    const double spacing = LocalSpacing(reference, at[i]) * a;
    fit.worstBp = spacing > 0 ? off / spacing : 0;
  }
  return fit;
}

bool AgreesWithReference(const St_PlateFit& fit) {
  return fit.common >= kPlateMinimumCommon && std::fabs(fit.worstBp) <= kPlateAgreementBp;
}

int ChoosePlateReference(const std::vector<std::vector<St_Point>>& runs, const std::vector<int>& scores, int ladder) {
  const int n = static_cast<int>(runs.size());
  auto usable = [&](int i) { return runs[size_t(i)].size() >= 3 && i < static_cast<int>(scores.size()); };
  if (ladder >= 0 && ladder < n && usable(ladder) && scores[size_t(ladder)] >= kFairScore) return ladder;
  int best = -1, bestAgreeing = 0;
  for (int i = 0; i < n; ++i) {
    if (!usable(i) || scores[size_t(i)] < kFairScore) continue;
    int agreeing = 0, compared = 0;
    for (int j = 0; j < n; ++j) {
      if (j == i || !usable(j)) continue;
      const St_PlateFit fit = FitOntoReference(runs[size_t(i)], runs[size_t(j)]);
      if (fit.common < kPlateMinimumCommon) continue;
      ++compared;
      agreeing += AgreesWithReference(fit);
    }
    if (agreeing == 0 || 2 * agreeing < compared) continue;
    if (best < 0 || agreeing > bestAgreeing || (agreeing == bestAgreeing && scores[size_t(i)] > scores[size_t(best)])) {
      best = i;
      bestAgreeing = agreeing;
    }
  }
  return best;
}
