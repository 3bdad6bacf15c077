// IdentifilerRuns.h: the eleven Identifiler 3100 runs of the shared data, in the order the
// report plate and the GUI benchmarks repeat them to fill a plate.
#pragma once

#include <string>

namespace testsupport {

inline constexpr const char* kIdentifilerRuns[] = {
    "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "Identifiler_LADDER.fsa",
    "MIX05case2_victim.fsa", "Negative_Control.fsa", "Positive_Control.fsa",
    "artifact_Amel_imbalance_F04_C2_01-0801.fsa", "artifact_ILS_too_low_A06_OT05897.fsa",
    "artifact_mixture_G01_ESM7.fsa", "artifact_peaks_in_negative_E12_BLANK.fsa",
    "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa", "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"};

inline std::string IdentifilerRunFolder() { return std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/"; }

}  // namespace testsupport
