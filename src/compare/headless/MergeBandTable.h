// MergeBandTable.h: the band table of a merge: one row per merged sample (or per file-name
// group) and one column per bin of the merged panel, each cell scoring the sample's call in
// that bin with the peak's area ("1$area", "?$area", "0$0", "Nil" for a bin its panel lacks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "model/FileNameGrouping.h"
#include "panels/St_PeakSite.h"

class ClMergeProjAnalysis;
class ClPanel;
class ClProject;
class ClSample;
class ClLocus;
struct St_AllelePeak;
namespace ui {
class GridModel;
}

// The cell object of the merged report grid.
struct St_MergeCellData {
  St_MergeCellData() = default;
  St_MergeCellData(ClSample* sample, int dye, int position) : Sample(sample), Dye(dye), Position(position) {}

  ClSample* Sample = nullptr;
  int Dye = -1;
  int Position = -1;
  ClLocus* Marker = nullptr;
  St_AllelePeak* Peak = nullptr;
  St_BinSite* Site = nullptr;
  uint8_t Disabled = 0;  // the cell carries a disabled text
  uint8_t Icon = 0;      // the cell draws the peak's quality icon
};

// Band codes of a cell.
enum En_BandCode { BandPresent = 0, BandAbsent = 1, BandUncertain = 2 };

// Makes the frame's own copy of the merge's settings the current project's (the quality and
// label functions read their thresholds there) for its lifetime, and puts the previous current
// project and settings back whatever happens.
class ScopedMergeSettings {
 public:
  ScopedMergeSettings(ClProject& settings, const ClMergeProjAnalysis& analysis);
  ~ScopedMergeSettings();
  ScopedMergeSettings(const ScopedMergeSettings&) = delete;
  ScopedMergeSettings& operator=(const ScopedMergeSettings&) = delete;

 private:
  ClProject* previousProject_;
  void* previousSettings_;
};

class ClMergeBandTable {
 public:
  using TextWidth = std::function<int(const std::string&)>;

  // grid is written, never owned; width measures a name for the name column.
  ClMergeBandTable(ui::GridModel& grid, TextWidth width);
  ~ClMergeBandTable();

  void SetAnalysis(const ClMergeProjAnalysis* analysis) { analysis_ = analysis; }
  const ClMergeProjAnalysis* Analysis() const { return analysis_; }

  // Builds the merged bin sites (sorted by dye, then position), scores every sample and fills
  // the grid ungrouped.
  void ReloadReport();
  // The band text of one sample at one site, with the matched peak (null when none).
  std::string ScoreSite(const ClSample& sample, const St_PeakSite& site, size_t& scanStart,
                        St_AllelePeak*& matched) const;
  // Folds the rows into the file-name groups of the grouping library: 0 or less (error set
  // when the library cannot be had) leaves the table as it was.
  int GroupByFileNames(std::string& error, const std::string& libraryPath = DefaultGroupingLibrary());
  // Groups from one group index per merged sample (as the library returns them), count groups.
  void ApplyGroups(const std::vector<int>& groupOfItem, int count);
  void FillBandTable(bool grouped);
  // Empties everything a reload appends to; grouped back to false.
  void Reset();

  bool IsGrouped() const { return grouped_; }
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n) { fixedCols_ = n; }
  const std::vector<St_BinSite*>& Columns() const { return columns_; }
  const std::vector<std::vector<std::string>>& BandRows() const { return bandRows_; }
  const std::vector<std::vector<std::string>>& GroupRows() const { return groupRows_; }
  // Member sample indexes of each group, in item order.
  const std::vector<std::vector<int>>& Groups() const { return groups_; }
  const ClPointerArray<St_MergeCellData>& Cells() const { return cells_; }
  ClProject& Settings() { return *settings_; }

  static constexpr int kAddedColumnWidth = 50;

 private:
  void ScoreSamples(std::string& longestName);
  // One site per bin of the panel, in panel order.
  void CollectSampleBinSites(ClPanel& panel);
  bool IsBelowRejectScore(const St_AllelePeak& peak, int projectIndex) const;
  void BuildGroupRows();

  ui::GridModel& grid_;
  TextWidth width_;
  const ClMergeProjAnalysis* analysis_ = nullptr;
  std::unique_ptr<ClProject> settings_;
  ClPointerArray<St_BinSite> mergedSites_;
  std::vector<St_BinSite*> columns_;
  ClPointerArray<St_BinSite> sampleSites_;
  ClPointerArray<St_MergeCellData> cells_;
  std::vector<std::vector<std::string>> bandRows_;
  std::vector<std::vector<std::string>> groupRows_;
  std::vector<std::vector<int>> groups_;
  std::vector<std::string> groupNames_;  // the name of each group's first item
  std::string longestName_;
  std::string longestGroupName_;
  bool grouped_ = false;
  int fixedCols_ = 2;
};
