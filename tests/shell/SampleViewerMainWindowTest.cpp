// SampleViewerMainWindowTest.cpp: the sample viewer of the "Raw Data" step in the real main
// window after Open Data of the 11 Identifiler runs and Run through the real wizard: the gel
// with a row per run docked in the view panel, charts opened from the tree, Zoom In moving every
// chart, and a sized viewer on the same project.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TSampleToolBarFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "charts/headless/ClQcGelImage.h"
#include "model/ClSample.h"
#include "shell/ClShellDialogPrompts.h"
#include "shell/TDlgDataImport.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/ShellTestSupport.h"

namespace {

// Drives the main window by its commands and its tree and checks which viewer, charts and gel are
// on screen afterwards. Viewers are fetched from the navigator by step, 0 for raw data and 1 for
// the calls, and stay the same objects while pages come and go, so a test can hold on to one.
// Pending events are delivered before a page that was just selected is examined. The gel switch
// and the progress dialog are global, so the fixture puts them back after each test.
class SampleViewerMainWindowTest : public shelltest::ShellFixture {
 protected:
  SampleViewerMainWindowTest() { ProgressDlg = &progress; }
  ~SampleViewerMainWindowTest() override {
    ProgressDlg = nullptr;
    FragConfig.IsGelImageShown = gel;
  }
  TProgressDlg progress;
  // Read when the fixture is built, before a test can change it, and written back by the
  // destructor.
  bool gel = FragConfig.IsGelImageShown;
};

TEST_F(SampleViewerMainWindowTest, RawDataStepAfterOpenDataAndRun) {
  ClShellDialogPrompts prompts;
  TFrmMain window;
  window.resize(1280, 900);
  window.show();
  window.SetReportShown(false);
  window.SetGelImageShown(true);
  // Open Data: the files through the data import dialog's "Add...", then OK.
  runner.script([this](QDialog& d) {
    auto& dialog = static_cast<TDlgDataImport&>(d);
    // The file list must be waiting before "Add..." is clicked, because the click opens the file
    // dialog at once.
    fakes.files.answerOpen(shelltest::IdentifilerFiles());
    dialog.btnAdd->click();
    dialog.btnOk->click();
    return d.result();
  });
  window.Action(En_MainAction::OpenData)->trigger();
  ClProjectNavigator* navigator = window.CurrentNavigator();
  ASSERT_NE(navigator, nullptr);
  ASSERT_EQ(window.ViewState(), 0);
  ClProject& project = navigator->Project;
  ASSERT_EQ(project.Samples.GetCount(), 11);

  auto* viewer = dynamic_cast<TSampleViewerFrame*>(navigator->GetViewer(0));
  ASSERT_NE(viewer, nullptr) << "the raw-data step has the sample viewer";
  ASSERT_NE(viewer->HostPanel(), nullptr);
  EXPECT_EQ(viewer->HostPanel()->parentWidget(), window.pnSampleView) << "docked in the view panel";
  EXPECT_EQ(viewer->GetChartCount(), 1) << "the first sample opens by default";

  // Run through the wizard as a user does.
  shelltest::ScriptRunWizard(runner);
  FragConfig.ChartLayoutFlags[0] = true;
  window.Action(En_MainAction::Run)->trigger();
  ASSERT_EQ(project.GetCurrentStep(), 1);
  EXPECT_EQ(window.ViewState(), 1);

  // Back to "Raw Data".
  navigator->SelectItem(navigator->StepBranches[0], 0);
  // Delivers the events that the page change has posted, since the test runs no event loop of its
  // own here.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(viewer->HostPanel()->parentWidget(), window.pnSampleView);
  EXPECT_FALSE(viewer->QcPlot->isHidden()) << "the gel is switched on";
  EXPECT_EQ(viewer->QcPlot->GetRowCount(), 11);
  // Draws the gel into its image now, without waiting for the window to be painted, so that the
  // next line has an image to look at.
  viewer->QcPlot->Chart.prepare();
  EXPECT_FALSE(viewer->QcPlot->LastImage().image.isNull()) << "the gel is painted";

  const std::vector<ClSample*>& samples = project.Samples.GetVector();
  // With 1 as second argument the item's chart is opened, while the 0 used above only brings up
  // the page.
  for (int i : {3, 6, 9}) navigator->SelectItem(navigator->StepBranches[0]->FindByData(samples[size_t(i)]), 1);
  std::vector<ClSample*> open;
  viewer->GetChartSamples(open);
  for (int i : {3, 6, 9}) {
    SCOPED_TRACE(samples[size_t(i)]->GetFileName());
    auto* chart = static_cast<TSampleChartFrame*>(viewer->FindChartOf(samples[size_t(i)]));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetDataKind(), 0) << "raw traces";
    EXPECT_TRUE(chart->IsSeriesLoaded(0));
  }

