// plot_geometry.h: the laid-out chart that drawing code and frames read: plot rectangle, axis
// ranges and flags, tick steps, print mode; with the value <-> pixel conversions.
#pragma once

#include <array>

#include "ui/core/chart/chart_types.h"
#include "ui/core/geometry.h"

namespace ui {

struct AxisGeometry {
  double min = 0;
  double max = 1;
  bool inverted = false;
  bool visible = false;
  // Distance between labelled ticks, in axis units.
  double tickStep = 1;
  // Pixels the axis takes beside the plot (ticks, labels, title); 0 when hidden.
  int room = 0;
};

struct PlotGeometry {
  ISize size;
  // The area inside the axes, right and bottom exclusive.
  IRect plot;
  // The title band above everything else; empty without a title.
  IRect titleBand;
  std::array<AxisGeometry, kAxisCount> axes{};
  // The axis that serves as X (Bottom unless a frame chose Top).
  AxisId horizontal = AxisId::Bottom;
  bool printMode = false;

  const AxisGeometry& axis(AxisId a) const { return axes[size_t(a)]; }
  // Linear doubles over the plot: min at the left (horizontal) or the bottom edge (vertical),
  // max at the right or top edge; an inverted axis swaps the ends. No rounding: truncation is
  // the caller's rule. An axis whose range is empty maps everything to its min edge.
  double toPixel(AxisId a, double value) const;
  double toValue(AxisId a, double pixel) const;
};

}  // namespace ui
