// chart_symbols.cpp: the display lists the chart draws itself: Points, Bars and Gantt series, and
// the title.
#include "ui/core/chart/chart.h"

#include <algorithm>
#include <cmath>

#include "ui/core/text_metrics.h"

namespace ui {

namespace {

// Fills two display lists from a finished plot geometry: one with point marks and bars, one with
// the title text. For each point of an active series that is not a line, buildSymbols sets pen and
// brush, maps the values to whole pixels and hands them to pointMark, ganttBar or a plain fill;
// the two helpers set no colours and rely on that. Each list is cleared first, so a call replaces
// the earlier content.
constexpr double kPi = 3.14159265358979323846;

void pointMark(DisplayList& out, PointerStyle style, double x, double y, int size) {
  const double s = size;
  switch (style) {
    case PointerStyle::Triangle:
      out.polygon({{x, y - s}, {x + s, y + s}, {x - s, y + s}});
      break;
    case PointerStyle::DownTriangle:
      out.polygon({{x - s, y - s}, {x + s, y - s}, {x, y + s}});
      break;
    case PointerStyle::Circle: {
      std::vector<DPoint> ring;
      // Sixteen corners, 22.5 degrees apart, stand in for the circle.
      for (int i = 0; i < 16; ++i) ring.push_back({x + s * std::cos(i * kPi / 8), y + s * std::sin(i * kPi / 8)});
      out.polygon(std::move(ring));
      break;
    }
    case PointerStyle::Dot:
      // One pixel square whatever the size.
      out.fillRect({x, y, x + 1, y + 1});
      break;
    case PointerStyle::Rectangle:
      // The extra 1 makes the mark symmetric about its centre pixel: size 4 at x = 10 fills 6 to
      // 15, which is 9 pixels.
      out.fillRect({x - s, y - s, x + s + 1, y + s + 1});
      break;
    case PointerStyle::DiagCross:
      out.line(x - s, y - s, x + s + 1, y + s + 1);
      out.line(x + s, y - s, x - s - 1, y + s + 1);
      break;
    case PointerStyle::None:
      break;
  }
}

void ganttBar(DisplayList& out, PointerStyle style, double x1, double x2, double y, int height) {
  // The added pixel keeps a bar whose ends fall on the same pixel visible.
  const double left = std::min(x1, x2), right = std::max(x1, x2) + 1;
  const double top = y - height / 2.0, bottom = top + height;
  switch (style) {
    case PointerStyle::DiagCross:
      out.line(left, top, right, bottom);
      out.line(left, bottom, right, top);
      break;
    case PointerStyle::Triangle:
      out.polygon({{left, bottom}, {(left + right) / 2, top}, {right, bottom}});
      break;
    // Every other style, None included, gives a filled bar, unlike pointMark, where None draws
    // nothing.
    default:
      out.fillRect({left, top, right, bottom});
      break;
  }
}

}  // namespace

void Chart::buildSymbols(const PlotGeometry& g) {
  symbols_.clear();
  bool clipped = false;
  for (const auto& sp : series_) {
    const ChartSeries& s = *sp;
    if (!s.active() || s.count() == 0) continue;
    if (s.kind() == SeriesKind::FastLine || s.kind() == SeriesKind::Line) continue;
    // The clip is pushed at the first series that draws, so a chart with lines only leaves the
    // list empty; the flag pairs it with the pop at the end.
    if (!clipped) {
      symbols_.pushClip(DRect::from(g.plot));
      clipped = true;
    }
    const double barWidth = std::max(1.0, std::trunc(g.plot.width() * s.barWidthPercent() / 100.0));
    for (int k = 0; k < s.count(); ++k) {
      const Color c = s.colorAt(k);
      symbols_.setPen(c, s.penWidth());
      symbols_.setBrush(c);
      const double px = std::round(g.toPixel(s.xAxis(), s.x(k)));
      const double py = std::round(g.toPixel(s.yAxis(), s.y(k)));
      switch (s.kind()) {
        case SeriesKind::Points:
          pointMark(symbols_, s.pointer(), px, py, s.pointerSize());
          break;
        case SeriesKind::Bars: {
          // Bars grow from the pixel of Y = 0. The min and max below keep the rectangle upright
          // for negative values and inverted axes.
          const double zero = std::round(g.toPixel(s.yAxis(), 0.0));
          // A 7 pixel bar at px = 50 runs from 47 to 54, with three pixels on each side of pixel
          // 50.
          const double left = px - std::trunc(barWidth / 2);
          symbols_.fillRect({left, std::min(py, zero), left + barWidth, std::max(py, zero)});
          break;
        }
        case SeriesKind::Gantt:
          ganttBar(symbols_, s.pointer(), px, std::round(g.toPixel(s.xAxis(), s.x2(k))), py, s.pointerSize());
          break;
        default:
          break;
      }
    }
  }
  if (clipped) symbols_.popClip();
}

void Chart::buildTitle(const PlotGeometry& g) {
  titleList_.clear();
  if (g.titleBand.isEmpty()) return;
  titleList_.setBrush(Color{}, BrushStyle::Clear);
  titleList_.setFont(titleFont_);
  // A title wider than its band is cut at the end, so a long file name keeps its start readable
  // instead of running off both sides.
  std::string text = title_;
  double w = metrics().width(titleFont_, text);
  const double band = g.titleBand.width();
  if (w > band) {
    while (!text.empty() && metrics().width(titleFont_, text + "...") > band) text.pop_back();
    text += "...";
    // Measured again because centring needs the width of the shortened text. When not even one
    // character fits, the dots alone remain.
    w = metrics().width(titleFont_, text);
  }
  // The clamp keeps centred text that is wider than the band starting at the band's left edge; a
  // width of 150 in a band of 200 is indented by 25.
  const double indent = titleAlignment_ == TitleAlignment::Left ? 2 : std::max(0.0, band - w) / 2;
  titleList_.textOut(std::trunc(g.titleBand.left + indent), g.titleBand.top + 2, text);
}

}  // namespace ui
