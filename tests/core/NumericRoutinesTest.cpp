// NumericRoutinesTest.cpp: interpolation, splines, statistics, outlier fit and apex shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/NumericRoutines.h"

namespace {

// Electrophoretic mobility makes fragment size a hyperbola of scan: size = A / (scan - B) + C.
double Mobility(double scan) { return -300000.0 / (scan - 500.0) + 600.0; }

// Holds nodes and queries but no y values: a plan is built from x and q alone, so each test makes
// up its own curves over the same case.
struct CurveCase {
  const char* name;
  std::vector<double> x, q;
};

// A sizing-like curve: uneven x (tenths per scan), queries denser than x in places and sparser
// in others, so some intervals hold several queries and some none.
CurveCase SizingLikeCase() {
  CurveCase c{"sizing-like", {}, {}};
  // The scans step by 7.3 with a wobble too small to reverse them, so x keeps rising, as a plan
  // needs. The sizes run from 400 to about 532, with nodes nearly 1 apart at the start and about
  // 0.1 apart at the end.
  for (int k = 0; k < 400; ++k) c.x.push_back(Mobility(2000.0 + 7.3 * k + 0.4 * std::sin(k)));
  // Queries step by 0.37 to 0.67. That is less than the first node gaps and more than the last
  // ones, which gives both crowded and empty intervals.
  for (double v = c.x.front(); v <= c.x.back(); v += 0.37 + 0.3 * std::fabs(std::sin(v))) c.q.push_back(v);
  return c;
}

}  // namespace

TEST(Log2, PowersOfTwo) {
  const struct { double x, expected; } rows[] = {{1, 0}, {2, 1}, {8, 3}, {0.5, -1}, {1024, 10}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.x);
    EXPECT_NEAR(Log2(r.x), r.expected, 1e-12);
  }
}

TEST(InterpolateCurve, ReproducesAParabolaAtUnevenSpacing) {
  // Node slopes come from three-point parabolas, so a parabola is matched exactly.
  auto f = [](double v) { return 2.0 + 3.0 * v + 0.5 * v * v; };
  const std::vector<double> x = {0, 1.5, 2, 4, 7.5, 8};
  std::vector<double> y;
  for (double v : x) y.push_back(f(v));
  // The queries take in both end nodes, 0 and 8, and the inner node 1.5, so the ends of the range
  // count as inside it.
  const std::vector<double> q = {0, 0.7, 1.5, 3.1, 5, 7.9, 8};
  std::vector<double> out(q.size());
  ASSERT_TRUE(InterpolateCurve(6, x.data(), y.data(), 7, q.data(), out.data()));
  for (size_t j = 0; j < q.size(); ++j) EXPECT_NEAR(out[j], f(q[j]), 1e-9) << q[j];
}

// Each call breaks one rule and keeps the others, so a false return can be traced to that rule.
TEST(InterpolateCurve, RejectsBadInput) {
  const double x3[] = {0, 1, 2}, y3[] = {0, 1, 4};
  const double q2[] = {0.5, 1.5}, q3[] = {0.5, 1, 1.5};
  double out[4] = {};
  EXPECT_FALSE(InterpolateCurve(2, x3, y3, 3, q3, out));  // two points
  EXPECT_FALSE(InterpolateCurve(3, x3, y3, 2, q2, out));  // two queries

  // In double, 1 + 1e-9 is still distinct from 1, so this row shows that a gap can be refused for
  // being too small and not just for being zero. A gap of 0.005 is accepted in the tiny interval
  // test below.
  const double close[] = {0, 1, 1 + 1e-9, 2};
  const double yc[] = {0, 1, 1, 4};
  EXPECT_FALSE(InterpolateCurve(4, close, yc, 3, q3, out));

  const double same[] = {0, 1, 1, 2};
  EXPECT_FALSE(InterpolateCurve(4, same, yc, 3, q3, out));

  // All three queries lie inside 0 to 2, so their falling order is the sole reason for the
  // refusal.
  const double descending[] = {1.5, 1, 0.5};
  EXPECT_FALSE(InterpolateCurve(3, x3, y3, 3, descending, out));
}

