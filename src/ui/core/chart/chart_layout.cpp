// chart_layout.cpp: margins, title band and axis room to the plot rectangle; tick steps.
#include "ui/core/chart/chart_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/core/chart/chart.h"
#include "ui/core/number_text.h"
#include "ui/core/text_metrics.h"

namespace ui {

namespace {

// Turns a chart's margins, title and axis settings into pixel geometry, and picks tick steps, tick
// positions and label text. layoutChart works from the outside in: margins, title band, horizontal
// axis rooms, vertical steps and rooms, then horizontal steps, because each stage measures against
// the space the earlier ones left. Measuring and step search both go through axisTicks and
// axisLabel, so room is judged on the texts the ticks give. No state is kept between calls.
constexpr int kMaxTicks = 1000;

// Both units are cut toward zero, not rounded: 7 percent of 250 is 17.5 and gives 17, and a margin
// of 17.5 pixels gives 17 too.
int marginPx(const Chart::Margin& m, int size) {
  const double px = m.unit == MarginUnit::Percent ? size * m.value / 100.0 : m.value;
  return int(std::trunc(px));
}

double niceStep(double raw) {
  // Written as a negated test so that NaN also lands here; log10 below then sees only positive
  // finite values.
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For raw 0.3 the power is 0.1, and 0.5 is the first candidate that covers it. The slack keeps a
  // raw that rounding put a hair above a nice step on that step, instead of jumping to the next.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw * (1 - 1e-9)) return m * power;
  return 10 * power;
}

int textHeight(const TextMetrics& metrics, const FontSpec& font) { return int(std::ceil(metrics.height(font, "0"))); }

// Pixels the tick labels take across the axis.
int labelRoom(const ChartAxis& axis, const AxisGeometry& g, bool horizontal, const TextMetrics& metrics) {
  if (!axis.labelsVisible()) return 0;
  if (axis.labelsSize() > 0) return axis.labelsSize();
  if (horizontal) return textHeight(metrics, axis.labelFont());
  double widest = 0;
  // Needs g.tickStep set beforehand: axisTicks returns nothing for a step of zero, and the labels
  // would then get no room.
  for (double v : axisTicks(g.min, g.max, g.tickStep)) widest = std::max(widest, metrics.width(axis.labelFont(), axisLabel(v)));
  return int(std::ceil(widest));
}

int axisRoom(const ChartAxis& axis, const AxisGeometry& g, bool horizontal, const TextMetrics& metrics) {
  if (!axis.visible()) return 0;
  int room = axis.tickLength() + labelRoom(axis, g, horizontal, metrics);
  if (!axis.title().empty()) room += textHeight(metrics, axis.titleFont()) + 2;
  return room;
}

// The next nice step below: 1 -> 0.5, 2 -> 1, 5 -> 2 (x 10^n).
double finerStep(double step) {
  // The nudge guards against a log10 that comes out just under a whole number, which would make
  // floor pick a power ten times too small.
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double m = std::round(step / power);
  // For 0.5 the power is 0.1 and m is 5, so the result is 0.2.
  return m <= 1 ? power / 2 : m <= 2 ? power : 2 * power;
}

// Tick labels that lie wholly inside the chart: the chart layer leaves out a label that the
// chart's edge would cut.
int labelsInside(const ChartAxis& axis, double step, int left, int right, int chartWidth, const TextMetrics& metrics) {
  // Signed on purpose: when min is above max, both v - min and span are negative, and the fraction
  // still runs from 0 to 1.
  const double span = axis.max() - axis.min();
  if (span == 0) return 0;
  int inside = 0;
  for (double v : axisTicks(axis.min(), axis.max(), step)) {
    double f = (v - axis.min()) / span;
    if (axis.inverted()) f = 1 - f;
    const double x = left + f * (right - left);
    const double half = metrics.width(axis.labelFont(), axisLabel(v)) / 2;
    // A label is centred on its tick, so one 30 pixels wide at x = 10 would start at -5 and is not
    // counted.
    if (x - half >= 0 && x + half <= chartWidth - 1) ++inside;
  }
  return inside;
}

// A step that leaves a narrow chart one label (its last tick sits under the chart's edge and is
// left out) gives way to the coarsest finer step whose labels still keep their gap.
double keepTwoLabels(const ChartAxis& axis, double step, int left, int right, int chartWidth,
                     const TextMetrics& metrics) {
  // A fixed increment is kept as it was set, and hidden labels leave nothing to count.
  if (axis.increment() > 0 || !axis.labelsVisible()) return step;
  const double span = std::fabs(axis.max() - axis.min());
  const double length = right - left;
  if (!(span > 0) || length <= 0 || labelsInside(axis, step, left, right, chartWidth, metrics) >= 2) return step;
  const double gap = 1 + std::max(0, axis.labelSeparation()) / 100.0;
  // Each round makes the step strictly smaller, so the tick limit ends the search even when no
  // step qualifies.
  for (double finer = finerStep(step); finer > 0 && span / finer <= kMaxTicks; finer = finerStep(finer)) {
    double widest = 1;
    for (double v : axisTicks(axis.min(), axis.max(), finer))
      widest = std::max(widest, metrics.width(axis.labelFont(), axisLabel(v)));
    // The left side is the pixel distance between ticks. Finer steps only bring ticks closer, so
    // the search stops here and the original step stands.
    if (finer / span * length < widest * gap) break;  // the labels would run into each other
    if (labelsInside(axis, finer, left, right, chartWidth, metrics) >= 2) return finer;
  }
  return step;
}

}  // namespace

std::string axisLabel(double value) { return formatCompact(value, 3); }

double axisTickStep(const ChartAxis& axis, double lengthPx, bool horizontal, const TextMetrics& metrics) {
  const double span = std::fabs(axis.max() - axis.min());
  double step;
  if (axis.increment() > 0) {
    step = axis.increment();
  } else if (horizontal && span > 0 && lengthPx > 0) {
    // Measured on the labels the step gives, not on the range's ends: an end such as -512.35
    // is wider than any tick label and left a small chart one or two labels.
    const double gap = 1 + std::max(0, axis.labelSeparation()) / 100.0;
    const double digit = std::max(metrics.width(axis.labelFont(), "0"), 1.0) * gap;
    // Starts as if every label were a single digit, which gives a step that is too fine rather
    // than too coarse; the loop then only has to widen it.
    step = niceStep(span / std::max(1.0, std::floor(lengthPx / digit)));
    for (int guard = 0; guard < 40; ++guard) {
      double widest = 1;
      for (double v : axisTicks(axis.min(), axis.max(), step))
        widest = std::max(widest, metrics.width(axis.labelFont(), axisLabel(v)));
      const double fit = std::max(1.0, std::floor(lengthPx / (widest * gap)));
      // With range 0 to 100, 300 pixels, 6 pixel digits and no separation, the start step is 2.
      // "100" is 18 wide, so 16 labels fit: 50 and 20 intervals are too many, and step 10 is
      // taken.
      if (span / step <= fit * (1 + 1e-9)) break;
      // Times 1.5 lands between two nice steps, so niceStep moves up exactly one: 1 to 2, 2 to 5,
      // 5 to 10.
      step = niceStep(step * 1.5);
    }
  } else {
    double extent = horizontal ? std::max(metrics.width(axis.labelFont(), axisLabel(axis.min())),
                                          metrics.width(axis.labelFont(), axisLabel(axis.max())))
                               : metrics.height(axis.labelFont(), "0");
    extent = std::max(extent, 1.0) * (1 + std::max(0, axis.labelSeparation()) / 100.0);
    // A length of zero or less counts as room for one label; a zero span makes niceStep return 1.
    const double fit = std::max(1.0, std::floor(lengthPx / extent));
    step = niceStep(span / fit);
  }
  // A tiny fixed increment over a wide range would ask for millions of ticks.
  while (span / step > kMaxTicks) step *= 10;
  return step;
}

std::vector<double> axisTicks(double min, double max, double step) {
  std::vector<double> ticks;
  if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max)) return ticks;
  const double lo = std::min(min, max), hi = std::max(min, max);
  // Lets a tick on the range's end survive rounding: 3 x 0.1 comes out slightly above 0.3 and
  // still counts.
  const double eps = step * 1e-9;
  // Each tick is k times step, not the previous tick plus step, so rounding errors do not add up
  // along the axis.
  for (double k = std::ceil((lo - eps) / step); k * step <= hi + eps && int(ticks.size()) < kMaxTicks; k += 1) {
    const double v = k * step;
    // With min at 0, ceil gives minus zero for the first k; this makes it a plain zero before it
    // is formatted.
    ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
  }
  return ticks;
}

