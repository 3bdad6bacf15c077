// ClusteringInputModel.h: the clustering input editor ("Cluster Edit Form") without widgets:
// reading saved report files into the preview grid, grouping their samples, the band keys and
// group values, the group file and the commands with the buttons they enable.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "clustering/headless/ClusteringInputText.h"
#include "clustering/headless/St_RawFileGroup.h"
#include "ui/core/color.h"
#include "ui/core/display_list.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/core/grid/grid_model.h"

struct St_FileValue {
  std::string Key;
  std::string Value;  // "1" band present, "0" absent
};

// One group's value for each of the common keys: "1" where the group shows the band, "0"
// elsewhere. Only the "1"s are held, so a group costs its own bands, not the width of all keys.
class ClAlignedValues {
 public:
  ClAlignedValues(std::shared_ptr<const std::vector<std::string>> keys, std::vector<uint32_t> ones)
      : keys_(std::move(keys)), ones_(std::move(ones)) {}
  size_t size() const { return keys_ ? keys_->size() : 0; }
  bool empty() const { return size() == 0; }
  // j below size().
  St_FileValue operator[](size_t j) const { return {(*keys_)[j], IsSet(j) ? "1" : "0"}; }
  bool IsSet(size_t j) const;
  // The places of the "1"s, ascending.
  const std::vector<uint32_t>& Ones() const { return ones_; }
  const std::vector<std::string>& Keys() const { return *keys_; }

 private:
  std::shared_ptr<const std::vector<std::string>> keys_;
  std::vector<uint32_t> ones_;
};

// The two peak cells of each peak row of one sample (allele, marker).
struct St_VerticalReport {
  std::vector<std::string> First;
  std::vector<std::string> Second;
};

// Which buttons of the form are enabled.
struct ClusteringInputButtons {
  bool addFiles = true;
  bool groupEdit = true;
  bool clearAll = true;
  bool finish = true;
  bool saveReport = false;
  bool operator==(const ClusteringInputButtons&) const = default;
};

class ClClusteringInputModel {
 public:
  // grid: the preview grid (the form's GridView model); one fixed row, no fixed column.
  explicit ClClusteringInputModel(ui::GridModel& grid);
  ~ClClusteringInputModel();
  ClClusteringInputModel(const ClClusteringInputModel&) = delete;
  ClClusteringInputModel& operator=(const ClClusteringInputModel&) = delete;

  // Most preview rows the reports may fill: past it a report is refused by name. A row costs
  // some 70 bytes however short its line (two bytes at the least, 40 bytes of the bound of twenty
  // times the files plus 16 MB): at the cap such a preview takes 21 MB of its 28.8 MB bound.
  static constexpr int kMaxPreviewRows = 300000;
  // Most cells the reports may fill, counted as rows are: a cell costs some 46 bytes however
  // short its text (two bytes at the least, 40 of the bound), so at the cap the shortest cells
  // take 46 MB of their 56 MB bound, 67 of 68 MB with the row cap also reached.
  static constexpr int kMaxPreviewCells = 1000000;

  ui::GridModel& grid;

  std::vector<std::string> FileNames;
  std::vector<std::string> SampleNames;
  std::vector<std::string> GroupItems;  // the texts handed to the grouping library
  std::vector<std::vector<std::string>> NameGroups;
  std::vector<std::vector<St_FileValue>> SampleKeyValues;
  int PreviewRow = 1;
  St_RawFileGroup CurrentReport;
  std::vector<St_RawFileGroup> ReportSamples;
  bool FullClear = false;
  std::vector<ClAlignedValues> GroupKeyValues;
  std::vector<St_RawFileGroup> ClusterGroups;
  bool FirstSampleOfGroup = true;
  bool GroupFileLoaded = false;
  bool FilesAdded = false;
  // "Merge" (true) or "Hold" (false, the start) in the MergeData box.
  bool MergeSameNames = false;
  ClusteringInputButtons Buttons;
  // The grouping library; empty = the one beside the program.
  std::string GroupingLibrary;

