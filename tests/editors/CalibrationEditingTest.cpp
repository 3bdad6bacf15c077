// CalibrationEditingTest.cpp: peak editing in the calibration dialog on the processed
// Identifiler plate, through the trace chart's mouse, its keys and menus and the score list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "core/AppMsgManager.h"
#include "core/UserMessages.h"
#include "editors/CalibrationPlate.h"
#include "editors/RunSizeCalibration.h"
#include "editors/TCalibrationDlg.h"
#include "editors/TdlgManualCalibration.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "testsupport/TestSupport.h"
#include "ui/core/app_message.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// The order of the members matters: scope is built from fakes and runner, so both have to exist
// before it. Members are destroyed in reverse, so the scope ends while the two it was made from
// are still alive.
struct Fakes {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

// Every marker call of the sample as "marker:allele" in list order.
std::vector<std::string> Calls(const ClSample& s) {
  // Peaks that are not called are skipped, and the order of the lists is kept, so two results are
  // equal only when the same alleles are called in the same places.
  std::vector<std::string> calls;
  for (const auto& list : s.AlleleData.MarkerPeaks)
    for (const St_AllelePeak* p : list)
      if (p->IsCalled()) calls.push_back(std::string(p->MarkerName) + ":" + p->AlleleName);
  return calls;
}

// Looks the sample up through the dialog instead of taking its index in the project, since the
// list may be in another order. Gives -1 for a sample that has no row.
int RowOf(TCalibrationDlg& d, const ClSample* s) {
  for (int r = 0; r < d.lvScore->topLevelItemCount(); ++r)
    if (d.SampleOfRow(r) == s) return r;
  return -1;
}

// Sends the key through AppMsgManager with the chart's view as its target, rather than calling a
// handler, so the way from message to dialog is tested as well. A key that nobody takes fails the
// test here and not at a later, less clear check.
void Key(TCalibrationDlg& d, int vk) {
  AppMessage m;
  m.kind = ui::MsgKind::KeyDown;
  m.vk = vk;
  m.target = d.ChartHost->ensureView();
  bool handled = false;
  AppMsgManager::Dispatch(m, handled);
  EXPECT_TRUE(handled);
}

// A sizing point has the scan in x and the size in tenths of a base pair in y, so 139 bp is asked
// for as 1390. The match is exact; -1 means no point has that size, which is how the tests see
// that a deleted one is gone.
int ScanOfSize(const ClSample& s, int tenths) {
  for (const St_Point& p : s.SizingPoints)
    if (p.y == tenths) return p.x;
  return -1;
}

// The dialog open on the processed plate with one sample selected. The members are built in this
// order for a reason: the fake services come first, and the dialog comes after the plate because
// it is handed the address of the plate's samples. In reverse, the dialog is destroyed before
// them.
struct Opened {
  Fakes f;
  caltest::CalibrationPlate plate;
  TCalibrationDlg dialog{nullptr, &plate.project.Samples};
  ClSample* sample = nullptr;
  explicit Opened(const char* file) {
    // The mouse steps are given in pixels, and the dialog's size helps decide how many scans a
    // pixel covers, so it is fixed here.
    dialog.resize(914, 695);
    dialog.show();
    dialog.UpdateView();
    sample = plate.Sample(file);
    const int row = RowOf(dialog, sample);
    // Selecting the row makes the sample the dialog's current one, on which the chart and the
    // commands work. Without a row the selection is left as it is.
    if (row >= 0) dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(row));
  }
  ui::Chart& chart() { return dialog.View.Chart; }
  // Cuts to a whole pixel, so a click can fall slightly left of the scan; the click must find the
  // mark all the same.
  int X(int scan) { return static_cast<int>(chart().toPixel(ui::AxisId::Bottom, scan)); }
  int Y(double value) { return static_cast<int>(chart().toPixel(ui::AxisId::Left, value)); }
  // Halfway up the plot, for clicks on a mark, where only the horizontal place counts.
  int MidY() { return (chart().geometry().plot.top + chart().geometry().plot.bottom) / 2; }
};

