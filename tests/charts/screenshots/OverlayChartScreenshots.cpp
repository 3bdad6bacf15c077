// OverlayChartScreenshots.cpp: the blue dye of the 11 processed Identifiler runs in the overlay
// chart, in each of its three modes.
#include <gtest/gtest.h>

#include <QSlider>
#include <QToolButton>

#include "charts/RealViewerProject.h"
#include "charts/TSampleOverlayChartFrame.h"
#include "model/ClSample.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Feeds the runs once into a single frame and then only switches its display mode, so the three
// pictures come from the same data. After each switch the series count tells whether the mode took
// effect, then the picture is shot and the left axis or the gel's pixels are checked.
TEST(OverlayChartScreenshots, RealBlueDyeInEachMode) {
  chartstest::RealViewerProject real;
  ASSERT_TRUE(real.run);
  const std::vector<ClSample*>& samples = real.nav.Project.Samples.GetVector();
  ASSERT_EQ(samples.size(), 11u);
  TSampleOverlayChartFrame frame;
  frame.SetDataKind(2);
  frame.SetDyeCount(real.nav.Project.Samples.DyeCount);
  for (ClSample* s : samples) frame.AddSample(s, false);
  frame.UpdateMeanAndMaxTraces();
  frame.RebuildChart();
  frame.ShowModeButton(true);
  const char* names[] = {"charts/overlay_traces", "charts/overlay_max_average", "charts/overlay_gel"};
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    frame.SetDisplayMode(mode);
    // Mode 0 has one series for each of the 11 runs and mode 1 has two; mode 2 draws a gel image
    // and has no series.
    EXPECT_EQ(frame.GetSeriesCount(), mode == 0 ? 11 : mode == 1 ? 2 : 0);
    if (mode == 2) frame.trkGrayScale->setValue(6);
    frame.resize(760, 360);
    frame.show();
    frame.ChartControl()->ensureView()->replotNow();
    const std::string path = ui::testing::shot(frame, names[mode], 760, 360);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path));
    if (mode < 2) {
      EXPECT_GT(frame.Chart.leftAxis().max(), 500);
    } else {
      // The gel's axis ends at 12, one past the number of runs.
      EXPECT_DOUBLE_EQ(frame.Chart.leftAxis().max(), 12);
      ASSERT_FALSE(frame.LastGel().isNull());
      int lit = 0;
      // Looks at the low byte of each pixel alone, which holds blue: 61 counts as lit, 60 does
      // not.
      for (uint32_t p : frame.LastGel().pixels) lit += (p & 0xFF) > 60;
      EXPECT_GT(lit, 100) << "blue bands";
    }
  }
}

}  // namespace
