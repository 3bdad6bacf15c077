// TraceSamples.h: sample arrays built in memory for the export tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/ClSampleArray.h"

namespace printtest {

// count samples "<folder>/S001.fsa" ... with dyes raw traces of points values each; value
// (s, d, i) = s * 1000 + d * 100 + i, so every cell says where it came from. The allele stage
// holds the same traces plus 0.4.
inline void FillArray(ClSampleArray& array, int count, int dyes, int points, const std::string& folder = "/data/run") {
  for (int s = 0; s < count; ++s) {
    ClSample* sample = array.AddNew();
    char name[32];
    std::snprintf(name, sizeof name, "/S%03d.fsa", s + 1);
    sample->FilePath = folder + name;
    ClMatrix<float>& raw = *sample->RawData.Data.GetMatrix();
    ClMatrix<float>& called = *sample->AlleleData.Data.GetMatrix();
    raw.Resize(dyes, points);
    called.Resize(dyes, points);
    for (int d = 0; d < dyes; ++d)
      for (int i = 0; i < points; ++i) {
        raw[d][i] = static_cast<float>(s * 1000 + d * 100 + i);
        called[d][i] = raw[d][i] + 0.4f;
      }
  }
  array.DyeCount = dyes;
  array.StandardDye = dyes - 1;
}

}  // namespace printtest
