// TParentChartFrameTest.cpp: the parent chart frame's axis rules, zoom, lazy loading, mouse
// read-out, cross and the auto scale after its first drawing, on an unshown frame.
#include <gtest/gtest.h>

#include <functional>

#include "TraceFrameFixture.h"
#include "charts/ClChartController.h"
#include "core/ClFragConfig.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using chartstest::TraceFrame;

// A right drag inside the plot: the chart's pan gesture, which raises the frame's ChartScroll.
void scrollBy(TraceFrame& t, int dx) {
  // The drag starts inside the plot, which spans 51 .. 611 by 4 .. 204 pixels here. A dx of 56 is
  // a tenth of its 560 pixels, so the X window moves down by a tenth of its width.
  t.frame.Chart.mousePress(ui::MouseButton::Right, 0, 300, 100);
  t.frame.Chart.mouseMove(0, 300 + dx, 100);
  t.frame.Chart.mouseRelease(ui::MouseButton::Right, 0, 300 + dx, 100);
}

TEST(TParentChartFrame, EdgeCases) {
  // One named case. The check gets a frame of its own and may leave it in any state, so rows can
  // be added, dropped or reordered freely.
  struct Row {
    const char* name;
    std::function<void(TraceFrame&)> check;
  };
  const Row rows[] = {
      {"ZoomIn on an X range of 9.5 does nothing",
       [](TraceFrame& t) {
         // This row and the next bracket the smallest range that still zooms: 9.5 is refused, 10.0
         // is accepted.
         t.x().setRange(100, 109.5);
         t.frame.ZoomIn();
         EXPECT_EQ(t.x().min(), 100);
         EXPECT_EQ(t.x().max(), 109.5);
       }},
      {"ZoomIn on an X range of 10.0 zooms by 111 percent",
       [](TraceFrame& t) {
         t.x().setRange(100, 110);
         t.frame.ZoomIn();
         // Zooming by 111 percent divides the width by 1.11, so 10 becomes about 9.009. Only the
         // width is checked, not where the window ends up.
         EXPECT_NEAR(t.x().max() - t.x().min(), 10 * 100.0 / 111, 1e-9);
       }},
      {"SetAxisRanges (100, 500, 0, 0) moves X, re-scales Y and leaves the fixed-Y flag clear",
       [](TraceFrame& t) {
         t.show({0});
         // A Y range of 0 .. 5 fits none of the data, so the expected 0 .. 1020 can only come from
         // a new scaling.
         t.y().setRange(0, 5);
         t.frame.SetAxisRanges(100, 500, 0, 0);
         EXPECT_EQ(t.x().min(), 100);
         EXPECT_EQ(t.x().max(), 500);
         EXPECT_EQ(t.y().min(), 0);  // scan 500 (900) is inside the window
         // The span of dye 0 is 900 - 100 = 800. An eighth of it goes below, 100 - 100 = 0, and 30
         // of the 200 plot pixels' worth goes above, 900 + 800 * 30 / 200 = 1020.
         EXPECT_EQ(t.y().max(), 1020);
         EXPECT_FALSE(t.frame.HasFixedYRange());
       }},
      {"SetAxisRanges (100, 500, 0, 2000) fixes Y at 0 .. 2000, later Y 0, 0 keep it",
       [](TraceFrame& t) {
         t.show({0});
         t.frame.SetAxisRanges(100, 500, 0, 2000);
         EXPECT_TRUE(t.frame.HasFixedYRange());
         EXPECT_EQ(t.frame.GetFixedYMin(), 0);
         EXPECT_EQ(t.frame.GetFixedYMax(), 2000);
         // A Y pair of 0, 0 means "no Y given". It does not cancel a range fixed earlier, so X
         // moves to 200 .. 600 while Y stays at 0 .. 2000.
         t.frame.SetAxisRanges(200, 600, 0, 0);
         EXPECT_EQ(t.x().min(), 200);
         EXPECT_EQ(t.y().min(), 0);
         EXPECT_EQ(t.y().max(), 2000);
       }},
      {"without auto-Y a scroll makes the next AutoScaleY leave Y alone, the one after scales",
       [](TraceFrame& t) {
         t.show({0});
         t.frame.SetAutoY(false);
         t.x().setRange(0, 999);
         t.y().setRange(0, 5);
         // 56 of 560 pixels move the window by 99.9.
         scrollBy(t, 56);  // X -99.9 .. 899.1: scan 500 still in view
         EXPECT_TRUE(t.frame.IsSkipAutoScale());
         // The first call uses up the skip flag that the scroll has set and leaves Y at 5. Only
         // the second call scales, so a caller that counts on a new range right after a scroll
         // would still see the old one.
         t.frame.AutoScaleY();
         EXPECT_EQ(t.y().max(), 5);
         t.frame.AutoScaleY();
         EXPECT_EQ(t.y().min(), 0);
         EXPECT_EQ(t.y().max(), 1140);  // without auto-Y the head room is a fifth of the span
       }},
      {"with auto-Y a scroll re-scales Y at once",
       [](TraceFrame& t) {
         t.show({0});
         t.x().setRange(0, 999);
         t.y().setRange(0, 5);
         scrollBy(t, 56);
         EXPECT_EQ(t.y().max(), 1020);
       }},
      {"GetDataYRange: 100 .. 900 in 200 pixels with auto-Y gives 0 .. 1020",
       [](TraceFrame& t) {
         t.show({0});
         t.x().setRange(0, 999);
         // The expected 1020 depends on this height, since the head room is counted in pixels, so
         // another layout stops the row here.
         ASSERT_EQ(t.frame.Chart.geometry().plot.height(), 200);
         // Starting at -1 shows that the call really writes both results, as neither expected
         // value is negative.
         int min = -1, max = -1;
         EXPECT_TRUE(t.frame.GetDataYRange(min, max));
         EXPECT_EQ(min, 0);
         EXPECT_EQ(max, 1020);
       }},
      {"GetDataYRange asked again follows the window, the plot height, the shown dyes and the points",
       [](TraceFrame& t) {
         struct Step {
           const char* what;
           std::function<void(TraceFrame&)> change;
           int min, max;
         };
         // The steps run on one frame in this order and each builds on the state before it. The
         // height of 400 pixels set by the fifth step therefore holds for the dye 3 steps too. It
         // halves the head room to 800 * 30 / 400 = 60, hence 960. Flat data has no span and gets
         // no room at all, hence 100, 100 and 103, 103.
         const Step steps[] = {
             {"the whole trace", [](TraceFrame& f) { f.x().setRange(0, 999); }, 0, 1020},
             {"asked again", [](TraceFrame&) {}, 0, 1020},
             {"a window without scan 500", [](TraceFrame& f) { f.x().setRange(600, 999); }, 100, 100},
             {"the whole trace again", [](TraceFrame& f) { f.x().setRange(0, 999); }, 0, 1020},
             {"a plot twice as high", [](TraceFrame& f) { f.frame.Chart.setSize(623, 425); }, 0, 960},
             {"dye 3 alone", [](TraceFrame& f) { f.show({3}); }, 103, 103},
             {"dye 3 reloaded with 403 at scan 10",
              [](TraceFrame& f) {
                // Dye 3 now runs from 103 to 403, a span of 300. The floor is 103 - 300 / 8 = 66
                // and the top 403 + 300 * 30 / 400 = 425, both shares cut to whole numbers.
                f.data.At(3, 10) = 403;
                // Without this call the dye would still count as loaded and the next show would
                // keep the old points.
                f.frame.UpdateAxes();
                f.show({3});
                f.x().setRange(0, 999);
              },
              66, 425},
         };
         t.show({0});
         for (const Step& s : steps) {
           SCOPED_TRACE(s.what);
           s.change(t);
           int min = -1, max = -1;
           ASSERT_TRUE(t.frame.GetDataYRange(min, max));
           EXPECT_EQ(min, s.min);
           EXPECT_EQ(max, s.max);
         }
       }},
      {"no active series: GetDataYRange fails and the axis keeps its range",
       [](TraceFrame& t) {
         t.show({0});
         // Dye 0 is loaded first and then hidden, so points are present but no series is active.
         // The range must come from active series, not from loaded ones.
         t.show({});
         t.x().setRange(0, 999);
         t.y().setRange(3, 7);
         int min = -1, max = -1;
         EXPECT_FALSE(t.frame.GetDataYRange(min, max));
         t.frame.AutoScaleY();
         EXPECT_EQ(t.y().min(), 3);
         EXPECT_EQ(t.y().max(), 7);
       }},
      {"ApplyDyeVisibility without reload or load-on-show shows and hides but loads nothing",
       [](TraceFrame& t) {
         // The false turns reload off. Visibility and loading are separate: series 0 becomes
         // active with no points and its loaded flag stays clear.
         t.show({0, 2}, false);
         EXPECT_TRUE(t.frame.GetSeries(0)->active());
         EXPECT_FALSE(t.frame.GetSeries(1)->active());
         EXPECT_EQ(t.frame.GetSeries(0)->count(), 0);
         EXPECT_FALSE(t.frame.IsSeriesLoaded(0));
       }},
      {"reload loads the shown dyes only, once",
       [](TraceFrame& t) {
         t.show({1});
         EXPECT_EQ(t.frame.GetSeries(1)->count(), 1000);
         EXPECT_EQ(t.frame.GetSeries(1)->y(7), 101);
         EXPECT_EQ(t.frame.GetSeries(0)->count(), 0);
         // The source changes behind the series' back. The next show still gives 101, because a
         // loaded dye is not read again until its flag is cleared.
         t.data.At(1, 7) = 555;
         t.show({1});
         EXPECT_EQ(t.frame.GetSeries(1)->y(7), 101);
         t.frame.UpdateAxes();  // clears the loaded flags
         t.show({1});
         EXPECT_EQ(t.frame.GetSeries(1)->y(7), 555);
       }},
      {"a mouse move outside the axis ranges writes an empty read-out",
       [](TraceFrame& t) {
         t.x().setRange(0, 999);
         t.y().setRange(0, 1000);
         // Pixel 20 is left of the plot's edge at 51. The read-out is still raised once, with
         // empty text, so an old position does not stay on display.
         t.frame.Chart.mouseMove(0, 20, 100);
         EXPECT_EQ(t.frame.readouts, 1);
         EXPECT_EQ(t.frame.readout, "");
       }},
      {"the read-out at X 153.27 and Y 812.9 with one decimal is 153.3/812",
       [](TraceFrame& t) {
         t.x().setRange(153.27, 300);
         t.y().setRange(812.9, 2000);
         // (51, 204) is the lower left corner of the plot, where the position equals both axis
         // minimums. X is rounded to one decimal, 153.27 to 153.3, while Y is cut to a whole
         // number, 812.9 to 812. The getters keep the unrounded values.
         t.frame.Chart.mouseMove(0, 51, 204);
         EXPECT_EQ(t.frame.readout, "153.3/812");
         EXPECT_EQ(t.frame.GetMouseX(), 153.27f);
         EXPECT_EQ(t.frame.GetMouseY(), 812.9f);
       }},
      {"SetDataItem (null) fails and changes nothing",
       [](TraceFrame& t) {
         EXPECT_FALSE(t.frame.SetDataItem(nullptr));
         EXPECT_EQ(t.frame.GetDataItem(), &t.data);
         EXPECT_EQ(t.frame.GetSeriesCount(), 5);
       }},
      {"ZoomOut with X below 0 and all data in view does nothing",
       [](TraceFrame& t) {
         t.show({0});
         // All 1000 points lie inside -10 .. 2000 and the minimum is already below 0, so there is
         // nothing more to bring into view.
         t.x().setRange(-10, 2000);
         t.frame.ZoomOut();
         EXPECT_EQ(t.x().min(), -10);
         EXPECT_EQ(t.x().max(), 2000);
       }},
      {"ZoomOut otherwise widens by 90 percent and keeps a fixed Y range",
       [](TraceFrame& t) {
         t.show({0});
         t.frame.SetAxisRanges(100, 200, 0, 3000);
         t.frame.ZoomOut();
         // Zooming by 90 percent divides the width by 0.9, so 100 becomes about 111.1.
         EXPECT_NEAR(t.x().max() - t.x().min(), 100 * 100.0 / 90, 1e-9);
         EXPECT_EQ(t.y().max(), 3000);
       }},
      {"undo zoom without a sender returns to the fixed X range and tells nobody",
       [](TraceFrame& t) {
         // The flag has to come before the limits, because limits set without it are ignored, as
         // the next row shows.
         t.frame.SetFixedXRange(true);
         t.frame.SetFixedXLimits(50, 250);
         t.x().setRange(60, 70);
         t.frame.ChartUndoZoom(nullptr);
         EXPECT_EQ(t.x().min(), 50);
         EXPECT_EQ(t.x().max(), 250);
       }},
      {"SetFixedXLimits needs the fixed-X flag",
       [](TraceFrame& t) {
         t.x().setRange(1, 2);
         t.frame.SetFixedXLimits(50, 250);
         EXPECT_EQ(t.x().max(), 2);
         EXPECT_EQ(t.frame.GetFixedXMax(), 0);
       }},
      {"a press marks the point for IsNearMarkedPoint until the release",
       [](TraceFrame& t) {
         t.frame.Chart.mousePress(ui::MouseButton::Left, 0, 100, 100);
         // Two pixels away on both axes still counts as near, three pixels on one axis does not.
         // After the release even the marked pixel itself no longer matches.
         EXPECT_TRUE(t.frame.IsNearMarkedPoint(102, 98));
         EXPECT_FALSE(t.frame.IsNearMarkedPoint(103, 100));
         t.frame.Chart.mouseRelease(ui::MouseButton::Left, 0, 100, 100);
         EXPECT_FALSE(t.frame.IsNearMarkedPoint(100, 100));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TraceFrame t;
    row.check(t);
  }
}

TEST(TParentChartFrame, TheAutoScaleIsQueuedByTheFirstDrawingAndRunsOnce) {
  // The fake queue holds posted work until drain, which returns how many jobs it ran. That lets
  // the test look at the frame between the drawing and the queued scaling.
  ui::testing::FakePost post;
  ui::Services s;
  s.post = &post;
  ui::ScopedServices scope(s);
  TraceFrame t;
  ClChartController controller;
  t.x().setRange(0, 999);
  // Adding the chart only marks the auto scale as pending. Nothing is queued before the first
  // drawing.
  controller.AddChart(&t.frame);
  ASSERT_TRUE(t.frame.IsAutoScalePending());
  t.show({0});
  t.y().setRange(0, 5);  // as if the user had zoomed in between
  t.frame.Chart.prepare();
  t.frame.Chart.notifyDrawn();
  EXPECT_EQ(t.y().max(), 5);  // not inside the drawing
  // Exactly one job was waiting. Running it clears the pending flag and replaces the 0 .. 5 range,
  // and the second drawing below finds nothing left to queue.
  EXPECT_EQ(post.drain(), 1);
  EXPECT_FALSE(t.frame.IsAutoScalePending());
  EXPECT_EQ(t.y().max(), 1020);
  t.frame.Chart.prepare();
  t.frame.Chart.notifyDrawn();
  EXPECT_EQ(post.drain(), 0);
  controller.RemoveChart(&t.frame);
}

TEST(TParentChartFrame, TheCrossIsAnOverlayOfDottedGreyLinesWithTheReadOut) {
  TraceFrame t;
  t.x().setRange(0, 560);
  t.y().setRange(0, 1000);
  t.frame.SetCursorCross(true);
  // (331, 104) is the centre of the plot, so the ranges of 560 and 1000 read 280.0 and 500. The
  // text stands 2 pixels right of the cross and 15 above it.
  t.frame.Chart.mouseMove(0, 331, 104);
  EXPECT_EQ(t.frame.GetCrossPos(), (ui::IPoint{331, 104}));
  const std::string d = ui::describe(t.frame.Chart.overlay());
  EXPECT_NE(d.find("pen #808080 w1 dot\nline (331,4)-(331,204)\nline (51,104)-(611,104)"), std::string::npos) << d;
  EXPECT_NE(d.find("text (333,89) \"280.0/500\""), std::string::npos) << d;
  t.frame.Chart.mouseMove(0, 40, 104);  // left of the plot: the cross stays where it was
  EXPECT_EQ(t.frame.GetCrossPos(), (ui::IPoint{331, 104}));
  // A y of -1 leaves out the horizontal line and the text, so only the vertical line remains.
  t.frame.DrawCursorAt({200, -1});
  EXPECT_EQ(ui::describe(t.frame.Chart.overlay()), "pen #808080 w1 dot\nline (200,4)-(200,204)\n");
}

TEST(TParentChartFrame, ControllerLoadsAndClearsTheDyesOfChartsEnteringAndLeavingTheWindow) {
  TraceFrame t;
  ClChartController controller;
  controller.AddChart(&t.frame);
  EXPECT_EQ(t.frame.GetSeries(0)->count(), 0);  // the first chart is not loaded on show
  controller.ReloadChart(&t.frame);
  for (int d = 0; d < 5; ++d) EXPECT_EQ(t.frame.GetSeries(d)->count(), 1000) << d;
  EXPECT_EQ(t.frame.GetSeries(2)->color(), ui::Color::fromTColor(0x000000));  // yellow drawn black
  // A TColor holds blue in its high byte and red in its low one, so 0x0080FF is orange.
  EXPECT_EQ(t.frame.GetSeries(4)->color(), ui::Color::fromTColor(0x0080FF));
  controller.ClearChart(&t.frame);
  EXPECT_EQ(t.frame.GetSeries(0)->count(), 0);
  EXPECT_FALSE(t.frame.GetSeries(0)->active());
  EXPECT_FALSE(t.frame.IsLoadOnShow());
  // The points' memory goes too; the series keeps its look for the next load.
  EXPECT_EQ(t.frame.GetSeries(0)->points().capacity(), 0u);
  EXPECT_EQ(t.frame.GetSeries(2)->color(), ui::Color::fromTColor(0x000000));
  controller.ReloadChart(&t.frame);
  EXPECT_EQ(t.frame.GetSeries(0)->count(), 1000);
  EXPECT_EQ(t.frame.GetSeries(4)->color(), ui::Color::fromTColor(0x0080FF));
  controller.RemoveChart(&t.frame);
}

}  // namespace
