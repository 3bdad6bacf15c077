// ClProjectNavigatorTest.cpp: the navigator's tree, item states and view switching over fake
// viewer and report frames.
#include "model/ClProjectNavigator.h"

#include <gtest/gtest.h>

#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "NavigatorFakes.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace {

using navtest::FakeFrames;
using navtest::FakeViewer;

// Restores the program-wide view and sort settings the navigator changes.
struct SavedViewSettings {
  SavedViewSettings() : config(Copy()) {}
  ~SavedViewSettings() {
    FragConfig.IsAutoScaleY = config.IsAutoScaleY;
    FragConfig.IsFixedXRange = config.IsFixedXRange;
    FragConfig.FixedXEnd = config.FixedXEnd;
    for (int i = 0; i < 7; ++i) FragConfig.ChartLayoutFlags[i] = config.ChartLayoutFlags[i];
    FragConfig.Order1 = config.Order1;
    FragConfig.DoSampleGrouping = config.DoSampleGrouping;
    FragConfig.IsOrderByGroup = config.IsOrderByGroup;
  }
  struct Values {
    bool IsAutoScaleY, IsFixedXRange;
    int FixedXEnd;
    bool ChartLayoutFlags[7];
    int Order1;
    bool DoSampleGrouping, IsOrderByGroup;
  };
  static Values Copy() {
    Values v{FragConfig.IsAutoScaleY, FragConfig.IsFixedXRange, FragConfig.FixedXEnd, {}, FragConfig.Order1,
             FragConfig.DoSampleGrouping, FragConfig.IsOrderByGroup};
    for (int i = 0; i < 7; ++i) v.ChartLayoutFlags[i] = FragConfig.ChartLayoutFlags[i];
    return v;
  }
  Values config;
};

class NavigatorTest : public ::testing::Test {
 protected:
  NavigatorTest() : nav(&viewPanel, nullptr, [this](int8_t code) { changes.push_back(code); }, frames) {}

  // Samples added straight to the project, as a load would leave them.
  ClSample* AddSample(const std::string& name, int16_t quality = -1) {
    ClSample* s = nav.Project.Samples.Add(new ClSample());
    s->FilePath = "/runs/" + name;
    s->SizingState.Quality = quality;
    return s;
  }
  // The project reached step; the tree is rebuilt over its samples.
  void Reach(int step) {
    nav.Project.CurrentStep = step;
    nav.BuildTree();
  }
  ClTreeItem* ItemOf(int step, ClSample* s) { return nav.StepBranches[step]->FindByData(s); }

  testsupport::ScopedHome home;
  SavedViewSettings saved;
  int viewPanel = 0;
  FakeFrames frames;
  std::vector<int8_t> changes;
  ClProjectNavigator nav;
};

TEST_F(NavigatorTest, NewNavigatorShowsAnUntitledRootWithoutSteps) {
  ASSERT_EQ(nav.Tree.GetCount(), 1);
  EXPECT_EQ(nav.Root->Caption, "Untitled");
  ASSERT_EQ(nav.StepBranches.size(), 2u);
  EXPECT_EQ(nav.StepBranches[0]->Caption, "Raw Data");
  EXPECT_EQ(nav.StepBranches[1]->Caption, "Allele Call");
  EXPECT_EQ(nav.StepBranches[1]->Children.GetCount(), 0);
  EXPECT_EQ(nav.CurrentItem, nav.Root);
  EXPECT_EQ(nav.CurrentStep, -1);
  EXPECT_EQ(nav.GetCurrentViewer(), nullptr);
  // Each viewer knows its step's report and calls the navigator back.
  EXPECT_EQ(frames.rawViewer->report, nullptr);
  EXPECT_EQ(frames.alleleViewer->report, frames.report);
  EXPECT_TRUE(frames.rawViewer->notifier && frames.alleleViewer->notifier);

  ClTreeItemList copy;
  ASSERT_TRUE(nav.GetTree(copy));
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetAt(0)->Caption, "Untitled");
  EXPECT_EQ(copy.GetAt(0)->Data, nav.Root);
  EXPECT_EQ(copy.GetAt(0)->Children.GetCount(), 0);
}

