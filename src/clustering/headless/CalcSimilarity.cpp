// CalcSimilarity.cpp: fraction of same genotypes, correlation and Euclidean distance.
#include "clustering/headless/CalcSimilarity.h"

#include <cmath>

#include "clustering/headless/ClsAFLPClusterBasicUnit.h"

namespace {

float SameGenotypes(const int32_t* a, const int32_t* b, int n) {
  int same = 0;
  for (int i = 0; i < n; ++i) same += a[i] == b[i];
  return static_cast<float>(same) / static_cast<float>(n);
}

float Euclidean(const int32_t* a, const int32_t* b, const float* w, int n) {
  float squares = 0.0f, weights = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float d = static_cast<float>(a[i] - b[i]) * w[i];
    squares += d * d;
    weights += w[i];
  }
  return std::sqrt(squares / weights);
}

float Correlation(const int32_t* a, const int32_t* b, int count) {
  float sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
  for (int i = 0; i < count; ++i) {
    sx += static_cast<float>(a[i]);
    sy += static_cast<float>(b[i]);
    sxy += static_cast<float>(a[i] * b[i]);
    sxx += static_cast<float>(a[i] * a[i]);
    syy += static_cast<float>(b[i] * b[i]);
  }
  float n = static_cast<float>(count);
  float vx = n * sxx - sx * sx, vy = n * syy - sy * sy;
  // A constant vector has no spread: the points (1, 1) and (0, 0) are added so that it still
  // gets a coefficient (1.0 against itself).
  if (vx < 0.00001f || vy < 0.00001f) {
    sx += 1;
    sy += 1;
    sxy += 1;
    sxx += 1;
    syy += 1;
    n += 2;
    vx = n * sxx - sx * sx;
    vy = n * syy - sy * sy;
  }
  const float p = vx * vy;
  if (p < 0.00001f) return 0.0f;
  return (n * sxy - sx * sy) / std::sqrt(p);
}

}  // namespace

float CalcSimilarity(const std::vector<int32_t>& a, const std::vector<int32_t>& b, std::vector<float>& weights,
                     int method) {
  const int n = static_cast<int>(a.size());
  if (a.size() != b.size() || n < 1) return -1.0f;
  if (weights.size() != a.size()) weights.assign(a.size(), 1.0f);
  switch (method) {
    case 0: return SameGenotypes(a.data(), b.data(), n);
    case 1: return Correlation(a.data(), b.data(), n);
    case 2: return Euclidean(a.data(), b.data(), weights.data(), n);
    default: return -1.0f;
  }
}

float CalcSimilaritySafe(const ClsAFLPClusterBasicUnit* a, const ClsAFLPClusterBasicUnit* b,
                         std::vector<float>& weights, int method) {
  if (!a || !b) return -1.0f;
  return CalcSimilarity(a->Bands, b->Bands, weights, method);
}
