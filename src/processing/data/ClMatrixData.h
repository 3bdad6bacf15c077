// ClMatrixData.h - the raw data stage of a sample (dyes x scans of floats) with its valid range, saturation and pull-up records.
#pragma once

#include "core/ClMatrix.h"
#include "panels/St_Point.h"
#include "processing/pullup/PullUpBleed.h"

#include <cstdint>
#include <vector>

class ClSizeStandard;

// One saturated (clipped) peak, as the saturation repair finds and rebuilds it.
struct ST_SaturatePeak {
  std::uint8_t Active = 0;  // 1 = confirmed saturated peak
  std::uint8_t Repair = 0;  // 1 = its top is to be (or was) rebuilt
  std::int32_t Apex = 0;    // scan of the candidate found on the clipped trace
  std::int32_t Height = 0;  // the clipped level
  std::int32_t PlateauStart = 0;  // first and last scan of the clipped top
  std::int32_t PlateauEnd = 0;
  std::int32_t RebuildStart = 0;  // scans whose values the repair replaces
  std::int32_t RebuildEnd = 0;
  std::int32_t Dye = 0;
  std::int32_t EstimatedApexHeight = 0;
  // 0 two nearby apexes of similar height, 1 one apex with a flat top of 2-9 scans,
  // 2 the scans within 5 % of its height around the apex.
  std::int32_t Kind = 0;
  std::int32_t PeakStart = 0;  // valleys around the apex
  std::int32_t PeakEnd = 0;
};

// The trace of another dye under a saturated peak.
struct ST_PeakUnderSaturate {
  std::int32_t PlateauStart = 0;  // copied from the saturated peak
  std::int32_t PlateauEnd = 0;
  std::int32_t Dye = 0;
  std::int32_t Flag = 1;
  std::int32_t MiddleValue = 0;  // the dye's value at MiddleScan, truncated
  std::int32_t RebuildStart = 0;
  std::int32_t RebuildEnd = 0;
  std::int32_t MiddleScan = 0;  // (RebuildStart + RebuildEnd) / 2
  std::int32_t SecondFlag = 1;
};

// A peak the pull-up detection kept although a taller peak of another dye stands at its scan: its
// height lies beyond what the run's own bleed-through explains, but not so far that it is
// clearly a peak of its own.
struct St_PossiblePullUp {
  std::int32_t Dye = 0;
  std::int32_t Position = 0;   // a scan in raw data, tenths of a bp once sized
  std::int32_t SourceDye = 0;  // the dye of the taller peak
  float Ratio = 0.0f;          // its height over the taller one's, each above its local floor
};

// Offsets and factors are kept for five dyes; rows beyond the fifth take none.
inline constexpr int kStageDyeSlots = 5;

// The raw stage, and the base of the sized and allele-called stages. Copying a stage (plain
// assignment of this part) copies the matrix, the range, the saturation records, the pull-up
// lists, the offsets and the factors. The whole-matrix operations do nothing on a matrix without
// rows or columns.
class ClMatrixData {
 public:
  ClMatrixData();
  ClMatrixData(const ClMatrixData&) = default;
  ClMatrixData& operator=(const ClMatrixData&) = default;
  virtual ~ClMatrixData() = default;

  // Always true for the raw stage; the later stages need at least one row and one column.
  virtual bool HasData() const;
  // Empties the matrix and the pull-up records; the range, offsets, factors and saturation
  // records stay.
  virtual void Clear();

  // When the largest value over all dyes exceeds target, scales everything down to it.
  void ScaleToMaximum(float target);
  // Multiplies row i by factors[i] for the rows below both the row count and count.
  void ScaleDyes(const float* factors, int count);
  // Replaces the stored offsets with offsets[0..4] and adds each to its dye row.
  void ApplyDyeOffsets(const float* offsets);

  // Processing steps, each defined in the source of its own step.
  void DetectValidDataRange(int standardDye, const ClSizeStandard* standard);
  void SubtractBaseline(bool enhanced);
  void RemoveSpikes();
  void Smooth(int strengthPercent, bool enhanced);
  void RefinePullUpMatrix(bool fromAbifOrSpectruMedix);
  void RepairSaturation(int standardDye);
  void RepairSaturatedPeaks(int standardDye, std::vector<ST_SaturatePeak>& list, std::vector<ST_PeakUnderSaturate>& under, bool repair);
  void BuildPeaksUnderSaturation(const std::vector<ST_SaturatePeak>& list, std::vector<ST_PeakUnderSaturate>& under) const;
  void RepairSaturatedPeak(const std::vector<ST_PeakUnderSaturate>& under, ST_SaturatePeak& peak, int standardDye, bool fit);
  void RepairPeakUnderSaturation(const ST_PeakUnderSaturate& under, int standardDye);
  void ApplyColorMatrix(int dye, const ClMatrix<float>& matrix, bool allDyes);
  void DetectPullUpPeaks(int standardDye, const ClSizeStandard* standard);

  DynMatrix Data;  // rows = dyes, columns = scans
  float Offsets[kStageDyeSlots];
  float Factors[kStageDyeSlots];
  std::int32_t StartScan = -1;  // first scan of the valid range, -1 = not set
  std::int32_t EndScan = -1;    // one past the last, -1 = not set
  std::vector<St_Point> SaturatedRanges;  // first (x) and last (y) scan of each saturated run
  std::vector<ST_SaturatePeak> SaturatedPeaks;
  std::vector<ST_PeakUnderSaturate> PeaksUnderSaturate;
  std::vector<std::vector<int>> PullUpLists;    // per dye, scans of the peaks judged pull-up
  std::vector<std::vector<int>> PullUpSources;  // per dye, beside PullUpLists: the dye each peak bled from
  std::vector<St_PossiblePullUp> PossiblePullUps;
  St_RunBleeds PullUpBleeds;  // what the pull-up step measured on this run; not stored
};
