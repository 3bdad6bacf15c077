// PeakSort.h: the order of peak lists under the program-wide sort keys, and picking peaks by dye.
#pragma once

#include <vector>

#include "panels/St_Peak.h"

// Sort key codes of FragConfig.PeakSortKey1 / PeakSortKey2.
enum En_PeakSortKey { SortByDye = 0, SortBySize = 1, SortByHeight = 2, SortByArea = 3 };

// Three-way order under the current keys: the primary key, the secondary key, then the size,
// which always closes the comparison. Sizes that differ by less than 0.01 bp compare equal.
int ComparePeaks(const St_AllelePeak* const* a, const St_AllelePeak* const* b);

// Sorts in place under the given keys; the program-wide keys are put back afterwards. Peaks
// that compare equal keep no particular order.
void SortPeaks(std::vector<St_AllelePeak*>& peaks, int primaryKey, int secondaryKey);
// By dye, then size.
void SortAllelePeaks(St_AllelePeakTable& list);

// Empties out, then appends in order the peaks of that dye (every peak for a negative dye),
// leaving out deleted peaks when asked. Returns the size of out.
int SelectPeaksByDye(int dye, const std::vector<St_AllelePeak*>& peaks,
                     std::vector<St_AllelePeak*>& out, bool skipDeleted);
// The same for the dyes switched on in dyeFlags (indexed by dye); peaks of other dye indexes
// are left out.
int SelectPeaksByFlag(const bool (&dyeFlags)[kDyeCount], const std::vector<St_AllelePeak*>& peaks,
                      std::vector<St_AllelePeak*>& out, bool skipDeleted);
