// PeakFilterWorkbook.h: the workbook that lists, per sample, the peaks the filters removed.
#pragma once

#include <string>

class ClPanel;
class ClSampleArray;

// Sheets "Pull-up", "N+1", "Neighbor Peak", "Series Peak", "High-Low Peak", "Diploid": a header
// row (dyes, or the panel's markers), then per sample its file name and its lists side by side,
// at least one row each. Written whole to a temporary file and renamed over path; false with
// error set when it cannot be written (an old workbook is then left as it was).
bool WritePeakFilterWorkbook(const std::string& path, const ClSampleArray& samples, const ClPanel& panel,
                             std::string& error);
// "<data home>/PeakFilterRecord.xlsx".
std::string PeakFilterWorkbookPath();
