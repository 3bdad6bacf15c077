// SizingQualityTest.cpp: the sizing quality on crafted standard-dye traces: a clean standard,
// one relabelled by a fragment, another ladder's even steps under a list of other steps, a
// standard that runs past the end of the data, and peaks that do not belong to the standard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeStandardMatch.h"
#include "processing/sizing/SizingQuality.h"

namespace {

ClSizeStandard Standard(const std::string& name, const std::vector<float>& sizes) {
  ClSizeStandard standard;
  standard.name = name;
  standard.sizes = sizes;
  standard.flags.assign(sizes.size(), 1);
  return standard;
}

// GS600-like: 20 bp steps with the odd 114, 214 and 250 bp fragments.
const std::vector<float> kLadder = {60, 80, 100, 114, 120, 140, 160, 180, 200, 214, 220, 240, 250, 260, 280, 300, 314, 320, 340};

// The run's mobility: about 10 scans per bp, slowly growing.
double ScanOf(double size) { return 1000 + 10.0 * size + 0.004 * size * size; }

// A trace of length scans with a peak of height 1000 at each size (and at extra scans).
struct St_Run {
  std::vector<int> trace, peaks;
};
St_Run MakeRun(const std::vector<float>& sizes, int length, const std::vector<int>& extra = {}) {
  St_Run run;
  run.trace.assign(size_t(length), 5);
  std::vector<int> scans = extra;
  for (float size : sizes) scans.push_back(static_cast<int>(std::lround(ScanOf(size))));
  std::sort(scans.begin(), scans.end());
  for (int c : scans) {
    if (c >= length) continue;
    run.peaks.push_back(c);
    for (int s = std::max(0, c - 15); s < std::min(length, c + 16); ++s)
      run.trace[size_t(s)] += static_cast<int>(1000 * std::exp(-(s - c) * (s - c) / 18.0));
  }
  return run;
}

// Points at the sizes' own scans, labelled with labels.
std::vector<St_Point> Labelled(const std::vector<float>& sizes, const std::vector<float>& labels) {
  std::vector<St_Point> points;
  for (size_t i = 0; i < sizes.size() && i < labels.size(); ++i)
    points.push_back({static_cast<int32_t>(std::lround(ScanOf(sizes[i]))), SizeToTenths(labels[i])});
  return points;
}

}  // namespace

