// CompareScreenshots.cpp: review pictures of the comparison window with a difference selected
// and of its settings dialog.
#include <gtest/gtest.h>

#include "compare/RealComparePlate.h"
#include "compare/TDlgProjectCompare.h"
#include "compare/TDlgProjectCompareSettings.h"
#include "compare/TPrjCompareChartViewFrame.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

// Draws the comparison window and its settings dialog into PNG files and checks just that the
// pictures are not blank; their look is left to the eye. The first test opens a second project
// through faked services and selects a differing cell before the picture is taken.
TEST(CompareShots, WindowWithADifferenceSelected) {
  cmptest::RealComparePlate& plate = cmptest::RealComparePlate::Get();
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  TDlgProjectCompare w(&plate.a, nullptr);
  // The answer must be queued before the click, which asks for a file.
  fakes.files.answerOpen({plate.pathB});
  w.tbOpenProjectClick();
  const ui::GridModel& m = w.grdReport->grid().model;
  ui::GridCoord diff{-1, -1};
  // The outer condition ends the search once the inner loop has found a cell, so the topmost
  // difference wins; -1 means none was found.
  for (int r = 1; r < m.rowCount() && diff.col < 0; ++r)
    for (int c = 3; c < m.colCount(); ++c)
      if (m.cell(c, r).find(" #DIFF") != std::string::npos) {
        diff = {c, r};
        break;
      }
  ASSERT_GE(diff.col, 0);
  w.grdReport->grid().model.setCurrent(diff.col, diff.row);
  w.grdReport->grid().layout.ensureVisible(diff.col, diff.row);
  w.resize(1280, 760);
  w.show();
  w.ChartView()->tick();
  const std::string path = ui::testing::shot(w, "compare/window_difference_selected", 1280, 760);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(CompareShots, SettingsDialog) {
  St_PeakCompareSetting s;
  TDlgProjectCompareSettings d(s);
  const std::string path = ui::testing::shot(d, "compare/settings_dialog");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}
