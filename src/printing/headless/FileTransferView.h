// FileTransferView.h: what the "File Conversion" window shows of a load (data-set list, result
// grids, progress lines) and how its results are saved as KV1 traces, with the window's texts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "printing/headless/ClFileTransfer.h"

namespace ui {
class GridModel;
}

// The open dialog of a load button, answered as the loader's names (each path followed by "$").
// Empty when cancelled, and for the (time file, KV1 file) button after "Please enter the
// correct file set" when other than two files were chosen.
std::string ChooseTransferFiles(bool timeAndTrace);

// Rows ("No.", "Sample") of the data-set list: ("1", "Sample1"), ("2", "Sample2"), ...
std::vector<std::pair<std::string, std::string>> DataSetListRows(int setsPerFile);

// Numbers of the result grid: general format, 15 significant digits.
std::string FormatResultNumber(double value);

// The (X, Y) results of data set index dataSet: a group of 8 columns per file ("X", "X Minimal",
// "Y Minimal", "X Maximum", "Y Maximum", "Y", "Wavelet Y", a spacer), a header row and one row
// per resampled point of the first file's first data set. A data set with fewer points leaves
// its cells below empty; one with more is cut. False (grid left empty) for a data set index the
// results do not hold.
bool FillXyResults(ui::GridModel& grid, const ClFileTransfer& transfer, int dataSet);
// The time-and-trace results: a group of 7 columns per data set ("X" ... "Y", a spacer), rows by
// the first resampled data set. False (grid untouched) when there is no data set.
bool FillTimeAndTraceResults(ui::GridModel& grid, const ClFileTransfer& transfer);

// The lines the progress window appends for one report: the counts while loading, an empty
// line and the data set's figures while processing.
std::vector<std::string> ProgressLines(const St_FTProgress& progress);
// Characters of the line's label, the text up to and including ": " (0 when there is none).
size_t ProgressLabelLength(const std::string& line);

// A Y value as a trace point: times scale, rounded (floor of value + 0.5), its low 16 bits
// kept. NaN and infinities become 0.
int16_t TraceValueFromY(double y, double scale);
// (X, Y) values are stored ten thousand times larger.
inline constexpr double kXyTraceScale = 10000.0;

// The time-and-trace results as one KV1 file named chosenName + ".kv1", one trace per data set;
// the outcome is shown ("Save Successfully!" or the format failure).
bool SaveTimeAndTraceFile(const ClFileTransfer& transfer, const std::string& chosenName);
// Two KV1 files per data set index s, chosenName + "_raw_" + (s + 1) + ".kv1" with the
// resampled and "_wav_" with the filtered values, four traces each (file f in slot f, zeros
// for the slots of files not loaded), all as long as the first file's first data set. An
// existing file is replaced only after Yes; No for the raw file skips its index. The outcome is
// shown at the end.
bool SaveXyFiles(const ClFileTransfer& transfer, const std::string& chosenName);
// The "Save File" button: "There are no analyzed datas!" without results; otherwise the save
// dialog, the question when the file to be written exists, and the save of the load's mode.
void SaveTransferData(const ClFileTransfer& transfer);
