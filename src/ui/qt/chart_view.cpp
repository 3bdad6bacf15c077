// chart_view.cpp: QCustomPlot bound to a ui::Chart: layers replaying the chart's lists, graphs
// for its lines, axes and margins copied from its layout, mouse input to its gestures.
#include "ui/qt/chart_view.h"

#include <qcustomplot.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "ui/core/app_message.h"
#include "ui/core/chart/chart_layout.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_metrics.h"
#include "ui/qt/tick_label_reuse.h"

namespace ui {

const TextMetrics& chartScreenMetrics() {
  static const QtTextMetrics metrics;
  return metrics;
}

namespace {

// Labels in the C locale with at most 3 decimals, on the step the chart's layout chose, so the
// screen shows the ticks the model measured.
class ChartTicker : public QCPAxisTickerFixed {
 public:
  ChartTicker() { setScaleStrategy(QCPAxisTickerFixed::ssNone); }

 protected:
  QString getTickLabel(double tick, const QLocale&, QChar, int) override { return toQString(axisLabel(tick)); }
};

// One QCustomPlot layerable that replays display lists of the chart.
class ReplayLayerable : public QCPLayerable {
 public:
  ReplayLayerable(QCustomPlot* plot, const QString& layer, std::vector<const DisplayList*> lists)
      : QCPLayerable(plot, layer), lists_(std::move(lists)) {}
  bool suppressed = false;

 protected:
  QRect clipRect() const override { return mParentPlot->viewport(); }
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
  void draw(QCPPainter* painter) override {
    if (suppressed) return;
    for (const DisplayList* list : lists_)
      if (!list->empty()) paint(*painter, *list);
  }

 private:
  std::vector<const DisplayList*> lists_;
};

MouseButton buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return MouseButton::None;
  }
}

int modifiersOf(Qt::KeyboardModifiers m) {
  int out = 0;
  if (m & Qt::ShiftModifier) out |= Mod::Shift;
  if (m & Qt::AltModifier) out |= Mod::Alt;
  if (m & Qt::ControlModifier) out |= Mod::Ctrl;
  return out;
}

QPen penOf(Color c, int width) { return QPen(toQColor(c), width <= 1 ? 0 : width); }

}  // namespace

class ChartView::Plot : public QCustomPlot {
 public:
  explicit Plot(ChartView* owner) : QCustomPlot(owner), owner_(owner) {
    setInteractions({});
    setSelectionRectMode(QCP::srmNone);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // QCustomPlot keeps mouse events to itself; an ignored wheel event must reach the scroll box.
    setAttribute(Qt::WA_NoMousePropagation, false);
    setNotAntialiasedElements(QCP::aeAll);
    setAntialiasedElements(QCP::aeNone);
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setMinimumMargins(QMargins());
    plotLayout()->setMargins(QMargins());
    plotLayout()->setAutoMargins(QCP::msNone);
    legend->setVisible(false);

    addLayer("ux.beforeAxes", layer("background"), QCustomPlot::limAbove);
    addLayer("ux.beforeSeries", layer("grid"), QCustomPlot::limAbove);
    addLayer("ux.symbols", layer("main"), QCustomPlot::limAbove);
    addLayer("ux.after", layer("legend"), QCustomPlot::limAbove);
    addLayer("ux.overlay", layer("overlay"), QCustomPlot::limAbove);
    layer("ux.overlay")->setMode(QCPLayer::lmBuffered);
    // QCustomPlot's own overlay carries its selection rectangle, which is off: it shares the
    // buffer below rather than filling a buffer of its own at every replot.
    layer("overlay")->setMode(QCPLayer::lmLogical);
    setCurrentLayer("main");

    Chart& c = owner->chart();
    title_ = new ReplayLayerable(this, "background", {&c.titleList()});
    layerables_ = {title_,
                   new ReplayLayerable(this, "ux.beforeAxes", {&c.beforeAxesList()}),
                   new ReplayLayerable(this, "ux.beforeSeries", {&c.beforeSeriesList()}),
                   new ReplayLayerable(this, "ux.symbols", {&c.symbolList()}),
                   new ReplayLayerable(this, "ux.after", {&c.afterList()})};
    overlay_ = new ReplayLayerable(this, "ux.overlay", {&c.overlay(), &c.zoomBand()});
    layerables_.push_back(overlay_);

    axes_ = {yAxis, yAxis2, xAxis2, xAxis};
    for (QCPAxis* a : axes_) {
      QSharedPointer<QCPAxisTicker> ticker(new ChartTicker);
      a->setTicker(ticker);
      a->setTickLabelPadding(2);
      a->setLabelPadding(2);
      a->setPadding(0);
      a->setOffset(0);
      a->grid()->setSubGridVisible(false);
      reuseTickLabels(*a);
    }
  }

