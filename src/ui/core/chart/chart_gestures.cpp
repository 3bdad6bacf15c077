// chart_gestures.cpp: mouse input, zoom box, pan, undo zoom, percent zoom and the series hit test.
#include "ui/core/chart/chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {
// Box and undo-zoom thresholds of the original chart component, in pixels.
constexpr int kZoomThreshold = 4;
// How close to a fast line a left press must be to count as a click on it.
constexpr double kSeriesHitDistance = 3;

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double cx = ax + t * dx - px, cy = ay + t * dy - py;
  return std::sqrt(cx * cx + cy * cy);
}
}  // namespace

void Chart::zoomPercent(double percent) {
  if (!(percent > 0)) return;
  for (AxisId id : {horizontal_, AxisId::Left}) {
    ChartAxis& a = axis(id);
    const double centre = (a.min() + a.max()) / 2;
    const double half = (a.max() - a.min()) * 100.0 / percent / 2;
    a.setRange(centre - half, centre + half);
  }
}

void Chart::undoZoomAxes() {
  for (int i = 0; i < kAxisCount; ++i) {
    const AxisId id = AxisId(i);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& s : series_) {
      if (!s->active()) continue;
      const bool onX = s->xAxis() == id, onY = s->yAxis() == id;
      if (!onX && !onY) continue;
      for (const SeriesPoint& p : s->points()) {
        if (onX) {
          lo = std::min({lo, p.x, p.x2});
          hi = std::max({hi, p.x, p.x2});
        }
        if (onY) {
          lo = std::min(lo, p.y);
          hi = std::max(hi, p.y);
          // Bars stand on zero.
          if (s->kind() == SeriesKind::Bars) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 0.0);
          }
        }
      }
    }
    if (lo <= hi) axis(id).setRange(lo, hi);
  }
}

void Chart::undoZoom() {
  undoZoomAxes();
  raise(onUserUndoZoom);
}

bool Chart::hitSeries(const PointerInput& in) {
  const PlotGeometry& g = geometry();
  if (!g.plot.contains(in.x, in.y)) return false;
  // Lines drawn last lie on top: they are hit first.
  for (auto it = series_.rbegin(); it != series_.rend(); ++it) {
    ChartSeries& s = **it;
    if (!s.active() || s.kind() != SeriesKind::FastLine || s.count() == 0) continue;
    double best = std::numeric_limits<double>::infinity();
    int bestIndex = -1;
    double ax = g.toPixel(s.xAxis(), s.x(0)), ay = g.toPixel(s.yAxis(), s.y(0));
    if (s.count() == 1) {
      best = std::hypot(ax - in.x, ay - in.y);
      bestIndex = 0;
    }
    for (int k = 1; k < s.count(); ++k) {
      const double bx = g.toPixel(s.xAxis(), s.x(k)), by = g.toPixel(s.yAxis(), s.y(k));
      const bool near = std::min(ax, bx) <= in.x + kSeriesHitDistance && std::max(ax, bx) >= in.x - kSeriesHitDistance;
      if (near) {
        const double d = distanceToSegment(in.x, in.y, ax, ay, bx, by);
        if (d < best) {
          best = d;
          bestIndex = std::fabs(ax - in.x) <= std::fabs(bx - in.x) ? k - 1 : k;
        }
      }
      ax = bx;
      ay = by;
    }
    if (bestIndex >= 0 && best <= kSeriesHitDistance) {
      onClickSeries(s, bestIndex, in);
      return true;
    }
  }
  return false;
}

void Chart::mousePress(MouseButton button, int modifiers, int x, int y, bool doubleClick) {
  const PointerInput in{PointerKind::Press, button, modifiers, x, y, doubleClick};
  gesture_ = Gesture::None;
  band_.clear();
  if (onMouseDown) onMouseDown(in);
  if (cancelMouse) return;
  if (button == MouseButton::Left && onClickSeries) hitSeries(in);
  if (cancelMouse || !geometry().plot.contains(x, y)) return;
  if (button == MouseButton::Left && allowZoom)
    gesture_ = Gesture::Box;
  else if (button == MouseButton::Right && panMode != PanMode::None)
    gesture_ = Gesture::Pan;
  if (gesture_ != Gesture::None) {
    gestureButton_ = button;
    pressAt_ = lastAt_ = {x, y};
  }
}

