// SampleViewerScreenshots.cpp: the raw sample viewer with its gel and four charts under its
// tool bar, the sized viewer, the tool bar's menus, and the pull-up, axis range and start point
// dialogs, for review.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "charts/ClChartController.h"
#include "charts/ClControlHolder.h"
#include "charts/RealViewerProject.h"
#include "charts/SampleStackFixture.h"
#include "charts/SampleViewerFixture.h"
#include "charts/TDlg_RevPullUp.h"
#include "charts/TQcPlotFrame.h"
#include "charts/TSampleToolBarFrame.h"
#include "charts/TSetAxisDlg.h"
#include "charts/TdlgGetStartEnd.h"
#include "charts/headless/ChartViewRequests.h"
#include "charts/headless/ClQcGelImage.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/qt_convert.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Builds viewers over real runs, places them in a window laid out like the main one, and shoots
// them once their charts stand. Opening a chart does not finish it: the tests refresh the layout,
// call the viewer's tick by hand instead of waiting for its timer, and then settle the window
// before the picture. Where a picture alone would not show a fault, the gel's pixels or the axis
// steps are measured too. The tool bar, its menus and the dialogs are shot on their own without a
// viewer window.
void settleViewer(QWidget& widget) {
  // The first pass delivers pending layout work, so the replots see final sizes; the second
  // delivers what the replots themselves have posted.
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : widget.findChildren<ui::ChartView*>()) view->replotNow();
  QCoreApplication::sendPostedEvents();
}

// The main window's arrangement: the lent tool bar above the viewer's host panel.
struct ViewerWindow {
  QWidget window;
  QWidget toolArea;
  QWidget viewArea;
  ClControlHolder holder;
  ViewerWindow() {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A layout built on a widget installs itself there and belongs to it, so the pointer need not
    // be kept.
    new QVBoxLayout(&toolArea);
    toolArea.layout()->setContentsMargins(2, 1, 2, 1);
    toolArea.setFixedHeight(28);
    new QVBoxLayout(&viewArea);
    viewArea.layout()->setContentsMargins(0, 0, 0, 0);
    toolArea.setParent(&window);
    viewArea.setParent(&window);
    column->addWidget(&toolArea);
    // The stretch of 1 gives the viewer all the height that the fixed 28 pixels of the tool area
    // leave.
    column->addWidget(&viewArea, 1);
    holder.SetHost(&toolArea);
  }
  // The holder lets go while its host still exists. The two areas are members, so they are taken
  // out of the window, which would otherwise count them as children it has to delete.
  ~ViewerWindow() {
    holder.Release();
    toolArea.setParent(nullptr);
    viewArea.setParent(nullptr);
  }
};

// The raw viewer of samples with its gel, shown in a window of the given size.
struct RawViewer {
  TSampleViewerFrame viewer;
  ViewerWindow w;
  // The viewer keeps working on the caller's array, so the array has to be declared before this
  // struct and outlive it. The tool bar and the gel are prepared before the viewer is attached,
  // and the window is shown last.
  RawViewer(ClSampleArray& samples, int width, int height) : viewer(nullptr, 0, &samples) {
    viewer.SetChartNotifier(nullptr, nullptr);
    viewer.GetToolBar()->InitToolBar();
    viewer.UpdateQcPlot();
    w.window.resize(width, height);
    viewer.AttachToParent(&w.viewArea, &w.holder, true);
    w.window.show();
  }
  // The window is destroyed before the viewer, and a viewer still inside its area would be deleted
  // as a child although it is a member here. Detaching it first prevents that.
  ~RawViewer() { viewer.AttachToParent(nullptr, nullptr, false); }
};

