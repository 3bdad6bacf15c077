// LadderBins.h - moving a kit panel's bins onto the peaks of a run's own allelic ladder.
#pragma once

#include <string>
#include <vector>

class ClAlleleData;
class ClLocus;
class ClPanel;

// A peak of the ladder's trace: position in tenths of a bp, height of the trace there.
struct St_LadderPeak {
  int Position = 0;
  int Height = 0;
};

// Where a marker's bins lie on the ladder: around the line on which a bin at size s is expected
// at Centre + Offset + Stretch x (s - Centre) bp, the pairing of its bins with peaks (one peak
// index per bin, -1 for none) and what the register is judged by: Score counts the paired bins,
// less a little for their distance from the line; the offsets are peak less bin size (bp) at the
// first and last paired bin and over all of them, the peaks the lowest and highest paired (tenths).
struct St_LadderRegister {
  float Centre = 0.0f;
  float Offset = 0.0f;
  float Stretch = 1.0f;
  float Score = 0.0f;
  std::vector<int> Pairs;
  float FirstOffset = 0.0f;
  float LastOffset = 0.0f;
  float MeanOffset = 0.0f;
  int FirstPeak = -1;
  int LastPeak = -1;
  float Expected(float size) const { return Centre + Offset + Stretch * (size - Centre); }
};

// The ladder allele peaks of one marker's range [lo, hi] (tenths) in the summary traces: the
// peaks of both traces, heights from the maximum trace, those below a fifth of the strong ones
// dropped, and every peak one repeat below one more than twice its height dropped as its stutter.
std::vector<St_LadderPeak> FindLadderAllelePeaks(const float* meanTrace, const float* maxTrace, int count, int lo,
                                                 int hi, int repeatTenths);

// The ways the marker's bins can pair with the peaks, best first: lines with offsets within
// maxShift tenths and stretches within 3 %, each paired as PairBinsWithLadderPeaks pairs, one
// register per distinct pairing. Empty for a marker without bins or without peaks.
std::vector<St_LadderRegister> FindLadderRegisters(const ClLocus& marker, const std::vector<St_LadderPeak>& peaks,
                                                   int maxShift);

// Pairs the bins with the peaks around the register's line (Centre, Offset and Stretch are
// read; the rest is filled in): the pairing that pairs the most bins such that every bin lies
// within 3 bp of where the line expects it and every step between two paired neighbours keeps
// the line's stretch (within a fifth of the step, or 0.8 bp), so that a missing, merged or weak
// allele peak leaves its own bin unpaired and moves no other. Bins left between two paired
// neighbours then take the strong peaks left between them when they are as many, in order.
void PairBinsWithLadderPeaks(const ClLocus& marker, const std::vector<St_LadderPeak>& peaks,
                             St_LadderRegister& where);

// Puts every paired bin onto its peak, moves the others through their paired neighbours
// (InterpolateUnmatchedBins) and the boundaries with the end bins. With one paired bin the whole
// marker moves by its distance; without any nothing changes. Returns the number paired.
int MoveBinsOntoLadderPeaks(ClLocus* marker, const std::vector<St_LadderPeak>& peaks, const std::vector<int>& pairs);

// The whole panel onto the ladder, marker by marker: each dye's markers are placed together (the
// register of each marker that pairs the most bins, and among equals the one that keeps the
// distance to the ladder steady from one marker to the next), then paired and moved. Every bin
// gets the ladder's trace height at its new place. The panel's sub-panel under ladderKey (the
// ladder sample's file name, which the ladder call looks up) is replaced by a copy holding only
// the bins the ladder filled. False, with nothing changed, when no marker found its ladder peaks.
bool AdjustPanelToLadder(ClPanel& panel, const ClAlleleData& ladder, int standardDye, const std::string& ladderKey);
