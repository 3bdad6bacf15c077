// ClusteringInputModel.cpp: reading report files into the preview, keys, values and commands.
#include "clustering/headless/ClusteringInputModel.h"

#include <algorithm>
#include <span>

#include "clustering/headless/ClusteringInputText.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "model/FileNameGrouping.h"
#include "ui/core/services.h"

namespace {

const char* const kDyeLabels[] = {"Blue1", "Green1", "Yellow1", "Orange1", "Red1", "Purple1"};

bool IsDyeLabel(const std::string& text) {
  return std::any_of(std::begin(kDyeLabels), std::end(kDyeLabels), [&](const char* l) { return text == l; });
}

// A dye row of a peak table: its first peak cell begins with a dye's letter.
bool IsDyeRowCell(const std::string& text) {
  return !text.empty() && std::string("BGYORP").find(text[0]) != std::string::npos;
}

bool IsKindRow(const std::string& text) {
  return text == "Allele Count File" || text == "Allele List File" || text == "Bin Table File" ||
         text == "Marker Table File" || text == "Peak Table File";
}

bool IsGroupLabelCell(const std::string& text) { return text.size() > 4 && EndsWith(text, " $ "); }

// The positions of a line from `position` on: each text up to a tab (empty between two tabs),
// and a last text not followed by one. Nothing after a line's last tab.
std::vector<std::string> FieldsFrom(std::string_view line, size_t position) {
  std::vector<std::string> fields;
  size_t i = position;
  while (i < line.size()) {
    size_t end = line.find('\t', i);
    if (end == std::string::npos) {
      fields.emplace_back(line.substr(i));
      break;
    }
    fields.emplace_back(line.substr(i, end - i));
    i = end + 1;
  }
  return fields;
}

}  // namespace

ClClusteringInputModel::ClClusteringInputModel(ui::GridModel& g) : grid(g) {
  grid.setFixedCols(0);
  grid.setFixedRows(1);
  grid.setDefaultRowHeight(18);
  grid.cellSource = [this](int col, int row) { return PreviewCell(col, row); };
  ResetPreview();
}

ClClusteringInputModel::~ClClusteringInputModel() { grid.cellSource = nullptr; }

// ---------------------------------------------------------------------------------------------
// Reading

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

// ---------------------------------------------------------------------------------------------
// Band keys and group values

std::string ClClusteringInputModel::FindReportOfSample(const std::string& name) const {
  for (const St_RawFileGroup& report : ReportSamples)
    if (std::find(report.Values.begin(), report.Values.end(), name) != report.Values.end()) return report.Name;
  return std::string();
}

std::string ClClusteringInputModel::FindSampleRow(const std::vector<std::string>& list, const std::string& name,
                                                  int startLine, const std::string& style) {
  for (int j = std::max(0, startLine); j < int(list.size()); ++j) {
    const std::vector<std::string> cells = LineCells(list[size_t(j)]);
    for (size_t c = 0; c < cells.size() && c < 2; ++c) {
      const std::string& cell = cells[c];
      if (cell.size() < 5) continue;
      if (IsTraceFileName(cell) && cell == name) {
        if (style == " Bin Table" || style == " Marker Table") return list[size_t(j)];
        if (style == " Peak Table") return FindPeakRowRange(list, j);
        return "0";
      }
      if (EndsWith(cell, " $ ") && cell == name) return style == " Clustering Group" ? list[size_t(j)] : "0";
    }
  }
  return "0";
}

namespace {

// The peak-row range and the peak rows over either kind of line list.
template <class Lines>
std::string PeakRowRange(const Lines& list, int j0) {
  const int n = int(list.size());
  if (j0 + 1 >= n) return "0";
  for (int j = j0 + 1; j < n; ++j) {
    const std::vector<std::string> cells = LineCells(list[size_t(j)]);
    for (size_t c = 0; c < cells.size() && c < 2; ++c)
      if (IsTraceFileNameOf(cells[c], 7)) return std::to_string(j0) + "$" + std::to_string(j - 1);
    if (j == n - 1) return std::to_string(j0) + "$" + std::to_string(j);
  }
  return "0";
}

template <class Lines>
St_VerticalReport PeakRows(const Lines& list, int first, int last) {
  St_VerticalReport out;
  for (int j = std::max(0, first); j <= last && j < int(list.size()); ++j) {
    const std::vector<std::string> cells = LineCells(list[size_t(j)]);
    const size_t a = j == first ? 2 : 0;
    if (cells.size() < a + 2 || IsDyeRowCell(cells[a])) continue;
    out.First.push_back(cells[a]);
    out.Second.push_back(cells[a + 1]);
  }
  return out;
}

}  // namespace