// A false return does not mean that the output is untouched: a query beyond either end is still
// computed from the nearest cubic. A caller that ignores the result would read extrapolated
// values.
TEST(InterpolateCurve, QueryOutsideFailsAfterWritingItsValue) {
  const double x[] = {0, 1, 2, 3}, y[] = {0, 1, 4, 9};
  const double above[] = {0.5, 1.5, 4};
  double out[3] = {-1, -1, -1};
  EXPECT_FALSE(InterpolateCurve(4, x, y, 3, above, out));
  EXPECT_NEAR(out[2], 16.0, 1e-9);  // the last cubic, extended
  const double below[] = {-1, 1.5, 2};
  EXPECT_FALSE(InterpolateCurve(4, x, y, 3, below, out));
  // The nodes lie on y = x * x, so the first cubic extended to -1 gives 1, just as the last one
  // gives 16 at 4.
  EXPECT_NEAR(out[0], 1.0, 1e-9);
}

TEST(InterpolateCurve, TinyIntervalsHoldOrFollowTheLeftSlope) {
  // An interval of exactly 0.01 holds its left value.
  const double x[] = {0, 0.01, 1, 2}, y[] = {3, 5, 6, 8};
  const double q[] = {0.005, 0.5, 1.5};
  double out[3] = {};
  ASSERT_TRUE(InterpolateCurve(4, x, y, 3, q, out));
  // The query 0.005 lies between the nodes 0 and 0.01. The result is the left y of 3 exactly, not
  // a value on the way to 5.
  EXPECT_EQ(out[0], 3.0);

  // Before an interval shorter than 0.01 the curve is the straight line with the left slope.
  const double x2[] = {0, 1, 1.005, 2}, y2[] = {0, 1, 5, 4};
  const double q2[] = {0.5, 1.002, 1.5};
  double out2[3] = {};
  ASSERT_TRUE(InterpolateCurve(4, x2, y2, 3, q2, out2));
  const double d0 = 1.0 + 5.0 / 1.005 - 4.0 / 0.005;  // s(0,1) + s(0,2) - s(1,2)
  // With the numbers put in, d0 is 1 + 4.975 - 800, about -794, so the line from (0, 0) reaches
  // about -397 at 0.5. The steep neighbour of width 0.005 dominates the slope.
  EXPECT_NEAR(out2[0], 0.5 * d0, 1e-6);
  // 1.002 falls inside the short interval from 1 to 1.005, which holds its left value as in the
  // first half.
  EXPECT_EQ(out2[1], 1.0);
}

// Planning once and evaluating many times must give the same results as InterpolateCurve, which
// does both for a single curve. The rows that cannot be planned check that both routes refuse the
// same input.
TEST(InterpolateCurve, PlannedOnceAgreesToTheBitForEveryCurve) {
  const std::vector<CurveCase> rows = {
      SizingLikeCase(),
      {"parabola", {0, 1.5, 2, 4, 7.5, 8}, {0, 0.7, 1.5, 3.1, 5, 7.9, 8}},
      {"tiny interval held", {0, 0.01, 1, 2}, {0.005, 0.5, 1.5}},
      {"tiny interval next", {0, 1, 1.005, 2}, {0.5, 1.002, 1.5}},
      {"two points", {0, 1}, {0.5, 0.7, 0.9}},
      {"two queries", {0, 1, 2}, {0.5, 1.5}},
      {"x too close", {0, 1, 1 + 1e-9, 2}, {0.5, 1, 1.5}},
      {"x repeated", {0, 1, 1, 2}, {0.5, 1, 1.5}},
      {"queries descending", {0, 1, 2}, {1.5, 1, 0.5}},
      {"query above", {0, 1, 2, 3}, {0.5, 1.5, 4}},
      {"query below", {0, 1, 2, 3}, {-1, 1.5, 2}},
  };
  CurvePlan plan;  // one plan reused, as over the samples of a run
  for (const CurveCase& r : rows) {
    SCOPED_TRACE(r.name);
    const int n = static_cast<int>(r.x.size()), m = static_cast<int>(r.q.size());
    std::vector<double> direct(std::max(m, 3)), planned(std::max(m, 3));
    // The plan never sees y, so its verdict has to hold for each curve that is later laid over
    // these nodes.
    const bool planOk = PlanCurve(n, r.x.data(), m, r.q.data(), plan);
    for (int curve = 0; curve < 3; ++curve) {
      std::vector<double> y(r.x.size());
      // Whole-number samples stand in for measured data. Each further curve swings faster and
      // starts 50 higher, so the three differ at the first node too.
      for (size_t k = 0; k < y.size(); ++k) y[k] = std::round(1000.0 * std::sin(0.37 * k * (curve + 1)) + 50.0 * curve);
      const bool ok = InterpolateCurve(n, r.x.data(), y.data(), m, r.q.data(), direct.data());
      ASSERT_EQ(ok, planOk);
      // A refused row has no plan to evaluate, so only the verdicts are compared and the next row
      // plans afresh.
      if (!ok) break;
      EvaluateCurve(plan, r.x.data(), y.data(), planned.data());
      // This compares doubles with no tolerance. Reordering the arithmetic in one of the two
      // routes can change the last bit and fail here.
      EXPECT_EQ(direct, planned) << "curve " << curve;
    }
  }
}

