// MainActionsTest.cpp: which commands each view state enables, and its other effects.
#include <gtest/gtest.h>

#include <set>

#include "shell/headless/MainActions.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

using A = En_MainAction;

// Checks the rules that decide which main window commands are usable. The table has one row per
// action, in enum order; IsActionEnabled judges by the view state alone, IsCommandEnabled also
// asks for a command target, and PlanViewState gives the state's other effects. State -1 means no
// project, 0 a loaded one and 1 a processed one. The targets sit in a shared object that
// ClScopedCommandTargets fills for as long as it lives.
TEST(MainActions, TableHoldsEveryActionInOrder) {
  const auto& table = MainActionTable();
  ASSERT_EQ(table.size(), static_cast<size_t>(A::Count));
  std::set<std::string> names;
  for (size_t i = 0; i < table.size(); ++i) {
    // The id must equal the row's index, so an action inserted in the enum needs its row at the
    // same place in the table.
    EXPECT_EQ(static_cast<size_t>(table[i].id), i);
    // insert reports false for a name already in the set, so two actions cannot share an object
    // name.
    EXPECT_TRUE(names.insert(table[i].objectName).second) << table[i].objectName;
  }
}

TEST(MainActions, EnabledPerViewState) {
  const std::set<A> withProject = {A::SaveProject, A::ShowGelImage, A::AutoRun,     A::Run,
                                   A::AddSamples,  A::ApplySampleGrouping, A::Options, A::ProjectComments,
                                   A::OutputTraceData};
  const std::set<A> processed = {A::PrintReport, A::ClusteringAnalysis, A::ProjectComparison, A::UploadData};
  // State 2 must act like 1: the rules are thresholds, not tests for one exact state.
  for (int state : {-1, 0, 1, 2}) {
    for (const St_MainActionInfo& info : MainActionTable()) {
      SCOPED_TRACE(std::string(info.objectName) + " in state " + std::to_string(state));
      // An action in neither set counts as enabled even without a project, so a new action that
      // needs one has to be added to a set above.
      bool expected = true;
      if (withProject.count(info.id)) expected = state >= 0;
      if (processed.count(info.id)) expected = state >= 1;
      EXPECT_EQ(IsActionEnabled(info.id, state), expected);
    }
  }
}

TEST(MainActions, CommandsWhoseWindowsComeLaterWaitForTheirEntryPoint) {
  const std::set<A> gated = {A::PanelEditor,       A::SizeTemplateEditor, A::MergeProject,
                             A::FileConversion,    A::ProjectComparison,  A::OutputTraceData,
                             A::ExportElectropherogram, A::UploadData,   A::UploadProjects};
  St_MainCommandTargets none;
  // Fills a target for each of the gated commands; the empty lambdas are enough because only their
  // presence is tested, and none is called.
  St_MainCommandTargets all;
  all.panelEditor = [](ClSampleArray*, St_ProjectSettings*) {};
  all.sizeTemplateEditor = [](ClSampleArray*) {};
  all.mergeProject = [] {};
  all.fileConversion = [] {};
  all.projectComparison = [](ClProject*) {};
  all.outputTraceData = [](ClProjectNavigator&) {};
  all.exportElectropherogram = [](ClProjectNavigator&) {};
  all.submitToDatabase = [](ClProject&) {};
  all.webServiceUrl = [] { return std::string("http://lab/"); };
  for (int state : {-1, 0, 1}) {
    for (const St_MainActionInfo& info : MainActionTable()) {
      SCOPED_TRACE(std::string(info.objectName) + " in state " + std::to_string(state));
      EXPECT_EQ(IsCommandEnabled(info.id, state, none), IsActionEnabled(info.id, state) && !gated.count(info.id));
      // A target lifts only its own condition. ProjectComparison, for example, stays disabled in
      // state 0 even with its target, because it needs state 1.
      EXPECT_EQ(IsCommandEnabled(info.id, state, all), IsActionEnabled(info.id, state));
    }
  }
  // Run, Options and Preferences stay enabled without their dialogs: they end as cancelled.
  for (A id : {A::Run, A::Options, A::Preference, A::PrintReport}) EXPECT_TRUE(HasCommandTarget(id, none));
}

TEST(MainActions, ScopedTargetsComeAndGo) {
  ASSERT_FALSE(MainCommandTargets().mergeProject);
  {
    St_MainCommandTargets targets;
    targets.mergeProject = [] {};
    // The targets are moved in and stay installed until the closing brace; its destructor takes
    // them out again, so later tests start with none.
    ClScopedCommandTargets scope(std::move(targets));
    EXPECT_TRUE(MainCommandTargets().mergeProject);
  }
  EXPECT_FALSE(MainCommandTargets().mergeProject);
}

TEST(PlanViewState, StartPageStepsCoverAndGelImage) {
  struct Row {
    const char* name;
    int state;
    std::vector<int> steps;
    bool cover;
    bool gel;
  } rows[] = {
      {"no project", -1, {0}, true, false},
      {"loaded", 0, {2}, false, true},
      {"processed", 1, {2, 3}, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_ViewStatePlan plan = PlanViewState(row.state);
    // Compared as an ordered list: a processed project keeps step 2 and adds 3 after it.
    EXPECT_EQ(plan.startPageSteps, row.steps);
    EXPECT_EQ(plan.showCover, row.cover);
    EXPECT_EQ(plan.checkGelImage, row.gel);
    EXPECT_EQ(plan.hideApplicationLink, row.state >= 0);
  }
}

}  // namespace
