// ClCalibrationScoreList.cpp: score list rows and columns, sorting and disabled-size statistics.
#include "editors/headless/ClCalibrationScoreList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/NumericRoutines.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "ui/core/fit_width.h"
#include "ui/core/number_text.h"

namespace {

std::vector<float> DisabledSizes(const std::vector<ClSample*>& samples) {
  std::vector<float> sizes;
  if (samples.empty() || !samples.front() || !samples.front()->SizeStandard) return sizes;
  const ClSizeStandard& standard = *samples.front()->SizeStandard;
  for (int i : standard.disabledIndices)
    if (i >= 0 && i < static_cast<int>(standard.sizes.size())) sizes.push_back(standard.sizes[size_t(i)]);
  return sizes;
}

std::string Scientific(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1);
  return std::string(buffer, result.ptr);
}

}  // namespace

const std::string& St_ScoreRow::Text(int column) const {
  static const std::string empty;
  if (column == 0) return caption;
  if (column < 1 || column > static_cast<int>(subItems.size())) return empty;
  return subItems[size_t(column - 1)];
}

std::string DisabledSizeCaption(float size) { return ui::formatFixed(size, 1) + " bps"; }

void ComputeDisabledSizeStatistics(const std::vector<ClSample*>& samples, std::vector<float>& mean,
                                   std::vector<float>& variance, std::vector<float>& maximum,
                                   std::vector<float>& minimum) {
  mean.clear();
  variance.clear();
  maximum.clear();
  minimum.clear();
  const size_t d = DisabledSizes(samples).size();
  if (d == 0) return;
  mean.assign(d, 0.0f);
  variance.assign(d, 0.0f);
  maximum.assign(d, 0.0f);
  minimum.assign(d, 10000.0f);
  std::vector<std::vector<float>> values(d);
  for (const ClSample* sample : samples) {
    if (!sample || sample->IsDisabled()) continue;
    const auto& map = sample->AlleleData.SizeStandardPeakMap;
    for (size_t j = 0; j < d && j < map.size(); ++j) {
      if (!map[j]) continue;
      const float s = map[j]->Size;
      values[j].push_back(s);
      if (s > maximum[j]) maximum[j] = s;
      if (s < minimum[j]) minimum[j] = s;
    }
  }
  for (size_t j = 0; j < d; ++j)
    variance[j] = ComputeMeanAndVariance(values[j].data(), static_cast<int>(values[j].size()), &mean[j]);
}

std::vector<std::vector<std::string>> DisabledSizeStatisticCells(const std::vector<float>& sizes,
                                                                 const St_DisabledSizeStatistics& stats) {
  std::vector<std::vector<std::string>> cells(4, std::vector<std::string>(sizes.size() + 1));
  cells[0][0] = "DISABLED SIZE";
  cells[1][0] = "STD AVG";
  cells[2][0] = "STD DEV";
  cells[3][0] = "STD MAX-MIN";
  for (size_t j = 0; j < sizes.size(); ++j) {
    cells[0][j + 1] = DisabledSizeCaption(sizes[j]);
    if (j >= stats.mean.size()) continue;
    cells[1][j + 1] = ui::formatFixed(stats.mean[j], 1);
    cells[2][j + 1] = Scientific(std::sqrt(std::max(0.0f, stats.variance[j])));
    cells[3][j + 1] = ui::formatFixed(std::max(0.0f, stats.maximum[j] - stats.minimum[j]), 1);
  }
  return cells;
}

int FitScoreColumns(St_ScoreList& list, const std::function<double(const std::string&)>& measure, int padding,
                    int maxPanelWidth) {
  if (list.columns.size() < 2) return 0;
  auto widest = [&](size_t c) {
    int w = int(std::ceil(measure(list.columns[c].caption)));
    for (const St_ScoreRow& row : list.rows) w = std::max(w, int(std::ceil(measure(row.Text(int(c))))));
    return w;
  };
  // Every other column holds its caption and its cells ("250.0 bps" is wider than the 58 given).
  for (size_t c = 0; c < list.columns.size(); ++c) {
    if (c == 1) continue;
    St_ScoreColumn& column = list.columns[c];
    const int width = std::max(column.width, widest(c) + padding);
    list.width += width - column.width;
    column.width = width;
  }
  St_ScoreColumn& name = list.columns[1];
  const int others = list.width - name.width;
  const int width = ui::FitWidth({widest(1)}, {padding, name.width, std::max(name.width, maxPanelWidth - others)});
  list.width = others + width;
  name.width = width;
  return width;
}

St_ScoreList BuildScoreList(const std::vector<ClSample*>& samples) {
  St_ScoreList list;
  list.columns = {{"No.", 30}, {"Sample Name", 130}, {"Score", 40}};
  list.width = 5;
  for (const St_ScoreColumn& c : list.columns) list.width += c.width;
  const std::vector<float> sizes = DisabledSizes(samples);
  if (!sizes.empty()) {
    for (float size : sizes) {
      list.columns.push_back({DisabledSizeCaption(size), 58});
      list.width += 58;
    }
    St_DisabledSizeStatistics& s = list.statistics;
    ComputeDisabledSizeStatistics(samples, s.mean, s.variance, s.maximum, s.minimum);
    list.statisticCells = DisabledSizeStatisticCells(sizes, s);
    list.showStatistics = true;
  }
  for (size_t i = 0; i < samples.size(); ++i) {
    const ClSample* sample = samples[i];
    St_ScoreRow row;
    row.caption = std::to_string(i + 1);
    row.data = static_cast<int>(i);
    row.subItems.push_back(sample ? sample->GetFileName() : std::string());
    row.subItems.push_back(std::to_string(sample ? sample->SizingState.Quality : 0));
    if (sample)
      for (const St_AllelePeak* peak : sample->AlleleData.SizeStandardPeakMap)
        row.subItems.push_back(peak ? ui::formatFixed(peak->Size, 1) : std::string());
    list.rows.push_back(std::move(row));
  }
  return list;
}

int lvScoreCompare(const St_ScoreRow& a, const St_ScoreRow& b, int sortColumn, bool ascending, int columnCount) {
  if (sortColumn < 1 || sortColumn >= columnCount) return 0;
  const std::string& ta = a.Text(sortColumn);
  const std::string& tb = b.Text(sortColumn);
  int result = 0;
  if (sortColumn == 2) {
    const long long d = static_cast<long long>(ui::parseInt(ta).value_or(0)) - ui::parseInt(tb).value_or(0);
    result = d < 0 ? -1 : d > 0 ? 1 : 0;
  } else {
    result = std::strcmp(ta.c_str(), tb.c_str());
  }
  return ascending ? result : -result;
}

void ClScoreListSort::SortScoreList(std::vector<St_ScoreRow>& rows, int column, int columnCount) {
  SortColumn = column;
  std::stable_sort(rows.begin(), rows.end(), [&](const St_ScoreRow& a, const St_ScoreRow& b) {
    return lvScoreCompare(a, b, SortColumn, Ascending, columnCount) < 0;
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].caption = std::to_string(i + 1);
}

bool ClScoreListSort::ColumnClick(std::vector<St_ScoreRow>& rows, int column, int columnCount) {
  if (column == 0) return false;
  if (column == SortColumn) Ascending = !Ascending;
  SortScoreList(rows, column, columnCount);
  return true;
}
