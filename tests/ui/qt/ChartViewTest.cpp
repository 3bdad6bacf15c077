// ChartViewTest.cpp: the QCustomPlot view mirrors its chart, hands mouse input to the chart's
// gestures and wheel events to the scroll area; the host builds the view lazily; rendering lays
// the chart out at the target's size.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <memory>

#include "ui/core/chart/chart.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_picture.h"

namespace ui {
namespace {

// Fills a sample chart and uses it to check the view that mirrors a chart in a QCustomPlot, the
// host that creates and drops that view, and the rendering to images and pictures. Changes are
// made on the chart, and the plot shows them after a replot. Tests either force that replot with
// replotNow or deliver the posted events and count what was drawn. The sample has three series but
// gives two graphs, and its inverted left axis and fixed ranges make the mirrored values easy to
// tell apart.
void fillChart(Chart& chart) {
  chart.leftAxis().setLabelsSize(35);
  ChartSeries& a = chart.addSeries(SeriesKind::FastLine);
  for (int i = 0; i < 100; ++i) a.add(i, (i * 37) % 500);
  chart.addSeries(SeriesKind::Line).add(3, 4);
  chart.addSeries(SeriesKind::Bars).add(10, 100);  // drawn by the chart, no graph
  chart.bottomAxis().setRange(10, 80);
  chart.leftAxis().setRange(-20, 600);
  chart.leftAxis().setInverted(true);
}

TEST(ChartView, ShowsTheModelsRangesAndPlotRectangleAfterAReplot) {
  Chart chart;
  fillChart(chart);
  ChartView view(chart);
  chart.setSize(400, 300);
  // Draws at once, so the checks below need no event loop and no visible window.
  view.replotNow();
  EXPECT_EQ(view.shownViewport(), QRect(0, 0, 400, 300));
  EXPECT_EQ(view.shownPlotRect(), toQRect(chart.geometry().plot));
  ChartView::ShownAxis bottom = view.shownAxis(AxisId::Bottom), left = view.shownAxis(AxisId::Left);
  EXPECT_EQ(bottom.min, 10);
  EXPECT_EQ(bottom.max, 80);
  EXPECT_EQ(left.min, -20);
  EXPECT_EQ(left.max, 600);
  // Inversion is a flag of its own: min and max above stay -20 and 600 and are not swapped.
  EXPECT_TRUE(left.reversed);
  EXPECT_FALSE(view.shownAxis(AxisId::Top).visible);
  EXPECT_EQ(view.shownGraphCount(), 2);
  EXPECT_EQ(view.plot()->graph(0)->dataCount(), 100);
  // QCustomPlot's own dragging and zooming stay off, or they would move the axes alongside the
  // chart's gestures.
  EXPECT_EQ(view.plot()->interactions(), QCP::Interactions());
  // Without tracking, Qt reports moves only while a button is held.
  EXPECT_TRUE(view.plot()->hasMouseTracking());
  EXPECT_EQ(view.plot()->focusPolicy(), Qt::ClickFocus);

  chart.bottomAxis().setRange(30, 40);
  chart.series(0).setActive(false);
  chart.setSize(500, 200);
  view.replotNow();
  EXPECT_EQ(view.shownAxis(AxisId::Bottom).min, 30);
  EXPECT_EQ(view.shownViewport(), QRect(0, 0, 500, 200));
  EXPECT_EQ(view.shownPlotRect(), toQRect(chart.geometry().plot));
  // An inactive series keeps its graph, which is merely made invisible, so the graph index still
  // fits.
  EXPECT_FALSE(view.plot()->graph(0)->visible());
}

TEST(ChartView, TickLabelsAreCLocaleWithAtMostThreeDecimals) {
  Chart chart;
  chart.setSize(400, 300);
  chart.bottomAxis().setRange(0, 2);
  chart.bottomAxis().setIncrement(0.5);
  ChartView view(chart);
  view.replotNow();
  QVector<double> ticks;
  QVector<QString> labels;
  // A German locale would write 0,5. It is passed in on purpose, to show that the ticker keeps the
  // decimal point whatever locale it is given.
  view.plot()->xAxis->ticker()->generate(QCPRange(0, 2), QLocale(QLocale::German), 'g', 6, ticks, nullptr, &labels);
  EXPECT_EQ(labels, (QVector<QString>{"0", "0.5", "1", "1.5", "2"}));
  chart.leftAxis().setRange(0, 5e6);
  // A step of 411522.333...: the first tick after 0 has to be cut to three decimals, while the
  // third lands on 1234567 and shows none.
  chart.leftAxis().setIncrement(1234567.0 / 3);
  view.replotNow();
  view.plot()->yAxis->ticker()->generate(QCPRange(0, 5e6), QLocale(QLocale::German), 'g', 6, ticks, nullptr, &labels);
  // Guards the index 3 below.
  ASSERT_GE(labels.size(), 4);
  EXPECT_EQ(labels[3], "1234567");
  EXPECT_EQ(labels[1], "411522.333");
}

TEST(ChartView, MouseInputDrivesTheChartsGestures) {
  Chart chart;
  fillChart(chart);
  ChartView view(chart);
  chart.setSize(400, 300);
  view.replotNow();
  int zooms = 0;
  chart.onUserZoom = [&] { ++zooms; };
  const IRect plot = chart.geometry().plot;
  const QPointF from(plot.left + 20, plot.top + 20), to(plot.left + 120, plot.top + 90);
  // Read before the drag, because the zoom changes the axis range and with it the value under each
  // pixel.
  const double boxStart = chart.toValue(AxisId::Bottom, from.x()), boxEnd = chart.toValue(AxisId::Bottom, to.x());
  QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // No button changes during a move, so the button is NoButton while the held buttons still
  // contain the left one.
  QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.plot(), &press);
  QApplication::sendEvent(view.plot(), &move);
  // The band exists only between press and release, so it is checked while the drag is still under
  // way.
  EXPECT_FALSE(chart.zoomBand().empty());
  QApplication::sendEvent(view.plot(), &release);
  EXPECT_EQ(zooms, 1);
  EXPECT_NEAR(chart.bottomAxis().min(), boxStart, 1e-9);
  EXPECT_NEAR(chart.bottomAxis().max(), boxEnd, 1e-9);
}

TEST(ChartView, AWheelEventOverTheChartScrollsTheEnclosingScrollArea) {
  QScrollArea area;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  Chart chart;
  fillChart(chart);
  auto* host = new ChartHost(chart);
  // Far taller than the 300 pixels of the area, so there is something to scroll.
  host->setMinimumHeight(1500);
  layout->addWidget(host);
  area.setWidget(content);
  area.setWidgetResizable(true);
  area.resize(400, 300);
  area.show();
  ASSERT_NE(host->view(), nullptr);
  ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(area.verticalScrollBar()->value(), 0);
  QWidget* plot = host->view()->plot();
  const QPointF at(50, 50);
  QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // Only a wheel event from the window system travels up to the parents.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // notify keeps the spontaneous mark set above; sendEvent would clear it and the event would stop
  // at the plot.
  QApplication::instance()->notify(plot, &wheel);
  EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

TEST(ChartHost, BuildsItsViewWhenShownAndPaintsTheBackWallWithout) {
  Chart chart;
  fillChart(chart);
  ChartHost host(chart);
  host.resize(300, 200);
  // Having a size is not enough; the view comes with the first show.
  EXPECT_EQ(host.view(), nullptr);
  host.show();
  ASSERT_NE(host.view(), nullptr);
  EXPECT_EQ(chart.size(), (ISize{300, 200}));
  // The view registers itself as the chart's listener, which is how it hears of changes.
  EXPECT_EQ(chart.listener(), host.view());
  host.resize(320, 180);
  EXPECT_EQ(chart.size(), (ISize{320, 180}));
  // No replot is forced here: resizing a shown host brings the view up to date by itself.
  EXPECT_EQ(host.view()->shownViewport(), QRect(0, 0, 320, 180));
  host.hide();
  host.dropView();
  EXPECT_EQ(host.view(), nullptr);
  EXPECT_EQ(chart.listener(), nullptr);
  EXPECT_EQ(chart.seriesCount(), 3);  // the model stays
  // grab paints the host even while it is hidden. With no view left, the pixels near the middle
  // and the corner come from the host's own painting.
  const QImage wall = host.grab().toImage();
  EXPECT_EQ(wall.pixelColor(150, 90), QColor(Qt::white));
  EXPECT_EQ(wall.pixelColor(5, 5), QColor(Qt::white));
}

// Preparations of the chart (its drawing hooks run in each) and replots of the shown plot.
TEST(ChartHost, AShownViewDrawsOnceAndAgainForEveryChangeOrResize) {
  Chart chart;
  fillChart(chart);
  int prepared = 0;
  chart.onAfterDraw = [&](ChartDrawContext&) { ++prepared; };
  QWidget window;
  window.resize(400, 300);
  auto* host = new ChartHost(chart, &window);
  host->setGeometry(0, 0, 300, 200);
  window.show();
  ASSERT_NE(host->view(), nullptr);
  int replots = 0;
  // Connected after the show, so the first drawing is counted by prepared but not by replots.
  QObject::connect(host->view()->plot(), &QCustomPlot::afterReplot, [&] { ++replots; });
  // Delivers whatever the show has queued; a needless second drawing would turn up in the counts
  // below.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(replots, 0);  // the first show's drawing stands

  chart.bottomAxis().setRange(20, 60);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(prepared, 2);
  EXPECT_EQ(replots, 1);
  EXPECT_EQ(host->view()->shownAxis(AxisId::Bottom).min, 20);

  host->resize(320, 180);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(replots, 2);
  EXPECT_EQ(host->view()->shownViewport(), QRect(0, 0, 320, 180));

  // Hidden, changed and shown again: the change is drawn.
  host->hide();
  // Changed while nothing is visible, so the new range has to be picked up when the host is shown
  // again.
  chart.leftAxis().setRange(0, 300);
  host->show();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(host->view()->shownAxis(AxisId::Left).max, 300);
}

// A report keeps one view for its chart and draws it state after state.
TEST(ChartRender, AKeptViewDrawsEveryStateOfItsChartAsAFreshViewDoes) {
  Chart chart;
  fillChart(chart);
  chart.setSize(300, 200);
  ChartView kept(chart);
  // With the listener removed, the kept view is told of no change and has to take each state from
  // the chart when it draws.
  chart.setListener(nullptr);
  // Plays a picture onto a white image of fixed size, so that two pictures can be compared pixel
  // by pixel.
  const auto image = [](const std::shared_ptr<QtPicture>& picture) {
    QImage out(300, 200, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    picture->play(painter);
    return out;
  };
  // Steps build on one another: each change acts on the chart as the previous step left it.
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"as filled", [] {}},
      {"new points",
       [&] {
         // Again 100 points with the same x values, so a view that compared only the number of
         // points would keep the old curve.
         chart.series(0).clear();
         for (int i = 0; i < 100; ++i) chart.series(0).add(i, (i * 53) % 400);
       }},
      {"a series hidden", [&] { chart.series(0).setActive(false); }},
      {"another range", [&] { chart.bottomAxis().setRange(0, 50); }},
      {"a series added", [&] {
         ChartSeries& s = chart.addSeries(SeriesKind::FastLine);
         s.setColor(Color{0, 0, 255});
         for (int i = 0; i < 50; ++i) s.add(i, 300 - i * 4);
       }},
      {"a series removed", [&] { chart.removeSeries(chart.series(chart.seriesCount() - 1)); }},
  };
  QImage before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const QImage fromKept = image(toPicture(kept, 300, 200));
    EXPECT_EQ(chart.listener(), nullptr);
    EXPECT_EQ(fromKept, image(toPicture(chart, 300, 200)));
    // Shows that the step really altered the drawing, or the comparison above would prove little.
    // The first step passes against a null image.
    EXPECT_NE(fromKept, before);
    before = fromKept;
  }
}

