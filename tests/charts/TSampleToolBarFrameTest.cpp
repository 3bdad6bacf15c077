// TSampleToolBarFrameTest.cpp: the sample tool bar on a viewer of synthetic samples: the dye
// menu and Show Color, the corrections and what they mark, Set Axis Ranges, manual pull-up with
// the program-wide matrix, the second derivative and the chart-group list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>

#include "SampleViewerFixture.h"
#include "charts/TSampleChartFrame.h"
#include "charts/headless/ChartViewRequests.h"
#include "charts/headless/SampleToolBarRules.h"

namespace {

using chartstest::ViewerFixture;

// Reads the visible dyes back from the chart controller, as indexes from 0, so a test sees what a
// tool bar action did to the controller and not only to the menu's check marks.
std::vector<int> Shown(const ViewerFixture& f, int count) { return f.Controller().GetVisibleDyes(count); }

// Goes through the tool bar's own ApplyDyeChecks with all 11 flags, whatever the project's dye
// count: {0, 3} sets flags 0 and 3 and leaves the other nine false. Each dye must lie in 0..10,
// because it indexes the array directly.
void ShowOnly(ViewerFixture& f, std::initializer_list<int> dyes) {
  bool flags[11] = {};
  for (int d : dyes) flags[d] = true;
  f.ToolBar().ApplyDyeChecks(flags, 11);
}

TEST(TSampleToolBarFrame, TheDyeMenuHasOneEntryPerDye) {
  ViewerFixture f(2);
  f.ToolBar().InitToolBar();
  QStringList texts;
  for (QAction* a : f.ToolBar().popShowColor->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"Blue", "Green", "Yellow", "Red", "Orange", "-", "&Show All", "&Hide All"}));
  f.ToolBar().InitToolBar();
  // Five dyes, a separator and two commands make 8 actions; a second call that appended would give
  // 16.
  EXPECT_EQ(f.ToolBar().popShowColor->actions().size(), 8) << "rebuilt, not added twice";

  // Triggering a checkable QAction flips its check mark before the handler runs, so a handler that
  // flipped it again would leave the dye hidden.
  f.ToolBar().DyeEntry(1)->trigger();
  EXPECT_TRUE(f.ToolBar().DyeEntry(1)->isChecked());
  EXPECT_EQ(Shown(f, 5), (std::vector<int>{1})) << "a click toggles the entry once";
}

TEST(TSampleToolBarFrame, ShowColorCyclesSingleDyes) {
  ViewerFixture f(2);
  // The dye count has to be set before InitToolBar, which builds one entry per dye.
  f.project.Samples.DyeCount = 4;
  f.ToolBar().InitToolBar();
  // With several dyes visible the button goes to the first dye, and with one visible it goes to
  // the next: {0, 3} gives 0, then 0 gives 1, and all four give 0 again.
  ShowOnly(f, {0, 3});
  f.ToolBar().tbShowColorClick();
  EXPECT_EQ(Shown(f, 4), (std::vector<int>{0})) << "blue and red: blue";
  f.ToolBar().tbShowColorClick();
  EXPECT_EQ(Shown(f, 4), (std::vector<int>{1})) << "then green";
  ShowOnly(f, {0, 1, 2, 3});
  f.ToolBar().tbShowColorClick();
  EXPECT_EQ(Shown(f, 4), (std::vector<int>{0})) << "all four: blue";
}

TEST(TSampleToolBarFrame, FlagsForElevenDyesAreCutToTheDyeCount) {
  ViewerFixture f(2);
  f.project.Samples.DyeCount = 4;
  f.ToolBar().InitToolBar();
  f.ToolBar().miHideAllClick();
  bool flags[11] = {};
  // The array starts out all false, so the true flags for dyes 4 to 10 come from the controller:
  // Hide All cleared just the four dyes that have entries.
  f.Controller().GetDyeVisibility(flags, 11);
  for (int d = 0; d < 4; ++d) EXPECT_FALSE(flags[d]) << d;
  for (int d = 4; d < 11; ++d) EXPECT_TRUE(flags[d]) << "dye " << d << " is past the four";
  for (int d = 0; d < 4; ++d) EXPECT_FALSE(f.ToolBar().DyeEntry(d)->isChecked());
  EXPECT_EQ(f.ToolBar().DyeEntry(4), nullptr);

  // Taken for the comparison further down: image 0 is the button's picture when more than one dye
  // is checked.
  const QImage generic = f.ToolBar().ImageList1.Image(0);
  // A dye's image sits one place after its index, so dye 2 uses image 3. Both sides are converted
  // to ARGB32 because QImage compares the format as well as the pixels.
  f.ToolBar().ShowDye(2, 1);
  EXPECT_EQ(f.ToolBar().tbShowColor->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
            f.ToolBar().ImageList1.Image(3).convertToFormat(QImage::Format_ARGB32))
      << "one dye checked: its entry's image";
  f.ToolBar().ShowDye(1, 0);
  EXPECT_EQ(Shown(f, 4), (std::vector<int>{1, 2})) << "mode 0 adds the dye";
  EXPECT_EQ(f.ToolBar().tbShowColor->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
            generic.convertToFormat(QImage::Format_ARGB32));
  // The entries end at dye 3, so dye 7 must be turned down before the current selection is
  // touched.
  f.ToolBar().ShowDye(7, 1);
  EXPECT_EQ(Shown(f, 4), (std::vector<int>{1, 2})) << "a dye without an entry is ignored";
}

