// CalibrationChartMouseTest.cpp: press, move and release sequences of the calibration trace
// chart on a fake plot geometry, and the box finder on synthetic trace rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editors/headless/CalibrationChartMouse.h"
#include "editors/headless/ClCalibrationTraceView.h"
#include "model/ClSample.h"
#include "ui/core/app_message.h"

namespace {

// A plot 500 pixels wide from x = 50; scans [0, span] across it, intensities [0, 1000] from
// y = 220 (bottom) to y = 20.
ui::PlotGeometry Geometry(double span) {
  ui::PlotGeometry g;
  g.size = {600, 250};
  // The numbers are left, top, right and bottom. The height of 200 pixels carries 1000 units of
  // intensity, so one pixel is worth 5.
  g.plot = {50, 20, 550, 220};
  g.axes[size_t(ui::AxisId::Bottom)] = {0, span, false, true, 100, 20};
  g.axes[size_t(ui::AxisId::Left)] = {0, 1000, false, true, 100, 40};
  return g;
}

// Gives the pixel column of a scan: scan 410 of 1000 lies at 50 + 205 = 255. The small addend
// keeps a quotient that lands a hair below a whole number from being truncated one pixel too far
// left.
int XOfScan(double scan, double span) { return 50 + static_cast<int>(scan * 500 / span + 1e-9); }

// One sample with a single dye, flat at 10 with a one-scan spike of 500 at each peak, and a view
// on it. The view points at the sample member, so a Fixture must stay where it was built. Peak
// scans have to lie within 0 and scans - 1.
struct Fixture {
  ClSample sample;
  ClCalibrationTraceView view;
  explicit Fixture(std::vector<int> peaks, int scans = 1000) {
    sample.RawData.Data.GetMatrix()->Resize(1, scans);
    for (int i = 0; i < scans; ++i) sample.RawData.Data.At(0, i) = 10;
    for (int p : peaks) {
      sample.RawData.Data.At(0, p) = 500;
      // Points are added in the order of the peaks, so an index means the same peak in both lists.
      // The second value is the size in tenths, here twice the scan: the peak at 600 gets 1200,
      // which is 120 bp.
      sample.SizingPoints.push_back({p, p * 2});
    }
    view.Current = &sample;
    view.TraceData = *sample.RawData.Data.GetMatrix();
    view.CalibrationPeaks = peaks;
    // Runs parallel to CalibrationPeaks, where -1 stands for a peak whose size is not fixed.
    view.FixedSizes.assign(peaks.size(), -1.0f);
  }
};

// The default y of 120 is the middle of the plot, so cases that only care about the scan stay
// clear of its upper and lower edges.
ui::PointerInput In(ui::PointerKind kind, ui::MouseButton button, int modifiers, int x, int y = 120,
                    bool dbl = false) {
  return {kind, button, modifiers, x, y, dbl};
}

// Each effect is a variant, so this counts the entries that currently hold a T.
template <class T>
int Count(const CalibrationMouseEffects& fx) {
  int n = 0;
  for (const CalibrationMouseEffect& e : fx) n += std::holds_alternative<T>(e) ? 1 : 0;
  return n;
}

// Gives the first effect of type T, or nullptr. The pointer leads into fx, so the list has to be
// kept in a variable for as long as the result is used.
template <class T>
const T* Find(const CalibrationMouseEffects& fx) {
  for (const CalibrationMouseEffect& e : fx)
    if (const T* t = std::get_if<T>(&e)) return t;
  return nullptr;
}

// A later SetCancelMouse overrides an earlier one. Without any, the result is empty, which equals
// neither true nor false, so a missing effect fails both kinds of check.
std::optional<bool> LastCancel(const CalibrationMouseEffects& fx) {
  std::optional<bool> last;
  for (const CalibrationMouseEffect& e : fx)
    if (const auto* c = std::get_if<calmouse::SetCancelMouse>(&e)) last = c->cancel;
  return last;
}

using K = ui::PointerKind;
using B = ui::MouseButton;

TEST(CalibrationChartMouse, Sequences) {
  struct Case {
    const char* name;
    double span;
    std::vector<int> peaks;
    int scans;
    std::vector<ui::PointerInput> inputs;
    int selected;                  // SelectedPeakScan at the end
    std::vector<int> peaksAfter;   // CalibrationPeaks at the end
    int popups;                    // PopupAt effects over the sequence
    float editSize;                // EditSize offered, -2 for none
    int applies;                   // ApplyCalibration effects
    CalibrationChartMouse::Mode modeAfterLast;
  };
  const int ctrl = ui::Mod::Ctrl, shift = ui::Mod::Shift;
  // x5 serves the plot of 1000 scans, half a pixel per scan, and x2 the plot of 2500 scans, a
  // fifth of a pixel per scan.
  auto x5 = [](double s) { return XOfScan(s, 1000); };
  auto x2 = [](double s) { return XOfScan(s, 2500); };
  std::vector<ui::PointerInput> dragDown{In(K::Press, B::Left, ctrl, x5(600))};
  // Moves one pixel at a time from 350 down to 240. A pixel is 2 scans here, so the peak only
  // visits even scans: 412 is the last one accepted and 410, too close to the neighbour at 400, is
  // refused.
  for (int x = x5(600); x >= x5(380); --x) dragDown.push_back(In(K::Move, B::None, ctrl, x));
  // The first four cases together show that the reach of a click is neither a fixed number of
  // pixels nor of scans: 5 pixels hit at one zoom where 4 miss at the other, and 15 scans hit at
  // one where 12 miss at the other. In the cases with a single peak, 12 and 988 are accepted while
  // 10 and 990 are refused, so the ends of the trace keep the same distance as a neighbouring
  // peak.
  const std::vector<Case> cases = {
      {"0.5 px per scan: 10 scans off (5 px) selects", 1000, {400, 600}, 1000,
       {In(K::Press, B::Left, 0, x5(410))}, 400, {400, 600}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
      {"0.5 px per scan: 12 scans off (6 px) misses", 1000, {400, 600}, 1000,
       {In(K::Press, B::Left, 0, x5(412))}, -1, {400, 600}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
      {"0.2 px per scan: 15 scans off (3 px) selects", 2500, {400, 1600}, 2500,
       {In(K::Press, B::Left, 0, x2(415))}, 400, {400, 1600}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
      {"0.2 px per scan: 20 scans off (4 px) misses", 2500, {400, 1600}, 2500,
       {In(K::Press, B::Left, 0, x2(420))}, -1, {400, 1600}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
      {"equal distances select the later peak", 1000, {400, 420}, 1000,
       {In(K::Press, B::Left, 0, x5(410))}, 420, {400, 420}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
      {"Shift arms the box", 1000, {400, 600}, 1000,
       {In(K::Press, B::Left, shift, x5(300))}, -1, {400, 600}, 0, -2, 0, CalibrationChartMouse::Mode::BoxSelecting},
      {"a drag stops 11 scans above its neighbour", 1000, {400, 600, 800}, 1000,
       dragDown, 412, {400, 412, 800}, 0, -2, 0, CalibrationChartMouse::Mode::Dragging},
      {"a drag without Ctrl does not move", 1000, {400, 600, 800}, 1000,
       {In(K::Press, B::Left, ctrl, x5(600)), In(K::Move, B::None, 0, x5(500))}, 600, {400, 600, 800}, 0, -2, 0,
       CalibrationChartMouse::Mode::Dragging},
      {"the only peak is bounded by 0 and the scan count", 1000, {500}, 1000,
       {In(K::Press, B::Left, ctrl, x5(500)), In(K::Move, B::None, ctrl, x5(12)), In(K::Move, B::None, ctrl, x5(10)),
        In(K::Move, B::None, ctrl, x5(990)), In(K::Move, B::None, ctrl, x5(988)), In(K::Release, B::Left, ctrl, x5(988))},
       988, {988}, 0, -2, 1, CalibrationChartMouse::Mode::Idle},
      {"the only peak stops at scan 12", 1000, {500}, 1000,
       {In(K::Press, B::Left, ctrl, x5(500)), In(K::Move, B::None, ctrl, x5(12)), In(K::Move, B::None, ctrl, x5(10))},
       12, {12}, 0, -2, 0, CalibrationChartMouse::Mode::Dragging},
      {"a right release 1 px away pops the menu", 1000, {400}, 1000,
       {In(K::Press, B::Right, 0, 300), In(K::Release, B::Right, 0, 301)}, -1, {400}, 1, -2, 0,
       CalibrationChartMouse::Mode::Idle},
      {"a right release 3 px away does not", 1000, {400}, 1000,
       {In(K::Press, B::Right, 0, 300), In(K::Release, B::Right, 0, 303)}, -1, {400}, 0, -2, 0,
       CalibrationChartMouse::Mode::Idle},
      {"a double click on a peak offers its size", 1000, {400, 600}, 1000,
       {In(K::Press, B::Left, 0, x5(600), 120, true)}, 600, {400, 600}, 0, 120.0f, 0, CalibrationChartMouse::Mode::Idle},
      {"a double click beside every peak opens nothing", 1000, {400, 600}, 1000,
       {In(K::Press, B::Left, 0, x5(500), 120, true)}, -1, {400, 600}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
      {"a Ctrl double click on a peak does not drag", 1000, {400, 600}, 1000,
       {In(K::Press, B::Left, ctrl, x5(600), 120, true), In(K::Move, B::None, ctrl, x5(500))}, 600, {400, 600}, 0,
       120.0f, 0, CalibrationChartMouse::Mode::Idle},
      {"a press below the plot selects nothing", 1000, {400}, 1000,
       {In(K::Press, B::Left, 0, x5(400), 221)}, -1, {400}, 0, -2, 0, CalibrationChartMouse::Mode::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture and a new mouse for each case, so neither a selection nor a half-finished drag
    // carries over.
    Fixture f(c.peaks, c.scans);
    const ui::PlotGeometry g = Geometry(c.span);
    CalibrationChartMouse mouse;
    int popups = 0, applies = 0;
    // -2 stands for no EditSize at all and stays distinct from -1, the mark for a size that is not
    // set.
    float editSize = -2;
    for (const ui::PointerInput& in : c.inputs) {
      // Each call returns only its own effects, so the counts are summed over the sequence, while
      // the offered size is that of the last EditSize seen.
      CalibrationMouseEffects fx;
      if (in.kind == K::Press) fx = mouse.Press(in, g, f.view);
      if (in.kind == K::Move) fx = mouse.Move(in, g, f.view);
      if (in.kind == K::Release) fx = mouse.Release(in, g, f.view);
      popups += Count<calmouse::PopupAt>(fx);
      applies += Count<calmouse::ApplyCalibration>(fx);
      if (const auto* e = Find<calmouse::EditSize>(fx)) editSize = e->size;
    }
    EXPECT_EQ(f.view.SelectedPeakScan, c.selected);
    EXPECT_EQ(f.view.CalibrationPeaks, c.peaksAfter);
    EXPECT_EQ(popups, c.popups);
    EXPECT_FLOAT_EQ(editSize, c.editSize);
    EXPECT_EQ(applies, c.applies);
    EXPECT_EQ(mouse.mode(), c.modeAfterLast);
  }
}

TEST(CalibrationChartMouse, DraggedPeakCarriesItsSizingPoint) {
  Fixture f({400, 600, 800});
  const ui::PlotGeometry g = Geometry(1000);
  CalibrationChartMouse mouse;
  // Ctrl with a press on the peak starts the drag. The move below needs Ctrl as well, or the peak
  // would stay at 600.
  mouse.Press(In(K::Press, B::Left, ui::Mod::Ctrl, XOfScan(600, 1000)), g, f.view);
  const CalibrationMouseEffects moved = mouse.Move(In(K::Move, B::None, ui::Mod::Ctrl, XOfScan(650, 1000)), g, f.view);
  EXPECT_EQ(Count<calmouse::Repaint>(moved), 1);
  // The sizing point at the index of the dragged peak follows to the new scan. Its size, 1200
  // tenths, stays, so the drag changes where the size lies and not which size it is.
  EXPECT_EQ(f.sample.SizingPoints[1].x, 650);
  EXPECT_EQ(f.sample.SizingPoints[1].y, 1200);
  EXPECT_EQ(f.view.SelectedPeakIndex, 1);
  const CalibrationMouseEffects released =
      mouse.Release(In(K::Release, B::Left, ui::Mod::Ctrl, XOfScan(650, 1000)), g, f.view);
  // The calibration is applied at the release, once for the whole drag.
  EXPECT_EQ(Count<calmouse::ApplyCalibration>(released), 1);
  EXPECT_EQ(LastCancel(released), false);
}

TEST(CalibrationChartMouse, ShiftBoxCancelsTheChartGestureAndFindsPeaks) {
  Fixture f({400});
  // Two more tops between scans 500 and 700 that are not calibration peaks.
  for (int s : {550, 650}) {
    // Half-height shoulders make each spike a small triangle. Only the view's trace is changed, so
    // the search has to read TraceData and not the sample's raw data.
    f.view.TraceData.At(0, s - 1) = 300;
    f.view.TraceData.At(0, s) = 600;
    f.view.TraceData.At(0, s + 1) = 300;
  }
  const ui::PlotGeometry g = Geometry(1000);
  CalibrationChartMouse mouse;
  // From (scan 500, intensity 700) to (scan 700, intensity 200).
  const int top = 220 - 700 / 5, bottom = 220 - 200 / 5;
  // At 5 units a pixel, intensity 700 lies at y = 80 and 200 at y = 180, while scans 500 and 700
  // lie at x = 300 and 400. The drag thus runs from the upper left to the lower right corner.
  const CalibrationMouseEffects pressed = mouse.Press(In(K::Press, B::Left, ui::Mod::Shift, XOfScan(500, 1000), top), g, f.view);
  EXPECT_EQ(LastCancel(pressed), true);
  EXPECT_EQ(mouse.mode(), CalibrationChartMouse::Mode::BoxSelecting);
  const CalibrationMouseEffects moved = mouse.Move(In(K::Move, B::None, ui::Mod::Shift, XOfScan(700, 1000), bottom), g, f.view);
  const auto* overlay = Find<calmouse::SetOverlay>(moved);
  ASSERT_NE(overlay, nullptr);
  // The rectangle in the overlay has exactly the two corners of the drag, in pixels.
  EXPECT_NE(ui::describe(overlay->list).find("rect (300,80)-(400,180)"), std::string::npos)
      << ui::describe(overlay->list);
  const CalibrationMouseEffects released =
      mouse.Release(In(K::Release, B::Left, ui::Mod::Shift, XOfScan(700, 1000), bottom), g, f.view);
  const auto* add = Find<calmouse::AddBoxPeaks>(released);
  ASSERT_NE(add, nullptr);
  // Both tops reach 600, above the box's lower line at 200. The calibration peak at 400 lies left
  // of the box and is no candidate.
  EXPECT_EQ(add->candidates, (std::vector<int>{550, 650}));
  EXPECT_EQ(Count<calmouse::ClearOverlay>(released), 1);
  // Whatever cancelled the chart's own gesture at the press has to be lifted at the release.
  EXPECT_EQ(LastCancel(released), false);
  EXPECT_EQ(mouse.mode(), CalibrationChartMouse::Mode::Idle);
}

// A row of 200 scans at 10 with triangular tops.
std::vector<float> Row(std::vector<std::pair<int, float>> tops) {
  std::vector<float> row(200, 10.0f);
  for (auto [at, h] : tops) {
    // A top needs a neighbour on both sides, so at has to lie between 1 and 198.
    row[size_t(at)] = h;
    // Shoulders are half the top: a top of 300 at 100 gives 150, 300, 150. Taking the maximum
    // keeps a shoulder from lowering a higher value already written by a neighbouring top.
    row[size_t(at - 1)] = std::max(row[size_t(at - 1)], h / 2);
    row[size_t(at + 1)] = std::max(row[size_t(at + 1)], h / 2);
  }
  return row;
}

TEST(FindBoxPeaks, Table) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> tops;
    int x1, x2;
    float top, bottom;
    std::vector<int> calibration;
    std::vector<int> expected;
  };
  // The numbers after the tops are the first and last scan of the box, then its upper and lower
  // intensity. Only the lower line decides about a top: 800 counts under an upper line of 500,
  // while 80 fails against the lower line of 100. Tops 5 scans apart are merged into the higher
  // one, wherever it stands, and a calibration peak 8 scans away suppresses a top that survives at
  // 10.
  const std::vector<Case> cases = {
      {"one top inside", {{100, 300}}, 50, 150, 500, 100, {}, {100}},
      {"two tops 5 scans apart give the higher", {{50, 300}, {55, 400}}, 30, 90, 500, 100, {}, {55}},
      {"the higher first of two close tops stays", {{50, 400}, {55, 300}}, 30, 90, 500, 100, {}, {50}},
      {"two tops 30 scans apart give both", {{50, 300}, {80, 400}}, 30, 120, 500, 100, {}, {50, 80}},
      {"a top above the top line still counts", {{100, 800}}, 50, 150, 500, 100, {}, {100}},
      {"a box above the whole trace finds nothing", {{100, 80}}, 50, 150, 500, 100, {}, {}},
      {"a top 8 scans from a calibration peak is ignored", {{100, 300}}, 50, 150, 500, 100, {108}, {}},
      {"a top 10 scans from a calibration peak counts", {{100, 300}}, 50, 150, 500, 100, {110}, {100}},
      {"a box drawn right to left finds nothing", {{100, 300}}, 150, 50, 500, 100, {}, {}},
      {"a box past the trace end stops there", {{190, 300}}, 150, 400, 500, 100, {}, {190}},
      {"a top on the box's last scan ends the peak there", {{100, 300}}, 50, 101, 500, 100, {}, {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> row = Row(c.tops);
    // The row's length goes along with its pointer, because a box may end beyond it: the box up to
    // scan 400 has to stop within the 200 scans of the row.
    EXPECT_EQ(FindBoxPeaks(row.data(), int(row.size()), c.x1, c.x2, c.top, c.bottom, c.calibration), c.expected);
  }
}

}  // namespace