TEST(SampleViewerScreenshot, RawViewerWithTheGelAndFourCharts) {
  chartstest::StackSettings settings(4);
  chartstest::ViewFlags flags;
  SetViewRequest(En_ViewRequest::FirstPage);
  SetViewRequest(En_ViewRequest::FollowSelection);
  ClSampleArray samples;
  // The unique pointer gives up each run, so the array's pointer is the only one left to it.
  for (auto& s : chartstest::IdentifilerPlate(11)) samples.Add(s.release());
  ASSERT_EQ(samples.GetCount(), 11);
  // Set by hand, since these runs are added one at a time and not imported through a project; the
  // viewer is built after it.
  samples.DyeCount = 5;
  RawViewer shown(samples, 1200, 900);
  TSampleViewerFrame& viewer = shown.viewer;
  ViewerWindow& w = shown.w;
  // As the navigator opens charts from the tree.
  for (int i : {1, 4, 5, 9}) {
    SetViewRequest(En_ViewRequest::FitAll);
    // OpenChart takes the run as an untyped pointer, so it must be given a sample of this viewer's
    // own array.
    viewer.OpenChart(static_cast<void*>(samples.GetAt(i)), true);
  }
  viewer.RefreshLayout();
  // The range and the active chart are set before the tick, so that the charts it builds come up
  // with them.
  viewer.GetController()->SetXRange(1000, 8000, nullptr);
  viewer.GetController()->SetActiveChart(viewer.GetChartAt(1));
  // The settle timer builds the charts of the page.
  viewer.tick();
  settleViewer(w.window);
  EXPECT_EQ(viewer.QcPlot->GetRowCount(), 11);
  const std::string path = ui::testing::shot(w.window, "charts/sample_viewer_raw", 1200, 900);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

// Raw 3500 and AFLP runs, whose dyes' baselines lie far apart: every dye's bands are scaled by
// that dye's own range, so no row is washed out in one colour. Most of each row's band is dark
// baseline, with the peaks bright over it.
TEST(SampleViewerScreenshot, RawGelOf3500AndAflpRunsShowsTheirPeaks) {
  chartstest::StackSettings settings(4);
  chartstest::ViewFlags flags;
  ClSampleArray samples;
  std::vector<std::string> files;
  for (const char* folder : {"fraggler", "binner-aflp"})
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::DataPath(folder)))
      if (entry.path().extension() == ".fsa" && entry.path().filename() != "error.fsa" &&
          entry.path().filename() != "no_peaks.fsa")
        files.push_back(entry.path().string());
  // The directory is listed in no particular order; sorting keeps the gel's rows the same from run
  // to run.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    auto sample = std::make_unique<ClSample>();
    // A file that does not load is dropped and its sample freed with the unique pointer; the check
    // below demands that at least eight are left.
    if (sample->LoadFromFile(file)) samples.Add(sample.release());
  }
  ASSERT_GE(samples.GetCount(), 8);
  samples.DyeCount = 5;
  RawViewer shown(samples, 1200, 700);
  TSampleViewerFrame& viewer = shown.viewer;
  ViewerWindow& w = shown.w;
  viewer.RefreshLayout();
  viewer.tick();
  settleViewer(w.window);
  const std::string path = ui::testing::shot(w.window, "charts/sample_viewer_raw_3500_aflp_gel", 1200, 700);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  settleViewer(w.window);
  // Read only after the last settling, so that the image belongs to the gel as it now stands.
  const St_QcImage& gel = viewer.QcPlot->LastImage();
  ASSERT_FALSE(gel.image.isNull());
  const int rows = viewer.QcPlot->GetRowCount();
  ASSERT_EQ(rows, samples.GetCount());
  // Whole pixels to a row, with any remainder left at the bottom. With 16 rows on 500 pixels a
  // band is 31 high, and row 2 is read along its middle at 2 * 31 + 15 = 77.
  const int band = gel.image.h / rows;
  for (int r = 0; r < rows; ++r) {
    SCOPED_TRACE(samples.GetAt(r)->GetFileName());
    const int y = r * band + band / 2;
    int dark = 0;
    for (int x = 0; x < gel.image.w; ++x) {
      const uint32_t p = gel.image.at(x, y);
      // The strongest of the three colour channels decides, so a band in one pure colour counts as
      // bright just as a white one does.
      const int brightest = std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
      dark += brightest < 128 ? 1 : 0;
    }
    // Doubling avoids a rounded half: at a width of 1001 a row needs 501 dark pixels.
    EXPECT_GE(dark * 2, gel.image.w) << "the band is washed out: " << dark << " dark pixels of " << gel.image.w;
  }
}

// A 96-row gel numbers only every n-th row, so no two numbers of the rows axis overlap as the
// view draws them.
TEST(SampleViewerScreenshot, RawGelOf96RowsThinsItsRowNumbers) {
  chartstest::StackSettings settings(4);
  chartstest::ViewFlags flags;
  ClSampleArray samples;
  for (auto& s : chartstest::IdentifilerPlate(96)) samples.Add(s.release());
  ASSERT_EQ(samples.GetCount(), 96);
  samples.DyeCount = 5;
  RawViewer shown(samples, 1200, 700);
  TSampleViewerFrame& viewer = shown.viewer;
  viewer.RefreshLayout();
  viewer.tick();
  settleViewer(shown.w.window);
  const std::string path = ui::testing::shot(shown.w.window, "charts/sample_viewer_raw_gel_96_rows", 1200, 700);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  ASSERT_EQ(viewer.QcPlot->GetRowCount(), 96);
  auto* view = viewer.QcPlot->findChild<ui::ChartView*>();
  ASSERT_NE(view, nullptr);
  const ui::ChartAxis& rows = viewer.QcPlot->Chart.leftAxis();
  const int textHeight = QFontMetrics(ui::toQFont(rows.labelFont())).height();
  // Height of one gel row on screen. A plot 480 pixels high gives 5 pixels a row, so numbers 16
  // pixels high need a step of at least 4, since 3 * 5 = 15 would still overlap.
  const double pitch = double(view->shownPlotRect().height()) / 96;
  // The step is taken from the geometry the chart has worked out, so it can be read only after the
  // viewer has settled.
  const double step = viewer.QcPlot->Chart.geometry().axis(ui::AxisId::Left).tickStep;
  EXPECT_GT(step, 1) << "96 rows of " << pitch << " pixels cannot each carry a number";
  EXPECT_GE(step * pitch, textHeight) << "row numbers " << step << " rows apart overlap";
}