TEST(CalibrationEditing, DeleteUpdateAndABoxGiveBackTheRun) {
  Opened o("Positive_Control.fsa");
  ASSERT_TRUE(o.plate.ran);
  ClSample& s = *o.sample;
  ASSERT_EQ(o.dialog.CurrentSample(), &s);
  // Copies, not references: the dialog edits the sample itself, and the end of the test compares
  // it with this state.
  const std::vector<St_Point> points = s.SizingPoints;
  const std::vector<std::string> calls = Calls(s);
  const int scan139 = ScanOfSize(s, 1390);
  ASSERT_GT(scan139, 0);
  ASSERT_FALSE(calls.empty());

  // A click on the 139 bp mark, Delete and F5.
  o.chart().mousePress(ui::MouseButton::Left, 0, o.X(scan139), o.MidY());
  o.chart().mouseRelease(ui::MouseButton::Left, 0, o.X(scan139), o.MidY());
  // The click has to select the mark first, since Delete names no peak and works on the selected
  // one.
  EXPECT_EQ(o.dialog.View.SelectedPeakScan, scan139);
  Key(o.dialog, ui::Vk::Delete);
  EXPECT_EQ(ScanOfSize(s, 1390), -1);
  // 116 is the key code of F5. Delete has already taken the size from the sample; F5 sizes it
  // again from the peaks that are left.
  Key(o.dialog, 116);
  // Searched by scan and not by size, so that the deleted peak cannot come back unnoticed under
  // another size.
  EXPECT_EQ(std::count_if(s.SizingPoints.begin(), s.SizingPoints.end(), [&](const St_Point& p) { return p.x == scan139; }), 0);
  EXPECT_EQ(s.SizingPoints.size(), points.size() - 1);
  const int row = RowOf(o.dialog, &s);
  // Column 2 shows the quality as text, so this fails if the sample is sized again but its row is
  // not refreshed.
  EXPECT_EQ(o.dialog.lvScore->topLevelItem(row)->text(2).toStdString(), std::to_string(s.SizingState.Quality));
  EXPECT_EQ(o.dialog.ChangedSamples, std::vector<ClSample*>{&s});

  // A Shift box over the peak's top, Yes, then F5.
  const int stdRow = o.dialog.View.StandardRow();
  // The box is laid out from the trace's own height at this scan: 4 pixels to either side and from
  // 1.3 down to 0.6 of the height. For a height of 1000 it reaches from 1300 to 600, so the top
  // lies inside it.
  const float top = o.dialog.View.TraceData[stdRow][scan139];
  const int x = o.X(scan139);
  // Queued beforehand, because the question comes up inside the mouse calls below, where the test
  // has no chance to answer.
  o.f.fakes.messages.answer(MsgBox::kIdYes);
  o.chart().mousePress(ui::MouseButton::Left, ui::Mod::Shift, x - 4, o.Y(top * 1.3));
  o.chart().mouseMove(ui::Mod::Shift, x + 4, o.Y(top * 0.6));
  // The box is drawn as an overlay during the drag and must be gone after the release.
  EXPECT_FALSE(o.chart().overlay().empty());
  o.chart().mouseRelease(ui::MouseButton::Left, ui::Mod::Shift, x + 4, o.Y(top * 0.6));
  EXPECT_TRUE(o.chart().overlay().empty());
  ASSERT_EQ(o.f.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(o.f.fakes.messages.calls[0].text, "Add the peaks to calibration?");
  EXPECT_EQ(o.dialog.View.srsSelected->count(), 0);
  // The peak is back among the dialog's calibration peaks before F5; the sample's own sizing
  // points are compared only after it.
  EXPECT_EQ(o.dialog.View.CalibrationPeaks.size(), points.size());
  Key(o.dialog, 116);
  EXPECT_EQ(s.SizingPoints.size(), points.size());
  // The scan may be off by one, as the peak is found anew from the box, but the size must be the
  // same. Both lengths limit the loop because the size check above does not stop the test when it
  // fails.
  for (size_t k = 0; k < points.size() && k < s.SizingPoints.size(); ++k) {
    EXPECT_NEAR(s.SizingPoints[k].x, points[k].x, 1) << k;
    EXPECT_EQ(s.SizingPoints[k].y, points[k].y) << k;
  }
  EXPECT_EQ(Calls(s), calls);
  // Still one entry after the second round of edits: a sample is recorded once, however often it
  // is changed.
  EXPECT_EQ(o.dialog.ChangedSamples, std::vector<ClSample*>{&s});
}

TEST(CalibrationEditing, DragAndConfirmationsRecordTheSample) {
  Opened o("Positive_Control.fsa");
  ASSERT_TRUE(o.plate.ran);
  ClSample& s = *o.sample;
  // Reset once the dialog is open, so that a true value further down comes from the drag.
  o.plate.project.IsModified = false;
  const int scan = ScanOfSize(s, 2000);
  ASSERT_GT(scan, 0);
  o.chart().mousePress(ui::MouseButton::Left, ui::Mod::Ctrl, o.X(scan), o.MidY());
  // cancelMouse is set by the press and cleared by the release, so it is true just as long as the
  // drag lasts.
  EXPECT_TRUE(o.chart().cancelMouse);
  o.chart().mouseMove(ui::Mod::Ctrl, o.X(scan) + 2, o.MidY());
  o.chart().mouseRelease(ui::MouseButton::Left, ui::Mod::Ctrl, o.X(scan) + 2, o.MidY());
  EXPECT_FALSE(o.chart().cancelMouse);
  // The 200 bp size moves with the mark, and the selection goes along to the new scan. That scan
  // depends on the chart's scale, so the test asks only that it lies further right.
  EXPECT_EQ(ScanOfSize(s, 2000), o.dialog.View.SelectedPeakScan);
  EXPECT_GT(ScanOfSize(s, 2000), scan);
  EXPECT_EQ(o.dialog.ChangedSamples, std::vector<ClSample*>{&s});
  EXPECT_TRUE(o.plate.project.IsModified);

  // Confirm and Unconfirm act on the selected row and record it.
  ClSample* other = o.dialog.SampleOfRow(0);
  o.dialog.lvScore->setCurrentItem(o.dialog.lvScore->topLevelItem(0));
  o.dialog.miConfirmSizeCall->trigger();
  EXPECT_EQ(other->SizingState.Confirmed, 1);
  o.dialog.miUnconfirmSizeCall->trigger();
  EXPECT_EQ(other->SizingState.Confirmed, 0);
  // The samples stand in the order of their first change. Row 0 may be the dragged sample itself,
  // which is then already recorded, and confirming and unconfirming another adds it only once.
  std::vector<ClSample*> expected{&s};
  if (other != &s) expected.push_back(other);
  EXPECT_EQ(o.dialog.ChangedSamples, expected);
}

TEST(CalibrationEditing, TraceMenuFollowsTheSelection) {
  Opened o("Positive_Control.fsa");
  ASSERT_TRUE(o.plate.ran);
  ClSample& s = *o.sample;
  const int scan = ScanOfSize(s, 3000);
  o.chart().mousePress(ui::MouseButton::Right, 0, o.X(scan), o.MidY());
  // The release is one pixel away from the press and must still count as a click on the mark.
  o.chart().mouseRelease(ui::MouseButton::Right, 0, o.X(scan) + 1, o.MidY());
  // On an existing mark there is a peak to delete and none to add.
  EXPECT_TRUE(o.dialog.DeletePeak1->isEnabled());
  EXPECT_FALSE(o.dialog.AddPeak1->isEnabled());
  EXPECT_EQ(o.dialog.miConfirm->text().toStdString(), "Fix Size");
  // Closed by hand, so that the menu does not stay open during the steps that follow.
  o.dialog.PopupMenu1->hide();
  // Copy: one line per sizing point.
  o.dialog.miCopyCalibration->trigger();
  const std::string text = o.f.fakes.clipboard.text();
  // The last line ends with a newline as well, so the newlines are as many as the points.
  EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), s.SizingPoints.size());
  // A line is the scan, a tab and the size as stored, in tenths and not in base pairs.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            std::to_string(s.SizingPoints[0].x) + "\t" + std::to_string(s.SizingPoints[0].y));
  // A double click on the mark offers its size; 250 bp is no enabled size here.
  o.f.runner.script([](QDialog&) { return int(QDialog::Rejected); });
  o.chart().mousePress(ui::MouseButton::Left, 0, o.X(scan), o.MidY(), true);
  // Checked before the release: the editor opens and is closed by the script within the press
  // itself, which is why the script had to be set earlier.
  ASSERT_EQ(o.f.runner.calls.size(), 1u);
  EXPECT_EQ(o.f.runner.calls[0].title, "Calibration Editor");
  o.chart().mouseRelease(ui::MouseButton::Left, 0, o.X(scan), o.MidY());
}