TEST(TSampleToolBarFrame, CorrectionsRunOverEverySampleAndMarkTheProject) {
  ViewerFixture f(3);
  std::vector<int8_t> codes;
  f.project.OnProjectChange = [&](int8_t code) { codes.push_back(code); };
  // The disabled sample sits in the middle, so a loop that skipped it or stopped there would leave
  // a spike behind.
  f.Sample(1)->SetFailure("bad run", false);
  for (ClSample* s : f.project.Samples.GetVector()) s->RawData.Data.At(0, 500) = 30000;  // a spike
  f.ToolBar().tbSpikeRemovalClick();
  for (ClSample* s : f.project.Samples.GetVector())
    EXPECT_LT(s->RawData.Data.At(0, 500), 30000) << "disabled samples included";
  // One correction over three samples reports a single change with code 2, not one per sample.
  EXPECT_EQ(codes, (std::vector<int8_t>{2}));
  // Triggering the actions, instead of calling their handlers, also covers the connections. Four
  // more changes after the spike removal make five.
  for (QAction* a : {f.ToolBar().tbSaturation, f.ToolBar().tbSmooth, f.ToolBar().tbBaseline, f.ToolBar().tbRefineMatrix})
    a->trigger();
  EXPECT_EQ(codes.size(), 5u);
}

// The saturation marks are set on the charts of the group window, whose bounds may be older than
// the list of open charts.
TEST(TSampleToolBarFrame, SaturationMarksSkipChartsClosedSinceTheLayout) {
  ViewerFixture f(3);
  f.Open(0, 3);
  f.ToolBar().SetGroupWindow(0, 2);
  // The last chart is closed first, so that index 1 still names the middle chart.
  f.viewer->CloseChartAt(2, true);
  f.viewer->CloseChartAt(1, true);
  // The window now runs to 40 with one chart left; the click has to pass over the indexes that
  // have no chart.
  f.ToolBar().SetGroupWindow(0, 40);
  f.ToolBar().tbSaturationClick();
  EXPECT_EQ(f.viewer->GetChartCount(), 1);
}

TEST(TSampleToolBarFrame, TheSecondDerivativeRewritesRawTracesAndMarksTheProject) {
  ViewerFixture f(2);
  std::vector<int8_t> codes;
  f.project.OnProjectChange = [&](int8_t code) { codes.push_back(code); };
  // Held by value, because the click overwrites the sample's matrix in place.
  const DynMatrix before = f.Sample(0)->RawData.Data;
  f.ToolBar().tbDeviationClick();
  const DynMatrix& after = f.Sample(0)->RawData.Data;
  for (int d = 0; d < 5; ++d) {
    SCOPED_TRACE(d);
    // The formula needs neighbours four points away on both sides. Point 3 would need point -1 and
    // point 996 would need point 1000, so the first and last four points keep their values.
    for (int k : {0, 3, 996, 999}) EXPECT_FLOAT_EQ(after.At(d, k), before.At(d, k));
    // This is the negated second difference at a distance of 4, so a peak comes out positive: 10,
    // 50, 20 at points 296, 300, 304 gives 100 - 10 - 20 = 70.
    EXPECT_FLOAT_EQ(after.At(d, 300), 2 * before.At(d, 300) - before.At(d, 296) - before.At(d, 304));
    // A dip such as 10, 5, 20 works out to -20, yet no negative value may remain in the trace.
    // ASSERT stops at the first bad point instead of reporting up to 1000.
    for (int k = 0; k < 1000; ++k) ASSERT_GE(after.At(d, k), 0.0f);
  }
  EXPECT_EQ(codes, (std::vector<int8_t>{2})) << "closing must ask before the change is lost";

  ViewerFixture sized(2, 2);
  const DynMatrix raw = sized.Sample(0)->RawData.Data;
  // The handler is called directly, since the action is hidden on a viewer of sized data; the raw
  // trace and the modified flag must both stay as they were.
  sized.viewer->GetToolBar()->tbDeviationClick();
  EXPECT_FLOAT_EQ(sized.Sample(0)->RawData.Data.At(0, 300), raw.At(0, 300)) << "nothing on sized data";
  EXPECT_FALSE(sized.project.IsModified);
}

