// FitsTest.cpp - line, parabola and Gaussian fits: recovery of known curves and clean failure.
#include "processing/signal/SignalLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(LineFit, RecoversLineOnLargeScanValues)
{
  // Sizing fits scans in the thousands against sizes in tenths of a bp.
  std::vector<double> x, y;
  // The points run from x = 1500, y = 7.75 to x = 7500, y = 532.75.
  for (int i = 0; i < 16; ++i) {
    x.push_back(1500.0 + 400.0 * i);
    y.push_back(-123.5 + 0.0875 * x.back());
  }
  double c[2] = {0, 0};
  ASSERT_EQ(1, LineFit_Float(x.data(), y.data(), 16, c, 0));
  // c[0] is the intercept and c[1] the slope. A slope error of 1e-11 shifts the line by 7.5e-8 at
  // x = 7500, in keeping with the tolerance of the intercept.
  EXPECT_NEAR(-123.5, c[0], 1e-7);
  EXPECT_NEAR(0.0875, c[1], 1e-11);
}

TEST(QuadraticFit, RecoversParabolaFromFloatAndIntPoints)
{
  // A peak top around scan 1000: y = 5000 - 3 (x - 1000)^2, whole numbers for the int variant.
  std::vector<double> x, y;
  std::vector<int> xi, yi;
  for (int xv = 995; xv <= 1005; ++xv) {
    const int yv = 5000 - 3 * (xv - 1000) * (xv - 1000);
    x.push_back(xv);
    y.push_back(yv);
    xi.push_back(xv);
    yi.push_back(yv);
  }
  double cf[3] = {0, 0, 0};
  double ci[3] = {0, 0, 0};
  ASSERT_EQ(1, QuadraticFit_Float(x.data(), y.data(), 11, cf, 0));
  ASSERT_EQ(1, QuadraticFit_Int(xi.data(), yi.data(), 11, ci, 0));
  for (const double* c : {cf, ci}) {
    EXPECT_NEAR(-3.0, c[2], 1e-9);
    // The apex lies where the slope is zero: c[1] = 6000 and c[2] = -3 give 1000.
    EXPECT_NEAR(1000.0, -c[1] / (2.0 * c[2]), 1e-6);
    // The terms are about -3e6, 6e6 and -3e6 and nearly cancel to 5000, hence the wider tolerance.
    EXPECT_NEAR(5000.0, c[0] + c[1] * 1000.0 + c[2] * 1e6, 1e-3);
  }
}

TEST(GaussFit, RecoversCentreWidthAndHeight)
{
  struct Row {
    const char* name;
    // start0 and start1 are the first guesses for centre and width; lo and hi bound the height,
    // and zero for both means no bound.
    double centre, sigma, height, start0, start1, lo, hi;
  };
  const Row rows[] = {
    {"unbounded, good start", 50.3, 2.5, 1200.0, 50.0, 2.0, 0.0, 0.0},
    {"unbounded, start off by two scans", 50.3, 2.5, 1200.0, 48.0, 4.0, 0.0, 0.0},
    {"bounded height range", 50.3, 2.5, 1200.0, 50.0, 2.0, 1000.0, 5000.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<double> x, y;
    // 21 points, reaching about four sigmas to each side of the centre.
    for (int i = 40; i <= 60; ++i) {
      x.push_back(i);
      y.push_back(r.height * std::exp(-(i - r.centre) * (i - r.centre) / (2 * r.sigma * r.sigma)));
    }
    // Holds the guesses on entry and centre, width and height after the fit.
    double p[3] = {r.start0, r.start1, 0.0};
    ASSERT_EQ(1, GaussFit_Float(x.data(), y.data(), static_cast<int>(x.size()), p, r.lo, r.hi));
    EXPECT_NEAR(r.centre, p[0], 1e-4);
    // The width enters the curve only as a square, so either sign describes the same peak.
    EXPECT_NEAR(r.sigma, std::fabs(p[1]), 1e-4);
    EXPECT_NEAR(r.height, p[2], 1e-2);
  }
}

TEST(Fits, FailOnDegenerateInputAndLeaveOutputAlone)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double sameX[] = {4, 4, 4, 4};
  const double someY[] = {1, 2, 3, 4};
  // Two distinct x values are enough for a line but leave a parabola undetermined.
  const double twoX[] = {1, 2, 1, 2};
  const double withNan[] = {1, nan, 3, 4};
  const double flatZero[] = {0, 0, 0, 0};
  const double ramp[] = {1, 2, 3, 4};
  struct Row {
    const char* name;
    const double* x;
    const double* y;
    int n;
    bool line, quadratic, gauss;
  };
  const Row rows[] = {
    {"no points", ramp, someY, 0, false, false, false},
    {"one point", ramp, someY, 1, false, false, false},
    {"two points", ramp, someY, 2, true, false, false},
    {"no x spread", sameX, someY, 4, false, false, false},
    {"only two distinct x", twoX, someY, 4, true, false, true},
    {"NaN in y", ramp, withNan, 4, false, false, false},
    {"null x", nullptr, someY, 4, false, false, false},
    {"all-zero y has no Gaussian", ramp, flatZero, 4, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // -7 marks the outputs, so a failed fit that writes its first coefficient is noticed.
    double c2[2] = {-7, -7};
    double c3[3] = {-7, -7, -7};
    EXPECT_EQ(r.line ? 1 : 0, LineFit_Float(r.x, r.y, r.n, c2, 0));
    EXPECT_EQ(r.quadratic ? 1 : 0, QuadraticFit_Float(r.x, r.y, r.n, c3, 0));
    if (!r.line) {
      EXPECT_EQ(-7, c2[0]);
    }
    if (!r.quadratic) {
      EXPECT_EQ(-7, c3[0]);
    }
    // The Gaussian is run only where failure is expected. Its start values are usable, so the
    // refusal must come from the data.
    if (!r.gauss) {
      double p[3] = {2.5, 1.0, -7};
      EXPECT_EQ(0, GaussFit_Float(r.x, r.y, r.n, p, 0.0, 0.0));
      EXPECT_EQ(-7, p[2]);
    }
  }
  // A width of zero would put a zero divisor in the exponent.
  double p[3] = {2.5, 0.0, 0.0};
  EXPECT_EQ(0, GaussFit_Float(ramp, someY, 4, p, 0.0, 0.0)) << "zero start width";
}

} // namespace
