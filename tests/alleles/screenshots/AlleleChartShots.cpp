// AlleleChartShots.cpp: allele charts of the processed Identifiler plate for review: the
// ladder in blue, whole and zoomed on D8S1179; the positive control in all dyes over its peak
// list; a marker-scaled chart; genotype images; a Ctrl drag in progress; the recall options
// dialog in its three modes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTreeWidget>

#include "alleles/GenoImage.h"
#include "alleles/TAlleleOptionDlg.h"
#include "alleles/TAlleleChartFrame.h"
#include "charts/RealNavigatorProject.h"
#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "model/PeakTableRows.h"
#include "model/St_ProjectSettings.h"
#include "ui/core/app_message.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/chart_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Draws allele charts, genotype images and recall dialogs from one processed plate and checks that
// the pictures written are not blank. The plate is shared by the tests, so a test that changes a
// sample or a global setting has to put it back. A chart test gives the frame its sample, picks
// dyes with ShowDyes, sets a view or range, and leaves layout, vertical scaling and capture to
// Shot. The drag test does these last steps itself, since its picture has to be taken between
// press and release.
navtest::RealNavigatorProject& ChartPlate() {
  // Built on the first call and never deleted, so the reference stays valid for every test.
  static auto* plate = new navtest::RealNavigatorProject();
  return *plate;
}

// Posted events go first, since a pending layout request can still change a chart's size; the
// charts are then redrawn at once, so a capture shows their present state.
void settle(QWidget& widget) {
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : widget.findChildren<ui::ChartView*>()) view->replotNow();
}

// As the viewer's controller does: the dye colours, then the dyes shown.
void ShowDyes(TAlleleChartFrame& frame, std::initializer_list<int> dyes) {
  frame.SetSeriesColors(DyeDrawColors);
  // The array starts all false, so only the listed dyes are on: {0, 2} gives true, false, true and
  // false from there on. An index must be below kDyeSlots, as nothing here checks it.
  bool visible[TParentChartFrame::kDyeSlots] = {};
  for (int d : dyes) visible[d] = true;
  frame.ApplyDyeVisibility(visible, TParentChartFrame::kDyeSlots, true);
}