  ~Plot() override {
    // Layerables leave their layers before the plot deletes the layers.
    for (ReplayLayerable* l : layerables_) delete l;
  }

  QCPAxis* axisOf(AxisId a) const { return axes_[size_t(a)]; }
  ReplayLayerable* overlayLayerable() const { return overlay_; }

  struct GraphLink {
    const ChartSeries* series;
    QCPGraph* graph;
    uint64_t revision;
    // The graph's points, shared with it: refilled in place when the series changes, so no
    // trace costs a fresh block of memory each time.
    QVector<QCPGraphData> points;
  };
  std::vector<GraphLink> graphs;
  uint64_t seriesListRevision = ~uint64_t(0);

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_->chart().mousePress(buttonOf(e->button()), modifiersOf(e->modifiers()), p.x(), p.y(), false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_->chart().mousePress(buttonOf(e->button()), modifiersOf(e->modifiers()), p.x(), p.y(), true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_->chart().mouseMove(modifiersOf(e->modifiers()), p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_->chart().mouseRelease(buttonOf(e->button()), modifiersOf(e->modifiers()), p.x(), p.y());
  }
  // The chart has no wheel zoom: the enclosing scroll area scrolls.
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
  // The viewport comes from the model before every replot, not from the widget.
  void resizeEvent(QResizeEvent*) override {}
  void paintEvent(QPaintEvent* e) override {
    QCustomPlot::paintEvent(e);
    owner_->chart().notifyDrawn();
  }

 private:
  ChartView* owner_;
  ReplayLayerable* title_ = nullptr;
  ReplayLayerable* overlay_ = nullptr;
  std::vector<ReplayLayerable*> layerables_;
  std::array<QCPAxis*, kAxisCount> axes_{};
};

ChartView::ChartView(Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
  if (!chart_.hasMetrics()) chart_.setMetrics(&chartScreenMetrics());
  plot_ = new Plot(this);
  // QCustomPlot queues a replot of itself when made; the view replots when it is shown, asked
  // or its chart changes, so the queued one would only draw the same plot again.
  QCoreApplication::removePostedEvents(plot_, QEvent::MetaCall);
  plot_->setGeometry(rect());
  setFocusProxy(plot_);
  setFocusPolicy(Qt::ClickFocus);
  chart_.setListener(this);
}

ChartView::~ChartView() {
  if (chart_.listener() == this) chart_.setListener(nullptr);
}

QCustomPlot* ChartView::plot() const { return plot_; }

void ChartView::resizeEvent(QResizeEvent*) {
  plot_->setGeometry(rect());
  chart_.setSize(width(), height());
  // The first show delivers the resize to the size the host has just replotted the view at;
  // with nothing changed since, the plot holds that drawing already.
  if (replotted_ && !pending_ && plot_->viewport() == rect()) return;
  replotNow();
}

void ChartView::chartChanged() {
  if (pending_) return;
  pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (pending_) replotNow();
      },
      Qt::QueuedConnection);
}

void ChartView::overlayChanged() {
  if (!replotted_ || pending_) {
    chartChanged();
    return;
  }
  plot_->layer("ux.overlay")->replot();
}

void ChartView::popupMenu(QMenu* menu, int x, int y) {
  if (menu) menu->popup(plot_->mapToGlobal(QPoint(x, y)));
}

void ChartView::replotNow() {
  chart_.prepare();
  sync(chart_.geometry());
  plot_->replot(QCustomPlot::rpQueuedRefresh);
  pending_ = false;
  replotted_ = true;
}

