// ChartDrawingTest.cpp: prepare() with its hooks and margin requests, the lists the chart draws
// itself, the overlay, and the calls queued for after a paint.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/core/chart/chart.h"
#include "ui/core/text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"

namespace ui {
namespace {

// A 300 x 200 chart with pixel margins of 10 and no axis room: the plot is 10..290 x 10..190.
void plainChart(Chart& chart) {
  chart.setSize(300, 200);
  for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) chart.setMargin(s, 10, MarginUnit::Pixels);
  // Hidden axes take no room but keep their ranges, which the symbol test below uses to place its
  // points.
  chart.leftAxis().setVisible(false);
  chart.bottomAxis().setVisible(false);
}

// A margin the hook asks for takes effect through a new layout, after which the hook runs again to
// see it. The second run's request is stored too but starts no third run, so a hook that never
// settles cannot loop.
TEST(ChartPrepare, AHookAskingForAMarginRunsAtMostTwice) {
  struct Row {
    const char* name;
    std::function<double(int run)> request;  // margin asked for on each run; < 0: none
    int runs;
    double finalMargin;
  };
  const Row rows[] = {
      {"no request: one run", [](int) { return -1.0; }, 1, 10},
      {"the margin already in effect: one run", [](int) { return 10.0; }, 1, 10},
      {"a new margin once: two runs, the second sees it", [](int) { return 40.0; }, 2, 40},
      {"a different margin every run: still two runs", [](int run) { return 40.0 + run; }, 2, 41},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chart chart;
    plainChart(chart);
    int runs = 0;
    std::vector<int> seenBottoms;
    chart.onBeforeAxes = [&](ChartDrawContext& ctx) {
      seenBottoms.push_back(ctx.geometry.plot.bottom);
      // runs++ passes 0 on the first run, so the last row asks for 40 and then for 41.
      const double m = row.request(runs++);
      if (m >= 0) ctx.setMargin(Side::Bottom, m, MarginUnit::Pixels);
    };
    chart.prepare();
    EXPECT_EQ(runs, row.runs);
    EXPECT_EQ(chart.margin(Side::Bottom).value, row.finalMargin);
    if (row.runs == 2) {
      // The second run sees the first run's request: the bottom is at 160. In the last row the
      // margin ends at 41 although the hook last saw a plot made with 40.
      EXPECT_EQ(seenBottoms[1], 200 - 40);
    }
  }
}

TEST(ChartPrepare, HooksDrawIntoTheirOwnListsAtTheChartsSize) {
  Chart chart;
  plainChart(chart);
  std::vector<std::string> order;
  chart.onBeforeAxes = [&](ChartDrawContext& ctx) {
    order.push_back("axes");
    ctx.list.textOut(1, 2, "a");
  };
  chart.onBeforeSeries = [&](ChartDrawContext& ctx) {
    order.push_back("series");
    ctx.list.textOut(3, 4, "b");
  };
  chart.onAfterDraw = [&](ChartDrawContext& ctx) {
    order.push_back("after");
    EXPECT_EQ(ctx.geometry.size, (ISize{300, 200}));
    EXPECT_EQ(ctx.metrics.height(FontSpec{}, "x"), 13);
    ctx.list.textOut(5, 6, "c");
  };
  chart.prepare();
  EXPECT_EQ(order, (std::vector<std::string>{"axes", "series", "after"}));
  EXPECT_EQ(chart.beforeAxesList().texts().at(0).text, "a");
  EXPECT_EQ(chart.beforeSeriesList().texts().at(0).text, "b");
  EXPECT_EQ(chart.afterList().texts().at(0).text, "c");
  chart.prepare();  // lists are rebuilt, not appended to
  EXPECT_EQ(chart.afterList().texts().size(), 1u);
}

// Both scales are one unit a pixel, so a value x lands on pixel 10 + x and a value y on 190 - y.
// The expected fills follow from that.
TEST(ChartPrepare, SymbolSeriesAreDrawnByTheChartClippedToThePlot) {
  Chart chart;
  plainChart(chart);
  chart.bottomAxis().setRange(0, 280);  // one unit a pixel
  chart.leftAxis().setRange(0, 180);
  ChartSeries& bars = chart.addSeries(SeriesKind::Bars);
  bars.setBarWidthPercent(5);  // trunc(280 x 5 / 100) = 14 px
  bars.add(100, 50, Color{255, 0, 0});
  ChartSeries& thin = chart.addSeries(SeriesKind::Bars);
  thin.setBarWidthPercent(0);  // never narrower than one pixel
  thin.add(20, 10);
  ChartSeries& gantt = chart.addSeries(SeriesKind::Gantt);
  gantt.setPointer(PointerStyle::Rectangle, 6);
  gantt.addGantt(30, 40, 100, Color{0, 0, 255});
  ChartSeries& hidden = chart.addSeries(SeriesKind::Points);
  hidden.setPointer(PointerStyle::Triangle, 4);
  hidden.add(10, 10);
  hidden.setActive(false);
  chart.addSeries(SeriesKind::FastLine).add(5, 5);  // plotted by the view, not listed
  chart.prepare();
  const std::string d = describe(chart.symbolList());
  EXPECT_NE(d.find("clip (10,10)-(290,190)"), std::string::npos) << d;
  // The bar's centre is 10 + 100 = 110, and 14 pixels around it give 103..117. It stands on the
  // plot's bottom at 190 and rises to 190 - 50 = 140.
  EXPECT_NE(d.find("brush #FF0000 solid\nfill (103,140)-(117,190)"), std::string::npos) << d;
  EXPECT_NE(d.find("fill (30,180)-(31,190)"), std::string::npos) << d;
  // The bar from 30 to 40 covers pixels 40 to 50 with the end pixel included, so the fill stops at
  // 51. Its height of 6 is centred on 190 - 100 = 90.
  EXPECT_NE(d.find("brush #0000FF solid\nfill (40,87)-(51,93)"), std::string::npos) << d;
  // Only the inactive triangle series would add a polygon, so finding none shows that it was
  // skipped.
  EXPECT_EQ(d.find("polygon"), std::string::npos) << d;
  // The clip has to be lifted after the last series, or it would still hold for whatever is drawn
  // next.
  EXPECT_EQ(d.substr(d.size() - 7), "unclip\n");
}

TEST(ChartPrepare, TitleIsCentredInItsBand) {
  Chart chart;
  plainChart(chart);
  chart.setTitle("Blue");
  chart.setTitleVisible(true);
  chart.prepare();
  const auto texts = chart.titleList().texts();
  ASSERT_EQ(texts.size(), 1u);
  // Four characters of 6 pixels are 24 wide, so the title starts at 138.
  EXPECT_EQ(texts[0].at.x, 10 + (280 - 24) / 2);
  EXPECT_EQ(texts[0].at.y, 12);
  EXPECT_FALSE(texts[0].opaque);

  // Too wide for the band: cut at the end with "...", starting inside the band.
  chart.setTitle(std::string(60, 'x') + ".fsa");
  chart.prepare();
  const auto cut = chart.titleList().texts();
  ASSERT_EQ(cut.size(), 1u);
  // 46 characters take 276 of the band's 280 pixels; one more would need 282. The dots count
  // towards the 46, which leaves 43 characters of the title.
  EXPECT_EQ(cut[0].text, std::string(43, 'x') + "...");
  EXPECT_EQ(cut[0].at.x, 10 + (280 - 46 * 6) / 2);

  // Left-aligned (the calibration curves): 2 pixels into the band.
  chart.setTitle("Blue");
  chart.setTitleAlignment(TitleAlignment::Left);
  chart.prepare();
  ASSERT_EQ(chart.titleList().texts().size(), 1u);
  EXPECT_EQ(chart.titleList().texts()[0].at.x, 10 + 2);
}

struct CountingListener : ChartListener {
  int changes = 0, overlays = 0;
  void chartChanged() override { ++changes; }
  void overlayChanged() override { ++overlays; }
  void popupMenu(QMenu*, int, int) override {}
};

TEST(ChartPrepare, OverlayChangesRedrawTheOverlayOnlyAndPrepareNotifiesNothing) {
  Chart chart;
  plainChart(chart);
  CountingListener listener;
  chart.setListener(&listener);
  chart.onBeforeAxes = [](ChartDrawContext& ctx) { ctx.setMargin(Side::Top, 30, MarginUnit::Pixels); };
  chart.prepare();
  // The hook changed a margin inside prepare(), yet no notice went out. A notice from there could
  // ask for another paint each time the chart is prepared for one.
  EXPECT_EQ(listener.changes, 0);
  DisplayList cross;
  cross.line(1, 1, 5, 5);
  chart.setOverlay(cross);
  chart.clearOverlay();
  chart.clearOverlay();  // already clear
  EXPECT_EQ(listener.overlays, 2);
  EXPECT_EQ(listener.changes, 0);
  chart.bottomAxis().setRange(1, 2);
  chart.bottomAxis().setRange(1, 2);  // unchanged: no second notice
  EXPECT_EQ(listener.changes, 1);
}

TEST(ChartPrepare, ResizeIsReportedOnRealChangesOnly) {
  Chart chart;
  int resizes = 0;
  chart.onResize = [&] { ++resizes; };
  chart.setSize(100, 50);
  chart.setSize(100, 50);
  chart.setSize(101, 50);
  // The first size and the change of width alone count; the repeated size does not.
  EXPECT_EQ(resizes, 2);
}

TEST(ChartAfterDraw, QueuedCallsRunOnceAfterTheNextPaint) {
  testing::FakePost post;
  Services s;
  s.post = &post;
  ScopedServices scope(s);
  // Declared after the scope, so the chart is destroyed first, while the post service is still
  // installed.
  Chart chart;
  int runs = 0;
  chart.postAfterDraw([&] { ++runs; });
  EXPECT_EQ(post.drain(), 0);  // nothing before a paint
  chart.notifyDrawn();
  EXPECT_EQ(runs, 0);  // queued, not run inside the paint
  EXPECT_EQ(post.drain(), 1);
  EXPECT_EQ(runs, 1);
  chart.notifyDrawn();
  EXPECT_EQ(post.drain(), 0);  // once only
}

TEST(ChartAfterDraw, CallsOfADestroyedChartAreDropped) {
  testing::FakePost post;
  Services s;
  s.post = &post;
  ScopedServices scope(s);
  int runs = 0;
  {
    Chart chart;
    chart.postAfterDraw([&] { ++runs; });
    // The paint hands the call to the post queue before the chart dies, so the drop has to work
    // for calls already posted.
    chart.notifyDrawn();
  }
  post.drain();
  EXPECT_EQ(runs, 0);
}

TEST(ChartAfterDraw, WithoutAPostServiceTheyRunWhenThePaintIsReported) {
  // A service left installed by another test would queue the call and make the check below fail
  // for the wrong reason.
  ASSERT_EQ(services().post, nullptr);
  Chart chart;
  int runs = 0;
  chart.postAfterDraw([&] { ++runs; });
  chart.notifyDrawn();
  EXPECT_EQ(runs, 1);
}

TEST(ChartSeriesStorage, ALineFillTellsOnceAndReusedStorageHoldsOnlyTheNewPoints) {
  Chart chart;
  CountingListener listener;
  chart.setListener(&listener);
  // An odd length, so no storage left by other tests fits better.
  constexpr int n = 12345;
  // The old line is all sevens and the new one has none, so a leftover value would show.
  std::vector<float> first(n, 7.0f), ys(n, 2.0f);
  ys[1] = 3.0f;
  ChartSeries& old = chart.addSeries(SeriesKind::FastLine);
  old.assignLine(n, first.data(), [](int k) { return 10.0 + k; });
  // Kept for comparing addresses only: once the series is removed, neither this pointer nor old
  // may be read through.
  const SeriesPoint* storage = old.points().data();
  chart.removeSeries(old);

  ChartSeries& line = chart.addSeries(SeriesKind::FastLine);
  listener.changes = 0;
  const uint64_t revision = line.dataRevision();
  // x falls from 20000 to 7656, which puts the largest x at the first point, not the last.
  line.assignLine(n, ys.data(), [](int k) { return 20000.0 - k; });
  EXPECT_EQ(listener.changes, 1);
  // One step for the whole fill, not one for each of the 12345 points.
  EXPECT_EQ(line.dataRevision(), revision + 1);
  // The removed series' memory carries the new line, and nothing of the old one.
  EXPECT_EQ(line.points().data(), storage);
  ASSERT_EQ(line.count(), n);
  EXPECT_EQ(line.x(0), 20000.0);
  EXPECT_EQ(line.y(1), 3.0);
  EXPECT_EQ(line.x2(2), 19998.0);
  EXPECT_EQ(line.maxX(), 20000.0);
  EXPECT_EQ(line.colorAt(0), line.color());

  // Another series does not get storage that is in use.
  ChartSeries& other = chart.addSeries(SeriesKind::FastLine);
  // Asks for the very size that line holds, the best match if storage in use could be handed out.
  other.reserve(n);
  EXPECT_NE(other.points().data(), line.points().data());
}

}  // namespace
}  // namespace ui