// Sizes, shows and settles the frame before AutoScaleY, so that the scaling works on the finished
// layout, then settles again so that the new vertical range is drawn before the capture. Returns
// the path of the picture.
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
  navtest::RealNavigatorProject& plate = ChartPlate();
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
  // Leaves a margin of 3 on both sides of the marker: boundaries of 120 and 170 would give an axis
  // from 117 to 173. The height in the picture comes from the AutoScaleY call in Shot, which runs
  // after this.
  frame.SetAxisRanges(lower - 3, upper + 3, 0, 0);
  path = Shot(frame, "ladder_blue_d8s1179", 1400, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(AlleleChartShots, PositiveControlInAllDyesOverItsPeakList) {
  navtest::RealNavigatorProject& plate = ChartPlate();
  ASSERT_TRUE(plate.run);
  // With every dye shown the preferences put each dye's markers and labels on their own rows.
  const bool multiline = FragConfig.IsShowLociboxWithMultiline, allLabels = FragConfig.IsShowAllAlleleLabels;
  // These settings are global, so they are saved above and put back at the end. Keep ASSERT macros
  // out of the lines between: a failing ASSERT returns from the test at once and would skip the
  // restore, while EXPECT carries on.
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

// A close pull-up call in the peak list under the chart, at both window sizes the program is used
// at: the reasons column opens to the whole text, and scrolled to, it is read whole.
TEST(AlleleChartShots, AClosePullUpCallReadsWholeInThePeakList) {
  navtest::RealNavigatorProject& plate = ChartPlate();
  ASSERT_TRUE(plate.run);
  ClSample* sample = plate.Sample("Positive_Control.fsa");
  St_AllelePeak* peak = nullptr;
  // The loop does not stop at a hit, so with two peaks of dye 0 in D21S11 the later one in the
  // vector is taken.
  for (St_AllelePeak* p : sample->AlleleData.AllelePeaks.GetVector())
    if (p->Dye == 0 && std::string(p->MarkerName) == "D21S11") peak = p;
  ASSERT_NE(peak, nullptr);
  // The peak belongs to the shared plate, so its whole value is copied before the pull-up call is
  // written into it, and assigned back after the loop.
  const St_AllelePeak saved = *peak;
  peak->QualityReasons.push_back(ReasonPossiblePullup);
  peak->PullUpSource = 1;
  peak->PullUpRatio = 0.31f;
  peak->Quality = PeakCheck;  // as the call leaves it
  // This text follows from the fields set above: source 1 reads as Green and the ratio 0.31f as
  // 0.31. The row is found by this exact text, so a change to those values has to be made here
  // too.
  const QString text = "possible pull-up from Green, 0.31 of its height";
  for (const auto& [w, h] : {std::pair{1024, 720}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(w);
    TAlleleChartFrame frame(nullptr);
    frame.resize(w, h);
    frame.SetDataItem(sample);
    ShowDyes(frame, {0});
    frame.SetViewMode(1);
    frame.show();
    settle(frame);
    QTreeWidgetItem* row = nullptr;
    // The list's column for the reasons lies one past ColQualityReasons, hence the + 1 here and in
    // the width and cell lookups below.
    for (int i = 0; i < frame.lstReport->topLevelItemCount(); ++i)
      if (frame.lstReport->topLevelItem(i)->text(ColQualityReasons + 1) == text) row = frame.lstReport->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    const int width = frame.lstReport->header()->sectionSize(ColQualityReasons + 1);
    // The width is measured in the list's own font and has to be exceeded, not just met, because a
    // section also holds the cell's margins.
    EXPECT_GT(width, QFontMetrics(frame.lstReport->font()).horizontalAdvance(text));
    // visualRect gives the cell's place in the viewport as scrolled at that moment, so the list is
    // first scrolled down to the row and then fully to the right before the cell is looked up.
    frame.lstReport->scrollToItem(row);
    frame.lstReport->horizontalScrollBar()->setValue(frame.lstReport->horizontalScrollBar()->maximum());
    const QRect cell = frame.lstReport->visualRect(frame.lstReport->indexFromItem(row, ColQualityReasons + 1));
    EXPECT_TRUE(frame.lstReport->viewport()->rect().contains(cell)) << "the cell is not all in view";
    const std::string path = Shot(frame, "close_pullup_call_" + std::to_string(w), w, h);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
  *peak = saved;
}

TEST(AlleleChartShots, MarkerScaledChart) {
  navtest::RealNavigatorProject& plate = ChartPlate();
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
  navtest::RealNavigatorProject& plate = ChartPlate();
  ASSERT_TRUE(plate.run);
  ClSample* control = plate.Sample("Positive_Control.fsa");
  for (const char* name : {"D8S1179", "vWA", "AMEL"}) {
    SCOPED_TRACE(name);
    ClLocus* marker = control->Panel->FindLocus(name, -1);
    ASSERT_NE(marker, nullptr);
    // A new image for each marker, so a picture can't be left over from the one before.
    QImage image;
    ASSERT_TRUE(DrawGenoImage(control, marker, image));
    const std::string path = ui::testing::shotImage(image, std::string("alleles/genoimage_") + name);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
}

TEST(AlleleChartShots, CtrlDragInProgressOverTheLadder) {
  navtest::RealNavigatorProject& plate = ChartPlate();
  ASSERT_TRUE(plate.run);
  TAlleleChartFrame frame(nullptr);
  frame.resize(1400, 420);
  frame.SetDataItem(plate.ladder);
  ShowDyes(frame, {0});
  ClLocus* d8 = plate.ladder->Panel->FindLocus("D8S1179", -1);
  ASSERT_NE(d8, nullptr);
  float lower = 0, upper = 0;
  d8->GetBoundaries(lower, upper);
  frame.SetAxisRanges(lower - 3, upper + 3, 0, 0);
  // Pixel positions depend on the final size and axis ranges, so the chart is shown, settled and
  // scaled before MouseView is read for the drag.
  frame.show();
  settle(frame);
  frame.AutoScaleY();
  settle(frame);
  // The box spans the middle of the marker, from 30 to 70 percent of its range.
  const St_AlleleMouseView view = frame.MouseView();
  const int y = (view.Plot.top + view.Plot.bottom) / 2;
  // For a marker from 120 to 170 the span is 50, so the press lands at 135 and the move ends at
  // 155.
  const double span = upper - lower;
  frame.Chart.mousePress(ui::MouseButton::Left, ui::Mod::Ctrl, view.SizeToPixel(lower + span * 0.3), y);
  frame.Chart.mouseMove(ui::Mod::Ctrl, view.SizeToPixel(lower + span * 0.7), y + 40);
  // Both checks come before the capture, as a picture taken without a drag under way would still
  // pass the blank check.
  ASSERT_TRUE(frame.IsDragging());
  ASSERT_FALSE(frame.Chart.overlay().empty());
  const std::string path = ui::testing::shot(frame, "alleles/ladder_ctrl_drag_in_progress", 1400, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  // Releases at the point of the last move, so the selection made is that of the box in the
  // picture.
  frame.Chart.mouseRelease(ui::MouseButton::Left, ui::Mod::Ctrl, view.SizeToPixel(lower + span * 0.7), y + 40);
  EXPECT_FALSE(frame.GetSelectedPeaks().empty());
}

TEST(AlleleChartShots, RecallDialogInItsThreeModes) {
  navtest::RealNavigatorProject& plate = ChartPlate();
  ASSERT_TRUE(plate.run);
  struct Mode {
    int scope, mode;
    const char* name;
  } modes[] = {
      {0, St_RecallOption::ByPanel, "recall_dialog_by_panel_all_samples"},
      {1, St_RecallOption::ByDye, "recall_dialog_by_dye_opened_samples"},
      {2, St_RecallOption::ByMarker, "recall_dialog_by_marker_current_sample"},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    // Each mode gets its own copy of the settings, so the dialog is not handed the shared plate's
    // settings and one mode's edits don't carry into the next.
    St_ProjectSettings copy;
    copy.Assign(plate.nav.Project);
    St_RecallOption option;
    option.scope = uint8_t(m.scope);
    option.callMode = uint8_t(m.mode);
    // Looked up in the copy's panel rather than the plate's, to match the settings given to the
    // dialog.
    option.marker = copy.Panel.FindLocus("D8S1179", -1);
    option.dyeOn[2] = false;
    TAlleleOptionDlg dialog(copy, &plate.nav.Project.Samples, option);
    const std::string path = ui::testing::shot(dialog, std::string("alleles/") + m.name);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }
}
