// FileTransferView.cpp: the conversion window's list, grids, progress lines and KV1 saves.
#include "printing/headless/FileTransferView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "tracefiles/Kv1_fileio.h"
#include "ui/core/grid/grid_model.h"
#include "ui/core/services.h"

namespace {

// Misspelt as users of the window have always seen it.
constexpr const char* kWarningCaption = "Warnning";
constexpr int kWarningIcon = MsgBox::kOk | MsgBox::kIconWarning;
constexpr int kStopIcon = MsgBox::kOk | MsgBox::kIconError;
constexpr int kTraceSlots = 4;

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void SetupGrid(ui::GridModel& grid, int columns, int rows) {
  grid.clear();
  grid.setFixedCols(0);
  grid.setColCount(std::max(columns, 1));
  grid.setRowCount(std::max(rows, 2));
  grid.setFixedRows(1);
}

// One group of the result grid: the grid point, its two neighbours and its Y; row r shows point
// r - 1 of set. Rows beyond the set stay empty.
void FillGroup(ui::GridModel& grid, int col, const FTDataSet& set, const FTDataSet& neighbours, int rows) {
  const size_t count = std::min(set.size(), static_cast<size_t>(rows));
  for (size_t i = 0; i < count; ++i) {
    const int row = static_cast<int>(i) + 1;
    grid.setCell(col, row, FormatResultNumber(set[i].X));
    if (2 * i + 1 < neighbours.size()) {
      grid.setCell(col + 1, row, FormatResultNumber(neighbours[2 * i].X));
      grid.setCell(col + 2, row, FormatResultNumber(neighbours[2 * i].Y));
      grid.setCell(col + 3, row, FormatResultNumber(neighbours[2 * i + 1].X));
      grid.setCell(col + 4, row, FormatResultNumber(neighbours[2 * i + 1].Y));
    }
    grid.setCell(col + 5, row, FormatResultNumber(set[i].Y));
  }
}

// The set's Y values as a trace of length points: cut, or padded with zeros.
std::vector<int16_t> TraceOf(const FTDataSet* set, size_t length, double scale) {
  std::vector<int16_t> trace(length, 0);
  if (!set) return trace;
  for (size_t i = 0; i < length && i < set->size(); ++i) trace[i] = TraceValueFromY((*set)[i].Y, scale);
  return trace;
}

bool AskReplace(const std::string& text) {
  return ui::message(text, kWarningCaption, MsgBox::kYesNo | MsgBox::kIconWarning) == MsgBox::kIdYes;
}

bool HoldsDataSet(const std::vector<FTSetCollection>& files) {
  for (const FTSetCollection& sets : files)
    if (!sets.empty()) return true;
  return false;
}

}  // namespace

std::string ChooseTransferFiles(bool timeAndTrace) {
  ui::Files* files = ui::services().files;
  if (!files) return {};
  ui::FileDialogSpec spec;
  spec.filter = timeAndTrace ? "Transfer File Type(*.txt; *.kv1)|*.txt;*.kv1" : "Transfer File Type(*.txt)|*.txt";
  spec.defaultExt = timeAndTrace ? "*.txt;*.kv1" : "*.txt";
  spec.multiSelect = true;
  const ui::FileDialogResult chosen = files->open(spec);
  if (!chosen.ok || chosen.files.empty()) return {};
  if (timeAndTrace && chosen.files.size() != 2) {
    ui::message("Please enter the correct file set", "Error", kStopIcon);
    return {};
  }
  std::string names;
  for (const std::string& file : chosen.files) names += file + "$";
  return names;
}

std::vector<std::pair<std::string, std::string>> DataSetListRows(int setsPerFile) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 1; i <= setsPerFile; ++i) rows.emplace_back(std::to_string(i), "Sample" + std::to_string(i));
  return rows;
}

std::string FormatResultNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

bool FillXyResults(ui::GridModel& grid, const ClFileTransfer& transfer, int dataSet) {
  const auto& resampled = transfer.FileResampledSets();
  const auto& neighbours = transfer.FileNeighbourSets();
  const auto& filtered = transfer.FileWaveletSets();
  if (resampled.empty() || resampled[0].empty() || dataSet < 0 || size_t(dataSet) >= resampled[0].size())
    return false;
  static const char* const kHeaders[] = {"X", "X Minimal", "Y Minimal", "X Maximum", "Y Maximum", "Y", "Wavelet Y", ""};
  const int files = static_cast<int>(resampled.size());
  const int points = static_cast<int>(resampled[0][0].size());
  SetupGrid(grid, files * 8 - 1, points + 1);
  const size_t d = size_t(dataSet);
  for (int f = 0; f < files; ++f) {
    const int col = f * 8;
    for (int h = 0; h < 8 && col + h < grid.colCount(); ++h) grid.setCell(col + h, 0, kHeaders[h]);
    if (d >= resampled[size_t(f)].size()) continue;
    static const FTDataSet kNone;
    const FTDataSet& set = resampled[size_t(f)][d];
    const FTDataSet& around = d < neighbours[size_t(f)].size() ? neighbours[size_t(f)][d] : kNone;
    FillGroup(grid, col, set, around, points);
    const FTDataSet& smooth = d < filtered[size_t(f)].size() ? filtered[size_t(f)][d] : kNone;
    for (size_t i = 0; i < smooth.size() && i < size_t(points); ++i)
      grid.setCell(col + 6, static_cast<int>(i) + 1, FormatResultNumber(smooth[i].Y));
  }
  return true;
}

