// FloatSelectTest.cpp: the k-th smallest float by its bits, against std::nth_element on runs
// that reach every part of the keys (signs, exponents, ties, one bucket for all).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "charts/headless/FloatSelect.h"

namespace {

// Takes the values by copy because nth_element reorders them, and NthSmallest must see the
// original order. k must be below the size.
float Reference(std::vector<float> values, size_t k) {
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
  return values[k];
}

TEST(NthSmallest, AgreesWithNthElement) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> wide(-40000.0f, 40000.0f);
  std::uniform_int_distribution<int> counts(0, 32767);
  struct Row {
    std::string name;
    std::vector<float> values;
  };
  std::vector<Row> rows = {
      {"one value", {5.0f}},
      {"two values: the upper median", {9.0f, 3.0f}},
      {"a ramp", {}},
      {"all equal", std::vector<float>(1000, 812.0f)},
      {"negative and positive with zeros of both signs", {-3.5f, 0.0f, -0.0f, 2.0f, -1e-30f, 1e-30f, -7.0f}},
      {"infinities at both ends",
       {std::numeric_limits<float>::infinity(), 1.0f, -std::numeric_limits<float>::infinity(), 2.0f, 3.0f}},
      {"values that differ only in their lowest bits", {}},
      {"raw counts", {}},
      {"wide floats", {}},
  };
  // The rows left empty above are filled by index, so inserting or moving a row means changing
  // these numbers too.
  for (int k = 0; k < 801; ++k) rows[2].values.push_back(float(1 + 10 * k));
  // Floats near 1000 lie about 6.1e-5 apart, so this yields seven neighbouring values, each
  // repeated many times.
  for (int k = 0; k < 300; ++k) rows[6].values.push_back(std::nextafter(1000.0f, 2000.0f) + float(k % 7) * 6.1e-5f);
  for (int k = 0; k < 10000; ++k) rows[7].values.push_back(float(counts(random) % 3000 + (k % 500 == 0 ? 30000 : 0)));
  for (int k = 0; k < 9999; ++k) rows[8].values.push_back(wide(random));
  // Shared by all calls, so contents left from a longer run must not affect a shorter one.
  std::vector<uint32_t> scratch;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t n = row.values.size();
    // Covers both ends and the middle; for {9, 3}, n / 2 = 1 selects 9, the upper median.
    for (size_t k : {size_t(0), n / 3, n / 2, n - 1}) {
      SCOPED_TRACE("k = " + std::to_string(k));
      const float got = NthSmallest(row.values.data(), n, k, scratch);
      const float want = Reference(row.values, k);
      // Zeros of either sign compare equal, as nth_element treats them.
      EXPECT_EQ(got, want);
    }
  }
}

}  // namespace