TEST_F(NavigatorTest, TreeCopyHoldsOnlyTheStepsTheProjectReached) {
  ClSample* a = AddSample("a.fsa");
  AddSample("b.fsa");
  struct Row {
    const char* name;
    int step;
    std::vector<std::string> steps;
  } rows[] = {
      {"nothing loaded", -1, {}},
      {"imported", 0, {"Raw Data"}},
      {"run", 1, {"Raw Data", "Allele Call"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reach(row.step);
    ClTreeItemList copy;
    ASSERT_TRUE(nav.GetTree(copy));
    ClTreeItem* root = copy.GetAt(0);
    ASSERT_EQ(root->Children.GetCount(), static_cast<int>(row.steps.size()));
    for (size_t s = 0; s < row.steps.size(); ++s) {
      ClTreeItem* step = root->Children.GetAt(static_cast<int>(s));
      EXPECT_EQ(step->Caption, row.steps[s]);
      ASSERT_EQ(step->Children.GetCount(), 2);
      EXPECT_EQ(step->Children.GetAt(0)->Caption, "a.fsa");
      EXPECT_EQ(step->Children.GetAt(0)->Data, ItemOf(static_cast<int>(s), a));
    }
  }
}

TEST_F(NavigatorTest, ItemStatesFollowSizingScoreAndDisabledFlag) {
  struct Row {
    const char* name;
    int16_t quality;
    bool disabled;
    int16_t rawState, alleleState;
  } rows[] = {
      {"score 100", 100, false, 0, 1}, {"score 92", 92, false, 0, 1}, {"score 91", 91, false, 0, 2},
      {"score 85", 85, false, 0, 2},   {"score 84", 84, false, 0, -1}, {"no score", -1, false, 0, -1},
      {"disabled", 99, true, 3, 3},
  };
  std::vector<ClSample*> samples;
  for (const Row& row : rows) {
    samples.push_back(AddSample(std::string(row.name) + ".fsa", row.quality));
    if (row.disabled) samples.back()->SizingState.Disabled = 1;
  }
  Reach(1);
  nav.UpdateItemStates();
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(ItemOf(0, samples[i])->State, rows[i].rawState);
    EXPECT_EQ(ItemOf(1, samples[i])->State, rows[i].alleleState);
  }
}

// The icon follows the sizing quality a run gets: a run sized on the wrong standard, at a fair
// match score once, shows the low-score icon; under its own standard the good one.
TEST_F(NavigatorTest, ARunSizedOnTheWrongStandardShowsTheLowScoreIcon) {
  const testsupport::ScopedShippedSizeStandards library(home);
  const struct {
    const char* standard;
    int16_t state;
  } rows[] = {{"CC5_ILS_500.xml", ClProjectNavigator::kStateLowScore}, {"GS600_LIZ_60-600.xml", ClProjectNavigator::kStateGoodScore}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.standard);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + row.standard), 1);
    SetCurrentProject(&nav.Project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    nav.Project.Samples.Clear();
    ASSERT_TRUE(nav.Project.ImportSampleFiles({testsupport::DataPath("fraggler/Multi_K1__230907PRT1-4test_A04_Dx.fsa")},
                                              status, &progress));
    nav.Project.SetSizeStandard(&standard);
    ASSERT_TRUE(nav.Project.RunStep(0, 1, &progress));
    Reach(1);
    nav.UpdateItemStates();
    ClSample* run = nav.Project.Samples.GetAt(0);
    EXPECT_EQ(ItemOf(1, run)->State, row.state) << run->SizingState.Quality;
    SetCurrentProject(nullptr);
  }
}

TEST_F(NavigatorTest, LadderSamplesAreLabelledAndOnlyTheProjectLadderMarked) {
  ClSample* projectLadder = AddSample("ladder.fsa");
  projectLadder->LadderSample = projectLadder;
  ClSample* otherLadder = AddSample("ladder2.fsa");
  otherLadder->SizingState.AllelicLadder = 1;
  otherLadder->LadderSample = projectLadder;
  ClSample* plain = AddSample("case.fsa");
  plain->LadderSample = projectLadder;
  Reach(1);
  nav.UpdateItemStates();
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(ItemOf(step, projectLadder)->Label, "LD: ");
    EXPECT_EQ(ItemOf(step, projectLadder)->LadderMark, 1);
    EXPECT_EQ(ItemOf(step, otherLadder)->Label, "LD: ");
    EXPECT_EQ(ItemOf(step, otherLadder)->LadderMark, 0);
    EXPECT_EQ(ItemOf(step, plain)->Label, "");
    EXPECT_EQ(ItemOf(step, plain)->LadderMark, 0);
  }
}

