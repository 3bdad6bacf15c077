// plot_geometry.cpp: value <-> pixel over the plot rectangle.
#include "ui/core/chart/plot_geometry.h"

namespace ui {

namespace {
// Pixel of min, and pixels per axis unit (signed), for one axis.
struct Mapping {
  double origin;
  double scale;
};

Mapping mappingOf(const PlotGeometry& g, AxisId a) {
  const AxisGeometry& ax = g.axis(a);
  const double span = ax.max - ax.min;
  if (isHorizontal(a)) {
    const double len = g.plot.width();
    if (span == 0) return {double(ax.inverted ? g.plot.right : g.plot.left), 0};
    return ax.inverted ? Mapping{double(g.plot.right), -len / span} : Mapping{double(g.plot.left), len / span};
  }
  const double len = g.plot.height();
  if (span == 0) return {double(ax.inverted ? g.plot.top : g.plot.bottom), 0};
  return ax.inverted ? Mapping{double(g.plot.top), len / span} : Mapping{double(g.plot.bottom), -len / span};
}
}  // namespace

double PlotGeometry::toPixel(AxisId a, double value) const {
  const Mapping m = mappingOf(*this, a);
  return m.origin + (value - axis(a).min) * m.scale;
}

double PlotGeometry::toValue(AxisId a, double pixel) const {
  const Mapping m = mappingOf(*this, a);
  if (m.scale == 0) return axis(a).min;
  return axis(a).min + (pixel - m.origin) / m.scale;
}

}  // namespace ui
