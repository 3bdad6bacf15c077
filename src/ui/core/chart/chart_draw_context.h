// chart_draw_context.h: what a chart's drawing hooks get: the list to draw into, the metrics,
// the laid-out geometry, and a way to ask for another margin.
#pragma once

#include "ui/core/chart/chart_types.h"
#include "ui/core/chart/plot_geometry.h"
#include "ui/core/display_list.h"

namespace ui {

class Chart;

struct ChartDrawContext : DrawContext {
  ChartDrawContext(DisplayList& list, const TextMetrics& metrics, const PlotGeometry& geometry, Chart& chart)
      : DrawContext{list, metrics}, geometry(geometry), chart_(chart) {}

  const PlotGeometry& geometry;

  // A margin the hook needs (a label band under the plot, say). When it differs from the
  // current one, prepare() lays the chart out again and runs the hooks once more.
  void setMargin(Side side, double value, MarginUnit unit = MarginUnit::Percent);

 private:
  Chart& chart_;
};

}  // namespace ui
