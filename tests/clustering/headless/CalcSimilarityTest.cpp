// CalcSimilarityTest.cpp: the three band measures and their edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "clustering/headless/CalcSimilarity.h"
#include "clustering/headless/ClsAFLPClusterBasicUnit.h"

namespace {
using Bands = std::vector<int32_t>;
}

// Each row is measured in both argument orders, and the two results must be exactly equal. A fresh
// weights vector goes into the swapped call, so neither order depends on what the other left in
// it.
TEST(CalcSimilarity, MeasuresOfBandPairs) {
  struct Row {
    const char* name;
    Bands a, b;
    // 0 is the share of equal positions, 1 a correlation, 2 the root of the mean squared
    // difference. The extra points (1,1) and (0,0) belong to constant rows only: with them
    // {1,0,1,0} against {0,1,0,1} would give -3/9 instead of -1.
    int method;
    float expected;
  } rows[] = {
      {"different lengths, same genotypes", {1, 0}, {1, 0, 1}, 0, -1.0f},
      {"different lengths, correlation", {1, 0}, {1, 0, 1}, 1, -1.0f},
      {"different lengths, distance", {1, 0}, {1, 0, 1}, 2, -1.0f},
      {"empty, same genotypes", {}, {}, 0, -1.0f},
      {"empty, correlation", {}, {}, 1, -1.0f},
      {"empty, distance", {}, {}, 2, -1.0f},
      {"two of three equal", {1, 0, 1}, {1, 1, 1}, 0, 2.0f / 3.0f},
      {"one square of three", {1, 0, 1}, {1, 1, 1}, 2, 1.0f / std::sqrt(3.0f)},
      {"constant against itself", {1, 1, 1}, {1, 1, 1}, 1, 1.0f},
      {"zeros against zeros", {0, 0}, {0, 0}, 1, 1.0f},
      // [1,1,1] and [1,0,1] with (1,1) and (0,0) added: Sx 4, Sy 3, Sxy 3, Sxx 4, Syy 3, n 5.
      {"constant against another", {1, 1, 1}, {1, 0, 1}, 1, (5 * 3 - 4 * 3) / std::sqrt((5 * 4 - 16.0f) * (5 * 3 - 9))},
      {"identical, same genotypes", {2, 0, 1, 3}, {2, 0, 1, 3}, 0, 1.0f},
      {"identical, correlation", {2, 0, 1, 3}, {2, 0, 1, 3}, 1, 1.0f},
      {"identical, distance", {2, 0, 1, 3}, {2, 0, 1, 3}, 2, 0.0f},
      {"opposite patterns", {1, 0, 1, 0}, {0, 1, 0, 1}, 1, -1.0f},
      {"integer differences", {0, 5}, {3, 1}, 2, std::sqrt((9.0f + 16.0f) / 2)},
      {"unknown method", {1, 0}, {1, 0}, 3, -1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> weights;
    EXPECT_NEAR(CalcSimilarity(r.a, r.b, weights, r.method), r.expected, 1e-6);
    std::vector<float> swapped;
    EXPECT_EQ(CalcSimilarity(r.a, r.b, weights, r.method), CalcSimilarity(r.b, r.a, swapped, r.method));
  }
}

TEST(CalcSimilarity, WeightsOfTheWrongLengthBecomeOnes) {
  const Bands a{0, 2}, b{1, 0};
  // One weight for two bands does not fit, so the caller's own vector is overwritten with ones.
  std::vector<float> wrong{5.0f};
  EXPECT_FLOAT_EQ(CalcSimilarity(a, b, wrong, 2), std::sqrt(5.0f / 2));
  EXPECT_EQ(wrong, (std::vector<float>{1.0f, 1.0f}));
  std::vector<float> kept{2.0f, 0.0f};  // only the first difference counts, doubled
  // The weight scales the difference before squaring: (2 * 1)^2 = 4, and the second difference of
  // 2 drops out. Weighting the square instead would give 2 / 2.
  EXPECT_FLOAT_EQ(CalcSimilarity(a, b, kept, 2), std::sqrt(4.0f / 2));
  EXPECT_EQ(kept, (std::vector<float>{2.0f, 0.0f}));
}

TEST(CalcSimilarity, MissingUnitsMeasureMinusOne) {
  ClsAFLPClusterBasicUnit a;
  a.Bands = {1, 0};
  std::vector<float> w;
  EXPECT_EQ(CalcSimilaritySafe(&a, nullptr, w, 0), -1.0f);
  EXPECT_EQ(CalcSimilaritySafe(nullptr, &a, w, 2), -1.0f);
  EXPECT_EQ(CalcSimilaritySafe(&a, &a, w, 0), 1.0f);
}
