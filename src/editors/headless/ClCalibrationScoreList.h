// ClCalibrationScoreList.h: the calibration score list (columns, rows, running width, sort) and
// the statistics of the sizes measured at the size standard's disabled sizes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ClSample;

struct St_ScoreColumn {
  std::string caption;
  int width = 0;
};

// One list row: caption the running number, data the sample's position in the array; sub-items
// are the file name, the score and one measured size per disabled size ("" for none).
struct St_ScoreRow {
  std::string caption;
  int data = 0;
  std::vector<std::string> subItems;
  // Text of list column c: 0 the caption, 1.. the sub-items ("" past them).
  const std::string& Text(int column) const;
};

// The four statistics per disabled size; the variance stays the variance.
struct St_DisabledSizeStatistics {
  std::vector<float> mean;
  std::vector<float> variance;
  std::vector<float> maximum;
  std::vector<float> minimum;
};

struct St_ScoreList {
  std::vector<St_ScoreColumn> columns;
  std::vector<St_ScoreRow> rows;
  // 5 plus every column's width: the width of the score panel.
  int width = 0;
  // False without disabled sizes (or without a first sample or its size standard): the grid is
  // hidden then.
  bool showStatistics = false;
  St_DisabledSizeStatistics statistics;
  // 4 rows of 1 + D cells: labels in column 0, one column per disabled size.
  std::vector<std::vector<std::string>> statisticCells;
};

// Rows in array order, columns and statistics, before any sort. The disabled sizes are those of
// the first sample's size standard.
St_ScoreList BuildScoreList(const std::vector<ClSample*>& samples);

// Widens every column to its caption and cells (measured; padding added) and the "Sample Name"
// column to its longest name, never below the designed widths; the names stop where the panel
// would pass maxPanelWidth. The panel's width follows. Returns the name column's width.
int FitScoreColumns(St_ScoreList& list, const std::function<double(const std::string&)>& measure, int padding,
                    int maxPanelWidth);

// Fills the four vectors over the samples not marked failed; a peak list shorter than the
// disabled sizes gives nothing at the missing places. Maximum starts at 0, minimum at 10000.
void ComputeDisabledSizeStatistics(const std::vector<ClSample*>& samples, std::vector<float>& mean,
                                   std::vector<float>& variance, std::vector<float>& maximum,
                                   std::vector<float>& minimum);

// The grid cells: "DISABLED SIZE", "STD AVG" (one decimal), "STD DEV" and "STD MAX-MIN" (at
// least 0, one decimal). "STD DEV" shows the standard deviation, the square root of the
// variance, as "%.1e": the row is named for it, and a variance there reads as a spread about
// a hundred times too small.
std::vector<std::vector<std::string>> DisabledSizeStatisticCells(const std::vector<float>& sizes,
                                                                 const St_DisabledSizeStatistics& stats);

// Rows a and b by the sort column (1 <= column < columnCount, else 0): text for column 1 and the
// size columns, whole numbers for the score column 2; negated when descending.
int lvScoreCompare(const St_ScoreRow& a, const St_ScoreRow& b, int sortColumn, bool ascending, int columnCount);

// The list's sort state: the last sort column (-1 at first) and its direction (descending).
class ClScoreListSort {
 public:
  int SortColumn = -1;
  bool Ascending = false;

  // Sorts by the column and numbers the captions 1..N in the new order.
  void SortScoreList(std::vector<St_ScoreRow>& rows, int column, int columnCount);
  // A header click: column 0 does nothing (false); the same column again flips the direction.
  bool ColumnClick(std::vector<St_ScoreRow>& rows, int column, int columnCount);
};

// "139.0 bps".
std::string DisabledSizeCaption(float size);