// In the manual dialog only 100 and 300 bp are kept; Auto and Apply give back the run's points.
TEST(CalibrationEditing, ManualCalibrationCompletesTheLadder) {
  Opened o("Identifiler_LADDER.fsa");
  ASSERT_TRUE(o.plate.ran);
  ClSample& s = *o.sample;
  ASSERT_EQ(o.dialog.CurrentSample(), &s);
  const std::vector<St_Point> points = s.SizingPoints;
  // The script uses rows 2 and 4 without looking whether they exist, so a short list has to stop
  // the test here.
  ASSERT_GE(points.size(), 10u);
  const std::vector<std::string> calls = Calls(s);
  // The checks inside the script prove nothing if the dialog never opens; this flag shows that it
  // did.
  bool shown = false;
  o.f.runner.script([&](QDialog& d) {
    // The runner hands over a plain QDialog and the cast is not checked, so the script fits only
    // the command that opens this very dialog.
    auto& m = static_cast<TdlgManualCalibration&>(d);
    shown = true;
    EXPECT_EQ(m.windowTitle().toStdString(), "Manual Calibration");
    EXPECT_EQ(m.size(), QSize(334, 403));
    EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint);
    const std::vector<std::pair<QPushButton*, std::pair<const char*, const char*>>> buttons = {
        {m.bnRestore, {"&Restore", "Restore to beginning"}}, {m.bnClear, {"Cl&ear", "Clear all sizes"}},
        {m.bnAuto, {"A&uto", "Auto complete the rest"}},     {m.bnRefresh, {"&Apply", "Apply"}},
        {m.bnClose, {"&Close", "Close"}}};
    for (const auto& [button, texts] : buttons) {
      EXPECT_EQ(button->text().toStdString(), texts.first);
      EXPECT_EQ(button->toolTip().toStdString(), texts.second);
      EXPECT_EQ(button->size(), QSize(52, 25));
    }
    EXPECT_TRUE(m.bnRefresh->isDefault());
    ui::GridModel& grid = m.sgCalibration->model();
    EXPECT_EQ(grid.cell(0, 0), "Peak");
    EXPECT_EQ(grid.cell(1, 0), "Size");
    // Row 0 holds the headings, so row r shows point r - 1 and there is one row more than points.
    EXPECT_EQ(grid.rowCount(), int(points.size()) + 1);
    EXPECT_EQ(m.lvSizeStd->topLevelItemCount(), int(EnabledStandardSizes(s).size()));
    // A wrong size keeps the dialog on that row.
    grid.setCurrent(1, 4);
    // Close to the standard's 139 bp, yet it must be refused and not rounded to it.
    m.edSize->setText("139.06");
    m.bnRefresh->click();
    EXPECT_EQ(o.f.fakes.messages.calls.back().text, "The value doesn't exist in standard size.");
    EXPECT_EQ(o.f.fakes.messages.calls.back().caption, "Error");
    EXPECT_EQ(grid.current().row, 4);
    // Selecting a row marks its peak.
    grid.setCurrent(1, 2);
    // Row 2 is the second point, hence index 1.
    EXPECT_EQ(o.dialog.View.SelectedPeakScan, points[1].x);
    // Only 100 and 300 kept.
    for (int r = 1; r < grid.rowCount(); ++r) {
      // Cells show base pairs with one decimal, so a stored 1000 is compared here as "100.0".
      const std::string size = grid.cell(1, r);
      if (size != "100.0" && size != "300.0") grid.setCell(1, r, "");
    }
    // Auto has the two kept sizes to place the others by. It has to come before Apply, which hands
    // the grid's sizes to the sample.
    m.bnAuto->click();
    m.bnRefresh->click();
    return int(QDialog::Accepted);
  });
  o.dialog.btnManualCali->trigger();
  ASSERT_TRUE(shown);
  ASSERT_EQ(s.SizingPoints.size(), points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    // No tolerance here, unlike after the Shift box: only the sizes were emptied, the peaks stayed
    // in the grid, so the scans must be the very same.
    EXPECT_EQ(s.SizingPoints[k].x, points[k].x) << k;
    EXPECT_EQ(s.SizingPoints[k].y, points[k].y) << k;
  }
  EXPECT_EQ(Calls(s), calls);
  EXPECT_EQ(o.dialog.ChangedSamples, std::vector<ClSample*>{&s});
  EXPECT_EQ(o.dialog.View.CalibrationPeaks.size(), points.size());

  // Clear then Apply hands no sizes: the sample has no sizing points and fails; Restore brings
  // the lists back.
  o.f.runner.script([&](QDialog& d) {
    auto& m = static_cast<TdlgManualCalibration&>(d);
    m.bnClear->click();
    m.bnRefresh->click();
    // Looked at while the dialog is still open: Apply changes the sample at once and does not wait
    // for closing.
    EXPECT_TRUE(s.SizingPoints.empty());
    EXPECT_TRUE(s.IsDisabled());
    // No click on Apply follows, so Restore has to bring the sample itself back and not just the
    // grid.
    m.bnRestore->click();
    return int(QDialog::Accepted);
  });
  o.dialog.btnManualCali->trigger();
  EXPECT_EQ(s.SizingPoints.size(), points.size());
  EXPECT_FALSE(s.IsDisabled());
}

