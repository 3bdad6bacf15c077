// CompareFileGroups.h: re-pairs the samples of a comparison by the file-name grouping library.
#pragma once

#include <string>

#include "model/FileNameGrouping.h"

class ClProjectCompare;

// Hands every paired sample's file name to the library (mode "PRJCOMP", first flag on) and,
// when it accepts (a positive result), pairs each free enabled sample of A with the first free
// enabled sample of B of its group; the rest follow one-sided in item order. The peaks are then
// paired again. The side and the sample of an item come from this side's own list, in the
// order the items were handed over, and only the group from the library: the library may use
// the other values of the record as it likes. Returns the library's result; 0 with error set
// when the library or its entry cannot be had. Below 1 nothing is changed.
int RegroupByFileGroups(ClProjectCompare& compare, std::string& error,
                        const std::string& libraryPath = DefaultGroupingLibrary());
