// chart_series.cpp: series points and look; changes tell the owning chart to redraw.
#include "ui/core/chart/chart_series.h"

#include <algorithm>

#include "ui/core/chart/chart.h"

namespace ui {

ChartSeries::ChartSeries(Chart* owner, SeriesKind kind, AxisId xAxis, AxisId yAxis)
    : owner_(owner), kind_(kind), xAxis_(xAxis), yAxis_(yAxis) {}

void ChartSeries::lookChanged() { owner_->contentChanged(); }

void ChartSeries::pointsChanged() {
  ++dataRevision_;
  owner_->contentChanged();
}

void ChartSeries::setColor(Color c) {
  if (color_ == c) return;
  color_ = c;
  lookChanged();
}

void ChartSeries::setPenWidth(int px) {
  if (penWidth_ == px) return;
  penWidth_ = px;
  lookChanged();
}

void ChartSeries::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  lookChanged();
}

void ChartSeries::setPointer(PointerStyle style, int size) {
  if (pointer_ == style && pointerSize_ == size) return;
  pointer_ = style;
  pointerSize_ = size;
  lookChanged();
}

void ChartSeries::setBarWidthPercent(int percent) {
  if (barWidthPercent_ == percent) return;
  barWidthPercent_ = percent;
  lookChanged();
}

void ChartSeries::add(double x, double y) {
  maxX_ = points_.empty() ? x : std::max(maxX_, x);
  points_.push_back({x, y, x, Color{}, false});
  pointsChanged();
}

void ChartSeries::add(double x, double y, Color c) {
  maxX_ = points_.empty() ? x : std::max(maxX_, x);
  points_.push_back({x, y, x, c, true});
  pointsChanged();
}

void ChartSeries::addGantt(double x1, double x2, double y, Color c) {
  const double top = std::max(x1, x2);
  maxX_ = points_.empty() ? top : std::max(maxX_, top);
  points_.push_back({x1, y, x2, c, true});
  pointsChanged();
}

void ChartSeries::clear() {
  if (points_.empty()) return;
  points_.clear();
  maxX_ = 0;
  pointsChanged();
}

void ChartSeries::reserve(int n) {
  if (n > 0) points_.reserve(size_t(n));
}

Color ChartSeries::colorAt(int k) const {
  const SeriesPoint& p = points_[size_t(k)];
  return p.ownColor ? p.color : color_;
}

double ChartSeries::maxX() const { return points_.empty() ? 0.0 : maxX_; }

}  // namespace ui
