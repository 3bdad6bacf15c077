// ClsAFLPClusterBasicUnit.h: one sample's band vector as the clustering sees it.
#pragma once

#include <cstdint>
#include <vector>

class ClSample;

struct ClsAFLPClusterBasicUnit {
  std::vector<int32_t> Bands;  // one value per band position; equal lengths within a set
  ClSample* Sample = nullptr;  // not owned; null for rows read from report files
  int32_t Index = 0;           // row of the set's pair matrices
};