PlotGeometry layoutChart(const Chart& chart, const TextMetrics& metrics) {
  PlotGeometry g;
  g.size = chart.size();
  g.horizontal = chart.horizontalAxis();
  g.printMode = chart.printMode();
  const int w = g.size.w, h = g.size.h;
  IRect r{marginPx(chart.margin(Side::Left), w), marginPx(chart.margin(Side::Top), h),
          w - marginPx(chart.margin(Side::Right), w), h - marginPx(chart.margin(Side::Bottom), h)};
  if (chart.titleVisible() && !chart.title().empty()) {
    const int band = textHeight(metrics, chart.titleFont()) + 4;
    g.titleBand = {r.left, r.top, r.right, r.top + band};
    r.top += band;
  }
  for (int i = 0; i < kAxisCount; ++i) {
    const ChartAxis& a = chart.axis(AxisId(i));
    AxisGeometry& ag = g.axes[size_t(i)];
    ag.min = a.min();
    ag.max = a.max();
    ag.inverted = a.inverted();
    ag.visible = a.visible();
  }
  auto& top = g.axes[size_t(AxisId::Top)];
  auto& bottom = g.axes[size_t(AxisId::Bottom)];
  auto& left = g.axes[size_t(AxisId::Left)];
  auto& right = g.axes[size_t(AxisId::Right)];
  // Horizontal rooms need text height only, so they can be taken before any tick step is known.
  top.room = axisRoom(chart.axis(AxisId::Top), top, true, metrics);
  bottom.room = axisRoom(chart.axis(AxisId::Bottom), bottom, true, metrics);
  r.top += top.room;
  r.bottom -= bottom.room;
  // Clamped before the vertical steps are computed, since those divide the height that results.
  r.bottom = std::max(r.bottom, r.top);
  for (AxisId id : {AxisId::Left, AxisId::Right})
    g.axes[size_t(id)].tickStep = axisTickStep(chart.axis(id), r.height(), false, metrics);
  // Must follow the loop above, because the label widths depend on the tick step it stores.
  left.room = axisRoom(chart.axis(AxisId::Left), left, false, metrics);
  right.room = axisRoom(chart.axis(AxisId::Right), right, false, metrics);
  r.left += left.room;
  r.right -= right.room;
  r.right = std::max(r.right, r.left);
  for (AxisId id : {AxisId::Top, AxisId::Bottom}) {
    const ChartAxis& a = chart.axis(id);
    // Gets the full chart width w besides the plot edges: a label may reach past the plot, but not
    // past the chart.
    g.axes[size_t(id)].tickStep = keepTwoLabels(a, axisTickStep(a, r.width(), true, metrics), r.left, r.right, w, metrics);
  }
  g.plot = r;
  return g;
}

}  // namespace ui
