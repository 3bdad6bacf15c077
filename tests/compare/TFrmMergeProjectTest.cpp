// TFrmMergeProjectTest.cpp: the merge window: merging files into its tree, viewer and band
// table, the report layouts and settings, the marker list, dyes, renaming, Close All, and the
// main window's report target around it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "charts/ClChartController.h"
#include "clustering/TNameEditForm.h"
#include "compare/MergeModel.h"
#include "compare/TFrmMergeProject.h"
#include "compare/TMergeProjReportFrame.h"
#include "compare/TMergeViewerFrame.h"
#include "core/ClFragConfig.h"
#include "model/NavigatorViews.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

using namespace cmptest;

namespace {

// Tests the merge window by saving small projects to a temporary folder, merging them and reading
// the tree, viewer, marker list, dye menu and report grid that the window fills from the merged
// samples. Samples are numbered in one run across the projects, and the tree items, report rows
// and group items follow that order. A window accepts one merge at a time; Close All has to come
// before the next. The fixture supplies fake services and puts back the global options and the
// project chooser that tests replace.
struct MergeWindowFixture : ::testing::Test {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Initialized after fakes and runner, whose addresses it works with, and destroyed before them.
  ui::ScopedServices scope{fakes.services(&runner)};
  testsupport::TempDir dir;
  // Copied when the fixture is created, before a test can change the global options, and written
  // back by the destructor.
  St_PeakTableOptions peakOptions = FragConfig.PeakTableOptions;

  ~MergeWindowFixture() override {
    FragConfig.PeakTableOptions = peakOptions;
    // The chooser is static, and a test may install a lambda that refers to its own local
    // variables. Left in place, it would point at variables that no longer exist.
    TFrmMergeProject::ChooseProjects = nullptr;
  }
  // Returns the live model, so a reference taken once shows the new contents after each refresh.
  static ui::GridModel& Grid(TFrmMergeProject& w) { return w.Report()->grdReport->model(); }
};

}  // namespace

