// MarkerBins.h - building a marker's bins from the peaks of the samples shown in the panel editor.
#pragma once

#include <cstdint>
#include <vector>

#include "panels/St_Peak.h"
#include "processing/data/ClAlleleData.h"

class ClLocus;

// Positions are columns of the sized traces (tenths of a base pair); bin sizes are bp. The
// samples are the allele-called stages of the samples shown; null entries are skipped. The
// traces are the mean and maximum trace of the marker's dye, count columns each.
using BinSamples = std::vector<const ClAlleleData*>;

// The allele-called stages of samples of any type whose GetData(2) gives that stage.
template <typename Sample>
BinSamples AlleleStagesOf(const std::vector<Sample*>& samples);

struct St_MarkerCreateOptions {
  std::int32_t MinPeakHeight = 100;
  std::uint8_t AutoDetectRepeat = 1;  // estimate the repeat and write it into Repeat
  std::uint8_t AutoBin = 1;           // shown by the dialog, not read here
  std::uint8_t AutoLabel = 1;         // label bins with their rounded size after a repeat fill
  std::uint8_t FixBinWidth = 0;       // applied by the create-marker command
  float FixedBinWidth = 0.5f;
  std::int32_t StartRepeatNumber = 1;
  std::int32_t Repeat = 2;  // bp
  float LowerBoundary = 0.0f;
  float UpperBoundary = 0.0f;
};

// Heights of the peaks 1..6 bp left and right of a main peak, relative to it.
struct St_RatioStat {
  float Left[6] = {};
  float Right[6] = {};
};

// Element k is for a distance of k + 1 bp.
struct St_StutterStats {
  float MeanLeft[6] = {};
  float StdLeft[6] = {};
  float MeanRight[6] = {};
  float StdRight[6] = {};
  float MedianLeft[6] = {};
  float MedianRight[6] = {};
};

// Replaces the bins of locus with bins built from the peaks between the options' boundaries:
// every peak a bin for SNaPshot (1) and AFLP (2), a repeat ladder for the fragment types. False
// for a null locus, no samples, no candidate peak (logged when report is set; the locus is then
// untouched), no peak left in the SNaPshot/AFLP way, or an analysis type of neither way (the
// bins are then kept).
bool BuildMarkerBins(ClLocus* locus, const BinSamples& samples, const float* maxTrace, const float* meanTrace,
                     int count, int dye, St_MarkerCreateOptions& options, int analysisType, bool report);

// Peaks of both traces within [lo, hi], merged and slope-checked, ordered by position; height
// is the maximum trace at the apex, start and end the bounds. False when none is left.
bool DetectMarkerRegionPeaks(const float* meanTrace, const float* maxTrace, int count, int lo, int hi,
                             int minHeight, int minDistance, St_PeakTable& peaks);
// Deletes the peaks below fraction of the 90th percentile height, which it returns (-1 for none).
int PruneLowPeaks(St_PeakTable& peaks, double fraction);
// Deletes peaks standing on the shoulder of a much higher one less than window away.
void PruneShoulderPeaks(St_PeakTable& peaks, int p90, double fraction, int window);
// Tenths per base pair that best explain the distances to each sample's highest peak; -1.0
// when no distance is found.
float EstimateBaseStep(const BinSamples& samples, int lo, int hi, int dye);
// Repeat unit in bp (1..6) from the distances of neighbouring shown peaks; -1 without any.
int EstimateRepeatUnit(const BinSamples& samples, int lo, int hi, int dye, float step);
// Repeat spacing in tenths from the distances to each sample's highest shown peak; -1 without.
int EstimateRepeatSpacing(const BinSamples& samples, int lo, int hi, int dye);
St_StutterStats ComputeStutterRatios(const BinSamples& samples, int lo, int hi, float step, int dye);
// Heights of overlapping Gaussian peaks of width sigma, with the neighbours' share taken off.
void DeconvolvePeakHeights(const std::vector<int>& positions, std::vector<float>& heights, int n, float sigma);
// 0 no stutter side, 1 left, 2 right.
int ClassifyStutterSide(const St_StutterStats& stats);
// Drops the lower of two neighbours closer than four fifths of a repeat from the list (the
// records themselves stay where they are owned).
void ThinRepeatPeaks(std::vector<St_Peak*>& list, int repeatTenths);
// Sets the widths (1.5 on the stutter side) and fills bins every repeat between and around the
// bins within the boundaries. False for a null or bin-less locus.
bool FillRepeatBins(ClLocus* locus, int repeatTenths, int side);
void AutoLabelBins(ClLocus* locus);
int GreatestCommonDivisor(int a, int b);

// The bin height of a trace value: truncated, kept inside the 16-bit field.
std::uint16_t BinHeightOf(float value);
// Value of a trace column; 0 outside [0, count).
float TraceAt(const float* trace, int count, int column);

template <typename Sample>
BinSamples AlleleStagesOf(const std::vector<Sample*>& samples)
{
  BinSamples stages;
  stages.reserve(samples.size());
  for (Sample* sample : samples)
    stages.push_back(sample != nullptr ? dynamic_cast<const ClAlleleData*>(sample->GetData(2)) : nullptr);
  return stages;
}