// Several curves evaluated side by side must not influence one another. The reference for each is
// EvaluateCurve on that curve alone, cut toward zero and narrowed to float.
TEST(EvaluateCurvesCut, EachCurveGetsTheValuesItGetsAlone) {
  const std::vector<CurveCase> rows = {
      SizingLikeCase(),
      {"parabola", {0, 1.5, 2, 4, 7.5, 8}, {0, 0.7, 1.5, 3.1, 5, 7.9, 8}},
      {"tiny interval held", {0, 0.01, 1, 2}, {0.005, 0.5, 1.5}},
      {"tiny interval next", {0, 1, 1.005, 2}, {0.5, 1.002, 1.5}},
      {"tiny intervals in a row", {0, 1, 1.005, 1.008, 2, 3}, {0.2, 1.001, 1.006, 1.5, 2.5, 3}},
      {"three points", {0, 1, 2}, {0, 1, 2}},
  };
  // Curves that differ in every lane: smooth, steep, from the bottom of the range, zero, and
  // swinging between the ends of it (the cubic overshoots what an int holds).
  auto curve = [](int c, size_t k) {
    // The kinds repeat after five, so curve numbers above 4 are valid: curve 6 is the spiked one
    // of case 1.
    switch (c % 5) {
      case 0: return static_cast<int>(std::round(1000.0 * std::sin(0.37 * double(k))));
      case 1: return k % 7 == 0 ? 30000 : -40;
      // The product is formed in long long because 10000000 * 399 does not fit an int. The sum
      // does fit: it runs from -2000000000 to 1990000000.
      case 2: return static_cast<int>(-2000000000LL + 10000000LL * static_cast<long long>(k % 400));
      case 3: return 0;
      default: return k % 2 == 0 ? 2000000000 : -2000000000;
    }
  };
  CurvePlan plan;
  for (const CurveCase& r : rows) {
    const int n = static_cast<int>(r.x.size()), m = static_cast<int>(r.q.size());
    ASSERT_TRUE(PlanCurve(n, r.x.data(), m, r.q.data(), plan)) << r.name;
    // The fast widths and the others, with every kind of curve in every lane.
    for (int width = 1; width <= 9; ++width)
      for (int shift = 0; shift < 5; ++shift) {
        // Lane c receives curve c + shift, so over the five shifts each lane meets each of the
        // five kinds. With shift 4, lane 2 gets curve 6, the spiked one.
        SCOPED_TRACE(testing::Message() << r.name << ", width " << width << ", shift " << shift);
        const size_t w = static_cast<size_t>(width);
        // The samples are interleaved by node: all curves at node 0, then all at node 1. With
        // width 3, curve 1 at node 2 is at index 3 * 2 + 1 = 7.
        std::vector<int> all(w * r.x.size());
        for (size_t k = 0; k < r.x.size(); ++k)
          for (size_t c = 0; c < w; ++c) all[w * k + c] = curve(static_cast<int>(c) + shift, k);
        // Rows start at -1 so that an output the routine skips stands out wherever another value
        // is expected.
        std::vector<std::vector<float>> cut(w, std::vector<float>(static_cast<size_t>(m), -1.0f));
        std::vector<float*> out;
        // The pointers stay valid because neither cut nor its rows are resized after this loop.
        for (auto& row : cut) out.push_back(row.data());
        EvaluateCurvesCut(plan, r.x.data(), all.data(), width, out.data());
        for (size_t c = 0; c < w; ++c) {
          std::vector<double> y(r.x.size()), alone(static_cast<size_t>(m));
          // Pulls one curve back out of the interleaved samples, so both routes start from
          // identical values.
          for (size_t k = 0; k < y.size(); ++k) y[k] = all[w * k + c];
          EvaluateCurve(plan, r.x.data(), y.data(), alone.data());
          std::vector<float> expected;
          // Near 2000000000 a float can only hold every 128th whole number, so the expected value
          // takes the same narrowing before the exact comparison.
          for (double v : alone) expected.push_back(static_cast<float>(CutTowardZero(v)));
          EXPECT_EQ(cut[c], expected) << "curve " << c;
        }
      }
  }
}

