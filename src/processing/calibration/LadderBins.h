// LadderBins.h - pairing a marker's bins with ladder peaks by the size pattern of the whole marker.
#pragma once

#include <vector>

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

// The ways bins of one marker (sizes in bp, ascending) can pair with the peaks, best first:
// lines with offsets within maxShift tenths and stretches within 3 %, each paired as
// PairBinsWithLadderPeaks pairs, one register per distinct pairing. Empty without bins or peaks.
std::vector<St_LadderRegister> FindLadderRegisters(const std::vector<float>& binSizes,
                                                   const std::vector<St_LadderPeak>& peaks, int maxShift);

// Pairs the bins with the peaks around the register's line (Centre, Offset and Stretch are
// read; the rest is filled in): the pairing that pairs the most bins such that every bin lies
// within 3 bp of where the line expects it and every step between two paired neighbours keeps
// the line's stretch (within a fifth of the step, or 0.8 bp), so that a missing, merged or weak
// allele peak leaves its own bin unpaired and moves no other. Bins left between two paired
// neighbours then take the strong peaks left between them when they are as many, in order.
void PairBinsWithLadderPeaks(const std::vector<float>& binSizes, const std::vector<St_LadderPeak>& peaks,
                             St_LadderRegister& where);

// One marker of a dye as the placement sees it: its peaks, its registers over them (best
// first), its range (bp) and whether its bins are its ladder's own alleles (the bins the ladder
// lacks left out by their heights), so that its first and last bins and its gaps are the
// ladder's and its own pattern anchors its register.
struct St_LadderMarkerPlan {
  std::vector<St_LadderPeak> peaks;
  std::vector<St_LadderRegister> registers;
  float lower = 0.0f;
  float upper = 0.0f;
  bool ownLadder = false;
};

// Places a dye's markers (in size order) together: one register per marker, the most bins
// paired over the dye, then the nearest to the bins and, between two markers whose bins are not
// their ladders' own, the steadiest distance to the ladder from one to the next, since a
// register a repeat off pairs as many bins of a plain repeat marker whose bins reach past its
// ladder. A marker whose bins are its ladder's is never moved by a neighbour's offset: real
// offsets jump by nearly a repeat between neighbours. Two markers never share a peak, and a
// marker's peaks lie above those of the one before unless their ranges overlap. Returns the
// chosen register of each marker, -1 where a marker has none or could not be placed beside the
// others.
std::vector<int> PlaceMarkersOnLadder(const std::vector<St_LadderMarkerPlan>& markers);
