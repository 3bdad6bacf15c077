// St_PeakCompare.h: one compared peak pair of two projects and the tests that match and
// compare two peaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compare/headless/St_PeakCompareSetting.h"

struct St_AllelePeak;

// Points into the two projects' peak tables and owns nothing; a missing side is null.
struct St_PeakCompare {
  St_PeakCompare(St_AllelePeak* peakA, St_AllelePeak* peakB, const St_PeakCompareSetting* setting)
      : PeakA(peakA), PeakB(peakB), Setting(setting) {}

  // Every one of the twelve bits, whatever the mask; -1 (and an empty set) when a side is
  // missing, else 0.
  int ComputeDifferences();
  // -1 when a side is missing; 1 when the stored set shares a bit with the mask, else 0.
  int IsDifferent() const;
  // Peak A's dye, else peak B's, else -1.
  int GetDye() const;
  // One entry per bit of the mask, in bit order: label, the two value texts (empty for a
  // missing side) and the pair's bit. Returns the entry count.
  int GetDetail(std::vector<std::string>& labels, std::vector<std::string>& valuesA,
                std::vector<std::string>& valuesB, std::vector<bool>& flags) const;

  St_AllelePeak* PeakA;
  St_AllelePeak* PeakB;
  const St_PeakCompareSetting* Setting;
  uint32_t Differences = 0;
};

// Labels of the detail, by En_PeakCompareItem ("Differnece" as the window has always shown it).
extern const char* const PeakCompareItemLabels[PeakCmpItemCount];

// The same pointer (both null included) is the same peak; one null side never is. Otherwise
// by the match type; sizes match only when strictly closer than the tolerance.
bool IsSamePeak(const St_AllelePeak* a, const St_AllelePeak* b, const St_PeakCompareSetting& setting);
// Relative to a in whole percent, truncated: true when above percent; with percent 0 any
// inequality. An a of 0 with a threshold differs from any b but 0.
bool HasRelativeDifference(int a, int b, int percent);
// -1, 0 or 1 as |a - b| lies below, at or above the tolerance, at 1e-4 bp: float sizes such as
// 100.2 cannot hold a tenth exactly, and a pair the user reads as 0.2 apart must count as 0.2.
int CompareSizeDistance(float a, float b, float tolerance);
