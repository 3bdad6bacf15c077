// ClusteringInputReports.cpp: the clustering input editor reading saved report files into its
// preview grid.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"

namespace {

const char* const kDyeLabels[] = {"Blue1", "Green1", "Yellow1", "Orange1", "Red1"};

bool IsDyeLabel(const std::string& text) {
  return std::any_of(std::begin(kDyeLabels), std::end(kDyeLabels), [&](const char* l) { return text == l; });
}

// The cells of a line (texts between tabs, none empty), as the preview places them.
int CellCount(std::string_view line) {
  int cells = 0;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\t') {
      ++i;
      continue;
    }
    ++cells;
    i = line.find('\t', i);
    if (i == std::string_view::npos) break;
  }
  return cells;
}

// Rows of at least this many cells get the room to move right: shorter ones move at little cost.
constexpr int kRoomedRowCells = 16;

bool IsKindRow(const std::string& text) {
  return text == "Allele Count File" || text == "Allele List File" || text == "Bin Table File" ||
         text == "Marker Table File" || text == "Peak Table File";
}

}  // namespace

void ClClusteringInputModel::ResetPreview() {
  preview_.reset();
  previewCells_ = 0;
  for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) grid.clearRow(r);
  grid.setRowCount(3);
  grid.setColCount(5);
  PreviewRow = 1;
}

void ClClusteringInputModel::EnsurePreviewRow() {
  if (grid.rowCount() - 1 < PreviewRow) grid.setRowCount(grid.rowCount() + 1);
}

void ClClusteringInputModel::GrowRowsTo(int row) {
  if (grid.rowCount() <= row) grid.setRowCount(row + 1);
}

void ClClusteringInputModel::LoadReportFiles(const std::vector<std::string>& fileNames) {
  for (const std::string& path : fileNames) {
    // Only the style is kept of this reading: the parse reads the file again, and both copies
    // held at once doubled the cost of a large report.
    std::string style;
    {
      const ClReportLines list = ReadReportLines(path);
      const int k = FindStyleLine(list);
      if (k < 0) {
        // Said, not skipped in silence: a report saved in another form read as nothing at all.
        ui::message("\"" + path + "\" is not read: no line of it begins with \"Report Style:\", so it is no saved "
                    "report.",
                    "Attention", MsgBox::kOk | MsgBox::kIconWarning);
        continue;
      }
      style = StyleOfLine(list[size_t(k)]);
    }
    if (grid.rowCount() - 1 == PreviewRow) {
      ++PreviewRow;
      grid.setRowCount(grid.rowCount() + 1);
    }
    CurrentReport.Values.clear();
    CurrentReport.Name = path;
    LoadReportByStyle(style, path);
  }
  CurrentReport = St_RawFileGroup{};
}

