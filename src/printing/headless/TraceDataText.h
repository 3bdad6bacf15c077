// TraceDataText.h: the trace data text table (samples side by side, one column per dye) and how
// an export of many samples is split over several such files.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// No file holds more data columns than this.
inline constexpr int kTraceTextMaxColumns = 248;

// A trace value as written: rounded half away from zero (12.5 -> 13, -2.7 -> -3, -2.5 -> -3).
// A raw trace of negative whole numbers is thus written as read. NaN is written as 0; values
// beyond the 32-bit range are held to it.
long RoundTraceValue(float value);

// 248 / dyes: the samples one file takes (0 for no dye).
int TraceSamplesPerFile(int dyes);

// One file of a split export: its name and which of the checked samples it takes.
struct St_TraceTextFile {
  std::string name;
  int first = 0;  // index into the checked samples
  int count = 0;
};

// The files for samples checked samples of dyes dyes under the chosen name: the directory part
// (up to its last "/", "\" or ":"), the file-name part cut before its first "." and ".txt"; with
// more than one file each name has its number (1, 2, ...) before ".txt", and the last file
// takes the rest. Empty for no sample or no dye.
std::vector<St_TraceTextFile> PlanTraceTextFiles(const std::string& chosenName, int samples, int dyes);

// What one file shows: for each sample its list text and one trace per exported dye (an empty
// span when the sample lacks that dye).
struct St_TraceTextSample {
  std::string name;
  std::vector<std::span<const float>> traces;
};

// Writes the table through sink in pieces, every line ending in CR LF:
//   "Corvanthiles Allotrace Trace Data Export"
//   "Raw Data" or "Sized Data"
//   each sample's name followed by one tab per dye
//   each sample's dye names, each followed by a tab
//   one line per point index up to the longest trace: per sample and dye the value and a
//   tab, or a lone tab past the trace's end.
// Returns false as soon as sink does (nothing more is written).
bool WriteTraceDataText(bool rawData, const std::vector<std::string>& dyeNames,
                        const std::vector<St_TraceTextSample>& samples,
                        const std::function<bool(std::string_view)>& sink);
