// calibration_drawing.h: what the calibration trace chart draws around its series: saturated
// areas before them; title, size labels, cursor line, valid range and saturation marks after.
#pragma once

#include <string>
#include <vector>

#include "panels/St_Point.h"
#include "ui/core/chart/chart_draw_context.h"

// What the drawing reads of the dialog's state; scans are trace positions (the bottom axis).
struct St_CalibrationDrawing {
  bool hasSample = false;
  std::string fileName;
  bool failed = false;
  std::vector<St_Point> sizingPoints;  // (scan, size in tenths)
  std::vector<float> fixedSizes;       // bp, -1 for none
  std::vector<St_Point> saturated;     // (first, last) scan of each saturated area
  std::vector<ui::DPoint> peakMarks;   // (scan, value) of the calibration peak marks
  int clickedScan = -1;
  int selectedPeakScan = -1;
  int validStart = 0;
  int validEnd = 0;
};

// Room above the plot the title and one row of size labels need.
inline constexpr int kCalibrationLabelRoom = 34;
// Size labels keep this many pixels apart and take at most this many rows.
inline constexpr double kSizeLabelGap = 3;
inline constexpr int kSizeLabelRows = 3;

// One size label above the trace: its text, its left edge and width in pixels.
struct SizeLabel {
  std::string text;
  int left = 0;
  int width = 0;
  bool fixed = false;
};

// The row of each label (0 just above the plot, counting upwards): one that would overlap its
// neighbour takes the next row; -1 for a label that finds no room in kSizeLabelRows rows.
std::vector<int> SizeLabelRows(const std::vector<SizeLabel>& labels);
// Pixels between two rows of size labels.
int SizeLabelRowStep(const ui::TextMetrics& metrics);

// Red bars 8 to 5 pixels above the plot bottom over every saturated area in view.
void DrawCalibrationSaturation(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d);
// Title and size labels, the cursor line, the dashed valid range and the "?" marks, in order.
void DrawCalibrationAfter(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d);

// 1390 tenths -> "139", 1392 -> "139.2".
std::string SizeLabelText(int tenths);
// True when the size equals one of the fixed sizes, compared in tenths (size x 10 + 0.5).
bool IsFixedSize(int tenths, const std::vector<float>& fixedSizes);
