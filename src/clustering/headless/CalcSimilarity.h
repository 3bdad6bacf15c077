// CalcSimilarity.h: the three pairwise measures between band vectors that every clustering
// decision rests on.
#pragma once

#include <cstdint>
#include <vector>

struct ClsAFLPClusterBasicUnit;

// Method 0: the fraction of equal positions; 1: Pearson's correlation coefficient; 2: the
// weighted Euclidean distance sqrt(sum((d*w)^2) / sum(w)). 0 and 1 are similarities, 2 a distance.
// Single precision throughout, as the stored reports were made. -1.0 for vectors of different or
// zero length and for an unknown method. A weights vector of the wrong length is replaced by ones.
float CalcSimilarity(const std::vector<int32_t>& a, const std::vector<int32_t>& b, std::vector<float>& weights,
                     int method);
// -1.0 when either unit is null.
float CalcSimilaritySafe(const ClsAFLPClusterBasicUnit* a, const ClsAFLPClusterBasicUnit* b,
                         std::vector<float>& weights, int method);
