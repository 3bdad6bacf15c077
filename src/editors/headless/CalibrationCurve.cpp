// CalibrationCurve.cpp: points and axis ranges of a small calibration chart.
#include "editors/headless/CalibrationCurve.h"

#include <algorithm>

#include "ui/core/chart/chart.h"

// Redraws one curve from two parallel arrays of n values, collecting their extremes in the same
// pass to fit both axes.
void SetCalibrationCurve(ui::Chart& chart, ui::ChartSeries& series, const float* scans, const float* sizesTenths,
                         int n) {
  series.clear();
  if (n < 1 || !scans || !sizesTenths) return;
  series.reserve(n);
  const ui::Color red = ui::Color::fromTColor(ui::tc::clRed);
  float xmin = scans[0], xmax = scans[0], ymin = sizesTenths[0], ymax = sizesTenths[0];
  for (int i = 0; i < n; ++i) {
    series.add(scans[i], sizesTenths[i] * 0.1, red);
    xmin = std::min(xmin, scans[i]);
    xmax = std::max(xmax, scans[i]);
    ymin = std::min(ymin, sizesTenths[i]);
    ymax = std::max(ymax, sizesTenths[i]);
  }
  // Scans 1000 to 5000 give a bottom axis of 750 to 5250; sizes 500 to 5000 tenths give a left
  // axis of 10 to 540.
  chart.bottomAxis().setRange(xmin - 0.05 * xmax, 1.05 * xmax);
  chart.leftAxis().setRange(0.1 * ymin - 0.08 * 0.1 * ymax, 0.108 * ymax);
}
