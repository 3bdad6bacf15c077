// Fits.cpp - least-squares line, parabola and Gaussian fits over point sets.
#include "processing/signal/SignalLib.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

bool AllFinite(const double* v, int n)
{
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i]))
      return false;
  return true;
}

// Polynomial least squares of the given degree. x is centred and scaled first so that sizes in
// the thousands do not make the normal equations ill-conditioned; the coefficients are mapped
// back afterwards.
template <typename T>
bool PolyFit(const T* x, const T* y, int n, int degree, double* c)
{
  if (x == nullptr || y == nullptr || c == nullptr || n < degree + 1)
    return false;
  double lo = static_cast<double>(x[0]), hi = lo, mean = 0.0;
  for (int i = 0; i < n; ++i) {
    const double xi = static_cast<double>(x[i]);
    const double yi = static_cast<double>(y[i]);
    if (!std::isfinite(xi) || !std::isfinite(yi))
      return false;
    lo = std::min(lo, xi);
    hi = std::max(hi, xi);
    mean += xi;
  }
  mean /= n;
  const double scale = (hi - lo) / 2.0;
  if (!(scale > 0.0))
    return false;
  Eigen::MatrixXd a(n, degree + 1);
  Eigen::VectorXd b(n);
  for (int i = 0; i < n; ++i) {
    const double t = (static_cast<double>(x[i]) - mean) / scale;
    double p = 1.0;
    for (int k = 0; k <= degree; ++k) {
      a(i, k) = p;
      p *= t;
    }
    b(i) = static_cast<double>(y[i]);
  }
  Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
  if (qr.rank() < degree + 1)
    return false;
  const Eigen::VectorXd u = qr.solve(b);
  // Expand sum u_k ((x - mean) / scale)^k into powers of x.
  double out[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k <= degree; ++k) {
    const double uk = u(k) / std::pow(scale, k);
    // (x - mean)^k = sum_j C(k, j) x^j (-mean)^(k-j)
    for (int j = 0; j <= k; ++j) {
      double binom = 1.0;
      for (int m = 1; m <= j; ++m)
        binom = binom * (k - j + m) / m;
      out[j] += uk * binom * std::pow(-mean, k - j);
    }
  }
  for (int k = 0; k <= degree; ++k)
    if (!std::isfinite(out[k]))
      return false;
  std::copy(out, out + degree + 1, c);
  return true;
}

} // namespace

int LineFit_Float(const double* x, const double* y, int n, double c[2], int)
{
  return PolyFit(x, y, n, 1, c) ? 1 : 0;
}

int QuadraticFit_Float(const double* x, const double* y, int n, double c[3], int)
{
  return PolyFit(x, y, n, 2, c) ? 1 : 0;
}

int QuadraticFit_Int(const int* x, const int* y, int n, double c[3], int)
{
  return PolyFit(x, y, n, 2, c) ? 1 : 0;
}

// Levenberg-Marquardt on the three Gaussian parameters; a peak's few points make a dense 3x3
// normal system per step, so no library solver is needed beyond Eigen's small fixed matrices.
int GaussFit_Float(const double* x, const double* y, int n, double p[3], double a, double b)
{
  if (x == nullptr || y == nullptr || p == nullptr || n < 3 || !AllFinite(x, n) || !AllFinite(y, n))
    return 0;
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || p[1] == 0.0)
    return 0;
  const bool bounded = a < b;
  double xlo = x[0], xhi = x[0];
  int nearest = 0;
  for (int i = 0; i < n; ++i) {
    xlo = std::min(xlo, x[i]);
    xhi = std::max(xhi, x[i]);
    if (std::fabs(x[i] - p[0]) < std::fabs(x[nearest] - p[0]))
      nearest = i;
  }
  if (!(xhi > xlo))
    return 0;
  Eigen::Vector3d q(p[0], std::fabs(p[1]), y[nearest]);
  if (bounded)
    q(2) = std::clamp(q(2), a, b);
  if (!(q(2) > 0.0))
    return 0;

  auto cost = [&](const Eigen::Vector3d& v) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
      const double d = x[i] - v(0);
      const double r = y[i] - v(2) * std::exp(-d * d / (2.0 * v(1) * v(1)));
      s += r * r;
    }
    return s;
  };

  double lambda = 1e-3;
  double current = cost(q);
  bool converged = false;
  for (int iter = 0; iter < 200 && !converged; ++iter) {
    Eigen::Matrix3d jtj = Eigen::Matrix3d::Zero();
    Eigen::Vector3d jtr = Eigen::Vector3d::Zero();
    for (int i = 0; i < n; ++i) {
      const double d = x[i] - q(0);
      const double s2 = q(1) * q(1);
      const double e = std::exp(-d * d / (2.0 * s2));
      const double f = q(2) * e;
      Eigen::Vector3d j(f * d / s2, f * d * d / (s2 * q(1)), e);
      jtj += j * j.transpose();
      jtr += j * (y[i] - f);
    }
    bool improved = false;
    for (int tries = 0; tries < 30; ++tries) {
      Eigen::Matrix3d m = jtj;
      m.diagonal() += lambda * jtj.diagonal().cwiseMax(1e-12);
      const Eigen::Vector3d step = m.ldlt().solve(jtr);
      if (!step.allFinite())
        break;
      Eigen::Vector3d next = q + step;
      next(1) = std::fabs(next(1));
      if (bounded)
        next(2) = std::clamp(next(2), a, b);
      const double c = cost(next);
      if (next(1) > 0.0 && c <= current) {
        converged = (current - c) <= 1e-12 * (current + 1e-30) || step.norm() <= 1e-10 * (q.norm() + 1e-30);
        q = next;
        current = c;
        lambda = std::max(lambda / 10.0, 1e-12);
        improved = true;
        break;
      }
      lambda *= 10.0;
    }
    if (!improved)
      converged = true; // no step lowers the cost: we sit at a minimum (or cannot move)
  }
  // A centre far outside the points or a width of more than the whole range is no peak fit.
  const double range = xhi - xlo;
  if (!q.allFinite() || !(q(1) > 0.0) || !(q(2) > 0.0) || q(0) < xlo - range || q(0) > xhi + range
      || q(1) > 10.0 * range)
    return 0;
  p[0] = q(0);
  p[1] = q(1);
  p[2] = q(2);
  return 1;
}
