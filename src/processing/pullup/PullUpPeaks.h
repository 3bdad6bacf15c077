// PullUpPeaks.h - the ratios, the dye pairs, the run's measured bleed-through and the
// size-standard source of the pull-up peak detection (ClMatrixData::DetectPullUpPeaks).
#pragma once

#include <vector>

#include "processing/pullup/PullUpBleed.h"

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

// The bleed of every pair into a dye other than the standard dye, as the stage shows it after
// the colour-matrix refinement: read at the clear source peaks of at least 500 RFU inside the
// valid range, the saturated ones (clipped as the saturation repair found them, or marked so by
// the file) fitted apart. DetectPullUpPeaks keeps what it measured in PullUpBleeds.
St_RunBleeds MeasurePullUpBleeds(const ClMatrixData& stage, int standardDye);

// Whether the source peak at scan is saturated: inside (2 scans about) a clipped top of that dye
// that the saturation repair confirmed, or a saturated range the file marked.
bool IsSaturatedSource(const ClMatrixData& stage, int dye, int scan);

// The size standard of the current project, which the project code installs; the detection
// takes the number of its sizes as the standard dye's expected peak count. A project that is
// not the current one passes its own standard to DetectPullUpPeaks instead.
using SizeStandardSource = const ClSizeStandard* (*)();
void SetCurrentSizeStandardSource(SizeStandardSource source);
// Null without a source or without a current project.
const ClSizeStandard* CurrentSizeStandard();
