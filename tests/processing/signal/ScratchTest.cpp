// ScratchTest.cpp - the sliding minimum and maximum against a direct scan of every window.
#include "processing/signal/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

std::vector<float> Direct(const std::vector<float>& in, int w, bool maximum)
{
  const int n = static_cast<int>(in.size());
  std::vector<float> out(in.size());
  for (int i = 0; i < n; ++i) {
    const int lo = std::max(0, i - w), hi = std::min(n - 1, i + w);
    out[i] = maximum ? *std::max_element(in.begin() + lo, in.begin() + hi + 1)
                     : *std::min_element(in.begin() + lo, in.begin() + hi + 1);
  }
  return out;
}

// Noise-like values with repeats, so ties and runs of equal values occur.
std::vector<float> Trace(int n)
{
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    v[i] = static_cast<float>((i * 7919 + 13) % 97) - 40.0f + 0.5f * std::sin(0.3f * i);
  return v;
}

} // namespace

TEST(SlidingExtreme, MatchesEveryWindowClippedAtTheEnds)
{
  // Blocks are 2w + 1 long: the rows cover an input shorter than one block, exactly one block,
  // a window of one point, and lengths that leave a partial last block.
  struct Row {
    int n, w;
  };
  const Row rows[] = {{1, 0}, {1, 3}, {5, 2}, {7, 3}, {6, 10}, {100, 0}, {100, 1}, {101, 7},
                      {1000, 50}, {1003, 49}, {64, 31},
                      // Long enough for the interleaved lanes, and one point short of them.
                      {32 * 61, 30}, {32 * 61 - 1, 30}, {11437, 30}, {5003, 7}, {3000, 1}, {12000, 120}};
  for (const Row& row : rows) {
    for (bool maximum : {false, true}) {
      SCOPED_TRACE(testing::Message() << "n " << row.n << ", w " << row.w << (maximum ? ", max" : ", min"));
      const std::vector<float> in = Trace(row.n);
      std::vector<float> out(in.size(), 12345.0f);
      signalscratch::SlidingExtreme(in.data(), out.data(), row.n, row.w, maximum);
      EXPECT_EQ(out, Direct(in, row.w, maximum));
    }
  }
}

// The opening in one call must give what the minimum and then the maximum give: trace lengths
// just past the lane split and not a multiple of the lanes, windows from one point up, infinite
// values, and a NaN or zeros of both signs (which must come out bit for bit as the two calls
// leave them).
TEST(SlidingExtreme, OpeningMatchesMinimumThenMaximum)
{
  struct Row {
    const char* name;
    int n, w;
  };
  const Row rows[] = {{"short", 50, 3},          {"just below the lanes", 31 * 61 + 60, 30},
                      {"just at the lanes", 32 * 61, 30}, {"one past", 32 * 61 + 1, 30},
                      {"trace length", 11437, 30}, {"one-point window", 4099, 1},
                      {"odd eighths", 8 * 500 + 7, 2}, {"wide window", 20000, 300}};
  for (const Row& row : rows) {
    for (int variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(testing::Message() << row.name << ", variant " << variant);
      std::vector<float> in = Trace(row.n);
      if (variant == 1) {
        in[0] = std::numeric_limits<float>::infinity();
        in[static_cast<std::size_t>(row.n / 2)] = -std::numeric_limits<float>::infinity();
        in[static_cast<std::size_t>(row.n - 1)] = -std::numeric_limits<float>::infinity();
      }
      if (variant == 2)
        in[static_cast<std::size_t>(row.n / 3)] = std::numeric_limits<float>::quiet_NaN();
      if (variant == 3)
        for (std::size_t i = 0; i < in.size(); i += 7)
          in[i] = i % 2 == 0 ? 0.0f : -0.0f;
      std::vector<float> low(in.size()), want(in.size()), got(in.size(), 12345.0f);
      signalscratch::SlidingExtreme(in.data(), low.data(), row.n, row.w, false);
      signalscratch::SlidingExtreme(low.data(), want.data(), row.n, row.w, true);
      signalscratch::Opening(in.data(), got.data(), row.n, row.w);
      if (variant != 2) {
        EXPECT_EQ(got, Direct(Direct(in, row.w, false), row.w, true));
      }
      ASSERT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0);
    }
  }
}