TEST_F(NavigatorTest, DoubleClickTogglesTheChartOfASample) {
  ClSample* a = AddSample("a.fsa", 95);
  ClSample* off = AddSample("off.fsa", 95);
  Reach(1);
  nav.CurrentStep = 1;
  nav.ActivateCurrentView(false);
  FakeViewer* viewer = frames.alleleViewer;
  ClTreeItem* item = ItemOf(1, a);

  EXPECT_TRUE(nav.SelectItem(item, 1));
  EXPECT_TRUE(item->Shown);
  EXPECT_EQ(viewer->open, std::vector<ClSample*>{a});
  EXPECT_TRUE(FragConfig.ChartLayoutFlags[4]);
  EXPECT_EQ(nav.CurrentItem, item);

  EXPECT_FALSE(nav.SelectItem(item, 1));
  EXPECT_FALSE(item->Shown);
  EXPECT_TRUE(viewer->open.empty());
  EXPECT_TRUE(FragConfig.ChartLayoutFlags[1]);

  // A plain selection opens nothing.
  EXPECT_FALSE(nav.SelectItem(item, 0));
  EXPECT_TRUE(viewer->open.empty());

  // A disabled sample's chart is closed, never opened.
  off->SizingState.Disabled = 1;
  ClTreeItem* offItem = ItemOf(1, off);
  offItem->Shown = true;
  EXPECT_FALSE(nav.SelectItem(offItem, 1));
  EXPECT_FALSE(offItem->Shown);
  EXPECT_EQ(viewer->closed.back(), off);

  // A viewer at its chart limit refuses, and the item stays unshown.
  viewer->chartLimit = 0;
  EXPECT_FALSE(nav.SelectItem(item, 1));
  EXPECT_FALSE(item->Shown);
  EXPECT_FALSE(nav.SelectItem(nullptr, 1));
}

TEST_F(NavigatorTest, SelectingAnItemOfAnotherStepSwitchesTheView) {
  ClSample* a = AddSample("a.fsa", 95);
  Reach(1);
  nav.CurrentStep = 1;
  nav.ActivateCurrentView(false);
  FragConfig.IsAutoScaleY = false;
  FragConfig.IsFixedXRange = true;
  FragConfig.FixedXEnd = 300;
  FragConfig.ChartLayoutFlags[0] = false;

  EXPECT_FALSE(nav.SelectItem(ItemOf(0, a), 0));
  EXPECT_EQ(nav.CurrentStep, 0);
  EXPECT_EQ(nav.GetCurrentViewer(), frames.rawViewer);
  EXPECT_TRUE(frames.rawViewer->attached);
  EXPECT_EQ(frames.rawViewer->parent, &viewPanel);
  EXPECT_FALSE(frames.alleleViewer->attached);
  EXPECT_TRUE(nav.StepBranches[0]->Shown);
  EXPECT_TRUE(frames.rawViewer->open.empty());
  EXPECT_TRUE(FragConfig.ChartLayoutFlags[0]);
  EXPECT_TRUE(FragConfig.IsAutoScaleY);
  EXPECT_FALSE(FragConfig.IsFixedXRange);
  EXPECT_EQ(FragConfig.FixedXEnd, 0);

  // The root belongs to no step: the shown view stays.
  nav.SelectItem(nav.Root, 0);
  EXPECT_EQ(nav.CurrentStep, 0);
  EXPECT_TRUE(frames.rawViewer->attached);
}

