// RunRoadTest.cpp: the run road through the real main window on the 11 Identifiler runs: Run
// through the real wizard (the shipped panel, GS500 LIZ, "Orange", Next, Next, Ok) processes every
// sample, Auto Run gives the same calls (past the old-calibration prompt, left to count down),
// and Options then Ok changes no call.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/ClSample.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/ClShellDialogPrompts.h"
#include "shell/TDlgUseOldCalibration.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/ShellTestSupport.h"

namespace {

using A = En_MainAction;

// Every called peak of every sample: file name -> (marker, allele, size in tenths).
using RoadCalls = std::map<std::string, std::vector<std::tuple<std::string, std::string, int>>>;

RoadCalls RoadCallsOf(const ClProject& project) {
  RoadCalls calls;
  for (const ClSample* sample : project.Samples.GetVector()) {
    auto& list = calls[sample->GetFileName()];
    for (const St_AllelePeak* peak : sample->AlleleData.AllelePeaks.GetVector())
      if (peak->IsCalled() && !peak->Deleted) list.emplace_back(peak->MarkerName, peak->AlleleName, peak->Size);
  }
  return calls;
}

void SelectRoad(QComboBox* box, const char* text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text;
  box->setCurrentIndex(index);
}

// Run, Auto Run and Options through the main window's own commands.
void RunCommand(TFrmMain& window, A id) {
  ASSERT_NE(window.CurrentNavigator(), nullptr);
  ASSERT_TRUE(window.Action(id)->isEnabled());
  window.Action(id)->trigger();
}

class RunRoadTest : public shelltest::ShellFixture {
 protected:
  RunRoadTest() { ProgressDlg = &progress; }
  ~RunRoadTest() override { ProgressDlg = nullptr; }

  // The wizard as a user goes through it: the shipped panel, the size standard and its dye on
  // the first page, then Next, Next, Ok.
  void AnswerRunWizard(const char* standard = "GS500 LIZ (75-500)") {
    runner.script([standard](QDialog& dialog) {
      auto& wizard = static_cast<TDlgWizard&>(dialog);
      EXPECT_EQ(wizard.Mode(), 1);
      auto* page = wizard.findChild<TTemplateOptionsFrame*>();
      SelectRoad(page->cbPanels, "Identifiler_v1");
      SelectRoad(page->cbSizeStds, standard);
      SelectRoad(page->cbStdColor, "Orange");
      wizard.btnNext->click();
      wizard.btnNext->click();
      EXPECT_EQ(wizard.btnNext->text(), "&Ok");
      wizard.btnNext->click();
      return dialog.result();
    });
  }

  // Left alone, as in an unattended run: the prompt closes itself.
  void LeaveOldCalibrationPromptAlone() {
    runner.script([](QDialog& dialog) {
      auto& prompt = static_cast<TDlgUseOldCalibration&>(dialog);
      for (int i = 0; i < 30; ++i) prompt.tick();
      return dialog.result();
    });
  }

