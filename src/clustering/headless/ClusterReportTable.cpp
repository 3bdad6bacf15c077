// ClusterReportTable.cpp: pair values in dendrogram order, the report text and the parameter file.
#include "clustering/headless/ClusterReportTable.h"

#include "clustering/headless/ClsAFLPClusterBasicUnit.h"
#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "core/ClIniFile.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"

// Puts the pair values of the samples in dendrogram order and saves them as tab-separated text,
// with a file of the clustering options beside it on request. leafOrder_ turns a row into a sample
// index, which picks the name in RowName and the member in Cells. Text takes its values from Cells
// but writes names where Cells has row and column numbers. SaveClusterReport writes that text
// first and the parameter file after it.
ClusterReportTable::ClusterReportTable(St_AFLPClusterOption& options, const ClsAFLPClusterSet& set,
                                       const std::vector<int32_t>& leafOrder, const std::vector<ClSample*>& samples)
    : options_(options), set_(set), leafOrder_(leafOrder), samples_(samples) {}

std::string ClusterReportTable::RowName(int k) const {
  if (k < 0 || k >= RowCount()) return {};
  // Once any row names are given they replace the file names entirely; a row beyond the end of
  // that list gets an empty name.
  if (!rowNames_.empty()) return static_cast<size_t>(k) < rowNames_.size() ? rowNames_[static_cast<size_t>(k)] : "";
  // A negative index turns into a very large size_t and fails the bound check below, so it gives
  // an empty name.
  const size_t s = static_cast<size_t>(leafOrder_[static_cast<size_t>(k)]);
  return s < samples_.size() && samples_[s] ? samples_[s]->GetFileName() : std::string();
}

std::string ClusterReportTable::Caption() const {
  static const char* const kMeasures[] = {"Percentage of Same Genotype", "Correlation Coefficient",
                                          "Euclidian Distance"};
  const int m = options_.reportContent;
  // A measure outside 0 to 2 leaves the caption ending after the dash.
  return std::string("Clustering Report - ") + (m >= 0 && m < 3 ? kMeasures[m] : "");
}

std::vector<std::vector<std::string>> ClusterReportTable::Cells() const {
  const int n = RowCount();
  // One more row and column than samples, for the headings; with no samples a single empty cell
  // remains.
  std::vector<std::vector<std::string>> cells(static_cast<size_t>(n + 1), std::vector<std::string>(n + 1));
  for (int k = 1; k <= n; ++k) cells[0][k] = cells[k][0] = std::to_string(k);
  auto member = [this](int k) -> const ClsAFLPClusterBasicUnit* {
    const int32_t s = leafOrder_[static_cast<size_t>(k)];
    // An index outside the set gives a null member, which is passed on to the look-up in this
    // form.
    return s >= 0 && static_cast<size_t>(s) < set_.Members.size() ? set_.Members[static_cast<size_t>(s)] : nullptr;
  };
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      // Looked up without recompute, and for j >= i only, then mirrored: 3 samples take 6 look-ups
      // for 9 cells. The diagonal is looked up like any other pair.
      const float v = set_.GetUnitDistance(member(i), member(j), options_.reportContent, false);
      cells[i + 1][j + 1] = cells[j + 1][i + 1] = FormatFloatFixed(v, 3);
    }
  return cells;
}

std::string ClusterReportTable::Text() const {
  const std::vector<std::vector<std::string>> cells = Cells();
  std::string out;
  for (size_t r = 0; r < cells.size(); ++r) {
    for (size_t c = 0; c < cells[r].size(); ++c) {
      // The corner cell fails both tests and is written as it stands, empty, which keeps the names
      // above their columns.
      if (r == 0 && c >= 1)
        out += RowName(static_cast<int>(c) - 1);
      else if (c == 0 && r >= 1)
        out += RowName(static_cast<int>(r) - 1);
      else
        out += cells[r][c];
      // The tab follows the last cell too, so every line ends in a tab before the line break, and
      // a reader splitting on tabs sees one extra empty field.
      out += '\t';
    }
    out += "\r\n";
  }
  return out;
}

std::string ClusterParameterFileName(const std::string& reportPath) {
  const size_t slash = reportPath.find_last_of("/\\");
  const size_t dot = reportPath.find_last_of('.');
  // A dot counts as an extension only after the last slash: "out/report.txt" gives
  // "out/report_AFLPCluster.ini", while "run.1/report" keeps its whole path and gives
  // "run.1/report_AFLPCluster.ini".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? reportPath.substr(0, dot) : reportPath) + "_AFLPCluster.ini";
}

bool WriteClusterParameterFile(const std::string& path, const St_AFLPClusterOption& o, std::string& error) {
  ClIniFile ini(path);
  // An earlier file of that name is replaced, not merged into.
  for (const std::string& section : ini.ReadSections()) ini.EraseSection(section);
  // Without a panel the key is still written, with the text NULL as its value.
  ini.WriteString("General", "PanelType", o.panel ? o.panel->GetName() : std::string("NULL"));
  ini.WriteBool("General", "isClusterByBlock", o.isClusterByBlock);
  ini.WriteInteger("General", "blockNumber", o.blockNumber);
  ini.WriteFloat("General", "minSimilarity", o.minSimilarity);
  ini.WriteInteger("General", "linkageType", o.linkageType);
  ini.WriteInteger("General", "disMeasure", o.disMeasure);
  ini.WriteInteger("General", "disMeasureMethod", o.disMeasureMethod);
  ini.WriteInteger("General", "reportContent", o.reportContent);
  ini.WriteBool("General", "isApplyDistanceInf", o.isApplyDistanceInf);
  ini.WriteBool("General", "isDrawBySimilarity", o.isDrawBySimilarity);
  ini.WriteBool("General", "isDrawGelImage", o.isDrawGelImage);
  ini.WriteBool("General", "isCanDrawGilImage", o.isCanDrawGilImage);
  // The sixth dye's key only where it is chosen (a panel with purple markers), so the files of
  // five-dye panels stay as they were.
  for (int d = 0; d < kDyeCount; ++d)
    if (d < 5 || o.SelectDye[d] != 0) ini.WriteBool("SelectDye", std::to_string(d + 1), o.SelectDye[d] != 0);
  // Keys count from 1, so marker index 0 is stored under "1", as with the dyes above.
  for (size_t m = 0; m < o.SelectMarker.size(); ++m) ini.WriteBool("SelectMarker", std::to_string(m + 1), o.SelectMarker[m]);
  return ini.UpdateFile(error);
}

bool SaveClusterReport(const ClusterReportTable& table, const std::string& path, const St_AFLPClusterOption& options,
                       std::string* why) {
  std::string error;
  // A failed report ends the call here, so no parameter file is written for a report that was not
  // saved.
  if (!FileIO::WriteAtomically(path, table.Text(), error)) {
    if (why) *why = error;
    return false;
  }
  // The parameter file is attempted only when the option asks for it. Its failure brings up a
  // warning but leaves the result true and why untouched, because the report itself has been
  // written by then.
  if (options.isSaveParamfileWhenSaveReport &&
      !WriteClusterParameterFile(ClusterParameterFileName(path), options, error))
    LogMessageBox("Cannot create Parameter file!", "Error", MsgBox::kIconWarning);
  return true;
}
