// chart_host.h: the widget a frame puts where its chart goes. It builds the chart's view only
// when it is shown (or a caller asks), so a stack of hundreds of charts costs models, not plots.
#pragma once

#include <QWidget>

namespace ui {

class Chart;
class ChartView;

class ChartHost : public QWidget {
  Q_OBJECT

 public:
  // Keeps the chart's size equal to its own from now on, with or without a view.
  explicit ChartHost(Chart& chart, QWidget* parent = nullptr);
  ~ChartHost() override;

  Chart& chart() const { return chart_; }
  // Null until the host is shown or ensureView() runs.
  ChartView* view() const { return view_; }
  ChartView* ensureView();
  // Deletes the view (a stack's charts outside the built window, while hidden); the chart and
  // its series stay. Until the next show the host paints the white back wall.
  void dropView();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Chart& chart_;
  ChartView* view_ = nullptr;
};

}  // namespace ui