TEST_F(NavigatorTest, DisablingASampleUpdatesEveryStepTheCurrentLast) {
  ClSample* a = AddSample("a.fsa", 95);
  AddSample("b.fsa", 95);
  Reach(1);
  nav.CurrentStep = 0;
  nav.MakeCurrent();
  std::vector<ClTreeItem*> calls;
  nav.OnItemChanged = [&](ClTreeItem* item) { calls.push_back(item); };
  changes.clear();

  ASSERT_TRUE(nav.ToggleSampleDisabled(a, false));
  EXPECT_TRUE(a->IsDisabled());
  EXPECT_TRUE(a->IsUserDisabled());
  EXPECT_EQ(a->StatusMessage, "bad injection");
  EXPECT_EQ(calls, (std::vector<ClTreeItem*>{ItemOf(1, a), ItemOf(0, a)}));
  EXPECT_EQ(ItemOf(0, a)->State, 3);
  EXPECT_EQ(ItemOf(1, a)->State, 3);
  EXPECT_EQ(frames.rawViewer->closed.back(), a);
  EXPECT_EQ(frames.alleleViewer->closed.back(), a);
  EXPECT_EQ(frames.rawViewer->qcPlots, 1);
  EXPECT_EQ(frames.alleleViewer->qcPlots, 1);
  EXPECT_EQ(changes, std::vector<int8_t>{});  // status changes only mark the project
  EXPECT_TRUE(nav.Project.IsModified);

  calls.clear();
  ASSERT_TRUE(nav.ToggleSampleDisabled(a, true));
  EXPECT_FALSE(a->IsDisabled());
  EXPECT_EQ(ItemOf(1, a)->State, 1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NavigatorTest, CancellingTheDisableReasonChangesNothing) {
  ClSample* a = AddSample("a.fsa", 95);
  Reach(1);
  std::vector<ClTreeItem*> calls;
  nav.OnItemChanged = [&](ClTreeItem* item) { calls.push_back(item); };
  frames.giveReason = false;
  EXPECT_FALSE(nav.ToggleSampleDisabled(a, false));
  EXPECT_FALSE(a->IsDisabled());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(frames.rawViewer->closed.empty());
}

TEST_F(NavigatorTest, SortingKeepsEveryItemOnItsSample) {
  FragConfig.Order1 = 1;  // by file name
  ClSample* c = AddSample("c.fsa");
  ClSample* a = AddSample("a.fsa");
  ClSample* b = AddSample("b.fsa");
  Reach(1);
  ItemOf(1, a)->Shown = true;
  nav.SortSamples();
  ASSERT_EQ(nav.Project.Samples.GetVector(), (std::vector<ClSample*>{a, b, c}));
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    const auto& items = nav.StepBranches[step]->Children.GetVector();
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(items[i]->Data, nav.Project.Samples.GetAt(i));
      EXPECT_EQ(items[i]->Caption, nav.Project.Samples.GetAt(i)->GetFileName());
    }
  }
  EXPECT_TRUE(ItemOf(1, a)->Shown);
  EXPECT_EQ(frames.rawViewer->qcPlots, 1);
  EXPECT_EQ(frames.alleleViewer->qcPlots, 1);
  EXPECT_EQ(frames.report->reloads, 1);
}

TEST_F(NavigatorTest, GroupDisplayShowsFixedSamplesThenTheEnabledGroupInOrder) {
  ClSample* fixed = AddSample("ladder.fsa");
  ClSample* g2a = AddSample("g2a.fsa");
  ClSample* g1 = AddSample("g1.fsa");
  ClSample* g2off = AddSample("g2off.fsa");
  ClSample* g2b = AddSample("g2b.fsa");
  g2a->GroupInfo.group = g2off->GroupInfo.group = g2b->GroupInfo.group = 2;
  g1->GroupInfo.group = 1;
  g2off->SizingState.Disabled = 1;
  Reach(1);
  nav.CurrentStep = 1;
  nav.ActivateCurrentView(false);
  frames.alleleViewer->fixed = {fixed};

  EXPECT_EQ(nav.ShowItemGroup(ItemOf(1, g2b)), 2);
  EXPECT_EQ(frames.alleleViewer->open, (std::vector<ClSample*>{fixed, g2a, g2b}));
  EXPECT_EQ(nav.ShowItemGroup(nav.StepBranches[1]), 0);
  EXPECT_EQ(nav.ShowItemGroup(nullptr), 0);

  std::vector<ClTreeItem*> fixedItems;
  nav.GetFixedItems(fixedItems);
  EXPECT_EQ(fixedItems, std::vector<ClTreeItem*>{ItemOf(1, fixed)});
}

