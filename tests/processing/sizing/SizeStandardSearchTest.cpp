// SizeStandardSearchTest.cpp: the whole size-standard match on synthetic standard-dye traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeStandardMatch.h"

namespace {

const std::vector<float> kSearchGs500 = {35,  50,  75,  100, 139, 150, 160, 200,
                                   250, 300, 340, 350, 400, 450, 490, 500};

ClSizeStandard MakeStandard(const std::vector<float>& sizes, int enabledCount = -1) {
  ClSizeStandard s;
  s.name = "GS500";
  s.sizes = sizes;
  for (size_t i = 0; i < sizes.size(); ++i)
    s.flags.push_back(enabledCount < 0 || int(i) < enabledCount ? 1 : 0);
  return s;
}

double SearchCurved(float size) { return 1500.0 + 14.0 * size - 0.006 * size * size; }

// Baseline with a little deterministic noise and one Gaussian peak (sigma 3.5) per size.
std::vector<int> MakeTrace(int length, const std::vector<double>& scans, int height = 1500) {
  std::vector<int> trace(length);
  uint32_t seed = 12345;
  for (int s = 0; s < length; ++s) {
    seed = seed * 1103515245u + 12345u;
    double v = 10 + double((seed >> 16) % 11) - 5;
    for (double c : scans) {
      const double d = s - c;
      if (std::fabs(d) < 30) v += height * std::exp(-d * d / (2 * 3.5 * 3.5));
    }
    trace[s] = static_cast<int>(v);
  }
  return trace;
}

}  // namespace

TEST(FindSizeStandardMatch, CleanLadderGivesOnePointPerSize) {
  std::vector<double> scans;
  for (float s : kSearchGs500) scans.push_back(SearchCurved(s));
  const std::vector<int> trace = MakeTrace(8000, scans);
  std::vector<int> positions;
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  ASSERT_TRUE(FindSizeStandardMatch(MakeStandard(kSearchGs500), trace, positions, 1000, 7800, points,
                                    score, raw, false, nullptr, nullptr));
  EXPECT_GE(score, 95);
  EXPECT_EQ(raw, uint16_t(score));
  EXPECT_EQ(positions.size(), kSearchGs500.size());
  ASSERT_EQ(points.size(), kSearchGs500.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].y, SizeToTenths(kSearchGs500[i]));
    EXPECT_NEAR(points[i].x, scans[i], 1.0) << kSearchGs500[i];
    if (i > 0) {
      EXPECT_GT(points[i].x, points[i - 1].x);
      EXPECT_GT(points[i].y, points[i - 1].y);
    }
  }
}

