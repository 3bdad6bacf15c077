// PullUpPeaks.h - the ratios, the dye pairs and the size-standard source of the pull-up peak
// detection (ClMatrixData::DetectPullUpPeaks).
#pragma once

#include <vector>

class ClMatrixData;
class ClSizeStandard;

// [later dye][earlier dye]: a peak of the later dye below this share of an earlier dye's peak at
// the same scan may be its pull-up. Only the entries below the diagonal are used. For the dyes
// other than the standard dye it is an upper bound: a run that measures its own bleed-through
// cuts only what that bleed explains.
extern const float PullUpRatioTable[5][5];

// The dyes whose peaks a peak of target is compared with, in that order: every dye before it.
std::vector<int> PullUpSourceDyes(int target);
// The table's bound for a peak of target under one of source; 0 for a pair outside the table.
float PullUpBound(int source, int target);

// The size standard of the current project, which the project code installs; the detection
// takes the number of its sizes as the standard dye's expected peak count. A project that is
// not the current one passes its own standard to DetectPullUpPeaks instead.
using SizeStandardSource = const ClSizeStandard* (*)();
void SetCurrentSizeStandardSource(SizeStandardSource source);
// Null without a source or without a current project.
const ClSizeStandard* CurrentSizeStandard();
