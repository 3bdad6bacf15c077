// CalibrationMainWindowTest.cpp: calibration editing reached as a user reaches it: the plate
// imported and run in the main window, "Size Calibration" on the allele page, a peak deleted and
// the sample re-matched in the dialog, and the page and report told after it closes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "core/AppMsgManager.h"
#include "core/ClFragConfig.h"
#include "editors/TCalibrationDlg.h"
#include "model/ClSample.h"
#include "shell/ClShellDialogPrompts.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "ui/core/app_message.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"

namespace {

// Drives a calibration edit through the real main window. ImportAndRun creates a project, imports
// the sample files, runs it and leaves the allele page in "page"; the test then triggers that
// page's calibration action. The scripted runner answers the dialog from inside that call, so the
// lambda's edits are finished when trigger returns. Global settings and the ProgressDlg pointer
// are shared with the application, so the fixture sets them up and puts them back.
class CalibrationMainWindowTest : public shelltest::ShellFixture {
 protected:
  CalibrationMainWindowTest() { ProgressDlg = &progress; }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while "progress" still exists.
  ~CalibrationMainWindowTest() override {
    ProgressDlg = nullptr;
    FragConfig.IsGelImageShown = gel;
    FragConfig.IsReportShown = report;
  }

  // A failed ASSERT here leaves this helper but not the calling test. Since "page" stays null on
  // such an early exit, the caller checks it before going on.
  void ImportAndRun() {
    window.resize(1280, 900);
    window.show();
    window.SetReportShown(true);
    ASSERT_TRUE(window.NewProject());
    navigator = window.CurrentNavigator();
    std::vector<int> loaded;
    ASSERT_TRUE(navigator->ImportSamples(shelltest::IdentifilerFiles(), loaded));
    window.SetViewState(0);
    ClProject& project = navigator->Project;
    const std::vector<ClSample*>& samples = project.Samples.GetVector();
    for (size_t i = 0; i < samples.size(); ++i)
      if (samples[i]->GetFileName() == "Identifiler_LADDER.fsa") project.SetLadderIndex(int(i));
    shelltest::ScriptRunWizard(runner);
    ASSERT_TRUE(navigator->ShowRunWizard(1));
    ASSERT_TRUE(navigator->RunProject());
    window.SetViewState(project.GetCurrentStep());
    page = dynamic_cast<TAlleleViewerFrame*>(navigator->GetViewer(1));
    ASSERT_NE(page, nullptr);
    navigator->SelectItem(navigator->StepBranches[1], 0);
    QCoreApplication::sendPostedEvents();
    // Cleared last, so that a true value later can be put down to the calibration edit and not to
    // the import or run.
    project.IsModified = false;
  }

  TProgressDlg progress;
  // Members initialise in declaration order, so both settings are saved before the window is built
  // and before ImportAndRun shows the report.
  bool gel = FragConfig.IsGelImageShown;
  bool report = FragConfig.IsReportShown;
  ClShellDialogPrompts prompts;
  TFrmMain window;
  ClProjectNavigator* navigator = nullptr;
  TAlleleViewerFrame* page = nullptr;
};

void Key(TCalibrationDlg& d, int vk) {
  AppMessage m;
  m.kind = ui::MsgKind::KeyDown;
  m.vk = vk;
  m.target = d.ChartHost->ensureView();
  bool handled = false;
  AppMsgManager::Dispatch(m, handled);
  EXPECT_TRUE(handled);
}

TEST_F(CalibrationMainWindowTest, DeleteAndUpdateInThePositiveControl) {
  ImportAndRun();
  ASSERT_NE(page, nullptr);
  ClSample* control = nullptr;
  for (ClSample* s : navigator->Project.Samples.GetVector())
    if (s->GetFileName() == "Positive_Control.fsa") control = s;
  ASSERT_NE(control, nullptr);
  const size_t before = control->SizingPoints.size();
  // Stays -1 when no sizing point has y equal to 1390, and the check below then stops the test
  // before a meaningless click.
  int scan139 = -1;
  for (const St_Point& p : control->SizingPoints)
    if (p.y == 1390) scan139 = p.x;
  ASSERT_GT(scan139, 0);
  bool edited = false;
  runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TCalibrationDlg&>(d);
    dialog.resize(914, 695);
    dialog.show();
    int row = -1;
    for (int r = 0; r < dialog.lvScore->topLevelItemCount(); ++r)
      if (dialog.SampleOfRow(r) == control) row = r;
    EXPECT_GE(row, 0);
    // ASSERT macros return void and cannot be used in a lambda returning int, hence the explicit
    // exit before topLevelItem(row) is dereferenced.
    if (row < 0) return int(QDialog::Rejected);
    dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(row));
    ui::Chart& chart = dialog.View.Chart;
    // The point's x value is converted through the bottom axis, so the click follows the peak
    // whatever the size or zoom of the chart.
    const int x = static_cast<int>(chart.toPixel(ui::AxisId::Bottom, scan139));
    const int y = (chart.geometry().plot.top + chart.geometry().plot.bottom) / 2;
    chart.mousePress(ui::MouseButton::Left, 0, x, y);
    chart.mouseRelease(ui::MouseButton::Left, 0, x, y);
    Key(dialog, ui::Vk::Delete);
    Key(dialog, 116);
    EXPECT_EQ(control->SizingPoints.size(), before - 1);
    EXPECT_EQ(dialog.lvScore->topLevelItem(row)->text(2).toStdString(), std::to_string(control->SizingState.Quality));
    // Whole-vector equality also fails if another sample is listed or this one appears twice.
    edited = dialog.ChangedSamples == std::vector<ClSample*>{control};
    return int(QDialog::Rejected);
  });
  page->GetAlleleToolBar()->tbCalibration->trigger();
  EXPECT_TRUE(edited);
  EXPECT_TRUE(navigator->Project.IsModified) << "the edit is offered for saving";
  // Reset so that CloseProject does not meet a project with unsaved changes.
  navigator->Project.IsModified = false;
  ASSERT_TRUE(window.CloseProject());
}

}  // namespace
