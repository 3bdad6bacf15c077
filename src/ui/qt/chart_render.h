// chart_render.h: a ui::Chart drawn on any painter, image or picture, laid out at the target's
// size (the chart's hooks see that size, not the widget's).
#pragma once

#include <QImage>
#include <QRect>
#include <memory>

class QPainter;

namespace ui {

class Chart;
class ChartView;
class Picture;
class QtPicture;

struct RenderOptions {
  // Chart pixels per target unit: the chart is laid out at rect / scale.
  double scale = 1.0;
  // Vector output (PDF, printer, QPicture): kept as lines and text, never rasterised.
  bool vectorized = false;
};

// Draws the chart into rect through its view, or through a temporary unshown one when it has
// none. The overlay (crosses, zoom band) is left out. The chart's own size is restored after,
// without a resize event, and calls posted for after the paint are handed on as after a paint.
void renderChart(Chart& chart, QPainter& painter, const QRect& rect, const RenderOptions& options = {});
// w x h chart pixels at scale (an image of w x scale by h x scale), on white.
QImage toImage(Chart& chart, int w, int h, double scale = 1.0);
// A shared picture of w x h, where the original made a metafile.
std::shared_ptr<QtPicture> toPicture(Chart& chart, int w, int h);
// The same through a view the caller keeps for its chart, so that a report drawing one chart
// after another builds the plot once and copies only the traces that changed. The view need
// not be the chart's listener.
std::shared_ptr<QtPicture> toPicture(ChartView& view, int w, int h);
// The chart at its own size as the picture of a report image.
void CopyChartToPicture(Chart& chart, std::shared_ptr<const Picture>& picture);

}  // namespace ui
