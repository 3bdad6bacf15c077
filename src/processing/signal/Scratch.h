// Scratch.h - reusable work buffers of the signal routines (one thread, no per-call allocation).
#pragma once

#include <vector>

namespace signalscratch {

// Buffer slot k, grown to at least size elements; it keeps its capacity for the next call, so
// a run over many samples allocates once. May throw std::bad_alloc (callers catch everything).
std::vector<float>& Floats(int slot, int size);

// Minimum (or maximum) of in[i - w .. i + w], clipped to [0, n), into out, without
// data-dependent branches. Works in buffer slot 5, which in and out may not lie in; out may not
// alias in. May throw std::bad_alloc.
void SlidingExtreme(const float* in, float* out, int n, int w, bool maximum);

// The sliding maximum of the sliding minimum, both of half-width w and clipped to [0, n), of
// in into out: the same values as the two SlidingExtreme calls. Works in buffer slots 0 and 5,
// which in and out may not lie in; out may not alias in. May throw std::bad_alloc.
void Opening(const float* in, float* out, int n, int w);

} // namespace signalscratch
