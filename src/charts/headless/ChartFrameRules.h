// ChartFrameRules.h: the plain arithmetic of the parent chart frame and its controller: the Y
// extent that fills a trace chart, the chart group a controller shows, and the mouse read-out.
#pragma once

#include <string>
#include <vector>

#include "ui/core/geometry.h"

namespace ui {
class ChartSeries;
}

// The Y extent of the active series (in dye order) inside the visible X window, with room
// below and head room above. The window runs from lo = max(0, trunc(axisMin)) to
// hi = min(trunc(axisMax + 1), trunc(largest X of the first active series)); a series is read
// up to columnCount points and stops at its first point beyond hi. With d = max - min:
// min -= d / 8, then d = d x 20 / plotHeight with autoY and a positive height, else d / 5, and
// max = trunc(max + 1.5 d), all in integers. False, with min and max untouched, when no point
// lies in the window (no active series included): the axis then keeps its range.
bool DataYRangeOf(const std::vector<const ui::ChartSeries*>& active, int columnCount, double axisMin,
                  double axisMax, int plotHeight, bool autoY, int& min, int& max);
// The two halves of DataYRangeOf: the lowest and highest truncated Y the window holds (seen is
// false when it holds no point), and the extent made of them.
struct St_DataYExtremes {
  int min = 10000;
  int max = -10000;
  bool seen = false;
};
St_DataYExtremes DataYExtremesOf(const std::vector<const ui::ChartSeries*>& active, int columnCount, double axisMin,
                                 double axisMax);
bool DataYRangeFrom(const St_DataYExtremes& extremes, int plotHeight, bool autoY, int& min, int& max);

// Charts first (inclusive) to last (exclusive) of a 1-based group; with lastGroup the group
// ends at the last chart.
struct St_ChartGroupRange {
  int first = 0;
  int last = 0;
};
St_ChartGroupRange ChartGroupBounds(int group, int chartsPerGroup, int chartCount, bool lastGroup);

// The mouse position in data units, as floats: X over the horizontal axis from the plot's
// left edge, Y over the left axis up from its bottom edge. Inversion is not looked at.
struct St_MouseValue {
  float x = 0;
  float y = 0;
};
St_MouseValue MouseValueAt(const ui::IRect& plot, double xMin, double xMax, double yMin, double yMax, int x, int y);
// "153.3/812": X with the given decimals, "/", Y truncated; empty unless X lies within
// xMin..xMax and Y within yMin..yMax (both inclusive).
std::string MouseReadoutText(St_MouseValue value, double xMin, double xMax, double yMin, double yMax, int decimals);

// An X span of the shared axis; empty when max <= min.
struct St_XSpan {
  float min = 0;
  float max = 0;
  bool empty() const { return !(max > min); }
};
// The smallest span holding both; an empty one adds nothing.
St_XSpan UnionOf(St_XSpan a, St_XSpan b);
// The shared span once a chart whose undo-zoom span is added joins charts whose spans together
// are earlier: a shared span that shows all of earlier (not zoomed in) widens to hold added
// too, so runs of different lengths all show whole; a zoomed one stays.
St_XSpan SharedSpanWith(St_XSpan shared, St_XSpan earlier, St_XSpan added);
