// SampleChartScreenshotTest.cpp: a page of four raw Identifiler sample charts in the chart
// container with their title bars, and the off-scale run with its saturation marks, zoomed on
// them, for review.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

#include "charts/SampleStackFixture.h"
#include "charts/ClChartController.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TToolBarFrame.h"
#include "charts/headless/ChartViewRequests.h"
#include "processing/records/St_DataProcOptions.h"
#include "ui/core/display_list.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Lets queued layout and replots run, then replots every view now.
void settle(QWidget& widget) {
  // Posted events go first, so that the views are drawn at the size their layout gives them.
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : widget.findChildren<ui::ChartView*>()) view->replotNow();
}

TEST(SampleChartScreenshot, PageOfFourRawSampleCharts) {
  chartstest::StackSettings settings(4);
  SetViewRequest(En_ViewRequest::FirstPage);
  SetViewRequest(En_ViewRequest::FollowSelection);
  auto plate = chartstest::IdentifilerPlate(11);
  ASSERT_EQ(plate.size(), 11u);
  std::vector<std::unique_ptr<ClSample>> four;
  // Moves four runs out of the plate and leaves null pointers at their places, so the plate must
  // not be read at 1, 4, 5 or 9 afterwards. The vector is declared before the stack and so
  // outlives it.
  for (int i : {1, 4, 5, 9}) four.push_back(std::move(plate[size_t(i)]));
  chartstest::SampleStack stack;
  stack.SetChartNotifier(nullptr, nullptr);
  stack.resize(1200, 822);
  stack.show();
  auto items = chartstest::Items(four);
  ASSERT_EQ(stack.ShowItems(items), 4);
  stack.GetController()->SetXRange(1000, 8000, nullptr);
  stack.GetController()->SetActiveChart(stack.GetChartAt(1));
  settle(stack);
  // Checked after settling: each of the four charts must have a view by now, or the picture would
  // miss it.
  for (int i = 0; i < 4; ++i) ASSERT_NE(stack.GetChartAt(i)->ChartControl()->view(), nullptr) << i;
  const std::string path = ui::testing::shot(stack, "charts/sample_stack_four_raw", 1200, 822);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(SampleChartScreenshot, OffScaleRunWithItsSaturationMarks) {
  ClSample sample;
  ASSERT_TRUE(sample.LoadFromFile(chartstest::IdentifilerPath("artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa")));
  // The standard's dye is set before the run is processed, so that the processing finds it in
  // place.
  sample.SizingState.StandardDye = 4;
  sample.ProcessRawData(St_DataProcOptions{}, StageRaw);
  ClChartController controller;
  TSampleChartFrame frame(nullptr, StageRaw);
  frame.resize(1200, 420);
  frame.show();
  frame.SetDataItem(&sample);
  controller.AddChart(&frame);
  controller.ReloadChart(&frame);
  frame.ShowSaturationMarks();
  // The marks must have produced exactly one point before the picture is zoomed on them.
  ASSERT_EQ(frame.Series1->count(), 1);
  // Narrows the view to a stretch of 110 scans through the top axis; the Y scale is fitted after
  // that, so that it can follow the zoomed stretch instead of the whole run.
  frame.Chart.axis(ui::AxisId::Top).setRange(2880, 2990);
  frame.AutoScaleY();
  settle(frame);
  const std::string path = ui::testing::shot(frame, "charts/sample_chart_offscale_saturation", 1200, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  // The frame is declared after the controller and is destroyed first, so it is taken off the
  // controller while both are alive.
  controller.RemoveChart(&frame);
}

TEST(SampleChartScreenshot, ToolBarWithDrawnButtons) {
  ClChartController controller;
  TToolBarFrame bar(nullptr, &controller);
  const char* hints[] = {"Zoom In", "Zoom Out", "Set Axis"};
  // The glyphs share one horizontal line: the first adds a vertical one and becomes a plus, the
  // second stays a minus, and the third gets a green frame around it.
  for (int i = 0; i < 3; ++i) {
    ui::DisplayList glyph;
    glyph.setPen(ui::Color{0, 0, 128}, 2);
    glyph.line(3, 8, 13, 8);
    if (i == 0) glyph.line(8, 3, 8, 13);
    if (i == 2) {
      glyph.setPen(ui::Color{0, 128, 0});
      // Without the clear brush the rectangle would be filled and cover the line drawn before it.
      glyph.setBrush(ui::Color{}, ui::BrushStyle::Clear);
      glyph.rectangle({2, 2, 14, 14});
    }
    bar.ToolBar->addAction(bar.ImageList1.Icon(bar.ImageList1.AddDrawn(glyph)), hints[i]);
  }
  const std::string path = ui::testing::shot(bar, "charts/tool_bar_base", 200, 23);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

}  // namespace
