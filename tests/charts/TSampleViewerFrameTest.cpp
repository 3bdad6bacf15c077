// TSampleViewerFrameTest.cpp: the sample viewer over synthetic samples: the QC plot's share of
// the height, disabled samples, default charts, showing a sample, the start point, the docked
// report's width, the X scroll range and the deferred close of a chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "SampleViewerFixture.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TSizeToolBarFrame.h"
#include "charts/headless/ChartViewRequests.h"

namespace {

using chartstest::ViewerFixture;

// The height that the QC plot and the chart area divide between them. isVisibleTo tells whether
// the scroll bar would show inside the frame, so the result does not depend on the frame itself
// being on screen.
int Available(const TSampleViewerFrame& v) {
  return v.height() - v.Splitter->height() - (v.XScrollBar->isVisibleTo(&v) ? v.XScrollBar->height() : 0);
}

TEST(TSampleViewerFrame, TheQcPlotTakesOneShareOfTheHeight) {
  struct Row {
    const char* name;
    int charts;
    int shares;
  };
  // The QC plot counts as one more chart on the page: 3 charts make 3 + 1 shares, while 10 charts
  // are cut to the 4 of a page and make 4 + 1.
  const Row rows[] = {
      {"3 charts, 4 per page: a quarter", 3, 4},
      {"10 charts, 4 per page: a fifth", 10, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ViewerFixture f(12);
    f.viewer->show();
    f.viewer->ShowQcPlot(true);
    f.Open(0, row.charts);
    f.viewer->RefreshLayout();
    EXPECT_EQ(f.viewer->QcPlot->height(), Available(*f.viewer) / row.shares);
    // The chart area takes what the integer division leaves over: of 583 pixels in four shares the
    // plot gets 145 and the charts 438.
    EXPECT_EQ(f.viewer->ScrollBox->height(), Available(*f.viewer) - f.viewer->QcPlot->height());
  }
}

TEST(TSampleViewerFrame, ChartZeroIsTheQcPlotAndTheToolBarFollowsTheDataKind) {
  ViewerFixture raw(2);
  std::vector<TParentChartFrame*> charts;
  raw.Controller().GetCharts(charts);
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0], raw.viewer->QcPlot);
  EXPECT_EQ(dynamic_cast<TSizeToolBarFrame*>(raw.viewer->GetToolBar()), nullptr);
  EXPECT_TRUE(raw.ToolBar().isHidden());
  raw.Open(0, 1);
  // The vector still holds the first result, so a size of 2 also shows that GetCharts replaces the
  // contents instead of appending to them.
  raw.Controller().GetCharts(charts);
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(charts[1], raw.viewer->GetChartAt(0));

  ViewerFixture sized(2, 2);
  auto* size = dynamic_cast<TSizeToolBarFrame*>(sized.viewer->GetToolBar());
  ASSERT_NE(size, nullptr);
  EXPECT_FALSE(size->tbCalibration->isEnabled()) << "until the calibration dialog is built";
  // These actions work on raw traces, so the size tool bar hides them. A QAction's visibility is
  // its own property and can be checked without showing the viewer.
  for (QAction* a : {size->tbSpikeRemoval, size->tbSaturation, size->tbSmooth, size->tbBaseline, size->tbRefineMatrix,
                     size->tbRevPullUp, size->sepDT, size->tbDeviation})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  // Ten points of sized data make one base pair, so each point counts as 0.1 on the X axis.
  EXPECT_DOUBLE_EQ(sized.viewer->QcPlot->GetXScale(), 0.1);
}

