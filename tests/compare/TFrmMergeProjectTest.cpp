// TFrmMergeProjectTest.cpp: the merge window: merging files into its tree and band table,
// its layouts, Close All, and the main window's report target around it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

#include "compare/MergeModel.h"
#include "compare/TFrmMergeProject.h"
#include "model/NavigatorViews.h"
#include "ui/qt/grid_view.h"
#include "ui/testing/fake_dialog_runner.h"
#include "ui/testing/headless/fake_services.h"
#include "ui/testing/screenshot.h"

using namespace cmptest;

namespace {

struct MergeWindowFixture : ::testing::Test {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(MergeWindowFixture, MergedFilesFillTheTreeAndTheBandTable) {
  const std::string a = SaveProject(dir, "A", 3, 300, 0);
  const std::string b = SaveProject(dir, "B", 2, 300, 0);
  TFrmMergeProject window;
  EXPECT_EQ(window.windowTitle(), "Merge Projects");
  EXPECT_TRUE(window.tbMerge->isEnabled());
  EXPECT_FALSE(window.tbCloseAll->isEnabled());

  fakes.files.answerOpen({a, b});
  window.tbMerge->click();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_TRUE(fakes.files.openCalls[0].multiSelect);
  ASSERT_EQ(window.tvProjects->topLevelItemCount(), 2);
  EXPECT_EQ(window.tvProjects->topLevelItem(0)->text(0), "A.kfp");
  EXPECT_EQ(window.tvProjects->topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(window.tvProjects->topLevelItem(1)->childCount(), 2);
  EXPECT_EQ(window.tvProjects->topLevelItem(1)->child(0)->text(0), "B_0.fsa");
  EXPECT_TRUE(window.tvProjects->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(window.tvProjects->topLevelItem(1)->isExpanded());
  EXPECT_FALSE(window.tbMerge->isEnabled());
  EXPECT_TRUE(window.tbCloseAll->isEnabled());

  // Band table: the merged panel's four bins, two header rows, one row per sample.
  ui::GridModel& grid = window.grdReport->model();
  EXPECT_EQ(grid.colCount(), 2 + 4);
  EXPECT_EQ(grid.rowCount(), 2 + 5);
  EXPECT_EQ(grid.fixedRows(), 2);
  EXPECT_EQ(grid.cell(2, 0), "M_A");
  EXPECT_EQ(grid.cell(3, 0), "M_B");  // sorted by dye, then position
  EXPECT_EQ(grid.cell(1, 5), "B_0.fsa");
  EXPECT_EQ(grid.cell(2, 2), "0$0");
  EXPECT_EQ(grid.cell(3, 2), "Nil");
  ui::testing::shot(window, "compare/merge_window_band_table", 1000, 640);

  // Each layout replaces the grid; back to the band table shows it again.
  struct Case {
    int index;
    int col;
    std::string head;
  };
  for (const Case& c : std::vector<Case>{{1, 0, ""}, {2, 2, "M_A"}, {3, 2, "Marker"}, {4, 1, "Sample"},
                                         {5, 0, "No."}, {6, 0, "No."}, {0, 2, "M_A"}}) {
    window.cbLayout->setCurrentIndex(c.index);
    EXPECT_EQ(window.Layout(), c.index);
    EXPECT_EQ(grid.cell(c.col, 0), c.head) << c.index;
  }
  window.cbLayout->setCurrentIndex(5);
  ui::testing::shot(window, "compare/merge_window_allele_count", 1000, 640);
  window.cbLayout->setCurrentIndex(0);

  // A second merge waits for Close All.
  EXPECT_FALSE(window.MergeFiles({a}));
  EXPECT_EQ(window.Analysis().Samples.GetCount(), 5);
  window.tbCloseAll->click();
  EXPECT_EQ(window.tvProjects->topLevelItemCount(), 0);
  EXPECT_EQ(window.Analysis().Samples.GetCount(), 0);
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_TRUE(window.tbMerge->isEnabled());
  EXPECT_TRUE(window.MergeFiles({b}));
  EXPECT_EQ(window.tvProjects->topLevelItemCount(), 1);
}

TEST_F(MergeWindowFixture, RefusedFileKeepsTheEarlierOnesAndSavesReport) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  TFrmMergeProject window;
  EXPECT_FALSE(window.MergeFiles({a, dir / "missing.kfp"}));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Fail to open project file!");
  EXPECT_EQ(window.tvProjects->topLevelItemCount(), 1);

  fakes.files.answerSave(dir / "report.xls");
  window.sbSaveReport->click();
  const std::string text = testsupport::ReadText(dir / "report.xls");
  EXPECT_NE(text.find("Report Style: Bin Table\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Project: A.kfp\r\n"), std::string::npos);
  window.cbLayout->setCurrentIndex(1);
  fakes.files.answerSave(dir / "list.xls");
  window.sbSaveReport->click();
  EXPECT_NE(testsupport::ReadText(dir / "list.xls").find("Report Style: Allele List\r\n"), std::string::npos);

  fakes.files.answerSave(dir / "af.xls");
  window.spbExpAFTable->click();
  EXPECT_EQ(testsupport::ReadText(dir / "af.xls").rfind("POPULATION\tMixed Statistics\r\n", 0), 0u);
  EXPECT_EQ(fakes.files.saveCalls.back().fileName, "AlleleFrequency_SuperPanel_Created by Allotrace");
}

TEST_F(MergeWindowFixture, GroupingWithoutTheLibraryLeavesTheTable) {
  const std::string a = SaveProject(dir, "A", 2, 300, 0);
  TFrmMergeProject window;
  window.spbFileGroupEdit->setEnabled(true);
  window.spbFileGroupEditClick();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Please Load the Report Files !");
  ASSERT_TRUE(window.MergeFiles({a}));
  window.GroupingLibrary = dir / "none.so";
  window.spbFileGroupEdit->click();
  ASSERT_EQ(fakes.messages.calls.size(), 2u);
  EXPECT_EQ(fakes.messages.calls[1].caption, "Error");
  EXPECT_FALSE(window.BandTable().IsGrouped());
  EXPECT_EQ(window.grdReport->model().rowCount(), 4);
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
    sawNone = ActiveReportFrame() == nullptr;
    EXPECT_EQ(d.objectName(), "FrmMergeProject");
    return int(QDialog::Rejected);
  });
  ShowMergeProjects();
  EXPECT_TRUE(sawNone);
  EXPECT_EQ(ActiveReportFrame(), &report);
  SetActiveReportFrame(nullptr);
}
