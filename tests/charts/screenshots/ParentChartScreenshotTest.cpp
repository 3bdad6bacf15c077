// ParentChartScreenshotTest.cpp: the five raw traces of the Identifiler ladder in a parent chart
// frame, full and zoomed, on screen and through renderChart, for review.
#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <QPainter>

#include "charts/ClChartController.h"
#include "charts/TParentChartFrame.h"
#include "model/ClSample.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/chart_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Puts one ladder run into a chart frame under a controller and shoots it twice, before and after
// a zoom made with mouse calls on the chart. Each shot writes the widget as shown and the same
// chart drawn by renderChart, at this one size, so that the two pictures can be laid side by side.
constexpr int kWidth = 1200, kHeight = 400;

// Members are destroyed in reverse order, so the frame, which points into the sample's raw data,
// goes before the sample does.
struct LadderChart {
  ClSample sample;
  ClChartController controller;
  TParentChartFrame frame;

  LadderChart() {
    // A constructor cannot use gtest's fatal assertions, so a failed load is only recorded here
    // and the test's own ASSERT lines stop it.
    EXPECT_TRUE(sample.LoadFromFile(testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa")));
    frame.resize(kWidth, kHeight);
    frame.show();
    frame.layout()->activate();
    frame.SetDataItem(&sample.RawData.Data);
    // Columns count from 0, so 13450 scans give the range 0 to 13449.
    frame.Chart.bottomAxis().setRange(0, sample.RawData.Data.GetColCount() - 1);
    controller.AddChart(&frame);
    controller.ReloadChart(&frame);
  }
  ~LadderChart() { controller.RemoveChart(&frame); }

  // The chart as it stands, on screen and rendered, both checked and written.
  void shoot(const std::string& name) {
    frame.AutoScaleY();
    frame.ChartControl()->view()->replotNow();
    const std::string onScreen = ui::testing::shot(frame, "charts/" + name, kWidth, kHeight);
    EXPECT_TRUE(ui::testing::isNonBlankPng(onScreen)) << onScreen;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is written.
      QPainter p(&image);
      ui::renderChart(frame.Chart, p, QRect(0, 0, kWidth, kHeight));
    }
    const std::string rendered = ui::testing::shotImage(image, "charts/" + name + "_rendered");
    EXPECT_TRUE(ui::testing::isNonBlankPng(rendered)) << rendered;
  }
};

TEST(ParentChartScreenshot, IdentifilerLadderRawTracesFullAndZoomed) {
  LadderChart chart;
  ASSERT_EQ(chart.sample.GetDyeCount(), 5);
  ASSERT_EQ(chart.sample.RawData.Data.GetColCount(), 13450);
  for (int d = 0; d < 5; ++d) ASSERT_EQ(chart.frame.GetSeries(d)->count(), 13450) << d;
  chart.shoot("parent_chart_ladder_full");

  // A box over scans 3000 .. 4500 with the zoom gesture.
  ui::Chart& c = chart.frame.Chart;
  // Both ends are turned into pixels before the gesture, because the zoom changes the mapping.
  const int x1 = int(c.toPixel(ui::AxisId::Bottom, 3000)), x2 = int(c.toPixel(ui::AxisId::Bottom, 4500));
  const ui::IRect plot = c.geometry().plot;
  c.mousePress(ui::MouseButton::Left, 0, x1, plot.top + 5);
  c.mouseRelease(ui::MouseButton::Left, 0, x2, plot.bottom - 5);
  // The full range puts 13449 scans on fewer than 1200 pixels, so a pixel spans more than 11 scans
  // and cutting to whole pixels can shift an end by about that much; 15 allows for it.
  EXPECT_NEAR(c.bottomAxis().min(), 3000, 15);
  EXPECT_NEAR(c.bottomAxis().max(), 4500, 15);
  chart.shoot("parent_chart_ladder_zoomed");
}

}  // namespace
