// KthSmallest.h: the k-th smallest of an array, by bucket selection, as nth_element would find it.
#pragma once

// The value std::nth_element(v, v + k, v + n) would put at v[k] (0 <= k < n), for the short
// arrays of the noise estimates: counting into buckets fitted to the range of the values narrows
// the candidates down without the mispredicted branches of a partition, and nth_element picks
// from the last few. Reorders v.
int KthSmallest(int* v, int n, int k);

// As above; values are read by their bit patterns, which order like the values only where none
// is negative, -0 or NaN: such arrays go to nth_element as a whole.
float KthSmallest(float* v, int n, int k);
