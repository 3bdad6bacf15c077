// ClFitTest.cpp - the straight-line fit: two-point and least-squares paths, invalid fits, copying, the mean.
#include "processing/fit/ClFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A fit of another kind, to show what assigning it to a line copies.
struct ConstantFit : ClFit {
  bool Fit(const double*, const double*, int) override { return Valid = true; }
  double Evaluate(double) const override { return 1.0; }
};

} // namespace

TEST(ClLinearFit, FitPathsAndValidity)
{
  const double nan = std::nan("");
  struct Row {
    const char* name;
    std::vector<double> x, y;
    std::uint8_t method;
    bool valid;
    double slope, intercept;
  };
  const Row rows[] = {
      {"one point", {1}, {2}, 0, false, 0, 0},
      {"two points", {1, 3}, {3, 7}, 0, true, 2, 1},
      // No least squares for two points: the method does not matter.
      {"two points with a method the library path refuses", {1, 3}, {3, 7}, 5, true, 2, 1},
      {"two points at the same x", {2, 2}, {1, 5}, 0, false, 0, 0},
      {"two points with a NaN", {1, 3}, {3, nan}, 0, false, 0, 0},
      {"three points, method 0", {0, 1, 2}, {1, 3, 5}, 0, true, 2, 1},
      {"three points, method 1", {0, 1, 2}, {0, 1, 0}, 1, true, 0, 1.0 / 3.0},
      {"three points, another method", {0, 1, 2}, {1, 3, 5}, 2, false, 0, 0},
      {"three points at one x", {4, 4, 4}, {1, 2, 3}, 0, false, 0, 0},
  };
  const double goodX[] = {0, 10}, goodY[] = {5, 25};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClLinearFit fit;
    ASSERT_TRUE(fit.Fit(goodX, goodY, 2));  // a failing refit must not keep this line valid
    fit.FitMethod = row.method;
    EXPECT_EQ(fit.Fit(row.x.data(), row.y.data(), static_cast<int>(row.x.size())), row.valid);
    EXPECT_EQ(fit.Valid, row.valid);
    if (row.valid) {
      EXPECT_NEAR(fit.Slope, row.slope, 1e-12);
      EXPECT_NEAR(fit.Intercept, row.intercept, 1e-12);
      EXPECT_NEAR(fit.Evaluate(10.0), row.slope * 10.0 + row.intercept, 1e-9);
    } else {
      for (double x : {-5.0, 0.0, 123.0})
        EXPECT_EQ(fit.Evaluate(x), 0.0);
    }
  }
}

TEST(ClLinearFit, MeanSquaredError)
{
  const double x[] = {0, 1, 2}, y[] = {0, 1, 0};
  ClLinearFit fit;
  ASSERT_TRUE(fit.Fit(x, y, 3));
  EXPECT_NEAR(fit.ComputeMeanSquaredError(x, y, 3), 6.0 / 27.0, 1e-12);
  EXPECT_NEAR(fit.MeanSquaredError, 6.0 / 27.0, 1e-12);
}

TEST(ClLinearFit, CopiesAndAssignment)
{
  const double x[] = {0, 1}, y[] = {1, 3};
  ClLinearFit line;
  line.FitMethod = 1;
  ASSERT_TRUE(line.Fit(x, y, 2));
  line.MeanSquaredError = 0.25;

  const ClLinearFit copied(line);
  ClLinearFit assigned;
  assigned.Assign(line);
  for (const ClLinearFit* f : {&copied, static_cast<const ClLinearFit*>(&assigned)}) {
    EXPECT_EQ(f->FitMethod, 1);
    EXPECT_TRUE(f->Valid);
    EXPECT_EQ(f->MeanSquaredError, 0.25);
    EXPECT_EQ(f->Slope, 2.0);
    EXPECT_EQ(f->Intercept, 1.0);
  }

  ConstantFit other;
  other.MeanSquaredError = 9.0;
  assigned.Assign(other);  // not a line: base fields only, the line stays
  EXPECT_FALSE(assigned.Valid);
  EXPECT_EQ(assigned.FitMethod, 0);
  EXPECT_EQ(assigned.MeanSquaredError, 9.0);
  EXPECT_EQ(assigned.Slope, 2.0);
  EXPECT_EQ(assigned.Intercept, 1.0);
}

TEST(ComputeMean, SumsInDoublePrecision)
{
  struct Row {
    const char* name;
    std::vector<float> values;
    float want;
  };
  const Row rows[] = {
      {"none", {}, 0.0f},
      {"plain", {1, 2, 3, 4}, 2.5f},
      // A float running sum would lose the ones next to 1e8.
      {"large and small", {1e8f, 1, -1e8f, 1}, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ComputeMean(row.values.data(), static_cast<int>(row.values.size())), row.want);
  }
}