TEST(FindSizeStandardMatch, FailureCasesSetTheirScores) {
  std::vector<double> curved, sparse;
  for (float s : kSearchGs500) {
    curved.push_back(SearchCurved(s));
    sparse.push_back(1000.0 + 150.0 * (s - 35));  // 150 scans per bp
  }
  const struct {
    const char* name;
    ClSizeStandard standard;
    std::vector<int> trace;
    int end;
    int16_t score;
    uint16_t raw;
    bool pointsCleared;
  } rows[] = {
      // Nothing can be matched: the old scores must not survive.
      {"one enabled size", MakeStandard(kSearchGs500, 1), MakeTrace(8000, curved), 7800, 0, 0, true},
      {"no candidates", MakeStandard(kSearchGs500), MakeTrace(8000, {}), 7800, -1, 65535, false},
      // 16 candidates for 2 enabled sizes: more than five per size.
      {"too many candidates", MakeStandard(kSearchGs500, 2), MakeTrace(8000, curved), 7800, 0, 0, false},
      {"spacing out of range", MakeStandard(kSearchGs500), MakeTrace(72000, sparse), 71000, -1, 65535, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int> positions;
    std::vector<St_Point> points = {{1, 1}, {2, 2}};
    int16_t score = 97;
    uint16_t raw = 97;
    EXPECT_FALSE(FindSizeStandardMatch(r.standard, r.trace, positions, 500, r.end, points, score,
                                       raw, false, nullptr, nullptr));
    EXPECT_EQ(score, r.score);
    EXPECT_EQ(raw, r.raw);
    if (r.pointsCleared) {
      EXPECT_TRUE(points.empty());
    }
  }
}

TEST(FindSizeStandardMatch, PeakInASaturatedRangeIsLeftToTheExtension) {
  // The apex inside the range is no candidate, so the assignment misses 250 bp; the extension
  // step, which searches the trace itself, then finds it.
  std::vector<double> scans;
  for (float s : kSearchGs500) scans.push_back(SearchCurved(s));
  const std::vector<int> trace = MakeTrace(8000, scans);
  const int hidden = static_cast<int>(std::lround(SearchCurved(250)));
  const std::vector<St_Point> saturated = {{hidden - 3, hidden + 3}};
  std::vector<int> positions;
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  ASSERT_TRUE(FindSizeStandardMatch(MakeStandard(kSearchGs500), trace, positions, 1000, 7800, points,
                                    score, raw, false, &saturated, nullptr));
  for (int p : positions) EXPECT_NE(p, hidden);
  ASSERT_EQ(points.size(), kSearchGs500.size());
  EXPECT_EQ(points[8].y, 2500);
  EXPECT_NEAR(points[8].x, hidden, 1);
}

namespace {

const std::vector<float> kSearchIls600 = {60,  80,  100, 120, 140, 160, 180, 200, 225, 250, 275,
                                          300, 325, 350, 375, 400, 425, 450, 475, 500, 550, 600};

// A 3100 run's spacing (22.5 scans per bp at 60 bp, growing slowly; 60 bp at scan 1370).
double SearchRun3100(float size) { return 1370.0 + 22.5 * (size - 60) + 0.0025 * (size - 60) * (size - 60); }

// The primer front of a 3100 run's standard dye (scan, height): peaks 10 to 120 scans apart
// below 60 bp, up to three times as tall as the standard's; two of them (393 and 863) lie where
// 20 and 40 bp would, one 20 bp step apart.
const std::vector<std::pair<double, int>> kSearchFront = {
    {33, 3900}, {44, 3800}, {106, 1000}, {141, 1100}, {158, 1600}, {393, 2000}, {414, 2350},
    {504, 2270}, {518, 1730}, {631, 3650}, {665, 1070}, {863, 1500}, {885, 1350}, {900, 700}};

// MakeTrace with peaks of their own heights.
std::vector<int> MakeTraceOf(int length, const std::vector<std::pair<double, int>>& peaks) {
  std::vector<int> trace = MakeTrace(length, {});
  for (int s = 0; s < length; ++s)
    for (const auto& [c, height] : peaks) {
      const double d = s - c;
      if (std::fabs(d) < 30) trace[s] += static_cast<int>(height * std::exp(-d * d / (2 * 3.5 * 3.5)));
    }
  return trace;
}

}  // namespace

// Crafted standard-dye traces of ILS 600 as the 3100 runs show it. The match takes the
// standard's own peaks and no others: the primer front never starts it, and fragments past the
// end of the run stay unmatched instead of the assignment sliding down onto front peaks (once it
// labelled the two front peaks 60 and 80 bp, every later peak two sizes up, and scored 100). The
// score says what is missing through its fraction; a clean complete standard scores 100.
TEST(FindSizeStandardMatch, CraftedStandardDyeTraces) {
  const struct {
    const char* name;
    bool front;
    int length;                 // the run ends here
    std::vector<float> missing;  // fragments the trace lacks
    size_t points;
    int16_t score;
  } rows[] = {
      {"a primer front, then the complete standard", true, 14700, {}, 22, 100},
      {"the last fragment past the end of the run", true, 13400, {}, 21, 95},
      {"the last two fragments past the end of the run", true, 12400, {}, 20, 91},
      {"the same with 325 bp missing in the middle", true, 12400, {325}, 19, 86},
      {"a clean complete standard", false, 14700, {}, 22, 100},
  };
  ClSizeStandard standard = MakeStandard(kSearchIls600);
  standard.name = "ILS 600";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::pair<double, int>> peaks = r.front ? kSearchFront : std::vector<std::pair<double, int>>{};
    std::vector<float> expected;
    for (float size : kSearchIls600) {
      if (std::find(r.missing.begin(), r.missing.end(), size) != r.missing.end()) continue;
      if (SearchRun3100(size) >= r.length - 40) continue;
      expected.push_back(size);
      // ILS 600's 100, 200, 300, 400 and 500 bp fragments run about twice as tall.
      peaks.emplace_back(SearchRun3100(size), int(size) % 100 == 0 && size <= 500 ? 3000 : 1500);
    }
    ASSERT_EQ(expected.size(), r.points);
    const std::vector<int> trace = MakeTraceOf(r.length, peaks);
    std::vector<int> positions;
    std::vector<St_Point> points;
    int16_t score = 0;
    uint16_t raw = 0;
    EXPECT_TRUE(FindSizeStandardMatch(standard, trace, positions, 20, r.length, points, score, raw, false, nullptr,
                                      nullptr));
    EXPECT_EQ(score, r.score);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].y, SizeToTenths(expected[i]));
      EXPECT_NEAR(points[i].x, SearchRun3100(expected[i]), 1.0) << expected[i];
    }
  }
}