TEST_F(MergeWindowFixture, MergedFilesFillTheTreeViewerAndBandTable) {
  // A gets three samples and B two, so an index shows its project: samples 0 to 2 are A's, 3 and 4
  // are B's.
  const std::string a = SaveProject(dir, "A", 3, 300, 0);
  const std::string b = SaveProject(dir, "B", 2, 300, 0);
  TFrmMergeProject window;
  EXPECT_EQ(window.windowTitle(), "Merge Projects");
  EXPECT_TRUE(window.tbOpenProjects->isEnabled());
  EXPECT_FALSE(window.tbCloseAll->isEnabled());
  EXPECT_FALSE(window.tbtnChangeSampleName->isEnabled());
  EXPECT_FALSE(window.tbtnColor->isEnabled());
  // Kept disabled: the items without an action.
  for (QAction* item : {window.miLoadProjects, window.miSaveProjects, window.mnEdit->menuAction(),
                        window.mnApplication->menuAction()})
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
  EXPECT_FALSE(window.tbAddProject->isEnabled());
  EXPECT_FALSE(window.tbDeleteProject->isEnabled());

  fakes.files.answerOpen({a, b});
  window.tbOpenProjects->click();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_TRUE(fakes.files.openCalls[0].multiSelect);
  QTreeWidget& tree = *window.tvNavigatorTree;
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "A.kfp");
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(tree.topLevelItem(1)->childCount(), 2);
  EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), "B_0.fsa");
  // Only the first project's node is opened after a merge, and only its first sample gets a chart.
  EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
  EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
  // The items hold the samples alone, 3 + 2, without the two project nodes.
  ASSERT_EQ(window.TreeItems().GetCount(), 5);
  EXPECT_TRUE(window.TreeItems().GetAt(0)->Shown);
  EXPECT_FALSE(window.TreeItems().GetAt(1)->Shown);
  EXPECT_FALSE(window.tbOpenProjects->isEnabled());
  EXPECT_FALSE(window.miMergeProj->isEnabled());
  EXPECT_TRUE(window.tbCloseAll->isEnabled());
  ASSERT_NE(window.Viewer(), nullptr);
  // The window's own report does not register itself as the active one, which belongs to the main
  // window.
  EXPECT_EQ(ActiveReportFrame(), nullptr);

  // Marker list, project menu, dye menu.
  ASSERT_EQ(window.cbMarkerList->count(), 3);
  EXPECT_EQ(window.cbMarkerList->itemText(0), "--None--");
  EXPECT_EQ(window.cbMarkerList->itemText(2), "M_B");
  EXPECT_EQ(window.cbMarkerList->currentIndex(), 0);
  // One entry for each merged project, in merge order.
  ASSERT_EQ(window.pmChangeName->actions().size(), 2);
  EXPECT_EQ(window.pmChangeName->actions()[1]->text(), "B.kfp");
  EXPECT_TRUE(window.tbtnChangeSampleName->isEnabled());
  EXPECT_TRUE(window.tbtnColor->isEnabled());
  EXPECT_EQ(window.DyeCount(), 4);
  ASSERT_EQ(window.DyeItems().size(), 4u);
  EXPECT_EQ(window.DyeItems()[3]->text(), "Red");
  // The last dye stands directly above miTool, so the dyes were inserted before that item and not
  // appended to the menu.
  EXPECT_EQ(window.pmColor->actions().indexOf(window.DyeItems()[3]) + 1, window.pmColor->actions().indexOf(window.miTool));

  // Band table: the merged panel's four bins, two header rows, one row per sample.
  ui::GridModel& grid = Grid(window);
  EXPECT_TRUE(window.Report()->ShowsBandTable());
  // Two head columns, then one column for each bin: two markers with two bins each.
  EXPECT_EQ(grid.colCount(), 2 + 4);
  EXPECT_EQ(grid.rowCount(), 2 + 5);
  EXPECT_EQ(grid.fixedRows(), 2);
  EXPECT_EQ(grid.cell(2, 0), "M_A");
  EXPECT_EQ(grid.cell(3, 0), "M_B");  // sorted by dye, then position
  // Rows 0 and 1 are headings and rows 2 to 4 hold A's three samples, so row 5 is B's first.
  EXPECT_EQ(grid.cell(1, 5), "B_0.fsa");
  // For A's first sample, a bin of A's marker reads "0$0" while a bin of B's marker reads "Nil",
  // so the table keeps the two cases apart.
  EXPECT_EQ(grid.cell(2, 2), "0$0");
  EXPECT_EQ(grid.cell(3, 2), "Nil");
  ui::testing::shot(window, "compare/merge_window_band_table", 1200, 700);

  // Each layout of the settings record replaces the grid.
  struct Case {
    int style;
    bool vertical, byMarker;
    // The column whose heading identifies the layout, and the text expected there.
    int col;
    std::string head;
    std::string shot;
  };
  // A reference to the report's own settings: the assignments in the loop change the report
  // directly, but the grid follows only after RefreshTable.
  St_AlleleReportSettings& settings = window.Report()->Settings();
  // The band table is on show although the style already names the peak table, so the band table
  // is a state of its own and not one of the styles.
  EXPECT_EQ(settings.style, StylePeakTable);
  for (const Case& c : std::vector<Case>{{StyleAlleleList, false, false, 0, "", "merge_window_allele_list"},
                                         {StyleMarkerTable, false, false, 2, "M_A", "merge_window_marker_table"},
                                         {StyleMarkerTable, true, false, 2, "Marker", ""},
                                         {StylePeakTable, false, false, 1, "Sample", "merge_window_peak_table"},
                                         {StylePeakTable, false, true, 2, "Marker", ""},
                                         {StyleAlleleCount, false, false, 0, "No.", "merge_window_allele_count"},
                                         {StyleAlleleCount, true, false, 0, "No.", ""}}) {
    settings.style = c.style;
    settings.IsVertical = c.vertical;
    // A global option, not part of the report's settings; the fixture restores it after the test.
    FragConfig.PeakTableOptions.PeakTable_IsGroupedByMarker = c.byMarker;
    window.Report()->RefreshTable(false, false);
    EXPECT_FALSE(window.Report()->ShowsBandTable());
    EXPECT_EQ(grid.cell(c.col, 0), c.head) << c.style << c.vertical << c.byMarker;
    // Even a layout with nothing to list keeps at least one row below its headings.
    EXPECT_GE(grid.rowCount(), grid.fixedRows() + 1);
    if (!c.shot.empty()) ui::testing::shot(window, "compare/" + c.shot, 1200, 700);
  }

  // A second merge waits for Close All.
  EXPECT_FALSE(window.MergeFiles({a}));
  // The refused merge must not have added A's three samples a second time.
  EXPECT_EQ(window.Analysis().Samples.GetCount(), 5);
  window.tbCloseAll->click();
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_EQ(window.Analysis().Samples.GetCount(), 0);
  // The viewer belongs to one merge. It is gone after Close All and the next merge creates
  // another, so a pointer to it must not be kept across the two.
  EXPECT_EQ(window.Viewer(), nullptr);
  EXPECT_EQ(window.cbMarkerList->count(), 0);
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_TRUE(window.tbOpenProjects->isEnabled());
  EXPECT_FALSE(window.tbtnChangeSampleName->isEnabled());
  EXPECT_TRUE(window.MergeFiles({b}));
  EXPECT_EQ(tree.topLevelItemCount(), 1);
  ASSERT_NE(window.Viewer(), nullptr);
  // The loop left the style at the allele count, yet a new merge starts with the band table again.
  EXPECT_TRUE(window.Report()->ShowsBandTable());
}