void Chart::showBand(int x, int y) {
  const IRect& plot = geometry().plot;
  const int x2 = std::clamp(x, plot.left, plot.right), y2 = std::clamp(y, plot.top, plot.bottom);
  band_.clear();
  band_.setPen(Color{0, 0, 0}, 1, PenStyle::Dot);
  band_.setBrush(Color{255, 255, 255}, BrushStyle::Clear);
  band_.rectangle({double(std::min(pressAt_.x, x2)), double(std::min(pressAt_.y, y2)), double(std::max(pressAt_.x, x2)),
                   double(std::max(pressAt_.y, y2))});
  if (listener_) listener_->overlayChanged();
}

void Chart::pan(int x, int y) {
  const int dx = x - lastAt_.x, dy = y - lastAt_.y;
  lastAt_ = {x, y};
  // One conversion for every axis first: moving one range must not change another's mapping.
  const PlotGeometry g = geometry();
  bool moved = false;
  for (int i = 0; i < kAxisCount; ++i) {
    const AxisId id = AxisId(i);
    const bool horizontal = isHorizontal(id);
    if (!horizontal && panMode != PanMode::Both) continue;
    const int d = horizontal ? dx : dy;
    if (d == 0) continue;
    const double from = horizontal ? g.plot.left : g.plot.top;
    const double shift = g.toValue(id, from) - g.toValue(id, from + d);
    if (shift == 0) continue;
    ChartAxis& a = axis(id);
    a.setRange(a.min() + shift, a.max() + shift);
    moved = true;
  }
  if (moved) raise(onUserScroll);
}

void Chart::mouseMove(int modifiers, int x, int y) {
  const PointerInput in{PointerKind::Move, MouseButton::None, modifiers, x, y, false};
  if (onMouseMove) onMouseMove(in);
  if (gesture_ == Gesture::Box)
    showBand(x, y);
  else if (gesture_ == Gesture::Pan)
    pan(x, y);
}

void Chart::mouseRelease(MouseButton button, int modifiers, int x, int y) {
  const PointerInput in{PointerKind::Release, button, modifiers, x, y, false};
  if (gesture_ != Gesture::None && button == gestureButton_) {
    const Gesture ended = gesture_;
    gesture_ = Gesture::None;
    if (ended == Gesture::Box) {
      const bool hadBand = !band_.empty();
      band_.clear();
      if (hadBand && listener_) listener_->overlayChanged();
      const int dx = x - pressAt_.x, dy = y - pressAt_.y;
      if (dx >= kZoomThreshold && dy >= kZoomThreshold) {
        const PlotGeometry g = geometry();
        const int x2 = std::clamp(x, g.plot.left, g.plot.right), y2 = std::clamp(y, g.plot.top, g.plot.bottom);
        const double h1 = g.toValue(horizontal_, pressAt_.x), h2 = g.toValue(horizontal_, x2);
        const double v1 = g.toValue(AxisId::Left, pressAt_.y), v2 = g.toValue(AxisId::Left, y2);
        axis(horizontal_).setRange(std::min(h1, h2), std::max(h1, h2));
        axis(AxisId::Left).setRange(std::min(v1, v2), std::max(v1, v2));
        raise(onUserZoom);
      } else if (dx <= -kZoomThreshold || dy <= -kZoomThreshold) {
        undoZoom();
      }
    }
  }
  if (onMouseUp) onMouseUp(in);
  if (button == MouseButton::Right && autoPopup_ && popupMenu_ && listener_) listener_->popupMenu(popupMenu_, x, y);
}

}  // namespace ui
