// ScratchTest.cpp - the sliding minimum and maximum against a direct scan of every window.
#include "processing/signal/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
                      {1000, 50}, {1003, 49}, {64, 31}};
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
