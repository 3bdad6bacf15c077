// SizingQualityTest.cpp: the sizing quality on crafted standard-dye traces: a clean standard,
// one relabelled by a fragment or by a whole repeat of its pattern, another ladder's even steps
// under a list of other steps, a standard that runs past the end of the data, a match standing
// on the wrong peak or passing one over, and peaks that do not belong to the standard.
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

// The quality of points on a crafted run, with no pull-up list, the default curve and the
// given tallest other dye at each peak.
St_SizingQuality Assess(const ClSizeStandard& standard, const St_Run& r, const std::vector<int>& peaks,
                        const std::vector<int>& others, const std::vector<St_Point>& points,
                        const std::vector<const ClSizeStandard*>& library) {
  const St_SizingRun run{r.trace, 0, int(r.trace.size()), peaks, others};
  return AssessSizingMatch(standard, run, points, library);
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
  // The match stands on a peak 5 bp below the run's 200 bp fragment and leaves that one.
  const St_Run beside = MakeRun(kLadder, 6000, {static_cast<int>(std::lround(ScanOf(195)))});
  std::vector<float> besideSizes = kLadder;
  besideSizes[8] = 195;
  // The same pattern one repeat higher, as GS1200 LIZ over GS600 LIZ: every peak 100 bp up, and
  // the repeat's 100 to 140 bp marks on peaks below the run's 60 bp. Its 60 and 80 bp would lie
  // in the run where it shows no peak at all; the run's 250 bp has no place in it (350 bp).
  std::vector<float> repeat = {20, 30, 40, 60, 80, 100, 114, 120, 140};
  for (float size : kLadder) repeat.push_back(size + 100);
  repeat.erase(std::find(repeat.begin(), repeat.end(), 350.0f));
  repeat.insert(std::find(repeat.begin(), repeat.end(), 260.0f), 250.0f);
  const ClSizeStandard higher = Standard("Higher", repeat);
  const std::vector<float> low = {0, 14, 20, 40};
  std::vector<int> lowScans;
  for (float size : low) lowScans.push_back(static_cast<int>(std::lround(ScanOf(size))));
  const St_Run repeated = MakeRun(kLadder, 6000, lowScans);
  std::vector<float> repeatScans = low, repeatLabels = {100, 114, 120, 140};
  for (float size : kLadder)
    if (size != 250) {
      repeatScans.push_back(size);
      repeatLabels.push_back(size + 100);
    }
  const struct {
    const char* name;
    const ClSizeStandard* standard;
    const St_Run* run;
    std::vector<St_Point> points;
    std::vector<const ClSizeStandard*> library;
    int lowest, highest;  // the score expected
    std::string remark;
  } rows[] = {
      {"a clean complete standard", &ladder, &full, Labelled(kLadder, kLadder), {}, 100, 100, ""},
      {"labels one fragment up", &ladder, &full, Labelled(kLadder, up), {}, 0, 80,
       "labels one fragment down fit better; 60 bp not matched"},
      {"the last fragment past the end of the data", &pastEnd, &shortRun, Labelled(kLadder, kLadder), {}, 100, 100,
       ""},
      {"a fragment missing inside the run", &ladder, &missing, Labelled(gapped, gapped), {}, 94, 94,
       "160 bp not matched"},
      {"a fragment passed over where the run shows its peak", &ladder, &full, Labelled(gapped, gapped), {}, 80, 80,
       "160 bp not matched; a peak unmatched where 160 bp should lie"},
      {"a fragment on a peak beside its own", &ladder, &beside, Labelled(besideSizes, kLadder), {}, 80, 80,
       "200 bp nearer the curve at another peak"},
      {"a whole repeat higher, nothing to rival it", &higher, &repeated, Labelled(repeatScans, repeatLabels), {}, 80,
       80, "60, 80, 250 bp not matched; labels may start too high (no peak at 60, 80 bp); 1 extra peak"},
      {"a whole repeat higher, the run's own ladder in the library", &higher, &repeated,
       Labelled(repeatScans, repeatLabels), {&ladder}, 0, 80, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const St_SizingQuality q = Assess(*r.standard, *r.run, r.run->peaks, {}, r.points, r.library);
    EXPECT_GE(q.score, r.lowest);
    EXPECT_LE(q.score, r.highest);
    const std::string remark = SizingQualityRemark(q);
    EXPECT_EQ(remark.substr(0, r.remark.size()), r.remark) << remark;
    // Only a match its own measures find sound can be vouched for by its plate.
    if (q.score <= 80) {
      EXPECT_FALSE(q.vouchable) << remark;
    }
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
      Assess(other, run, positions, {}, points, {&ladder, &other});
  EXPECT_LT(held.score, 85) << SizingQualityRemark(held);
  EXPECT_EQ(SizingQualityRemark(held).rfind("Twenty fits these peaks better", 0), 0u) << SizingQualityRemark(held);
  // The run's own ladder, also under another name, is the same answer.
  const ClSizeStandard renamed = Standard("Twenty again", twenty);
  const St_SizingQuality own = Assess(ladder, run, run.peaks, {}, Labelled(twenty, twenty), {&ladder, &other, &renamed});
  EXPECT_EQ(own.score, 100);
  EXPECT_EQ(own.rival, "");
}

TEST(SizingQuality, PeaksThatAreNotTheStandardsOwn) {
  const ClSizeStandard ladder = Standard("Ladder", kLadder);
  // An extra peak between 180 and 200 bp (scan 3045), and one in the primer front (45 bp).
  const St_Run run = MakeRun(kLadder, 6000, {3045, static_cast<int>(ScanOf(45))});
  const std::vector<St_Point> points = Labelled(kLadder, kLadder);
  const St_SizingQuality plain = Assess(ladder, run, run.peaks, {}, points, {});
  EXPECT_EQ(plain.clear - plain.explained, 1) << "the primer front's peak does not count";
  EXPECT_EQ(plain.score, 95);
  EXPECT_EQ(SizingQualityRemark(plain), "1 extra peak in the standard dye");
  // Eleven peaks no standard explains, as tall as the standard's own: they cannot tell one
  // labelling from another. The same sizes from 100 bp, and under another name, are the same
  // answer and never a rival. Alone the run keeps the share of the peaks it explains; its plate
  // can vouch for it.
  std::vector<int> scans;
  for (double bp : {95.0, 131.0, 147.0, 171.0, 187.0, 207.0, 233.0, 267.0, 275.0, 291.0, 332.0})
    scans.push_back(static_cast<int>(std::lround(ScanOf(bp))));
  const St_Run crowded = MakeRun(kLadder, 6000, scans);
  const ClSizeStandard fromHundred = Standard("Ladder (100-340)", {100, 114, 120, 140, 160, 180, 200, 214, 220, 240,
                                                                   250, 260, 280, 300, 314, 320, 340});
  const ClSizeStandard renamed = Standard("Ladder again", kLadder);
  const St_SizingQuality many =
      Assess(ladder, crowded, crowded.peaks, {}, points, {&ladder, &fromHundred, &renamed});
  EXPECT_EQ(many.score, 63);
  EXPECT_EQ(many.rival, "");
  EXPECT_EQ(SizingQualityRemark(many), "11 extra peaks in the standard dye");
  EXPECT_TRUE(many.vouchable);
  EXPECT_EQ(many.vouchedScore, 90);
  const St_SizingQuality shorter = Assess(fromHundred, crowded, crowded.peaks, {}, Labelled(
      std::vector<float>(kLadder.begin() + 2, kLadder.end()), std::vector<float>(kLadder.begin() + 2, kLadder.end())),
      {&ladder, &fromHundred, &renamed});
  EXPECT_EQ(shorter.rival, "") << SizingQualityRemark(shorter);
  // Under another dye's peak ten times its height it is that peak's colour overlap.
  std::vector<int> others(run.peaks.size(), 0);
  for (size_t i = 0; i < run.peaks.size(); ++i)
    if (run.peaks[i] == 3045) others[i] = 10000;
  const St_SizingQuality pulled = Assess(ladder, run, run.peaks, others, points, {});
  EXPECT_EQ(pulled.score, 100);
  // A disabled fragment's peak is explained where the fragment runs.
  ClSizeStandard withDisabled = ladder;
  const auto at = std::find(withDisabled.sizes.begin(), withDisabled.sizes.end(), 250.0f);
  withDisabled.flags[size_t(at - withDisabled.sizes.begin())] = 0;
  std::vector<St_Point> without;
  for (const St_Point& p : points)
    if (p.y != 2500) without.push_back(p);
  const St_SizingQuality disabled = Assess(withDisabled, run, run.peaks, others, without, {});
  EXPECT_EQ(disabled.score, 100);
}
