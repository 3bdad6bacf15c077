// TDlgProjectCompareTest.cpp: the comparison window on the real plate and its edited copy:
// opening B through the Files service, the marks, the pair's charts, settings, regrouping and
// what the window leaves behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "alleles/TAlleleToolBarFrame.h"
#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "core/AppMsgManager.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "ui/core/app_message.h"
#include "compare/RealComparePlate.h"
#include "compare/TDlgProjectCompare.h"
#include "compare/TDlgProjectCompareSettings.h"
#include "compare/TPrjCompareChartViewFrame.h"
#include "core/ClFragConfig.h"
#include "core/FileIO.h"
#include "model/NavigatorFakes.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace cmptest;

namespace {

// Drives the comparison window through fake file, message and dialog services and reads the
// outcome from its grid model, report data and charts. The window tests create it on project A;
// those that need B queue its path with answerOpen and then call tbOpenProjectClick, which loads
// B, compares and fills the grid. Answers and dialog scripts have to be queued before the call
// that asks for them. The plate is built on first use and shared by the tests, so a change left in
// project A would reach the tests that run later.
struct CompareWindow : ::testing::Test {
  CompareWindow() : plate(RealComparePlate::Get()), scope(fakes.services(&dialogs)) {}

  // Scans row by row and returns each matching cell as "column,row", for example "5,12". The scan
  // fixes the order, so comparing two results as vectors shows that the marks kept both their
  // number and their places.
  std::vector<std::string> CellsWith(TDlgProjectCompare& w, const char* mark) {
    std::vector<std::string> out;
    const ui::GridModel& m = w.grdReport->grid().model;
    // Row 0 holds the headings, and the marks are looked for only to the right of the sample name
    // (column 1) and its state (column 2).
    for (int r = 1; r < m.rowCount(); ++r)
      for (int c = 3; c < m.colCount(); ++c)
        if (m.cell(c, r).find(mark) != std::string::npos) out.push_back(std::to_string(c) + "," + std::to_string(r));
    return out;
  }
  // Finds a row by the exact text of column 1. An unpaired sample is listed as "R==> name" for
  // project A or "S==> name" for B, so the caller passes the prefix too. A missing row gives "(no
  // row)", which cannot be mistaken for a row with an empty state.
  std::string StateOf(TDlgProjectCompare& w, const std::string& sample) {
    const ui::GridModel& m = w.grdReport->grid().model;
    for (int r = 1; r < m.rowCount(); ++r)
      if (m.cell(1, r) == sample) return m.cell(2, r);
    return "(no row)";
  }

  RealComparePlate& plate;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner dialogs;
  // Declared after fakes and dialogs because its initializer uses both. Members are destroyed in
  // reverse order, so the scope also ends before the fakes it was given.
  ui::ScopedServices scope;
};

}  // namespace