// Three points determine A, B and C of the hyperbola, so points taken from such a curve must give
// it back, between the nodes and beyond them.
TEST(InterpolateCurveAt, LocalSouthernIsExactOnAMobilityCurve) {
  const std::vector<double> sizes16 = {35, 50, 75, 100, 139, 150, 160, 200,
                                       250, 300, 340, 350, 400, 450, 490, 500};
  const struct {
    const char* name;
    std::vector<double> scans;
  } rows[] = {
      {"three points", {1200, 2600, 5200}},
      {"sixteen points", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<double> x = r.scans;
    if (x.empty())  // scans where the curve reaches the ladder sizes
      for (double s : sizes16) x.push_back(500.0 - 300000.0 / (s - 600.0));
    std::vector<double> y;
    for (double v : x) y.push_back(Mobility(v));
    std::vector<double> q;
    // Starts 150 scans before the first node and runs up to 150 past the last, so extrapolation is
    // tested as well. The lowest query stays well above the pole at scan 500.
    for (double v = x.front() - 150; v <= x.back() + 150; v += 37.3) q.push_back(v);
    // Appended after larger values, this query breaks the rising order. That is accepted here,
    // whereas InterpolateCurve refuses descending queries.
    q.push_back(x[1]);  // on a node
    std::vector<double> out(q.size());
    ASSERT_TRUE(InterpolateCurveAt(x, y, q, out));
    for (size_t j = 0; j < q.size(); ++j)
      EXPECT_NEAR(out[j], Mobility(q[j]), 1e-8) << q[j];  // products reach 1e9
  }
}

TEST(InterpolateCurveAt, CollinearPointsInterpolateLinearly) {
  const std::vector<double> x = {100, 200, 300, 400}, y = {10, 20, 30, 40};
  const std::vector<double> q = {50, 150, 250, 399, 450};
  std::vector<double> out(q.size());
  // No hyperbola with a finite pole passes through three points on a straight line, so this input
  // needs a linear result. The queries 50 and 450 lie outside the nodes and extend the same line
  // to 5 and 45.
  ASSERT_TRUE(InterpolateCurveAt(x, y, q, out));
  for (size_t j = 0; j < q.size(); ++j) EXPECT_NEAR(out[j], q[j] / 10.0, 1e-9);
}

TEST(InterpolateCurveAt, RejectsBadInput) {
  const std::vector<double> x3 = {1, 2, 3}, y3 = {1, 2, 4};
  std::vector<double> out(2);
  const struct {
    const char* name;
    std::vector<double> x, y, q;
    size_t outSize;
  } rows[] = {
      {"two points", {1, 2}, {1, 2}, {1.5}, 1},
      {"no queries", x3, y3, {}, 1},
      {"output too short", x3, y3, {1.5, 2.5}, 1},
      {"y too short", x3, {1, 2}, {1.5}, 1},
      {"collinear with repeated x", {1, 1, 1}, {1, 2, 3}, {1.5}, 1},
      // Through (0,0), (1,2), (2,3): the hyperbola's pole B lies at x = -2.
      {"query on the pole", {0, 1, 2}, {0, 2, 3}, {-2}, 1},
  };
  // In the pole row the curve is 6 - 12 / (x + 2), which gives 0, 2 and 3 at the nodes and divides
  // by zero at -2.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<double> yq(r.outSize);
    EXPECT_FALSE(InterpolateCurveAt(r.x, r.y, r.q, yq));
  }
}

