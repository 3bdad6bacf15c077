// MergeProjectWiringTest.cpp: the main window's "Merge Project" opens the merge window in the
// merge work mode, and the report commands get their target back when it closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>

#include "core/ClFragConfig.h"
#include "model/NavigatorViews.h"
#include "shell/MergeProjectWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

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
  SetActiveReportFrame(nullptr);
  DisconnectMergeProject();
  EXPECT_FALSE(MainCommandTargets().mergeProject);
}
