// ClusterReportTable.h: the cluster report's table (every pair of dendrogram rows under one
// measure), its saved text and the parameter file written beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClSample;
class ClsAFLPClusterSet;
struct St_AFLPClusterOption;

class ClusterReportTable {
 public:
  ClusterReportTable(St_AFLPClusterOption& options, const ClsAFLPClusterSet& set, const std::vector<int32_t>& leafOrder,
                     const std::vector<ClSample*>& samples);
  // The window's edited names, one per dendrogram row; an empty list goes back to file names.
  void SetRowNames(const std::vector<std::string>& names) { rowNames_ = names; }
  // Row k's name: the edited one, else the sample's trace file name.
  std::string RowName(int k) const;
  int RowCount() const { return static_cast<int>(leafOrder_.size()); }
  // "Clustering Report - " and the measure of reportContent.
  std::string Caption() const;
  // (n + 1) x (n + 1) texts, [row][column]: numbers 1..n along row and column 0, the pair values
  // with 3 decimals inside.
  std::vector<std::vector<std::string>> Cells() const;
  // The saved text: names instead of the row and column numbers, each field followed by a tab,
  // CR LF after each row.
  std::string Text() const;

 private:
  St_AFLPClusterOption& options_;
  const ClsAFLPClusterSet& set_;
  std::vector<int32_t> leafOrder_;
  std::vector<ClSample*> samples_;
  std::vector<std::string> rowNames_;
};

// The parameter file's name: the report's extension replaced by "_AFLPCluster.ini", appended when
// the file name has none.
std::string ClusterParameterFileName(const std::string& reportPath);
// The options as the parameter file holds them, sections and keys in their fixed order; false
// with a reason when the file cannot be written.
bool WriteClusterParameterFile(const std::string& path, const St_AFLPClusterOption& options, std::string& error);
// Writes the report atomically and, when the options ask, the parameter file beside it. False
// when the report could not be written (nothing is then left half-written); a parameter file that
// cannot be written is only logged ("Cannot create Parameter file!", category "Error"). why (when
// given) says why the report was not written.
bool SaveClusterReport(const ClusterReportTable& table, const std::string& path, const St_AFLPClusterOption& options,
                       std::string* why = nullptr);