  ClChartController& controller = *viewer->GetController();
  float before = 0, beforeMax = 0;
  controller.GetXRange(before, beforeMax);
  viewer->GetToolBar()->tbZoomInClick();
  float min = 0, max = 0;
  controller.GetXRange(min, max);
  // Compares widths and not ends, so the check does not depend on where the zoom is centred.
  EXPECT_LT(max - min, beforeMax - before);
  std::vector<TParentChartFrame*> charts;
  controller.GetCharts(charts);
  // Three charts were opened above and the gel hangs on the same controller, which makes at least
  // four. Each must show the controller's range, or the zoom would have reached only some of them.
  ASSERT_GE(charts.size(), 4u) << "the gel and the charts";
  for (TParentChartFrame* chart : charts) {
    const ui::ChartAxis& x = chart->Chart.axis(chart->HorizontalAxis());
    EXPECT_NEAR(x.min(), min, 0.01);
    EXPECT_NEAR(x.max(), max, 0.01);
  }

  // A viewer of the allele-called stage on the same project: base pairs, the standard in orange.
  TSampleViewerFrame sized(nullptr, 2, &project.Samples);
  sized.SetChartNotifier(nullptr, nullptr);
  sized.UpdateQcPlot();
  ClSample* positive = nullptr;
  for (ClSample* s : samples)
    if (s->GetFileName() == "Positive_Control.fsa") positive = s;
  ASSERT_NE(positive, nullptr);
  auto* chart = static_cast<TSampleChartFrame*>(sized.OpenChart(static_cast<void*>(positive), true));
  ASSERT_NE(chart, nullptr);
  sized.GetController()->ReloadChart(chart);
  ASSERT_NE(chart->GetSeries(4), nullptr);
  // The columns of the sized data are 0.1 base pairs apart, starting at 0, so the last lies at
  // (columns - 1) * 0.1. With 5001 columns that is 500.0.
  EXPECT_NEAR(chart->GetSeries(4)->maxX(), (positive->AlleleData.Data.GetColCount() - 1) * 0.1, 0.01);
  const ClMatrix<float>& data = *positive->AlleleData.Data.GetMatrix();
  ASSERT_GT(positive->SizingPoints.size(), 10u);
  // Here y is a column of the sized data, so 350 to 5000 means 35.0 to 500.0 base pairs. Row 4
  // holds the standard's dye.
  for (const St_Point& point : positive->SizingPoints) {
    SCOPED_TRACE(point.y);
    EXPECT_GE(point.y, 350);
    EXPECT_LE(point.y, 5000);
    float top = 0;
    for (int k = point.y - 5; k <= point.y + 5; ++k) top = std::max(top, data.At(4, k));
    // The highest of the 11 columns around the point must stand out from the trace 40 columns, or
    // 4 base pairs, to either side. With 30 and 100 there, it has to exceed 2 * 100 + 50 = 250.
    EXPECT_GT(top, 2 * std::max(data.At(4, point.y - 40), data.At(4, point.y + 40)) + 50);
  }
  project.IsModified = false;
}

