// ChartFrameRules.cpp: Y extent, chart groups and mouse read-out of the chart frames.
#include "charts/headless/ChartFrameRules.h"

#include <algorithm>
#include <cmath>

#include "core/TextUtils.h"
#include "ui/core/chart/chart_series.h"

namespace {

// The first k of begin..end - 1 where beyond(k) holds (end when none); beyond turns from false
// to true once along k.
template <class Beyond>
int FirstWhere(int begin, int end, Beyond beyond) {
  while (begin < end) {
    const int middle = begin + (end - begin) / 2;
    if (beyond(middle))
      end = middle;
    else
      begin = middle + 1;
  }
  return begin;
}

}  // namespace

St_DataYExtremes DataYExtremesOf(const std::vector<const ui::ChartSeries*>& active, int columnCount, double axisMin,
                                 double axisMax) {
  int lo = std::max(0, int(std::trunc(axisMin)));
  double firstMaxX = active.empty() ? 0.0 : active.front()->maxX();
  int hi = std::min(int(std::trunc(axisMax + 1.0)), int(std::trunc(firstMaxX)));
  St_DataYExtremes e;
  for (const ui::ChartSeries* s : active) {
    const int n = std::min(s->count(), columnCount);
    if (n > 0 && s->xSorted()) {
      // The points inside the window are one run of them: from the first at or after lo up to
      // the first beyond hi. A truncated extreme is the extreme truncated.
      const int from = FirstWhere(0, n, [s, lo](int k) { return !(s->x(k) < lo); });
      const int to = FirstWhere(from, n, [s, hi](int k) { return s->x(k) > hi; });
      if (from < to) {
        double low = 0, high = 0;
        s->yExtremes(from, to, low, high);
        e.min = std::min(e.min, int(std::trunc(low)));
        e.max = std::max(e.max, int(std::trunc(high)));
        e.seen = true;
      }
      continue;
    }
    for (int k = 0; k < n; ++k) {
      const double x = s->x(k);
      if (x < lo) continue;
      if (x > hi) break;
      const int y = int(std::trunc(s->y(k)));
      e.min = std::min(e.min, y);
      e.max = std::max(e.max, y);
      e.seen = true;
    }
  }
  return e;
}

bool DataYRangeFrom(const St_DataYExtremes& extremes, int plotHeight, bool autoY, int& min, int& max) {
  // Without a point the start values would hand the axis an inverted range.
  if (!extremes.seen) return false;
  int yMin = extremes.min;
  const int yMax = extremes.max;
  int d = yMax - yMin;
  yMin -= d / 8;
  d = plotHeight > 0 && autoY ? d * 20 / plotHeight : d / 5;
  min = yMin;
  max = int(std::trunc(yMax + d * 1.5));
  return true;
}

bool DataYRangeOf(const std::vector<const ui::ChartSeries*>& active, int columnCount, double axisMin,
                  double axisMax, int plotHeight, bool autoY, int& min, int& max) {
  return DataYRangeFrom(DataYExtremesOf(active, columnCount, axisMin, axisMax), plotHeight, autoY, min, max);
}

St_ChartGroupRange ChartGroupBounds(int group, int chartsPerGroup, int chartCount, bool lastGroup) {
  St_ChartGroupRange r;
  r.first = (group - 1) * chartsPerGroup;
  r.last = lastGroup ? chartCount : group * chartsPerGroup;
  return r;
}

St_MouseValue MouseValueAt(const ui::IRect& plot, double xMin, double xMax, double yMin, double yMax, int x, int y) {
  St_MouseValue v;
  if (plot.width() > 0) v.x = float((xMax - xMin) * (x - plot.left) / plot.width() + xMin);
  if (plot.height() > 0) v.y = float((yMax - yMin) * (plot.bottom - y) / plot.height() + yMin);
  return v;
}

std::string MouseReadoutText(St_MouseValue value, double xMin, double xMax, double yMin, double yMax, int decimals) {
  if (value.x < xMin || value.x > xMax || value.y < yMin || value.y > yMax) return {};
  return FormatFloatFixed(value.x, decimals) + "/" + std::to_string(int(std::trunc(value.y)));
}

St_XSpan UnionOf(St_XSpan a, St_XSpan b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.min, b.min), std::max(a.max, b.max)};
}

St_XSpan SharedSpanWith(St_XSpan shared, St_XSpan earlier, St_XSpan added) {
  if (shared.empty()) return added;
  // Spans come back through float axes: a hair short of earlier still shows it all.
  const float slack = earlier.empty() ? 0.f : (earlier.max - earlier.min) * 1e-4f;
  const bool showsAll = earlier.empty() || (shared.min <= earlier.min + slack && shared.max >= earlier.max - slack);
  return showsAll ? UnionOf(shared, added) : shared;
}
