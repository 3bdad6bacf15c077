// TraceFrameFixture.h: parent chart frames over a small synthetic trace matrix, laid out with
// fixed text metrics, for the frame and controller tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "charts/TParentChartFrame.h"
#include "core/ClMatrix.h"
#include "ui/core/text_metrics.h"

namespace chartstest {

// Records what the base frame leaves to subclasses.
class RecordingFrame : public TParentChartFrame {
 public:
  void SetMousePosText(const std::string& text) override {
    readout = text;
    ++readouts;
  }
  void Activate(bool active) override { activations.push_back(active); }
  void SetAxisRanges(double xMin, double xMax, double yMin, double yMax) override {
    ++axisRangeCalls;
    TParentChartFrame::SetAxisRanges(xMin, xMax, yMin, yMax);
  }
  std::string readout;
  int readouts = 0;
  int axisRangeCalls = 0;
  std::vector<bool> activations;
};

// Five dyes over 1000 scans: dye d reads 100 + d at every scan, with 900 at scan 500 for dye 0.
// At 623 x 225 the plot is 51..611 across and 4..204 down (200 pixels).
struct TraceFrame {
  ui::FixedMetrics metrics;
  DynMatrix data;
  RecordingFrame frame;

  explicit TraceFrame(int columns = 1000) {
    data.GetMatrix()->Resize(5, columns);
    for (int d = 0; d < 5; ++d)
      for (int k = 0; k < columns; ++k) data.At(d, k) = float(100 + d);
    if (columns > 500) data.At(0, 500) = 900;
    frame.Chart.setMetrics(&metrics);
    frame.Chart.setSize(623, 225);
    frame.SetDataItem(&data);
  }
  void show(std::initializer_list<int> dyes, bool reload = true) {
    bool visible[TParentChartFrame::kDyeSlots] = {};
    for (int d : dyes) visible[d] = true;
    frame.ApplyDyeVisibility(visible, TParentChartFrame::kDyeSlots, reload);
  }
  ui::ChartAxis& x() { return frame.Chart.bottomAxis(); }
  ui::ChartAxis& y() { return frame.Chart.leftAxis(); }
};

}  // namespace chartstest
