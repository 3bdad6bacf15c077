// chart_layout.h: the chart's layout (margins, title band, axis room) and its tick rules, without
// a toolkit, so frames and tests get the on-screen plot rectangle from the model alone.
#pragma once

#include <string>
#include <vector>

#include "ui/core/chart/plot_geometry.h"

namespace ui {

class Chart;
class ChartAxis;
class TextMetrics;

// The plot rectangle is the chart less its margins (percent: trunc(size x % / 100)), less the
// title band (text height + 4), less, for each visible axis, its tick length + its labels size
// (the measured labels when 0, nothing when labels are hidden) + text height + 2 when it has a
// title. Horizontal axes are laid out first, so the vertical ones measure their labels at the
// final plot height. A chart too small for its margins gets an empty plot, never a negative one.
PlotGeometry layoutChart(const Chart& chart, const TextMetrics& metrics);

// Tick step for an axis over lengthPx pixels: its fixed increment, or the smallest 1, 2 or 5 x
// 10^n that keeps labels apart by their size plus the label separation.
double axisTickStep(const ChartAxis& axis, double lengthPx, bool horizontal, const TextMetrics& metrics);
// Multiples of step inside the range (either order), at most 1000.
std::vector<double> axisTicks(double min, double max, double step);
// C locale, at most 3 decimals, no grouping: "1020", "2.5".
std::string axisLabel(double value);

}  // namespace ui