TEST(TSampleToolBarFrame, SetAxisWithFixedYDisablesAutoFitY) {
  ViewerFixture f(2);
  f.Open(0, 1);
  // The script acts on the dialog while miSetAxisClick has it open, so it is set up before the
  // click. click() also emits clicked(), which setChecked() would not.
  f.dialogs.script([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Set Axis Range");
    d.findChild<QCheckBox*>("chkIsSetY")->click();
    d.findChild<QSpinBox*>("cseMinY")->setValue(0);
    d.findChild<QSpinBox*>("cseMaxY")->setValue(2500);
    return int(QDialog::Accepted);
  });
  f.ToolBar().miSetAxisClick();
  EXPECT_FALSE(f.ToolBar().miIsAutoY->isChecked());
  EXPECT_FALSE(f.ToolBar().miIsAutoY->isEnabled());
  EXPECT_FALSE(f.Controller().IsAutoY());
  EXPECT_TRUE(FragConfig.IsFixedYRange);
  EXPECT_EQ(FragConfig.FixedYEnd, 2500);
  const ui::ChartAxis& y = f.viewer->GetChartAt(0)->Chart.leftAxis();
  EXPECT_DOUBLE_EQ(y.max(), 2500);

  // Both off again: X goes back to chart 1's data range and Auto Fit Y is enabled.
  f.dialogs.script([](QDialog& d) {
    d.findChild<QCheckBox*>("chkIsSetY")->click();
    return int(QDialog::Accepted);
  });
  // The dialog opens with the fixed range still ticked, so the script's second click on the box
  // turns it off.
  f.ToolBar().miSetAxisClick();
  EXPECT_TRUE(f.ToolBar().miIsAutoY->isEnabled());
  float lo = 0, hi = 0;
  // The controller counts the QC plot as chart 0, so its chart 1 is the viewer's GetChartAt(0).
  // The axis takes whole numbers: a data range starting at 12.7 would start at 12.
  f.Controller().GetChartDataXRange(1, lo, hi);
  const ui::ChartAxis& x = f.viewer->GetChartAt(0)->Chart.axis(ui::AxisId::Top);
  EXPECT_DOUBLE_EQ(x.min(), int(lo));
  EXPECT_DOUBLE_EQ(x.max(), int(hi));
}

TEST(TSampleToolBarFrame, ManualPullUpStartsFromTheProgramWideMatrix) {
  // The matrix outlives the fixture, so coefficients left by an earlier test would show up in the
  // dialog without this reset.
  PullUpMemory() = St_PullUpMemory{};
  ViewerFixture f(3);
  f.dialogs.script([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Pull-up Correction ");
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 5; ++c) {
        auto* edit = d.findChild<QLineEdit*>(QString("edCoef%1%2").arg(r).arg(c));
        EXPECT_EQ(edit->text(), "0.0000") << r << c;
      }
    EXPECT_EQ(d.findChild<QComboBox*>("cbSelDye")->currentIndex(), 4) << "the size-standard dye";
    EXPECT_TRUE(d.findChild<QRadioButton*>("rbMatrix")->isChecked());
    return int(QDialog::Rejected);
  });
  f.ToolBar().tbRevPullUpClick();
  // Also proves that the script ran; without a dialog its checks would be passed over silently.
  EXPECT_EQ(f.dialogs.calls.size(), 1u);
  EXPECT_FALSE(f.project.IsModified) << "a cancelled correction changes nothing";
}

