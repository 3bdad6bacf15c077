// NumericRoutines.cpp: size interpolation, cubic splines, statistics, line fit and apex shapes.
#include "core/NumericRoutines.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const double LN2 = std::log(2.0);
const double INV_LN2 = 1.0 / LN2;

double Log2(double x) { return std::log(x) * INV_LN2; }

namespace {

constexpr int kMaxInterpolationPoints = 1000000;

bool PointCountOk(int count) { return count >= 3 && count <= kMaxInterpolationPoints; }

// The curve through three points: the hyperbola y = A / (x - B) + C, or the straight line through
// the first two when the three are collinear. Its coefficients depend on the points only, so they
// are worked out once per window and serve every query in it.
struct LocalSouthernWindow {
  bool usable = true;  // false: a collinear window whose first two x coincide
  bool line = false;
  double x1 = 0, y1 = 0, dy = 0, dx = 0;  // the line
  double a = 0, b = 0, c = 0;             // the hyperbola
};

LocalSouthernWindow MakeWindow(double x1, double y1, double x2, double y2, double x3, double y3) {
  LocalSouthernWindow w;
  const double p1 = x1 * y3, p2 = x2 * y1, p3 = x3 * y2;
  const double p4 = x3 * y1, p5 = x1 * y2, p6 = x2 * y3;
  const double d = p1 + p2 + p3 - p4 - p5 - p6;
  const double norm = std::sqrt(p1 * p1 + p2 * p2 + p3 * p3 + p4 * p4 + p5 * p5 + p6 * p6);
  if (norm <= 1e-8 || std::fabs(d / norm) <= 1e-6) {
    w.line = true;
    w.usable = !(std::fabs(x2 - x1) < 1e-6);
    w.x1 = x1;
    w.y1 = y1;
    w.dy = y2 - y1;
    w.dx = x2 - x1;
    return w;
  }
  w.a = (y1 - y2) * (y1 - y3) * (y2 - y3) * (x1 - x2) * (x1 - x3) * (x3 - x2) / (d * d);
  w.b = (x1 * x2 * y1 + x1 * x3 * y3 + x2 * x3 * y2 - x1 * x2 * y2 - x1 * x3 * y1 -
         x2 * x3 * y3) / d;
  w.c = -(x1 * y1 * y2 + x2 * y2 * y3 + x3 * y1 * y3 - x1 * y1 * y3 - x2 * y1 * y2 -
          x3 * y2 * y3) / d;
  return w;
}

// Value at q; false on an unusable window or a query on the hyperbola's pole.
bool WindowValue(const LocalSouthernWindow& w, double q, double& value) {
  if (!w.usable) return false;
  if (w.line) {
    value = w.y1 + w.dy * (q - w.x1) / w.dx;
    return true;
  }
  if (std::fabs(q - w.b) <= 1e-6) return false;
  value = w.a / (q - w.b) + w.c;
  return true;
}

// Least-squares line over the points; two points give the line through both. False for fewer
// than two points or no spread in x.
bool FitLine(const std::vector<double>& x, const std::vector<double>& y, double& intercept,
             double& slope) {
  const size_t n = x.size();
  if (n < 2) return false;
  if (n == 2) {
    if (x[1] == x[0]) return false;
    slope = (y[1] - y[0]) / (x[1] - x[0]);
    intercept = y[1] - slope * x[1];
    return true;
  }
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= double(n);
  my /= double(n);
  double sxx = 0, sxy = 0;
  for (size_t i = 0; i < n; ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  if (!(sxx > 0) || !std::isfinite(sxy)) return false;
  slope = sxy / sxx;
  intercept = my - slope * mx;
  return true;
}

}  // namespace

bool InterpolateCurve(int n, const double* x, const double* y, int m, const double* xq,
                      double* yq) {
  if (!PointCountOk(n) || !PointCountOk(m)) return false;
  yq[0] = y[0];
  yq[m - 1] = y[n - 1];

  // Every node needs its parabola's three x apart (the slope at each node takes its neighbours).
  for (int k = 0; k + 1 < n; ++k)
    if (x[k] == x[k + 1]) return false;
  for (int k = 1; k + 1 < n; ++k)
    if (x[k - 1] == x[k + 1]) return false;

  // Slopes and coefficients only for the intervals that hold a query: the re-sampling has more
  // scans than tenths in places, and most of the cost is in the divisions. A node's slope is
  // that of the parabola through it and its neighbours (the first and last node: the next two),
  // s(a,b) + s(b,c) - s(a,c) at the middle point and the mirrored forms at the ends; each
  // interval's chord slope is shared by two nodes and worked out once.
  int segIndex[2] = {-1, -1};
  double segValue[2] = {0, 0};
  auto seg = [&](int i) {
    const int slot = i & 1;
    if (segIndex[slot] != i) {
      segIndex[slot] = i;
      segValue[slot] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    }
    return segValue[slot];
  };
  auto chord = [&](int k) { return (y[k + 1] - y[k - 1]) / (x[k + 1] - x[k - 1]); };
  auto slopeAt = [&](int k) {
    if (k == 0) return seg(0) + chord(1) - seg(1);
    if (k == n - 1) return chord(n - 2) + seg(n - 2) - seg(n - 3);
    return seg(k - 1) + seg(k) - chord(k);
  };
  int known = -1;  // the node whose slope dKnown holds
  double dKnown = 0;
  int j = 0;
  for (int i = 0; i <= n - 2; ++i) {
    const double h = x[i + 1] - x[i];
    if (std::fabs(h) < 1e-8) return false;
    const bool last = i == n - 2;
    if (!(j < m && (last || xq[j] <= x[i + 1]))) continue;
    const double di = known == i ? dKnown : slopeAt(i);
    const double di1 = slopeAt(i + 1);
    known = i + 1;
    dKnown = di1;
    const double c3 = (di * h + di1 * h + 2 * y[i] - 2 * y[i + 1]) / (h * h * h);
    const double c2 = (y[i + 1] - y[i] - di * h - c3 * h * h * h) / (h * h);
    const bool nextTiny = !last && x[i + 2] - x[i + 1] < 0.01;
    for (; j < m && (last || xq[j] <= x[i + 1]); ++j) {
      const double t = xq[j] - x[i];
      if (h <= 0.01) yq[j] = y[i];
      else if (nextTiny) yq[j] = y[i] + di * t;
      else yq[j] = y[i] + di * t + c2 * t * t + c3 * t * t * t;
      if (xq[j] < x[i] || xq[j] > x[i + 1]) return false;
      if (j > 0 && xq[j] < xq[j - 1]) return false;
    }
  }
  return true;
}

bool PlanCurve(int n, const double* x, int m, const double* xq, CurvePlan& plan) {
  plan.n = n;
  plan.m = m;
  plan.spans.clear();
  if (!PointCountOk(n) || !PointCountOk(m)) return false;
  // Both of InterpolateCurve's checks on x in one pass.
  if (x[0] == x[1]) return false;
  for (int k = 1; k + 1 < n; ++k)
    if ((x[k] == x[k + 1]) | (x[k - 1] == x[k + 1])) return false;
  plan.offsets.resize(static_cast<size_t>(m));
  int j = 0;
  for (int i = 0; i <= n - 2; ++i) {
    const double h = x[i + 1] - x[i];
    if (std::fabs(h) < 1e-8) return false;
    const bool last = i == n - 2;
    if (!(j < m && (last || xq[j] <= x[i + 1]))) continue;
    const bool nextTiny = !last && x[i + 2] - x[i + 1] < 0.01;
    CurvePlan::Span span{i, j, j, h <= 0.01 ? 2 : nextTiny ? 1 : 0};
    for (; j < m && (last || xq[j] <= x[i + 1]); ++j) {
      plan.offsets[j] = xq[j] - x[i];
      if (xq[j] < x[i] || xq[j] > x[i + 1]) return false;
      if (j > 0 && xq[j] < xq[j - 1]) return false;
    }
    span.end = j;
    plan.spans.push_back(span);
  }
  return true;
}

// The arithmetic of InterpolateCurve term by term (the same operands in the same order), so
// that the values agree to the bit.
void EvaluateCurve(const CurvePlan& plan, const double* x, const double* y, double* yq) {
  const int n = plan.n;
  int segIndex[2] = {-1, -1};
  double segValue[2] = {0, 0};
  auto seg = [&](int i) {
    const int slot = i & 1;
    if (segIndex[slot] != i) {
      segIndex[slot] = i;
      segValue[slot] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    }
    return segValue[slot];
  };
  auto chord = [&](int k) { return (y[k + 1] - y[k - 1]) / (x[k + 1] - x[k - 1]); };
  auto slopeAt = [&](int k) {
    if (k == 0) return seg(0) + chord(1) - seg(1);
    if (k == n - 1) return chord(n - 2) + seg(n - 2) - seg(n - 3);
    return seg(k - 1) + seg(k) - chord(k);
  };
  const double* offsets = plan.offsets.data();
  int known = -1;
  double dKnown = 0;
  for (const CurvePlan::Span& s : plan.spans) {
    const int i = s.node;
    if (s.form == 2) {
      for (int j = s.first; j < s.end; ++j) yq[j] = y[i];
      continue;
    }
    const double h = x[i + 1] - x[i];
    const double di = known == i ? dKnown : slopeAt(i);
    const double di1 = slopeAt(i + 1);
    known = i + 1;
    dKnown = di1;
    if (s.form == 1) {
      for (int j = s.first; j < s.end; ++j) yq[j] = y[i] + di * offsets[j];
      continue;
    }
    const double c3 = (di * h + di1 * h + 2 * y[i] - 2 * y[i + 1]) / (h * h * h);
    const double c2 = (y[i + 1] - y[i] - di * h - c3 * h * h * h) / (h * h);
    for (int j = s.first; j < s.end; ++j) {
      const double t = offsets[j];
      yq[j] = y[i] + di * t + c2 * t * t + c3 * t * t * t;
    }
  }
}

namespace {

#if defined(__SSE2__)
// V registers of two curves each; every operation works lane by lane.
template <int V>
struct Lanes {
  __m128d v[V];
};

// The intrinsics go in through lambdas: they have no address to pass (an unoptimised build
// finds no definition to link).
template <int V, class Op>
Lanes<V> Each(const Lanes<V>& a, const Lanes<V>& b, Op op) {
  Lanes<V> r;
  for (int k = 0; k < V; ++k) r.v[k] = op(a.v[k], b.v[k]);
  return r;
}
template <int V> Lanes<V> operator+(const Lanes<V>& a, const Lanes<V>& b) { return Each(a, b, [](__m128d x, __m128d y) { return _mm_add_pd(x, y); }); }
template <int V> Lanes<V> operator-(const Lanes<V>& a, const Lanes<V>& b) { return Each(a, b, [](__m128d x, __m128d y) { return _mm_sub_pd(x, y); }); }
template <int V> Lanes<V> operator*(const Lanes<V>& a, const Lanes<V>& b) { return Each(a, b, [](__m128d x, __m128d y) { return _mm_mul_pd(x, y); }); }
template <int V> Lanes<V> operator/(const Lanes<V>& a, const Lanes<V>& b) { return Each(a, b, [](__m128d x, __m128d y) { return _mm_div_pd(x, y); }); }
template <int V> Lanes<V> Broadcast(double value) {
  Lanes<V> r;
  for (int k = 0; k < V; ++k) r.v[k] = _mm_set1_pd(value);
  return r;
}

// EvaluateCurve with one curve per lane: every lane sees the same operations in the same order,
// so each gets the bits the single evaluation gives. The curves' divisions are independent, so
// several registers of them keep the divider busy where one curve would wait on each quotient.
// y and out start at the first lane; y's points are stride values apart.
template <int V>
void EvaluateLanes(const CurvePlan& plan, const double* x, const int* y, size_t stride, float* const* out) {
  const size_t W = stride;
  const int n = plan.n;
  auto at = [&](int k) __attribute__((always_inline)) {
    Lanes<V> r;
    for (int c = 0; c < V; ++c)
      r.v[c] = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + W * static_cast<size_t>(k) + 2 * c)));
    return r;
  };
  auto store = [&](int j, const Lanes<V>& value) __attribute__((always_inline)) {
    for (int c = 0; c < V; ++c) {
      const __m128 cut = _mm_cvtepi32_ps(_mm_cvttpd_epi32(value.v[c]));
      out[2 * c][j] = _mm_cvtss_f32(cut);
      out[2 * c + 1][j] = _mm_cvtss_f32(_mm_shuffle_ps(cut, cut, 1));
    }
  };
  int segIndex[2] = {-1, -1};
  Lanes<V> segValue[2] = {Broadcast<V>(0), Broadcast<V>(0)};
  auto seg = [&](int i) __attribute__((always_inline)) {
    const int slot = i & 1;
    if (segIndex[slot] != i) {
      segIndex[slot] = i;
      segValue[slot] = (at(i + 1) - at(i)) / Broadcast<V>(x[i + 1] - x[i]);
    }
    return segValue[slot];
  };
  auto chord = [&](int k) __attribute__((always_inline)) { return (at(k + 1) - at(k - 1)) / Broadcast<V>(x[k + 1] - x[k - 1]); };
  auto slopeAt = [&](int k) __attribute__((always_inline)) {
    if (k == 0) return seg(0) + chord(1) - seg(1);
    if (k == n - 1) return chord(n - 2) + seg(n - 2) - seg(n - 3);
    return seg(k - 1) + seg(k) - chord(k);
  };
  const double* offsets = plan.offsets.data();
  const Lanes<V> two = Broadcast<V>(2.0);
  int known = -1;
  Lanes<V> dKnown = Broadcast<V>(0);
  for (const CurvePlan::Span& s : plan.spans) {
    const int i = s.node;
    const Lanes<V> yi = at(i);
    if (s.form == 2) {
      for (int j = s.first; j < s.end; ++j) store(j, yi);
      continue;
    }
    const double hs = x[i + 1] - x[i];
    const Lanes<V> h = Broadcast<V>(hs);
    const Lanes<V> di = known == i ? dKnown : slopeAt(i);
    const Lanes<V> di1 = slopeAt(i + 1);
    known = i + 1;
    dKnown = di1;
    if (s.form == 1) {
      for (int j = s.first; j < s.end; ++j) store(j, yi + di * Broadcast<V>(offsets[j]));
      continue;
    }
    const Lanes<V> yi1 = at(i + 1);
    const Lanes<V> c3 = (di * h + di1 * h + two * yi - two * yi1) / Broadcast<V>(hs * hs * hs);
    const Lanes<V> c2 = (yi1 - yi - di * h - c3 * h * h * h) / Broadcast<V>(hs * hs);
    for (int j = s.first; j < s.end; ++j) {
      const Lanes<V> t = Broadcast<V>(offsets[j]);
      store(j, yi + di * t + c2 * t * t + c3 * t * t * t);
    }
  }
}
#endif

}  // namespace

