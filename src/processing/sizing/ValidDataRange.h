// ValidDataRange.h: where the usable part of a run starts, judged from the standard dye's peaks.
#pragma once

#include <vector>

// First scan of the valid data range of the standard dye's integer trace: 0 when it shows no
// peak standing more than 100 above its surroundings; otherwise the start estimated from its
// peaks after merging those at most 8 scans apart (the higher one stays).
int FindValidDataStart(const std::vector<int>& trace);
