// CalibrationChartMouse.cpp: picking, dragging and box-adding of calibration peaks.
#include "editors/headless/CalibrationChartMouse.h"

#include <cmath>
#include <cstdlib>

#include "editors/headless/ClCalibrationTraceView.h"
#include "model/ClSample.h"
#include "ui/core/app_message.h"

namespace {

// Turns pointer presses, moves and releases into changes of the view's selection and peaks, plus a
// list of effects for the caller to carry out. Press stores the press point and picks the mode,
// Move acts only in the mode that Press left behind, and Release finishes that mode and returns to
// Idle, so the calls belong in that order on one view. Pixels become scans and intensities through
// the geometry passed with each call, cut to whole numbers. FindBoxPeaks holds no state and does
// the search when a box is released.
int ScanAt(const ui::PlotGeometry& g, int x) { return static_cast<int>(g.toValue(ui::AxisId::Bottom, x)); }
int ValueAt(const ui::PlotGeometry& g, int y) { return static_cast<int>(g.toValue(ui::AxisId::Left, y)); }

// An axis of zero length gives 0 instead of a division by zero, and PeakTolerance then falls back
// to its floor of 3 pixels.
double PixelsPerScan(const ui::PlotGeometry& g) {
  const ui::AxisGeometry& x = g.axis(ui::AxisId::Bottom);
  const double span = x.max - x.min;
  return span != 0 ? g.plot.width() / span : 0.0;
}

}  // namespace

// Walks the row once, keeping the highest value since the last rise through the bottom line and
// settling it when the trace falls back or the range ends. With bottom 20 and the values 0, 0, 50,
// 90, 60, 0, the rise at index 2 restarts the search, index 3 holds the maximum, and the fall at
// index 5 stores 3.
std::vector<int> FindBoxPeaks(const float* row, int count, int x1, int x2, float top, float bottom,
                              const std::vector<int>& calibrationPeaks) {
  std::vector<int> candidates;
  if (!row) return candidates;
  double m = -999999.0;
  int b = -1;
  bool armed = true;
  for (int s = x1 + 1; s < x2; ++s) {
    // Each step reads the sample before it as well, so index 0 can't be tested.
    if (s < 1) continue;
    if (s > count - 1) break;
    const float v = row[s];
    const float before = row[s - 1];
    // After a top is stored the search rests, and samples outside the box are skipped until the
    // trace rises through the bottom line again.
    if ((v < bottom || v > top) && !armed) continue;
    if (v >= bottom && before < bottom) {  // the trace rises through the bottom line
      m = -999999.0;
      b = -1;
      armed = true;
    }
    if (armed && v > m) {
      m = v;
      b = s;
    }
    const bool ends = (v <= bottom && before > bottom) || s == x2 - 1 || s == count - 1;
    // A maximum that never reached the bottom line is no top inside the box, only the highest
    // noise in it.
    if (!ends || b <= 0 || row[b] < bottom) continue;
    bool nearPeak = false;
    for (int p : calibrationPeaks)
      if (std::abs(p - b) < 10) nearPeak = true;
    if (nearPeak) continue;
    // The later top replaces the earlier one when it is at least as high, so tops at 200 and 206
    // leave one entry.
    if (!candidates.empty() && b - candidates.back() < 8) {
      if (row[b] >= row[candidates.back()]) candidates.back() = b;
    } else {
      armed = false;
      candidates.push_back(b);
    }
  }
  return candidates;
}

// At 0.5 pixels per scan this gives 5 pixels; at 0.2 the product is 2 and the floor of 3 applies.
int CalibrationChartMouse::PeakTolerance(const ui::PlotGeometry& g) {
  return std::max(3, static_cast<int>(10 * PixelsPerScan(g)));
}

CalibrationMouseEffects CalibrationChartMouse::Press(const ui::PointerInput& in, const ui::PlotGeometry& g,
                                                     ClCalibrationTraceView& view) {
  CalibrationMouseEffects fx;
  if (!view.Current) return fx;
  fx.push_back(calmouse::Focus{});
  const bool ctrl = (in.modifiers & ui::Mod::Ctrl) != 0;
  if (ctrl) fx.push_back(calmouse::SetCancelMouse{true});
  pressAt_ = {in.x, in.y};
  if (in.x < g.plot.left || in.x > g.plot.right || in.y > g.plot.bottom) return fx;

  if (in.modifiers & ui::Mod::Shift) {
    mode_ = Mode::BoxSelecting;
    fx.push_back(calmouse::SetCancelMouse{true});
  } else {
    const double p = PixelsPerScan(g);
    const int tolerance = PeakTolerance(g);
    view.ClickedScan = ScanAt(g, in.x);
    view.SelectedPeakScan = -1;
    int best = 100000;
    for (size_t i = 0; i < view.CalibrationPeaks.size(); ++i) {
      const int peak = view.CalibrationPeaks[i];
      // The distance is measured in pixels, so the reach of a click depends on the zoom.
      const int d = static_cast<int>(std::abs(view.ClickedScan - peak) * p);
      if (d <= tolerance && d <= best) {
        view.SelectedPeakScan = peak;
        view.SelectedPeakIndex = static_cast<int>(i);
        best = d;
        if (in.button == ui::MouseButton::Left && ctrl) mode_ = Mode::Dragging;
      }
    }
    if (in.doubleClick && view.SelectedPeakScan != -1) {
      // The first half of a Ctrl double click may have begun a drag; Idle keeps the editor's size
      // from competing with a moving peak.
      mode_ = Mode::Idle;
      fx.push_back(calmouse::SetCancelMouse{true});
      float size = -1.0f;
      for (const St_Point& pt : view.Current->SizingPoints)
        if (pt.x == view.SelectedPeakScan) {
          size = static_cast<float>(pt.y * 0.1);
          break;
        }
      view.ShowPeakMarks();
      fx.push_back(calmouse::Repaint{});
      fx.push_back(calmouse::EditSize{view.SelectedPeakScan, size});
      return fx;
    }
  }
  view.ShowPeakMarks();
  fx.push_back(calmouse::Repaint{});
  return fx;
}