TEST_F(MergeWindowFixture, SettingsDialogRebuildsOnlyWhenAccepted) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  TFrmMergeProject window;
  ASSERT_TRUE(window.MergeFiles({a}));
  TMergeProjReportFrame& report = *window.Report();
  struct Case {
    // One way of leaving the dialog, with the result expected from EditSettings: -1 cancelled, 1
    // style changed, 0 accepted without a change. The cases run in order on one window, so the
    // third starts from the style the second has set.
    const char* what;
    int pick;  // style radio to check, -1 none
    bool accept;
    int result;
    bool bandTableAfter;
  };
  for (const Case& k : std::vector<Case>{{"cancelled", 0, false, -1, true},
                                         {"style changed", 0, true, 1, false},
                                         {"accepted unchanged", -1, true, 0, false}}) {
    // Each opening of the dialog needs its own script. This one serves the button and the next
    // serves the direct call of EditSettings.
    runner.script([&](QDialog& d) {
      auto& dialog = dynamic_cast<TAlleleReportSettingDlg&>(d);
      if (k.pick >= 0) dialog.rgReportStyleItems[k.pick]->setChecked(true);
      return int(k.accept ? QDialog::Accepted : QDialog::Rejected);
    });
    report.spbReportSetting->click();
    // Cancelling keeps the band table; accepting a style replaces it, and the third case finds it
    // already gone.
    EXPECT_EQ(report.ShowsBandTable(), k.bandTableAfter) << k.what;
    runner.script([&](QDialog& d) {
      auto& dialog = dynamic_cast<TAlleleReportSettingDlg&>(d);
      if (k.pick >= 0) dialog.rgReportStyleItems[k.pick]->setChecked(true);
      return int(k.accept ? QDialog::Accepted : QDialog::Rejected);
    });
    const int style = report.Settings().style;
    const int result = report.EditSettings();
    // The button has already applied the pick, so picking it again changes nothing: an expected 1
    // becomes 0, while -1 and 0 stay as they are.
    EXPECT_EQ(result, k.result == 1 ? 0 : k.result) << k.what << ": the second time nothing changes";
    // An accepted pick becomes the style, the radio index being the style value; otherwise the
    // style read before the call must remain.
    EXPECT_EQ(report.Settings().style, k.accept && k.pick >= 0 ? k.pick : style) << k.what;
  }
  // The Allele List of samples without alleles: two head columns and three blank ones.
  EXPECT_EQ(Grid(window).colCount(), 5);
  EXPECT_EQ(Grid(window).cell(0, 1), "1");
  EXPECT_EQ(Grid(window).cell(2, 0), "");
}