TEST_F(NavigatorTest, ShowAndHideItemsAskTheCurrentViewer) {
  ClSample* fixed = AddSample("ladder.fsa");
  ClSample* a = AddSample("a.fsa");
  ClSample* b = AddSample("b.fsa");
  Reach(1);
  nav.CurrentStep = 1;
  nav.ActivateCurrentView(false);
  FakeViewer* viewer = frames.alleleViewer;
  viewer->fixed = {fixed};

  EXPECT_FALSE(nav.ShowItems({}));
  EXPECT_FALSE(nav.HideItems({}));
  EXPECT_TRUE(nav.ShowItems({ItemOf(1, b), ItemOf(1, a)}));
  EXPECT_EQ(viewer->open, (std::vector<ClSample*>{fixed, b, a}));
  EXPECT_EQ(viewer->toolBarChecks, 1);
  EXPECT_TRUE(nav.HideItems({ItemOf(1, b)}));
  EXPECT_EQ(viewer->open, (std::vector<ClSample*>{fixed, a}));
  EXPECT_EQ(viewer->layouts, 1);
  EXPECT_EQ(viewer->updates, 0);  // every BeginUpdate has its EndUpdate
}

TEST_F(NavigatorTest, ViewerChartChangesReachTheTree) {
  ClSample* a = AddSample("a.fsa", 95);
  Reach(1);
  nav.CurrentStep = 0;
  std::vector<ClTreeItem*> calls;
  nav.OnItemChanged = [&](ClTreeItem* item) { calls.push_back(item); };

  frames.alleleViewer->notifier(frames.alleleViewer, a, true);
  EXPECT_EQ(nav.CurrentStep, 1);
  EXPECT_TRUE(frames.alleleViewer->attached);
  EXPECT_TRUE(ItemOf(1, a)->Shown);
  EXPECT_EQ(nav.CurrentItem, nav.StepBranches[1]);
  EXPECT_EQ(calls, std::vector<ClTreeItem*>{ItemOf(1, a)});

  nav.NotifyEnabled = false;
  frames.alleleViewer->notifier(frames.alleleViewer, a, false);
  EXPECT_FALSE(ItemOf(1, a)->Shown);
  EXPECT_EQ(calls.size(), 1u);

  nav.NotifyEnabled = true;
  navtest::FakeViewer stranger;
  nav.ViewerItemCallback(&stranger, a, true);
  EXPECT_EQ(calls.size(), 1u);
  frames.alleleViewer->notifier(frames.alleleViewer, nullptr, false);
  EXPECT_EQ(calls.back(), nullptr);
}

TEST_F(NavigatorTest, PrintAndCommentUseTheirViewers) {
  ClSample* a = AddSample("a.fsa", 95);
  Reach(1);
  nav.CurrentStep = 1;
  frames.alleleViewer->open = {a};
  EXPECT_EQ(nav.PrintCurrentView(), 1);
  EXPECT_EQ(frames.printed, std::vector<ClSample*>{a});
  EXPECT_EQ(frames.printController, frames.alleleViewer);
  nav.EditComment(a);
  EXPECT_EQ(frames.alleleViewer->refreshed, std::vector<ClSample*>{a});
}

