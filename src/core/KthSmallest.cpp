// KthSmallest.cpp: radix selection over the byte keys of ints and non-negative floats.
#include "core/KthSmallest.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Keeps, byte by byte from the top, only the candidates whose key shares the k-th smallest key's
// byte (compacting v in place and moving k into the kept ones), until few are left.
template <typename T, typename Key>
T Select(T* v, int n, int k, Key key)
{
  for (int shift = 24; shift >= 0 && n > 16; shift -= 8) {
    int count[256] = {};
    for (int i = 0; i < n; ++i)
      ++count[(key(v[i]) >> shift) & 0xffu];
    unsigned digit = 0;
    while (k >= count[digit])
      k -= count[digit++];
    // Without a branch: a kept value moves the write position on, any other is overwritten.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      const T x = v[i];
      v[kept] = x;
      kept += ((key(x) >> shift) & 0xffu) == digit;
    }
    n = kept;
  }
  std::nth_element(v, v + k, v + n);
  return v[k];
}

} // namespace

int KthSmallest(int* v, int n, int k)
{
  // Flipping the sign bit orders ints like unsigned values.
  return Select(v, n, k, [](int x) { return static_cast<std::uint32_t>(x) ^ 0x80000000u; });
}

float KthSmallest(float* v, int n, int k)
{
  bool plain = true;
  for (int i = 0; i < n; ++i)
    plain &= std::bit_cast<std::uint32_t>(v[i]) <= 0x7f800000u;
  if (!plain) {
    std::nth_element(v, v + k, v + n);
    return v[k];
  }
  return Select(v, n, k, [](float x) { return std::bit_cast<std::uint32_t>(x); });
}