void ClClusteringInputModel::LoadReportByStyle(const std::string& style, const std::string& fileName) {
  const std::string kind = KindOfStyle(style);
  if (kind.empty()) {
    ui::message("\"" + fileName + "\" is not read: its report style \"" + style +
                    "\" is none of those the clustering reads (\" Allele Count\", \" Allele List\", \" Bin Table\", "
                    "\" Marker Table\", \" Peak Table\", \" Clustering Group\").",
                "Attention", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  LoadReportOfKind(kind, fileName);
}

void ClClusteringInputModel::LoadReportOfKind(const std::string& kind, const std::string& fileName) {
  grid.setCell(0, PreviewRow, kind);
  ++PreviewRow;
  EnsurePreviewRow();
  grid.setCell(0, PreviewRow, fileName);
  ++PreviewRow;
  EnsurePreviewRow();
  ParseReportFile(fileName, kind);
}

void ClClusteringInputModel::ParseReportFile(const std::string& fileName, const std::string& kind) {
  const ClReportLines list = ReadReportLines(fileName);
  const int n = int(list.size());
  const int k = FindStyleLine(list);
  if (k < 0) return;
  // The grid grows once to what the lines need (growing cell by cell copies every cell each
  // time); the rows the lines did not use go again before anything reads the row count.
  int columnsNeeded = grid.colCount();
  int rowsNeeded = 1;       // the style line's
  uint64_t cellsNeeded = 1;  // its cell
  for (int j = k + 1; j < n; ++j) {
    const int cells = CellCount(list[size_t(j)]);
    columnsNeeded = std::max(columnsNeeded, cells);
    rowsNeeded += cells > 0;
    cellsNeeded += uint64_t(cells);
  }
  if (int64_t(PreviewRow) + rowsNeeded > kMaxPreviewRows)
    throw EReportFileError("Cannot read file \"" + fileName + "\": its " + std::to_string(rowsNeeded) +
                           " rows would take the preview past the " + std::to_string(kMaxPreviewRows) +
                           " rows it holds.");
  // Cells are counted against the bound as rows are: a cell costs some 46 bytes however short
  // its text (two bytes at the least, 40 of the bound), so one line of one-letter cells took 43
  // times its file.
  if (previewCells_ + cellsNeeded > uint64_t(kMaxPreviewCells))
    throw EReportFileError("Cannot read file \"" + fileName + "\": its " + std::to_string(cellsNeeded) +
                           " cells would take the preview past the " + std::to_string(kMaxPreviewCells) +
                           " cells it holds.");
  previewCells_ += cellsNeeded;
  grid.setCell(0, PreviewRow, std::string(list[size_t(k)]));
  ++PreviewRow;
  EnsurePreviewRow();
  const bool listsSamples = kind == "Bin Table File" || kind == "Marker Table File" || kind == "Peak Table File";
  // Rows ArrangePreview moves right: a long one gets the room for it now, so that it moves in place.
  const bool arranged = listsSamples || kind == "Clustering Group File";
  const int rowsBefore = grid.rowCount();
  // Rows for the lines with cells only: an empty line takes none.
  grid.setSize(columnsNeeded, std::max(rowsBefore, PreviewRow + rowsNeeded + 1));
  int firstDataRow = 0;
  for (int j = k + 1; j < n; ++j) {
    if (j == k + 2) firstDataRow = PreviewRow;
    const std::string_view line = list[size_t(j)];
    const int cells = CellCount(line);
    // The row takes room for its cells at once (growing cell by cell left it room for twice as many).
    if (cells > 0) grid.reserveRow(PreviewRow, cells + (arranged && cells >= kRoomedRowCells ? 3 : 0));
    int col = 0;
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '\t') {
        ++i;
        continue;
      }
      size_t end = line.find('\t', i);
      if (end == std::string::npos) end = line.size();
      std::string cell(line.substr(i, end - i));
      if (listsSamples && col == 1 && IsTraceFileName(cell)) {
        if (IsSampleEnabled(line, end)) SampleNames.push_back(cell);
        CurrentReport.Values.push_back(cell);
      }
      grid.setCell(col, PreviewRow, std::move(cell));
      if (end < line.size()) ++col;
      i = end;
    }
    if (!grid.cell(0, PreviewRow).empty() && j != n - 1) {
      ++PreviewRow;
      EnsurePreviewRow();
    }
  }
  grid.setRowCount(std::max(rowsBefore, PreviewRow + 1));
  if (kind == "Clustering Group File" && FileNames.size() == 1) {
    for (int r = 4; r < grid.rowCount(); ++r) {
      if (r % 3 != 0) continue;
      const std::string head = grid.cell(0, r);
      SampleNames.push_back(head);
      CurrentReport.Values.push_back(head);
      St_RawFileGroup group;
      group.Name = DropLast(head, 7);
      // Up to the row's last value: the empty cells a wider row gives the grid are no values, and
      // holding them made a file of one wide line cost its width in every group.
      int last = grid.storedCols(r);
      while (last > 1 && grid.cell(last - 1, r).empty()) --last;
      // Room for the values it stores taken once: grown value by value, a wide row's group held
      // room for twice as many.
      size_t stored = 0;
      for (int c = 1; c < last; ++c) stored += grid.cell(c, r) != ClValueList::Zero();
      group.Values.ReserveStored(stored);
      for (int c = 1; c < last; ++c) group.Values.push_back(grid.cell(c, r));
      ClusterGroups.push_back(std::move(group));
    }
    GroupFileLoaded = true;
  }
  if (FileNames.size() > 1 && !ClusterGroups.empty()) {
    ClusterGroups.clear();
    GroupFileLoaded = false;
  }
  if (!CurrentReport.Values.empty()) ReportSamples.push_back(CurrentReport);
  ArrangePreview(firstDataRow, kind);
}

