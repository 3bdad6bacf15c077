// NumericRoutines.h: size interpolation, cubic splines, mean and variance, outlier-rejecting
// line fit and the apex shapes of the peak search, over plain arrays.
#pragma once

#include <cstdint>
#include <vector>

// Set once at start-up: the natural logarithm of 2 and its inverse.
extern const double LN2;
extern const double INV_LN2;

// Base-2 logarithm (ln x / ln 2); NaN or -inf for x <= 0, as the natural logarithm gives.
double Log2(double x);

// Piecewise cubic through the n points (x ascending), node slopes from the parabola through
// each point and its two neighbours; evaluated at the m ascending query positions xq into yq.
// False when n or m is below 3 or above 1,000,000, when two neighbouring x coincide, or when a
// query lies outside [x[0], x[n-1]] or the queries do not ascend. On failure yq holds what was
// written before the failing step (a query outside the range keeps its extrapolated value).
bool InterpolateCurve(int n, const double* x, const double* y, int m, const double* xq,
                      double* yq);

// InterpolateCurve split for many curves over the same x and queries (the dyes of a sample):
// the plan keeps what depends on x and xq alone (which intervals hold queries and in which form,
// every query's offset into its interval, every failure), the evaluation adds one y. Planned
// and evaluated, a curve gets the same values as InterpolateCurve, and the plan fails exactly
// where InterpolateCurve does.
struct CurvePlan {
  struct Span {
    int node;         // the interval from x[node] to x[node + 1]
    int first, end;   // its queries
    int form;         // 0: the cubic, 1: straight (next interval tiny), 2: constant (tiny)
  };
  int n = 0, m = 0;
  std::vector<Span> spans;
  std::vector<double> offsets;  // xq[j] - x[node of j]
};
bool PlanCurve(int n, const double* x, int m, const double* xq, CurvePlan& plan);
// yq gets plan.m values; x and y hold plan.n points, x the same as planned.
void EvaluateCurve(const CurvePlan& plan, const double* x, const double* y, double* yq);
// A double cut toward zero into an int; a value an int cannot hold (or NaN) gives INT_MIN, as
// the processor's own conversion does, so the vector and scalar paths agree without overflow.
inline int CutTowardZero(double v) {
  return v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : INT32_MIN;
}

// width curves over the same plan at once, each as EvaluateCurve evaluates it, for traces that
// keep integers: y holds the curves' values interleaved (y[width * k + c] is curve c's at point
// k), and each value is cut toward zero to an int and stored as a float in out[c][j] (out[c]
// may repeat a row for curves that repeat one). Even widths are the fast ones.
void EvaluateCurvesCut(const CurvePlan& plan, const double* x, const int* y, int width, float* const* out);

// Local Southern: each query is the mean of the two hyperbolas y = A / (x - B) + C through the
// three-point windows around it (a straight line where a window is collinear). yq must hold at
// least xq.size() values. False for fewer than 3 points, no queries, y or yq too short, two
// window x closer than 1e-6 on a collinear window, or a query on a hyperbola's pole.
bool InterpolateCurveAt(const std::vector<double>& x, const std::vector<double>& y,
                        const std::vector<double>& xq, std::vector<double>& yq);

// Clamped cubic spline with the given first derivatives at both ends. False when n or m is
// below 3 or above 1,000,000, or when x does not strictly ascend (nothing written then). A query
// outside [x[0], x[n-1]] gets the value of the nearest end interval's cubic and makes the result
// false; the other queries are still filled.
bool CubicSplineInterpolate(int n, const double* x, const double* y, int m, const double* xq,
                            double* yq, double startSlope, double endSlope);

// Sample variance (n - 1 in the denominator, 0 for one value) with the mean in *mean; both 0
// for n < 1. Sums are taken in double precision.
float ComputeMeanAndVariance(const float* values, int n, float* mean);

// Straight line through (x, y) that drops, pass after pass, every point further from the line
// than factor x the root mean squared error of the last fit, until a pass drops nothing.
// used[i] ends 1 for kept and 0 for dropped points; line gets (intercept, slope). Returns the
// number of points kept, or -1 for n < 1 or when fewer than two points (or no spread in x)
// remain to fit; line is then left as it was.
int FitLineRejectingOutliers(const float* x, const float* y, unsigned short* used, int n,
                             float* line, float factor);

// True when index i is a strict maximum, the first point of a two-point flat top, the middle of
// a three-point flat top, or the notch between the two tips of a split top. Reads values[i-3]
// to values[i+3]; false when i is closer than 3 to either end.
bool IsPeakApex(const std::vector<int>& values, int i);