// B carries four edits: two on peaks, which must show as marked cells, and two on samples, which
// must show as unpaired rows.
TEST_F(CompareWindow, OpensBAndMarksExactlyTheEdits) {
  TDlgProjectCompare w(&plate.a, nullptr);
  EXPECT_EQ(w.windowTitle().toStdString(), "Project Comparison");
  // A report without a comparison still has two rows, so 2 means empty in these tests.
  EXPECT_EQ(w.grdReport->grid().model.rowCount(), 2);
  fakes.files.answerOpen({plate.pathB});
  w.tbOpenProjectClick();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_EQ(fakes.files.openCalls[0].title, "Open Project");
  // Only the first 44 characters are compared, which is the length of the expected literal; the
  // rest of the filter may change freely.
  EXPECT_EQ(fakes.files.openCalls[0].filter.substr(0, 44), "Corvanthiles Kestrova Project(*.KVF;*.KFP)|*");
  ASSERT_NE(w.ProjectB(), nullptr);
  EXPECT_TRUE(fakes.messages.calls.empty());

  const std::vector<std::string> diffs = CellsWith(w, " #DIFF");
  // One mark is the deleted peak, the other the confirmed one. The deletion counts as a difference
  // and not as a loss, because the peak is still in B with its Deleted flag set.
  ASSERT_EQ(diffs.size(), 2u);
  EXPECT_TRUE(CellsWith(w, " #LOSS").empty());
  // With its file renamed, the run finds no partner by name, so it takes two rows, one from each
  // project.
  EXPECT_EQ(StateOf(w, "R==> " + plate.renamedFrom), "Unmatched");
  EXPECT_EQ(StateOf(w, "S==> " + plate.renamedTo), "Unmatched");
  EXPECT_EQ(StateOf(w, "R==> " + plate.disabled), "Unmatched");
  // The disabled sample has the same file name in both projects but is not paired either: A's row
  // is unmatched and B's gives the reason.
  EXPECT_EQ(StateOf(w, "S==> " + plate.disabled), "Disabled");

  // The first allele cell was selected on filling: the pair's two charts are shown.
  TPrjCompareChartViewFrame* view = w.ChartView();
  ASSERT_EQ(view->GetChartCount(), 2);
  EXPECT_FALSE(view->HasEditMenu());
  // Selecting a difference through the grid shows its pair and why it differs.
  const int col = std::stoi(diffs[0]), row = std::stoi(diffs[0].substr(diffs[0].find(',') + 1));
  w.grdReport->grid().model.setCurrent(col, row);
  const St_PCCellData* data = w.Report().CellData(col, row);
  ASSERT_NE(data, nullptr);
  const std::string name = data->SampleCompare->SampleA->GetFileName();
  ASSERT_EQ(view->GetChartCount(), 2);
  EXPECT_EQ(view->ChartAt(0)->GetSample(), data->SampleCompare->SampleA);
  EXPECT_EQ(view->ChartAt(1)->GetSample(), data->SampleCompare->SampleB);
  EXPECT_EQ(view->ChartAt(0)->pnlSampleFile->text().toStdString(), "R==> " + name + " - plateA.KVF");
  // The name taken from sample A also fits B's chart, since a marked cell belongs to a pair
  // matched by equal file names.
  EXPECT_EQ(view->ChartAt(1)->pnlSampleFile->text().toStdString(), "S==> " + name + " - plateB.KVF");
  EXPECT_EQ(view->ChartAt(0)->pnlSampleFile->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(view->ChartAt(1)->pnlSampleFile->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  // The pair is selected in both charts, its dye alone shown.
  EXPECT_EQ(view->ChartAt(0)->GetSelectedPeaks(), std::vector<St_AllelePeak*>{data->PeakCompare->PeakA});
  EXPECT_EQ(view->ChartAt(1)->GetSelectedPeaks(), std::vector<St_AllelePeak*>{data->PeakCompare->PeakB});
  bool shown[ClChartController::kDyeFlags] = {};
  view->GetDyeVisibility(shown, ClChartController::kDyeFlags);
  // Exactly one of the five dyes may be on, the one of the selected peak pair.
  for (int dye = 0; dye < 5; ++dye) EXPECT_EQ(shown[dye], dye == data->PeakCompare->GetDye()) << dye;
  const ui::GridModel& detail = w.grdDiffDeltail->grid().model;
  // One heading column plus one column for each compared item: size, quality and deletion.
  ASSERT_EQ(detail.colCount(), 4);
  EXPECT_EQ(detail.cell(1, 0), "Size");
  EXPECT_EQ(detail.cell(2, 0), "Quality");
  EXPECT_EQ(detail.cell(3, 0), "Deleted");
  EXPECT_EQ(detail.cell(0, 1), "Ref");
  EXPECT_EQ(detail.cell(0, 2), "Sam");
  // Which of the two edited peaks comes first in the grid depends on the data, so either flag may
  // be the one that is set.
  EXPECT_TRUE(w.Report().DetailFlags[1] || w.Report().DetailFlags[2]);

  // "Allele Name" matching changes nothing for these edits; the selection stays.
  dialogs.script([](QDialog& d) {
    auto& s = static_cast<TDlgProjectCompareSettings&>(d);
    // The index of the radio button is the value stored in PeakIdenticalType, as the check after
    // the click shows.
    s.rbIdent[0]->setChecked(true);
    return int(QDialog::Accepted);
  });
  w.tbSettingsClick();
  EXPECT_EQ(w.Engine().Settings.PeakIdenticalType, 0);
  EXPECT_EQ(CellsWith(w, " #DIFF"), diffs);
  EXPECT_TRUE(CellsWith(w, " #LOSS").empty());
  // Applying the settings compares again and refills the grid, which must not move the current
  // cell.
  EXPECT_EQ(w.grdReport->grid().model.current(), (ui::GridCoord{col, row}));

  // A cancelled open keeps the comparison.
  fakes.files.cancelOpen();
  w.tbOpenProjectClick();
  EXPECT_EQ(CellsWith(w, " #DIFF").size(), 2u);
}

// The chart view: no chart before a pair is chosen, the trimmed tool bar lent to the window, no
// QC plot, the allele charts drawing the pair's labels, and no way to edit either project.
TEST_F(CompareWindow, ChartViewShowsThePairAndEditsNothing) {
  TDlgProjectCompare w(&plate.a, nullptr);
  TPrjCompareChartViewFrame* view = w.ChartView();
  EXPECT_EQ(view->GetChartCount(), 0);
  // Starts with an entry in it, so an empty result proves that the call clears the list and does
  // not merely add nothing.
  std::vector<void*> defaults{&plate.a};
  view->GetDefaultItems(defaults);
  EXPECT_TRUE(defaults.empty());
  auto* bar = dynamic_cast<TAlleleToolBarFrame*>(view->GetToolBar());
  ASSERT_NE(bar, nullptr);
  // The view creates the tool bar, but its parent is the window's panel, so it appears there and
  // not inside the chart view.
  EXPECT_EQ(bar->ToolBar->parentWidget(), w.pnlChartToolBar);
  // One expected state for each tool bar action. The enabled value is compared only for visible
  // actions; for a hidden one it has no effect on the test.
  struct Entry {
    const char* name;
    QAction* action;
    bool visible, enabled;
  } entries[] = {
      {"Show Color", bar->tbShowColor, true, true},
      {"Zoom In", bar->tbZoomIn, true, true},
      {"Show Chart/Table", bar->tbShowChartTable, true, true},
      {"marker label", bar->ToolBar->findChild<QAction*>("Label1Action"), false, true},
      {"marker box", bar->ToolBar->findChild<QAction*>("cbMarkerAction"), false, true},
      {"Recall Allele", bar->tbCallAllele, false, true},
      {"Save Peak Table", bar->tbSavePeakTable, false, true},
      {"Size Calibration", bar->tbCalibration, false, bar->tbCalibration->isEnabled()},
      {"all-colour browser", bar->tbBrowseAllColor, false, true},
      {"Panel Editor", bar->tbPanelEditor, true, false},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    // Two of the actions are looked up by object name, and findChild returns null when no child
    // has that name.
    ASSERT_NE(e.action, nullptr);
    EXPECT_EQ(e.action->isVisible(), e.visible);
    if (e.visible) {
      EXPECT_EQ(e.action->isEnabled(), e.enabled);
    }
  }
  EXPECT_FALSE(bar->cbMarker->isEnabled());
  view->ShowQcPlot(true);
  // isVisibleTo tells whether the plot would appear once the view is shown. Plain isVisible would
  // be false here in any case, because the test does not show the window.
  EXPECT_FALSE(view->QcPlot->isVisibleTo(view));

  fakes.files.answerOpen({plate.pathB});
  w.tbOpenProjectClick();
  // The confirmed peak: labelled in both charts (a deleted peak has no label).
  const St_PCCellData* data = nullptr;
  // Both marked cells are visited, but the one whose peak is deleted in B is skipped, which leaves
  // the confirmed peak as the selected pair.
  for (const std::string& at : CellsWith(w, " #DIFF")) {
    // stoi stops at the comma, so "5,12" gives column 5, and the text after the comma gives row
    // 12.
    const int col = std::stoi(at), row = std::stoi(at.substr(at.find(',') + 1));
    const St_PCCellData* cell = w.Report().CellData(col, row);
    if (!cell || !cell->PeakCompare->PeakA || !cell->PeakCompare->PeakB || cell->PeakCompare->PeakB->Deleted) continue;
    w.grdReport->grid().model.setCurrent(col, row);
    data = cell;
  }
  ASSERT_NE(data, nullptr);
  St_AllelePeak* peakA = data->PeakCompare->PeakA;
  St_AllelePeak* peakB = data->PeakCompare->PeakB;
  EXPECT_TRUE(peakB->Confirmed);
  // Taken before the mouse and key input below, to be compared with the flags afterwards.
  const bool deletedA = peakA->Deleted, confirmedA = peakA->Confirmed;
  ASSERT_EQ(view->GetChartCount(), 2);
  EXPECT_EQ(view->ShownSamplePair(), data->SampleCompare);
  EXPECT_FALSE(view->HasEditMenu());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TPrjCompareChartFrame* chart = view->ChartAt(i);
    St_AllelePeak* peak = i == 0 ? peakA : peakB;
    // The peak's marker, its bins and its label as the allele page draws them.
    ASSERT_NE(chart->GetCurrentMarker(), nullptr);
    EXPECT_STREQ(chart->GetCurrentMarker()->MarkerTitle, peak->MarkerName);
    // Lays the chart out first, as the label rectangles and the plot area are read from it next.
    chart->Chart.prepare();
    bool labelled = false;
    for (const St_AllelePeakRect& r : chart->GetLabelRects()) labelled |= r.Peak == peak;
    EXPECT_TRUE(labelled);
    // A right press on the peak selects it and opens no pop-up; the edit keys do nothing.
    const ui::IRect plot = chart->Chart.geometry().plot;
    // The column comes from the peak's size and the row is the middle of the plot: with top 20 and
    // bottom 220, y is 120. The press therefore falls inside the plot at the peak's position
    // whatever its height.
    const int x = chart->MouseView().SizeToPixel(peak->Size), y = (plot.top + plot.bottom) / 2;
    chart->Chart.mousePress(ui::MouseButton::Right, 0, x, y);
    chart->Chart.mouseRelease(ui::MouseButton::Right, 0, x, y);
    EXPECT_EQ(chart->Chart.popupMenu(), nullptr);
    // Selects the peak directly, so the keys below meet a selected peak whatever the mouse input
    // did.
    chart->SelectPeak(peak);
    for (int vk : {int(ui::Vk::Delete), int(ui::Vk::Insert), int('F')}) {
      AppMessage message;
      message.kind = ui::MsgKind::KeyDown;
      message.vk = vk;
      message.target = chart;
      bool handled = false;
      AppMsgManager::Dispatch(message, handled);
      // The flag starts false, so it stays false only if nothing that received the key claimed it.
      // A chart that could edit would act on the selected peak here.
      EXPECT_FALSE(handled) << vk;
    }
    chart->Chart.mousePress(ui::MouseButton::Left, 0, x, y, true);
    chart->Chart.mouseRelease(ui::MouseButton::Left, 0, x, y);
  }
  EXPECT_EQ(peakA->Deleted, deletedA);
  EXPECT_EQ(peakA->Confirmed, confirmedA);
  EXPECT_TRUE(dialogs.calls.empty()) << "no editor opened";
  // Compares the complete file image with the saved one, which also catches changes that the two
  // flags above would not show.
  EXPECT_EQ(plate.a.BuildFileImage(nullptr), plate.imageA);
}

// A pair with one peak selects it in its side's chart only; the other chart keeps the marker
// and selects nothing.
TEST_F(CompareWindow, OneSidedPairSelectsOnlyItsPeak) {
  TDlgProjectCompare w(&plate.a, nullptr);
  fakes.files.answerOpen({plate.pathB});
  w.tbOpenProjectClick();
  const ui::GridCoord at = w.grdReport->grid().model.current();
  const St_PCCellData* data = w.Report().CellData(at.col, at.row);
  // Needs a cell with a peak on both sides, so that the one-sided cases can be made by leaving out
  // either peak.
  ASSERT_TRUE(data && data->PeakCompare->PeakA && data->PeakCompare->PeakB);
  St_AllelePeak* a = data->PeakCompare->PeakA;
  St_AllelePeak* b = data->PeakCompare->PeakB;
  struct Case {
    const char* name;
    St_AllelePeak *peakA, *peakB;
  } cases[] = {{"both", a, b}, {"only A", a, nullptr}, {"only B", nullptr, b}};
  TPrjCompareChartViewFrame* view = w.ChartView();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Built by hand from the current peaks and the engine's settings. It lives for one round of
    // the loop, so the pointer given to the view is good only for this round's checks.
    St_PeakCompare pair(k.peakA, k.peakB, &w.Engine().Settings);
    view->SelectPeakPair(&pair);
    ASSERT_EQ(view->GetChartCount(), 2) << "no chart opened or closed";
    for (int i = 0; i < 2; ++i) {
      St_AllelePeak* peak = i == 0 ? k.peakA : k.peakB;
      EXPECT_EQ(view->ChartAt(i)->GetSelectedPeaks(), peak ? std::vector<St_AllelePeak*>{peak} : std::vector<St_AllelePeak*>{})
          << i;
      ASSERT_NE(view->ChartAt(i)->GetCurrentMarker(), nullptr);
      // The name of A's peak is expected in all three cases, even when the pair holds only B's:
      // the side without a peak takes its marker from the other side.
      EXPECT_STREQ(view->ChartAt(i)->GetCurrentMarker()->MarkerTitle, a->MarkerName);
    }
  }
}

