// St_PeakCompareSetting.h: how peaks of two projects are matched and which of their properties
// count as different, with the tolerances of the comparison.
#pragma once

#include <cstdint>

// How two peaks are recognised as the same peak; the index of the settings dialog's choice.
enum En_PeakIdenticalType : int8_t {
  PeakIdentMarkerAllele = 0,  // "Marker Name + Allele Name"
  PeakIdentMarkerSize = 1,    // "Marker Name + Peak Size"
  PeakIdentDyeSize = 2,       // "Dye + Peak Size"; also any other stored value
};

// Bit numbers of a pair's difference set and of the compared-items mask.
enum En_PeakCompareItem : int {
  PeakCmpMarker = 0,
  PeakCmpAllele = 1,
  PeakCmpDye = 2,
  PeakCmpSize = 3,
  PeakCmpHeight = 4,
  PeakCmpDifference = 5,  // no check box: set only through the stored value
  PeakCmpArea = 6,
  PeakCmpQuality = 7,
  PeakCmpScore = 8,
  PeakCmpDeleted = 9,
  PeakCmpConfirmed = 10,
  PeakCmpComments = 11,
  PeakCmpItemCount = 12,
};

constexpr uint32_t PeakCmpBit(int item) { return uint32_t(1) << item; }

struct St_PeakCompareSetting {
  int8_t PeakIdenticalType = PeakIdentDyeSize;
  float MaxSizeDiff = 0.2f;    // bp: the matching tolerance and the size difference
  float MaxHeightDiff = 0.1f;  // fractions of project A's value (0.1 = 10 %)
  float MaxAreaDiff = 0.1f;
  float MaxScoreDiff = 0.1f;   // of project B's score
  uint32_t CompareItems = PeakCmpBit(PeakCmpSize) | PeakCmpBit(PeakCmpQuality) | PeakCmpBit(PeakCmpDeleted);
};