void EvaluateCurvesCut(const CurvePlan& plan, const double* x, const int* y, int width, float* const* out) {
  int c = 0;
#if defined(__SSE2__)
  // Four curves at a time keep the divider busy without running out of registers.
  const size_t stride = static_cast<size_t>(width);
  for (; c + 4 <= width; c += 4) EvaluateLanes<2>(plan, x, y + c, stride, out + c);
  for (; c + 2 <= width; c += 2) EvaluateLanes<1>(plan, x, y + c, stride, out + c);
#endif
  if (c >= width) return;
  std::vector<double> one(static_cast<size_t>(plan.n)), values(static_cast<size_t>(plan.m));
  for (; c < width; ++c) {
    for (int k = 0; k < plan.n; ++k) one[k] = y[static_cast<size_t>(width) * k + c];
    EvaluateCurve(plan, x, one.data(), values.data());
    for (int j = 0; j < plan.m; ++j) out[c][j] = static_cast<float>(CutTowardZero(values[j]));
  }
}

bool InterpolateCurveAt(const std::vector<double>& x, const std::vector<double>& y,
                        const std::vector<double>& xq, std::vector<double>& yq) {
  const int n = static_cast<int>(x.size());
  if (n < 3 || xq.empty() || y.size() < x.size() || yq.size() < xq.size()) return false;
  // Window w runs over the points w, w + 1, w + 2.
  std::vector<LocalSouthernWindow> windows(static_cast<size_t>(n - 2));
  for (int w = 0; w + 2 < n; ++w) windows[w] = MakeWindow(x[w], y[w], x[w + 1], y[w + 1], x[w + 2], y[w + 2]);
  // Queries mostly ascend: the first point beyond the last query is where the search for the
  // next one may start.
  int from = 1;
  for (size_t j = 0; j < xq.size(); ++j) {
    const double q = xq[j];
    if (j > 0 && !(q >= xq[j - 1])) from = 1;
    int idx = n - 1;
    for (int k = from; k < n; ++k) {
      if (x[k] > q) {
        idx = k;
        break;
      }
    }
    from = idx;
    int a = idx - 2;  // first point of the window (idx-2, idx-1, idx)
    if (a < 0) a += 1;
    int b = idx - 1;  // first point of the window (idx-1, idx, idx+1)
    if (b + 2 > n - 1) b -= 1;
    double va = 0, vb = 0;
#if defined(__SSE2__)
    // Two hyperbolas away from their poles (nearly every query): both quotients in one division.
    const LocalSouthernWindow &wa = windows[a], &wb = windows[b];
    if (!wa.line && !wb.line) {
      const __m128d d = _mm_sub_pd(_mm_set1_pd(q), _mm_set_pd(wb.b, wa.b));
      const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), d);
      if (_mm_movemask_pd(_mm_cmple_pd(magnitude, _mm_set1_pd(1e-6))) == 0) {
        const __m128d v = _mm_add_pd(_mm_div_pd(_mm_set_pd(wb.a, wa.a), d), _mm_set_pd(wb.c, wa.c));
        va = _mm_cvtsd_f64(v);
        vb = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
        yq[j] = (va + vb) * 0.5;
        continue;
      }
    }
