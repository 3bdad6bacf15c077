// MergeProjectWiringTest.cpp: the main window's "Merge Project" opens the merge window in the
// merge work mode, the window asks for its projects with the data-import dialog, and the report
// commands get their target back when it closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTreeWidget>

#include "compare/MergeModel.h"
#include "compare/TFrmMergeProject.h"
#include "core/ClFragConfig.h"
#include "model/NavigatorViews.h"
#include "shell/MergeProjectWiring.h"
#include "shell/TDlgDataImport.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

// Drives the real "Merge Project" action of a main window and checks the program-wide state it
// touches: the work mode, the active report frame and the command targets. Callbacks queued on the
// runner stand in for the user, so they have to be queued before the action is triggered. They
// look at that state while a dialog is up, and the tests compare it again once the trigger
// returns.
struct Report : ClReportView {
  void SetProject(ClProject*, ClSampleViewer*) override {}
  void ReloadReport() override {}
  void RefreshTable(bool, bool) override {}
  void ReloadSamples() override {}
  void DetachFromParent() override {}
};

class MergeProjectWiringTest : public shelltest::ShellFixture {};

}  // namespace

TEST_F(MergeProjectWiringTest, CommandOpensTheMergeWindowAndPutsTheReportTargetBack) {
  ClScopedCommandTargets scope(St_MainCommandTargets{});
  TFrmMain window;
  ConnectMergeProject(window);
  ASSERT_TRUE(MainCommandTargets().mergeProject);
  Report report;
  SetActiveReportFrame(&report);
  std::string mode, name;
  // Starts as the report, not null, so the null check below passes only if the callback ran and
  // found the target withdrawn.
  ClReportView* during = &report;
  runner.script([&](QDialog& d) {
    mode = AppWorkMode;
    name = d.objectName().toStdString();
    during = ActiveReportFrame();
    return int(QDialog::Rejected);
  });
  window.Action(En_MainAction::MergeProject)->trigger();
  EXPECT_EQ(name, "FrmMergeProject");
  EXPECT_EQ(mode, "MergeProject");
  EXPECT_EQ(during, nullptr);
  EXPECT_EQ(AppWorkMode, "Regular");
  EXPECT_EQ(ActiveReportFrame(), &report);
  // The global still points at the local report, so it is cleared before that object goes out of
  // scope.
  SetActiveReportFrame(nullptr);
  DisconnectMergeProject();
  EXPECT_FALSE(MainCommandTargets().mergeProject);
}

TEST_F(MergeProjectWiringTest, TheWindowAsksForProjectsWithTheDataImportDialog) {
  testsupport::TempDir dir;
  const std::string a = cmptest::SaveProject(dir, "A", 2, 300, 0);
  const std::string b = cmptest::SaveProject(dir, "B", 1, 300, 0);
  ClScopedCommandTargets scope(St_MainCommandTargets{});
  TFrmMain window;
  ConnectMergeProject(window);
  int roots = -1;
  std::string title;
  bool reused = false;
  runner.script([&](QDialog& d) {
    auto& merge = dynamic_cast<TFrmMergeProject&>(d);
    // Opens a dialog inside this callback; the next queued answer serves it, so the answers run in
    // the order merge window, import dialog, rejected second choice.
    merge.miMergeProj->trigger();
    roots = merge.tvNavigatorTree->topLevelItemCount();
    // Close All, then a cancelled second choice: the same dialog asks again.
    merge.miCloseAll->trigger();
    auto* first = merge.findChild<TDlgDataImport*>();
    merge.miMergeProj->trigger();
    // A single import dialog among the window's children after two requests means the second made
    // no new one.
    reused = first && merge.findChildren<TDlgDataImport*>().size() == 1;
    return int(QDialog::Rejected);
  });
  runner.script([&](QDialog& d) {
    auto& dialog = dynamic_cast<TDlgDataImport&>(d);
    title = dialog.windowTitle().toStdString();
    dialog.ResultList() = {a, b};
    return int(QDialog::Accepted);
  });
  runner.reject();
  window.Action(En_MainAction::MergeProject)->trigger();
  EXPECT_EQ(title, "Open Project Files");
  EXPECT_EQ(roots, 2);
  EXPECT_TRUE(reused);
  EXPECT_EQ(AppWorkMode, "Regular");
  DisconnectMergeProject();
  // The chooser is a static member that outlives the window, so disconnecting has to empty it.
  EXPECT_FALSE(TFrmMergeProject::ChooseProjects);
}
