// IdentifilerBenchPlate.h: the raw runs the GUI benchmarks show: the eleven Identifiler 3100
// runs of the shared data (five dyes, about 10,000 scans each) repeated to 96 samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ClSample.h"

namespace bench {

inline constexpr int kPlateSamples = 96;

// Read once for all benchmarks of a program; empty when a file is missing.
inline const std::vector<std::unique_ptr<ClSample>>& IdentifilerPlate() {
  static std::vector<std::unique_ptr<ClSample>> plate = [] {
    const char* files[] = {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "Identifiler_LADDER.fsa",
                           "MIX05case2_victim.fsa", "Negative_Control.fsa", "Positive_Control.fsa",
                           "artifact_Amel_imbalance_F04_C2_01-0801.fsa", "artifact_ILS_too_low_A06_OT05897.fsa",
                           "artifact_mixture_G01_ESM7.fsa", "artifact_peaks_in_negative_E12_BLANK.fsa",
                           "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
                           "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"};
    std::vector<std::unique_ptr<ClSample>> runs, out;
    for (const char* f : files) {
      auto s = std::make_unique<ClSample>();
      if (!s->LoadFromFile(std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/" + f)) return out;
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