#endif
    if (!WindowValue(windows[a], q, va)) return false;
    if (!WindowValue(windows[b], q, vb)) return false;
    yq[j] = (va + vb) * 0.5;
  }
  return true;
}

bool CubicSplineInterpolate(int n, const double* x, const double* y, int m, const double* xq,
                            double* yq, double startSlope, double endSlope) {
  if (!PointCountOk(n) || !PointCountOk(m)) return false;
  // A repeated or falling x would divide by zero or by a negative interval width.
  for (int i = 0; i + 1 < n; ++i)
    if (!(x[i + 1] > x[i])) return false;

  const size_t un = static_cast<size_t>(n);
  std::vector<double> h(un - 1), lower(un, 0.0), upper(un, 0.0), rhs(un), mm(un);
  for (int i = 0; i + 1 < n; ++i) h[i] = x[i + 1] - x[i];
  upper[0] = 1.0;
  rhs[0] = 6.0 / h[0] * ((y[1] - y[0]) / h[0] - startSlope);
  for (int i = 1; i <= n - 2; ++i) {
    const double l = h[i - 1] / (h[i - 1] + h[i]);
    lower[i] = l;
    upper[i] = 1.0 - l;
    rhs[i] = 6.0 / (h[i - 1] + h[i]) * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
  }
  lower[n - 1] = 1.0;
  rhs[n - 1] = 6.0 / h[n - 2] * (endSlope - (y[n - 1] - y[n - 2]) / h[n - 2]);

  // Thomas algorithm; the diagonal is 2 and dominates, so no pivoting is needed.
  std::vector<double> c(un), dd(un);
  c[0] = upper[0] / 2.0;
  dd[0] = rhs[0] / 2.0;
  for (int i = 1; i < n; ++i) {
    const double denom = 2.0 - lower[i] * c[i - 1];
    c[i] = upper[i] / denom;
    dd[i] = (rhs[i] - lower[i] * dd[i - 1]) / denom;
  }
  mm[n - 1] = dd[n - 1];
  for (int i = n - 2; i >= 0; --i) mm[i] = dd[i] - c[i] * mm[i + 1];

  bool allInside = true;
  for (int j = 0; j < m; ++j) {
    const double q = xq[j];
    int k = 0;
    if (q < x[0] || q > x[n - 1]) {
      allInside = false;
      k = q < x[0] ? 0 : n - 2;
    } else {
      while (k < n - 2 && q > x[k + 1]) ++k;
    }
    const double hk = h[k];
    const double r = x[k + 1] - q, l = q - x[k];
    yq[j] = mm[k] * r * r * r / (6 * hk) + mm[k + 1] * l * l * l / (6 * hk) +
            (y[k] - mm[k] * hk * hk / 6) * r / hk + (y[k + 1] - mm[k + 1] * hk * hk / 6) * l / hk;
  }
  return allInside;
}

