// PanelToLadder.h - a kit panel moved onto a run's own allelic ladder, as a user would click it.
#pragma once

#include <string>

class ClAlleleData;
class ClPanel;

// The panel onto the ladder over the ladder's summary traces, as the panel editor's commands
// run with that one sample overlaid: the major adjustment (MatchPanelToSamples, 8 bp) for every
// allele dye, then the minor one (AdjustMarkerBins) for every marker. Every bin then gets the
// ladder's trace height at its new place, and the panel's sub-panel under ladderKey (the ladder
// sample's file name, which the ladder call looks up) is replaced by a copy holding only the
// bins the minor adjustment put onto a ladder peak. False, with nothing changed, when no marker
// found its ladder peaks.
bool AdjustPanelToLadder(ClPanel& panel, const ClAlleleData& ladder, int standardDye, const std::string& ladderKey);
