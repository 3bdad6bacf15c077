// CalibrationChartMouse.h: the calibration trace chart's mouse without widgets: peak picking,
// Ctrl-drag of a calibration peak, the Shift box that adds peaks, the pop-up on a right click
// and the size editor on a double click. The dialog forwards every press, move and release of
// the trace chart with its current PlotGeometry and applies the effects it gets back in order.
//
// States: Idle, BoxSelecting (Shift press inside the plot .. release), Dragging (Ctrl + left
// press on a peak .. release). Every release returns to Idle.
//   | state        | input                                   | effect                                     |
//   | any          | press                                   | focus; Ctrl: cancel mouse; press point kept |
//   | any          | press outside left..right or below plot | nothing more                                |
//   | Idle         | press with Shift                        | -> BoxSelecting, cancel mouse               |
//   | Idle         | press                                   | ClickedScan = scan at x; nearest peak within |
//   |              |                                         | max(3, trunc(10 x px per scan)) px selected, |
//   |              |                                         | ties to the later; Ctrl + left on one:       |
//   |              |                                         | -> Dragging                                  |
//   | Idle         | double click on a selected peak         | -> Idle, cancel mouse, EditSize(scan, size)  |
//   | any (inside) | press                                   | peak marks rebuilt, repaint                  |
//   | BoxSelecting | move                                    | overlay: outline from press point to mouse   |
//   | Dragging     | move with Ctrl, s = scan at x           | s - 10 <= previous peak (0) or s + 10 >=     |
//   |              |                                         | next peak (raw scan count): ignored; else    |
//   |              |                                         | peak and its sizing point move to s, repaint |
//   | any          | right release < 2 px from press (x)     | PopupAt(x, y)                                |
//   | BoxSelecting | release                                 | FindBoxPeaks; candidates: AddBoxPeaks        |
//   | Dragging     | release                                 | ApplyCalibration                             |
//   | any          | release                                 | -> Idle, mouse enabled, overlay cleared      |
#pragma once

#include <variant>
#include <vector>

#include "ui/core/chart/chart_types.h"
#include "ui/core/chart/plot_geometry.h"
#include "ui/core/display_list.h"
#include "ui/core/geometry.h"

class ClCalibrationTraceView;

namespace calmouse {
struct Repaint {};
struct Focus {};
struct SetCancelMouse {
  bool cancel = false;
};
struct PopupAt {
  int x = 0, y = 0;  // chart pixels
};
struct SetOverlay {
  ui::DisplayList list;
};
struct ClearOverlay {};
// The size editor for the selected peak, offering size (bp, -1.0 when it has no sizing point).
struct EditSize {
  int scan = -1;
  float size = -1.0f;
};
// Ask "Add the peaks to calibration?" and add each candidate scan on Yes.
struct AddBoxPeaks {
  std::vector<int> candidates;
};
// A dragged peak was let go: re-size the sample.
struct ApplyCalibration {};
}  // namespace calmouse

using CalibrationMouseEffect =
    std::variant<calmouse::Repaint, calmouse::Focus, calmouse::SetCancelMouse, calmouse::PopupAt, calmouse::SetOverlay,
                 calmouse::ClearOverlay, calmouse::EditSize, calmouse::AddBoxPeaks, calmouse::ApplyCalibration>;
using CalibrationMouseEffects = std::vector<CalibrationMouseEffect>;

// The peaks whose tops lie in the box from scan x1 to x2 (exclusive) between the intensities
// bottom and top on one trace row: a top counts while the trace stays above the bottom line
// (also above the top line); tops fewer than 10 scans from a calibration peak are ignored, and
// of two tops fewer than 8 scans apart the higher is kept. A box with x2 <= x1 finds nothing,
// and so does one whose bottom line the trace never reaches.
std::vector<int> FindBoxPeaks(const float* row, int count, int x1, int x2, float top, float bottom,
                              const std::vector<int>& calibrationPeaks);

class CalibrationChartMouse {
 public:
  enum class Mode { Idle, BoxSelecting, Dragging };

  CalibrationMouseEffects Press(const ui::PointerInput& in, const ui::PlotGeometry& g, ClCalibrationTraceView& view);
  CalibrationMouseEffects Move(const ui::PointerInput& in, const ui::PlotGeometry& g, ClCalibrationTraceView& view);
  CalibrationMouseEffects Release(const ui::PointerInput& in, const ui::PlotGeometry& g, ClCalibrationTraceView& view);

  Mode mode() const { return mode_; }
  ui::IPoint pressPoint() const { return pressAt_; }
  // max(3, trunc(10 x pixels per scan)).
  static int PeakTolerance(const ui::PlotGeometry& g);

 private:
  Mode mode_ = Mode::Idle;
  ui::IPoint pressAt_;
};