float ComputeMeanAndVariance(const float* values, int n, float* mean) {
  if (n < 1) {
    *mean = 0;
    return 0;
  }
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += values[i];
  *mean = static_cast<float>(sum / n);
  if (n == 1) return 0;
  double squares = 0;
  for (int i = 0; i < n; ++i) {
    const double diff = double(values[i]) - double(*mean);
    squares += diff * diff;
  }
  return static_cast<float>(squares / (n - 1));
}

int FitLineRejectingOutliers(const float* x, const float* y, unsigned short* used, int n,
                             float* line, float factor) {
  if (n < 1) return -1;
  std::vector<double> wx(x, x + n), wy(y, y + n);
  for (int i = 0; i < n; ++i) used[i] = 1;
  double intercept = 0, slope = 0;
  for (;;) {
    if (!FitLine(wx, wy, intercept, slope)) return -1;
    double squares = 0;
    for (size_t i = 0; i < wx.size(); ++i) {
      const double r = slope * wx[i] + intercept - wy[i];
      squares += r * r;
    }
    const double threshold = std::sqrt(squares / double(wx.size())) * factor;
    wx.clear();
    wy.clear();
    bool dropped = false;
    for (int i = 0; i < n; ++i) {
      if (!used[i]) continue;
      if (std::fabs(slope * double(x[i]) + intercept - double(y[i])) > threshold) {
        used[i] = 0;
        dropped = true;
      } else {
        wx.push_back(x[i]);
        wy.push_back(y[i]);
      }
    }
    if (!dropped) break;
  }
  line[0] = static_cast<float>(intercept);
  line[1] = static_cast<float>(slope);
  return static_cast<int>(wx.size());
}

bool IsPeakApex(const std::vector<int>& values, int i) {
  if (i < 3 || static_cast<size_t>(i) + 3 >= values.size()) return false;
  const int* v = values.data() + i;
  const bool strictMax = v[0] > v[-1] && v[0] > v[1] && v[-1] >= v[-2] && v[1] >= v[2];
  const bool flatTwo = v[0] > v[-1] && v[0] == v[1] && v[-1] >= v[-2] && v[1] > v[2];
  const bool flatThree = v[0] == v[-1] && v[0] == v[1] && v[-1] > v[-2] && v[1] > v[2];
  const bool notch = v[0] < v[-1] && v[0] < v[1] && v[-1] > v[-2] && v[1] > v[2] &&
                     v[-2] >= v[-3] && v[2] >= v[3];
  return strictMax || flatTwo || flatThree || notch;
}
