// KthSmallestTest.cpp: the radix selection finds what nth_element finds, on ints and floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/KthSmallest.h"

namespace {

template <typename T>
T Expected(std::vector<T> v, int k) {
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[static_cast<size_t>(k)];
}

}  // namespace

// Every k of arrays that exercise each byte of the keys: runs of ties, values that differ only
// in the low byte, negatives, the extremes and arrays too short for a radix pass.
TEST(KthSmallest, IntsMatchNthElementAtEveryRank) {
  std::mt19937 random(7);
  auto draw = [&](int n, int lo, int hi) {
    std::uniform_int_distribution<int> d(lo, hi);
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v) x = d(random);
    return v;
  };
  struct Case {
    std::string name;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"short", {5, 3, 9, 1}},
      {"ties", std::vector<int>(300, 42)},
      {"low byte only", draw(257, 1000, 1255)},
      {"small noise", draw(256, 0, 20)},
      {"negative and positive", draw(500, -100000, 100000)},
      {"extremes", {std::numeric_limits<int>::min(), 0, -1, 1, std::numeric_limits<int>::max(), 7, 7, 7, 7, 7, 7, 7,
                    7, 7, 7, 7, 7, 7, 7, 7, -7, -7}},
      {"wide", draw(3000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())},
      {"bunched between far outliers", [&] {
         std::vector<int> v = draw(400, 5000, 5300);
         v[17] = std::numeric_limits<int>::min();
         v[301] = std::numeric_limits<int>::max();
         return v;
       }()},
      {"just past the direct pick", draw(25, -3, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.values.size());
    for (int k = 0; k < n; ++k) {
      std::vector<int> v = c.values;
      ASSERT_EQ(KthSmallest(v.data(), n, k), Expected(c.values, k)) << "k " << k;
    }
  }
}

// Non-negative floats are selected by their bits; a negative value, -0 or NaN sends the array to
// nth_element, whose answer it then is.
TEST(KthSmallest, FloatsMatchNthElement) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> d(0.0f, 300.0f);
  std::vector<float> noise(256);
  for (float& x : noise) x = std::fabs(d(random) - d(random));
  std::vector<float> coarse(256);
  for (size_t i = 0; i < coarse.size(); ++i) coarse[i] = static_cast<float>(i % 5);
  std::vector<float> signedValues = noise;
  signedValues[3] = -2.5f;
  std::vector<float> negativeZero = coarse;
  negativeZero[10] = -0.0f;
  std::vector<float> infinite = noise;
  infinite[20] = std::numeric_limits<float>::infinity();
  // Steps of a trace near whole counts: many exact repeats, zeros and a long tail.
  std::vector<float> nearWhole(256);
  for (size_t i = 0; i < nearWhole.size(); ++i)
    nearWhole[i] = static_cast<float>((i * 37) % 13) + static_cast<float>(static_cast<int>(i % 3) - 1) * 0.0163937f;
  for (float& x : nearWhole) x = std::fabs(x);
  nearWhole[40] = 5000.0f;
  nearWhole[41] = 0.0f;
  std::vector<float> tiny = noise;
  for (size_t i = 0; i < tiny.size(); i += 2) tiny[i] = std::ldexp(tiny[i], -120);
  std::vector<float> denormal(64, std::numeric_limits<float>::denorm_min());
  denormal[5] = 2 * std::numeric_limits<float>::denorm_min();
  denormal[9] = 0.0f;
  std::vector<float> huge = noise;
  huge[0] = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"absolute differences", noise},   {"few distinct", coarse}, {"a negative value", signedValues},
      {"negative zero", negativeZero},   {"infinity", infinite},   {"short", {2.0f, 0.5f, 1.0f}},
      {"near whole steps", nearWhole},   {"tiny beside large", tiny}, {"denormals", denormal},
      {"largest finite", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.values.size());
    for (int k = 0; k < n; ++k) {
      std::vector<float> v = c.values;
      const float got = KthSmallest(v.data(), n, k);
      const float want = Expected(c.values, k);
      ASSERT_EQ(std::signbit(got), std::signbit(want)) << "k " << k;
      ASSERT_EQ(got, want) << "k " << k;
    }
  }
}
