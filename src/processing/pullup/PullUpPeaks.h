// PullUpPeaks.h - the ratios and the size-standard source of the pull-up peak detection
// (ClMatrixData::DetectPullUpPeaks).
#pragma once

class ClSizeStandard;

// [later dye][earlier dye]: a peak of the later dye below this share of an earlier dye's peak at
// the same scan may be its pull-up. Only the entries below the diagonal are used.
extern const float PullUpRatioTable[5][5];

// The size standard of the current project, which the project code installs; the detection
// takes the number of its sizes as the standard dye's expected peak count. A project that is
// not the current one passes its own standard to DetectPullUpPeaks instead.
using SizeStandardSource = const ClSizeStandard* (*)();
void SetCurrentSizeStandardSource(SizeStandardSource source);
// Null without a source or without a current project.
const ClSizeStandard* CurrentSizeStandard();
