// ClusteringInputModel.cpp: reading report files into the preview, keys, values and commands.
#include "clustering/headless/ClusteringInputModel.h"

#include <algorithm>

#include "clustering/headless/ClusteringInputText.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "model/FileNameGrouping.h"
#include "ui/core/services.h"

namespace {

const char* const kDyeLabels[] = {"Blue1", "Green1", "Yellow1", "Orange1", "Red1"};

bool IsDyeLabel(const std::string& text) {
  return std::any_of(std::begin(kDyeLabels), std::end(kDyeLabels), [&](const char* l) { return text == l; });
}

// A dye row of a peak table: its first peak cell begins with a dye's letter.
bool IsDyeRowCell(const std::string& text) {
  return !text.empty() && std::string("BGYOR").find(text[0]) != std::string::npos;
}

bool IsKindRow(const std::string& text) {
  return text == "Allele Count File" || text == "Allele List File" || text == "Bin Table File" ||
         text == "Marker Table File" || text == "Peak Table File";
}

bool IsGroupLabelCell(const std::string& text) { return text.size() > 4 && EndsWith(text, " $ "); }

std::vector<St_FileValue> SortedByKey(std::vector<St_FileValue> list) {
  std::stable_sort(list.begin(), list.end(), [](const St_FileValue& a, const St_FileValue& b) { return a.Key < b.Key; });
  return list;
}

// The positions of a line from `position` on: each text up to a tab (empty between two tabs),
// and a last text not followed by one. Nothing after a line's last tab.
std::vector<std::string> FieldsFrom(const std::string& line, size_t position) {
  std::vector<std::string> fields;
  size_t i = position;
  while (i < line.size()) {
    size_t end = line.find('\t', i);
    if (end == std::string::npos) {
      fields.push_back(line.substr(i));
      break;
    }
    fields.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  return fields;
}

}  // namespace

ClClusteringInputModel::ClClusteringInputModel(ui::GridModel& g) : grid(g) {
  grid.setFixedCols(0);
  grid.setFixedRows(1);
  grid.setDefaultRowHeight(18);
  ResetPreview();
}

// ---------------------------------------------------------------------------------------------
// Reading

void ClClusteringInputModel::ResetPreview() {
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
      const std::vector<std::string> list = ReadListLines(path);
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
  const std::vector<std::string> list = ReadListLines(fileName);
  const int n = int(list.size());
  const int k = FindStyleLine(list);
  if (k < 0) return;
  grid.setCell(0, PreviewRow, list[size_t(k)]);
  ++PreviewRow;
  EnsurePreviewRow();
  const bool listsSamples = kind == "Bin Table File" || kind == "Marker Table File" || kind == "Peak Table File";
  // The grid grows once to what the lines need (growing cell by cell copies every cell each
  // time); the rows the lines did not use go again before anything reads the row count.
  int columnsNeeded = grid.colCount();
  for (int j = k + 1; j < n; ++j) {
    const std::string& line = list[size_t(j)];
    int col = 0;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\t') {
        ++i;
        continue;
      }
      size_t end = line.find('\t', i);
      if (end == std::string::npos) end = line.size();
      columnsNeeded = std::max(columnsNeeded, col + 1);
      if (end < line.size()) columnsNeeded = std::max(columnsNeeded, ++col);
      i = end;
    }
  }
  const int rowsBefore = grid.rowCount();
  grid.setSize(columnsNeeded, std::max(rowsBefore, PreviewRow + n + 1));
  int firstDataRow = 0;
  for (int j = k + 1; j < n; ++j) {
    if (j == k + 2) firstDataRow = PreviewRow;
    const std::string& line = list[size_t(j)];
    int col = 0;
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '\t') {
        ++i;
        continue;
      }
      size_t end = line.find('\t', i);
      if (end == std::string::npos) end = line.size();
      std::string cell = line.substr(i, end - i);
      // The written cell always fits (a last cell without a tab after it is kept too).
      if (grid.colCount() <= col) grid.setColCount(col + 1);
      if (listsSamples && col == 1 && IsTraceFileName(cell)) {
        CurrentReport.Values.push_back(cell);
        if (IsSampleEnabled(line, end)) SampleNames.push_back(cell);
      }
      grid.setCell(col, PreviewRow, std::move(cell));
      if (end < line.size()) {
        ++col;
        if (grid.colCount() < col) grid.setColCount(grid.colCount() + 1);
      }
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

