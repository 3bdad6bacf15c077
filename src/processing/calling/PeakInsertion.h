// PeakInsertion.h - a peak the user inserts by hand, measured on the allele stage's trace like a called peak.
#pragma once

#include <vector>

struct St_AllelePeak;

// Measures the peak at its dye's trace position (tenths, kept even when it is no local top):
// height, score against [start, end], bounds and area; then confirms it and adds the comment
// flags "Inserted" and "Confirmed". False, with the peak unchanged, when the position lies
// outside the trace (or there is no trace).
bool InsertPeakFromTrace(St_AllelePeak& peak, const float* row, int points, int start, int end);
bool MeasureInsertedPeak(St_AllelePeak& peak, const std::vector<int>& trace, int start, int end);
