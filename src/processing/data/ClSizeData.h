// ClSizeData.h - the sized stage of a sample: the corrected (later size-resampled) traces and their size peaks.
#pragma once

#include "panels/St_Peak.h"
#include "processing/data/ClMatrixData.h"

#include <vector>

class ClSizeData : public ClMatrixData {
 public:
  ClSizeData() = default;
  // At least one row and one column.
  bool HasData() const override;
  // The stage's clear, then every size peak is deleted.
  void Clear() override;

  // Processing steps, each defined in the source of its own step.

  St_SizePeakTable SizePeaks;       // owning
  std::vector<int> CandidateScans;  // candidate peaks of the size-standard match
};
