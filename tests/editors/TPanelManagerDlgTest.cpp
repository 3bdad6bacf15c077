// TPanelManagerDlgTest.cpp: the panel manager without a project and as a chooser: the trees it
// builds from the libraries, and what OK and Cancel do in pick mode.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "core/UserMessages.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanelManager.h"
#include "testsupport/TestSupport.h"
#include "ui/testing/fake_dialog_runner.h"
#include "ui/testing/headless/fake_services.h"

namespace {

// The shipped panels in a private home, fakes for every desktop question.
struct Fakes {
  Fakes() { ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, home.DataHome()); }
  testsupport::ScopedHome home;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

TEST(TPanelManagerDlg, WithoutAProjectOnlyTheLibrariesAndTheSamplesRoot) {
  Fakes f;
  TPanelManagerDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Panel Editor");
  ASSERT_EQ(dlg.treePanel->topLevelItemCount(), 1);
  QTreeWidgetItem* root = dlg.treePanel->topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), "Panels");
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->child(0)->text(0).toStdString(), "Project Panel");
  EXPECT_EQ(root->child(1)->text(0).toStdString(), "Panel Templates");
  EXPECT_EQ(root->child(2)->text(0).toStdString(), "Customized Panel Templates");
  EXPECT_EQ(dlg.ProjectBranch()->childCount(), 0);
  EXPECT_EQ(dlg.TemplateBranch()->childCount(), StandardPanelLibrary.panels.GetCount());
  ASSERT_GT(StandardPanelLibrary.panels.GetCount(), 0);
  EXPECT_EQ(dlg.GetSelectedPanel(), StandardPanelLibrary.panels.GetAt(0)) << "the first template is chosen";
  EXPECT_EQ(dlg.PanelEditor->Editor.PanelKind, PanelKindTemplate);
  ASSERT_EQ(dlg.treeSamples->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.treeSamples->topLevelItem(0)->text(0).toStdString(), "Samples");
  EXPECT_EQ(dlg.treeSamples->topLevelItem(0)->childCount(), 0);
  EXPECT_FALSE(dlg.pnlDialog->isVisibleTo(&dlg));
}

TEST(TPanelManagerDlg, PickModeOkNeedsAPanelCancelAlwaysCloses) {
  Fakes f;
  TPanelManagerDlg dlg;
  ClSampleArray samples;
  St_ProjectSettings settings;
  struct Case {
    const char* name;
    int result;
    bool withPanel;
    bool closes;
  } cases[] = {
      {"OK without a panel", QDialog::Accepted, false, false},
      {"Cancel without a panel", QDialog::Rejected, false, true},
      {"OK with a panel", QDialog::Accepted, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool stayed = false;
    f.runner.script([&](QDialog& d) {
      auto& m = static_cast<TPanelManagerDlg&>(d);
      EXPECT_TRUE(m.PickMode);
      m.treePanel->setCurrentItem(c.withPanel ? m.TemplateBranch()->child(0) : m.TemplateBranch());
      const size_t before = f.fakes.messages.calls.size();
      m.done(c.result);
      stayed = f.fakes.messages.calls.size() > before;
      if (stayed) {
        EXPECT_EQ(f.fakes.messages.calls.back().text, "Please select a panel first!");
        EXPECT_EQ(f.fakes.messages.calls.back().caption, "Inform");
      }
      return c.result;
    });
    std::string chosen = "unchanged";
    const bool ok = dlg.Choose(samples, settings, "", chosen);
    EXPECT_EQ(stayed, !c.closes);
    if (c.result == QDialog::Rejected) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(chosen, "unchanged") << "the caller keeps its own panel";
    }
    if (c.withPanel) {
      EXPECT_EQ(chosen, StandardPanelLibrary.panels.GetAt(0)->GetName());
    }
  }
}

}  // namespace