TEST(TSampleViewerFrame, ADisabledSampleGetsNoChartNoRowAndLosesItsChart) {
  ViewerFixture f(4);
  f.Sample(1)->SetFailure("bad run", false);
  EXPECT_EQ(f.viewer->OpenChart(static_cast<void*>(f.Sample(1)), true), nullptr);
  f.viewer->UpdateQcPlot();
  EXPECT_EQ(f.viewer->QcPlot->GetRowCount(), 3);

  // Sample 1 is enabled again, so the three rows expected further down are those without sample 2.
  f.Sample(1)->ClearFailure();
  f.Open(0, 3);
  ASSERT_EQ(f.viewer->GetChartCount(), 3);
  // Drops the notices of the three charts just opened, leaving the one for the close to be
  // counted.
  f.notices.clear();
  f.Sample(2)->SetFailure("bad run", false);
  // Disabling changes the sample; the charts, the QC rows and the navigator are checked once
  // RefreshSamples has brought them into line.
  f.viewer->RefreshSamples();
  std::vector<ClSample*> open;
  f.viewer->GetChartSamples(open);
  EXPECT_EQ(open, (std::vector<ClSample*>{f.Sample(0), f.Sample(1)}));
  EXPECT_EQ(f.viewer->QcPlot->GetRowCount(), 3);
  ASSERT_EQ(f.notices.size(), 1u);
  EXPECT_EQ(f.notices[0].first, f.Sample(2)) << "the navigator learns which sample closed";
  EXPECT_FALSE(f.notices[0].second);
  // The charts kept show their samples again.
  auto* first = static_cast<TSampleChartFrame*>(f.viewer->GetChartAt(0));
  EXPECT_EQ(first->GetSample(), f.Sample(0));
}

// However many charts are open, the default is a single chart, for the first sample in project
// order that is not disabled.
TEST(TSampleViewerFrame, DefaultChartsLeaveTheFirstSampleThatOpens) {
  ViewerFixture f(6);
  f.Open(0, 5);
  ASSERT_EQ(f.viewer->GetChartCount(), 5);
  // Sample 0 has an open chart but is now disabled, so the choice has to move on to sample 1.
  f.Sample(0)->SetFailure("bad run", false);
  std::vector<ClSample*> opened;
  f.viewer->OpenDefaultCharts(opened);
  EXPECT_EQ(f.viewer->GetChartCount(), 1);
  EXPECT_EQ(opened, (std::vector<ClSample*>{f.Sample(1)}));
  EXPECT_EQ(f.viewer->FindChartOf(f.Sample(1)), f.viewer->GetChartAt(0));

  for (ClSample* s : f.project.Samples.GetVector()) s->SetFailure("bad run", false);
  // The list still holds sample 1 from the first call and must be emptied even though no sample
  // can be opened; the chart left over is closed too.
  f.viewer->OpenDefaultCharts(opened);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(f.viewer->GetChartCount(), 0);
}

TEST(TSampleViewerFrame, ShowChartOfInModeOne) {
  ViewerFixture f(4);
  f.Open(0, 1);
  TParentChartFrame* only = f.viewer->GetChartAt(0);
  // The same pointer comes back, so the chart is reused and not closed and built again.
  EXPECT_EQ(f.viewer->ShowChartOf(f.Sample(0), 1), only) << "the only open chart, unchanged";
  EXPECT_EQ(f.viewer->GetChartCount(), 1);

  // Mode 1 replaces the open charts, so the pointer in only must not be used from here on.
  TParentChartFrame* shown = f.viewer->ShowChartOf(f.Sample(2), 1);
  ASSERT_NE(shown, nullptr);
  std::vector<ClSample*> open;
  f.viewer->GetChartSamples(open);
  EXPECT_EQ(open, (std::vector<ClSample*>{f.Sample(2)})) << "the open charts are replaced";

  // Mode 0 opens a chart beside the others.
  f.viewer->ShowChartOf(f.Sample(3), 0);
  EXPECT_EQ(f.viewer->GetChartCount(), 2);
}