std::string ClClusteringInputModel::FindPeakRowRange(const std::vector<std::string>& list, int j0) {
  return PeakRowRange(list, j0);
}

std::string ClClusteringInputModel::FindPeakRowRange(const ClReportLines& list, int j0) { return PeakRowRange(list, j0); }

std::vector<std::string> ClClusteringInputModel::ParseRowValues(const std::string& row, const std::string& style) {
  std::vector<std::string> values;
  const bool group = style == " Clustering Group";
  if (!group && style != " Bin Table" && style != " Marker Table") return values;
  size_t i = 0, after = std::string::npos;
  std::string headCell;
  while (i < row.size()) {
    if (row[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = row.find('\t', i);
    if (end == std::string::npos) end = row.size();
    const std::string cell = row.substr(i, end - i);
    if (group ? IsGroupLabelCell(cell) : IsTraceFileName(cell)) {
      after = end;
      headCell = cell;
      break;
    }
    i = end;
  }
  if (after == std::string::npos) return values;
  if (style == " Bin Table") {
    for (const std::string& cell : LineCells(row.substr(after))) {
      const bool empty = cell == "Nil" || cell.find_first_not_of("0$") == std::string::npos;
      values.push_back(empty ? "0" : "1");
    }
  } else if (style == " Marker Table") {
    // Position by position after the file name's tab: an empty field repeats the value before.
    if (after < row.size()) ++after;
    std::string previous = headCell;
    for (const std::string& field : FieldsFrom(row, after)) {
      if (!field.empty()) previous = field;
      values.push_back(previous);
    }
  } else {
    for (size_t c = after; c < row.size(); ++c)
      if (row[c] != '\t') values.push_back(std::string(1, row[c]));
  }
  return values;
}

std::vector<std::string> ClClusteringInputModel::ParseHeaderKeys(std::string_view line, const std::string& style,
                                                                 size_t count) {
  std::vector<std::string> names;
  if (style == " Bin Table") return LineCells(line);
  if (style == " Clustering Group") {
    names = LineCells(line);
    if (!names.empty()) names.erase(names.begin());
    return names;
  }
  if (style != " Marker Table") return names;
  size_t end = 0;
  const std::string first = NextCell(line, 0, &end);
  if (first.empty()) return names;
  names.push_back(first);
  if (end < line.size()) ++end;
  for (const std::string& field : FieldsFrom(line, end)) {
    if (names.size() > count) break;
    names.push_back(field.empty() ? names.back() : field);
  }
  return names;
}

St_VerticalReport ClClusteringInputModel::ReadPeakRows(const std::vector<std::string>& list, int first, int last) {
  return PeakRows(list, first, last);
}

St_VerticalReport ClClusteringInputModel::ReadPeakRows(const ClReportLines& list, int first, int last) {
  return PeakRows(list, first, last);
}

void ClClusteringInputModel::MergeKey(std::vector<std::string>& keys, const std::string& key) {
  // Kept unsorted until the group is complete: inserting each key in its place moved all the
  // keys after it, for every sample.
  if (groupKeys_.insert(key).second) keys.push_back(key);
}

void ClClusteringInputModel::FinishSampleKeys(std::vector<std::string>& keys, std::vector<St_FileValue> sample) {
  SampleKeyValues.push_back(std::move(sample));
  if (FirstSampleOfGroup) {
    // Our choice: the first sample's repeated keys (an allele standing twice) stand once.
    std::sort(keys.begin(), keys.end());
    FirstSampleOfGroup = false;
  }
}

std::vector<std::string> ClClusteringInputModel::AddBinKeys(std::string_view binLine,
                                                            const std::vector<std::string>& values,
                                                            const std::vector<std::string>& markers,
                                                            std::vector<std::string> keys, bool pad) {
  const std::vector<std::string> bins = LineCells(binLine);
  std::vector<St_FileValue> sample;
  for (size_t i = 0; i < bins.size() && i < markers.size() && i < values.size(); ++i) {
    const std::string key = BandKey(markers[i], bins[i], pad);
    sample.push_back({key, values[i]});
    MergeKey(keys, key);
  }
  FinishSampleKeys(keys, std::move(sample));
  return keys;
}

std::vector<std::string> ClClusteringInputModel::AddAlleleKeys(const std::vector<std::string>& values,
                                                               const std::vector<std::string>& markers,
                                                               std::vector<std::string> keys) {
  std::vector<St_FileValue> sample;
  for (size_t i = 0; i < values.size() && i < markers.size(); ++i) {
    if (values[i] == " ") continue;
    const std::string key = BandKey(markers[i], values[i]);
    sample.push_back({key, "1"});
    MergeKey(keys, key);
  }
  FinishSampleKeys(keys, std::move(sample));
  return keys;
}

const ClClusteringInputModel::CachedReport& ClClusteringInputModel::CachedReportOf(const std::string& path) {
  auto cached = listCache_.find(path);
  if (cached != listCache_.end()) return cached->second;
  CachedReport report;
  report.lines = ReadReportLines(path);
  const ClReportLines& list = report.lines;
  bool styled = false;
  for (int k = 0; k < int(list.size()); ++k) {
    const std::string_view line = list[size_t(k)];
    if (!styled && HasColonPrefix(line, "Report Style:")) {
      report.style = StyleOfLine(line);
      styled = true;
    }
    if (!styled) continue;
    const std::string& style = report.style;
    const bool dataRow = !line.empty() && line[0] == '1';
    if (((style == " Bin Table" || style == " Marker Table") && dataRow) || style == " Peak Table" ||
        style == " Clustering Group") {
      report.first = k;
      break;
    }
  }
  // The rows FindSampleRow would find: from the first data row (line 4 of a group file) on,
  // the first line whose first or second cell is the sample's name.
  const int from = report.style == " Clustering Group" ? 4 : report.first;
  if (report.first >= 0) {
    for (int j = from; j < int(list.size()); ++j) {
      const std::string_view line = list[size_t(j)];
      size_t end = 0;
      for (int c = 0; c < 2; ++c) {
        std::string cell = NextCell(line, end, &end);
        if (cell.empty()) break;
        if (cell.size() >= 5 && (IsTraceFileName(cell) || EndsWith(cell, " $ "))) report.rows.emplace(std::move(cell), j);
      }
    }
  }
  return listCache_.emplace(path, std::move(report)).first->second;
}

std::string ClClusteringInputModel::SampleRowOf(const CachedReport& report, const std::string& name) {
  const auto found = report.rows.find(name);
  if (found == report.rows.end()) return "0";
  const std::string row(report.lines[size_t(found->second)]);
  const std::string& style = report.style;
  if (IsTraceFileName(name)) {
    if (style == " Bin Table" || style == " Marker Table") return row;
    return style == " Peak Table" ? FindPeakRowRange(report.lines, found->second) : "0";
  }
  return style == " Clustering Group" ? row : "0";
}

std::vector<std::string> ClClusteringInputModel::CollectGroupKeys(const std::vector<std::string>& names) {
  std::vector<std::string> keys;
  for (const std::string& name : names) {
    std::string path;
    if (reportsIndexed_) {
      const auto found = reportOfSample_.find(name);
      if (found != reportOfSample_.end()) path = found->second;
    } else {
      path = FindReportOfSample(name);
    }
    if (path.empty()) continue;
    const CachedReport& report = CachedReportOf(path);
    const int k = report.first;
    if (k < 0) continue;
    const ClReportLines& list = report.lines;
    const std::string& style = report.style;
    if (style == " Bin Table") {
      const std::vector<std::string> values = ParseRowValues(SampleRowOf(report, name), style);
      const std::vector<std::string> markers = ParseHeaderKeys(ReadListLine(list, k - 2), style, 0);
      keys = AddBinKeys(ReadListLine(list, k - 1), values, markers, std::move(keys));
    } else if (style == " Marker Table") {
      const std::vector<std::string> values = ParseRowValues(SampleRowOf(report, name), style);
      const std::vector<std::string> markers = ParseHeaderKeys(ReadListLine(list, k - 1), style, values.size());
      keys = AddAlleleKeys(values, markers, std::move(keys));
    } else if (style == " Peak Table") {
      const std::string range = SampleRowOf(report, name);
      const size_t dollar = range.find('$');
      if (dollar != std::string::npos) {
        const int first = std::atoi(range.substr(0, dollar).c_str());
        const int last = std::atoi(range.substr(dollar + 1).c_str());
        const St_VerticalReport peaks = ReadPeakRows(list, first, last);
        keys = AddAlleleKeys(peaks.First, peaks.Second, std::move(keys));
      }
    } else {
      const std::vector<std::string> values = ParseRowValues(SampleRowOf(report, name), style);
      const std::vector<std::string> markers = ParseHeaderKeys(ReadListLine(list, 2), style, 0);
      // The allele row of a group file already carries its padding: taken as written.
      keys = AddBinKeys(ReadListLine(list, 3), values, markers, std::move(keys), false);
    }
  }
  std::sort(keys.begin(), keys.end());
  groupKeys_.clear();
  FirstSampleOfGroup = true;
  return keys;
}

std::vector<std::string> ClClusteringInputModel::GroupValues(const std::vector<std::vector<St_FileValue>>& sampleLists,
                                                             const std::vector<std::string>& keys) {
  // A key is "1" when any sample has it as "1"; the values come in the keys' sorted order.
  std::vector<size_t> order(keys.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<char> set(keys.size(), 0);
  for (const std::vector<St_FileValue>& list : sampleLists)
    for (const St_FileValue& record : list) {
      if (record.Value != "1") continue;
      auto it = std::lower_bound(order.begin(), order.end(), record.Key,
                                 [&](size_t k, const std::string& key) { return keys[k] < key; });
      // Of keys that stand twice, each "1" takes the next one still "0".
      while (it != order.end() && keys[*it] == record.Key && set[*it]) ++it;
      if (it != order.end() && keys[*it] == record.Key) set[*it] = 1;
    }
  std::vector<std::string> values;
  values.reserve(order.size());
  for (const size_t k : order) values.push_back(set[k] ? "1" : "0");
  return values;
}

ClClusteringInputModel::BuiltGroups ClClusteringInputModel::ReadGroups(
    const std::vector<std::vector<std::string>>& groups) {
  BuiltGroups built;
  struct Restore {
    ClClusteringInputModel& m;
    ~Restore() {
      m.listCache_.clear();
      m.reportOfSample_.clear();
      m.reportsIndexed_ = false;
      m.SampleKeyValues.clear();
      m.FirstSampleOfGroup = true;
    }
  } restore{*this};
  for (const St_RawFileGroup& report : ReportSamples)
    for (const std::string& sample : report.Values) reportOfSample_.emplace(sample, report.Name);
  reportsIndexed_ = true;
  // Each group's keys whose value is "1", and every key of every group. A group's list over the
  // common keys holds only the places of its "1"s: every other common key is "0" for it, as the
  // walk over the common keys gave them.
  std::vector<std::vector<std::string>> ones(groups.size());
  std::vector<std::string> all;
  for (size_t g = 0; g < groups.size(); ++g) {
    built.labels.push_back(GroupLabel(groups[g]));
    std::vector<std::string> keys = CollectGroupKeys(groups[g]);
    const std::vector<std::string> values = GroupValues(SampleKeyValues, keys);
    if (keys.size() == values.size())
      for (size_t i = 0; i < keys.size(); ++i)
        if (values[i] == "1") ones[g].push_back(keys[i]);
    all.insert(all.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
    SampleKeyValues.clear();
  }
  // The sorted merge of the groups' sorted key lists: each key once, in order.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  const auto common = std::make_shared<const std::vector<std::string>>(std::move(all));
  for (std::vector<std::string>& keys : ones) {
    std::vector<uint32_t> places;
    places.reserve(keys.size());
    for (const std::string& key : keys)
      places.push_back(uint32_t(std::lower_bound(common->begin(), common->end(), key) - common->begin()));
    std::sort(places.begin(), places.end());
    std::vector<std::string>().swap(keys);
    built.aligned.emplace_back(common, std::move(places));
  }
  return built;
}

bool ClAlignedValues::IsSet(size_t j) const { return std::binary_search(ones_.begin(), ones_.end(), uint32_t(j)); }

void ClClusteringInputModel::WriteGroups(const BuiltGroups& built) {
  GroupKeyValues.insert(GroupKeyValues.end(), built.aligned.begin(), built.aligned.end());
  if (built.labels.size() != GroupKeyValues.size() || built.labels.empty()) return;
  // The grid takes its final size at once: three rows per group, two columns before the keys.
  size_t widest = 0;
  for (const ClAlignedValues& values : GroupKeyValues) widest = std::max(widest, values.size());
  if (grid.colCount() < int(widest) + 2) grid.setColCount(int(widest) + 2);
  GrowRowsTo(PreviewRow + 3 * int(built.labels.size()));
  // Only the titles and label heads are stored; the key and value cells follow from the groups.
  PreviewGroups preview;
  preview.firstRow = PreviewRow;
  preview.groups = built.labels.size();
  preview.values = built.aligned;
  const std::vector<std::string>& keys = built.aligned.front().Keys();
  preview.markers.reserve(keys.size());
  preview.alleles.reserve(keys.size());
  for (const std::string& key : keys) {
    const size_t underscore = key.find('_');
    preview.markers.push_back(key.substr(0, underscore));
    preview.alleles.push_back(underscore == std::string::npos ? std::string() : key.substr(underscore + 1));
  }
  for (size_t i = 0; i < built.labels.size(); ++i) {
    const int r = PreviewRow;
    GrowRowsTo(r);
    grid.setCell(0, r, "Clustering Group" + std::to_string(i + 1));
    PreviewRow += 2;
    GrowRowsTo(PreviewRow);
    grid.setCell(0, r + 2, GroupLabelHead(built.labels[i]));
    St_RawFileGroup group;
    group.Name = GroupNameOfLabel(built.labels[i]);
    const ClAlignedValues& values = GroupKeyValues[i];
    size_t next = 0;
    for (const uint32_t one : values.Ones()) {
      group.Values.AppendZeros(one - next);
      group.Values.push_back("1");
      next = size_t(one) + 1;
    }
    group.Values.AppendZeros(values.size() - next);
    ClusterGroups.push_back(std::move(group));
    ++PreviewRow;
    GrowRowsTo(PreviewRow);
  }
  preview_ = std::move(preview);
}

const std::string* ClClusteringInputModel::PreviewCell(int col, int row) const {
  static const std::string one = "1", zero = "0";
  if (!preview_ || col < 2 || row < preview_->firstRow) return nullptr;
  const size_t rel = size_t(row - preview_->firstRow), key = size_t(col - 2);
  if (rel >= 3 * preview_->groups || key >= preview_->markers.size()) return nullptr;
  switch (rel % 3) {
    case 0: return &preview_->markers[key];
    case 1: return &preview_->alleles[key];
    default: return preview_->values[rel / 3].IsSet(key) ? &one : &zero;
  }
}

void ClClusteringInputModel::BuildGroups(const std::vector<std::vector<std::string>>& groups) {
  WriteGroups(ReadGroups(groups));
}

// ---------------------------------------------------------------------------------------------
// The group file

namespace {
constexpr char kGroupReportHead[] = "Report Style: Clustering Group\r\n";
}  // namespace

void ClClusteringInputModel::EmitGroupReport(const std::function<void(std::string_view)>& out) const {
  // In pieces of some megabyte: the file of a large grouping is hundreds of megabytes.
  constexpr size_t kPiece = 1 << 20;
  std::string piece = kGroupReportHead;
  piece.reserve(kPiece + 4096);
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) {
      piece += grid.cell(c, r);
      piece += '\t';
      if (piece.size() >= kPiece) {
        out(piece);
        piece.clear();
      }
    }
    piece += "\r\n";
  }
  out(piece);
}

std::string ClClusteringInputModel::GroupReportText() const {
  std::string text;
  EmitGroupReport([&text](std::string_view piece) { text += piece; });
  return text;
}

uint64_t ClClusteringInputModel::GroupReportBytes() const {
  // Every row: its cells, a tab after each column, CR LF; the cells of the group rows by rule.
  uint64_t bytes = sizeof kGroupReportHead - 1 + uint64_t(grid.rowCount()) * uint64_t(grid.colCount() + 2);
  uint64_t markers = 0, alleles = 0;
  if (preview_) {
    for (const std::string& m : preview_->markers) markers += m.size();
    for (const std::string& a : preview_->alleles) alleles += a.size();
  }
  for (int r = 0; r < grid.rowCount(); ++r) {
    const int stored = grid.storedCols(r);
    for (int c = 0; c < stored; ++c) bytes += grid.cell(c, r).size();
    if (!preview_ || r < preview_->firstRow || size_t(r - preview_->firstRow) >= 3 * preview_->groups) continue;
    // The stored cells of a group row are its title or label head only (columns before the keys).
    const size_t keys = std::min(preview_->markers.size(), size_t(std::max(grid.colCount() - 2, 0)));
    const size_t rel = size_t(r - preview_->firstRow);
    bytes += rel % 3 == 0 ? markers : rel % 3 == 1 ? alleles : keys;
  }
  return bytes;
}

uint64_t ClClusteringInputModel::GroupReportBytesOf(const BuiltGroups& built) const {
  // The form as ClearData leaves it (three rows of five empty columns), then WriteGroups.
  const uint64_t head = sizeof kGroupReportHead - 1;
  if (built.labels.size() != GroupKeyValues.size() + built.aligned.size() || built.labels.empty())
    return head + 3 * 7;
  const uint64_t groups = built.labels.size();
  const std::vector<std::string>& keys = built.aligned.front().Keys();
  const uint64_t rows = std::max<uint64_t>(3, 1 + 3 * groups + 1);
  const uint64_t cols = std::max<uint64_t>(5, keys.size() + 2);
  uint64_t perGroup = 0;  // the key parts and values of one group's three rows
  for (const std::string& key : keys) perGroup += (key.find('_') == std::string::npos ? key.size() : key.size() - 1) + 1;
  uint64_t heads = 0;
  for (size_t i = 0; i < built.labels.size(); ++i)
    heads += std::string("Clustering Group").size() + std::to_string(i + 1).size() + GroupLabelHead(built.labels[i]).size();
  return head + rows * (cols + 2) + heads + groups * perGroup;
}

std::string ClClusteringInputModel::GroupReportFileName(const std::string& chosen) {
  const size_t slash = chosen.find_last_of('/');
  const size_t dot = chosen.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExt && chosen.substr(dot) == ".txt") return chosen;
  return chosen + ".txt";
}

bool ClClusteringInputModel::WriteGroupReport(const std::string& path) const {
  std::string error;
  FileIO::AtomicFile file;
  if (file.Open(path, error)) {
    EmitGroupReport([&file](std::string_view piece) {
      file.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
    });
    if (file.Commit(error)) return true;
  }
  ClLogManager::Instance()->Log("Save Report", error.c_str());
  return false;
}

void ClClusteringInputModel::SaveGroupReport() {
  ui::FileDialogSpec spec;
  spec.title = "Save Report to File";
  spec.filter = "Text File (*.txt)|*.TXT";
  spec.fileName = "Clustering Group Report";
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok || chosen.file().empty()) return;
  if (!WriteGroupReport(GroupReportFileName(chosen.file())))
    ui::message("Failed to save file!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
}

// ---------------------------------------------------------------------------------------------
// Commands

void ClClusteringInputModel::AddFiles() {
  ui::FileDialogSpec spec;
  spec.filter = "Clustering Analysis File(*.txt)|*.TXT";
  spec.defaultExt = "TXT";
  spec.multiSelect = true;
  spec.mustExist = true;
  const ui::FileDialogResult chosen = ui::services().files->open(spec);
  if (!chosen.ok) return;
  AddFilePaths(chosen.files);
}

void ClClusteringInputModel::AddFilePaths(const std::vector<std::string>& selected) {
  for (const std::string& path : selected) {
    if (std::find(FileNames.begin(), FileNames.end(), path) != FileNames.end()) continue;
    FileNames.push_back(path);
    FilesAdded = true;
  }
  if (!FilesAdded) return;
  ResetPreview();
  // Our choice: every file is read again, so the lists start empty and name each sample once.
  SampleNames.clear();
  ReportSamples.clear();
  ClusterGroups.clear();
  GroupFileLoaded = false;
  FilesAdded = false;
  LoadReportFiles(std::vector<std::string>(FileNames));
  GroupItems = SampleNames;
  Buttons.groupEdit = !GroupFileLoaded;
}

void ClClusteringInputModel::GroupEdit() {
  if (HasNilCells() &&
      ui::message(" There are \"Nil\" allele peaks in CA.\n Do you want to continue?", "Attention",
                  MsgBox::kOkCancel | MsgBox::kIconWarning) != MsgBox::kIdOk)
    return;
  ClusterGroups.clear();
  if (GroupItems.empty()) {
    ui::message("Please Load the Report Files !", "Allotrace", MsgBox::kOk);
    return;
  }
  std::vector<St_GroupInfo> infos;
  std::string error;
  const int n = GroupFileNames(GroupItems, infos, St_GroupCall{}, error,
                               GroupingLibrary.empty() ? DefaultGroupingLibrary() : GroupingLibrary);
  if (!error.empty()) {
    ui::message(error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  if (n <= 0) return;
  std::vector<std::vector<std::string>> groups(static_cast<size_t>(n));
  for (size_t i = 0; i < GroupItems.size() && i < infos.size(); ++i)
    if (infos[i].group >= 0 && infos[i].group < n) groups[size_t(infos[i].group)].push_back(GroupItems[i]);
  // Every report is read before anything changes: a file that fails leaves the form as it was.
  const BuiltGroups built = ReadGroups(groups);
  // The group file holds a value a group and key: one the reader would refuse is not made.
  const uint64_t bytes = GroupReportBytesOf(built);
  if (bytes > kMaxReportFileBytes) {
    const size_t keys = built.aligned.empty() ? 0 : built.aligned.front().size();
    ui::message(std::to_string(built.labels.size()) + " groups of " + std::to_string(keys) +
                    " band keys would make a clustering group file of " + std::to_string(bytes) +
                    " bytes, more than the " + std::to_string(kMaxReportFileBytes) +
                    " bytes a report file may hold.\nGroup fewer samples, or reports with fewer bands.",
                "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  NameGroups = std::move(groups);
  FullClear = false;
  ClearData();
  WriteGroups(built);
  Buttons.saveReport = true;
  Buttons.groupEdit = false;
  Buttons.addFiles = false;
}

void ClClusteringInputModel::ClearData() {
  ResetPreview();
  FileNames.clear();
  SampleNames.clear();
  GroupItems.clear();
  CurrentReport = St_RawFileGroup{};
  GroupFileLoaded = false;
  if (FullClear) {
    ReportSamples.clear();
    NameGroups.clear();
    SampleKeyValues.clear();
    GroupKeyValues.clear();
    ClusterGroups.clear();
  }
}

void ClClusteringInputModel::ClearAll() {
  ClusterGroups.clear();
  FullClear = true;
  ClearData();
  Buttons.groupEdit = Buttons.finish = Buttons.addFiles = true;
}

void ClClusteringInputModel::UseGroupIdentification(
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& editor) {
  std::vector<std::string> names;
  for (const St_RawFileGroup& g : ClusterGroups) names.push_back(g.Name);
  const std::vector<std::string> result = editor(names);
  if (result.size() == 1 && result[0].empty()) return;
  for (size_t i = 0; i < ClusterGroups.size() && i < result.size(); ++i) {
    ClusterGroups[i].Name = DropLast(result[i], 7);
    const int row = GroupValueRow(int(i));
    GrowRowsTo(row);
    grid.setCell(0, row, result[i]);
  }
}

bool ClClusteringInputModel::Finish() {
  if (ClusterGroups.empty())
    return ui::message("The Group Size is \"0\" (you may forget to use \"Group Edit\")\nWould you want to continue "
                       "loading the Result into Clustering Analysis ?",
                       "Attention", MsgBox::kOkCancel | MsgBox::kIconWarning) == MsgBox::kIdOk;
  // By name, in the order of the first of each: a look-up a group, not a scan of those before.
  std::vector<std::vector<int>> partitions;
  std::unordered_map<std::string, size_t> partitionOf;
  for (size_t g = 0; g < ClusterGroups.size(); ++g) {
    const auto [it, fresh] = partitionOf.try_emplace(ClusterGroups[g].Name, partitions.size());
    if (fresh) partitions.push_back({int(g)});
    else partitions[it->second].push_back(int(g));
  }
  if (partitions.size() == ClusterGroups.size()) return true;
  if (MergeSameNames) {
    MergeSameNameGroups(partitions);
    return true;
  }
  return ui::message("The same name files may be exist in your Groups, you may forgot to merge them. \nWould you "
                     "want to continue?",
                     "Attention", MsgBox::kOkCancel | MsgBox::kIconWarning) == MsgBox::kIdOk;
}

void ClClusteringInputModel::MergeSameNameGroups(const std::vector<std::vector<int>>& partitions) {
  const std::vector<St_RawFileGroup> old = std::move(ClusterGroups);
  ClusterGroups.clear();
  for (const std::vector<int>& p : partitions) {
    const St_RawFileGroup& first = old[size_t(p.front())];
    if (p.size() == 1) {
      ClusterGroups.push_back(first);
      continue;
    }
    St_RawFileGroup merged;
    merged.Name = first.Name;
    // Groups read from a file end at their last value, so the members may differ in length.
    // A place is "1" where any member holds other than "0": only those are visited.
    size_t widest = 0;
    std::vector<size_t> set;
    for (int m : p) {
      widest = std::max(widest, old[size_t(m)].Values.size());
      for (const auto& [place, value] : old[size_t(m)].Values.Stored()) set.push_back(place);
    }
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    size_t next = 0;
    for (const size_t place : set) {
      merged.Values.AppendZeros(place - next);
      merged.Values.push_back("1");
      next = place + 1;
    }
    merged.Values.AppendZeros(widest - next);
    ClusterGroups.push_back(std::move(merged));
  }
}

std::optional<ui::Color> ClClusteringInputModel::CellColor(int col, int row) const {
  const std::string& text = grid.cell(col, row);
  if (text == "Bin Table File" || text == "Marker Table File" || text == "Peak Table File" ||
      text == "Clustering Group File")
    return ui::Color{255, 162, 157};
  if (ClusterGroups.empty()) return std::nullopt;
  // Group i has its title in row GroupTitleRow(i) and its values two rows down.
  const int rel = row - GroupTitleRow(0);
  if (rel < 0 || rel >= 3 * int(ClusterGroups.size())) return std::nullopt;
  if (col == 0 && rel % 3 == 0) return ui::Color{255, 255, 0};
  if (rel % 3 == 2) return ui::Color{192, 255, 144};
  return std::nullopt;
}

void DrawClusteringPreviewCell(const ClClusteringInputModel& model, const ui::FontSpec& font, int col, int row,
                               const ui::IRect& rect, ui::DrawContext& ctx) {
  try {
    const std::optional<ui::Color> fill = model.CellColor(col, row);
    if (!fill) return;
    ui::DisplayList& out = ctx.list;
    out.setBrush(*fill);
    out.fillRect(ui::DRect::from(rect));
    ui::FontSpec ink = font;
    ink.color = ui::Color{0, 0, 0};
    out.setFont(ink);
    out.setBrush(*fill, ui::BrushStyle::Clear);
    out.textOut(rect.left + 2, rect.top + 2, model.grid.cell(col, row));
  } catch (const std::exception&) {
    LogMessageBox("Uncertain Error", "Error", 0);
  }
}
