// CalibrationCurve.h: one sample's calibration curve (scan against size) on a small chart.
#pragma once

namespace ui {
class Chart;
class ChartSeries;
}  // namespace ui

// Empties the series; with n >= 1 adds (scan, size x 0.1) in red and sets the bottom axis to
// [xmin - 0.05 xmax, 1.05 xmax] and the left axis to 8 % of the largest size below the smallest
// and above the largest (in bp). With n < 1 the axes stay as they were.
void SetCalibrationCurve(ui::Chart& chart, ui::ChartSeries& series, const float* scans, const float* sizesTenths,
                         int n);
