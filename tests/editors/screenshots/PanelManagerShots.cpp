// PanelManagerShots.cpp: review pictures of the panel editor window over the processed
// Identifiler runs: the project panel before and after both adjustments on the ladder, the
// question when the changed project panel is left, and the action help popup.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

#include "core/UserMessages.h"
#include "editors/CalibrationPlate.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "panels/ClPanelManager.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "ui/qt/qt_messages.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

class PanelManagerShots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plate_ = new caltest::CalibrationPlate; }
  static void TearDownTestSuite() {
    delete plate_;
    plate_ = nullptr;
  }
  PanelManagerShots() { ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, home_.DataHome()); }
  static caltest::CalibrationPlate* plate_;
  testsupport::ScopedHome home_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::ScopedServices scope_{fakes_.services(&runner_)};

  void Shot(QWidget& w, const std::string& name, int width = 0, int height = 0) {
    fakes_.post.drain();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(isNonBlankPng(shot(w, name, width, height))) << name;
  }
  QTreeWidgetItem* SampleNode(TPanelManagerDlg& dlg, const std::string& file) {
    QTreeWidgetItem* root = dlg.treeSamples->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (TPanelManagerDlg::SampleOf(root->child(i))->GetFileName() == file) return root->child(i);
    return nullptr;
  }
};
caltest::CalibrationPlate* PanelManagerShots::plate_ = nullptr;

TEST_F(PanelManagerShots, LadderAdjustmentAndTheLeaveQuestion) {
  ASSERT_TRUE(plate_->ran);
  St_ProjectSettings settings;
  settings.Assign(plate_->project);
  settings.SetPanel(&plate_->panel);  // the shipped panel, before any adjustment
  TPanelManagerDlg dlg;
  dlg.resize(1200, 760);
  dlg.SetProject(&plate_->project.Samples, &settings, true);
  ASSERT_EQ(dlg.ProjectBranch()->childCount(), 1);
  EXPECT_EQ(dlg.GetSelectedPanel(), &settings.Panel);
  dlg.mnUnselAllSamplesClick();
  QTreeWidgetItem* ladder = SampleNode(dlg, "Identifiler_LADDER.fsa");
  ASSERT_NE(ladder, nullptr);
  dlg.treeSamplesDblClick(ladder);
  ASSERT_EQ(dlg.ShownSamples().size(), 1u);
  Shot(dlg, "editors/panel_manager_before_adjustment");
  dlg.PanelEditor->tbMatchPanelClick();
  dlg.PanelEditor->tbAdjustPanelClick();
  EXPECT_TRUE(dlg.PanelEditor->IsModified());
  Shot(dlg, "editors/panel_manager_after_adjustment");

  // Leaving asks about the moved markers; Cancel keeps the edits. The fake records the
  // question, which is drawn here as the message box would show it.
  fakes_.messages.answer(MsgBox::kIdCancel);
  EXPECT_FALSE(dlg.LeavePanel(true));
  ASSERT_FALSE(fakes_.messages.calls.empty());
  const auto& asked = fakes_.messages.calls.back();
  EXPECT_EQ(asked.caption, "Confirm");
  EXPECT_EQ(asked.text.rfind("The markers(", 0), 0u) << asked.text;
  EXPECT_TRUE(dlg.PanelEditor->IsModified());
  std::unique_ptr<QMessageBox> box = ui::makeMessageBox(asked.text, asked.caption, asked.flags);
  Shot(*box, "editors/panel_manager_leave_question");
}

// The window over the ladder at the two screen sizes: the size scale above the plot, the bar
// titles above it and the bin labels in rows under it.
TEST_F(PanelManagerShots, LadderAtBothScreenSizes) {
  ASSERT_TRUE(plate_->ran);
  struct Size {
    int w, h;
  } sizes[] = {{1280, 1024}, {1600, 1000}};
  for (const Size& size : sizes) {
    const std::string name = "editors/panel_manager_ladder_" + std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    St_ProjectSettings settings;
    settings.Assign(plate_->project);
    settings.SetPanel(&plate_->panel);
    TPanelManagerDlg dlg;
    dlg.resize(size.w, size.h);
    dlg.SetProject(&plate_->project.Samples, &settings, true);
    dlg.mnUnselAllSamplesClick();
    QTreeWidgetItem* ladder = SampleNode(dlg, "Identifiler_LADDER.fsa");
    ASSERT_NE(ladder, nullptr);
    dlg.treeSamplesDblClick(ladder);
    Shot(dlg, name, size.w, size.h);
    const ui::Chart& chart = dlg.PanelEditor->Chart;
    EXPECT_EQ(chart.horizontalAxis(), ui::AxisId::Top);
    EXPECT_TRUE(chart.axis(ui::AxisId::Top).visible()) << "the bp scale";
    EXPECT_TRUE(chart.axis(ui::AxisId::Top).labelsVisible());
  }
}

TEST_F(PanelManagerShots, HelpPopup) {
  TPanelManagerDlg dlg;
  dlg.PopActionHelp->ensurePolished();
  dlg.PopActionHelp->adjustSize();
  Shot(*dlg.PopActionHelp, "editors/panel_manager_help_popup");
}

}  // namespace
