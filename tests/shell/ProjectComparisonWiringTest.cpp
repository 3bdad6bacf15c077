// ProjectComparisonWiringTest.cpp: "Project Comparison" in the running program on the processed
// Identifiler plate opens the comparison window on the open project: an edited copy is opened in
// it, its difference shown in both charts, and the main window gets its project and report
// target back unchanged.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>

#include "alleles/TAlleleChartFrame.h"
#include "compare/TDlgProjectCompare.h"
#include "compare/TPrjCompareChartViewFrame.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "model/NavigatorViews.h"
#include "panels/St_Peak.h"
#include "shell/AllotraceMain.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainActions.h"
#include "shell/headless/MainCommandTargets.h"
#include "ui/qt/grid_view.h"

namespace {

// Checks a comparison from the outside. A plate and a copy with one peak fewer are written to
// disk, the program is started on the plate, and a callback inside the run triggers the command.
// The dialog opened by that trigger is answered by a script, which loads the copy, finds the cells
// marked as different and makes each of them current. What the window shows is copied into locals
// of the test while it is open, and most of the checks are made on those locals once the program
// has returned.
class ProjectComparisonWiringTest : public shelltest::ShellFixture {
 protected:
  // The plate read back, the first called peak of the positive control deleted, saved as path.
  void WriteEditedCopy(const std::string& plate, const std::string& path) {
    ClProject b;
    ASSERT_TRUE(b.LoadFromFile(plate, nullptr));
    // The project being edited is made the current one before its peaks are touched. It is a local
    // of this function, so the pointer is set back to null before the function ends and does not
    // outlive the object.
    SetCurrentProject(&b);
    for (ClSample* s : b.Samples.GetVector()) {
      if (s->GetFileName() != "Positive_Control.fsa") continue;
      // The break leaves only the peak loop, so exactly one peak of a matching sample is deleted,
      // the first that is called and not yet deleted.
      for (St_AllelePeak* p : s->AlleleData.ShownPeaks)
        if (p->IsCalled() && !p->Deleted) {
          p->SetDeleted(true);
          deletedSize = p->Size;
          break;
        }
    }
    // The size starts at 0 and is set only when a peak is deleted, so this fails if the control or
    // a called peak was not found and the copy would equal the plate.
    EXPECT_GT(deletedSize, 0.0f);
    EXPECT_TRUE(b.SaveToFile(path, nullptr));
    SetCurrentProject(nullptr);
  }
  float deletedSize = 0;
};

TEST_F(ProjectComparisonWiringTest, TheCommandComparesTheOpenProjectAndLeavesItAsItWas) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  const std::string edited = home.Home() + "/edited.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  ASSERT_NO_FATAL_FAILURE(WriteEditedCopy(plate, edited));
  shelltest::Arguments args({"allotrace", kLaunch, plate});
  std::string name;
  // False and empty to begin with, so a callback or script that stops early or never runs fails
  // the checks below instead of passing them.
  bool reportAsideWhileOpen = false, reportBack = false, unchanged = false, unmodified = false;
  std::vector<std::string> diffs, titles;
  std::vector<std::vector<std::string>> detail;  // label, A's value, B's value
  std::vector<bool> selectedInBoth;
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
    ASSERT_NE(w.CurrentNavigator(), nullptr);
    ClProject& project = w.CurrentNavigator()->Project;
    // Cleared first so that a set flag afterwards can only come from the comparison. The byte
    // image taken next also catches a change that would not set the flag.
    project.IsModified = false;
    const std::vector<uint8_t> before = project.BuildFileImage(nullptr);
    ClReportView* report = ActiveReportFrame();
    ASSERT_NE(report, nullptr) << "the allele page's report takes the report commands";
    runner.script([&](QDialog& d) {
      name = d.objectName().toStdString();
      reportAsideWhileOpen = ActiveReportFrame() == nullptr;
      auto& window = static_cast<TDlgProjectCompare&>(d);
      // The file answer is queued before the click, which asks for the file at once.
      fakes.files.answerOpen({edited});
      window.tbOpenProjectClick();
      const ui::GridModel& m = window.grdReport->grid().model;
      for (int r = 1; r < m.rowCount(); ++r)
        for (int c = 3; c < m.colCount(); ++c)
          if (m.cell(c, r).find(" #DIFF") != std::string::npos)
            diffs.push_back(window.Report().CellData(c, r)->SampleCompare->SampleA->GetFileName());
      for (int r = 1; r < m.rowCount(); ++r)
        for (int c = 3; c < m.colCount(); ++c) {
          if (m.cell(c, r).find(" #DIFF") == std::string::npos) continue;
          // Making the cell current brings its sample into the charts and the detail grid, so both
          // are read only after this line.
          window.grdReport->grid().model.setCurrent(c, r);
          const St_PCCellData* cell = window.Report().CellData(c, r);
          TPrjCompareChartViewFrame* view = window.ChartView();
          for (int i = 0; i < view->GetChartCount(); ++i) {
            titles.push_back(view->ChartAt(i)->pnlSampleFile->text().toStdString());
            St_AllelePeak* peak = i == 0 ? cell->PeakCompare->PeakA : cell->PeakCompare->PeakB;
            // Equality with a list of one peak also rules out further selected peaks in the chart.
            selectedInBoth.push_back(view->ChartAt(i)->GetSelectedPeaks() == std::vector<St_AllelePeak*>{peak});
          }
          const ui::GridModel& g = window.grdDiffDeltail->grid().model;
          // The detail grid lies on its side: each column from 1 on is a field, with its label in
          // row 0, A's value in row 1 and B's in row 2. So detail[2] is column 3.
          for (int k = 1; k < g.colCount(); ++k) detail.push_back({g.cell(k, 0), g.cell(k, 1), g.cell(k, 2)});
        }
      return int(QDialog::Rejected);
    });
    w.Action(En_MainAction::ProjectComparison)->trigger();
    reportBack = ActiveReportFrame() == report;
    unchanged = project.BuildFileImage(nullptr) == before;
    unmodified = !project.IsModified;
    w.close();
  }));
  EXPECT_EQ(name, "DlgProjectCompare");
  EXPECT_TRUE(reportAsideWhileOpen);
  EXPECT_TRUE(reportBack);
  EXPECT_TRUE(unchanged);
  EXPECT_TRUE(unmodified);
  ASSERT_EQ(diffs.size(), 1u) << "only the deleted peak differs";
  EXPECT_EQ(diffs[0], "Positive_Control.fsa");
  EXPECT_EQ(titles, (std::vector<std::string>{"R==> Positive_Control.fsa - identifiler.KVF",
                                              "S==> Positive_Control.fsa - edited.KVF"}));
  EXPECT_EQ(selectedInBoth, (std::vector<bool>{true, true}));
  ASSERT_EQ(detail.size(), 3u);
  EXPECT_EQ(detail[2][0], "Deleted");
  EXPECT_NE(detail[2][1], detail[2][2]);
}

}  // namespace
