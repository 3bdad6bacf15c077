// ClQcGelImage.h: the rows of the QC plot (one band per sample) and the gel image painted from
// them over a plot geometry: grey levels or dye colours along X, the start-scan markers, the row
// under the mouse, the row hint and the row list saved beside an image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/chart/plot_geometry.h"
#include "ui/core/geometry.h"
#include "ui/core/rgb_image.h"

class DynMatrix;

// How the image is painted at one drawing of the chart.
struct St_QcPaintOptions {
  // The track bar's grey-scale position, 1..100: 100 maps the whole value range onto 0..255,
  // 50 saturates everything above a tenth of it.
  int grayPosition = 50;
  // The shown dyes, in dye order.
  std::vector<int> dyes;
  bool singleColorInGray = false;  // one shown dye is drawn in grey
  bool grayBackWhite = false;      // ... as dark bands on white
  bool startMarker = true;
};

// A white dotted line of width 2 at x over one row's band.
struct St_QcStartMark {
  int x = 0;
  int top = 0;
  int bottom = 0;
};

// The image covers the plot rectangle; null (and no marks) when nothing is painted, so the plot
// keeps its back colour.
struct St_QcImage {
  ui::RgbImage image;
  std::vector<St_QcStartMark> marks;
};

// The rows keep pointers to their samples' matrices and do not own them. Row r (0-based) lies
// at r + 1 on the rows axis, which runs inverted from 0.5 to the row count + 0.5.
class ClQcGelImage {
 public:
  ClQcGelImage() { Clear(); }

  // Dye rows and columns 0, lowest 100, highest 0, no rows.
  void Clear();
  // The end is cut to the matrix's columns; the value range grows over the dyes' values of
  // scans first..end - 1; a lowest value below 1 becomes 1. Each dye of the row also keeps its
  // baseline there (its median value). A null matrix keeps its row (it is never painted). The
  // traces are read, in row order, when the value range or the image is first asked for: a
  // gel that is never painted costs no pass over its samples' traces.
  void AddRow(void* sample, const DynMatrix* matrix, int first, int end, const std::string& name);

  int GetRowCount() const { return int(m_Samples.size()); }
  int GetDyeRows() const { return m_DyeRows; }
  int GetColumns() const { return m_Columns; }
  float GetLowest() const;
  float GetHighest() const;
  // The track bar's noise level moves the lowest value.
  void SetLowest(float lowest);
  // How many rows had their traces read in this process (a measurement's counter).
  static int64_t RowsRead();
  void* SampleAt(int row) const { return m_Samples[size_t(row)]; }
  const std::string& NameAt(int row) const { return m_Names[size_t(row)]; }
  int RowStart(int row) const { return m_Starts[size_t(row)]; }
  int RowEnd(int row) const { return m_Ends[size_t(row)]; }

  // Paints every row inside the rows axis over the plot of geometry, X read on its horizontal
  // axis (xScale: X value of one scan). Each band starts from the shown dye's own baseline in
  // its row, moved by as much as the noise level moved the lowest value, and spans the whole
  // range: from the lowest value of all dyes, one dye's high baseline in raw 3500 and AFLP runs
  // washed every band out in its colour. (Each dye's own span raised a dye of noise alone to
  // full brightness.)
  // Null when there are no rows or columns or the value range is empty. With no dye shown the
  // plot is only filled.
  St_QcImage Paint(const ui::PlotGeometry& geometry, double xScale, const St_QcPaintOptions& options) const;

  // The 0-based row at a value of the rows axis, or -1 outside the rows.
  int RowAtValue(double value) const;
  // "  2. -  <name>   " for row 1.
  std::string HintText(int row) const;
  // One "n<TAB>name" line per row (CR LF), n counting from 1: the list saved beside an image.
  std::string RowListText() const;

  int GetGrayLow() const { return m_GrayLow; }
  int GetGrayHigh() const { return m_GrayHigh; }
  void SetGrayRange(int low, int high) {
    m_GrayLow = low;
    m_GrayHigh = high;
  }

 private:
  std::vector<void*> m_Samples;
  std::vector<const DynMatrix*> m_Matrices;
  std::vector<std::string> m_Names;
  std::vector<int> m_Starts;
  std::vector<int> m_Ends;
  int m_DyeRows = 0;
  int m_Columns = 0;
  // Rows below m_ReadRows have been read into the range and the baselines.
  void ReadRows() const;
  mutable size_t m_ReadRows = 0;
  mutable float m_Lowest = 100.0f;
  mutable float m_Highest = 0.0f;
  mutable float m_FoundLowest = 100.0f;  // the lowest value before the noise level moved it
  mutable std::vector<std::vector<float>> m_RowBaselines;  // per row, per dye
  int m_GrayLow = 0;
  int m_GrayHigh = 255;
};

// The step of the rows axis's numbers: 1 while a number fits on every band, otherwise the
// least of 2, 5, 10, 20, 50 ... at which numbers labelHeight high, centred on their rows, keep
// separationPercent of a label's height apart (every n-th row is numbered). plotHeight spans
// the rows.
int QcRowLabelStep(int rows, int plotHeight, double labelHeight, int separationPercent);

// Where the row hint goes for a mouse at x, y: below right of the pointer, kept inside the
// chart (moved up and 8 to the right near the bottom, left near the right edge), never negative.
ui::IPoint QcHintPosition(int x, int y, int hintWidth, int hintHeight, int chartWidth, int chartHeight);
