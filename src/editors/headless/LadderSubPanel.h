// LadderSubPanel.h - the project ladder's own sub-panel kept in step with the project panel
// when the panel editor's changes are kept.
#pragma once

#include <map>
#include <set>
#include <string>

#include "core/ClPointerArray.h"

class ClLocus;
class ClPanel;

// The sub-panel of panel found under ladderKey (the ladder sample's file name, which the ladder
// call looks up) takes the panel's own state of every changed marker (by name, any case); a
// marker the sub-panel lacks is appended, one the panel lost is dropped. Without such a sub-panel a copy of the panel, without
// its sub-panels, is added under the key. Other sub-panels are left alone. Returns the
// sub-panel; null for an empty key or a panel without markers. filled, when given, names per
// marker (upper-cased) the bin labels the ladder holds: a marker it names keeps only those bins
// in the sub-panel, so that the ladder call labels no small peak at a bin the ladder lacks; a
// marker whose bins mark its ladder alleles (kit panels) keeps no other bin, named or not.
using LadderBins = std::map<std::string, std::set<std::string>>;
ClPanel* KeepLadderSubPanel(ClPanel& panel, const std::string& ladderKey, const ClPointerArray<ClLocus>& changed,
                            const LadderBins* filled = nullptr);
