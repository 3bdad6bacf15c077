// AlleleChartShots.cpp: allele charts of the processed Identifiler plate for review: the
// ladder in blue, whole and zoomed on D8S1179; the positive control in all dyes over its peak
// list; a marker-scaled chart; genotype images.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "alleles/GenoImage.h"
#include "alleles/TAlleleChartFrame.h"
#include "charts/RealNavigatorProject.h"
#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/chart_view.h"
#include "ui/testing/screenshot.h"

namespace {

navtest::RealNavigatorProject& Plate() {
  static auto* plate = new navtest::RealNavigatorProject();
  return *plate;
}

void settle(QWidget& widget) {
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : widget.findChildren<ui::ChartView*>()) view->replotNow();
}

// As the viewer's controller does: the dye colours, then the dyes shown.
void ShowDyes(TAlleleChartFrame& frame, std::initializer_list<int> dyes) {
  frame.SetSeriesColors(DyeDrawColors);
  bool visible[TParentChartFrame::kDyeSlots] = {};
  for (int d : dyes) visible[d] = true;
  frame.ApplyDyeVisibility(visible, TParentChartFrame::kDyeSlots, true);
}

std::string Shot(TAlleleChartFrame& frame, const std::string& name, int w, int h) {
  frame.resize(w, h);
  frame.show();
  settle(frame);
  frame.AutoScaleY();
  settle(frame);
  return ui::testing::shot(frame, "alleles/" + name, w, h);
}

}  // namespace

TEST(AlleleChartShots, LadderInBlueWholeAndZoomedOnD8S1179) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  TAlleleChartFrame frame(nullptr);
  frame.resize(1400, 420);
  frame.SetDataItem(plate.ladder);
  ShowDyes(frame, {0});
  std::string path = Shot(frame, "ladder_blue_full", 1400, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;

  ClLocus* d8 = plate.ladder->Panel->FindLocus("D8S1179", -1);
  ASSERT_NE(d8, nullptr);
  float lower = 0, upper = 0;
  d8->GetBoundaries(lower, upper);
  frame.SetAxisRanges(lower - 3, upper + 3, 0, 0);
  path = Shot(frame, "ladder_blue_d8s1179", 1400, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(AlleleChartShots, PositiveControlInAllDyesOverItsPeakList) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  // With every dye shown the preferences put each dye's markers and labels on their own rows.
  const bool multiline = FragConfig.IsShowLociboxWithMultiline, allLabels = FragConfig.IsShowAllAlleleLabels;
  FragConfig.IsShowLociboxWithMultiline = true;
  FragConfig.IsShowAllAlleleLabels = true;
  TAlleleChartFrame frame(nullptr);
  frame.resize(1400, 800);
  frame.SetDataItem(plate.Sample("Positive_Control.fsa"));
  ShowDyes(frame, {0, 1, 2, 3});
  frame.SetViewMode(1);
  const std::string path = Shot(frame, "positive_control_all_dyes", 1400, 800);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  FragConfig.IsShowLociboxWithMultiline = multiline;
  FragConfig.IsShowAllAlleleLabels = allLabels;
}

TEST(AlleleChartShots, MarkerScaledChart) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  TAlleleChartFrame frame(nullptr);
  frame.resize(1400, 420);
  frame.SetDataItem(plate.Sample("Positive_Control.fsa"));
  ShowDyes(frame, {1});
  frame.AutoScaleMarkers(0, 10000, 1);
  const std::string path = Shot(frame, "positive_control_green_marker_scaled", 1400, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(AlleleChartShots, GenotypeImages) {
  testsupport::ScopedHome home;
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  ClSample* control = plate.Sample("Positive_Control.fsa");
  for (const char* name : {"D8S1179", "vWA", "AMEL"}) {
    SCOPED_TRACE(name);
    ClLocus* marker = control->Panel->FindLocus(name, -1);
    ASSERT_NE(marker, nullptr);
    QImage image;
    ASSERT_TRUE(DrawGenoImage(control, marker, image));
    const std::string path = ui::testing::shotImage(image, std::string("alleles/genoimage_") + name);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
}
