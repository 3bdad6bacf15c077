// ClFit.cpp - the fit base operations, the straight-line fit and the mean.
#include "processing/fit/ClFit.h"

#include "processing/signal/SignalLib.h"

#include <cmath>

// Fits a straight line to points, measures its error and averages floats. Fit sets the line and
// Valid, Evaluate reads them, and the error is computed through Evaluate, so a fit must come
// first: without a valid one the error is just the mean of y squared.
void ClFit::Assign(const ClFit& other)
{
  FitMethod = other.FitMethod;
  Valid = other.Valid;
  MeanSquaredError = other.MeanSquaredError;
}

double ClFit::ComputeMeanSquaredError(const double* x, const double* y, int n)
{
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = Evaluate(x[i]) - y[i];
    sum += d * d;
  }
  MeanSquaredError = n > 0 ? sum / n : 0.0;
  return MeanSquaredError;
}

bool ClLinearFit::Fit(const double* x, const double* y, int n)
{
  Valid = false;
  if (x == nullptr || y == nullptr || n < 2)
    return false;
  // FitMethod is not consulted for two points. For (1, 3) and (3, 7) the slope is 4 / 2 = 2 and
  // the intercept 7 - 2 * 3 = 1.
  if (n == 2) {
    // Two points at one x would give an infinite slope: no line.
    if (!(x[1] != x[0]))
      return false;
    const double slope = (y[1] - y[0]) / (x[1] - x[0]);
    const double intercept = y[1] - slope * x[1];
    if (!std::isfinite(slope) || !std::isfinite(intercept))
      return false;
    Slope = slope;
    Intercept = intercept;
    Valid = true;
    return true;
  }
  if (FitMethod != 0 && FitMethod != 1)
    return false;
  // The coefficients go to a local array first, so a failed fit leaves Slope and Intercept
  // untouched.
  double c[2] = {0.0, 0.0};
  if (LineFit_Float(x, y, n, c, 0) != 1)
    return false;
  Intercept = c[0];
  Slope = c[1];
  Valid = true;
  return true;
}

double ClLinearFit::Evaluate(double x) const
{
  return Valid ? Slope * x + Intercept : 0.0;
}

void ClLinearFit::Assign(const ClFit& other)
{
  ClFit::Assign(other);
  if (const auto* line = dynamic_cast<const ClLinearFit*>(&other)) {
    Intercept = line->Intercept;
    Slope = line->Slope;
  }
}

float ComputeMean(const float* values, int n)
{
  if (values == nullptr || n < 1)
    return 0.0f;
  double sum = 0.0;
  for (int i = 0; i < n; ++i)
    sum += values[i];
  return static_cast<float>(sum / n);
}