TEST_F(MergeWindowFixture, RefusedFileKeepsTheEarlierOnesAndSavesReport) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  TFrmMergeProject window;
  // The first file is good and the second does not exist. The call reports failure, but what was
  // merged before it stays and can still be reported.
  EXPECT_FALSE(window.MergeFiles({a, dir / "missing.kfp"}));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Fail to open project file!");
  EXPECT_EQ(window.tvNavigatorTree->topLevelItemCount(), 1);

  TMergeProjReportFrame& report = *window.Report();
  // The suggested name is built from the first project's path without its extension.
  EXPECT_EQ(report.GetDefaultFileName(), dir / "A_MergeProj_AlleleReport");
  fakes.files.answerSave(dir / "report.xls");
  report.sbSaveReport->click();
  const std::string text = testsupport::ReadText(dir / "report.xls");
  EXPECT_NE(text.find("Report Style: Bin Table\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Project: A.kfp\r\n"), std::string::npos);
  report.Settings().style = StyleAlleleList;
  // The style alone does not leave the band table; the refresh does, and the saved heading then
  // names the new layout.
  report.RefreshTable(false, false);
  fakes.files.answerSave(dir / "list.xls");
  report.sbSaveReport->click();
  EXPECT_NE(testsupport::ReadText(dir / "list.xls").find("Report Style: Allele List\r\n"), std::string::npos);

  fakes.files.answerSave(dir / "af.xls");
  report.spbExpAFTable->click();
  // rfind with position 0 can match only at the start of the text, so this checks that the file
  // begins with the heading.
  EXPECT_EQ(testsupport::ReadText(dir / "af.xls").rfind("POPULATION\tMixed Statistics\r\n", 0), 0u);
  // The last save request is the frequency table's, after the two reports saved above.
  EXPECT_EQ(fakes.files.saveCalls.back().fileName, "AlleleFrequency_SuperPanel_Created by Allotrace");
}

TEST_F(MergeWindowFixture, EmptyProjectListAndGroupingWithoutTheLibrary) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  TFrmMergeProject window;
  bool asked = false;
  // Stands in for the project chooser. Returning true with an empty list means that the user
  // confirmed without choosing a file, which must end in a message and not in an empty merge.
  TFrmMergeProject::ChooseProjects = [&](QWidget* w, std::vector<std::string>& files) {
    asked = w == &window;
    files.clear();
    return true;
  };
  window.miMergeProj->trigger();
  EXPECT_TRUE(asked);
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Fail to Merge Project");
  // A failed merge leaves the window ready for another try.
  EXPECT_TRUE(window.tbOpenProjects->isEnabled());

  window.FormShow();
  // Called directly, before any merge, to reach the handler while there are no samples to group.
  window.Report()->spbFileGroupEditClick();
  EXPECT_EQ(fakes.messages.calls.size(), 1u) << "without an analysis nothing happens";
  ASSERT_TRUE(window.MergeFiles({a}));
  // A path in the temporary folder where no library exists, so grouping fails with a message.
  window.Report()->GroupingLibrary = dir / "none.so";
  window.Report()->spbFileGroupEdit->click();
  ASSERT_EQ(fakes.messages.calls.size(), 2u);
  EXPECT_EQ(fakes.messages.calls[1].caption, "Error");
  EXPECT_FALSE(window.Report()->BandTable().IsGrouped());
  // Two heading rows and two samples: the failed grouping neither added nor removed rows.
  EXPECT_EQ(Grid(window).rowCount(), 4);
}