TEST(SampleViewerScreenshot, SizedViewerOfTheRunProject) {
  chartstest::StackSettings settings(4);
  chartstest::ViewFlags flags;
  ui::testing::FakeServices fakes;
  // Puts the fake services in place before the project and the viewer are built. It is declared
  // after the fakes, so it ends before they do.
  ui::ScopedServices scope(fakes.services());
  chartstest::RealViewerProject p;
  ASSERT_TRUE(p.run);
  SetViewRequest(En_ViewRequest::FirstPage);
  SetViewRequest(En_ViewRequest::FollowSelection);
  // The viewer is given the project's own sample array, so the project must outlive it.
  TSampleViewerFrame sized(nullptr, 2, &p.nav.Project.Samples);
  sized.SetChartNotifier(nullptr, nullptr);
  sized.GetToolBar()->InitToolBar();
  sized.UpdateQcPlot();
  ViewerWindow w;
  w.window.resize(1200, 900);
  sized.AttachToParent(&w.viewArea, &w.holder, true);
  w.window.show();
  for (const char* file : {"Identifiler_LADDER.fsa", "Positive_Control.fsa", "MIX05case2_victim.fsa"}) {
    SetViewRequest(En_ViewRequest::FitAll);
    sized.OpenChart(static_cast<void*>(p.Sample(file)), true);
  }
  sized.RefreshLayout();
  sized.GetController()->SetXRange(60, 360, nullptr);
  sized.tick();
  settleViewer(w.window);
  const std::string path = ui::testing::shot(w.window, "charts/sample_viewer_sized", 1200, 900);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  // Done by hand here, as no RawViewer does it: the window is destroyed before the viewer and
  // would otherwise delete it as a child of its area.
  sized.AttachToParent(nullptr, nullptr, false);
}

TEST(SampleViewerScreenshot, ToolBarMenus) {
  chartstest::ViewerFixture f(2);
  f.ToolBar().InitToolBar();
  f.ToolBar().ShowDye(2, 1);
  // Without a parent the bar is shot as a widget of its own; it is given back to its frame below,
  // so that the frame owns it again.
  f.ToolBar().ToolBar->setParent(nullptr);
  const std::string bar = ui::testing::shot(*f.ToolBar().ToolBar, "charts/sample_toolbar", 600, 28);
  EXPECT_TRUE(ui::testing::isNonBlankPng(bar)) << bar;
  f.ToolBar().ToolBar->setParent(&f.ToolBar());
  for (auto [menu, name] : {std::pair{f.ToolBar().popShowColor, "charts/sample_toolbar_show_color_menu"},
                            std::pair{f.ToolBar().popAxis, "charts/sample_toolbar_axis_menu"}}) {
    // Applies the style first, because the size hint the picture is cut to depends on its fonts
    // and margins.
    menu->ensurePolished();
    const QSize size = menu->sizeHint();
    const std::string path = ui::testing::shot(*menu, name, size.width(), size.height());
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
}

TEST(SampleViewerScreenshot, PullUpCorrectionInBothModes) {
  ClMatrix<float> m(4, 4, 0.0f);
  // Starts from the identity, which mixes no dye into another; the two small negative entries then
  // give the dialog something other than zero to show.
  for (int i = 0; i < 4; ++i) m.At(i, i) = 1.0f;
  m.At(0, 1) = -0.05f;
  m.At(2, 3) = -0.12f;
  for (auto [mode, name] : {std::pair{1, "charts/pullup_correction_matrix"}, std::pair{0, "charts/pullup_correction_single"}}) {
    TDlg_RevPullUp dialog(mode, m, 3);
    const std::string path = ui::testing::shot(dialog, name, dialog.width(), dialog.height());
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
  // A six-dye run fills every edit, Purple last.
  ClMatrix<float> six(6, 6, 0.0f);
  for (int i = 0; i < 6; ++i) six.At(i, i) = 1.0f;
  // The entry lies in the last column, so the sixth dye has a value of its own in the picture.
  six.At(4, 5) = -0.08f;
  for (auto [mode, name] : {std::pair{1, "charts/pullup_correction_six_dyes_matrix"},
                            std::pair{0, "charts/pullup_correction_six_dyes_single"}}) {
    TDlg_RevPullUp dialog(mode, six, 4);
    const std::string path = ui::testing::shot(dialog, name, dialog.width(), dialog.height());
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
}

TEST(SampleViewerScreenshot, SetAxisRangeAndGetStart) {
  TSetAxisDlg axis;
  // The dialogs are filled from ready-made form values and shot without being run, so no user
  // input is waited for.
  axis.Load(SetAxisForm::load(1000, 8000, 0, 2500, false, true));
  const std::string a = ui::testing::shot(axis, "charts/set_axis_range", 265, 188);
  EXPECT_TRUE(ui::testing::isNonBlankPng(a)) << a;
  TdlgGetStartEnd start;
  start.Load(GetStartEndForm::load(false, 1500));
  const std::string s = ui::testing::shot(start, "charts/get_start", 313, 150);
  EXPECT_TRUE(ui::testing::isNonBlankPng(s)) << s;
}

}  // namespace