TEST_F(NavigatorTest, EmptyProjectRunIsNotReadyAndReportedAsAFailure) {
  nav.MakeCurrent();
  nav.Project.IsModified = false;
  changes.clear();
  EXPECT_FALSE(nav.RunProject());
  const auto& progress = frames.progress;
  EXPECT_EQ(progress.title, "Data processing...");
  ASSERT_EQ(progress.lines.size(), 1u);
  EXPECT_EQ(progress.lines[0], "Checking options......Not Ready!");
  EXPECT_EQ(progress.verdicts, std::vector<bool>{false});
  EXPECT_TRUE(progress.closed);
  EXPECT_TRUE(progress.finished);
  EXPECT_FALSE(nav.Project.IsModified);
  EXPECT_EQ(nav.Project.CurrentStep, -1);
  EXPECT_EQ(nav.Project.TargetStep, 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(NavigatorTest, RunWizardOkAppliesTheCopyWithOneChangeCode) {
  ClSample* a = AddSample("a.fsa");
  ClSample* b = AddSample("b.fsa");
  Reach(0);
  nav.MakeCurrent();
  changes.clear();
  frames.editSettings = [](St_ProjectSettings& s) {
    s.StdColor = 3;
    s.Panel.PanelName = "Wizard panel";
    s.SetLadderIndex(1);
  };
  ASSERT_TRUE(nav.ShowRunWizard(1));
  EXPECT_EQ(frames.wizardCaption, "Run Wizard");
  EXPECT_EQ(frames.wizardMode, 1);
  EXPECT_EQ(changes, std::vector<int8_t>{6});
  EXPECT_EQ(nav.Project.StdColor, 3);
  EXPECT_EQ(nav.Project.Panel.PanelName, "Wizard panel");
  for (ClSample* s : {a, b}) {
    EXPECT_EQ(s->ProjectPanel, &nav.Project.Panel);
    EXPECT_EQ(s->LadderSample, b);
  }
}

TEST_F(NavigatorTest, RunWizardCancelLeavesTheProjectAlone) {
  AddSample("a.fsa");
  Reach(0);
  nav.Project.Panel.PanelName = "Kept";
  nav.Project.IsModified = false;
  frames.editSettings = [](St_ProjectSettings& s) {
    s.StdColor = 4;
    s.Panel.PanelName = "Discarded";
  };
  frames.wizardOk = false;
  EXPECT_FALSE(nav.ShowRunWizard(0));
  EXPECT_EQ(nav.Project.Panel.PanelName, "Kept");
  EXPECT_EQ(nav.Project.StdColor, 0);
  EXPECT_FALSE(nav.Project.IsModified);
  EXPECT_TRUE(changes.empty());
}

TEST(NavigatorLifecycle, LastTemplateCarriesSettingsToTheNextProject) {
  testsupport::ScopedHome home;
  FakeFrames frames;
  {
    ClProjectNavigator first(nullptr, nullptr, nullptr, frames);
    first.MakeCurrent();
    EXPECT_EQ(gCurrentProject, &first.Project);
    EXPECT_EQ(gCurrentSettings, &first.Project);
    first.Project.StdColor = 3;
    first.Project.Options.MinIntensity = 123;
  }
  EXPECT_EQ(gCurrentProject, nullptr);
  EXPECT_EQ(gCurrentSettings, nullptr);
  ClProjectNavigator second(nullptr, nullptr, nullptr, frames);
  second.MakeCurrent();
  EXPECT_EQ(second.Project.StdColor, 3);
  EXPECT_EQ(second.Project.Options.MinIntensity, 123);
}

TEST(NavigatorLifecycle, ClosingWithoutACurrentProjectWritesNoTemplate) {
  testsupport::ScopedHome home;
  FakeFrames frames;
  SetCurrentProject(nullptr);
  { ClProjectNavigator nav(nullptr, nullptr, nullptr, frames); }
  EXPECT_EQ(gCurrentSettings, nullptr);
  EXPECT_TRUE(testsupport::ReadText(GetRunTemplatesPath()).find("LastTemplate") == std::string::npos);
}

TEST(NavigatorLifecycle, ClosingAnotherNavigatorKeepsTheCurrentProject) {
  testsupport::ScopedHome home;
  FakeFrames frames;
  ClProjectNavigator current(nullptr, nullptr, nullptr, frames);
  current.MakeCurrent();
  { ClProjectNavigator other(nullptr, nullptr, nullptr, frames); }
  EXPECT_EQ(gCurrentProject, &current.Project);
  EXPECT_EQ(gCurrentSettings, &current.Project);
}

TEST(NavigatorLifecycle, DestroyingTheNavigatorTakesItsFramesDown) {
  testsupport::ScopedHome home;
  FakeFrames frames;
  auto nav = std::make_unique<ClProjectNavigator>(nullptr, nullptr, nullptr, frames);
  int destroyed = 0;
  auto count = [&destroyed] { ++destroyed; };
  frames.report->onDestroy = frames.rawViewer->onDestroy = frames.alleleViewer->onDestroy = count;
  SetActiveReportFrame(frames.report);
  SaveActiveReportFrame();
  nav.reset();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(ActiveReportFrame(), nullptr);
  // The frame kept aside is gone too: restoring must not bring back a dead pointer.
  RestoreActiveReportFrame();
  EXPECT_EQ(ActiveReportFrame(), nullptr);
}

TEST(NavigatorLifecycle, TheActiveReportFrameIsKeptAsideAndPutBack) {
  navtest::FakeReport a, b;
  SetActiveReportFrame(&a);
  SaveActiveReportFrame();
  SetActiveReportFrame(nullptr);  // a window with views of its own
  SetActiveReportFrame(&b);
  RestoreActiveReportFrame();
  EXPECT_EQ(ActiveReportFrame(), &a);
  ForgetReportFrame(&b);  // neither active nor kept: nothing changes
  EXPECT_EQ(ActiveReportFrame(), &a);
  ForgetReportFrame(&a);
  EXPECT_EQ(ActiveReportFrame(), nullptr);
}

}  // namespace