TEST(SizingQuality, TellsARightMatchFromAWrongOne) {
  const ClSizeStandard ladder = Standard("Ladder", kLadder);
  const St_Run full = MakeRun(kLadder, 6000);
  std::vector<float> up(kLadder.begin() + 1, kLadder.end());
  std::vector<float> longer = kLadder;
  longer.push_back(360);  // its scan, 2958, lies past the end of a run of 2900 scans
  const ClSizeStandard pastEnd = Standard("Longer", longer);
  const St_Run shortRun = MakeRun(kLadder, 2900);
  std::vector<float> gapped = kLadder;
  gapped.erase(gapped.begin() + 6);  // 160 bp
  const St_Run missing = MakeRun(gapped, 6000);
  const struct {
    const char* name;
    const ClSizeStandard* standard;
    const St_Run* run;
    std::vector<St_Point> points;
    int lowest, highest;  // the score expected
    std::string remark;
  } rows[] = {
      {"a clean complete standard", &ladder, &full, Labelled(kLadder, kLadder), 100, 100, ""},
      {"labels one fragment up", &ladder, &full, Labelled(kLadder, up), 0, 80, "labels one fragment down fit better"},
      {"the last fragment past the end of the data", &pastEnd, &shortRun, Labelled(kLadder, kLadder), 100, 100, ""},
      {"a fragment missing inside the run", &ladder, &missing, Labelled(gapped, gapped), 85, 99, "160 bp not matched"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const St_SizingQuality q = AssessSizingMatch(*r.standard, r.run->trace, 0, int(r.run->trace.size()), r.run->peaks,
                                                 {}, r.points, {});
    EXPECT_GE(q.score, r.lowest);
    EXPECT_LE(q.score, r.highest);
    const std::string remark = SizingQualityRemark(q);
    EXPECT_EQ(remark.substr(0, r.remark.size()), r.remark) << remark;
  }
}

TEST(SizingQuality, AnotherLaddersTwentyBpStepsUnderAListOfTwentyFiveBpStepsNameIt) {
  // The run carries the 20 bp ladder; the chosen list has 25 bp steps above 200 bp (and a 65 bp
  // fragment), as CC5 ILS 500 against GS600 LIZ. The match takes the 20 bp steps for 25 bp ones;
  // the ladder that fits the peaks says it is wrong.
  std::vector<float> twenty = kLadder;
  for (float size : {360.0f, 380.0f, 400.0f, 414.0f, 420.0f, 440.0f, 460.0f, 480.0f, 500.0f}) twenty.push_back(size);
  const std::vector<float> list = {60,  65,  80,  100, 120, 140, 160, 180, 200, 225, 250,
                                   275, 300, 325, 350, 375, 400, 425, 450, 475, 500};
  const ClSizeStandard ladder = Standard("Twenty", twenty), other = Standard("Twenty-five", list);
  const St_Run run = MakeRun(twenty, 7500);
  std::vector<int> positions;
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  ASSERT_TRUE(FindSizeStandardMatch(other, run.trace, positions, 0, int(run.trace.size()), points, score, raw, false,
                                    nullptr, nullptr));
  const St_SizingQuality held =
      AssessSizingMatch(other, run.trace, 0, int(run.trace.size()), positions, {}, points, {&ladder, &other});
  EXPECT_LT(held.score, 85) << SizingQualityRemark(held);
  EXPECT_EQ(SizingQualityRemark(held).rfind("Twenty fits these peaks better", 0), 0u) << SizingQualityRemark(held);
  // The run's own ladder, also under another name, is the same answer.
  const ClSizeStandard renamed = Standard("Twenty again", twenty);
  const St_SizingQuality own = AssessSizingMatch(ladder, run.trace, 0, int(run.trace.size()), run.peaks, {},
                                                 Labelled(twenty, twenty), {&ladder, &other, &renamed});
  EXPECT_EQ(own.score, 100);
  EXPECT_EQ(own.rival, "");
}

TEST(SizingQuality, PeaksThatAreNotTheStandardsOwn) {
  const ClSizeStandard ladder = Standard("Ladder", kLadder);
  // An extra peak between 180 and 200 bp (scan 3045), and one in the primer front (45 bp).
  const St_Run run = MakeRun(kLadder, 6000, {3045, static_cast<int>(ScanOf(45))});
  const std::vector<St_Point> points = Labelled(kLadder, kLadder);
  const St_SizingQuality plain = AssessSizingMatch(ladder, run.trace, 0, 6000, run.peaks, {}, points, {});
  EXPECT_EQ(plain.clear - plain.explained, 1) << "the primer front's peak does not count";
  EXPECT_LT(plain.score, 100);
  EXPECT_EQ(SizingQualityRemark(plain), "1 standard-dye peak unexplained");
  // Under another dye's peak ten times its height it is that peak's colour overlap.
  std::vector<int> others(run.peaks.size(), 0);
  for (size_t i = 0; i < run.peaks.size(); ++i)
    if (run.peaks[i] == 3045) others[i] = 10000;
  const St_SizingQuality pulled = AssessSizingMatch(ladder, run.trace, 0, 6000, run.peaks, others, points, {});
  EXPECT_EQ(pulled.score, 100);
  // A disabled fragment's peak is explained where the fragment runs.
  ClSizeStandard withDisabled = ladder;
  const auto at = std::find(withDisabled.sizes.begin(), withDisabled.sizes.end(), 250.0f);
  withDisabled.flags[size_t(at - withDisabled.sizes.begin())] = 0;
  std::vector<St_Point> without;
  for (const St_Point& p : points)
    if (p.y != 2500) without.push_back(p);
  const St_SizingQuality disabled = AssessSizingMatch(withDisabled, run.trace, 0, 6000, run.peaks, others, without, {});
  EXPECT_EQ(disabled.score, 100);
}