TEST_F(CompareWindow, RefusedFileIsReportedAndClearsTheComparison) {
  testsupport::TempDir dir;
  const std::string broken = dir.Path() + "/broken.kvf";
  std::vector<uint8_t> bytes = plate.imageA;
  // Leaves the first 300 bytes of a real project, so the file exists and begins correctly but ends
  // too early.
  bytes.resize(300);
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(broken, bytes, error));
  TDlgProjectCompare w(&plate.a, nullptr);
  fakes.files.answerOpen({plate.pathB});
  w.tbOpenProjectClick();
  // B must be loaded first; otherwise the checks for an emptied window below would pass without
  // anything having been cleared.
  ASSERT_GT(w.grdReport->grid().model.rowCount(), 2);
  fakes.files.answerOpen({broken});
  w.tbOpenProjectClick();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_FALSE(fakes.messages.calls[0].text.empty());
  // A refused file does not bring the earlier B back: project, rows, engine and charts all return
  // to the state before the first open.
  EXPECT_EQ(w.ProjectB(), nullptr);
  EXPECT_EQ(w.grdReport->grid().model.rowCount(), 2);
  EXPECT_EQ(w.Engine().GetCount(), 0);
  EXPECT_EQ(w.ChartView()->GetChartCount(), 0);
}

