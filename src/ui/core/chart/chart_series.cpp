// chart_series.cpp: series points and look; changes tell the owning chart to redraw.
#include "ui/core/chart/chart_series.h"

#include <algorithm>

#include "ui/core/chart/chart.h"

namespace ui {

namespace {

// The point storage of removed series. A stack of charts frees the traces of the charts that
// leave its window and loads as many for those that come in; reused storage spares the page
// faults of fresh memory. Bounded, so charts out of the window still cost their models only.
class StoragePool {
 public:
  // Takes over the buffer for later reuse; the points in it are dropped. A refused buffer is not
  // moved from, so it stays with the caller and is freed there.
  void give(std::vector<SeriesPoint>&& points) {
    const size_t bytes = points.capacity() * sizeof(SeriesPoint);
    // bytes_ never exceeds kMaxBytes, so the subtraction cannot wrap, as adding two large sizes
    // might.
    if (bytes == 0 || bytes > kMaxBytes - bytes_ || free_.size() >= kMaxBuffers) return;
    // clear keeps the capacity, which is what bytes_ counts and what take searches by.
    points.clear();
    bytes_ += bytes;
    free_.push_back(std::move(points));
  }
  // The smallest stored buffer with room for n points, or an empty vector.
  std::vector<SeriesPoint> take(size_t n) {
    // An index equal to the size means that no buffer has been found yet.
    size_t best = free_.size();
    for (size_t i = 0; i < free_.size(); ++i)
      if (free_[i].capacity() >= n && (best == free_.size() || free_[i].capacity() < free_[best].capacity())) best = i;
    if (best == free_.size()) return {};
    std::vector<SeriesPoint> out = std::move(free_[best]);
    free_.erase(free_.begin() + std::ptrdiff_t(best));
    bytes_ -= out.capacity() * sizeof(SeriesPoint);
    return out;
  }

 private:
  static constexpr size_t kMaxBytes = size_t(16) << 20;
  static constexpr size_t kMaxBuffers = 64;
  std::vector<std::vector<SeriesPoint>> free_;
  size_t bytes_ = 0;
};

// Never destroyed: charts held in statics may outlive any other static.
StoragePool& storagePool() {
  // The pool has no lock, so series of all charts must reserve and be destroyed without
  // overlapping on different threads.
  static StoragePool& pool = *new StoragePool;
  return pool;
}

}  // namespace

ChartSeries::ChartSeries(Chart* owner, SeriesKind kind, AxisId xAxis, AxisId yAxis)
    : owner_(owner), kind_(kind), xAxis_(xAxis), yAxis_(yAxis) {}

ChartSeries::~ChartSeries() { storagePool().give(std::move(points_)); }

// Leaves dataRevision_ alone, so a new colour or width neither outdates the Y summary nor makes a
// view copy the points again.
void ChartSeries::lookChanged() { owner_->contentChanged(); }

void ChartSeries::pointsChanged() {
  // Raised before the owner is told, so whatever reads the revision during that call already sees
  // the new one.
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
  // The first point replaces maxX_ outright; compared with the initial 0, a series starting at -5
  // would report 0.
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
  // The ends may come in either order and are stored as given, so the larger one is picked here
  // for maxX_.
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
  // Never shrinks, and does not tell the owner, since the points stay the same.
  if (n <= 0 || points_.capacity() >= size_t(n)) return;
  // Only an empty series may swap buffers, as its points would be lost otherwise. The smaller
  // buffer it held goes back to the pool.
  if (points_.empty()) {
    std::vector<SeriesPoint> stored = storagePool().take(size_t(n));
    if (stored.capacity() > 0) {
      storagePool().give(std::move(points_));
      points_ = std::move(stored);
      return;
    }
  }
  points_.reserve(size_t(n));
}

Color ChartSeries::colorAt(int k) const {
  const SeriesPoint& p = points_[size_t(k)];
  return p.ownColor ? p.color : color_;
}

double ChartSeries::maxX() const { return points_.empty() ? 0.0 : maxX_; }

void ChartSeries::summarize() const {
  // After assignLine the revisions already match, so the points are not read a second time. The
  // initial summaryRevision_ differs from dataRevision_, which forces the first pass.
  if (summaryRevision_ == dataRevision_) return;
  blockLow_.clear();
  blockHigh_.clear();
  bool sorted = true;
  for (size_t k = 0; k < points_.size(); ++k) {
    const double x = points_[k].x, y = points_[k].y;
    // x == x is false only for NaN. Later NaN values fail the >= test, so a NaN anywhere makes the
    // series unsorted.
    sorted = sorted && (k == 0 ? x == x : x >= points_[k - 1].x);
    if (k % kYBlock == 0) {
      blockLow_.push_back(y);
      blockHigh_.push_back(y);
    } else {
      blockLow_.back() = std::min(blockLow_.back(), y);
      blockHigh_.back() = std::max(blockHigh_.back(), y);
    }
  }
  xSorted_ = sorted;
  summaryRevision_ = dataRevision_;
}

bool ChartSeries::xSorted() const {
  summarize();
  return xSorted_;
}

void ChartSeries::yExtremes(int from, int to, double& low, double& high) const {
  summarize();
  // Seeds both results from a real point, so from must be a valid index even when the range is
  // short.
  low = high = points_[size_t(from)].y;
  auto take = [&](double lo, double hi) {
    low = std::min(low, lo);
    high = std::max(high, hi);
  };
  int k = from;
  // Single points up to a block boundary, then whole blocks, then the rest. For 100 to 900 that is
  // points 100 to 255, blocks 1 and 2, and points 768 to 899.
  for (; k < to && k % kYBlock != 0; ++k) take(points_[size_t(k)].y, points_[size_t(k)].y);
  for (; k + kYBlock <= to; k += kYBlock) take(blockLow_[size_t(k / kYBlock)], blockHigh_[size_t(k / kYBlock)]);
  for (; k < to; ++k) take(points_[size_t(k)].y, points_[size_t(k)].y);
}

}  // namespace ui
