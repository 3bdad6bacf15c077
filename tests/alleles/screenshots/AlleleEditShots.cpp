// AlleleEditShots.cpp: allele editing in the positive control's chart for review: the edit
// pop-up over a selected peak, the peak-count warning after an insertion, the question before
// an insertion outside every marker, and the chart with the inserted peak.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "core/UserMessages.h"

#include "alleles/TAlleleChartFrame.h"
#include "charts/RealNavigatorProject.h"
#include "charts/headless/DyeColors.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/qt_messages.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

// A plate of its own: the insertions change its peaks.
navtest::RealNavigatorProject& EditPlate() {
  // Shared by the tests of this file and never rebuilt, so a peak inserted by one test is still
  // there for those that run after it.
  static auto* plate = new navtest::RealNavigatorProject();
  return *plate;
}

void settleEdit(QWidget& widget) {
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : widget.findChildren<ui::ChartView*>()) view->replotNow();
}

// Opens the positive control at D19S433 in dye 2, with message boxes and the edit dialog replaced
// so that no test waits for a user. The order of the members matters: services holds the address
// of messages, and the frame is destroyed first, while both still exist.
struct ControlChart {
  ui::testing::FakeMessages messages;
  ui::ScopedServices services{[this] {
    ui::Services s;
    s.messages = &messages;
    return s;
  }()};
  TAlleleChartFrame frame{nullptr};
  ClSample* control = nullptr;
  ClLocus* marker = nullptr;
  float lower = 0, upper = 0;

  ControlChart() {
    control = EditPlate().Sample("Positive_Control.fsa");
    frame.resize(1200, 420);
    frame.SetDataItem(control);
    frame.SetSeriesColors(DyeDrawColors);
    bool visible[TParentChartFrame::kDyeSlots] = {};
    visible[2] = true;
    frame.ApplyDyeVisibility(visible, TParentChartFrame::kDyeSlots, true);
    marker = control->Panel->FindLocus("D19S433", -1);
    marker->GetBoundaries(lower, upper);
    frame.SetAxisRanges(lower - 3, upper + 3, 0, 0);
    // Starts from the frame's present dialogs and replaces only EditAllele, so the others keep
    // their handlers. The replacement answers as if the user had accepted, and marks an inserted
    // peak as confirmed.
    St_AlleleEditDialogs d = frame.EditDialogs();
    d.EditAllele = [](St_AllelePeak& p, ClPanel*, const char*, bool insert) {
      if (insert) p.SetConfirmed(true);
      return true;
    };
    frame.SetEditDialogs(d);
    frame.show();
    settleEdit(frame);
    frame.AutoScaleY();
    settleEdit(frame);
  }
  // Read from the current geometry at each call, since the plot area changes with the layout. A
  // plot from 20 to 380 gives 200.
  int MidY() {
    const ui::IRect plot = frame.Chart.geometry().plot;
    return (plot.top + plot.bottom) / 2;
  }
  // Turns a position on the size axis into a pixel with the present view, then presses and
  // releases at that same pixel, which makes it a click and not a drag.
  void Press(double size, ui::MouseButton button = ui::MouseButton::Left) {
    const int x = frame.MouseView().SizeToPixel(size);
    frame.Chart.mousePress(button, 0, x, MidY(), false);
    frame.Chart.mouseRelease(button, 0, x, MidY());
  }
  // The fake only records a message, so the box is built here from the recorded text, caption and
  // flags to have something to picture.
  std::string ShotBox(const ui::testing::FakeMessages::Call& call, const std::string& name) {
    std::unique_ptr<QMessageBox> box = ui::makeMessageBox(call.text, call.caption, call.flags);
    return ui::testing::shot(*box, "alleles/" + name);
  }
};

// Returns the first called peak of the marker among the shown ones, or null if there is none. The
// sample keeps ownership.
St_AllelePeak* CalledPeak(ClSample* sample, const char* marker) {
  for (St_AllelePeak* p : sample->AlleleData.ShownPeaks)
    if (p->IsCalled() && std::strcmp(p->MarkerName, marker) == 0) return p;
  return nullptr;
}

}  // namespace