  // ---- reading (the preview grid) ----
  void ResetPreview();
  void EnsurePreviewRow();
  void LoadReportFiles(const std::vector<std::string>& fileNames);
  void LoadReportByStyle(const std::string& style, const std::string& fileName);
  void LoadReportOfKind(const std::string& kind, const std::string& fileName);
  void ParseReportFile(const std::string& fileName, const std::string& kind);
  void ArrangePreview(int firstDataRow, const std::string& kind);
  // The cell after `position` (0-based, the end of the file-name cell) does not begin with
  // "Disabled:". A line without a further cell is enabled.
  static bool IsSampleEnabled(std::string_view line, size_t position);
  bool HasNilCells() const;

  // ---- band keys and group values ----
  // groups: the sample names of each group.
  void BuildGroups(const std::vector<std::vector<std::string>>& groups);
  std::vector<std::string> CollectGroupKeys(const std::vector<std::string>& names);
  static std::vector<std::string> GroupValues(const std::vector<std::vector<St_FileValue>>& sampleLists,
                                              const std::vector<std::string>& keys);
  std::string FindReportOfSample(const std::string& name) const;
  static std::string FindSampleRow(const std::vector<std::string>& list, const std::string& name, int startLine,
                                   const std::string& style);
  static std::string FindPeakRowRange(const std::vector<std::string>& list, int firstLine);
  static std::string FindPeakRowRange(const ClReportLines& list, int firstLine);
  static std::vector<std::string> ParseRowValues(const std::string& row, const std::string& style);
  static std::vector<std::string> ParseHeaderKeys(std::string_view line, const std::string& style, size_t count);
  static St_VerticalReport ReadPeakRows(const std::vector<std::string>& list, int first, int last);
  static St_VerticalReport ReadPeakRows(const ClReportLines& list, int first, int last);
  // The keys of a sample not yet in keys are added: the first sample's sorted by character codes
  // with its repeats removed, each later one's after them in its own order. CollectGroupKeys
  // sorts the group's keys once, when all are in.
  // pad: numeric bins below 100 get a leading "0" (not for the allele row of a group file).
  std::vector<std::string> AddBinKeys(std::string_view binLine, const std::vector<std::string>& values,
                                      const std::vector<std::string>& markers, std::vector<std::string> keys,
                                      bool pad = true);
  std::vector<std::string> AddAlleleKeys(const std::vector<std::string>& values,
                                         const std::vector<std::string>& markers, std::vector<std::string> keys);

  // ---- the group file ----
  // "Report Style: Clustering Group" and every grid row, each cell followed by a tab, CR LF.
  std::string GroupReportText() const;
  // Its size, counted without building it.
  uint64_t GroupReportBytes() const;
  // ".txt" appended unless the name's extension is exactly ".txt".
  static std::string GroupReportFileName(const std::string& chosen);
  // Writes through a temporary file; false when it cannot be written, with the reason in error.
  bool WriteGroupReport(const std::string& path, std::string* error = nullptr) const;
  // Above this size Save Report asks first. The group file holds a value for every group and
  // every band key, so it grows with groups times keys (4,000 one-sample groups of a 102 kB
  // report: 208 MB); reading it back takes some ten times its size. A plate's grouping is well
  // under a megabyte.
  static constexpr uint64_t kGroupFileWarningBytes = 16ull << 20;

  // ---- commands ----
  // "Add Files": the multi-select open dialog through the Files service, then AddFilePaths.
  void AddFiles();
  void AddFilePaths(const std::vector<std::string>& selected);
  // "Group Edit". The grouping library through GroupFileNames; read errors are thrown on
  // (EReportFileError) with the groups empty and the grid and lists as they were. A grouping
  // whose group file would pass kMaxReportFileBytes (the reader's cap) is refused with a message,
  // the form as it was.
  void GroupEdit();
  void ClearData();
  void ClearAll();
  // "Use Group Identification": editor(names) runs the name editor in suffix mode and returns
  // its names (empty after Cancel).
  void UseGroupIdentification(
      const std::function<std::vector<std::string>(const std::vector<std::string>&)>& editor);
  // "Finish Edit": true when the form closes with OK.
  bool Finish();
  void MergeSameNameGroups(const std::vector<std::vector<int>>& partitions);
  // "Save Report": a group file above kGroupFileWarningBytes asks first (No saves nothing);
  // then the save dialog through the Files service and the file; "Failed to save file!" and the
  // reason when it cannot be written.
  void SaveGroupReport();