// A cubic that has the given values and end slopes is itself a valid spline, and that spline is
// unique, so the result must match it between the nodes too.
TEST(CubicSplineInterpolate, ReproducesACubicWithItsEndSlopes) {
  auto f = [](double v) { return 1.0 - 2.0 * v + 0.3 * v * v + 0.05 * v * v * v; };
  auto df = [](double v) { return -2.0 + 0.6 * v + 0.15 * v * v; };
  const std::vector<double> x = {-2, -0.5, 1, 1.2, 3, 6};
  std::vector<double> y;
  for (double v : x) y.push_back(f(v));
  const std::vector<double> q = {-2, -1, 0, 1.1, 2.5, 5.9, 6};
  std::vector<double> out(q.size());
  // The last two arguments are the slopes at the first and the last node, here -2.6 and 7. Other
  // slopes would bend the curve away from f.
  ASSERT_TRUE(CubicSplineInterpolate(6, x.data(), y.data(), 7, q.data(), out.data(), df(-2), df(6)));
  for (size_t j = 0; j < q.size(); ++j) EXPECT_NEAR(out[j], f(q[j]), 1e-9) << q[j];
}

TEST(CubicSplineInterpolate, RejectsBadInputAndFlagsQueriesOutside) {
  // The values are cubes, so the end slopes 0 and 27 passed below are 3 * x * x at 0 and 3.
  const double x[] = {0, 1, 2, 3}, y[] = {0, 1, 8, 27};
  const double q[] = {0.5, 1.5, 2.5};
  double out[3] = {};
  EXPECT_FALSE(CubicSplineInterpolate(2, x, y, 3, q, out, 0, 27));
  EXPECT_FALSE(CubicSplineInterpolate(4, x, y, 2, q, out, 0, 27));
  const double repeated[] = {0, 1, 1, 3};
  EXPECT_FALSE(CubicSplineInterpolate(4, repeated, y, 3, q, out, 0, 27));

  const double outside[] = {0.5, 1.5, 3.5};
  EXPECT_FALSE(CubicSplineInterpolate(4, x, y, 3, outside, out, 0, 27));
  EXPECT_NEAR(out[0], 0.125, 1e-9);  // the inside ones are still filled (x^3 is matched)
  EXPECT_NEAR(out[1], 3.375, 1e-9);
}

