// chart_render.cpp: charts into painters, images and pictures through QCustomPlot's toPainter.
#include "ui/qt/chart_render.h"

#include <qcustomplot.h>

#include <QPainter>
#include <cmath>

#include "ui/core/chart/chart.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/picture_recording.h"
#include "ui/qt/qt_picture.h"

namespace ui {

namespace {

// Lays the chart out at the target size for one drawing and puts its own size back after.
// Rendering at another size is no resize of the frame, so onResize stays quiet.
class RenderSize {
 public:
  RenderSize(Chart& chart, int w, int h) : chart_(chart), saved_(chart.size()), onResize_(std::move(chart.onResize)) {
    chart_.onResize = nullptr;
    chart_.setSize(w, h);
  }
  ~RenderSize() {
    chart_.setSize(saved_.w, saved_.h);
    chart_.onResize = std::move(onResize_);
  }
  RenderSize(const RenderSize&) = delete;
  RenderSize& operator=(const RenderSize&) = delete;

 private:
  Chart& chart_;
  ISize saved_;
  std::function<void()> onResize_;
};

void renderOn(Chart& chart, ChartView* view, QCPPainter& painter, int w, int h, bool vectorized) {
  if (w <= 0 || h <= 0) return;
  if (!view) view = dynamic_cast<ChartView*>(chart.listener());
  std::unique_ptr<ChartView> temporary;
  if (!view) {
    temporary = std::make_unique<ChartView>(chart);
    view = temporary.get();
  }
  {
    RenderSize size(chart, w, h);
    chart.prepare();
    view->drawTo(painter, w, h, vectorized);
  }
  chart.notifyDrawn();
}

}  // namespace

void renderChart(Chart& chart, QPainter& painter, const QRect& rect, const RenderOptions& options) {
  const double scale = options.scale > 0 ? options.scale : 1.0;
  const int w = int(std::lround(rect.width() / scale)), h = int(std::lround(rect.height() / scale));
  // QCustomPlot draws through its own painter class, so it records the calls that the
  // caller's painter then replays.
  PictureRecorder recorder;
  {
    QCPPainter qp(&recorder);
    renderOn(chart, nullptr, qp, w, h, options.vectorized);
  }
  painter.save();
  painter.translate(rect.topLeft());
  painter.scale(scale, scale);
  recorder.take()->play(painter);
  painter.restore();
}

QImage toImage(Chart& chart, int w, int h, double scale) {
  if (!(scale > 0)) scale = 1.0;
  QImage image(int(std::lround(w * scale)), int(std::lround(h * scale)), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QCPPainter qp(&image);
  qp.scale(scale, scale);
  renderOn(chart, nullptr, qp, w, h, false);
  return image;
}

std::shared_ptr<QtPicture> toPicture(Chart& chart, int w, int h) {
  PictureRecorder recorder;
  {
    QCPPainter qp(&recorder);
    renderOn(chart, nullptr, qp, w, h, true);
  }
  return std::make_shared<QtPicture>(recorder.take(), ISize{w, h});
}

std::shared_ptr<QtPicture> toPicture(ChartView& view, int w, int h) {
  PictureRecorder recorder;
  {
    QCPPainter qp(&recorder);
    renderOn(view.chart(), &view, qp, w, h, true);
  }
  return std::make_shared<QtPicture>(recorder.take(), ISize{w, h});
}

void CopyChartToPicture(Chart& chart, std::shared_ptr<const Picture>& picture) {
  picture = toPicture(chart, chart.size().w, chart.size().h);
}

}  // namespace ui
