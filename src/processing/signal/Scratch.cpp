// Scratch.cpp - reusable work buffers and the sliding minimum / maximum.
#include "processing/signal/Scratch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace signalscratch {

std::vector<float>& Floats(int slot, int size)
{
  static std::array<std::vector<float>, 6> buffers;
  std::vector<float>& b = buffers.at(static_cast<std::size_t>(slot));
  if (static_cast<int>(b.size()) < size)
    b.resize(static_cast<std::size_t>(size));
  return b;
}

namespace {

// Blocks of k = 2w + 1 over the input padded by w identity values on both sides: g holds the
// running extreme from each block start, h the running extreme to each block end, and any
// window of k values is one h and one g.
template <typename Pick>
void VanHerk(const float* in, float* out, int n, int w, float identity, Pick pick)
{
  static std::vector<float> padded, g, h;
  const int k = 2 * w + 1;
  const int len = n + 2 * w;
  if (static_cast<int>(g.size()) < len) {
    padded.resize(static_cast<std::size_t>(len));
    g.resize(static_cast<std::size_t>(len));
    h.resize(static_cast<std::size_t>(len));
  }
  // The padded input once, so that the block passes below read without bounds tests.
  float* p = padded.data();
  std::fill(p, p + w, identity);
  std::copy(in, in + n, p + w);
  std::fill(p + w + n, p + len, identity);
  float* gp = g.data();
  float* hp = h.data();
  for (int b = 0; b < len; b += k) {
    const int e = std::min(len, b + k);
    float run = p[b];
    gp[b] = run;
    for (int j = b + 1; j < e; ++j)
      gp[j] = run = pick(run, p[j]);
    run = p[e - 1];
    hp[e - 1] = run;
    for (int j = e - 2; j >= b; --j)
      hp[j] = run = pick(run, p[j]);
  }
  const float* g2 = gp + 2 * w;
  for (int i = 0; i < n; ++i)
    out[i] = pick(hp[i], g2[i]);
}

} // namespace

void SlidingExtreme(const float* in, float* out, int n, int w, bool maximum)
{
  if (n <= 0)
    return;
  if (maximum)
    VanHerk(in, out, n, w, -std::numeric_limits<float>::infinity(), [](float a, float b) { return std::max(a, b); });
  else
    VanHerk(in, out, n, w, std::numeric_limits<float>::infinity(), [](float a, float b) { return std::min(a, b); });
}

} // namespace signalscratch