  TProgressDlg progress;
};

TEST_F(RunRoadTest, RunAutoRunAndOptionsOnTheIdentifilerPlate) {
  ClShellDialogPrompts prompts;
  TFrmMain window;
  window.show();
  window.SetReportShown(false);
  ASSERT_TRUE(window.NewProject());
  ClProjectNavigator* navigator = window.CurrentNavigator();
  std::vector<int> loaded;
  ASSERT_TRUE(navigator->ImportSamples(shelltest::IdentifilerFiles(), loaded));
  window.SetViewState(0);
  ClProject& project = navigator->Project;
  ASSERT_EQ(project.Samples.GetCount(), 11);

  // Run.
  AnswerRunWizard();
  RunCommand(window, A::Run);
  ASSERT_GE(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "DlgWizard");
  EXPECT_EQ(runner.calls[0].title, "Run Wizard");
  EXPECT_EQ(window.ViewState(), 1);
  EXPECT_TRUE(window.Action(A::ShowReport)->isChecked()) << "Run switches the report on";
  EXPECT_EQ(project.Panel.PanelName, "Identifiler_v1");
  EXPECT_EQ(project.SizeStandard.GetName(), "GS500 LIZ (75-500)");
  EXPECT_EQ(project.StdColor, 4);
  EXPECT_EQ(project.GetCurrentStep(), 1);
  for (const ClSample* sample : project.Samples.GetVector()) {
    SCOPED_TRACE(sample->GetFileName());
    EXPECT_GE(sample->SizingState.Quality, 85);
    EXPECT_FALSE(sample->IsDisabled());
    EXPECT_GT(sample->AlleleData.AllelePeaks.GetCount(), 0);
  }
  const RoadCalls afterRun = RoadCallsOf(project);
  ASSERT_EQ(afterRun.size(), 11u);
  size_t called = 0;
  for (const auto& [file, peaks] : afterRun) called += peaks.size();
  EXPECT_GT(called, 80u);
  EXPECT_GT(afterRun.at("Positive_Control.fsa").size(), 0u);
  EXPECT_EQ(afterRun.at("Negative_Control.fsa").size(), 0u);
  EXPECT_TRUE(progress.EventsText().contains("11 samples processed."));

  // Auto Run: the samples are sized already, so the run asks whether to keep that.
  const size_t dialogsBefore = runner.calls.size();
  LeaveOldCalibrationPromptAlone();
  RunCommand(window, A::AutoRun);
  ASSERT_GT(runner.calls.size(), dialogsBefore);
  EXPECT_EQ(runner.calls[dialogsBefore].objectName, "DlgUseOldCalibration") << "asked once for the whole run";
  EXPECT_EQ(std::count_if(runner.calls.begin() + static_cast<long>(dialogsBefore), runner.calls.end(),
                          [](const auto& call) { return call.objectName == "DlgUseOldCalibration"; }),
            1);
  EXPECT_EQ(window.ViewState(), 1);
  EXPECT_EQ(RoadCallsOf(project), afterRun);

  // Options, then Ok on the first tab.
  runner.script([](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    EXPECT_EQ(wizard.Mode(), 0);
    wizard.btnNext->click();
    return dialog.result();
  });
  RunCommand(window, A::Options);
  EXPECT_EQ(runner.calls.back().objectName, "DlgWizard");
  EXPECT_EQ(RoadCallsOf(project), afterRun);
  EXPECT_EQ(project.Panel.PanelName, "Identifiler_v1");
  EXPECT_EQ(project.StdColor, 4);
  project.IsModified = false;
}

// A run that sized no sample leaves the allele page without charts; the good run after it
// reaches no new step, and the page still opens its default charts.
TEST_F(RunRoadTest, AGoodRunAfterARunThatSizedNothingShowsTheAlleleCharts) {
  ClSizeStandard single;
  ASSERT_EQ(single.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  single.name = "One fragment";
  std::fill(single.flags.begin() + 1, single.flags.end(), 0);
  ClSizeManager::LoadLibraries();  // the customized folder of this test's home
  ASSERT_TRUE(single.SaveToFile(ClSizeManager::CustomizedFolder() + "/KVSize_One fragment.xml"));
  ClSizeManager::LoadLibraries();

  ClShellDialogPrompts prompts;
  TFrmMain window;
  window.show();
  ASSERT_TRUE(window.NewProject());
  ClProjectNavigator* navigator = window.CurrentNavigator();
  std::vector<int> loaded;
  ASSERT_TRUE(navigator->ImportSamples({testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa"),
                                        testsupport::DataPath("osiris/identifiler-3100/Negative_Control.fsa")},
                                       loaded));
  window.SetViewState(0);
  auto alleleCharts = [&] {
    std::vector<ClSample*> shown;
    navigator->GetViewer(1)->GetChartSamples(shown);
    return shown.size();
  };

  AnswerRunWizard("One fragment");
  RunCommand(window, A::Run);
  ASSERT_EQ(navigator->Project.CurrentStep, 1);
  for (const ClSample* sample : navigator->Project.Samples.GetVector()) EXPECT_LT(sample->SizingState.Quality, 1);
  EXPECT_EQ(alleleCharts(), 0u);

  AnswerRunWizard();
  RunCommand(window, A::Run);
  for (const ClSample* sample : navigator->Project.Samples.GetVector()) EXPECT_GT(sample->SizingState.Quality, 0);
  EXPECT_GT(alleleCharts(), 0u) << "the allele page shows charts without a double click";
  navigator->Project.IsModified = false;
}

}  // namespace