void ChartView::drawTo(QCPPainter& painter, int w, int h, bool vectorized) {
  sync(chart_.geometry());
  if (vectorized) painter.setMode(QCPPainter::pmVectorized);
  plot_->overlayLayerable()->suppressed = true;
  plot_->toPainter(&painter, w, h);
  plot_->overlayLayerable()->suppressed = false;
  // The plot now holds the render size; the screen gets its own layout back on the next replot.
  // A view kept only for drawing (not the chart's listener) has no screen to give it back to.
  if (chart_.listener() == this) chartChanged();
}

void ChartView::sync(const PlotGeometry& g) {
  Plot& p = *plot_;
  p.setViewport(QRect(0, 0, g.size.w, g.size.h));
  p.setBackground(QBrush(toQColor(chart_.color())));
  p.axisRect()->setBackground(chart_.backWall() ? QBrush(toQColor(*chart_.backWall())) : QBrush(Qt::NoBrush));
  p.axisRect()->setMargins(QMargins(g.plot.left, g.plot.top, g.size.w - g.plot.right, g.size.h - g.plot.bottom));

  for (int i = 0; i < kAxisCount; ++i) {
    const AxisId id = AxisId(i);
    const ChartAxis& a = chart_.axis(id);
    QCPAxis* ax = p.axisOf(id);
    ax->setVisible(a.visible());
    ax->setRange(a.min(), a.max());
    ax->setRangeReversed(a.inverted());
    ax->setTickLength(0, a.tickLength());
    ax->setSubTickLength(0, a.minorTickLength());
    ax->grid()->setVisible(a.visible() && a.grid());
    ax->setTickLabels(a.labelsVisible());
    ax->setTickLabelFont(toQFont(a.labelFont()));
    ax->setTickLabelColor(toQColor(a.labelFont().color));
    ax->setLabel(toQString(a.title()));
    ax->setLabelFont(toQFont(a.titleFont()));
    ax->setLabelColor(toQColor(a.titleFont().color));
    static_cast<ChartTicker*>(ax->ticker().data())->setTickStep(g.axis(id).tickStep);
  }

  if (p.seriesListRevision != chart_.seriesListRevision()) {
    p.clearGraphs();
    p.graphs.clear();
    for (int i = 0; i < chart_.seriesCount(); ++i) {
      const ChartSeries& s = chart_.series(i);
      if (s.kind() != SeriesKind::FastLine && s.kind() != SeriesKind::Line) continue;
      QCPGraph* graph = p.addGraph(p.axisOf(s.xAxis()), p.axisOf(s.yAxis()));
      graph->setAdaptiveSampling(true);
      graph->setLineStyle(QCPGraph::lsLine);
      p.graphs.push_back({&s, graph, ~uint64_t(0), {}});
    }
    p.seriesListRevision = chart_.seriesListRevision();
  }
  for (Plot::GraphLink& link : p.graphs) {
    const ChartSeries& s = *link.series;
    link.graph->setPen(penOf(s.color(), s.penWidth()));
    link.graph->setVisible(s.active());
    if (s.kind() == SeriesKind::Line && s.pointer() == PointerStyle::Circle)
      link.graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 2.0 * s.pointerSize() + 1));
    else
      link.graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    if (link.revision == s.dataRevision()) continue;
    // The graph lets go of the points first, so they are refilled without a copy. Filled from
    // one value and written member by member: the point's constructors are out of line, a call
    // for every point of every trace.
    QVector<QCPGraphData>& data = link.points;
    link.graph->data()->set(QVector<QCPGraphData>(), true);
    data.fill(QCPGraphData(0, 0), s.count());
    QCPGraphData* out = data.data();
    bool sorted = true;
    double last = 0;
    for (const SeriesPoint& pt : s.points()) {
      if (out != data.data() && pt.x < last) sorted = false;
      last = pt.x;
      out->key = pt.x;
      out->value = pt.y;
      ++out;
    }
    link.graph->data()->set(data, sorted);
    link.revision = s.dataRevision();
  }
}

ChartView::ShownAxis ChartView::shownAxis(AxisId a) const {
  const QCPAxis* ax = plot_->axisOf(a);
  return {ax->range().lower, ax->range().upper, ax->visible(), ax->rangeReversed()};
}

QRect ChartView::shownPlotRect() const { return plot_->axisRect()->rect(); }

QRect ChartView::shownViewport() const { return plot_->viewport(); }

int ChartView::shownGraphCount() const { return plot_->graphCount(); }

}  // namespace ui
