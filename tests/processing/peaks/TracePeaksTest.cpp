// TracePeaksTest.cpp - detection with an expected count, scores, bounds, area, merging and bin assignment.
#include "processing/peaks/TracePeaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "processing/signal/SyntheticTrace.h"
#include "testsupport/TestSupport.h"

namespace {

using synthetic::Tri;
using synthetic::Triangles;

// The conversion cuts towards zero, so 99.9 becomes 99. The synthetic traces are built as floats,
// while the functions under test take whole numbers.
std::vector<int> Truncated(const std::vector<float>& v)
{
  return std::vector<int>(v.begin(), v.end());
}

// The 16 fragments of a 35-500 bp ladder.
const float TraceLadder[] = {35, 50, 75, 100, 139, 150, 160, 200, 250, 300, 340, 350, 400, 450, 490, 500};

TEST(DetectTracePeaks, FindsTheLadderBehindAGiantPrimerPeak)
{
  const int n = 9000;
  std::vector<synthetic::Peak> peaks = {{1400, 12.0, 30000}}; // primer peak
  std::vector<int> expected;
  for (float bp : TraceLadder) {
    // The ladder runs from scan 2237.5 at 35 bp to 8050 at 500 bp, inside the 9000 points and well
    // behind the primer peak at 1400. lround takes the half away from zero, so the first expected
    // scan is 2238.
    const double scan = 1800 + 12.5 * bp;
    peaks.push_back({scan, 2.5, 900.0 + 3 * bp});
    expected.push_back(static_cast<int>(std::lround(scan)));
  }
  std::vector<float> trace(n, 20.0f);
  synthetic::AddPeaks(trace, peaks);
  synthetic::AddNoise(trace, 4.0, 17);
  std::vector<int> positions, heights;
  // Only the 16 ladder fragments are expected, although the trace holds 17 peaks: the primer peak
  // has to be gone from the result.
  ASSERT_TRUE(DetectTracePeaks(Truncated(trace), 0, n, positions, heights, 16, nullptr));
  // Has to stop the test on a wrong count, because the loop below indexes positions by the
  // expected list.
  ASSERT_EQ(expected.size(), positions.size()) << ::testing::PrintToString(positions);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], positions[i], 2) << TraceLadder[i];
}