TEST(TSampleViewerFrame, ManualStartPointIsClampedAndAppliedToEverySample) {
  struct Row {
    const char* name;
    std::string typed;
    int start;
  };
  // The start is kept within 0 and ValidDataEnd - 10. With an end of 1000, 995 becomes 990, -5
  // becomes 0 and 120 stays.
  const Row rows[] = {
      {"above ValidDataEnd - 10", "995", 990},
      {"negative gives 0", "-5", 0},
      {"inside", "120", 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a new fixture, because accepting the dialog changes both the options and the
    // samples.
    ViewerFixture f(3);
    f.project.Options.ValidDataEnd = 1000;
    // The automatic range is on, so the script's click on the box turns it off, which the option
    // has to show as 0 afterwards.
    f.project.Options.AutoRawDataRange = 1;
    f.dialogs.script([&](QDialog& d) {
      d.findChild<QCheckBox*>("ckbAutoStart")->click();
      d.findChild<QLineEdit*>("edtStart")->setText(QString::fromStdString(row.typed));
      return int(QDialog::Accepted);
    });
    f.viewer->mnGetStartClick();
    EXPECT_EQ(f.project.Options.AutoRawDataRange, 0);
    EXPECT_EQ(f.project.Options.ValidDataStart, row.start);
    for (ClSample* s : f.project.Samples.GetVector()) EXPECT_EQ(s->RawData.StartScan, row.start);
    ASSERT_EQ(f.dialogs.calls.size(), 1u);
    EXPECT_EQ(f.dialogs.calls[0].title, "Get Start");
  }
  ViewerFixture cancelled(2);
  cancelled.project.Options.ValidDataStart = 7;
  // A cancelled dialog must leave the start at 7, a value that differs from the results in the
  // table.
  cancelled.dialogs.reject();
  cancelled.viewer->mnGetStartClick();
  EXPECT_EQ(cancelled.project.Options.ValidDataStart, 7);
}

// A report beside the charts, as the allele report docks.
class DockedReport : public QWidget, public ClReportView {
 public:
  // The viewer needs a report that is both a widget and a ClReportView; the calls that load or
  // refresh data can stay empty, since the test looks at docking and width.
  void SetProject(ClProject*, ClSampleViewer*) override {}
  void ReloadReport() override {}
  void RefreshTable(bool, bool) override {}
  void ReloadSamples() override {}
  // A QWidget deletes its children, so clearing the parent takes the report out of the host's
  // ownership.
  void DetachFromParent() override { setParent(nullptr); }
};

TEST(TSampleViewerFrame, TheReportKeepsItsShareOfTheHostWhenHiddenAndShown) {
  ViewerFixture f(2);
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  // Without margins the host panel gets all 1000 pixels of the window, which makes the percentages
  // below exact.
  column->setContentsMargins(0, 0, 0, 0);
  window.resize(1000, 600);
  DockedReport report;
  f.viewer->SetReportFrame(&report);
  EXPECT_TRUE(report.isHidden());
  f.viewer->AttachToParent(&window, nullptr, true);
  window.show();
  // Delivers the pending layout events, so that the widths read next are the final ones.
  QApplication::sendPostedEvents();
  ASSERT_EQ(f.viewer->HostPanel()->width(), 1000);
  EXPECT_EQ(ActiveReportFrame(), &report);
  EXPECT_EQ(report.width(), 400) << "40 % of the host";

  // The user drags the splitter to 300 pixels.
  auto* splitter = f.viewer->HostPanel()->findChild<QSplitter*>();
  // The handle takes its width out of the total: with a handle of 5 pixels, 695 + 5 + 300 fills
  // the 1000.
  splitter->setSizes({1000 - 300 - splitter->handleWidth(), 300});
  // Hiding turns the dragged width into a share, 300 of 1000 = 30 %, and showing turns the share
  // back into 300 pixels.
  f.viewer->ShowReportFrame(false);
  EXPECT_TRUE(report.isHidden());
  EXPECT_EQ(f.viewer->GetReportWidthPercent(), 30);
  f.viewer->ShowReportFrame(true);
  EXPECT_EQ(report.width(), 300);

  // A host of no width keeps the share instead of dividing by it.
  window.hide();
  f.viewer->HostPanel()->resize(0, 600);
  // At width 0 no share can be worked out, so the 30 % from the last hide has to survive.
  f.viewer->ShowReportFrame(false);
  EXPECT_EQ(f.viewer->GetReportWidthPercent(), 30);

  f.viewer->AttachToParent(nullptr, nullptr, false);
  EXPECT_EQ(f.viewer->HostPanel()->parentWidget(), nullptr);
  EXPECT_EQ(report.parentWidget(), nullptr);
  // The report is a local object, so the program-wide pointer and the viewer's own are both
  // cleared before it goes out of scope.
  SetActiveReportFrame(nullptr);
  f.viewer->SetReportFrame(nullptr);
}

TEST(TSampleViewerFrame, TheXScrollRangeIsTheLongestTrace) {
  struct Row {
    const char* name;
    int kind;
    float max;
  };
  const Row rows[] = {
      {"raw data: points", 0, 1500.0f},
      {"sized data: tenths of a base pair", 2, 150.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every sample has 1500 points. Raw data counts them as they are; sized data has ten to a base
    // pair, hence 150.
    ViewerFixture f(3, row.kind, 1500);
    // Starting at -1 makes a bound that was not written fail the checks.
    float min = -1, max = -1;
    EXPECT_TRUE(f.viewer->GetFullXRange(min, max));
    EXPECT_FLOAT_EQ(min, 0.0f);
    EXPECT_FLOAT_EQ(max, row.max);
  }
}

TEST(TSampleViewerFrame, TheCloseButtonClosesItsChartAfterTheClick) {
  ViewerFixture f(3);
  f.Open(0, 2);
  auto* chart = static_cast<TSampleChartFrame*>(f.viewer->GetChartAt(1));
  EXPECT_EQ(chart->pnlReserved->width(), TSampleViewerFrame::kCloseButtonWidth);
  auto* button = chart->pnlReserved->findChild<QToolButton*>("CloseChartButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Close Chart");
  // The button is a child of the chart it closes, so deleting the chart within the click would
  // destroy the button while its signal is still being handled. The click therefore just queues
  // the close, and drain() runs it.
  button->click();
  EXPECT_EQ(f.viewer->GetChartCount(), 2) << "not inside the click";
  EXPECT_TRUE(IsViewRequested(En_ViewRequest::FirstPage));
  EXPECT_EQ(f.fakes.post.drain(), 1);
  std::vector<ClSample*> open;
  f.viewer->GetChartSamples(open);
  EXPECT_EQ(open, (std::vector<ClSample*>{f.Sample(0)}));

  // Closed by another path before the queued close runs: nothing more happens.
  f.Open(1, 2);
  auto* doomed = static_cast<TSampleChartFrame*>(f.viewer->GetChartAt(2));
  doomed->pnlReserved->findChild<QToolButton*>("CloseChartButton")->click();
  // The queued close is now left without its chart and must find that out by itself. The doomed
  // pointer must not be used after this call.
  f.viewer->CloseChartOf(f.Sample(2), true);
  EXPECT_EQ(f.viewer->GetChartCount(), 2);
  f.fakes.post.drain();
  EXPECT_EQ(f.viewer->GetChartCount(), 2);
}

TEST(TSampleViewerFrame, TheNavigatorLearnsOpenedAndClosedCharts) {
  ViewerFixture f(3);
  // The calls go through the ClSampleViewer interface, as a caller that does not know the frame
  // class would make them.
  ClSampleViewer& view = *f.viewer;
  EXPECT_TRUE(view.OpenChart(f.Sample(1), true));
  view.CloseChartOf(f.Sample(1), true);
  ASSERT_EQ(f.notices.size(), 2u);
  EXPECT_EQ(f.notices[0], std::make_pair(f.Sample(1), true));
  EXPECT_EQ(f.notices[1], std::make_pair(f.Sample(1), false));
  EXPECT_EQ(view.GetChartController(), &f.Controller());
  bool flags[11] = {};
  f.ToolBar().InitToolBar();
  f.viewer->ShowDye(3, 1);
  // Five flags are asked for and five compared; the rest of the array plays no part.
  view.GetDyeVisibility(flags, 5);
  EXPECT_EQ(std::vector<bool>(flags, flags + 5), (std::vector<bool>{false, false, false, true, false}));
}

}  // namespace
