// ClSizeData.h - the sized stage of a sample: the corrected (later size-resampled) traces and their size peaks.
#pragma once

#include "panels/St_Peak.h"
#include "processing/data/ClMatrixData.h"
#include "processing/sizing/SizingQuality.h"

#include <cstdint>
#include <vector>

class ClSizeStandard;

// Why a size call failed, step by step.
enum class En_SizeMatchFailure : std::uint8_t {
  None,
  NoStandardDye,  // the sample has no trace of the standard's dye
  TooFewSizes,    // the size standard has fewer than two enabled sizes
  NoPeaks,        // no candidate peaks of the standard dye
  TooFewMatched,  // the assignment matched fewer than two sizes
  LowScore,       // the match scored below 1
  NoCurve,        // the matched points give no rising sizing curve
};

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
  // Sets Quality for points matched with standard on the stage's traces (before re-sampling),
  // held to the standards of both size-standard libraries, each matched on the same candidates
  // with the same settings, and read with the size-call method's curve.
  void AssessSizing(const ClSizeStandard& standard, int standardDye, const std::vector<St_Point>& points,
                    std::uint8_t method = 0, bool relativeDeviation = false);

  St_SizePeakTable SizePeaks;       // owning
  std::vector<int> CandidateScans;  // candidate peaks of the size-standard match
  // Why the last match or size call failed; None after one that succeeded.
  En_SizeMatchFailure MatchFailure = En_SizeMatchFailure::None;
  // The sizing quality of the last successful match (AssessSizing); score 0 after a failed one.
  St_SizingQuality Quality;
  // False: the quality leaves out the other labellings and rests on the match's own measures
  // (the tests hold those to the runs that only the other labellings tell).
  bool HoldToRivals = true;
};
