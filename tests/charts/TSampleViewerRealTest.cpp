// TSampleViewerRealTest.cpp: the real sample viewer of the navigator's "Raw Data" step after
// the 11 Identifiler runs were imported and run: the gel and the raw charts, charts opened from
// the tree, zoom spreading to every chart, a sized viewer on the same project, and a raw page
// that mixes runs of different lengths.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>

#include "RealViewerProject.h"
#include "SampleStackFixture.h"
#include "SampleViewerFixture.h"
#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TSampleToolBarFrame.h"
#include "model/ClSample.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

struct RealViewer {
  chartstest::StackSettings settings{4};
  chartstest::ViewFlags flags;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  chartstest::RealViewerProject p;
};

TEST(TSampleViewerReal, RawDataStepShowsTheGelAndTheChartsOpenedFromTheTree) {
  RealViewer r;
  ASSERT_TRUE(r.p.run);
  TSampleViewerFrame* viewer = r.p.frames.viewer;
  ASSERT_NE(viewer, nullptr);
  r.p.viewPanel.show();
  r.p.nav.SelectItem(r.p.nav.StepBranches[0], 0);
  ASSERT_EQ(viewer->HostPanel()->parentWidget(), &r.p.viewPanel) << "docked in the view panel";
  EXPECT_FALSE(viewer->QcPlot->isHidden());
  EXPECT_EQ(viewer->QcPlot->GetRowCount(), 11);
  const std::vector<ClSample*>& samples = r.p.nav.Project.Samples.GetVector();
  int longest = 0;
  for (ClSample* s : samples) longest = std::max(longest, s->RawData.Data.GetColCount());
  EXPECT_EQ(viewer->QcPlot->GetLongestLength(), longest);

  // Selecting sample nodes opens their raw charts, stacked in the order chosen.
  for (int i : {2, 5, 7}) r.p.nav.SelectItem(r.p.SampleItem(0, samples[size_t(i)]), 1);
  std::vector<ClSample*> open;
  viewer->GetChartSamples(open);
  ASSERT_GE(open.size(), 3u);
  for (int i : {2, 5, 7}) {
    SCOPED_TRACE(i);
    EXPECT_NE(std::find(open.begin(), open.end(), samples[size_t(i)]), open.end());
    EXPECT_TRUE(r.p.SampleItem(0, samples[size_t(i)])->Shown) << "the tree knows the chart is open";
  }
  auto* chart = static_cast<TSampleChartFrame*>(viewer->FindChartOf(samples[5]));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->GetDataKind(), 0);
  EXPECT_EQ(chart->GetSeriesCount(), 5);
  for (ClSample* s : open) EXPECT_TRUE(viewer->FindChartOf(s)->IsSeriesLoaded(0)) << s->GetFileName();

  // The gel paints 11 rows.
  viewer->QcPlot->Chart.setSize(1100, 200);
  viewer->QcPlot->Chart.prepare();
  EXPECT_FALSE(viewer->QcPlot->LastImage().image.isNull());
  EXPECT_EQ(viewer->QcPlot->LastImage().marks.size(), 11u) << "every row's start is marked";

  // Zoom In moves every chart; a box zoom on one chart too.
  ClChartController& controller = *viewer->GetController();
  viewer->GetToolBar()->tbZoomInClick();
  float min = 0, max = 0;
  controller.GetXRange(min, max);
  std::vector<TParentChartFrame*> charts;
  controller.GetCharts(charts);
  for (TParentChartFrame* c : charts) {
    const ui::ChartAxis& x = c->Chart.axis(c->HorizontalAxis());
    EXPECT_NEAR(x.min(), min, 0.01);
    EXPECT_NEAR(x.max(), max, 0.01);
  }
  chart->Chart.setSize(1100, 200);
  const ui::IRect plot = chart->Chart.geometry().plot;
  chart->Chart.mousePress(ui::MouseButton::Left, 0, plot.left + 100, plot.top + 10);
  chart->Chart.mouseMove(0, plot.left + 300, plot.top + 100);
  chart->Chart.mouseRelease(ui::MouseButton::Left, 0, plot.left + 300, plot.top + 100);
  const ui::ChartAxis& zoomed = chart->Chart.axis(ui::AxisId::Top);
  EXPECT_LT(zoomed.max() - zoomed.min(), max - min);
  for (TParentChartFrame* c : charts) {
    const ui::ChartAxis& x = c->Chart.axis(c->HorizontalAxis());
    EXPECT_NEAR(x.min(), zoomed.min(), 0.01);
    EXPECT_NEAR(x.max(), zoomed.max(), 0.01);
  }
}

