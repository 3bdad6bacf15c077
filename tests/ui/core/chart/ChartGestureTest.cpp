// ChartGestureTest.cpp: zoom box with the 4-pixel rule, pan, undo zoom, percent zoom, series
// clicks and the rule that only gestures raise user events.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "ui/core/chart/chart.h"

namespace ui {
namespace {

// 240 x 140 with pixel margins and no axis room: the plot is 20..220 across, 20..120 down.
// Bottom 0..100 (2 px a unit), left 0..1000 (10 units a pixel).
struct GestureFixture {
  Chart chart;
  int zooms = 0, undos = 0, scrolls = 0, downs = 0, ups = 0;

  GestureFixture() {
    chart.setSize(240, 140);
    for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) chart.setMargin(s, 20, MarginUnit::Pixels);
    chart.leftAxis().setVisible(false);
    chart.bottomAxis().setVisible(false);
    chart.bottomAxis().setRange(0, 100);
    chart.leftAxis().setRange(0, 1000);
    // The callbacks capture this, so a fixture must stay where it was built and not be copied or
    // moved.
    chart.onUserZoom = [this] { ++zooms; };
    chart.onUserUndoZoom = [this] { ++undos; };
    chart.onUserScroll = [this] { ++scrolls; };
    chart.onMouseDown = [this](const PointerInput&) { ++downs; };
    chart.onMouseUp = [this](const PointerInput&) { ++ups; };
    // With the scales above, pixel x is 20 + 2 x value and pixel y is 120 - value / 10, so the
    // points lie at (40, 100) and (140, 50). Their extent, 10..60 by 200..700, is what an undo
    // shows.
    ChartSeries& s = chart.addSeries(SeriesKind::FastLine);
    s.add(10, 200);
    s.add(60, 700);
  }
  double bmin() const { return chart.axis(AxisId::Bottom).min(); }
  double bmax() const { return chart.axis(AxisId::Bottom).max(); }
};

// The offset from press to release decides. At least 4 pixels both right and down zooms, 4 or more
// to the left or up undoes whatever the other direction does, and the rest is ignored. Down-left
// by (-20, +60) is therefore an undo.
TEST(ChartGestures, LeftDragZoomsUndoesOrDoesNothingByTheFourPixelRule) {
  enum Outcome { Nothing, Zoom, Undo };
  struct Row {
    const char* name;
    int x1, y1, x2, y2;
    std::function<void(Chart&)> before;
    Outcome outcome;
  };
  const Row rows[] = {
      {"down-right box zooms", 60, 30, 160, 80, {}, Zoom},
      {"4 pixels each way is enough", 60, 30, 64, 34, {}, Zoom},
      {"3 pixels across is too little", 60, 30, 63, 80, {}, Nothing},
      {"3 pixels down is too little", 60, 30, 160, 33, {}, Nothing},
      {"left by 4 undoes", 60, 30, 56, 30, {}, Undo},
      {"up by 4 undoes", 60, 30, 60, 26, {}, Undo},
      {"down-left undoes", 60, 30, 40, 90, {}, Undo},
      {"left by 3 does nothing", 60, 30, 57, 30, {}, Nothing},
      {"a press outside the plot arms nothing", 10, 10, 160, 80, {}, Nothing},
      {"cancelMouse arms nothing", 60, 30, 160, 80, [](Chart& c) { c.cancelMouse = true; }, Nothing},
      {"allowZoom off arms nothing", 60, 30, 160, 80, [](Chart& c) { c.allowZoom = false; }, Nothing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GestureFixture f;
    // Rows without a setup step hold an empty std::function, and calling one throws.
    if (row.before) row.before(f.chart);
    f.chart.mousePress(MouseButton::Left, 0, row.x1, row.y1);
    // The move to the midpoint gives the zoom band a chance to appear, so the check after the
    // release shows that it was taken away.
    f.chart.mouseMove(0, (row.x1 + row.x2) / 2, (row.y1 + row.y2) / 2);
    f.chart.mouseRelease(MouseButton::Left, 0, row.x2, row.y2);
    EXPECT_EQ(f.zooms, row.outcome == Zoom ? 1 : 0);
    EXPECT_EQ(f.undos, row.outcome == Undo ? 1 : 0);
    // The plain mouse handlers hear each press and release, even where no gesture is armed:
    // outside the plot, with cancelMouse set or with allowZoom off.
    EXPECT_EQ(f.downs, 1);
    EXPECT_EQ(f.ups, 1);
    EXPECT_TRUE(f.chart.zoomBand().empty());
    if (row.outcome == Nothing) {
      EXPECT_EQ(f.bmin(), 0);
      EXPECT_EQ(f.bmax(), 100);
    }
    if (row.outcome == Undo) {  // the extent of the one active series
      EXPECT_EQ(f.bmin(), 10);
      EXPECT_EQ(f.bmax(), 60);
      EXPECT_EQ(f.chart.axis(AxisId::Left).min(), 200);
      EXPECT_EQ(f.chart.axis(AxisId::Left).max(), 700);
    }
  }
}

TEST(ChartGestures, TheBoxSetsTheHorizontalAndLeftAxesClippedToThePlot) {
  GestureFixture f;
  f.chart.mousePress(MouseButton::Left, 0, 60, 30);
  // The pointer leaves the plot, whose right edge is 220. Both the band drawn here and the range
  // set on release must stop at that edge.
  f.chart.mouseMove(0, 400, 90);
  ASSERT_FALSE(f.chart.zoomBand().empty());
  EXPECT_NE(describe(f.chart.zoomBand()).find("rect (60,30)-(220,90)"), std::string::npos)
      << describe(f.chart.zoomBand());
  f.chart.mouseRelease(MouseButton::Left, 0, 400, 90);
  EXPECT_DOUBLE_EQ(f.bmin(), 20);   // pixel 60
  EXPECT_DOUBLE_EQ(f.bmax(), 100);  // clipped to the plot's right edge
  // Pixels grow downwards and values upwards, so the lower edge of the box gives the minimum: (120
  // - 90) x 10 = 300. The upper edge gives (120 - 30) x 10 = 900.
  EXPECT_DOUBLE_EQ(f.chart.axis(AxisId::Left).min(), 300);  // pixel 90
  EXPECT_DOUBLE_EQ(f.chart.axis(AxisId::Left).max(), 900);  // pixel 30
}

TEST(ChartGestures, ZoomOnTheTopAxisWhenItIsTheHorizontalOne) {
  GestureFixture f;
  f.chart.setHorizontalAxis(AxisId::Top);
  f.chart.axis(AxisId::Top).setRange(0, 200);
  f.chart.mousePress(MouseButton::Left, 0, 20, 20);
  // No move comes between press and release: the release position alone is enough to zoom. The
  // press on the plot's corner counts as inside. At one unit a pixel, pixel 120 is value 100 on
  // the top axis.
  f.chart.mouseRelease(MouseButton::Left, 0, 120, 70);
  EXPECT_DOUBLE_EQ(f.chart.axis(AxisId::Top).max(), 100);
  EXPECT_EQ(f.bmax(), 100);  // the bottom axis is left alone
}

// The contents follow the mouse, so the range shifts against the drag: 20 pixels right at 2 pixels
// a unit takes 10 off the bottom range. On the left axis 10 pixels down at 10 units a pixel adds
// 100.
TEST(ChartGestures, RightDragPansAndRaisesScrollOnlyWhenARangeMoved) {
  struct Row {
    const char* name;
    PanMode mode;
    int dx, dy;
    int scrolls;
    double bottomMin, leftMin;
  };
  const Row rows[] = {
      {"right by 20 px moves X back by 10", PanMode::Horizontal, 20, 0, 1, -10, 0},
      {"left by 20 px moves X on by 10", PanMode::Horizontal, -20, 0, 1, 10, 0},
      {"vertical motion alone moves nothing", PanMode::Horizontal, 0, 15, 0, 0, 0},
      {"Both also moves the left axis", PanMode::Both, 20, 10, 1, -10, 100},
      {"None pans nothing", PanMode::None, 20, 10, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GestureFixture f;
    f.chart.panMode = row.mode;
    f.chart.mousePress(MouseButton::Right, 0, 100, 50);
    f.chart.mouseMove(0, 100 + row.dx, 50 + row.dy);
    f.chart.mouseRelease(MouseButton::Right, 0, 100 + row.dx, 50 + row.dy);
    // The release is at the same point as the move, so it shifts nothing further and a drag counts
    // as one scroll.
    EXPECT_EQ(f.scrolls, row.scrolls);
    EXPECT_DOUBLE_EQ(f.bmin(), row.bottomMin);
    // A pan moves both ends by the same amount; a changed span would be a zoom.
    EXPECT_DOUBLE_EQ(f.bmax() - f.bmin(), 100);
    EXPECT_DOUBLE_EQ(f.chart.axis(AxisId::Left).min(), row.leftMin);
    EXPECT_EQ(f.zooms + f.undos, 0);
  }
}

TEST(ChartGestures, PanOnAnInvertedAxisFollowsTheMouse) {
  GestureFixture f;
  f.chart.bottomAxis().setInverted(true);
  f.chart.mousePress(MouseButton::Right, 0, 100, 50);
  f.chart.mouseMove(0, 120, 50);
  // Larger values lie to the left here, so the same drag to the right raises the minimum by 10
  // instead of lowering it. The range has moved before the button is released.
  EXPECT_DOUBLE_EQ(f.bmin(), 10);
}

TEST(ChartGestures, ProgrammaticChangesRaiseNoUserEvent) {
  struct Row {
    const char* name;
    std::function<void(Chart&)> change;
  };
  const Row rows[] = {
      {"setRange", [](Chart& c) { c.bottomAxis().setRange(5, 50); }},
      {"zoomPercent", [](Chart& c) { c.zoomPercent(111); }},
      {"setSize", [](Chart& c) { c.setSize(500, 300); }},
      {"margins", [](Chart& c) { c.setMargin(Side::Left, 40, MarginUnit::Pixels); }},
      {"data", [](Chart& c) { c.series(0).add(80, 900); }},
      {"prepare", [](Chart& c) { c.prepare(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GestureFixture f;
    row.change(f.chart);
    // The counters only go up, so a sum of 0 means that none of the three events was raised.
    EXPECT_EQ(f.zooms + f.undos + f.scrolls, 0);
  }
}

// Unlike the changes in the test above, undoZoom() raises its user event even when called from
// code. The extent joins the active series: 10 comes from the line and 80 from the Gantt bar,
// whose height of 300 lies within the line's 200..700. The hidden series would have stretched both
// axes.
TEST(ChartGestures, UndoZoomTakesTheActiveSeriesExtentAndKeepsEmptyAxes) {
  GestureFixture f;
  ChartSeries& hidden = f.chart.addSeries(SeriesKind::FastLine);
  hidden.add(-50, 5000);
  hidden.setActive(false);
  ChartSeries& gantt = f.chart.addSeries(SeriesKind::Gantt);
  gantt.addGantt(55, 80, 300, Color{});
  f.chart.axis(AxisId::Right).setRange(3, 4);  // nothing on it
  f.chart.undoZoom();
  EXPECT_EQ(f.undos, 1);
  EXPECT_EQ(f.bmin(), 10);
  EXPECT_EQ(f.bmax(), 80);  // the Gantt bar's end
  EXPECT_EQ(f.chart.axis(AxisId::Left).min(), 200);
  EXPECT_EQ(f.chart.axis(AxisId::Left).max(), 700);
  // No series uses the right axis, so there is no extent to take and its range stays.
  EXPECT_EQ(f.chart.axis(AxisId::Right).min(), 3);
}

TEST(ChartGestures, PercentZoomKeepsTheCentreAndZoomInThenOutRestoresTheSpan) {
  GestureFixture f;
  f.chart.bottomAxis().setRange(100, 1100);
  f.chart.leftAxis().setRange(0, 900);
  f.chart.zoomPercent(111);
  // The span is multiplied by 100 / percent, so more than 100 zooms in: 1000 becomes about 900.9,
  // around the centre (100 + 1100) / 2 = 600.
  EXPECT_NEAR(f.bmax() - f.bmin(), 1000 * 100.0 / 111, 1e-9);
  EXPECT_DOUBLE_EQ((f.bmin() + f.bmax()) / 2, 600);
  EXPECT_NEAR(f.chart.axis(AxisId::Left).max() - f.chart.axis(AxisId::Left).min(), 900 * 100.0 / 111, 1e-9);
  // Zoom In then Zoom Out: 100/111 x 100/90 = 1000/999, the span back to 0.1 %.
  f.chart.zoomPercent(90);
  EXPECT_NEAR(f.bmax() - f.bmin(), 1000 * 1000.0 / 999, 1e-9);
  EXPECT_NEAR(f.chart.axis(AxisId::Left).max() - f.chart.axis(AxisId::Left).min(), 900 * 1000.0 / 999, 1e-9);
  EXPECT_DOUBLE_EQ((f.bmin() + f.bmax()) / 2, 600);
  EXPECT_EQ(f.chart.axis(AxisId::Right).max(), 1);  // other axes untouched
}

TEST(ChartGestures, LeftPressNearAnActiveFastLineClicksIt) {
  struct Row {
    const char* name;
    int x, y;
    bool active;
    int index;  // -1: no click
  };
  // The line runs from (40, 100) to (140, 50) in pixels.
  const Row rows[] = {
      {"on the line, nearer its start", 60, 90, true, 0},
      {"3 px below the end", 140, 53, true, 1},
      {"4 px off", 140, 54, true, -1},
      {"an inactive line is never hit", 60, 90, false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GestureFixture f;
    f.chart.series(0).setActive(row.active);
    // Stays -1 if the handler is not called, which is what the rows without a click expect.
    int clicked = -1;
    f.chart.onClickSeries = [&](ChartSeries& s, int index, const PointerInput&) {
      EXPECT_EQ(&s, &f.chart.series(0));
      clicked = index;
    };
    // The click is raised by the press itself; no release is sent.
    f.chart.mousePress(MouseButton::Left, 0, row.x, row.y);
    EXPECT_EQ(clicked, row.index);
  }
}

struct RecordingListener : ChartListener {
  int changes = 0, overlays = 0;
  std::vector<std::tuple<QMenu*, int, int>> popups;
  void chartChanged() override { ++changes; }
  void overlayChanged() override { ++overlays; }
  void popupMenu(QMenu* menu, int x, int y) override { popups.emplace_back(menu, x, y); }
};

TEST(ChartGestures, RightReleasePopsTheMenuUpOnlyWithAutoPopup) {
  int token = 0;
  // Stands in for a menu by its address alone. It may be passed along and compared, but nothing
  // may read through it.
  QMenu* menu = reinterpret_cast<QMenu*>(&token);
  for (bool autoPopup : {true, false}) {
    SCOPED_TRACE(autoPopup ? "auto-popup" : "no auto-popup");
    GestureFixture f;
    RecordingListener listener;
    f.chart.setListener(&listener);
    f.chart.setPopupMenu(menu, autoPopup);
    f.chart.mousePress(MouseButton::Right, 0, 100, 50);
    f.chart.mouseRelease(MouseButton::Right, 0, 100, 50);
    // The left click must add no popup: with auto-popup on, the count stays at the one from the
    // right button.
    f.chart.mousePress(MouseButton::Left, 0, 100, 50);
    f.chart.mouseRelease(MouseButton::Left, 0, 100, 50);
    // Must be an ASSERT, since the code below reads element 0.
    ASSERT_EQ(listener.popups.size(), autoPopup ? 1u : 0u);
    if (autoPopup) {
      EXPECT_EQ(listener.popups[0], std::make_tuple(menu, 100, 50));
    }
  }
}

TEST(ChartGestures, CancelMouseSetByTheDownHandlerStopsTheGestureOfThatPressOnly) {
  GestureFixture f;
  // The down handler runs before the press arms a gesture, so setting the flag there still stops
  // it. It is written on each press: the double click sets it to true, and the single press after
  // it back to false, which lets the second drag zoom.
  f.chart.onMouseDown = [&](const PointerInput& in) { f.chart.cancelMouse = in.doubleClick; };
  f.chart.mousePress(MouseButton::Left, 0, 60, 30, true);
  f.chart.mouseRelease(MouseButton::Left, 0, 160, 80);
  EXPECT_EQ(f.zooms, 0);
  f.chart.mousePress(MouseButton::Left, 0, 60, 30);
  f.chart.mouseRelease(MouseButton::Left, 0, 160, 80);
  EXPECT_EQ(f.zooms, 1);
}

TEST(ChartGesturesDeathTest, AUserEventRaisedDuringAnotherAssertsInDebugBuilds) {
  GestureFixture f;
  // The undo raises its own user event while the zoom event is still being handled, which is the
  // nesting the chart asserts against.
  f.chart.onUserZoom = [&] { f.chart.undoZoom(); };
  // With asserts on, the drag runs in a child process that has to die with the given text. With
  // NDEBUG it simply runs here and no death is expected.
  EXPECT_DEBUG_DEATH(
      {
        f.chart.mousePress(MouseButton::Left, 0, 60, 30);
        f.chart.mouseRelease(MouseButton::Left, 0, 160, 80);
      },
      "another one ran");
}

}  // namespace
}  // namespace ui
