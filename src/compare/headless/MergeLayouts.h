// MergeLayouts.h: the report layouts of the merged samples, one row unit per sample or per
// file-name group: Allele List, Marker Table, Peak Table (plain and by marker) and Allele Count.
#pragma once

#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "compare/headless/MergeBandTable.h"

class ClMergeProjAnalysis;
class ClSample;
struct St_AllelePeak;
namespace ui {
class GridModel;
}

struct St_MergeLayoutOptions {
  bool showFileName = false;
  bool showBlankSymbol = false;
  std::string blankSymbol = "**";
  bool uncertainOnly = false;
  bool possiblyTrue = true;
  bool extendDiploid = false;
  bool hideExtraName = false;
  // Parts of a vertical Marker Table's allele text.
  bool showAlleleName = true;
  bool showSize = false;
  bool showHeight = false;
  bool showArea = false;
  bool showScore = false;
  // Peak Table: the chosen column indexes (of the 17), panel and size-range filters.
  std::vector<int> peakColumns = {0, 1, 2, 4, 6, 7};
  bool abideByPanel = false;
  // Peak Table by marker: one row per sample and marker, these columns per allele slot.
  bool groupedByMarkers = false;
  std::vector<int> peakColumnsByMarker = {7, 1, 2, 4};
  bool inSizeRange = false;
  int sizeStart = 0;
  int sizeEnd = 1000;
};

// Report styles of the dispatch.
enum En_MergeLayout { LayoutAlleleList = 0, LayoutMarkerTable = 1, LayoutPeakTable = 2, LayoutAlleleCount = 3 };

// What a builder reads and writes. Groups hold sample indexes into samples.
struct St_MergeLayoutContext {
  const ClMergeProjAnalysis* analysis = nullptr;
  std::vector<ClSample*> samples;
  std::vector<std::vector<int>> groups;
  St_MergeLayoutOptions options;
  ui::GridModel* grid = nullptr;
  ClPointerArray<St_MergeCellData>* cells = nullptr;
  int fixedCols = 2;
  int fixedRows = 1;
};

inline constexpr int kMergeAddedColumnWidth = 50;

// Empties the grid to 3 rows and 5 columns with widths 35, 110, 55 below the fixed-column count.
void ClearMergeGrid(ui::GridModel& grid, int fixedCols);
// Name text, disabled text.
std::string MergeNameText(const ClSample& sample, const St_MergeLayoutOptions& options);
std::string MergeDisabledText(const ClSample& sample);

void BuildMergeAlleleList(St_MergeLayoutContext& c);
void BuildMergeGroupAlleleList(St_MergeLayoutContext& c);
void BuildMergeMarkerTable(St_MergeLayoutContext& c);
void BuildMergeGroupMarkerTable(St_MergeLayoutContext& c);
void BuildMergeMarkerTableVertical(St_MergeLayoutContext& c);
void BuildMergeGroupMarkerTableVertical(St_MergeLayoutContext& c);
void BuildMergePeakTable(St_MergeLayoutContext& c);
void BuildMergeGroupPeakTable(St_MergeLayoutContext& c);
void BuildMergePeakTableByMarker(St_MergeLayoutContext& c);
void BuildMergeGroupPeakTableByMarker(St_MergeLayoutContext& c);
void BuildMergeAlleleCount(St_MergeLayoutContext& c, bool vertical);
void BuildMergeGroupAlleleCount(St_MergeLayoutContext& c, bool vertical);

// The vertical allele text: label, then " (" size, height, area, score ")" as chosen.
std::string MergeVerticalAlleleText(const St_AllelePeak& peak, const St_MergeLayoutOptions& options, int analysisType,
                                    int markerDye);
// Empties the grid and runs the builder of the style: vertical picks the vertical Marker Table
// and Allele Count, the options' groupedByMarkers the Peak Table by marker, grouped the group
// forms. Returns the builder's name.
std::string BuildMergeLayout(St_MergeLayoutContext& c, int style, bool vertical, bool grouped);

// The alleles of one group: members in order (disabled ones skipped), each shown peak not
// deleted and not of the member's standard dye, once per marker and allele label (peaks without
// a marker always); then ordered by marker of first appearance and size, unmarked ones last.
// sources gets the sample index each allele came from.
void MergeGroupAlleles(const std::vector<int>& members, const std::vector<ClSample*>& samples,
                       std::vector<St_AllelePeak*>& peaks, std::vector<int>& sources);