TEST(TSampleViewerReal, ASizedViewerShowsTheStandardInOrangeOnABasePairAxis) {
  RealViewer r;
  ASSERT_TRUE(r.p.run);
  TSampleViewerFrame sized(nullptr, 2, &r.p.nav.Project.Samples);
  sized.SetChartNotifier(nullptr, nullptr);
  sized.resize(1200, 860);
  sized.UpdateQcPlot();
  ClSample* sample = r.p.Sample("Positive_Control.fsa");
  ASSERT_NE(sample, nullptr);
  ASSERT_GT(sample->SizingPoints.size(), 10u);
  auto* chart = static_cast<TSampleChartFrame*>(sized.OpenChart(static_cast<void*>(sample), true));
  ASSERT_NE(chart, nullptr);
  EXPECT_DOUBLE_EQ(chart->PositionToX(3500), 350.0) << "tenths of a base pair";
  sized.GetController()->ReloadChart(chart);
  ui::ChartSeries* orange = chart->GetSeries(4);
  ASSERT_NE(orange, nullptr);
  ASSERT_GT(orange->count(), 5000);
  EXPECT_NEAR(orange->maxX(), (orange->count() - 1) * 0.1, 0.01);

  // Every standard size of the match stands as a peak of the orange trace, 35 to 500 bp.
  const ClMatrix<float>& data = *sample->AlleleData.Data.GetMatrix();
  for (const St_Point& point : sample->SizingPoints) {
    SCOPED_TRACE(point.y);
    const double bp = point.y / 10.0;
    EXPECT_GE(bp, 35.0);
    EXPECT_LE(bp, 500.0);
    float top = 0, around = 0;
    for (int k = point.y - 5; k <= point.y + 5; ++k) top = std::max(top, data.At(4, k));
    for (int k : {point.y - 40, point.y + 40}) around = std::max(around, data.At(4, k));
    EXPECT_GT(top, 2 * around + 50) << "a peak at " << bp << " bp";
  }
  float min = 0, max = 0;
  EXPECT_TRUE(sized.GetFullXRange(min, max));
  EXPECT_NEAR(max, sized.QcPlot->GetLongestLength() * 0.1, 0.01);
  EXPECT_EQ(sized.QcPlot->GetRowCount(), 11 - [&] {
    int disabled = 0;
    for (ClSample* s : r.p.nav.Project.Samples.GetVector()) disabled += s->IsDisabled();
    return disabled;
  }());
}

// KV1 runs written by the program's own conversion from three Identifiler runs (about 6,900
// points) and a PowerPlex Fusion .hid of 9,640 (five dyes, as the KV1 runs) on one raw page: whichever run is opened first, the
// shared X axis reaches the longest run's end, after Undo Zoom too.
TEST(TSampleViewerReal, TheRawPageSpansTheLongestShownRun) {
  for (const bool longFirst : {false, true}) {
    SCOPED_TRACE(longFirst ? "the .hid opened first" : "the KV1 runs opened first");
    chartstest::StackSettings settings{4};
    chartstest::ViewFlags flags;
    ui::testing::FakeServices fakes;
    ui::ScopedServices scope{fakes.services()};
    testsupport::TempDir dir;
    std::vector<std::string> files;
    {
      // The trace export's KV1 files hold the analysed traces of a run project.
      chartstest::RealViewerProject source;
      ASSERT_TRUE(source.run);
      for (const char* name : {"Identifiler_LADDER.fsa", "Positive_Control.fsa", "Negative_Control.fsa"}) {
        ClSample* run = source.Sample(name);
        ASSERT_NE(run, nullptr) << name;
        const std::string kv1 = dir / (std::string(name) + ".KV1");
        ASSERT_TRUE(run->ExportKv1(kv1, true));
        files.push_back(kv1);
      }
    }
    files.push_back(testsupport::DataPath("osiris/ppfusion-3500-hid/PPF_1_FTA_A06_01.hid"));
    if (longFirst) std::rotate(files.begin(), files.end() - 1, files.end());

    QWidget viewPanel;
    viewPanel.setObjectName("pnSampleView");
    new QVBoxLayout(&viewPanel);
    viewPanel.resize(1200, 860);
    chartstest::RealViewerFrames frames;
    ClProjectNavigator nav(&viewPanel, nullptr, nullptr, frames);
    SetCurrentProject(&nav.Project);
    std::vector<int> results;
    ASSERT_TRUE(nav.ImportSamples(files, results));
    const std::vector<ClSample*>& samples = nav.Project.Samples.GetVector();
    ASSERT_EQ(samples.size(), 4u);
    viewPanel.show();
    nav.SelectItem(nav.StepBranches[0], 0);
    TSampleViewerFrame* viewer = frames.viewer;
    ASSERT_NE(viewer, nullptr);
    float longest = 0, shortest = 1e9f;
    for (ClSample* s : samples) {
      // The step opens its first run's chart itself; selecting an open run's node closes it.
      ClTreeItem* item = nav.StepBranches[0]->FindByData(s);
      ASSERT_NE(item, nullptr);
      if (!item->Shown) nav.SelectItem(item, 1);
      auto* chart = static_cast<TSampleChartFrame*>(viewer->FindChartOf(s));
      ASSERT_NE(chart, nullptr) << s->GetFileName();
      float min = 0, max = 0;
      chart->GetDataXRange(min, max);
      longest = std::max(longest, max);
      shortest = std::min(shortest, max);
    }
    ASSERT_GT(longest, 9000.f) << "the .hid";
    ASSERT_LT(shortest, 7500.f) << "the KV1 runs";
    ClChartController& controller = *viewer->GetController();
    auto expectAllReachTheEnd = [&](const char* when) {
      SCOPED_TRACE(when);
      std::vector<TParentChartFrame*> charts;
      controller.GetCharts(charts);
      for (TParentChartFrame* c : charts) {
        if (!dynamic_cast<TSampleChartFrame*>(c)) continue;
        const ui::ChartAxis& x = c->Chart.axis(c->HorizontalAxis());
        EXPECT_GE(x.max(), longest - 1) << static_cast<ClSample*>(c->GetDataItem())->GetFileName();
        EXPECT_LE(x.max(), longest * 1.05);
      }
    };
    expectAllReachTheEnd("opened");
    EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(
        viewPanel, longFirst ? "raw-page/hid_opened_first" : "raw-page/kv1_runs_opened_first", 1200, 860)));
    viewer->GetToolBar()->tbZoomInClick();
    controller.UndoZoomAll(nullptr);
    expectAllReachTheEnd("undo zoom of every chart");
    viewer->GetToolBar()->tbZoomInClick();
    static_cast<TParentChartFrame*>(viewer->FindChartOf(samples[0]))->Chart.undoZoom();
    expectAllReachTheEnd("undo zoom on the first chart");
    SetCurrentProject(nullptr);
  }
}

}  // namespace
