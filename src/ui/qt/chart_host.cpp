// chart_host.cpp: lazy chart view and the back wall painted without one.
#include "ui/qt/chart_host.h"

#include <QPainter>

#include "ui/core/chart/chart.h"
#include "ui/qt/chart_view.h"

namespace ui {

// Shows a chart through a view that exists only on demand: showing the host or calling ensureView
// builds it, dropView deletes it. The chart is held by reference and must outlive the host.
ChartHost::ChartHost(Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
  if (!chart_.hasMetrics()) chart_.setMetrics(&chartScreenMetrics());
  setFocusPolicy(Qt::ClickFocus);
}

ChartHost::~ChartHost() { dropView(); }

ChartView* ChartHost::ensureView() {
  if (view_) return view_;
  view_ = new ChartView(chart_, this);
  setFocusProxy(view_);
  view_->setGeometry(rect());
  // Qt delays the resize event of a hidden widget until it is shown, so the chart gets its size
  // here, before the first replot.
  chart_.setSize(width(), height());
  view_->replotNow();
  view_->show();
  return view_;
}

void ChartHost::dropView() {
  if (!view_) return;
  setFocusProxy(nullptr);
  delete view_;
  view_ = nullptr;
  update();
}

void ChartHost::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ensureView();
}

void ChartHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  chart_.setSize(width(), height());
  if (view_) view_->setGeometry(rect());
}

void ChartHost::paintEvent(QPaintEvent*) {
  if (view_) return;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
}

}  // namespace ui