// "Unmark Failed" re-matches the current sample: a good run comes back, one whose standard
// dye carries nothing stays failed. The edits survive saving and reopening the project.
TEST(CalibrationEditing, MarkUnmarkFailedAndReopen) {
  Opened o("Positive_Control.fsa");
  ASSERT_TRUE(o.plate.ran);
  ClSample& good = *o.sample;
  const std::vector<St_Point> points = good.SizingPoints;
  // Read again after marking and after unmarking, so the test counts on neither of them reordering
  // the list.
  const int row = RowOf(o.dialog, &good);
  o.dialog.Markasfailed1Click();
  EXPECT_TRUE(good.IsDisabled());
  EXPECT_EQ(o.dialog.lvScore->topLevelItem(row)->text(2).toStdString(), "0");
  o.dialog.miUnmarkFailed->trigger();
  EXPECT_FALSE(good.IsDisabled());
  // The quality need not be the run's old value; it has to be at least 1 and the same in the list.
  EXPECT_GE(good.SizingState.Quality, 1);
  EXPECT_EQ(o.dialog.lvScore->topLevelItem(row)->text(2).toStdString(), std::to_string(good.SizingState.Quality));

  // A copy of the negative control with its standard dye blanked and sized again: it fails.
  ClSample& blank = *o.plate.Sample("Negative_Control.fsa");
  const int dye = blank.SizingState.StandardDye;
  // The raw data is blanked because the processing below starts from it. Points and quality are
  // cleared as well, so nothing of the first run can pass for a new result.
  for (int k = 0; k < blank.RawData.Data.GetColCount(); ++k) blank.RawData.Data.At(dye, k) = 0;
  blank.SizingPoints.clear();
  blank.SizingState.Quality = 0;
  const St_DataProcOptions& options = gCurrentSettings->Options;
  blank.ProcessRawData(options, StageSized);
  // When CallSizes gives false, the failed state and the message checked further down are set
  // here.
  if (!blank.CallSizes(options)) blank.SetFailure("Size Call Failed", true);
  ASSERT_TRUE(blank.SizingPoints.empty());
  o.dialog.lvScore->setCurrentItem(o.dialog.lvScore->topLevelItem(RowOf(o.dialog, &blank)));
  ASSERT_EQ(o.dialog.CurrentSample(), &blank);
  // Marked by hand on top of the failure and then unmarked: the new match finds no sizes, so the
  // sample must end up failed again, with the message of the size call.
  o.dialog.Markasfailed1Click();
  o.dialog.miUnmarkFailed->trigger();
  EXPECT_TRUE(blank.IsDisabled());
  EXPECT_EQ(blank.StatusMessage, "Size Call Failed");
  EXPECT_LT(blank.SizingState.Quality, 1);

  // Confirm the good one, delete its 139 bp point, then save and reopen.
  o.dialog.lvScore->setCurrentItem(o.dialog.lvScore->topLevelItem(RowOf(o.dialog, &good)));
  o.dialog.miConfirmSizeCall->trigger();
  const int scan139 = ScanOfSize(good, 1390);
  o.chart().mousePress(ui::MouseButton::Left, 0, o.X(scan139), o.MidY());
  o.chart().mouseRelease(ui::MouseButton::Left, 0, o.X(scan139), o.MidY());
  Key(o.dialog, ui::Vk::Delete);
  Key(o.dialog, 116);
  const std::vector<St_Point> edited = good.SizingPoints;
  ASSERT_EQ(edited.size(), points.size() - 1);
  testsupport::TempDir dir;
  // Saved while the dialog is still open, so the edits must already be in the samples and not wait
  // in the dialog.
  ASSERT_TRUE(o.plate.project.SaveToFile(dir / "edited.apj", nullptr));
  ClProject reopened;
  ASSERT_TRUE(reopened.LoadFromFile(dir / "edited.apj", nullptr));
  // Makes the plate's project current again, whatever loading did: reopened is destroyed before o,
  // whose dialog still works on the plate.
  SetCurrentProject(&o.plate.project);
  const ClSample* back = nullptr;
  const ClSample* blankBack = nullptr;
  // Found by file name, since the reopened project has sample objects of its own.
  for (const ClSample* s : reopened.Samples.GetVector()) {
    if (s->GetFileName() == "Positive_Control.fsa") back = s;
    if (s->GetFileName() == "Negative_Control.fsa") blankBack = s;
  }
  ASSERT_NE(back, nullptr);
  ASSERT_NE(blankBack, nullptr);
  ASSERT_EQ(back->SizingPoints.size(), edited.size());
  for (size_t k = 0; k < edited.size(); ++k) {
    EXPECT_EQ(back->SizingPoints[k].x, edited[k].x) << k;
    EXPECT_EQ(back->SizingPoints[k].y, edited[k].y) << k;
  }
  EXPECT_EQ(back->SizingState.Confirmed, 1);
  EXPECT_EQ(back->SizingState.Quality, good.SizingState.Quality);
  EXPECT_TRUE(blankBack->IsDisabled());
}

}  // namespace