TEST(ChartRender, LaysTheChartOutAtTheTargetSizeAndPutsItsOwnSizeBack) {
  Chart chart;
  fillChart(chart);
  chart.setSize(300, 200);
  int resizes = 0;
  // Set after setSize, so any call counted comes from the rendering below.
  chart.onResize = [&] { ++resizes; };
  std::vector<ISize> hookSizes;
  chart.onAfterDraw = [&](ChartDrawContext& ctx) { hookSizes.push_back(ctx.geometry.size); };

  const QImage image = toImage(chart, 1200, 400);
  EXPECT_EQ(image.size(), QSize(1200, 400));
  // Laid out at 600 by 200 and drawn at scale 2, which gives 1200 by 400 pixels.
  const QImage doubled = toImage(chart, 600, 200, 2.0);
  EXPECT_EQ(doubled.size(), QSize(1200, 400));
  std::shared_ptr<const Picture> picture;
  CopyChartToPicture(chart, picture);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), (ISize{300, 200}));
  QImage target(800, 500, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    QPainter p(&target);
    // The rectangle of 600 by 400 at scale 2 leaves a layout of 300 by 200, the last size the hook
    // records.
    renderChart(chart, p, QRect(100, 50, 600, 400), {2.0, true});
  }
  // One entry for each of the four renderings, in order; the copied picture takes the chart's own
  // size.
  EXPECT_EQ(hookSizes, (std::vector<ISize>{{1200, 400}, {600, 200}, {300, 200}, {300, 200}}));
  EXPECT_EQ(chart.size(), (ISize{300, 200}));
  // Neither the temporary size nor the return to the old one is reported as a resize.
  EXPECT_EQ(resizes, 0);
  EXPECT_EQ(chart.listener(), nullptr);  // the temporary view is gone
  // Something was drawn inside the target rectangle and nothing outside it.
  bool inside = false;
  // Stops at the first pixel that is not white.
  for (int y = 50; y < 450 && !inside; ++y)
    for (int x = 100; x < 700 && !inside; ++x) inside = target.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(inside);
  EXPECT_EQ(target.pixelColor(50, 20), QColor(Qt::white));
  EXPECT_EQ(target.pixelColor(750, 480), QColor(Qt::white));
}

TEST(ChartRender, TheOverlayStaysOffTheRenderedImage) {
  Chart chart;
  chart.setSize(200, 100);
  chart.setMargin(Side::Left, 0, MarginUnit::Pixels);
  DisplayList cross;
  cross.setBrush(Color{255, 0, 0});
  // Covers the whole chart in red, so the pixel tested in the middle would be red if the overlay
  // were rendered.
  cross.fillRect({0, 0, 200, 100});
  chart.setOverlay(cross);
  const QImage image = toImage(chart, 200, 100);
  EXPECT_NE(image.pixelColor(100, 50), QColor(Qt::red));
}

}  // namespace
}  // namespace ui
