// FloatSelect.cpp: radix selection on order-preserving keys of floats.
#include "charts/headless/FloatSelect.h"

#include <cstring>

namespace {

// Keys that order as their floats do.
uint32_t orderKey(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

float fromOrderKey(uint32_t key) {
  const uint32_t bits = key & 0x80000000u ? key & 0x7FFFFFFFu : ~key;
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

float NthSmallest(const float* values, size_t n, size_t k, std::vector<uint32_t>& scratch) {
  scratch.resize(n);
  uint32_t* keys = scratch.data();
  for (size_t i = 0; i < n; ++i) keys[i] = orderKey(values[i]);
  size_t count = n;
  uint32_t prefix = 0;
  for (const int shift : {21, 10, 0}) {
    const uint32_t mask = shift == 0 ? 0x3FFu : 0x7FFu;
    uint32_t histogram[0x800] = {};
    for (size_t i = 0; i < count; ++i) ++histogram[(keys[i] >> shift) & mask];
    uint32_t bucket = 0;
    while (k >= histogram[bucket]) k -= histogram[bucket++];
    prefix |= bucket << shift;
    if (shift == 0) break;
    // Only the keys of the chosen bucket go on to the next bits.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
      if (((keys[i] >> shift) & mask) == bucket) keys[kept++] = keys[i];
    count = kept;
  }
  return fromOrderKey(prefix);
}
