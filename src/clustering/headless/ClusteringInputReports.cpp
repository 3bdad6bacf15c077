// ClusteringInputReports.cpp: the clustering input editor reading saved report files into its
// preview grid.
#include <algorithm>
#include <string>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"

namespace {

const char* const kDyeLabels[] = {"Blue1", "Green1", "Yellow1", "Orange1", "Red1"};

bool IsDyeLabel(const std::string& text) {
  return std::any_of(std::begin(kDyeLabels), std::end(kDyeLabels), [&](const char* l) { return text == l; });
}

bool IsKindRow(const std::string& text) {
  return text == "Allele Count File" || text == "Allele List File" || text == "Bin Table File" ||
         text == "Marker Table File" || text == "Peak Table File";
}

}  // namespace

void ClClusteringInputModel::ResetPreview() {
  preview_.reset();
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
      if (k < 0) continue;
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
  if (!kind.empty()) LoadReportOfKind(kind, fileName);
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
  int rowsNeeded = 1;  // the style line's
  for (int j = k + 1; j < n; ++j) {
    const std::string_view line = list[size_t(j)];
    int col = 0;
    bool cells = false;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\t') {
        ++i;
        continue;
      }
      size_t end = line.find('\t', i);
      if (end == std::string::npos) end = line.size();
      cells = true;
      columnsNeeded = std::max(columnsNeeded, col + 1);
      if (end < line.size()) columnsNeeded = std::max(columnsNeeded, ++col);
      i = end;
    }
    rowsNeeded += cells;
  }
  if (int64_t(PreviewRow) + rowsNeeded > kMaxPreviewRows)
    throw EReportFileError("Cannot read file \"" + fileName + "\": its " + std::to_string(rowsNeeded) +
                           " rows would take the preview past the " + std::to_string(kMaxPreviewRows) +
                           " rows it holds.");
  grid.setCell(0, PreviewRow, std::string(list[size_t(k)]));
  ++PreviewRow;
  EnsurePreviewRow();
  const bool listsSamples = kind == "Bin Table File" || kind == "Marker Table File" || kind == "Peak Table File";
  const int rowsBefore = grid.rowCount();
  // Rows for the lines with cells only: an empty line takes none.
  grid.setSize(columnsNeeded, std::max(rowsBefore, PreviewRow + rowsNeeded + 1));
  int firstDataRow = 0;
  struct Placed {
    int col;
    size_t begin, end;
  };
  std::vector<Placed> placed;
  for (int j = k + 1; j < n; ++j) {
    if (j == k + 2) firstDataRow = PreviewRow;
    const std::string_view line = list[size_t(j)];
    placed.clear();
    int col = 0;
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '\t') {
        ++i;
        continue;
      }
      size_t end = line.find('\t', i);
      if (end == std::string::npos) end = line.size();
      // The written cell always fits (a last cell without a tab after it is kept too).
      if (grid.colCount() <= col) grid.setColCount(col + 1);
      if (listsSamples && col == 1 && IsTraceFileName(line.substr(i, end - i))) {
        std::string cell(line.substr(i, end - i));
        if (IsSampleEnabled(line, end)) SampleNames.push_back(cell);
        CurrentReport.Values.push_back(std::move(cell));
      }
      placed.push_back({col, i, end});
      if (end < line.size()) {
        ++col;
        if (grid.colCount() < col) grid.setColCount(grid.colCount() + 1);
      }
      i = end;
    }
    // From the last cell to the first, so the row takes room for its cells at once (growing
    // cell by cell left it room for twice as many).
    for (auto c = placed.rbegin(); c != placed.rend(); ++c)
      grid.setCell(c->col, PreviewRow, std::string(line.substr(c->begin, c->end - c->begin)));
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
  // Rows are read up to the cells they hold: the width a single wide line gives the grid would
  // otherwise be paid by every row.
  auto rowCells = [&](int r) {
    std::vector<std::string> cells;
    for (int c = 0, n = grid.storedCols(r); c < n; ++c)
      if (!grid.cell(c, r).empty()) cells.push_back(grid.cell(c, r));
    return cells;
  };
  auto writeBack = [&](int r, const std::vector<std::string>& cells, int from) {
    grid.clearRow(r);
    for (size_t i = 0; i < cells.size(); ++i) {
      const int c = from + int(i);
      if (c >= grid.colCount()) grid.setColCount(c + 1);
      grid.setCell(c, r, cells[i]);
    }
  };
  if (r0 < 1 || r0 >= grid.rowCount()) return;
  if (kind == "Bin Table File") {
    std::vector<std::string> top, bottom;
    for (int c = 0; c < cols; ++c) {
      if (grid.cell(c, r0).empty()) continue;
      top.push_back(grid.cell(c, r0));
      bottom.push_back(grid.cell(c, r0 + 1));
    }
    if (int(top.size()) + 2 <= cols) {
      writeBack(r0, top, 2);
      if (r0 + 1 < grid.rowCount()) writeBack(r0 + 1, bottom, 2);
    }
  } else if (kind == "Marker Table File") {
    std::vector<std::string> cells;
    for (int c = 0; c < cols && !grid.cell(c, r0).empty(); ++c) cells.push_back(grid.cell(c, r0));
    if (int(cells.size()) + 2 <= cols) writeBack(r0, cells, 2);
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
      if (IsDyeLabel(grid.cell(3, s))) {
        std::vector<std::string> cells = rowCells(s);
        grid.clearRow(s);
        for (size_t c = 0; c < cells.size(); ++c) {
          const int to = c < 2 ? int(c) : int(c) + 1;
          if (to >= grid.colCount()) grid.setColCount(to + 1);
          grid.setCell(to, s, cells[c]);
        }
      }
      for (int r = s + 1; r < t && r < grid.rowCount(); ++r) {
        std::vector<std::string> cells = rowCells(r);
        if (cells.empty()) continue;
        writeBack(r, cells, IsDyeLabel(cells[0]) ? 3 : 2);
      }
    }
  } else if (kind == "Clustering Group File") {
    for (int m = 1; 3 * m - 1 < grid.rowCount(); ++m) {
      const int r = 3 * m - 1;
      if (r < r0) continue;
      std::vector<std::string> cells;
      for (int c = 0, n = grid.storedCols(r); c < n; ++c) cells.push_back(grid.cell(c, r));
      grid.clearRow(r);
      for (size_t c = 0; c < cells.size(); ++c) {
        if (int(c) + 1 >= grid.colCount()) break;
        grid.setCell(int(c) + 1, r, cells[c]);
      }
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