// The squared deviations are divided by n - 1: for 1, 2, 3 that is (1 + 0 + 1) / 2 = 1. A single
// value gives 0 rather than 0 / 0.
TEST(ComputeMeanAndVariance, SampleVariance) {
  const struct {
    const char* name;
    std::vector<float> values;
    float mean, variance;
  } rows[] = {
      {"empty", {}, 0, 0},
      {"one value", {5}, 5, 0},
      {"one two three", {1, 2, 3}, 2, 1},
      {"constant", {4, 4, 4, 4}, 4, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Starts at -1 to show that the mean is written even for empty input, where it becomes 0.
    float mean = -1;
    const float variance =
        ComputeMeanAndVariance(r.values.data(), static_cast<int>(r.values.size()), &mean);
    EXPECT_FLOAT_EQ(mean, r.mean);
    EXPECT_FLOAT_EQ(variance, r.variance);
  }
}

TEST(FitLineRejectingOutliers, DropsTheOutlierAndKeepsTheRest) {
  std::vector<float> x, y;
  for (int i = 0; i < 10; ++i) {
    x.push_back(float(i));
    y.push_back(2.0f * i + 1.0f + (i % 2 ? 0.1f : -0.1f));
  }
  // Point 5 moves from 11.1 to 41.1, while the others stay within 0.1 of y = 1 + 2x.
  y[5] += 30;
  // Filled with 7 so that both marks, 1 for kept and 0 for dropped, must really be written.
  std::vector<unsigned short> used(10, 7);
  float line[2] = {};
  EXPECT_EQ(FitLineRejectingOutliers(x.data(), y.data(), used.data(), 10, line, 1.5f), 9);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(used[i], i == 5 ? 0 : 1) << i;
  // The intercept comes first in the result and the slope second.
  EXPECT_NEAR(line[0], 1.0, 0.1);
  EXPECT_NEAR(line[1], 2.0, 0.02);
}

TEST(FitLineRejectingOutliers, FailsWhenTooFewPointsRemain) {
  const struct {
    const char* name;
    std::vector<float> x, y;
    float factor;
  } rows[] = {
      {"no points", {}, {}, 1},
      {"one point", {1}, {1}, 1},
      {"no spread in x", {2, 2, 2}, {1, 2, 3}, 1},
      // A factor of 0 drops every point not exactly on the line, and the fit then runs out.
      {"factor zero", {0, 1, 2, 3}, {0, 1.5, 1.5, 3}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // One element more than the points, so the row without points still passes a real buffer.
    std::vector<unsigned short> used(r.x.size() + 1);
    float line[2] = {-7, -7};
    EXPECT_EQ(FitLineRejectingOutliers(r.x.data(), r.y.data(), used.data(),
                                       static_cast<int>(r.x.size()), line, r.factor),
              -1);
    // On failure the caller's line keeps its earlier contents. In the row with factor zero, the
    // least-squares line is 0.15 + 0.9x, which passes through none of the four points.
    EXPECT_EQ(line[0], -7);
  }
}

TEST(FitLineRejectingOutliers, TwoPointsGiveTheLineThroughBoth) {
  const float x[] = {1, 3}, y[] = {5, 9};
  unsigned short used[2] = {};
  float line[2] = {};
  // A factor of 0 is harmless here: the line passes through both points exactly, so neither is
  // dropped.
  EXPECT_EQ(FitLineRejectingOutliers(x, y, used, 2, line, 0.0f), 2);
  EXPECT_FLOAT_EQ(line[0], 3.0f);
  EXPECT_FLOAT_EQ(line[1], 2.0f);
}

// A flat top has one apex: the left of two equal points, the middle of three. The split top 6, 5,
// 6 counts as one peak with its apex on the dip, and on the shoulder only the 8 counts, not the
// earlier 7.
TEST(IsPeakApex, Shapes) {
  const struct {
    const char* name;
    std::vector<int> values;
    std::vector<int> apexes;  // every i in [3, n - 4] not listed must be false
  } rows[] = {
      {"rising run", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
      {"single top", {0, 0, 1, 3, 5, 3, 1, 0, 0}, {4}},
      {"two-point top", {0, 1, 3, 5, 5, 3, 1, 0}, {3}},
      {"three-point top", {0, 0, 1, 3, 5, 5, 5, 3, 1, 0, 0}, {5}},
      {"split top", {0, 1, 3, 6, 5, 6, 3, 1, 0}, {4}},
      {"shoulder", {0, 1, 3, 6, 7, 6, 7, 8, 2, 1, 0}, {7}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The loop also visits the first and last three indexes, where there are too few neighbours on
    // one side. These must give false.
    for (int i = 0; i < static_cast<int>(r.values.size()); ++i) {
      bool expected = false;
      for (int a : r.apexes) expected = expected || a == i;
      EXPECT_EQ(IsPeakApex(r.values, i), expected) << "at " << i;
    }
  }
}