bool FillTimeAndTraceResults(ui::GridModel& grid, const ClFileTransfer& transfer) {
  const FTSetCollection& resampled = transfer.ResampledSets();
  const FTSetCollection& neighbours = transfer.NeighbourSets();
  if (resampled.empty()) return false;
  static const char* const kHeaders[] = {"X", "X Minimal", "Y Minimal", "X Maximum", "Y Maximum", "Y", ""};
  const int sets = static_cast<int>(resampled.size());
  const int points = static_cast<int>(resampled[0].size());
  SetupGrid(grid, sets * 7 - 1, points + 1);
  for (int s = 0; s < sets; ++s) {
    const int col = s * 7;
    for (int h = 0; h < 7 && col + h < grid.colCount(); ++h) grid.setCell(col + h, 0, kHeaders[h]);
    FillGroup(grid, col, resampled[size_t(s)], neighbours[size_t(s)], points);
  }
  return true;
}

std::vector<std::string> ProgressLines(const St_FTProgress& progress) {
  if (progress.CurrentDataSet == -1)
    return {"Data Sets Num: " + std::to_string(progress.DataSetCount),
            "Loading Data Num: " + std::to_string(progress.PointTotal)};
  return {"",
          "DataSet Index: " + std::to_string(progress.CurrentDataSet),
          "Current Data Num: " + std::to_string(progress.CurrentDataNum),
          "Time Interval: " + FormatResultNumber(progress.Interval),
          "Calculate Data Sum: " + std::to_string(progress.PointsProduced)};
}

size_t ProgressLabelLength(const std::string& line) {
  const size_t colon = line.find(": ");
  return colon == std::string::npos ? 0 : colon + 2;
}

int16_t TraceValueFromY(double y, double scale) {
  const double rounded = std::floor(y * scale + 0.5);
  if (!std::isfinite(rounded)) return 0;
  // The low 16 bits, as a 16-bit store of the integer keeps them.
  const auto low = static_cast<long long>(std::fmod(rounded, 65536.0));
  return static_cast<int16_t>(static_cast<uint16_t>(low & 0xFFFF));
}

bool SaveTimeAndTraceFile(const ClFileTransfer& transfer, const std::string& chosenName) {
  std::vector<std::vector<int16_t>> traces;
  for (const FTDataSet& set : transfer.ResampledSets()) traces.push_back(TraceOf(&set, set.size(), 1.0));
  std::string why;
  if (WriteKv1File((chosenName + ".kv1").c_str(), traces, false, &why)) {
    ui::message("Save Successfully!", "Correct", kWarningIcon);
    return true;
  }
  ui::message("Save Failed (Data is not matched the standard format of KV1!)\n" + AsSentence(why), "Error", kStopIcon);
  return false;
}

bool SaveXyFiles(const ClFileTransfer& transfer, const std::string& chosenName) {
  const auto& resampled = transfer.FileResampledSets();
  const auto& filtered = transfer.FileWaveletSets();
  const size_t length = !resampled.empty() && !resampled[0].empty() ? resampled[0][0].size() : 0;
  const size_t sets = resampled.empty() ? 0 : resampled[0].size();
  auto tracesOf = [&](const std::vector<FTSetCollection>& files, size_t s) {
    std::vector<std::vector<int16_t>> traces;
    for (size_t slot = 0; slot < size_t(kTraceSlots); ++slot) {
      const FTDataSet* set = slot < files.size() && s < files[slot].size() ? &files[slot][s] : nullptr;
      traces.push_back(TraceOf(set, length, kXyTraceScale));
    }
    return traces;
  };
  bool failed = false;
  for (size_t s = 0; s < sets; ++s) {
    const std::string number = std::to_string(s + 1);
    const std::string rawName = chosenName + "_raw_" + number + ".kv1";
    if (Exists(rawName) && !AskReplace("The File" + rawName + "is exist already, do you want to replace it?"))
      continue;
    if (!WriteKv1File(rawName.c_str(), tracesOf(resampled, s), false)) failed = true;
    const std::string wavName = chosenName + "_wav_" + number + ".kv1";
    if (Exists(wavName) && !AskReplace("The File" + wavName + "is exist already, do you want to replace it?"))
      continue;
    if (!WriteKv1File(wavName.c_str(), tracesOf(filtered, s), false)) failed = true;
  }
  if (!failed) {
    ui::message("Save All Successfully!", "Correct", kWarningIcon);
    return true;
  }
  ui::message("Save Failed (Some of Data are not matched the standard format of KV1!)", "Error", kStopIcon);
  return false;
}

void SaveTransferData(const ClFileTransfer& transfer) {
  ui::FileDialogSpec spec;
  spec.title = "Melting Curve Transfer Data";
  spec.filter = "Corvanthiles File (*.KV1)|*.kv1";
  if (transfer.ResampledSets().empty() && !HoldsDataSet(transfer.FileResampledSets())) {
    ui::message("There are no analyzed datas!", kWarningCaption, kWarningIcon);
    return;
  }
  ui::Files* files = ui::services().files;
  if (!files) return;
  const ui::FileDialogResult chosen = files->save(spec);
  if (!chosen.ok || chosen.file().empty()) return;
  const std::string& name = chosen.file();
  switch (transfer.GetMode()) {
    case ClFileTransfer::kModeXy:
      // Each file it writes is asked about on its own.
      SaveXyFiles(transfer, name);
      break;
    case ClFileTransfer::kModeTimeAndTrace:
      // The question concerns the file written, the chosen name with ".kv1".
      if (Exists(name + ".kv1") && !AskReplace("The File is exist already, do you want to replace it?")) return;
      SaveTimeAndTraceFile(transfer, name);
      break;
    default:
      ui::message("Save Type Error", "Error", kStopIcon);
      break;
  }
}