// "Show Gel Image" on the page that is on screen: the gel comes and goes with the command, not
// only at the next change of page.
TEST_F(SampleViewerMainWindowTest, ShowGelImageTogglesTheShownPagesGel) {
  ClShellDialogPrompts prompts;
  TFrmMain window;
  window.resize(1280, 900);
  window.show();
  // A known start, so that the first trigger below switches the gel on.
  window.SetGelImageShown(false);
  ASSERT_TRUE(window.NewProject());
  ClProjectNavigator* navigator = window.CurrentNavigator();
  std::vector<int> loaded;
  ASSERT_TRUE(navigator->ImportSamples(shelltest::IdentifilerFiles(), loaded));
  window.SetViewState(0);
  auto* viewer = dynamic_cast<TSampleViewerFrame*>(navigator->GetViewer(0));
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->QcPlot->isHidden()) << "off in fresh settings";
  QAction* command = window.Action(En_MainAction::ShowGelImage);
  ASSERT_TRUE(command->isEnabled());
  // On, off and on again, so that a command working only once or in one direction fails. The
  // action, the setting and the gel itself must agree after every step.
  for (bool shown : {true, false, true}) {
    SCOPED_TRACE(shown ? "on" : "off");
    command->trigger();
    EXPECT_EQ(command->isChecked(), shown);
    EXPECT_EQ(FragConfig.IsGelImageShown, shown);
    EXPECT_EQ(viewer->QcPlot->isVisible(), shown);
  }
  EXPECT_EQ(viewer->QcPlot->GetRowCount(), 11);
  navigator->Project.IsModified = false;
}

TEST_F(SampleViewerMainWindowTest, AnOpenedProjectReadsNoGelRowsOfAPageOutOfSight) {
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  ClShellDialogPrompts prompts;
  TFrmMain window;
  window.resize(1280, 900);
  window.show();
  window.SetGelImageShown(false);
  // The counter is a running total shared by all gels, so only its growth from here on says
  // anything.
  const int64_t read = ClQcGelImage::RowsRead();
  ASSERT_TRUE(window.OpenProject(plate));
  QCoreApplication::sendPostedEvents();
  // Forces the painting that is due. Without it the counter could stand still merely because
  // nothing had been drawn yet.
  window.repaint();
  ClProjectNavigator* navigator = window.CurrentNavigator();
  ASSERT_NE(navigator, nullptr);
  auto* raw = dynamic_cast<TSampleViewerFrame*>(navigator->GetViewer(0));
  auto* calls = dynamic_cast<TSampleViewerFrame*>(navigator->GetViewer(1));
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(calls, nullptr);
  ASSERT_TRUE(calls->isVisible()) << "the project opens on its last step";
  EXPECT_FALSE(raw->isVisible());
  EXPECT_EQ(raw->QcPlot->GetRowCount(), 0) << "the raw page, out of sight, added no gel row";
  EXPECT_EQ(calls->QcPlot->GetRowCount(), 11) << "the shown page has its rows";
  EXPECT_EQ(ClQcGelImage::RowsRead(), read) << "no gel is on screen: no trace was read for one";
  float min = 0, max = 0;
  // The range has to come from the samples, as the gel of this page still has no rows to measure.
  ASSERT_TRUE(raw->GetFullXRange(min, max));
  EXPECT_GT(max, 1000) << "the raw page's scroll range is known without its gel";

  // The raw page takes its rows when shown, and reads them when its gel is painted.
  navigator->SelectItem(navigator->StepBranches[0], 0);
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(raw->isVisible());
  // Being shown gives the page its rows and their longest length, but the traces are left unread
  // as long as the gel is off.
  EXPECT_EQ(raw->QcPlot->GetRowCount(), 11);
  EXPECT_EQ(raw->QcPlot->GetLongestLength(), int(max));
  EXPECT_EQ(ClQcGelImage::RowsRead(), read) << "the gel is still off";
  window.SetGelImageShown(true);
  QCoreApplication::sendPostedEvents();
  window.repaint();
  // Exactly one read for each of the 11 rows: more would mean that rows are read twice, or that
  // the other page's gel was drawn as well.
  EXPECT_EQ(ClQcGelImage::RowsRead(), read + 11);
  EXPECT_FALSE(raw->QcPlot->LastImage().image.isNull());
  navigator->Project.IsModified = false;
}

}  // namespace