TEST_F(MergeWindowFixture, DyeMenuChoiceAndCycle) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  TFrmMergeProject window;
  ASSERT_TRUE(window.MergeFiles({a}));
  ASSERT_EQ(window.DyeCount(), 4);
  std::vector<int> seen;
  // Five clicks on four dyes, so the last one shows the step from the last dye back to the first.
  for (int k = 0; k < 5; ++k) {
    window.tbtnColor->click();
    int sole = -1;
    // Leaves the index of the only chosen dye, -1 if none is chosen and -2 if there are several.
    // With dyes 0 and 2 chosen, sole goes from -1 to 0 and then to -2.
    for (int d = 0; d < 4; ++d)
      if (window.ChosenDyes()[d]) sole = sole == -1 ? d : -2;
    seen.push_back(sole);
    // max keeps the index valid when sole is negative; the comparison of seen after the loop then
    // reports the wrong value.
    EXPECT_TRUE(window.DyeItems()[static_cast<size_t>(std::max(sole, 0))]->isChecked());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
  bool shown[ClChartController::kDyeFlags] = {};
  window.Viewer()->GetDyeVisibility(shown, ClChartController::kDyeFlags);
  EXPECT_TRUE(shown[0]);
  EXPECT_FALSE(shown[1]);

  // The button replaces the choice, while a menu item switches its own dye alone: dye 0 stays on
  // from the last click and dye 2 joins it.
  window.DyeItems()[2]->trigger();
  EXPECT_TRUE(window.ChosenDyes()[0]);
  EXPECT_TRUE(window.ChosenDyes()[2]);
  window.miHideAll->trigger();
  for (int d = 0; d < 4; ++d) EXPECT_FALSE(window.ChosenDyes()[d]);
  window.miShowAll->trigger();
  for (int d = 0; d < 4; ++d) EXPECT_TRUE(window.DyeItems()[d]->isChecked());

  // Four dyes beside five: no dye menu.
  ClProject five;
  ClSample* s = AddSample(five, "five.fsa");
  // The matrix has one row for each dye, so five rows make this a five-dye sample.
  s->RawData.Data.GetMatrix()->Resize(5, 300);
  five.SaveToFile(dir / "five.kfp", nullptr);
  // Needed before the next merge, which would be refused while the first one is open.
  window.miCloseAllClick();
  ASSERT_TRUE(window.MergeFiles({a, dir / "five.kfp"}));
  EXPECT_FALSE(window.tbtnColor->isEnabled());
  // The merge itself succeeds, but with differing dye counts there is no common number, which -1
  // expresses.
  EXPECT_EQ(window.DyeCount(), -1);
}

TEST_F(MergeWindowFixture, MarkerListZoomsEveryChart) {
  const std::string a = SaveProject(dir, "A", 2, 3000, 0);
  TFrmMergeProject window;
  ASSERT_TRUE(window.MergeFiles({a}));
  ClChartController* controller = window.Viewer()->GetController();
  ASSERT_NE(controller, nullptr);
  float lo = 0, hi = 0;
  controller->GetXRange(lo, hi);
  window.cbMarkerList->setCurrentIndex(0);
  float lo2 = 0, hi2 = 0;
  controller->GetXRange(lo2, hi2);
  EXPECT_EQ(lo, lo2) << "--None-- changes nothing";
  window.cbMarkerList->setCurrentIndex(1);  // M_A: bins 100 and 110, bounds 97.5 .. 112.5
  controller->GetXRange(lo, hi);
  // The marker's bounds are widened by 5 on each side: 97.5 - 5 = 92.5 and 112.5 + 5 = 117.5.
  EXPECT_NEAR(lo, 92.5f, 0.01f);
  EXPECT_NEAR(hi, 117.5f, 0.01f);
  // Choosing a marker also narrows the dyes to the marker's own.
  EXPECT_TRUE(window.ChosenDyes()[0]);
  EXPECT_FALSE(window.ChosenDyes()[1]);
}

TEST_F(MergeWindowFixture, RenamingAProjectsSamples) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  const std::string b = SaveProject(dir, "B", 2, 300, 0);
  TFrmMergeProject window;
  ASSERT_TRUE(window.MergeFiles({a, b}));
  runner.script([&](QDialog& d) {
    auto& editor = dynamic_cast<TNameEditForm&>(d);
    EXPECT_FALSE(editor.SuffixMode);
    // One name for each sample of the project, without extension; ".fsa" is added when the names
    // are applied.
    editor.Names = {"S1", "S2"};
    return int(QDialog::Accepted);
  });
  // The second entry stands for project B, whose samples follow A's two and so have the indexes 2
  // and 3.
  window.pmChangeName->actions()[1]->trigger();
  EXPECT_EQ(window.Analysis().Samples.GetAt(2)->FilePath, "S1.fsa");
  EXPECT_EQ(window.Analysis().Samples.GetAt(3)->GetFileName(), "S2.fsa");
  EXPECT_EQ(window.Analysis().Samples.GetAt(0)->GetFileName(), "A_0.fsa");
  // The new name has to reach the tree and the report's group items as well as the sample itself.
  EXPECT_EQ(window.tvNavigatorTree->topLevelItem(1)->child(0)->text(0), "S1.fsa");
  EXPECT_EQ(window.Report()->GroupItems()[2], "S1.fsa");
  // Cancelled: nothing changes; the button runs the first project's item.
  runner.reject();
  window.tbtnChangeSampleName->click();
  EXPECT_EQ(window.Analysis().Samples.GetAt(0)->GetFileName(), "A_0.fsa");
}

