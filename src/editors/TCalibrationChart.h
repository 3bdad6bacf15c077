// TCalibrationChart.h: the small frame that plots one sample's calibration curve (scan against
// size); the calibration dialog pages a grid of them and reuses them for other samples.
#pragma once

#include <functional>

#include <QFrame>

#include "ui/core/chart/chart.h"

class ClSample;

namespace ui {
class ChartHost;
}

class TCalibrationChart : public QFrame {
  Q_OBJECT

 public:
  explicit TCalibrationChart(QWidget* owner = nullptr);
  ~TCalibrationChart() override;

  // Scans as X, sizes in tenths of a bp as Y; n < 1 empties the curve and keeps the axes.
  void SetData(const float* scans, const float* sizesTenths, int n);
  ui::Chart& GetChart() { return Chart; }
  ui::ChartHost* ChartControl() const { return m_Host; }
  // The title in its colour (a class-library colour value).
  void SetTitle(const std::string& text, uint32_t color);

  ui::Chart Chart;
  ui::ChartSeries* Series1 = nullptr;
  // The sample whose curve the frame shows; not owned.
  ClSample* Sample = nullptr;
  // The chart's double click, with this frame.
  std::function<void(TCalibrationChart*)> OnDblClick;

 private:
  ui::ChartHost* m_Host = nullptr;
};

// A frame's curve from the sample's sizing points.
void SetCalibrationChartSample(TCalibrationChart& frame, ClSample* sample);