bool ClClusteringInputModel::IsSampleEnabled(const std::string& line, size_t position) {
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

std::string ClClusteringInputModel::FindPeakRowRange(const std::vector<std::string>& list, int j0) {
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

std::vector<std::string> ClClusteringInputModel::ParseHeaderKeys(const std::string& line, const std::string& style,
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

std::vector<std::string> ClClusteringInputModel::AddBinKeys(const std::string& binLine,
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
  report.lines = ReadListLines(path);
  const std::vector<std::string>& list = report.lines;
  bool styled = false;
  for (int k = 0; k < int(list.size()); ++k) {
    const std::string& line = list[size_t(k)];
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
      const std::string& line = list[size_t(j)];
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
  const std::string& row = report.lines[size_t(found->second)];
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
    const std::vector<std::string>& list = report.lines;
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
  std::vector<std::string> common;
  std::vector<std::vector<St_FileValue>> lists;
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
  for (size_t g = 0; g < groups.size(); ++g) {
    built.labels.push_back(GroupLabel(groups[g]));
    const std::vector<std::string> keys = CollectGroupKeys(groups[g]);
    const std::vector<std::string> values = GroupValues(SampleKeyValues, keys);
    if (g == 0) {
      common = keys;
    } else {
      for (const std::string& key : keys) {
        auto it = std::lower_bound(common.begin(), common.end(), key);
        if (it != common.end() && *it == key) continue;
        common.insert(it, key);
      }
    }
    std::vector<St_FileValue> list;
    if (keys.size() == values.size())
      for (size_t i = 0; i < keys.size(); ++i) list.push_back({keys[i], values[i]});
    lists.push_back(std::move(list));
    SampleKeyValues.clear();
  }
  for (const std::vector<St_FileValue>& list : lists) {
    const std::vector<St_FileValue> sorted = SortedByKey(list);
    std::vector<St_FileValue> aligned;
    size_t p = 0;
    for (const std::string& key : common) {
      if (p >= sorted.size() || key < sorted[p].Key) {
        aligned.push_back({key, "0"});
      } else if (key == sorted[p].Key) {
        aligned.push_back({key, sorted[p].Value});
        ++p;
      } else {
        // A key of the group below the common key cannot happen: common holds every group key.
        aligned.push_back({key, "0"});
        ++p;
      }
    }
    built.aligned.push_back(std::move(aligned));
  }
  return built;
}

void ClClusteringInputModel::WriteGroups(const BuiltGroups& built) {
  GroupKeyValues.insert(GroupKeyValues.end(), built.aligned.begin(), built.aligned.end());
  if (built.labels.size() != GroupKeyValues.size()) return;
  // The grid takes its final size at once: three rows per group, two columns before the keys.
  size_t widest = 0;
  for (const std::vector<St_FileValue>& pairs : GroupKeyValues) widest = std::max(widest, pairs.size());
  if (!GroupKeyValues.empty() && grid.colCount() < int(widest) + 2) grid.setColCount(int(widest) + 2);
  GrowRowsTo(PreviewRow + 3 * int(built.labels.size()));
  for (size_t i = 0; i < built.labels.size(); ++i) {
    const int r = PreviewRow;
    GrowRowsTo(r);
    grid.setCell(0, r, "Clustering Group" + std::to_string(i + 1));
    PreviewRow += 2;
    GrowRowsTo(PreviewRow);
    grid.setCell(0, r + 2, GroupLabelHead(built.labels[i]));
    St_RawFileGroup group;
    group.Name = GroupNameOfLabel(built.labels[i]);
    const std::vector<St_FileValue>& pairs = GroupKeyValues[i];
    for (size_t j = 0; j < pairs.size(); ++j) {
      const int c = 2 + int(j);
      if (grid.colCount() < c + 1) grid.setColCount(c + 1);
      const size_t underscore = pairs[j].Key.find('_');
      grid.setCell(c, r, pairs[j].Key.substr(0, underscore));
      grid.setCell(c, r + 1, underscore == std::string::npos ? std::string() : pairs[j].Key.substr(underscore + 1));
      grid.setCell(c, r + 2, pairs[j].Value);
      group.Values.push_back(pairs[j].Value);
    }
    ClusterGroups.push_back(std::move(group));
    ++PreviewRow;
    GrowRowsTo(PreviewRow);
  }
}

void ClClusteringInputModel::BuildGroups(const std::vector<std::vector<std::string>>& groups) {
  WriteGroups(ReadGroups(groups));
}

// ---------------------------------------------------------------------------------------------
// The group file

std::string ClClusteringInputModel::GroupReportText() const {
  std::string text = "Report Style: Clustering Group\r\n";
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) {
      text += grid.cell(c, r);
      text += '\t';
    }
    text += "\r\n";
  }
  return text;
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
  if (FileIO::WriteAtomically(path, GroupReportText(), error)) return true;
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
  std::vector<std::vector<int>> partitions;
  for (size_t g = 0; g < ClusterGroups.size(); ++g) {
    auto it = std::find_if(partitions.begin(), partitions.end(), [&](const std::vector<int>& p) {
      return ClusterGroups[size_t(p.front())].Name == ClusterGroups[g].Name;
    });
    if (it == partitions.end()) partitions.push_back({int(g)});
    else it->push_back(int(g));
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
    size_t widest = 0;
    for (int m : p) widest = std::max(widest, old[size_t(m)].Values.size());
    for (size_t i = 0; i < widest; ++i) {
      bool any = false;
      for (int m : p) {
        const St_RawFileGroup& member = old[size_t(m)];
        if (i < member.Values.size() && member.Values[i] != "0") any = true;
      }
      merged.Values.push_back(any ? "1" : "0");
    }
    ClusterGroups.push_back(std::move(merged));
  }
}

std::optional<ui::Color> ClClusteringInputModel::CellColor(int col, int row) const {
  const std::string& text = grid.cell(col, row);
  if (text == "Bin Table File" || text == "Marker Table File" || text == "Peak Table File" ||
      text == "Clustering Group File")
    return ui::Color{255, 162, 157};
  if (ClusterGroups.empty()) return std::nullopt;
  for (int i = 0; i < int(ClusterGroups.size()); ++i) {
    if (col == 0 && row == GroupTitleRow(i)) return ui::Color{255, 255, 0};
    if (row == GroupValueRow(i)) return ui::Color{192, 255, 144};
  }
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