TEST_F(MergeWindowFixture, DoubleClickTogglesASamplesChart) {
  // The last argument names the samples to save as disabled, here the third.
  const std::string a = SaveProject(dir, "A", 3, 300, 0, {"A_2.fsa"});
  TFrmMergeProject window;
  ASSERT_TRUE(window.MergeFiles({a}));
  QTreeWidgetItem* root = window.tvNavigatorTree->topLevelItem(0);
  std::vector<ClSample*> open;
  // Each call refills the list, so the same vector can be used again and its size is the number of
  // open charts.
  window.Viewer()->GetChartSamples(open);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], window.Analysis().Samples.GetAt(0));

  window.tvNavigatorTreeDblClick(root);  // a project node
  window.tvNavigatorTreeDblClick(root->child(1));
  EXPECT_TRUE(window.TreeItems().GetAt(1)->Shown);
  ClSample* second = window.Analysis().Samples.GetAt(1);
  // QIcon has no comparison operator, so the cache keys are compared; they are equal when both
  // icons share the same data.
  EXPECT_EQ(root->child(1)->icon(0).cacheKey(), window.Image(MergeTreeImage(*second, true)).cacheKey());
  window.Viewer()->GetChartSamples(open);
  EXPECT_EQ(open.size(), 2u);
  // A chart closed by the viewer itself (its close button): the node loses its shown picture.
  window.Viewer()->CloseChartOf(static_cast<void*>(second), true);
  EXPECT_FALSE(window.TreeItems().GetAt(1)->Shown);
  EXPECT_EQ(root->child(1)->icon(0).cacheKey(), window.Image(MergeTreeImage(*second, false)).cacheKey());
  window.tvNavigatorTreeDblClick(root->child(1));
  EXPECT_TRUE(window.TreeItems().GetAt(1)->Shown);
  // This chart has been open since the merge, so the double click closes it and only the second
  // sample's chart remains.
  window.tvNavigatorTreeDblClick(root->child(0));
  EXPECT_FALSE(window.TreeItems().GetAt(0)->Shown);
  window.Viewer()->GetChartSamples(open);
  EXPECT_EQ(open.size(), 1u);
  window.tvNavigatorTreeDblClick(root->child(2));  // disabled: stays closed
  EXPECT_FALSE(window.TreeItems().GetAt(2)->Shown);
  window.Viewer()->GetChartSamples(open);
  EXPECT_EQ(open.size(), 1u);
}

TEST_F(MergeWindowFixture, ReportTargetIsPutBackWhenTheWindowCloses) {
  struct Report : ClReportView {
    void SetProject(ClProject*, ClSampleViewer*) override {}
    void ReloadReport() override {}
    void RefreshTable(bool, bool) override {}
    void ReloadSamples() override {}
    void DetachFromParent() override {}
  } report;
  SetActiveReportFrame(&report);
  bool sawNone = false;
  runner.script([&](QDialog& d) {
    // Read while the window is open, when no report may be active; the old one must be back once
    // ShowMergeProjects returns.
    sawNone = ActiveReportFrame() == nullptr;
    EXPECT_EQ(d.objectName(), "FrmMergeProject");
    return int(QDialog::Rejected);
  });
  ShowMergeProjects();
  EXPECT_TRUE(sawNone);
  EXPECT_EQ(ActiveReportFrame(), &report);
  // The report ends with this test, so the global pointer must not keep its address.
  SetActiveReportFrame(nullptr);
}
