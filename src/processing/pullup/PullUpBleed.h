// PullUpBleed.h - how much of one dye's light a run shows in another dye's channel, read at the
// run's own clear peaks, and what that makes of a peak under a taller one of the source dye.
#pragma once

#include <vector>

// The traces of one run: dyes rows of scans floats each.
struct St_TraceRows {
  const float* const* rows = nullptr;
  int dyes = 0;
  int scans = 0;
};

// A median needs this many source peaks before two co-migrating alleles among them cannot move
// it; a run with fewer is judged by the fixed ratio table instead.
inline constexpr int kMinBleedPeaks = 5;

// The bleed of one source dye into one target dye as the run shows it: the median of the
// target's excess over the source's at the source's clear peaks, with its spread.
struct St_DyeBleed {
  int source = -1;
  int target = -1;
  int count = 0;        // source peaks read
  float ratio = 0.0f;   // median target / source, each above its flank floor
  float spread = 0.0f;  // 1.4826 x the median absolute deviation of the ratios (a robust sigma)

  bool Trusted() const { return count >= kMinBleedPeaks; }
  // How far above ratio a peak's own ratio may lie and still be this bleed.
  float Margin() const;
};

// Every pair the pull-up step measured on a run (each target but the standard dye, from each of
// its source dyes), read at the clear source peaks of 500 RFU and more inside the fragments'
// range after the colour-matrix refinement; the saturated ones (clipped as the saturation repair
// found them, or marked so by the file) apart, since they bleed more and not in proportion.
struct St_RunBleeds {
  std::vector<St_DyeBleed> clear;
  std::vector<St_DyeBleed> saturated;
  // Null for a pair that was not measured.
  const St_DyeBleed* Find(int source, int target, bool saturatedSource) const;
};

enum class En_PullUpVerdict : unsigned char {
  OwnPeak,   // above what the bleed can give: a peak of its own
  Possible,  // beyond the bleed's margin but within twice it: kept, and shown as a close call
  PullUp,    // explained by the bleed
};

// The trace level beside a peak: the lower of the medians of the two flanks 8 to 16 scans off
// the apex, so that a neighbour on one side does not lift it. 0 for a scan outside the trace.
float FlankFloor(const float* row, int scans, int scan);
// The value at scan above its flank floor.
float PeakExcess(const float* row, int scans, int scan);
// The target's excess at targetScan over the source's at sourceScan. NaN when the source
// stands no higher than its flanks (a small peak in the valley between taller ones), where no
// ratio can be read.
float BleedRatio(const St_TraceRows& rows, int source, int sourceScan, int target, int targetScan);

// Whether a source peak is clear: within 16 scans of it no other dye rises or dips by more than
// the least bound of the ratio table times the source's excess, more than any bleed gives, so
// what the target shows at its apex comes from the source alone. A co-migrating allele of the
// target below that bound stays in, as one ratio the median passes over. False near a trace end
// and for a peak no higher than its flanks.
bool SourceStandsAlone(const St_TraceRows& rows, int source, int scan);

// Median and spread of ratios (reordered) for the pair.
St_DyeBleed FitBleed(int source, int target, std::vector<float>& ratios);

// A peak of the target whose ratio to the source peak under it is ratio, judged by a trusted
// bleed; the caller falls back on the ratio table without one, or without a ratio.
En_PullUpVerdict JudgeByBleed(const St_DyeBleed& bleed, float ratio);
