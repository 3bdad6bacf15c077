// Scratch.cpp - reusable work buffers and the sliding minimum / maximum.
#include "processing/signal/Scratch.h"

#include <array>
#include <cstddef>

namespace signalscratch {

std::vector<float>& Floats(int slot, int size)
{
  static std::array<std::vector<float>, 6> buffers;
  std::vector<float>& b = buffers.at(static_cast<std::size_t>(slot));
  if (static_cast<int>(b.size()) < size)
    b.resize(static_cast<std::size_t>(size));
  return b;
}

std::vector<int>& Ints(int slot, int size)
{
  static std::array<std::vector<int>, 2> buffers;
  std::vector<int>& b = buffers.at(static_cast<std::size_t>(slot));
  if (static_cast<int>(b.size()) < size)
    b.resize(static_cast<std::size_t>(size));
  return b;
}

// Monotonic queue of indices: the front is the extreme of the current window.
void SlidingExtreme(const float* in, float* out, int n, int w, bool maximum, int* idx)
{
  int head = 0, tail = 0;
  auto better = [maximum](float a, float b) { return maximum ? a >= b : a <= b; };
  int added = 0;
  for (int i = 0; i < n; ++i) {
    const int hi = i + w < n ? i + w : n - 1;
    while (added <= hi) {
      while (tail > head && better(in[added], in[idx[tail - 1]]))
        --tail;
      idx[tail++] = added;
      ++added;
    }
    while (idx[head] < i - w)
      ++head;
    out[i] = in[idx[head]];
  }
}

} // namespace signalscratch
