// chart_view.h: the on-screen mirror of one ui::Chart. QCustomPlot plots its fast lines and lines;
// the chart's own display lists (hooks, symbols, title, overlay) are replayed on layers between
// the plot's own. The view keeps no state a frame reads: everything comes from the model.
#pragma once

#include <QRect>
#include <QWidget>

#include "ui/core/chart/chart.h"

class QCustomPlot;
class QCPPainter;

namespace ui {

// Screen metrics (96 dpi) that charts shown or rendered by the Qt side lay out with.
const TextMetrics& chartScreenMetrics();

// Layers, bottom to top: background (with the title), ux.beforeAxes, grid, ux.beforeSeries,
// main (the graphs), ux.symbols, axes, ux.after, ux.overlay (buffered, redrawn alone). The ux
// layers clip to the whole viewport, so hooks may paint outside the plot. QCustomPlot's own
// interactions are off; mouse input goes to the chart's gestures, and wheel events are left to
// the enclosing scroll area.
class ChartView : public QWidget, public ChartListener {
  Q_OBJECT

 public:
  // Becomes the chart's listener; a chart without metrics gets the screen metrics.
  explicit ChartView(Chart& chart, QWidget* parent = nullptr);
  ~ChartView() override;

  Chart& chart() const { return chart_; }
  // Prepares the chart at its size, copies it into the plot (viewport, margins, axes, graphs)
  // and replots now. Model changes otherwise replot once, queued.
  void replotNow();
  // Draws the prepared chart at w x h chart pixels; the overlay is left out.
  void drawTo(QCPPainter& painter, int w, int h, bool vectorized);
  QCustomPlot* plot() const;

  // What the plot holds, read back from it.
  struct ShownAxis {
    double min = 0;
    double max = 0;
    bool visible = false;
    bool reversed = false;
  };
  ShownAxis shownAxis(AxisId a) const;
  QRect shownPlotRect() const;
  QRect shownViewport() const;
  int shownGraphCount() const;

  void chartChanged() override;
  void overlayChanged() override;
  void popupMenu(QMenu* menu, int x, int y) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Plot;
  void sync(const PlotGeometry& g);

  Chart& chart_;
  Plot* plot_;
  bool pending_ = false;
  bool replotted_ = false;
};

}  // namespace ui
