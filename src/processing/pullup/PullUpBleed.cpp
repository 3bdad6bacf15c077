// PullUpBleed.cpp - the run's own bleed-through per dye pair and the verdict it gives.
#include "processing/pullup/PullUpBleed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "processing/signal/RobustStats.h"

namespace {

// Flanks 8 to 16 scans off the apex: past the base of a peak on the 3100 and 3500 runs here,
// within the 16-scan window the detection groups in. A bleed peak has its source's shape, so
// where a wider peak still reaches a flank it lifts both floors alike and the ratio stays.
constexpr int kFlankNear = 8;
constexpr int kFlankFar = 16;
// The least bound of the ratio table: no dye bleeds more into another, so a dye that rises or
// dips further near a source peak has signal of its own there.
constexpr float kAloneShare = 0.4f;
// Three robust sigmas hold 99.7 % of a run's bleed peaks about its median.
constexpr float kSigmas = 3.0f;
// No run reads its bleed finer than half a percent: the clear source peaks start at 500 RFU and
// the target's noise after smoothing is a few RFU.
constexpr float kSpreadFloor = 0.005f;
// The target's apex may stand a scan off the source's (the detection allows one); on the
// narrowest peaks here that reads its height up to 12 % off the height at the source's apex.
constexpr float kApexShare = 0.15f;
// Beyond twice the margin no bleed of the run reaches: the peak is the target's own.
constexpr float kPossibleMargins = 2.0f;
// The median absolute deviation of a normal distribution is 0.6745 sigma.
constexpr float kMadToSigma = 1.4826f;

}  // namespace

float St_DyeBleed::Margin() const {
  return kSigmas * std::max({spread, kSpreadFloor, kApexShare * std::fabs(ratio)});
}

const St_DyeBleed* St_RunBleeds::Find(int source, int target, bool saturatedSource) const {
  for (const St_DyeBleed& b : saturatedSource ? saturated : clear)
    if (b.source == source && b.target == target) return &b;
  return nullptr;
}

float FlankFloor(const float* row, int scans, int scan) {
  if (!row || scan < 0 || scan >= scans) return 0.0f;
  std::array<float, kFlankFar - kFlankNear + 1> left{}, right{};
  size_t nl = 0, nr = 0;
  for (int s = scan - kFlankFar; s <= scan - kFlankNear; ++s)
    if (s >= 0) left[nl++] = row[s];
  for (int s = scan + kFlankNear; s <= scan + kFlankFar; ++s)
    if (s < scans) right[nr++] = row[s];
  if (nl == 0 && nr == 0) return row[scan];
  if (nl == 0) return Median(right.data(), nr);
  if (nr == 0) return Median(left.data(), nl);
  return std::min(Median(left.data(), nl), Median(right.data(), nr));
}

float PeakExcess(const float* row, int scans, int scan) {
  if (!row || scan < 0 || scan >= scans) return 0.0f;
  return row[scan] - FlankFloor(row, scans, scan);
}

float BleedRatio(const St_TraceRows& rows, int source, int sourceScan, int target, int targetScan) {
  if (source < 0 || source >= rows.dyes || target < 0 || target >= rows.dyes)
    return std::numeric_limits<float>::quiet_NaN();
  const float below = PeakExcess(rows.rows[source], rows.scans, sourceScan);
  if (!(below > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
  return PeakExcess(rows.rows[target], rows.scans, targetScan) / below;
}

bool SourceStandsAlone(const St_TraceRows& rows, int source, int scan) {
  if (source < 0 || source >= rows.dyes || scan - kFlankFar < 0 || scan + kFlankFar >= rows.scans) return false;
  const float excess = PeakExcess(rows.rows[source], rows.scans, scan);
  if (!(excess > 0.0f)) return false;
  const float limit = kAloneShare * excess;
  for (int f = 0; f < rows.dyes; ++f) {
    if (f == source) continue;
    const float* row = rows.rows[f];
    const float floor = FlankFloor(row, rows.scans, scan);
    for (int s = scan - kFlankFar; s <= scan + kFlankFar; ++s)
      if (std::fabs(row[s] - floor) > limit) return false;
  }
  return true;
}

St_DyeBleed FitBleed(int source, int target, std::vector<float>& ratios) {
  St_DyeBleed bleed;
  bleed.source = source;
  bleed.target = target;
  bleed.count = static_cast<int>(ratios.size());
  if (ratios.empty()) return bleed;
  bleed.ratio = Median(ratios);
  bleed.spread = kMadToSigma * MedianAbsoluteDeviation(ratios, bleed.ratio);
  return bleed;
}

En_PullUpVerdict JudgeByBleed(const St_DyeBleed& bleed, float ratio) {
  const float margin = bleed.Margin();
  if (ratio <= bleed.ratio + margin) return En_PullUpVerdict::PullUp;
  if (ratio <= bleed.ratio + kPossibleMargins * margin) return En_PullUpVerdict::Possible;
  return En_PullUpVerdict::OwnPeak;
}