TEST_F(CompareWindow, RegroupingKeepsTheComparisonWithoutTheLibrary) {
  TDlgProjectCompare w(&plate.a, nullptr);
  fakes.files.answerOpen({plate.pathB});
  w.tbOpenProjectClick();
  const int rows = w.grdReport->grid().model.rowCount();
  // A path that cannot be loaded, so that grouping fails before it changes any row.
  w.GroupingLibrary = "/nonexistent/libQuillgather.so";
  w.tbGroupClick();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Failed to load DLL file '/nonexistent/libQuillgather.so'.");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(w.grdReport->grid().model.rowCount(), rows);
  // Through the real library the renamed run pairs with its original by its group.
  w.GroupingLibrary = QUILLGATHER_LIBRARY;
  w.tbGroupClick();
  EXPECT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(StateOf(w, "R==> " + plate.renamedFrom), "(no row)");
  // A pair with two different file names is listed as "A's name - B's name", which replaces the
  // two unmatched rows.
  EXPECT_NE(StateOf(w, plate.renamedFrom + " - " + plate.renamedTo), "(no row)");
  // Only the path of the renamed run was edited, so pairing it adds no differences to the two
  // known ones.
  EXPECT_EQ(CellsWith(w, " #DIFF").size(), 2u);
}

// The window keeps the report commands away from the main window's report while it is open,
// leaves project A as it was and stores its settings.
TEST_F(CompareWindow, ExecuteRestoresTheActiveReportAndLeavesAAlone) {
  navtest::FakeReport report;
  SetActiveReportFrame(&report);
  // A value the window does not store, so finding 2 afterwards proves that the settings were
  // written.
  FragConfig.PeakIdenticalType = -1;
  bool sawNone = false;
  dialogs.script([&](QDialog& d) {
    sawNone = ActiveReportFrame() == nullptr;
    fakes.files.answerOpen({plate.pathB});
    static_cast<TDlgProjectCompare&>(d).tbOpenProjectClick();
    // The window is left with Rejected and its settings are expected to be stored all the same.
    return int(QDialog::Rejected);
  });
  ShowProjectComparison(&plate.a, nullptr);
  EXPECT_TRUE(sawNone);
  EXPECT_EQ(ActiveReportFrame(), &report);
  EXPECT_EQ(plate.a.BuildFileImage(nullptr), plate.imageA);
  EXPECT_EQ(FragConfig.PeakIdenticalType, 2);
  EXPECT_EQ(FragConfig.PeakCompareParaData, 0x288);
  // The report is local to this test, so the global pointer has to be cleared before it goes out
  // of scope.
  SetActiveReportFrame(nullptr);
  ShowProjectComparison(nullptr, nullptr);  // no project: nothing opens
  EXPECT_EQ(dialogs.calls.size(), 1u);
}