void ClClusteringInputModel::ArrangePreview(int r0, const std::string& kind) {
  const int cols = grid.colCount();
  // The rows of this file hold their cells packed from column 0 (each a text between tabs, none
  // empty), so a row's cells are the ones it stores; they move right in place. Copied out and
  // written back, a row of a million cells cost three times its room.
  auto moveRight = [&](int r, int from, int by) {
    const int stored = grid.storedCols(r);
    if (stored <= from) return;
    if (stored + by > grid.colCount()) grid.setColCount(stored + by);
    grid.insertCells(from, r, by);
  };
  if (r0 < 1 || r0 >= grid.rowCount()) return;
  if (kind == "Bin Table File") {
    const int top = grid.storedCols(r0);
    if (top + 2 <= cols) {
      moveRight(r0, 0, 2);
      // The row below keeps the cells under the row above only.
      if (r0 + 1 < grid.rowCount()) {
        grid.truncateRow(r0 + 1, top);
        moveRight(r0 + 1, 0, 2);
      }
    }
  } else if (kind == "Marker Table File") {
    int cells = 0;
    while (cells < cols && !grid.cell(cells, r0).empty()) ++cells;
    if (cells + 2 <= cols) {
      grid.truncateRow(r0, cells);
      moveRight(r0, 0, 2);
    }
  } else if (kind == "Peak Table File") {
    int e = grid.rowCount();
    for (int r = r0; r < grid.rowCount(); ++r)
      if (IsKindRow(grid.cell(0, r))) {
        e = r;
        break;
      }
    std::vector<int> sampleRows;
    for (int r = r0; r <= e && r < grid.rowCount(); ++r)
      if (IsTraceFileNameOf(grid.cell(1, r), 6)) sampleRows.push_back(r);
    for (size_t i = 0; i < sampleRows.size(); ++i) {
      const int s = sampleRows[i];
      const int t = i + 1 < sampleRows.size() ? sampleRows[i + 1] : e;
      // One column for every dye label: the marker column of the saved peak table.
      if (IsDyeLabel(grid.cell(3, s))) moveRight(s, 2, 1);
      for (int r = s + 1; r < t && r < grid.rowCount(); ++r)
        if (grid.storedCols(r) > 0) moveRight(r, 0, IsDyeLabel(grid.cell(0, r)) ? 3 : 2);
    }
  } else if (kind == "Clustering Group File") {
    for (int m = 1; 3 * m - 1 < grid.rowCount(); ++m) {
      const int r = 3 * m - 1;
      if (r >= r0) grid.insertCells(0, r, 1);
    }
  }
}

bool ClClusteringInputModel::IsSampleEnabled(std::string_view line, size_t position) {
  const std::string cell = NextCell(line, position);
  return !HasColonPrefix(cell, "Disabled:");
}

bool ClClusteringInputModel::HasNilCells() const {
  // Only the cells a row holds: one wide line would otherwise make every short row cost its width.
  for (int r = grid.fixedRows(); r < grid.rowCount(); ++r)
    for (int c = 0, n = grid.storedCols(r); c < n; ++c)
      if (grid.cell(c, r) == "Nil") return true;
  return false;
}
