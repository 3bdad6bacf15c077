// SubClusterReportTable.cpp: groups at the cut, their summary rows, colours and saved text.
#include "clustering/headless/SubClusterReportTable.h"

#include <algorithm>
#include <cstdlib>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "core/FileIO.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/St_Allele.h"

namespace {

void Collect(const ClsAFLPClusterUnit& unit, float threshold, std::vector<int>& groups) {
  int r = 0, c = 0;
  const float v = unit.FindExtremePair(r, c, true);
  const bool beyond = unit.IsSimilarity(true) ? v > threshold : v < threshold;
  if (beyond || unit.Members.size() == 1) {
    groups.push_back(static_cast<int>(unit.Members.size()));
    return;
  }
  for (const ClsAFLPClusterUnit* child : unit.Children) Collect(*child, threshold, groups);
}

}  // namespace

std::vector<int> CollectSubClusterGroups(const ClsAFLPClusterUnit& root, float threshold) {
  std::vector<int> groups;
  Collect(root, threshold, groups);
  return groups;
}

SubClusterReportTable::SubClusterReportTable(const ClsAFLPClusterSet& set, float threshold,
                                             const std::vector<std::vector<int32_t>>& bandRows,
                                             const std::vector<St_Allele*>& bins,
                                             const std::vector<int32_t>& leafOrder,
                                             const std::vector<ClSample*>& samples)
    : groups_(CollectSubClusterGroups(set, threshold)) {
  // Rows read from report files have no bins: the band width decides the columns.
  size_t width = bins.size();
  for (const std::vector<int32_t>& row : bandRows) width = std::max(width, row.size());
  const size_t columns = width + 2;
  auto band = [&bandRows](int32_t s, size_t b) {
    if (s < 0 || static_cast<size_t>(s) >= bandRows.size() || b >= bandRows[s].size()) return 0;
    return bandRows[s][b];
  };
  cells_.assign(2, std::vector<std::string>(columns));
  summaryRow_.assign(2, -1);
  for (size_t b = 0; b < bins.size(); ++b) {
    cells_[0][b + 2] = bins[b]->owner ? bins[b]->owner->MarkerTitle : "";
    cells_[1][b + 2] = bins[b]->Label;
  }
  size_t leaf = 0;
  for (size_t g = 0; g < groups_.size(); ++g) {
    const int summary = static_cast<int>(cells_.size());
    std::vector<std::string> head(columns);
    head[0] = std::to_string(g + 1);
    head[1] = "Summary";
    const size_t first = leaf, last = std::min(leafOrder.size(), leaf + static_cast<size_t>(groups_[g]));
    for (size_t b = 0; b < width; ++b) {
      bool all = first < last;
      for (size_t k = first; k < last; ++k) all = all && band(leafOrder[k], b) != 0;
      head[b + 2] = all ? '1' : '0';
    }
    cells_.push_back(std::move(head));
    summaryRow_.push_back(summary);
    for (size_t k = first; k < last; ++k) {
      std::vector<std::string> row(columns);
      const int32_t s = leafOrder[k];
      if (s >= 0 && static_cast<size_t>(s) < samples.size() && samples[s]) row[1] = samples[s]->GetSampleName();
      for (size_t b = 0; b < width; ++b) row[b + 2] = std::to_string(band(s, b));
      cells_.push_back(std::move(row));
      summaryRow_.push_back(summary);
    }
    leaf = last;
  }
}

int SubClusterReportTable::SummaryRowOf(int row) const {
  return row >= 0 && static_cast<size_t>(row) < summaryRow_.size() ? summaryRow_[static_cast<size_t>(row)] : -1;
}

std::optional<SubClusterReportTable::CellStyle> SubClusterReportTable::StyleAt(int row, int column) const {
  if (row < 2 || column < 2 || static_cast<size_t>(row) >= cells_.size()) return std::nullopt;
  const std::vector<std::string>& cells = cells_[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= cells.size() || cells[static_cast<size_t>(column)].empty()) return std::nullopt;
  const int summary = SummaryRowOf(row);
  if (summary < 0) return std::nullopt;
  const int group = std::atoi(cells_[static_cast<size_t>(summary)][0].c_str());
  const bool one = cells[static_cast<size_t>(column)] == "1";
  // Dark text on the light "1" fills, white on the dark fills of the other values.
  if (group % 2 == 1) return one ? CellStyle{{192, 220, 192}, {0, 0, 0}} : CellStyle{{0, 128, 128}, {255, 255, 255}};
  return one ? CellStyle{{166, 202, 240}, {0, 0, 0}} : CellStyle{{128, 128, 0}, {255, 255, 255}};
}

std::string SubClusterReportTable::Text() const {
  std::string out;
  for (const std::vector<std::string>& row : cells_) {
    for (const std::string& cell : row) {
      out += cell;
      out += '\t';
    }
    out += "\r\n";
  }
  return out;
}

bool SaveSubClusterReport(const SubClusterReportTable& table, const std::string& path, std::string* why) {
  std::string error;
  const bool saved = FileIO::WriteAtomically(path, table.Text(), error);
  if (!saved && why) *why = error;
  return saved;
}
