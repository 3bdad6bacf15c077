// PeakHelpersTest.cpp - candidate and prominent peaks, signal to noise, size-match extension and score primitives.
#include "processing/peaks/PeakHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "panels/ClSizeStandard.h"
#include "processing/signal/SyntheticTrace.h"
#include "testsupport/TestSupport.h"

namespace {

using synthetic::Tri;
using synthetic::Triangles;

// Checks the exact limits of the search: the minimum is exclusive, and the reported height is the
// prominence, not the trace value.
TEST(FindPeaksInRange, Cases)
{
  struct Row {
    const char* name;
    std::vector<int> trace;
    int start, end, minimum;
    bool thin;
    bool found;
    std::vector<int> positions, heights;
  };
  // With base 50 the second trace tops out at 151, yet 101 is reported. The wide triangle falls
  // 400 / 40 = 10 per scan, so 14 scans out it has dropped 140. In the thinning case the third
  // prominence is 800 and the limit 0.15 x 800 = 120, which removes the peak of 110.
  const Row rows[] = {
    {"a maximum exactly 100 above its surroundings is not above minimum 100", Triangles(60, {{30, 100, 5}}), 0, 60,
     100, false, false, {}, {}},
    {"101 above is found, the prominence as height", Triangles(60, {{30, 101, 5}}, 50), 0, 60, 100, false, true,
     {30}, {101}},
    {"prominence looks 14 scans out only", Triangles(100, {{50, 400, 40}}), 0, 100, 30, false, true, {50}, {140}},
    {"flat top: the first of the two points", {0, 0, 0, 50, 200, 200, 50, 0, 0, 0}, 0, 10, 30, false, true, {4},
     {200}},
    {"thinning drops prominences below 0.15 of the third",
     Triangles(400, {{50, 1000, 5}, {150, 900, 5}, {250, 800, 5}, {350, 110, 5}}), 0, 400, 30, true, true,
     {50, 150, 250}, {1000, 900, 800}},
    {"without thinning all are kept", Triangles(400, {{50, 1000, 5}, {150, 900, 5}, {250, 800, 5}, {350, 110, 5}}),
     0, 400, 30, false, true, {50, 150, 250, 350}, {1000, 900, 800, 110}},
    {"a peak at index 1 lies outside the clamped range", {0, 500, 0, 0, 0, 0, 0}, 0, 7, 30, false, false, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Stale entries go in on purpose: the search must replace the contents of both vectors, also
    // when it finds nothing and returns false.
    std::vector<int> positions = {99}, heights = {99};
    EXPECT_EQ(r.found, FindPeaksInRange(r.trace, r.start, r.end, positions, heights, r.minimum, r.thin));
    EXPECT_EQ(r.positions, positions);
    EXPECT_EQ(r.heights, heights);
  }
}

// Here the reported peaks are filtered by a percentage of a reference height: the third highest,
// or the lowest when there are fewer than three.
TEST(FindProminentPeaks, KeepsPeaksAgainstTheThirdHighest)
{
  struct Row {
    const char* name;
    std::vector<Tri> peaks;
    int minHeight, percent;
    bool found;
    std::vector<int> positions;
  };
  // In the first case the reference is 500 and 15 percent of it is 75, so the peak of 75 stays and
  // the one of 74 goes. With two peaks of 1000 and 100 the reference is 100, so even 50 percent
  // asks for just 50. The minimum height is exclusive: a peak of 80 fails a minimum of 80.
  const Row rows[] = {
    {"reference is the third highest", {{20, 1000, 4}, {40, 900, 4}, {60, 500, 4}, {80, 74, 4}, {100, 75, 4}}, 30, 15,
     true, {20, 40, 60, 100}},
    {"two peaks: the reference is the lower one", {{20, 1000, 4}, {40, 100, 4}}, 30, 15, true, {20, 40}},
    {"two peaks, 50 percent of the lower", {{20, 1000, 4}, {40, 100, 4}}, 30, 50, true, {20, 40}},
    {"one peak", {{20, 1000, 4}}, 30, 15, true, {20}},
    {"nothing above the minimum height", {{20, 80, 4}}, 80, 15, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int> positions, heights;
    EXPECT_EQ(r.found, FindProminentPeaks(Triangles(120, r.peaks), 0, 120, positions, heights, r.minHeight, r.percent));
    EXPECT_EQ(r.positions, positions);
  }
}

// Compares the search with a simple loop over many start and end pairs, so an error at a block
// edge or in the leftover scans shows up as a differing position.
TEST(FindProminentPeaks, FindsEveryTopAPlainScanFinds)
{
  // Noise with ties, flat tops and tops on the range's first and last scans; ranges of every
  // length against the four scans tested at once.
  std::vector<int> noise(203);
  // The fixed seed and the wrapping unsigned arithmetic repeat the same noise in each run. The
  // nine levels run from -20 to 180, few enough to make equal neighbours frequent.
  unsigned seed = 7;
  for (int& v : noise) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<int>((seed >> 16) % 9) * 25 - 20;
  }
  // Over the full range the tops are scans 2, 6 and 9: a plateau counts once, at its first scan.
  // Scan 2 is also the first one that may hold a top.
  const std::vector<int> flat = {0, 0, 90, 90, 90, 0, 90, 0, 0, 95, 95, 0, 0};
  struct Row {
    const char* name;
    // A reference, so the traces above must outlive the table.
    const std::vector<int>& trace;
    int minHeight;
  };
  const Row rows[] = {{"noise", noise, 30}, {"noise, low minimum", noise, 0}, {"flat tops", flat, 30}};
  for (const Row& r : rows) {
    const int n = static_cast<int>(r.trace.size());
    // Ends run from nine scans before the trace's end to one past it. For the 13 flat scans that
    // is 4 to 14, so a start of 6 with an end of 4 also covers a range without scans.
    for (int start = 0; start < 7; ++start)
      for (int end = n - 9; end <= n + 1; ++end) {
        SCOPED_TRACE(testing::Message() << r.name << " [" << start << ", " << end << ")");
        std::vector<int> expected;
        // Two scans at either end of the trace are left out, although this condition looks just
        // one scan to each side. The search has the same limits.
        for (int s = std::max(start, 2); s < std::min(end, n - 2); ++s)
          if (r.trace[s] > r.trace[s - 1] && r.trace[s] >= r.trace[s + 1] && r.trace[s] > r.minHeight)
            expected.push_back(s);
        std::vector<int> positions = {99}, heights;
        // Percent 0 keeps every top, so the positions are the scan's alone.
        EXPECT_EQ(!expected.empty(), FindProminentPeaks(r.trace, start, end, positions, heights, r.minHeight, 0));
        EXPECT_EQ(expected, positions);
        ASSERT_EQ(positions.size(), heights.size());
        for (std::size_t k = 0; k < positions.size(); ++k)
          EXPECT_EQ(heights[k], r.trace[positions[k]]);
      }
  }
}

// Noise of few distinct levels: ties and flat tops at every offset, also where the scan's
// blocks of 64 meet.
std::vector<int> HelperLevelNoise(int length, int levels, std::uint32_t seed)
{
  std::vector<int> t(static_cast<std::size_t>(length));
  for (int& v : t) {
    // Takes the upper bits of the generator and maps them to multiples of 50: three levels give 0,
    // 50 and 100. The seed is a by-value copy, so drawing noise here does not advance the caller's
    // variable.
    v = static_cast<int>((testsupport::NextRandom(seed) >> 16) % static_cast<std::uint32_t>(levels)) * 50;
  }
  return t;
}

// Checks both searches on the same noise against reference loops written out in the test.
// Positions and heights must match exactly.
TEST(PeakSearches, FindTheTopsTheStepwiseScanFinds)
{
  struct Case {
    int length, levels, start, end, minimum;
  };
  // Beyond plain ranges the cases cover limits outside the trace (-9 to 9000), a start after the
  // end, which must find nothing, and traces so short that few scans qualify: 7 scans leave 2, 3
  // and 4, and 6 scans leave 2 and 3.
  const std::vector<Case> cases = {{400, 3, 0, 400, 60},   {400, 2, 0, 400, 0},    {1000, 6, 33, 870, 120},
                                   {130, 4, -9, 9000, 30}, {7, 3, 0, 7, 0},        {6, 3, 0, 6, 0},
                                   {300, 3, 250, 90, 0},   {2000, 12, 0, 2000, 260}};
  std::uint32_t seed = 77;
  for (const Case& c : cases)
    for (int round = 0; round < 20; ++round) {
      const std::vector<int> t = HelperLevelNoise(c.length, c.levels, seed++);
      // Keeps two scans free at each end, so the reads at s - 2 and s + 2 stay inside the trace.
      const int from = std::max(c.start, 2), to = std::min(c.end, c.length - 2);
      SCOPED_TRACE(::testing::Message() << c.length << " scans, " << c.levels << " levels, round " << round);

      std::vector<int> wantPositions, wantHeights;
      for (int s = from; s < to; ++s) {
        const int v = t[s];
        // Strict to the left and tolerant to the right, so the first scan of a flat top wins and
        // its later scans fail against their left neighbour.
        if (!(v > t[s - 1] && v >= t[s + 1] && v > t[s - 2] && v >= t[s + 2] && v > c.minimum))
          continue;
        // The prominence is the largest drop to any scan up to 14 away on either side, not the
        // smaller of the two sides. Lookups beyond the range stick to its edges, where the scan at
        // the exclusive end still counts. A value of 200 whose lowest neighbour is 100 has
        // prominence 100 and fails a minimum of 120, although the value itself passed.
        int prominence = 0;
        for (int k = 1; k <= 14; ++k)
          prominence = std::max({prominence, v - t[std::max(s - k, from)], v - t[std::min(s + k, to)]});
        if (prominence > c.minimum) {
          wantPositions.push_back(s);
          wantHeights.push_back(prominence);
        }
      }
      std::vector<int> positions = {9}, heights;
      // The fatal assertions stop at the first mismatch, which keeps one wrong search from
      // flooding the log across 20 rounds per case.
      ASSERT_EQ(!wantPositions.empty(), FindPeaksInRange(t, c.start, c.end, positions, heights, c.minimum, false));
      ASSERT_EQ(wantPositions, positions);
      ASSERT_EQ(wantHeights, heights);

      // The prominent search asks less of a top: one neighbour on each side instead of two, and
      // the height reported is the trace value itself.
      std::vector<int> wantTops, wantValues;
      for (int s = from; s < to; ++s)
        if (t[s] > t[s - 1] && t[s] >= t[s + 1] && t[s] > c.minimum) {
          wantTops.push_back(s);
          wantValues.push_back(t[s]);
        }
      // Every top of at least 0 % of the third highest stays.
      ASSERT_EQ(!wantTops.empty(), FindProminentPeaks(t, c.start, c.end, positions, heights, c.minimum, 0));
      ASSERT_EQ(wantTops, positions);
      ASSERT_EQ(wantValues, heights);
    }
}

// The ratios computed step by step: every noise maximum in turn, each window's depths sorted.
std::vector<float> PlainSignalToNoise(const std::vector<int>& t, int start, int end, const std::vector<int>& positions,
                                      int window, int minNoise)
{
  const int n = static_cast<int>(t.size());
  const int count = static_cast<int>(positions.size());
  std::vector<float> ratios(positions.size(), 0.0f);
  // The last scan in range, inclusive from here on, whereas the parameter is exclusive.
  const int e = std::min(end, n) - 1;
  start = std::max(start, 0);
  // Walks outward from x and returns the index of the lowest value within lo and hi. The strict
  // comparison lets the scan nearest to x win a tie.
  auto lowest = [&](int lo, int hi, int x) {
    int best = x;
    for (int d = 1; x - d >= lo || x + d <= hi; ++d) {
      if (x - d >= lo && t[x - d] < t[best])
        best = x - d;
      if (x + d <= hi && t[x + d] < t[best])
        best = x + d;
    }
    return best;
  };
  // Height of x above the mean of the lowest values on its two sides, in whole numbers: 2100 with
  // lows of 0 and 50 gives 2100 - 25 = 2075. The min and max keep x inside both searches. When a
  // limit has crossed x, that side shrinks to x and its low is the value at x itself.
  auto depth = [&](int x, int lo, int hi) {
    return t[x] - (t[lowest(std::min(lo, x), x, x)] + t[lowest(x, std::max(hi, x), x)]) / 2;
  };
  std::vector<int> maxima, depths;
  // The margin of four scans is needed for the reads at s - 4 and s + 4 below.
  for (int s = start + 4; s < e - 4;) {
    const int v = t[s];
    // A broad maximum falls away over two steps of two scans on each side. It is taken as one, and
    // the jump of three keeps its shoulders from being counted again. Otherwise a scan counts when
    // it is strictly above both direct neighbours, so flat tops are no noise maxima here.
    if (v > t[s - 2] && v > t[s + 2] && t[s - 2] > t[s - 4] && t[s + 2] > t[s + 4]) {
      maxima.push_back(s);
      s += 3;
    } else {
      if (v > t[s - 1] && v > t[s + 1])
        maxima.push_back(s);
      ++s;
    }
  }
  // Noise depths look at most five scans to each side, which measures the local ripple and not the
  // slope of a wide peak.
  for (int x : maxima)
    depths.push_back(depth(x, std::max(x - 5, 0), std::min(x + 5, n - 1)));
  const int m = static_cast<int>(maxima.size());
  double global = minNoise;
  // The trace-wide noise is estimated when there are more than three maxima per peak; otherwise
  // the minimum stands. Taking count off the total leaves room for the real peaks, which sort to
  // the deep end. With 100 maxima and 6 peaks the index is 94 x 0.3 = 28.2, cut to 28.
  if (m > 3 * count) {
    std::vector<int> sorted = depths;
    std::sort(sorted.begin(), sorted.end());
    global = sorted[static_cast<std::size_t>((m - count) * 0.3)];
  }
  for (int j = 0; j < count; ++j) {
    const int x = positions[j];
    // The search for a peak's lows stops three scans short of the neighbouring peaks, so their far
    // sides are not used. For peaks at 100 and 102 the left limit of the second is 103, beyond the
    // peak, which is the case depth guards against.
    const int a = j == 0 ? start : positions[j - 1] + 3;
    const int b = j == count - 1 ? e : positions[j + 1] - 3;
    const int d = depth(x, std::max(std::max(x - 20, a), 0), std::min(std::min(x + 20, b), n - 1));
    const int wlo = std::max(x - window, 0), whi = std::min(x + window, e);
    std::vector<int> local;
    int peaksInside = 0;
    for (int p : positions)
      peaksInside += p >= wlo && p <= whi;
    for (std::size_t i = 0; i < maxima.size(); ++i)
      if (maxima[i] >= wlo && maxima[i] <= whi)
        local.push_back(depths[i]);
    double noise = minNoise;
    // Same idea within the window, with a lower quantile: 23 maxima around one peak give index 22
    // x 0.2 = 4.4, cut to 4. With too few maxima the minimum noise stands.
    if (static_cast<int>(local.size()) > 2 * peaksInside) {
      std::sort(local.begin(), local.end());
      noise = local[static_cast<std::size_t>((static_cast<int>(local.size()) - peaksInside) * 0.2)];
    }
    // The noise is the geometric mean of the local and trace-wide values, but not below the
    // minimum. Local 4 and global 9 give 6, so a depth of 1800 yields 1800 / (3 x 6) = 100.
    const double product = noise * global;
    const double s = product > double(minNoise) * minNoise ? std::sqrt(product) : double(minNoise);
    ratios[j] = static_cast<float>(d / (3.0 * s));
  }
  return ratios;
}

// Compares the ratios for exact equality, which works because the reference does the same rounding
// steps. The cases keep the minimum noise at 1 or more, as a NaN ratio would never compare equal.
TEST(ComputePeakSignalToNoise, RatiosMatchTheStepwiseComputation)
{
  struct Case {
    int length, levels, start, end, window, minNoise, peaks;
  };
  const std::vector<Case> cases = {{2000, 5, 0, 2000, 250, 1, 6}, {2000, 3, 0, 2000, 100, 1, 12}, {900, 8, 40, 850, 60, 2, 3},
                                   {300, 4, 0, 300, 250, 1, 1},   {150, 2, 0, 150, 30, 1, 2},     {12, 3, 0, 12, 5, 1, 1}};
  std::uint32_t seed = 41;
  for (const Case& c : cases)
    for (int round = 0; round < 10; ++round) {
      std::vector<int> t = HelperLevelNoise(c.length, c.levels, seed++);
      std::vector<int> positions;
      for (int k = 0; k < c.peaks; ++k) {
        // Positions are drawn from the whole trace, so with the range 40 to 850 of 900 scans a
        // peak may also fall outside it.
        positions.push_back(static_cast<int>((testsupport::NextRandom(seed) >> 8) % static_cast<std::uint32_t>(c.length)));
      }
      // The neighbour limits need ascending positions without repeats. Dropping duplicates may
      // leave fewer peaks than the case names.
      std::sort(positions.begin(), positions.end());
      positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
      // Lifts the peaks far above the noise, whose highest level in these cases is 350.
      for (int p : positions)
        t[static_cast<std::size_t>(p)] += 2000;
      std::vector<float> ratios;
      ComputePeakSignalToNoise(t, c.start, c.end, positions, ratios, c.window, c.minNoise);
      SCOPED_TRACE(::testing::Message() << c.length << " scans, round " << round);
      EXPECT_EQ(PlainSignalToNoise(t, c.start, c.end, positions, c.window, c.minNoise), ratios);
    }
}

TEST(ComputePeakSignalToNoise, Cases)
{
  const double inf = std::numeric_limits<double>::infinity();
  // Regular noise: every odd scan 10 up, so each noise maximum is 10 deep.
  std::vector<int> noisy = Triangles(1000, {{500, 300, 10}});
  // The peak at scan 500 is even and so keeps its height of 300. Its expected ratio is 300 / (3 x
  // 10) = 10.
  for (int i = 1; i < 1000; i += 2)
    noisy[i] += 10;
  struct Row {
    const char* name;
    std::vector<int> trace;
    std::vector<int> positions;
    int minNoise;
    double ratio; // of the first peak; NaN expected when ratio is NaN
  };
  const Row rows[] = {
    {"no noise: depth / 3", Triangles(200, {{100, 300, 10}}), {100}, 1, 100.0},
    {"regular noise of depth 10", noisy, {500}, 1, 10.0},
    {"minimum noise 0 on a clean trace divides by zero", Triangles(200, {{100, 300, 10}}), {100}, 0, inf},
    {"a depth of 0 over zero noise is not a number", std::vector<int>(200, 7), {100}, 0,
     std::numeric_limits<double>::quiet_NaN()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> ratios;
    ComputePeakSignalToNoise(r.trace, 0, static_cast<int>(r.trace.size()), r.positions, ratios, 250, r.minNoise);
    ASSERT_EQ(r.positions.size(), ratios.size());
    // NaN and infinity can't be checked with a tolerance, so they are told apart first. Finite
    // ratios may differ by 5 percent.
    if (std::isnan(r.ratio))
      EXPECT_TRUE(std::isnan(ratios[0]));
    else if (std::isinf(r.ratio))
      EXPECT_TRUE(std::isinf(ratios[0]));
    else
      EXPECT_NEAR(r.ratio, ratios[0], 0.05 * r.ratio);
  }
}

// For the range 0 to 100 the inner part lies between 10 and 90, both excluded. That is why 11 and
// 89 pass, while 10 and 50 leave one peak inside and fail.
TEST(HasPeaksInInnerRange, NeedsTwoStrictlyInside)
{
  struct Row {
    std::vector<int> positions;
    bool inner;
  };
  const Row rows[] = {{{11, 89}, true}, {{10, 50}, false}, {{50, 90}, false}, {{50}, false}, {{20, 30, 40}, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.positions));
    EXPECT_EQ(r.inner, HasPeaksInInnerRange(0, 100, r.positions));
  }
}

// A ladder of 50 .. 150 bp at scan 1000 + 8 x bp, peaks 1000 high.
class ExtendSizeMatchTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so a test may change the ladder or the trace without
  // affecting the next.
  void SetUp() override
  {
    standard.sizes = {50, 75, 100, 125, 150};
    standard.flags = {1, 1, 1, 1, 1};
    std::vector<Tri> peaks;
    for (float s : standard.sizes)
      peaks.push_back({Scan(s), 1000, 6});
    trace = Triangles(3000, peaks);
  }
  // Places a size on an exact straight line: 75 bp lies at scan 1600 and 100 bp at 1800. A missing
  // size can therefore be predicted from the points present.
  static int Scan(float bp) { return 1000 + static_cast<int>(8 * bp); }
  // A matched point pairs the scan with the size in tenths of a base pair, so 75 bp becomes {1600,
  // 750}.
  static St_Point At(float bp) { return {Scan(bp), static_cast<int>(bp * 10)}; }

  ClSizeStandard standard;
  std::vector<int> trace;
};

TEST_F(ExtendSizeMatchTest, InsertsMissingSizesWhereTheyBelong)
{
  struct Row {
    const char* name;
    std::vector<St_Point> points;
    std::vector<int> flags;
    int added;
    std::vector<St_Point> result;
  };
  const std::vector<int> all = {1, 1, 1, 1, 1};
  // Two points add nothing although three enabled sizes are missing, while three points are enough
  // to add 125 and 150 at the top, at scans 2000 and 2200. Added points must land in size order,
  // so the expected list is the full ladder wherever the gap was.
  const Row rows[] = {
    {"two points add nothing", {At(75), At(100)}, all, 0, {At(75), At(100)}},
    {"nothing missing", {At(50), At(75), At(100), At(125), At(150)}, all, 0,
     {At(50), At(75), At(100), At(125), At(150)}},
    {"missing below the first point goes to the front", {At(75), At(100), At(125), At(150)}, all, 1,
     {At(50), At(75), At(100), At(125), At(150)}},
    {"missing in the middle", {At(50), At(75), At(125), At(150)}, all, 1,
     {At(50), At(75), At(100), At(125), At(150)}},
    {"two missing at the top", {At(50), At(75), At(100)}, all, 2, {At(50), At(75), At(100), At(125), At(150)}},
    {"a disabled size is not missing", {At(75), At(100), At(125), At(150)}, {0, 1, 1, 1, 1}, 0,
     {At(75), At(100), At(125), At(150)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The fixture is shared by the rows, so the flags are set anew each time; otherwise the
    // disabled size of one row would carry over.
    standard.flags = r.flags;
    // ExtendSizeMatch inserts into the vector it gets, so it works on a copy and the table stays
    // constant.
    std::vector<St_Point> points = r.points;
    EXPECT_EQ(r.added, ExtendSizeMatch(standard, trace, 0, 3000, points));
    EXPECT_EQ(r.result, points);
  }
}

TEST_F(ExtendSizeMatchTest, SkipsAPeakOfTheWrongHeight)
{
  // The 100 bp peak is only 200 high against a mean of 1000: below 0.33 of it.
  trace = Triangles(3000, {{Scan(50), 1000, 6}, {Scan(75), 1000, 6}, {Scan(100), 200, 6}, {Scan(125), 1000, 6}});
  std::vector<St_Point> points = {At(50), At(75), At(125)};
  // 150 bp is taken out of the ladder because this trace has no peak there. That leaves 100 bp as
  // the one missing size, and its height decides the result.
  standard.sizes = {50, 75, 100, 125};
  standard.flags = {1, 1, 1, 1};
  EXPECT_EQ(0, ExtendSizeMatch(standard, trace, 0, 3000, points));
  EXPECT_EQ(3u, points.size());
}

TEST(ScorePrimitives, Cases)
{
  // Poisson tail of mean 1.7 from 3 on: 1 - P(0) - P(1) - P(2).
  const double l = 1.7, e = std::exp(-l);
  EXPECT_NEAR(1.0 - e * (1 + l + l * l / 2), PoissonTailSum(l, 3.0), 1e-6);
  EXPECT_NEAR(1.0, PoissonTailSum(l, 0.0), 1e-6);
  // Counts above 100 are treated as 100, so 100 and 250 share one result, while a negative count
  // returns -1 as an invalid marker.
  EXPECT_DOUBLE_EQ(PoissonTailSum(l, 100.0), PoissonTailSum(l, 250.0));
  EXPECT_EQ(-1.0, PoissonTailSum(l, -1.0));
  // Fractional counts are interpolated: the tail from 2.5 lies strictly between those from 2 and
  // 3.
  EXPECT_GT(PoissonTailSum(l, 2.5), PoissonTailSum(l, 3.0));
  EXPECT_LT(PoissonTailSum(l, 2.5), PoissonTailSum(l, 2.0));

  // Exactly the doubles of the plain sum, also when the mean changes between calls.
  auto plain = [](double lambda, double k) {
    k = std::min(k, 100.0);
    const double m = std::trunc(k);
    if (m < 0)
      return -1.0;
    const double p = std::pow(lambda, m) * std::exp(-lambda) / Factorial(static_cast<std::int16_t>(m));
    // The weight f is 1 for a whole count and shrinks towards 0 just below the next one: k = 2.75
    // gives m = 2, r = 3 and f = 0.25.
    const double r = m + 1, f = r - k;
    double t = p * lambda / r;
    // For a whole count f is 1 and this reduces to p + t, the first two terms of the tail. As f
    // nears 0 the term p fades out, so the sum runs smoothly into the next whole count.
    double sum = ((p - t) * f + t) * f + t;
    // Ten more terms, each derived from the one before. For k = 3 the sum covers the terms 3 to 14
    // and drops the rest.
    for (int i = 1; i <= 10; ++i) {
      t = t * lambda / (i + r);
      sum += t;
    }
    return sum;
  };
  for (double lambda : {1.7, 0.5, 1.7, 3.25, 1.7})
    for (double k : {0.0, -0.0, 0.3, 1.0, 2.75, 7.5, 13.0, 49.99, 50.0, 99.5, 100.0, 180.0})
      EXPECT_EQ(plain(lambda, k), PoissonTailSum(lambda, k)) << lambda << " " << k;

  struct FactorialRow {
    std::int16_t n;
    double value;
  };
  // Zero and negative arguments give 1. The value of 20! contains 18 factors of two, so a double
  // holds it exactly and equality is a fair test.
  for (const FactorialRow& r : {FactorialRow{0, 1.0}, {-3, 1.0}, {1, 1.0}, {5, 120.0}, {20, 2432902008176640000.0}})
    EXPECT_EQ(r.value, Factorial(r.n)) << r.n;

  struct SliceRow {
    const char* name;
    float a, b, c, d, area;
  };
  // An area of 0 and the result -1 mean different things: a level at the inner value encloses
  // nothing, while equal inner and outer values or a level below both have no slice to measure.
  const SliceRow slices[] = {
    {"level between outer and inner", 1, 0, 100, 20, 48.0f},
    {"level at the inner value", 1, 10, 20, 20, 0.0f},
    {"inner equals outer", 1, 50, 50, 20, -1.0f},
    {"level below both", 1, 50, 60, 20, -1.0f},
  };
  for (const SliceRow& r : slices)
    EXPECT_FLOAT_EQ(r.area, SliceArea(r.a, r.b, r.c, r.d)) << r.name;

  // The function returns one of its arguments, so the checks compare addresses. Since x and z hold
  // the same value, the address is what shows which one was chosen.
  double x = 2.0, y = 1.0, z = 2.0;
  EXPECT_EQ(&y, SmallerDouble(&x, &y));
  EXPECT_EQ(&x, SmallerDouble(&x, &z)) << "equal values give the first";
}

} // namespace
