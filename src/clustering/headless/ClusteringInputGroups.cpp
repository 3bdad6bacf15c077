// ClusteringInputGroups.cpp: the clustering input editor's grouping: the band keys of each
// group's samples, read from their reports, the group values over the common keys and the group
// rows of the preview.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"

namespace {

// A dye row of a peak table: its first peak cell begins with a dye's letter.
bool IsDyeRowCell(const std::string& text) {
  return !text.empty() && std::string("BGYOR").find(text[0]) != std::string::npos;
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
  return AddBinKeyCells(LineCells(binLine), values, markers, std::move(keys), pad);
}

std::vector<std::string> ClClusteringInputModel::AddBinKeyCells(const std::vector<std::string>& bins,
                                                                const std::vector<std::string>& values,
                                                                const std::vector<std::string>& markers,
                                                                std::vector<std::string> keys, bool pad) {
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

ClClusteringInputModel::CachedReport& ClClusteringInputModel::CachedReportOf(const std::string& path) {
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
  CachedReport& kept = listCache_.emplace(path, std::move(report)).first->second;
  // The header lines, as ParseHeaderKeys reads them, over the lines where they now stay.
  const ClReportLines& lines = kept.lines;
  const int k = kept.first;
  if (kept.style == " Bin Table") {
    kept.markers = ClLineCells(ReadListLine(lines, k - 2));
    kept.bins = ClLineCells(ReadListLine(lines, k - 1));
  } else if (kept.style == " Marker Table") {
    const std::string_view header = ReadListLine(lines, k - 1);
    size_t end = 0;
    kept.markerFirst = NextCell(header, 0, &end);
    kept.markers = ClLineCells(header.substr(std::min(end + 1, header.size())), true);
  } else if (kept.style == " Clustering Group") {
    kept.markers = ClLineCells(ReadListLine(lines, 2));
    kept.bins = ClLineCells(ReadListLine(lines, 3));
  }
  return kept;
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
    CachedReport& report = CachedReportOf(path);
    if (report.first < 0) continue;
    const ClReportLines& list = report.lines;
    const std::string& style = report.style;
    // Each sample takes as much of the header as its own row has values.
    if (style == " Bin Table") {
      const std::vector<std::string> values = ParseRowValues(SampleRowOf(report, name), style);
      keys = AddBinKeyCells(report.bins.First(values.size()), values, report.markers.First(values.size()),
                            std::move(keys), true);
    } else if (style == " Marker Table") {
      const std::vector<std::string> values = ParseRowValues(SampleRowOf(report, name), style);
      std::vector<std::string> markers;
      if (!report.markerFirst.empty()) {
        markers.push_back(report.markerFirst);
        for (std::string& field : report.markers.First(values.size()))
          markers.push_back(field.empty() ? markers.back() : std::move(field));
      }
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
      std::vector<std::string> markers = report.markers.First(values.size() + 1);
      if (!markers.empty()) markers.erase(markers.begin());
      // The allele row of a group file already carries its padding: taken as written.
      keys = AddBinKeyCells(report.bins.First(values.size()), values, markers, std::move(keys), false);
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