TEST(DetectTracePeaks, Cases)
{
  // Flat, noise-free traces of 12,000 points with triangular peaks, off the 1000-point segment
  // edges of the reference height (apexes on an edge belong to no segment).
  std::vector<Tri> regular;
  // Seven apexes of equal height, 3100 to 9100, which matches the expected count of 7 in the first
  // rows.
  for (int a = 3100; a <= 9100; a += 1000)
    regular.push_back({a, 1000, 5});
  // Adds to a copy, so the extra peaks of one row never reach the next.
  auto with = [&](std::vector<Tri> extra) {
    std::vector<Tri> all = regular;
    all.insert(all.end(), extra.begin(), extra.end());
    return Triangles(12000, all);
  };
  // Covers the apexes at 2000, 2100 and 2200. The rows hold a pointer to this list, so it must
  // outlive them.
  const std::vector<std::pair<int, int>> aroundTall = {{1900, 2300}};
  struct Row {
    const char* name;
    std::vector<int> trace;
    int expectedCount;
    const std::vector<std::pair<int, int>>* exclusions;
    bool result;
    std::vector<int> positions;
  };
  // With regular peaks of 1000 the height filter cuts above 1000 / 0.15, about 6667, so a giant of
  // 20000 goes in each row that has one. Its forerunner at 1200 goes only when the giant lies
  // early and the expected count is positive. Result and positions are separate outcomes: a single
  // apex returns false but is still listed.
  const Row rows[] = {
    {"regular peaks", with({}), 7, nullptr, true, {3100, 4100, 5100, 6100, 7100, 8100, 9100}},
    {"an early giant goes with everything before it", with({{1200, 1000, 5}, {1500, 20000, 20}}), 7, nullptr, true,
     {3100, 4100, 5100, 6100, 7100, 8100, 9100}},
    // The giant then falls to the height filter (above the central reference / 0.15) alone.
    {"expected count 0 never drops the giant's forerunners", with({{1200, 1000, 5}, {1500, 20000, 20}}), 0, nullptr,
     true, {1200, 3100, 4100, 5100, 6100, 7100, 8100, 9100}},
    {"a negative expected count counts as 0", with({{1200, 1000, 5}, {1500, 20000, 20}}), -5, nullptr, true,
     {1200, 3100, 4100, 5100, 6100, 7100, 8100, 9100}},
    {"giant outside scans 1000 .. 2000 stays for the height filter", with({{2500, 1000, 5}, {2800, 20000, 20}}), 7,
     nullptr, true, {2500, 3100, 4100, 5100, 6100, 7100, 8100, 9100}},
    {"pair 10 apart, 100 and 60, merges",
     Triangles(12000, {{3000, 100, 4}, {3010, 60, 4}, {4000, 100, 4}, {5000, 100, 4}, {6000, 100, 4}}), 4, nullptr,
     true, {3000, 4000, 5000, 6000}},
    {"pair 10 apart, 100 and 50, stays apart",
     Triangles(12000, {{3000, 100, 4}, {3010, 50, 4}, {4000, 100, 4}, {5000, 100, 4}, {6000, 100, 4}}), 4, nullptr,
     true, {3000, 3010, 4000, 5000, 6000}},
    {"excluded apexes set no threshold: two low peaks are found",
     Triangles(12000, {{2000, 1000, 5}, {2100, 1000, 5}, {2200, 1000, 5}, {5000, 25, 4}, {7000, 25, 4}}), 2,
     &aroundTall, true, {5000, 7000}},
    {"only excluded apexes", Triangles(12000, {{2000, 1000, 5}, {2100, 1000, 5}, {2200, 1000, 5}}), 3, &aroundTall,
     false, {}},
    {"one apex", Triangles(12000, {{5000, 1000, 5}}), 1, nullptr, false, {5000}},
    {"a flat trace", std::vector<int>(500, 40), 5, nullptr, false, {}},
    {"an empty trace", {}, 5, nullptr, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both lists start with a stale entry, so a call that finds nothing passes only if it clears
    // positions as well.
    std::vector<int> positions = {1}, heights = {1};
    EXPECT_EQ(r.result, DetectTracePeaks(r.trace, 0, static_cast<int>(r.trace.size()), positions, heights,
                                         r.expectedCount, r.exclusions));
    EXPECT_EQ(r.positions, positions);
  }
}

TEST(ComputePeakScores, Cases)
{
  std::vector<float> noisy(3000, 100.0f);
  synthetic::AddPeaks(noisy, {{1000, 2.5, 300}, {2000, 2.5, 20000}});
  synthetic::AddNoise(noisy, 5.0, 23);
  const std::vector<int> trace = Truncated(noisy);

  // The three peaks stand for three outcomes: position 3 is too near the start to be scored, 1000
  // rises modestly over the noise, and 2000 is high enough to reach the cap of 500.
  std::vector<float> scores(3, -1.0f), probabilities;
  ComputePeakScores(trace, 0, 3000, {3, 1000, 2000}, scores, probabilities, {}, {});
  ASSERT_EQ(3u, probabilities.size());
  EXPECT_EQ(1.0f, scores[0]) << "within 5 of the trace start";
  EXPECT_EQ(0.0f, probabilities[0]);
  EXPECT_GT(scores[1], 1.0f) << "a small peak over the noise";
  EXPECT_LT(scores[1], 500.0f);
  EXPECT_EQ(500.0f, scores[2]) << "capped";
  EXPECT_NEAR(1.0f, probabilities[2], 1e-6f);

  // Values that no scoring would leave by accident: clearing or zero-filling the lists for an
  // empty set of peaks would show up here.
  std::vector<float> none = {7.0f}, noneProbabilities = {3.0f};
  ComputePeakScores(trace, 0, 3000, {}, none, noneProbabilities, {}, {});
  EXPECT_EQ(std::vector<float>{7.0f}, none) << "no peaks: untouched";
  EXPECT_EQ(std::vector<float>{3.0f}, noneProbabilities);

  // A level trace gives no noise maximum to compare with, so both peaks get the neutral score of 1
  // instead of a division by missing noise.
  std::vector<float> flatScores(2, 0.0f);
  ComputePeakScores(std::vector<int>(100, 40), 0, 100, {30, 60}, flatScores, probabilities, {}, {});
  EXPECT_EQ((std::vector<float>{1.0f, 1.0f}), flatScores) << "no local maximum at all";
}

TEST(ComputePeakScores, APeakScoresTheSameInAnyOrderOfThePositions)
{
  // Small peaks over noise, so every score comes from its own noise window; the windows of
  // neighbours overlap, and jump back or far ahead when the order is shuffled.
  std::vector<float> noisy(6000, 100.0f);
  synthetic::AddPeaks(noisy, {{800, 2.5, 60}, {1100, 2.5, 90}, {1500, 2.5, 40}, {2600, 2.5, 120}, {4000, 2.5, 70},
                              {4300, 2.5, 50}});
  synthetic::AddNoise(noisy, 5.0, 7);
  const std::vector<int> trace = Truncated(noisy);
  const std::vector<int> ascending = {800, 1100, 1500, 2600, 4000, 4300};
  std::vector<float> want, wantProbabilities;
  // The output lists may come in empty; the call sizes them to the number of positions.
  ComputePeakScores(trace, 0, 6000, ascending, want, wantProbabilities, {}, {});
  const std::vector<std::vector<int>> orders = {
      {4300, 4000, 2600, 1500, 1100, 800}, {1500, 800, 4300, 1100, 4000, 2600}, {1100, 800, 2600, 1500, 4300, 4000}};
  for (const std::vector<int>& order : orders) {
    std::vector<float> scores, probabilities;
    ComputePeakScores(trace, 0, 6000, order, scores, probabilities, {}, {});
    ASSERT_EQ(scores.size(), order.size());
    for (size_t k = 0; k < order.size(); ++k) {
      // Finds the reference score of the same scan. Each order is a permutation of the ascending
      // list, so the search always hits and the index stays in range.
      const size_t at = static_cast<size_t>(std::find(ascending.begin(), ascending.end(), order[k]) - ascending.begin());
      SCOPED_TRACE(order[k]);
      // Compared without tolerance: a score must not pick up even a rounding difference from the
      // windows visited before it.
      EXPECT_EQ(scores[k], want[at]);
      EXPECT_EQ(probabilities[k], wantProbabilities[at]);
    }
  }
}

// The scan the scores are measured against, step by step: a top above both neighbours moves
// 3 on, a top level with its right neighbour before a fall 4 on, anything else 1.
std::vector<std::pair<int, int>> PlainNoiseMaxima(const std::vector<int>& t, int start, int end)
{
  const int n = static_cast<int>(t.size());
  // The end is clamped to the last index. For 300 points and the range 0 to 300, hi is 299 and the
  // scan visits 2 to 296, so reading two points ahead stays inside the trace.
  const int lo = std::max(0, start), hi = std::min(n - 1, end);
  std::vector<std::pair<int, int>> found;
  for (int i = lo + 2; i < hi - 2;) {
    const int v = t[i];
    if (v > t[i - 1] && v > t[i + 1]) {
      // The spike is the sum of the drops to both sides: 1, 5, 2 gives 4 + 3 = 7.
      found.push_back({i, (v - t[i - 1]) + (v - t[i + 1])});
      i += 3;
    } else if (v > t[i - 1] && v >= t[i + 1] && t[i + 1] > t[i + 2]) {
      // Here the right neighbour equals the top, since the first branch has failed, so the right
      // drop is taken one point further on: 1, 5, 5, 2 also gives 4 + 3 = 7.
      found.push_back({i, (v - t[i - 1]) + (v - t[i + 2])});
      i += 4;
    } else {
      ++i;
    }
  }
  // A second pass only for a range without tops. It reaches one point nearer to each edge, to lo +
  // 1 and hi - 2, and only those two can add something: a strict top between them would have been
  // found above.
  if (found.empty())
    for (int i = lo + 1; i < hi - 1; ++i)
      if (t[i] > t[i - 1] && t[i] > t[i + 1])
        found.push_back({i, std::abs(t[i] - t[i - 1]) + std::abs(t[i] - t[i + 1])});
  return found;
}

TEST(FindNoiseMaxima, WalksTheTopsAsTheScanDoes)
{
  // Few distinct values give flat tops and ties at every offset, also across the 64-scan
  // blocks of the scan.
  std::uint32_t seed = 99;
  auto next = [&seed] { return static_cast<int>(testsupport::NextRandom(seed) >> 16); };
  struct Case {
    int points, start, end, spread;
  };
  // The lengths and ranges aim at the edges: 129 and 66 points end just past a multiple of 64, -5
  // to 2000 must be clamped on both sides, 8 and 5 points leave the main scan three positions and
  // none, and 150 to 100 is a reversed range that yields nothing.
  const std::vector<Case> cases = {{300, 0, 300, 3},   {300, 0, 300, 2},   {1000, 17, 900, 4}, {129, 0, 129, 2},
                                   {700, -5, 2000, 60}, {66, 0, 66, 3},     {8, 0, 8, 3},       {5, 0, 5, 3},
                                   {200, 150, 100, 3}};
  for (const Case& c : cases)
    for (int round = 0; round < 20; ++round) {
      std::vector<int> trace(static_cast<std::size_t>(c.points));
      for (int& v : trace)
        v = next() % c.spread;
      St_NoiseMaxima maxima;
      FindNoiseMaxima(trace, c.start, c.end, maxima);
      std::vector<std::pair<int, int>> found;
      // Positions and spikes are parallel lists. Pairing them lets one comparison check the scans,
      // their spikes and their order.
      for (std::size_t i = 0; i < maxima.positions.size(); ++i)
        found.push_back({maxima.positions[i], maxima.spikes[i]});
      SCOPED_TRACE(::testing::Message() << c.points << " points [" << c.start << ", " << c.end << "] round " << round);
      ASSERT_EQ(PlainNoiseMaxima(trace, c.start, c.end), found);
    }
}

TEST(ComputePeakScores, FoundMaximaScoreAsTheWholeCall)
{
  std::vector<float> noisy(5000, 100.0f);
  synthetic::AddPeaks(noisy, {{700, 2.5, 60}, {1200, 2.5, 400}, {3100, 2.5, 90}});
  synthetic::AddNoise(noisy, 5.0, 11);
  const std::vector<int> trace = Truncated(noisy);
  St_NoiseMaxima maxima;
  // Found once and reused for each list below. The range must be the one given to the whole call,
  // 100 to 4900, because the second overload takes no range of its own.
  FindNoiseMaxima(trace, 100, 4900, maxima);
  // Lists of other lengths in between: the global noise depends on the count.
  for (const std::vector<int>& positions : std::vector<std::vector<int>>{{700}, {700, 1200, 3100}, {1200}, {3100, 700}}) {
    std::vector<float> want, wantProbabilities, scores, probabilities;
    ComputePeakScores(trace, 100, 4900, positions, want, wantProbabilities, {}, {});
    ComputePeakScores(trace, maxima, positions, scores, probabilities);
    EXPECT_EQ(want, scores);
    EXPECT_EQ(wantProbabilities, probabilities);
  }
}

TEST(FindPeakBounds, Cases)
{
  struct Row {
    const char* name;
    std::vector<int> trace;
    std::vector<int> positions;
    int minDistance, maxDistance;
    std::vector<int> starts, ends;
  };
  // For the isolated triangle the slope is measured from the neighbour at 51, of height 90. It is
  // 80 / 10 = 8 at 41, 90 / 11 = 8.2 at 40 and 90 / 12 = 7.5 at 39, so the left foot at 40 wins.
  // Between the apexes 50 and 54 the nearest allowed end is 53 but the limit is 51, which gives
  // the midpoint 52.
  const Row rows[] = {
    {"isolated triangle: the feet", Triangles(100, {{50, 100, 10}}), {50}, 3, 30, {40}, {60}},
    // Between the two apexes the limits leave no room: the midpoints. Outside, the steepest
    // descent from the apex neighbour (153 at 51, 151 at 53) lies at 44 and 60.
    {"neighbours closer than twice the minimum distance", Triangles(100, {{50, 100, 10}, {54, 90, 10}}), {50, 54}, 3,
     30, {44, 52}, {52, 60}},
    {"no descent at all: minimum distance", std::vector<int>(100, 5), {50}, 3, 30, {47}, {53}},
    // The end is then the midpoint of 62 and the last index 59, one past the trace.
    {"apex at the last point", Triangles(60, {{59, 100, 10}}), {59}, 3, 30, {49}, {60}},
    {"a position past the trace end gets no bounds", Triangles(60, {{30, 100, 10}}), {30, 75}, 3, 30, {20, 0},
     {40, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int> starts, ends;
    FindPeakBounds(r.trace, 0, 0, r.positions, starts, ends, r.minDistance, r.maxDistance);
    EXPECT_EQ(r.starts, starts);
    EXPECT_EQ(r.ends, ends);
  }
}

// The bounds found one slope at a time: the first steepest from the apex outwards.
void PlainPeakBounds(const std::vector<int>& t, const std::vector<int>& positions, std::vector<int>& starts,
                     std::vector<int>& ends, int minDistance, int maxDistance)
{
  const int n = static_cast<int>(t.size());
  const int count = static_cast<int>(positions.size());
  starts.assign(positions.size(), 0);
  ends.assign(positions.size(), 0);
  // Walks from the candidate nearest the apex outwards and keeps the fallback if no point lies
  // below the given apex height.
  auto steepest = [&](int apex, int from, int to, int dir, int offset, int fallback) {
    int best = fallback;
    float bestSlope = 0.0f;
    for (int j = from; dir < 0 ? j >= to : j <= to; j += dir) {
      const float slope = static_cast<float>(apex - t[j]) / static_cast<float>(dir < 0 ? offset - j : j - offset);
      // Strictly greater, so of equal slopes the one nearest the apex stays.
      if (slope > bestSlope) {
        bestSlope = slope;
        best = j;
      }
    }
    return best;
  };
  for (int k = 0; k < count; ++k) {
    const int p = positions[k];
    // Only the first peak is limited by maxDistance on the left; a later one may reach back to
    // minDistance past the previous apex, however far away that is. Reading k - 1 as the left
    // neighbour requires ascending positions.
    const int leftLimit = k == 0 ? std::max(0, p - maxDistance) : std::max(0, positions[k - 1] + minDistance);
    const int rightLimit = k == count - 1 ? std::min(p + maxDistance, n - 1)
                                          : std::min(positions[k + 1] - minDistance, p + maxDistance);
    const int a = p - minDistance, b = p + minDistance;
    // The height comes from the point on the far side of the apex, clamped for an apex at the
    // trace end, and the distance is counted from that side too. That keeps the divisor at least
    // minDistance + 1. Without room between limit and nearest candidate, the midpoint is taken.
    starts[k] = leftLimit < a ? steepest(t[std::min(p + 1, n - 1)], a, leftLimit, -1, p + 1, a) : (leftLimit + a) / 2;
    // The walk stops one short of the right limit, while on the left the limit itself is still a
    // candidate.
    ends[k] = b < rightLimit ? steepest(t[std::clamp(p - 1, 0, n - 1)], b, rightLimit - 1, +1, p - 1, b)
                             : (b + rightLimit) / 2;
  }
}

TEST(FindPeakBounds, PicksTheFirstSteepestAsTheSlopeBySlopeWalk)
{
  // Walks in equal steps make equal slopes at many distances; the windows reach from 1 to 90
  // scans.
  std::uint32_t seed = 3;
  auto next = [&seed] { return static_cast<int>(testsupport::NextRandom(seed) >> 16); };
  struct Case {
    int points, peaks, levels, minDistance, maxDistance;
  };
  for (const Case& c : std::vector<Case>{{400, 6, 3, 3, 30}, {400, 12, 4, 3, 30}, {300, 3, 5, 1, 90}, {120, 2, 2, 2, 70},
                                        {60, 1, 6, 3, 30}})
    for (int round = 0; round < 20; ++round) {
      std::vector<int> trace(static_cast<std::size_t>(c.points));
      int level = 1000;
      for (int& v : trace) {
        // With 3 levels a step is -100, 0 or 100. An even number leans downwards: 4 levels give
        // -200 to 100. Coarse steps make the equal slopes this test is after.
        level += (next() % c.levels - c.levels / 2) * 100;
        v = level;
      }
      std::vector<int> positions;
      for (int k = 0; k < c.peaks; ++k)
        positions.push_back(5 + next() % (c.points - 10));
      std::sort(positions.begin(), positions.end());
      // Drawn positions may coincide. A double would be lifted twice below and would be its own
      // neighbour in the bounds, so a round can have fewer peaks than asked for.
      positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
      // No step of the walk exceeds 300, so a lift of 500 puts each position above its neighbours
      // unless they are lifted too.
      for (int p : positions)
        trace[static_cast<std::size_t>(p)] += 500;
      std::vector<int> wantStarts, wantEnds, starts, ends;
      PlainPeakBounds(trace, positions, wantStarts, wantEnds, c.minDistance, c.maxDistance);
      FindPeakBounds(trace, 0, c.points, positions, starts, ends, c.minDistance, c.maxDistance);
      SCOPED_TRACE(::testing::Message() << c.points << " points, round " << round);
      EXPECT_EQ(wantStarts, starts);
      EXPECT_EQ(wantEnds, ends);
    }
}

TEST(FindPeakFlankBounds, Cases)
{
  // Left of the apex at 50 on the floor: a one-point bump at 38, or a rise that goes on.
  std::vector<int> bump = Triangles(100, {{50, 100, 10}});
  bump[38] = 3;
  std::vector<int> rise = bump;
  // Together with the 3 at 38 this makes 3, 6, 9 going outwards, so the walk has to stop at 39,
  // the last floor point before the rise.
  rise[37] = 6;
  rise[36] = 9;
  // A shoulder of 95 at 44, higher than the point two left of the apex (80 at 48): the bound is
  // the steepest descent between 48 and the shoulder (46: (100 - 60) / 5).
  std::vector<int> shoulder = Triangles(100, {{50, 100, 10}});
  // Heights for scans 40 to 49. By the measure above, 48 gives 20 / 3 = 6.7, 47 gives 30 / 4 = 7.5
  // and 46 gives 40 / 5 = 8, so 46 is the steepest point before the shoulder.
  const int left[] = {0, 10, 40, 85, 95, 80, 60, 70, 80, 90};
  std::copy(std::begin(left), std::end(left), shoulder.begin() + 40);
  struct Row {
    const char* name;
    std::vector<int> trace;
    std::vector<int> positions;
    std::vector<int> starts, ends;
  };
  const Row rows[] = {
    {"isolated triangle: walks the flat floor to the 24-scan limits", Triangles(100, {{50, 100, 10}}), {50}, {26},
     {74}},
    {"a one-point bump is stepped over", bump, {50}, {26}, {74}},
    {"a rise that goes on stops the walk", rise, {50}, {39}, {74}},
    {"a shoulder above 70 % stops the bound before it", shoulder, {50}, {46}, {74}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int> starts, ends;
    FindPeakFlankBounds(r.trace, r.positions, starts, ends);
    EXPECT_EQ(r.starts, starts);
    EXPECT_EQ(r.ends, ends);
  }
}

TEST(ComputePeakArea, TrapezoidsAboveTheLevel)
{
  // Triangle of height 100 over 40 .. 60: area 1000 above 0.
  const std::vector<int> t = Triangles(100, {{50, 100, 10}});
  struct Row {
    const char* name;
    int start, end;
    float fraction, area;
  };
  // The level decides where the peak is cut, but the area counts down to 0. At level 20 the cut is
  // at 42 and 58: 1000 less two feet of 20 leaves 960, and each side adds (10 + 20) / 4 = 7.5. At
  // level 25 the crossing is at 42.5, so each slice is (25 + 30) / 2 over half a point, 13.75.
  const Row rows[] = {
    // Level 20 lies on points 42 and 58: the slices fall back to a quarter of the pair sums.
    {"level on a point", 30, 70, 0.2f, 960.0f + 2 * 7.5f},
    // Level 25 crosses between 42 (20) and 43 (30): partial slices of 13.75 each.
    {"level between points", 30, 70, 0.25f, 910.0f + 2 * 13.75f},
    // Level 20 below both 40 and 50 at the bounds: no crossing, a quarter of the pair sums.
    {"bounds inside the peak", 45, 55, 0.2f, 750.0f + 2 * (40 + 50) * 0.25f},
    {"bounds past the trace ends are clamped", -20, 200, 0.2f, 960.0f + 2 * 7.5f},
  };
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(r.area, ComputePeakArea(t, 50, r.start, r.end, r.fraction)) << r.name;
}

TEST(MergeNearbyPeaks, Cases)
{
  struct Row {
    const char* name;
    std::vector<int> positions, heights;
    int distance;
    std::vector<int> keptPositions;
  };
  // The distance is inclusive: 100 and 108 merge at 8, 100 and 109 do not. In the chain both 104
  // and 108 lie within 8 of the higher peak at 100, so it alone remains.
  const Row rows[] = {
    {"the higher stays", {100, 105}, {10, 12}, 8, {105}},
    {"equal heights: the later stays", {100, 105}, {10, 10}, 8, {105}},
    {"exactly the distance apart", {100, 108}, {10, 5}, 8, {100}},
    {"one more apart", {100, 109}, {10, 5}, 8, {100, 109}},
    {"a chain within reach", {100, 104, 108}, {10, 5, 7}, 8, {100}},
    {"empty", {}, {}, 8, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The merge edits both lists in place, so it works on copies of the row.
    std::vector<int> positions = r.positions, heights = r.heights;
    MergeNearbyPeaks(positions, heights, r.distance);
    EXPECT_EQ(r.keptPositions, positions);
    EXPECT_EQ(positions.size(), heights.size());
  }
}

TEST(FindBinForPeak, Cases)
{
  struct Bin {
    const char* label;
    float size, left, right;
  };
  struct Row {
    const char* name;
    std::vector<Bin> bins;
    float peakSize;
    int quality;
    const char* allele;
    std::vector<std::uint16_t> reasons;
    float difference;
  };
  // A bin reaches from size - left to size + right, so 100 with 0.5 on both sides covers 99.5 to
  // 100.5. The difference is a distance without sign, taken from the unrounded size: 100.5 against
  // 100.8 gives 0.3, and 100.05 against 99 gives 1.05 although the lookup rounds to 100.0. Without
  // a bin it is -1.
  const Row rows[] = {
    {"no bins", {}, 100.0f, PeakUndetermined, "", {ReasonOutOfBin}, -1.0f},
    {"one bin", {{"10", 100.0f, 0.5f, 0.5f}, {"11", 104.0f, 0.5f, 0.5f}}, 100.3f, PeakPass, "10", {}, 0.3f},
    {"outside every bin", {{"10", 100.0f, 0.5f, 0.5f}}, 100.6f, PeakUndetermined, "", {ReasonOutOfBin}, -1.0f},
    {"overlapping bins: the nearer", {{"10", 100.0f, 1.0f, 1.0f}, {"10.2", 100.8f, 1.0f, 1.0f}}, 100.5f, PeakCheck,
     "10.2", {ReasonBinConflict}, 0.3f},
    {"100.05 rounds to 100.0 and lies in a bin ending at 100.05", {{"X", 99.0f, 0.5f, 1.05f}}, 100.05f, PeakPass, "X",
     {}, 1.05f},
    {"100.15 rounds to 100.2, past 100.1", {{"X", 99.0f, 0.5f, 1.1f}}, 100.15f, PeakUndetermined, "",
     {ReasonOutOfBin}, -1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClLocus marker("M", 0, 1);
    for (const Bin& b : r.bins) {
      St_Allele* bin = marker.AddNew();
      std::strncpy(bin->Label, b.label, sizeof(bin->Label) - 1);
      bin->Size = b.size;
      bin->Left_Binning = b.left;
      bin->Right_Binning = b.right;
    }
    St_AllelePeak peak;
    peak.Size = r.peakSize;
    // A name from an earlier assignment, which has to be replaced, or emptied when no bin fits.
    peak.SetAlleleName("old");
    EXPECT_EQ(r.quality, FindBinForPeak(peak, marker));
    EXPECT_EQ(r.quality, peak.Quality);
    EXPECT_STREQ(r.allele, peak.AlleleName);
    EXPECT_EQ(r.reasons, peak.QualityReasons);
    // Differences of float sizes are not exact decimals: 100.3f - 100.0f is only close to 0.3f.
    EXPECT_NEAR(r.difference, peak.Difference, 1e-4f);
  }
}

TEST(FindBinForPeak, FollowsBinsEditedBetweenCalls)
{
  // The same marker object, its bins moved and widened between calls, and a second marker
  // between them: every call sees the bins as they are.
  ClLocus marker("M", 0, 1), other("N", 0, 1);
  // The bin is changed through this pointer and the marker is not told, so bounds remembered from
  // an earlier call would go stale unnoticed.
  St_Allele* bin = marker.AddNew();
  std::strncpy(bin->Label, "10", sizeof(bin->Label) - 1);
  bin->Size = 100.0f;
  bin->Left_Binning = bin->Right_Binning = 0.5f;
  St_Allele* far = other.AddNew();
  std::strncpy(far->Label, "20", sizeof(far->Label) - 1);
  far->Size = 200.0f;
  auto call = [](const ClLocus& m, float size) {
    St_AllelePeak peak;
    peak.Size = size;
    return FindBinForPeak(peak, m);
  };
  EXPECT_EQ(PeakUndetermined, call(marker, 100.8f));
  bin->Right_Binning = 1.0f;
  EXPECT_EQ(PeakPass, call(marker, 100.8f)) << "widened";
  EXPECT_EQ(PeakUndetermined, call(other, 100.8f)) << "another marker's bin at the same index";
  bin->Size = 101.0f;
  bin->Left_Binning = 0.1f;
  // The bin now starts at 101.0 - 0.1 = 100.9, just above the peak. Its right width is still 1.0,
  // so it reaches 102.0 and takes the next size, 101.9.
  EXPECT_EQ(PeakUndetermined, call(marker, 100.8f)) << "moved past the peak";
  EXPECT_EQ(PeakPass, call(marker, 101.9f));
}

TEST(RoundTenthHalfEven, Cases)
{
  struct Row {
    double size, rounded;
  };
  // A half goes to the even tenth: 100.15 is 1001.5 tenths and becomes 1002, 100.25 is 1002.5 and
  // becomes 1002 too. -3.25 is -32.5, between -33 and -32, and gives -3.2. The float 100.05f is
  // slightly off the decimal but must still count as a half.
  for (const Row& r : {Row{100.05, 100.0}, {100.15, 100.2}, {100.25, 100.2}, {100.04, 100.0}, {100.06, 100.1},
                       {double(100.05f), 100.0}, {-3.25, -3.2}, {0.0, 0.0}})
    EXPECT_DOUBLE_EQ(r.rounded, RoundTenthHalfEven(r.size)) << r.size;
}

TEST(RoundTenthHalfEven, GivesTheDoublesOfFloorRoundAndFmod)
{
  // The reference in plain library calls. A value within 1e-4 of a half, measured in tenths,
  // counts as the half, which absorbs the error of a float size; anything else goes to the nearest
  // tenth.
  auto plain = [](double size) {
    const double t = size * 10.0;
    const double f = std::floor(t);
    if (std::fabs(t - f - 0.5) < 1e-4)
      return (std::fmod(f, 2.0) == 0.0 ? f : f + 1.0) / 10.0;
    return std::round(t) / 10.0;
  };
  // Signed zeros, infinities and sizes at the limits of a double: 4.5e14 times ten still lies just
  // below 2^52, where halves exist, while 4.5e15 times ten lies past 2^53, where they do not.
  std::vector<double> sizes = {0.0,     -0.0,   0.03,     -0.03,    0.05,    -0.05,   0.07,      -0.07,
                               0.15,    -0.15,  0.25,     -0.25,    1.0,     -1.0,    99.95,     -99.95,
                               4.5e14,  -4.5e14, 4.5e15,  -4.5e15,  1e300,   -1e300,  1e-300,    -1e-300,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  // Float sizes from the tables, near every half of a tenth and between them.
  for (int tenths = -3000; tenths <= 6000; tenths += 7)
    for (float offset : {0.0f, 0.04f, 0.05f, 0.051f, 0.0499f, 0.09f})
      sizes.push_back(double(tenths * 0.1f + offset));
  for (double size : sizes) {
    const double want = plain(size), got = RoundTenthHalfEven(size);
    EXPECT_EQ(want, got) << size;
    // Equality does not tell -0.0 from 0.0, so the sign is checked separately: -0.03 gives -0.0,
    // while -0.05 is a half and gives 0.0.
    EXPECT_EQ(std::signbit(want), std::signbit(got)) << size;
  }
  // Kept out of the loop because NaN never equals itself.
  EXPECT_TRUE(std::isnan(RoundTenthHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
