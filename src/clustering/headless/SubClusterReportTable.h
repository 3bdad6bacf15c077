// SubClusterReportTable.h: the sub-cluster report: the tree cut at the threshold into groups of
// adjacent dendrogram rows, each with a summary of the bands all its members share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/color.h"

class ClSample;
class ClsAFLPClusterSet;
class ClsAFLPClusterUnit;
struct St_Allele;

// Member counts of the groups, in dendrogram order. A cluster is one group when its closest
// child pair lies beyond the threshold (above a minimum similarity, below a maximum distance) or
// when it holds one sample; otherwise its children are looked at in turn.
std::vector<int> CollectSubClusterGroups(const ClsAFLPClusterUnit& root, float threshold);

class SubClusterReportTable {
 public:
  SubClusterReportTable(const ClsAFLPClusterSet& set, float threshold, const std::vector<std::vector<int32_t>>& bandRows,
                        const std::vector<St_Allele*>& bins, const std::vector<int32_t>& leafOrder,
                        const std::vector<ClSample*>& samples);
  // [row][column]: two header rows (marker, bin), then per group a "Summary" row and its members.
  const std::vector<std::vector<std::string>>& Cells() const { return cells_; }
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  // Row of the summary of the group a row belongs to; -1 for the header rows.
  int SummaryRowOf(int row) const;
  // Fill and text colours of a body cell by its group's parity; none for header, name and empty
  // cells.
  struct CellStyle {
    ui::Color fill, text;
  };
  std::optional<CellStyle> StyleAt(int row, int column) const;
  // Every row's cells, each followed by a tab, CR LF after each row.
  std::string Text() const;

 private:
  std::vector<int> groups_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<int> summaryRow_;
};

// Atomic; false when the file cannot be written, why (when given) saying so.
bool SaveSubClusterReport(const SubClusterReportTable& table, const std::string& path, std::string* why = nullptr);