CalibrationMouseEffects CalibrationChartMouse::Move(const ui::PointerInput& in, const ui::PlotGeometry& g,
                                                    ClCalibrationTraceView& view) {
  CalibrationMouseEffects fx;
  if (mode_ == Mode::BoxSelecting) {
    ui::DisplayList box;
    box.setPen(ui::Color::fromTColor(ui::tc::clBlack));
    box.setBrush(ui::Color::fromTColor(ui::tc::clWhite), ui::BrushStyle::Clear);
    box.rectangle({double(std::min(pressAt_.x, in.x)), double(std::min(pressAt_.y, in.y)),
                   double(std::max(pressAt_.x, in.x)), double(std::max(pressAt_.y, in.y))});
    fx.push_back(calmouse::SetOverlay{std::move(box)});
    return fx;
  }
  // Letting go of Ctrl only pauses the drag; the mode stays until Release, so pressing Ctrl again
  // resumes it.
  if (mode_ != Mode::Dragging || !(in.modifiers & ui::Mod::Ctrl) || !view.Current) return fx;
  const int s = ScanAt(g, in.x);
  const int i = view.SelectedPeakIndex;
  const int n = static_cast<int>(view.CalibrationPeaks.size());
  if (i < 0 || i >= n) return fx;
  const int lower = i > 0 ? view.CalibrationPeaks[size_t(i - 1)] : 0;
  const int upper = i + 1 < n ? view.CalibrationPeaks[size_t(i + 1)] : view.Current->RawData.Data.GetColCount();
  // Peaks must keep their order for the neighbour lookup to hold. Between neighbours at 500 and
  // 700 the peak can move to scans 511 through 689.
  if (s - 10 <= lower || s + 10 >= upper) return fx;
  // The sizing point is found by the peak's old scan, so this search has to run before
  // SelectedPeakScan is overwritten. Only its scan moves; its size stays.
  St_Point* carried = nullptr;
  for (St_Point& pt : view.Current->SizingPoints)
    if (pt.x == view.SelectedPeakScan) {
      carried = &pt;
      break;
    }
  view.SelectedPeakScan = s;
  view.CalibrationPeaks[size_t(i)] = s;
  view.ShowPeakMarks();
  if (carried) {
    carried->x = s;
    fx.push_back(calmouse::Repaint{});
  }
  return fx;
}

CalibrationMouseEffects CalibrationChartMouse::Release(const ui::PointerInput& in, const ui::PlotGeometry& g,
                                                       ClCalibrationTraceView& view) {
  CalibrationMouseEffects fx;
  if (in.button == ui::MouseButton::Right && std::abs(in.x - pressAt_.x) < 2) fx.push_back(calmouse::PopupAt{in.x, in.y});
  if (mode_ == Mode::BoxSelecting) {
    fx.push_back(calmouse::ClearOverlay{});
    const int row = view.StandardRow();
    if (view.Current && row < view.TraceData.RowCount()) {
      // The press point supplies the left and top edges, the release point the right and bottom
      // ones.
      const std::vector<int> found =
          FindBoxPeaks(view.TraceData[row], view.TraceData.ColCount(), ScanAt(g, pressAt_.x), ScanAt(g, in.x),
                       float(ValueAt(g, pressAt_.y)), float(ValueAt(g, in.y)), view.CalibrationPeaks);
      if (!found.empty()) fx.push_back(calmouse::AddBoxPeaks{found});
    }
  }
  // The mode is read here before it is reset below. Sizing is left to the release, so moves change
  // only scans and marks.
  if (mode_ == Mode::Dragging) fx.push_back(calmouse::ApplyCalibration{});
  mode_ = Mode::Idle;
  fx.push_back(calmouse::SetCancelMouse{false});
  return fx;
}
