// PullUpPeaks.h - the ratios, the dye pairs and the size-standard source of the pull-up peak
// detection (ClMatrixData::DetectPullUpPeaks).
#pragma once

#include <cstdint>
#include <vector>

#include "core/DyeTable.h"

class ClMatrixData;
class ClSizeStandard;

// [target dye][source dye]: a peak of the target dye below this share of a peak, at the same
// scan, of a dye that emits at a shorter wavelength may be its pull-up. For the dyes other than
// the standard dye it is an upper bound: a run that measures its own bleed-through cuts only
// what that bleed explains.
extern const float PullUpRatioTable[kDyeCount][kDyeCount];

// The first dyes indices by their emission wavelengths, shortest first (ties keep their index
// order); the index order when the wavelengths do not give every one of them.
std::vector<int> PullUpEmissionOrder(int dyes, const std::vector<int16_t>& wavelengths);
// The dyes whose peaks a peak of target is compared with, in that order: every dye before it in
// the emission order, or by index without one.
std::vector<int> PullUpSourceDyes(int target, const std::vector<int>& emission = {});
// The table's bound for a peak of target under one of source; 0 for a pair outside the table.
float PullUpBound(int source, int target);

// The size standard of the current project, which the project code installs; the detection
// takes the number of its sizes as the standard dye's expected peak count. A project that is
// not the current one passes its own standard to DetectPullUpPeaks instead.
using SizeStandardSource = const ClSizeStandard* (*)();
void SetCurrentSizeStandardSource(SizeStandardSource source);
// Null without a source or without a current project.
const ClSizeStandard* CurrentSizeStandard();
