// chart.cpp: chart state, layout cache, hooks and the after-paint queue.
#include "ui/core/chart/chart.h"

#include <algorithm>
#include <cassert>

#include "ui/core/chart/chart_layout.h"
#include "ui/core/text_metrics.h"

namespace ui {

namespace {
const FixedMetrics& fallbackMetrics() {
  static const FixedMetrics metrics;
  return metrics;
}
}  // namespace

Chart::Chart()
    : axes_{ChartAxis(this, true), ChartAxis(this, false), ChartAxis(this, false), ChartAxis(this, true)} {}

Chart::~Chart() = default;

void Chart::layoutChanged() {
  layoutDirty_ = true;
  contentChanged();
}

void Chart::contentChanged() {
  // Hooks change margins and lists while prepare() runs; the view replots right after anyway.
  if (preparing_) return;
  if (listener_) listener_->chartChanged();
}

void Chart::setSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (size_.w == w && size_.h == h) return;
  size_ = {w, h};
  layoutChanged();
  if (onResize) onResize();
}

void Chart::setMetrics(const TextMetrics* metrics) {
  if (metrics_ == metrics) return;
  metrics_ = metrics;
  layoutChanged();
}

const TextMetrics& Chart::metrics() const { return metrics_ ? *metrics_ : fallbackMetrics(); }

const PlotGeometry& Chart::geometry() const {
  if (layoutDirty_) {
    geometry_ = layoutChart(*this, metrics());
    layoutDirty_ = false;
  }
  return geometry_;
}

void Chart::setHorizontalAxis(AxisId a) {
  if (horizontal_ == a) return;
  horizontal_ = a;
  layoutChanged();
}

bool Chart::setMargin(Side side, double value, MarginUnit unit) {
  Margin m{value, unit};
  if (margins_[size_t(side)] == m) return false;
  margins_[size_t(side)] = m;
  layoutChanged();
  return true;
}

void Chart::setTitle(const std::string& text) {
  if (title_ == text) return;
  title_ = text;
  layoutChanged();
}

void Chart::setTitleVisible(bool on) {
  if (titleVisible_ == on) return;
  titleVisible_ = on;
  layoutChanged();
}

void Chart::setTitleFont(const FontSpec& font) {
  if (titleFont_ == font) return;
  titleFont_ = font;
  layoutChanged();
}

void Chart::setTitleAlignment(TitleAlignment a) {
  if (titleAlignment_ == a) return;
  titleAlignment_ = a;
  contentChanged();
}

void Chart::setColor(Color c) {
  if (color_ == c) return;
  color_ = c;
  contentChanged();
}

void Chart::setBackWall(std::optional<Color> c) {
  if (backWall_ == c) return;
  backWall_ = c;
  contentChanged();
}

void Chart::setPrintMode(bool on) {
  if (printMode_ == on) return;
  printMode_ = on;
  layoutChanged();
}

ChartSeries& Chart::addSeries(SeriesKind kind, AxisId xAxis, AxisId yAxis) {
  series_.push_back(std::unique_ptr<ChartSeries>(new ChartSeries(this, kind, xAxis, yAxis)));
  ++seriesListRevision_;
  contentChanged();
  return *series_.back();
}

void Chart::removeSeries(ChartSeries& series) {
  auto it = std::find_if(series_.begin(), series_.end(), [&](const auto& s) { return s.get() == &series; });
  if (it == series_.end()) return;
  series_.erase(it);
  ++seriesListRevision_;
  contentChanged();
}

void ChartDrawContext::setMargin(Side side, double value, MarginUnit unit) {
  if (chart_.setMargin(side, value, unit)) chart_.marginRequested_ = true;
}

void Chart::runHooks(const PlotGeometry& g) {
  beforeAxes_.clear();
  beforeSeries_.clear();
  after_.clear();
  const std::pair<const std::function<void(ChartDrawContext&)>*, DisplayList*> hooks[] = {
      {&onBeforeAxes, &beforeAxes_}, {&onBeforeSeries, &beforeSeries_}, {&onAfterDraw, &after_}};
  for (const auto& [hook, list] : hooks) {
    if (!*hook) continue;
    ChartDrawContext ctx(*list, metrics(), g, *this);
    (*hook)(ctx);
  }
}

void Chart::prepare() {
  preparing_ = true;
  PlotGeometry g;
  for (int pass = 0; pass < 2; ++pass) {
    marginRequested_ = false;
    // A copy: a margin request inside a hook must not move the geometry under the hook's feet.
    g = geometry();
    runHooks(g);
    if (!marginRequested_) break;
    g = geometry();
  }
  buildSymbols(g);
  buildTitle(g);
  preparing_ = false;
}

void Chart::setOverlay(DisplayList list) {
  overlay_ = std::move(list);
  if (listener_) listener_->overlayChanged();
}

void Chart::clearOverlay() {
  if (overlay_.empty()) return;
  overlay_.clear();
  if (listener_) listener_->overlayChanged();
}

void Chart::postAfterDraw(std::function<void()> fn) {
  if (fn) afterDraw_.push_back(std::move(fn));
}

void Chart::notifyDrawn() {
  std::vector<std::function<void()>> calls;
  calls.swap(afterDraw_);
  for (auto& fn : calls) {
    if (services().post)
      post(lifetime_, std::move(fn));
    else
      fn();
  }
}

void Chart::raise(const std::function<void()>& event) {
  if (!event) return;
  assert(userEventDepth_ == 0 && "a chart user event was raised while another one ran");
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(userEventDepth_);
  event();
}

}  // namespace ui
