// IdentifilerBenchPlate.h: the raw runs the GUI benchmarks show: the eleven Identifiler 3100
// runs of the shared data (five dyes, about 10,000 scans each) repeated to 96 samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ClSample.h"

#include "../tests/testsupport/IdentifilerRuns.h"

namespace bench {

inline constexpr int kPlateSamples = 96;

// Read once for all benchmarks of a program; empty when a file is missing.
inline const std::vector<std::unique_ptr<ClSample>>& IdentifilerPlate() {
  static std::vector<std::unique_ptr<ClSample>> plate = [] {
    std::vector<std::unique_ptr<ClSample>> runs, out;
    for (const char* f : testsupport::kIdentifilerRuns) {
      auto s = std::make_unique<ClSample>();
      if (!s->LoadFromFile(testsupport::IdentifilerRunFolder() + f)) return out;
      runs.push_back(std::move(s));
    }
    for (int i = 0; i < kPlateSamples; ++i) {
      const ClSample& run = *runs[size_t(i) % runs.size()];
      auto s = std::make_unique<ClSample>();
      s->FilePath = run.FilePath;
      s->RawData = run.RawData;
      out.push_back(std::move(s));
    }
    return out;
  }();
  return plate;
}

}  // namespace bench
