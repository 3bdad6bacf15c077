// chart_series.h: one series of a chart: its kind, axes, look and points, read back point by point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/core/chart/chart_types.h"
#include "ui/core/color.h"

namespace ui {

class Chart;

// x2 is the end of a Gantt bar (equal to x otherwise). A point without its own colour is drawn
// in the series colour.
struct SeriesPoint {
  double x = 0;
  double y = 0;
  double x2 = 0;
  Color color{};
  bool ownColor = false;
};

// Made and owned by a Chart (addSeries); the address stays valid until removeSeries.
class ChartSeries {
 public:
  ChartSeries(const ChartSeries&) = delete;
  ChartSeries& operator=(const ChartSeries&) = delete;

  SeriesKind kind() const { return kind_; }
  AxisId xAxis() const { return xAxis_; }
  AxisId yAxis() const { return yAxis_; }

  Color color() const { return color_; }
  void setColor(Color c);
  // Line width in pixels; 1 and below draw one pixel wide.
  int penWidth() const { return penWidth_; }
  void setPenWidth(int px);
  // An inactive series is neither drawn nor hit nor counted by undo zoom.
  bool active() const { return active_; }
  void setActive(bool on);

  // Free for the owner (a dye index, a sample); the chart never reads it.
  intptr_t tag = 0;

  // size is the half width of a point mark (a mark spans 2 x size + 1 pixels) and the full
  // pixel height of a Gantt bar.
  PointerStyle pointer() const { return pointer_; }
  int pointerSize() const { return pointerSize_; }
  void setPointer(PointerStyle style, int size);
  // Bars are max(1, trunc(plot width x percent / 100)) pixels wide, centred on their X.
  int barWidthPercent() const { return barWidthPercent_; }
  void setBarWidthPercent(int percent);

  void add(double x, double y);
  void add(double x, double y, Color c);
  void addGantt(double x1, double x2, double y, Color c);
  void clear();
  // Room for n points, taken where it can be from the storage of series removed before.
  void reserve(int n);
  // Replaces the points by the line (xOf(k), ys[k]) for k < n, telling the chart once. The Y
  // summary is made on the way.
  template <class XOf>
  void assignLine(int n, const float* ys, XOf&& xOf) {
    points_.clear();
    reserve(n);
    blockLow_.clear();
    blockHigh_.clear();
    blockLow_.reserve(size_t(n / kYBlock + 1));
    blockHigh_.reserve(size_t(n / kYBlock + 1));
    double top = 0;
    bool sorted = true;
    for (int k = 0; k < n; ++k) {
      const double x = xOf(k), y = double(ys[k]);
      sorted = sorted && (k == 0 ? x == x : x >= top);
      top = k == 0 ? x : (x > top ? x : top);
      points_.push_back({x, y, x, Color{}, false});
      if (k % kYBlock == 0) {
        blockLow_.push_back(y);
        blockHigh_.push_back(y);
      } else {
        blockLow_.back() = y < blockLow_.back() ? y : blockLow_.back();
        blockHigh_.back() = y > blockHigh_.back() ? y : blockHigh_.back();
      }
    }
    maxX_ = top;
    xSorted_ = sorted;
    pointsChanged();
    summaryRevision_ = dataRevision_;
  }

  int count() const { return int(points_.size()); }
  // No range check, as the chart component's value lists.
  double x(int k) const { return points_[size_t(k)].x; }
  double y(int k) const { return points_[size_t(k)].y; }
  double x2(int k) const { return points_[size_t(k)].x2; }
  Color colorAt(int k) const;
  const SeriesPoint& point(int k) const { return points_[size_t(k)]; }
  const std::vector<SeriesPoint>& points() const { return points_; }
  // The largest X (Gantt ends included); 0 for an empty series.
  double maxX() const;
  // X never falls from one point to the next (and is never NaN).
  bool xSorted() const;
  // The lowest and highest Y of points from..to - 1 (0 <= from < to <= count), read from a
  // summary of blocks kept with the points: a chart asks for its Y extent over and over, and
  // reading a trace point by point was the cost.
  void yExtremes(int from, int to, double& low, double& high) const;

  // Grows with every change of the points, so a view copies them only when they changed.
  uint64_t dataRevision() const { return dataRevision_; }

 private:
  friend class Chart;
  ChartSeries(Chart* owner, SeriesKind kind, AxisId xAxis, AxisId yAxis);
 public:
  ~ChartSeries();

 private:
  void pointsChanged();
  void lookChanged();

  Chart* owner_;
  SeriesKind kind_;
  AxisId xAxis_;
  AxisId yAxis_;
  Color color_{};
  int penWidth_ = 1;
  bool active_ = true;
  PointerStyle pointer_ = PointerStyle::None;
  int pointerSize_ = 4;
  int barWidthPercent_ = 70;
  // The summary holds the least and the greatest Y of each block of kYBlock points; it is
  // current while summaryRevision_ equals dataRevision_.
  static constexpr int kYBlock = 256;
  void summarize() const;

  std::vector<SeriesPoint> points_;
  double maxX_ = 0;
  uint64_t dataRevision_ = 0;
  mutable std::vector<double> blockLow_;
  mutable std::vector<double> blockHigh_;
  mutable bool xSorted_ = true;
  mutable uint64_t summaryRevision_ = ~uint64_t(0);
};

}  // namespace ui
