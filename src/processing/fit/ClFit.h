// ClFit.h - fitted curves y = f(x) over doubles: the fit interface and the straight line of sizing and panel matching.
#pragma once

#include <cstdint>

// Fits live by value in lists and are copied element by element.
class ClFit {
 public:
  ClFit() = default;
  ClFit(const ClFit&) = default;
  ClFit& operator=(const ClFit&) = default;
  virtual ~ClFit() = default;

  // Fits the curve to n points and returns the new valid flag.
  virtual bool Fit(const double* x, const double* y, int n) = 0;
  virtual double Evaluate(double x) const = 0;
  // Copies the method, the valid flag and the mean squared error.
  virtual void Assign(const ClFit& other);

  // Mean of (Evaluate(x) - y)^2 over the n points, also kept in MeanSquaredError; 0 for n < 1.
  double ComputeMeanSquaredError(const double* x, const double* y, int n);

  std::uint8_t FitMethod = 0;  // 0 and 1 select the fitting routine
  bool Valid = false;
  double MeanSquaredError = 0.0;
};

// y = Slope x + Intercept.
class ClLinearFit : public ClFit {
 public:
  // Two points give the line through them (no least squares), more the least-squares line for
  // methods 0 and 1. Not valid for fewer than two points, any other method, two points at the
  // same x or a line that is not finite.
  bool Fit(const double* x, const double* y, int n) override;
  // 0 when the fit is not valid.
  double Evaluate(double x) const override;
  // The base fields, and the line when the other fit is a line too.
  void Assign(const ClFit& other) override;

  double Intercept = 0.0;
  double Slope = 0.0;
};

// Arithmetic mean summed in double precision; 0 for n < 1.
float ComputeMean(const float* values, int n);