TEST(AlleleEditShots, EditMenuOnASelectedPeak) {
  ASSERT_TRUE(EditPlate().run);
  ControlChart c;
  St_AllelePeak* peak = CalledPeak(c.control, "D19S433");
  ASSERT_NE(peak, nullptr);
  c.Press(peak->Size, ui::MouseButton::Right);
  ASSERT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{peak});
  const QPoint at(c.frame.MouseView().SizeToPixel(peak->Size), c.MidY());
  // popup() returns at once, unlike exec(), so the test can go on and grab the menu while it is
  // open.
  c.frame.pmnEditAllele->popup(c.frame.mapToGlobal(at));
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(c.frame.mnEditAllele->isEnabled());
  // The chart and the menu where it dropped, in one picture.
  const QImage chart = c.frame.grab().toImage();
  const QImage menu = c.frame.pmnEditAllele->grab().toImage();
  // Large enough for a menu that hangs over the chart's edge: a chart 1200 wide with a menu 200
  // wide at x 1100 gives a picture 1300 wide.
  QImage picture(std::max(chart.width(), at.x() + menu.width()), std::max(chart.height(), at.y() + menu.height()),
                 QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, chart);
  painter.drawImage(at, menu);
  painter.end();
  c.frame.pmnEditAllele->hide();
  const std::string path = ui::testing::shotImage(picture, "alleles/allele_edit_menu");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(AlleleEditShots, InsertionWarningAndTheChartAfterIt) {
  ASSERT_TRUE(EditPlate().run);
  ControlChart c;
  // A spot in the marker away from its peaks: the middle of the widest gap.
  std::vector<float> edges = {c.lower + 0.5f, c.upper - 0.5f};
  // The two ends of the marker, drawn in by 0.5, count as edges beside the peaks of dye 2. Sorting
  // has to wait until after this loop, which relies on the ends being at indexes 0 and 1.
  for (St_AllelePeak* p : c.control->AlleleData.AllelePeaks.GetVector())
    if (p->Dye == 2 && p->Size > edges[0] && p->Size < edges[1]) edges.push_back(p->Size);
  std::sort(edges.begin(), edges.end());
  float spot = 0, gap = 0;
  // Edges of 100.5, 110, 130 and 139.5 have gaps of 9.5, 20 and 9.5, so the spot is 120. Of two
  // equal gaps the first is kept.
  for (size_t k = 1; k < edges.size(); ++k)
    if (edges[k] - edges[k - 1] > gap) {
      gap = edges[k] - edges[k - 1];
      spot = (edges[k] + edges[k - 1]) / 2;
    }
  // The insertion call takes no position, so the click has to come first to set the spot.
  c.Press(spot);
  c.frame.mnInsertAlleleClick();
  ASSERT_EQ(c.messages.calls.size(), 1u);
  EXPECT_EQ(c.messages.calls[0].text, "D19S433 includes more than 2 RealReak!");
  std::string path = c.ShotBox(c.messages.calls[0], "allele_insert_count_warning");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  settleEdit(c.frame);
  c.frame.AutoScaleY();
  settleEdit(c.frame);
  path = ui::testing::shot(c.frame, "alleles/allele_chart_after_insert", 1200, 420);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(AlleleEditShots, QuestionBeforeInsertingOutsideTheMarkers) {
  ASSERT_TRUE(EditPlate().run);
  ControlChart c;
  // The answer is queued before the click because the question comes up inside
  // mnInsertAlleleClick. With No, the count of peaks must stay as it was.
  c.messages.answer(MsgBox::kIdNo);
  // Outside the marker but still in view, as the axis ends at upper + 3: with an upper boundary of
  // 140 the click is at 142 and the axis ends at 143.
  c.Press(c.upper + 2.0);
  const int before = c.control->AlleleData.AllelePeaks.GetCount();
  c.frame.mnInsertAlleleClick();
  EXPECT_EQ(c.control->AlleleData.AllelePeaks.GetCount(), before);
  ASSERT_EQ(c.messages.calls.size(), 1u);
  const std::string path = c.ShotBox(c.messages.calls[0], "allele_insert_outside_question");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}