  // Grid rows of group i (from 0): title 3i+1 and values 3i+3, three rows further down after a
  // group file was loaded.
  int GroupTitleRow(int i) const { return 3 * i + (GroupFileLoaded ? 4 : 1); }
  int GroupValueRow(int i) const { return 3 * i + (GroupFileLoaded ? 6 : 3); }
  // The fill of a painted cell: kind rows, group titles, group value rows; none for the rest.
  std::optional<ui::Color> CellColor(int col, int row) const;

 private:
  struct BuiltGroups {
    std::vector<std::string> labels;
    std::vector<ClAlignedValues> aligned;
  };
  BuiltGroups ReadGroups(const std::vector<std::vector<std::string>>& groups);
  void WriteGroups(const BuiltGroups& built);
  // GroupReportBytes after the form is cleared and the groups written.
  uint64_t GroupReportBytesOf(const BuiltGroups& built) const;
  // Every byte of the group file, piece by piece, in order.
  void EmitGroupReport(const std::function<void(std::string_view)>& out) const;
  // The group rows of the preview follow a rule: their key and value cells are given by
  // PreviewCell instead of being stored (a cell a group and key: the grid would hold the square
  // of the input).
  struct PreviewGroups {
    int firstRow = 0;
    size_t groups = 0;
    std::vector<std::string> markers, alleles;  // the two parts of each key, split at its first '_'
    std::vector<ClAlignedValues> values;         // one a group
  };
  const std::string* PreviewCell(int col, int row) const;
  std::optional<PreviewGroups> preview_;
  // The cells the reports read since the preview was reset.
  uint64_t previewCells_ = 0;
  void MergeKey(std::vector<std::string>& keys, const std::string& key);
  void FinishSampleKeys(std::vector<std::string>& keys, std::vector<St_FileValue> sample);
  void GrowRowsTo(int row);
  // A report file read while one grouping is built: its lines, its style, the line its sample
  // rows are read from (-1: none) and, once, the first row that names each sample, so that a
  // sample costs a look-up instead of a scan of the file.
  // Its header lines too, split once for all its samples and only as far as they ask: the
  // markers (a marker table's after its first cell, markerFirst) and the bins.
  struct CachedReport {
    ClReportLines lines;
    std::string style;
    int first = -1;
    std::unordered_map<std::string, int> rows;
    std::string markerFirst;
    ClLineCells markers, bins;
  };
  CachedReport& CachedReportOf(const std::string& path);
  // AddBinKeys over bins already split.
  std::vector<std::string> AddBinKeyCells(const std::vector<std::string>& bins, const std::vector<std::string>& values,
                                          const std::vector<std::string>& markers, std::vector<std::string> keys,
                                          bool pad);
  // FindSampleRow over the cached rows.
  static std::string SampleRowOf(const CachedReport& report, const std::string& name);
  // By path, for one grouping.
  std::map<std::string, CachedReport> listCache_;
  // The keys the group's samples gave so far, so that a repeat costs a look-up.
  std::unordered_set<std::string> groupKeys_;
  // FindReportOfSample for one grouping: each sample's first report.
  std::unordered_map<std::string, std::string> reportOfSample_;
  bool reportsIndexed_ = false;
};

// The preview's cell painter after the grid's own drawing: a cell with a colour is filled with it
// and its text written in black 2 pixels in from the top-left corner. An error while painting is
// logged under "Error" ("Uncertain Error"), never shown from inside the paint.
void DrawClusteringPreviewCell(const ClClusteringInputModel& model, const ui::FontSpec& font, int col, int row,
                               const ui::IRect& rect, ui::DrawContext& ctx);
