// PullUpBleedTest.cpp: a run's bleed-through read at its clear peaks, and the verdict on a peak.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "processing/pullup/PullUpBleed.h"
#include "processing/signal/SyntheticTrace.h"

namespace {

using synthetic::AddPeaks;
using synthetic::Peak;

// Short synthetic traces, one row per dye, and hand-made numbers check how bleed-through is
// estimated and used. A peak's height above its flanks is read first, and the ratio of two such
// heights, target over source, follows from it. A separate check tells whether a source peak is
// clear of the other dyes. The fit and the verdict are fed plain ratios instead of traces, so a
// failure there does not involve the trace helpers.
constexpr int kRowScans = 400;

struct BleedRows {
  std::vector<std::vector<float>> values;
  // Points into the buffers of values, so values must not be resized once these are set, and a
  // copied BleedRows would still point at the original's rows.
  std::vector<const float*> pointers;

  explicit BleedRows(const std::vector<std::vector<Peak>>& dyes, float level = 0.0f) {
    values.assign(dyes.size(), std::vector<float>(kRowScans, level));
    for (size_t d = 0; d < dyes.size(); ++d) AddPeaks(values[d], dyes[d]);
    for (const auto& v : values) pointers.push_back(v.data());
  }
  // The view borrows the pointer array, so the BleedRows object has to outlive it.
  St_TraceRows View() const { return {pointers.data(), static_cast<int>(values.size()), kRowScans}; }
};

TEST(PullUpBleed, ExcessAboveTheLowerFlank) {
  struct Case {
    const char* name;
    std::vector<Peak> peaks;
    float level;
    int scan;
    float excess;
  };
  // In the second case the neighbour at 212 raises the right flank only; the excess stays 1000
  // because the lower flank counts. The last case asks for scan 400, one past the final index 399,
  // and gets zero.
  const Case cases[] = {
      {"a peak on a level", {{200, 2.0, 1000}}, 50.0f, 200, 1000.0f},
      {"a neighbour on one side does not lift it", {{200, 2.0, 1000}, {212, 2.0, 800}}, 50.0f, 200, 1000.0f},
      {"a scan on the level", {{200, 2.0, 1000}}, 50.0f, 300, 0.0f},
      {"near the start only the right flank", {{4, 2.0, 1000}}, 0.0f, 4, 1000.0f},
      {"outside the trace", {{200, 2.0, 1000}}, 50.0f, kRowScans, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BleedRows rows({c.peaks}, c.level);
    EXPECT_NEAR(PeakExcess(rows.values[0].data(), kRowScans, c.scan), c.excess, 1.0f);
  }
  EXPECT_EQ(FlankFloor(nullptr, kRowScans, 10), 0.0f);
}

TEST(PullUpBleed, RatioOfTheTargetsExcessToTheSources) {
  // Every row stands on a level of 20 that must cancel out: 60 / 2000 gives 0.03, while the raw
  // heights 80 / 2020 would give about 0.040 and miss the tolerance.
  const BleedRows rows({{{200, 2.0, 2000}}, {}, {{200, 2.0, 60}, {300, 6.0, 500}}}, 20.0f);
  EXPECT_NEAR(BleedRatio(rows.View(), 0, 200, 2, 200), 0.03f, 0.001f);
  EXPECT_NEAR(BleedRatio(rows.View(), 0, 200, 1, 200), 0.0f, 0.001f);
  // The source has nothing above its flanks at 300: no ratio can be read there.
  EXPECT_TRUE(std::isnan(BleedRatio(rows.View(), 0, 300, 2, 300)));
  // There are only dyes 0 to 2, so a target of 5 gives NaN rather than a ratio of zero, which
  // would read as no bleed.
  EXPECT_TRUE(std::isnan(BleedRatio(rows.View(), 0, 200, 5, 200)));
}

TEST(PullUpBleed, ASourcePeakIsClearWhenNoOtherDyeHasSignalOfItsOwnBesideIt) {
  struct Case {
    const char* name;
    int dye;
    std::vector<Peak> peaks;
    int scan;
    bool alone;
  };
  // The source is 2000 high, so 900 beside it is 0.45 and 700 is 0.35. For dye 2 the bound lies
  // between those two.
  const Case cases[] = {
      {"nothing beside it", 1, {}, 200, true},
      {"its bleed under it", 1, {{200, 2.0, 300}}, 200, true},
      {"another dye's peak at 0.45 of it, 10 scans off", 1, {{210, 2.0, 900}}, 200, false},
      {"the same 20 scans off", 1, {{220, 2.0, 900}}, 200, true},
      {"a dip of another dye", 1, {{200, 2.0, -900}}, 200, false},
      {"a co-migrating allele below the table's bound", 2, {{200, 2.0, 700}}, 200, true},
      {"one above it", 2, {{200, 2.0, 900}}, 200, false},
      {"too near the trace start to see its flanks", 1, {}, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<Peak>> dyes(3);
    dyes[0] = {{double(c.scan), 2.0, 2000}};
    dyes[c.dye] = c.peaks;
    const BleedRows rows(dyes);
    EXPECT_EQ(SourceStandsAlone(rows.View(), 0, c.scan), c.alone);
  }
  const BleedRows flat(std::vector<std::vector<Peak>>(3));
  EXPECT_FALSE(SourceStandsAlone(flat.View(), 0, 200));  // no peak at all
}

TEST(PullUpBleed, TheFitIsTheMedianAndTwoCoMigratingAllelesDoNotMoveIt) {
  // Sorted, the fourth of the seven ratios is 0.011, whereas their mean would be about 0.115. The
  // distances from 0.011 have a median of 0.001, which times 1.4826 is the expected spread.
  std::vector<float> ratios = {0.010f, 0.012f, 0.011f, 0.009f, 0.010f, 0.30f, 0.45f};
  const St_DyeBleed bleed = FitBleed(1, 3, ratios);
  EXPECT_EQ(bleed.source, 1);
  EXPECT_EQ(bleed.target, 3);
  EXPECT_EQ(bleed.count, 7);
  EXPECT_TRUE(bleed.Trusted());
  EXPECT_FLOAT_EQ(bleed.ratio, 0.011f);
  EXPECT_NEAR(bleed.spread, 1.4826f * 0.001f, 1e-5f);

  // With an even count the median is the mean of the two middle values, 0.02 and 0.03.
  std::vector<float> even = {0.04f, 0.01f, 0.03f, 0.02f};
  const St_DyeBleed four = FitBleed(0, 2, even);
  EXPECT_FLOAT_EQ(four.ratio, 0.025f);
  EXPECT_FALSE(four.Trusted());  // too few peaks

  std::vector<float> none;
  const St_DyeBleed empty = FitBleed(0, 2, none);
  EXPECT_EQ(empty.count, 0);
  EXPECT_FALSE(empty.Trusted());
}

TEST(PullUpBleed, VerdictBands) {
  struct Case {
    const char* name;
    float ratio, spread, peak;
    En_PullUpVerdict verdict;
  };
  // A bleed of 0.02 with a small spread has the floor margin 0.015; one of 0.2 has 0.09 (its
  // 15 % share); a wide spread sets its own.
  const Case cases[] = {
      {"at the bleed", 0.02f, 0.002f, 0.02f, En_PullUpVerdict::PullUp},
      {"below it", 0.02f, 0.002f, -0.01f, En_PullUpVerdict::PullUp},
      {"inside the margin", 0.02f, 0.002f, 0.034f, En_PullUpVerdict::PullUp},
      {"past the margin", 0.02f, 0.002f, 0.036f, En_PullUpVerdict::Possible},
      {"inside twice the margin", 0.02f, 0.002f, 0.049f, En_PullUpVerdict::Possible},
      {"past twice the margin", 0.02f, 0.002f, 0.051f, En_PullUpVerdict::OwnPeak},
      {"a co-migrating allele at 0.3", 0.02f, 0.002f, 0.30f, En_PullUpVerdict::OwnPeak},
      {"a strong bleed takes its share", 0.2f, 0.002f, 0.28f, En_PullUpVerdict::PullUp},
      {"and keeps what lies beyond", 0.2f, 0.002f, 0.30f, En_PullUpVerdict::Possible},
      {"a wide spread", 0.02f, 0.05f, 0.16f, En_PullUpVerdict::PullUp},
      {"a wide spread, beyond", 0.02f, 0.05f, 0.18f, En_PullUpVerdict::Possible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_DyeBleed bleed;
    // The count is held at kMinBleedPeaks so that only ratio and spread differ between cases.
    bleed.count = kMinBleedPeaks;
    bleed.ratio = c.ratio;
    bleed.spread = c.spread;
    // For a bleed of 0.02 the excess over it decides: 0.034 is 0.014 above and inside the 0.015
    // margin, 0.049 is 0.029 above and inside twice that, and 0.051 is beyond both. The low side
    // has no such limit, since -0.01 still counts as pull-up.
    EXPECT_EQ(JudgeByBleed(bleed, c.peak), c.verdict);
  }
}

}  // namespace