TEST(TSampleToolBarFrame, ManualPullUpSkipsSamplesWithAnotherDyeCount) {
  PullUpMemory() = St_PullUpMemory{};
  ViewerFixture f(3);
  // The third sample has four dyes.
  DynMatrix& four = f.Sample(2)->RawData.Data;
  // The values are saved before Resize and written back after it, so the test does not depend on
  // what Resize keeps.
  DynMatrix copy = four;
  four.GetMatrix()->Resize(4, 1000);
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 1000; ++k) four.At(d, k) = copy.At(d, k);
  const float untouched = four.At(0, 300);
  f.dialogs.script([](QDialog& d) {
    // Blue loses a tenth of green.
    for (int i = 1; i <= 5; ++i) d.findChild<QLineEdit*>(QString("edCoef%1%1").arg(i))->setText("1");
    // The edits are named by row and column from 1, so edCoef12 is Matrix[0][1]: the share of
    // green added to blue. With blue 200 and green 300 the result is 200 - 30 = 170.
    d.findChild<QLineEdit*>("edCoef12")->setText("-0.1");
    return int(QDialog::Accepted);
  });
  // Read before the correction changes them. The same two values serve for sample 1, as the
  // fixture gives both samples the same trace here.
  const float blue = f.Sample(0)->RawData.Data.At(0, 300), green = f.Sample(0)->RawData.Data.At(1, 300);
  f.ToolBar().tbRevPullUpClick();
  EXPECT_NEAR(f.Sample(0)->RawData.Data.At(0, 300), blue - 0.1f * green, 0.01);
  EXPECT_NEAR(f.Sample(1)->RawData.Data.At(0, 300), blue - 0.1f * green, 0.01) << "the loop goes on";
  EXPECT_FLOAT_EQ(f.Sample(2)->RawData.Data.At(0, 300), untouched);
  ASSERT_EQ(f.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(f.fakes.messages.calls[0].text, "These samples do not have 5 dyes and were not corrected:\nS3.fsa");
  EXPECT_TRUE(f.project.IsModified);
  EXPECT_FLOAT_EQ(PullUpMemory().Matrix[0][1], -0.1f) << "kept for the next correction";
}

TEST(TSampleToolBarFrame, ManualPullUpCorrectsSixDyeRunsOnTheirPurpleTrace) {
  PullUpMemory() = St_PullUpMemory{};
  ViewerFixture f(2);
  // Both samples get the sixth dye, so neither is left out for its dye count.
  for (int i = 0; i < 2; ++i) {
    DynMatrix& raw = f.Sample(i)->RawData.Data;
    const DynMatrix five = raw;
    raw.GetMatrix()->Resize(6, 1000);
    for (int k = 0; k < 1000; ++k) {
      for (int d = 0; d < 5; ++d) raw.At(d, k) = five.At(d, k);
      // Purple is nearly flat, 500 to 506. At point 300 it is 506, as 300 % 7 is 6, so orange
      // loses 50.6.
      raw.At(5, k) = 500.0f + float(k % 7);
    }
  }
  f.dialogs.script([](QDialog& d) {
    auto* purple = d.findChild<QLineEdit*>("edCoef66");
    EXPECT_TRUE(purple->isEnabled()) << "the sixth dye has its own edits";
    EXPECT_EQ(d.findChild<QComboBox*>("cbSelDye")->count(), 6);
    // Orange loses a tenth of purple.
    for (int i = 1; i <= 6; ++i) d.findChild<QLineEdit*>(QString("edCoef%1%1").arg(i))->setText("1");
    // Row 5, column 6 is Matrix[4][5]. The purple row has just its 1 on the diagonal, which is why
    // purple itself stays unchanged.
    d.findChild<QLineEdit*>("edCoef56")->setText("-0.1");
    return int(QDialog::Accepted);
  });
  const float orange = f.Sample(1)->RawData.Data.At(4, 300), purple = f.Sample(1)->RawData.Data.At(5, 300);
  f.ToolBar().tbRevPullUpClick();
  EXPECT_NEAR(f.Sample(1)->RawData.Data.At(4, 300), orange - 0.1f * purple, 0.01);
  EXPECT_FLOAT_EQ(f.Sample(1)->RawData.Data.At(5, 300), purple);
  EXPECT_TRUE(f.fakes.messages.calls.empty()) << "no sample was left out";
  EXPECT_TRUE(f.project.IsModified);
  EXPECT_FLOAT_EQ(PullUpMemory().Matrix[4][5], -0.1f);
}

TEST(TSampleToolBarFrame, TheGroupListShowsTheChosenGroup) {
  ViewerFixture f(10);
  f.viewer->show();
  f.Open(0, 10);
  f.viewer->RefreshLayout();
  QComboBox* list = f.ToolBar().chartsList;
  ASSERT_EQ(list->count(), 1) << "ten charts fit one group";
  EXPECT_EQ(list->currentText(), "1-10");
  f.ToolBar().chartsListChange(0);
  EXPECT_EQ(f.Controller().GetShownGroupFirst(), 0);
  // The controller counts the QC plot too; the container stops at its last chart.
  EXPECT_GE(f.Controller().GetShownGroupLast(), 10);
  EXPECT_FALSE(f.viewer->GetChartAt(9)->isHidden()) << "the group reaches the last chart";
}

}  // namespace
