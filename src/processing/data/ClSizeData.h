// ClSizeData.h - the sized stage of a sample: the corrected (later size-resampled) traces and their size peaks.
#pragma once

#include "panels/St_Peak.h"
#include "processing/data/ClMatrixData.h"

#include <cstdint>
#include <vector>

class ClSizeStandard;

class ClSizeData : public ClMatrixData {
 public:
  ClSizeData() = default;
  // At least one row and one column.
  bool HasData() const override;
  // The stage's clear, then every size peak is deleted.
  void Clear() override;

  // Processing steps, each defined in the source of its own step.
  bool CallSizes(const ClSizeStandard& standard, int standardDye, std::uint8_t method, std::vector<St_Point>& points,
                 std::int16_t& score, std::uint16_t& rawScore, bool relativeDeviation);
  bool MatchSizeStandard(const ClSizeStandard& standard, int standardDye, std::uint8_t method,
                         std::vector<St_Point>& points, std::int16_t& score, std::uint16_t& rawScore,
                         bool relativeDeviation);
  bool ResampleToSizes(int standardDye, std::uint8_t method, const std::vector<St_Point>& points);

  St_SizePeakTable SizePeaks;       // owning
  std::vector<int> CandidateScans;  // candidate peaks of the size-standard match
};