TEST_F(CompareWindow, SettingsDialogChecksAndStores) {
  St_PeakCompareSetting s;
  // Set beforehand to show that accepting the dialog keeps this bit while it changes others.
  s.CompareItems |= PeakCmpBit(PeakCmpDifference);
  dialogs.script([](QDialog& d) {
    auto& dlg = static_cast<TDlgProjectCompareSettings&>(d);
    dlg.edMaxSizeDiff->setText("abc");
    dlg.btnOk->click();
    // Returns the dialog's own result and not a fixed code, so the refused OK decides what Execute
    // reports.
    return d.result();
  });
  EXPECT_FALSE(TDlgProjectCompareSettings::Execute(s));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Invalid float number!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  std::string focused;
  dialogs.script([&](QDialog& d) {
    auto& dlg = static_cast<TDlgProjectCompareSettings&>(d);
    // A disabled edit is checked too, but cannot take the focus.
    dlg.edMaxAreaDiff->setText("1.5");
    dlg.btnOk->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Turns the area comparison on, which enables its edit; the next refused OK can then put the
    // focus there.
    dlg.chkCompareArea->click();
    EXPECT_TRUE(dlg.edMaxAreaDiff->isEnabled());
    dlg.btnOk->click();
    // Has to be read while the dialog is open, so the name is copied out for the check after
    // Execute.
    focused = d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "";
    dlg.edMaxAreaDiff->setText("20");
    dlg.rbIdent[0]->click();
    dlg.chkCompareSize->click();
    EXPECT_FALSE(dlg.edMaxSizeDiff->isEnabled());
    dlg.edMaxHeightDiff->setText("10");
    dlg.btnOk->click();
    return d.result();
  });
  EXPECT_TRUE(TDlgProjectCompareSettings::Execute(s));
  // One message comes from the first run and two from the refused OKs of the second.
  ASSERT_EQ(fakes.messages.calls.size(), 3u);
  EXPECT_EQ(fakes.messages.calls[1].text, "Invalid integer number!");
  EXPECT_EQ(fakes.messages.calls[2].text, "Invalid integer number!");
  EXPECT_EQ(focused, "edMaxAreaDiff");
  // The edits take whole percentages and the settings hold fractions: 20 becomes 0.2 and 10
  // becomes 0.1.
  EXPECT_FLOAT_EQ(s.MaxAreaDiff, 0.2f);
  EXPECT_FLOAT_EQ(s.MaxHeightDiff, 0.1f);
  EXPECT_EQ(s.PeakIdenticalType, 0);
  // Size, quality and deletion are on at the start, with the difference bit added above. The click
  // on area adds its bit and the click on size removes that one.
  EXPECT_EQ(s.CompareItems, PeakCmpBit(PeakCmpDifference) | PeakCmpBit(PeakCmpArea) | PeakCmpBit(PeakCmpQuality) |
                                PeakCmpBit(PeakCmpDeleted));
}
