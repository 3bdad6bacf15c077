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
// window of k values is one h and one g. The padding is never stored: blocks inside the input
// read it directly, only the (at most two) blocks that reach into the padding test each index.
// Each block's forward and backward runs go in one loop, as independent chains.
template <typename Pick>
void VanHerk(const float* in, float* out, int n, int w, float identity, Pick pick)
{
  static std::vector<float> g, h;
  const int k = 2 * w + 1;
  const int len = n + 2 * w;
  if (static_cast<int>(g.size()) < len) {
    g.resize(static_cast<std::size_t>(len));
    h.resize(static_cast<std::size_t>(len));
  }
  float* gp = g.data();
  float* hp = h.data();
  for (int b = 0; b < len; b += k) {
    const int e = std::min(len, b + k);
    const int size = e - b;
    if (b >= w && b + 2 * k <= w + n) {
      // Two whole blocks inside the input: four independent chains keep the pipeline full.
      const float* p = in + (b - w);
      const float* q = p + k;
      float* g1 = gp + b;
      float* g2 = g1 + k;
      float* h1 = hp + b;
      float* h2 = h1 + k;
      float f1 = p[0], b1 = p[k - 1], f2 = q[0], b2 = q[k - 1];
      g1[0] = f1;
      h1[k - 1] = b1;
      g2[0] = f2;
      h2[k - 1] = b2;
      for (int t = 1; t < k; ++t) {
        g1[t] = f1 = pick(f1, p[t]);
        h1[k - 1 - t] = b1 = pick(b1, p[k - 1 - t]);
        g2[t] = f2 = pick(f2, q[t]);
        h2[k - 1 - t] = b2 = pick(b2, q[k - 1 - t]);
      }
      b += k;
    } else if (b >= w && e <= w + n) {
      const float* p = in + (b - w);
      float forward = p[0], backward = p[size - 1];
      gp[b] = forward;
      hp[e - 1] = backward;
      for (int t = 1; t < size; ++t) {
        gp[b + t] = forward = pick(forward, p[t]);
        hp[e - 1 - t] = backward = pick(backward, p[size - 1 - t]);
      }
    } else {
      auto at = [&](int j) { return j >= w && j < w + n ? in[j - w] : identity; };
      float forward = at(b), backward = at(e - 1);
      gp[b] = forward;
      hp[e - 1] = backward;
      for (int t = 1; t < size; ++t) {
        gp[b + t] = forward = pick(forward, at(b + t));
        hp[e - 1 - t] = backward = pick(backward, at(e - 1 - t));
      }
    }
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
