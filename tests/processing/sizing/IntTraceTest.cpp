// IntTraceTest.cpp: a dye row cut to integers, value by value, at every length of a short row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "processing/sizing/IntTrace.h"

TEST(IntTrace, CutsTowardZeroHoldsTheRangeAndZeroesNonFiniteValues) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    float value;
    int expected;
  };
  const Row rows[] = {
      {0.0f, 0},           {-0.0f, 0},         {1.9f, 1},           {-1.9f, -1},
      {32760.5f, 32760},   {-250.25f, -250},   {2.0e9f, 2000000000}, {3.0e9f, 2000000000},
      {-5.0e12f, -2000000000}, {inf, 0},       {-inf, 0},           {std::nanf(""), 0},
      {1.0e-40f, 0},       {-7.0f, -7},        {123456.0f, 123456},
  };
  const int count = static_cast<int>(std::size(rows));
  // Every length up to the whole table, so that each value also lands in the part of a row
  // left over after groups of four.
  for (int n = 1; n <= count; ++n) {
    for (int shift = 0; shift < 4 && shift + n <= count; ++shift) {
      SCOPED_TRACE(testing::Message() << "length " << n << ", from " << shift);
      DynMatrix data;
      data.GetMatrix()->Resize(2, n);
      for (int s = 0; s < n; ++s) {
        data.At(0, s) = 5.0f;
        data.At(1, s) = rows[shift + s].value;
      }
      std::vector<int> trace(3, 99);
      TruncateRowInto(data, 1, trace);
      ASSERT_EQ(static_cast<int>(trace.size()), n);
      for (int s = 0; s < n; ++s) EXPECT_EQ(trace[s], rows[shift + s].expected) << rows[shift + s].value;
    }
  }
}
