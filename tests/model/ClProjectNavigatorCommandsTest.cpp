// ClProjectNavigatorCommandsTest.cpp: import, run wizard, run, save and open through the
// navigator's commands on real Identifiler runs, headless over fake frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/ClProjectNavigator.h"
#include "model/ClSample.h"
#include "model/ProjectLadder.h"
#include "NavigatorFakes.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "testsupport/TestSupport.h"

namespace {

using navtest::FakeFrames;

std::vector<std::string> PlateFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::DataPath("osiris/identifiler-3100")))
    if (entry.path().extension() == ".fsa") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

const char* const kPanel = "Identifiler_v1";
const char* const kStandard = "GS500 LIZ";

class NavigatorCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string resources = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources";
    ClPanelManager::LoadLibraries(resources, home.DataHome());
    ClSizeManager::LoadLibraries(resources, home.DataHome());
    ASSERT_NE(ClPanelManager::FindPanel(kPanel), nullptr);
    ASSERT_NE(ClSizeManager::FindSizeStandard(kStandard), nullptr);
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    ClPanelManager::LoadLibraries("/nonexistent", home.DataHome());
    ClSizeManager::LoadLibraries("/nonexistent", home.DataHome());
  }

  // The plate's two controls, current, with the standard in orange.
  static bool ImportControls(ClProjectNavigator& nav) {
    SetCurrentProject(&nav.Project);
    std::vector<int> results;
    if (!nav.ImportSamples({testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa"),
                            testsupport::DataPath("osiris/identifiler-3100/Negative_Control.fsa")},
                           results))
      return false;
    nav.Project.SetSizeStandard(ClSizeManager::FindSizeStandard(kStandard));
    nav.Project.StdColor = 4;
    return true;
  }

  testsupport::ScopedHome home;
  testsupport::TempDir dir;
};

TEST_F(NavigatorCommandsTest, ImportShowsTheRawDataStepWithDefaultCharts) {
  const std::vector<std::string> files = {testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa"),
                                          testsupport::DataPath("osiris/identifiler-3100/Negative_Control.fsa")};
  FakeFrames frames;
  int panel = 0;
  ClProjectNavigator nav(&panel, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  frames.rawViewer->defaults = {};
  std::vector<int> results;
  ASSERT_TRUE(nav.ImportSamples(files, results));
  ASSERT_EQ(nav.Project.Samples.GetCount(), 2);
  frames.rawViewer->defaults = {nav.Project.Samples.GetAt(1)};
  EXPECT_EQ(nav.CurrentStep, 0);
  EXPECT_TRUE(frames.rawViewer->attached);
  EXPECT_EQ(frames.rawViewer->parent, &panel);
  EXPECT_EQ(frames.rawViewer->sampleRefreshes, 1);
  EXPECT_TRUE(nav.StepBranches[0]->Shown);

  ClTreeItemList copy;
  ASSERT_TRUE(nav.GetTree(copy));
  ClTreeItem* root = copy.GetAt(0);
  ASSERT_EQ(root->Children.GetCount(), 1);
  EXPECT_EQ(root->Children.GetAt(0)->Caption, "Raw Data");
  ASSERT_EQ(root->Children.GetAt(0)->Children.GetCount(), 2);
  EXPECT_EQ(root->Children.GetAt(0)->Children.GetAt(0)->Caption, "Positive_Control.fsa");
  EXPECT_EQ(nav.StepBranches[0]->Children.GetAt(0)->State, 0);

  // Adding a file keeps the shown step at the project's last step and rebuilds quietly.
  int notified = 0;
  nav.OnItemChanged = [&](ClTreeItem*) { ++notified; };
  ASSERT_TRUE(nav.AddSamples({testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa")}, results));
  EXPECT_EQ(nav.StepBranches[0]->Children.GetCount(), 3);
  EXPECT_TRUE(nav.NotifyEnabled);
  EXPECT_EQ(notified, 0);
  EXPECT_TRUE(nav.StepBranches[0]->FindByData(nav.Project.Samples.GetAt(1))->Shown);

  // A file that cannot be loaded fails the command and leaves the views alone.
  const int refreshes = frames.rawViewer->sampleRefreshes;
  EXPECT_FALSE(nav.AddSamples({dir / "missing.fsa"}, results));
  EXPECT_EQ(frames.rawViewer->sampleRefreshes, refreshes);
  EXPECT_EQ(nav.StepBranches[0]->Children.GetCount(), 3);
}

// A load cancelled part-way keeps the samples it reached; the commands treat them as loaded:
// in the tree, with the project's panel and size standard, brought to the project's step.
TEST_F(NavigatorCommandsTest, ACancelledImportOrAddLoadsTheSamplesItReached) {
  const std::vector<std::string> files = PlateFiles();
  FakeFrames frames;
  ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  std::vector<int> results;
  // Each file adds one line; the status turns to cancel once the third line is there.
  frames.progress.cancelAfterLines = 3;
  ASSERT_TRUE(nav.ImportSamples(files, results));
  ASSERT_EQ(nav.Project.Samples.GetCount(), 3);
  EXPECT_EQ(nav.Project.CurrentStep, 0);
  EXPECT_EQ(nav.StepBranches[0]->Children.GetCount(), 3);
  EXPECT_EQ(frames.rawViewer->sampleRefreshes, 1);

  nav.Project.SetPanel(ClPanelManager::FindPanel(kPanel));
  nav.Project.SetSizeStandard(ClSizeManager::FindSizeStandard(kStandard));
  frames.progress.cancelAfterLines = 0;
  ASSERT_TRUE(nav.Project.RunStep(0, 1, nullptr));
  frames.progress.cancelAfterLines = 1;
  ASSERT_TRUE(nav.AddSamples({files[5], files[6]}, results));
  ASSERT_EQ(nav.Project.Samples.GetCount(), 4);
  EXPECT_EQ(nav.StepBranches[0]->Children.GetCount(), 4);
  const ClSample* added = nav.Project.Samples.GetAt(3);
  EXPECT_EQ(added->GetFileName(), std::filesystem::path(files[5]).filename().string());
  EXPECT_EQ(added->ProjectPanel, nav.Project.CurrentPanel);
  EXPECT_EQ(added->SizeStandard, nav.Project.CurrentSizeStandard);
  EXPECT_NE(nav.StepBranches[0]->FindByData(added), nullptr);
  EXPECT_EQ(added->AllelesCalled, 1);

  // Cancelled before a single file was kept, the load is a failure as before.
  frames.progress.cancelAfterLines = 1;
  ClProjectNavigator empty(nullptr, nullptr, nullptr, frames);
  EXPECT_FALSE(empty.ImportSamples({dir / "missing.fsa"}, results));
}

// The plate imported, set up, run and saved through the commands gives the file that the
// project's own calls give.
TEST_F(NavigatorCommandsTest, PlateThroughTheCommandsGivesTheDirectProjectFile) {
  const std::vector<std::string> files = PlateFiles();
  ASSERT_GE(files.size(), 10u);
  std::filesystem::create_directories(dir / "direct");
  std::filesystem::create_directories(dir / "nav");
  {
    ClProject direct;
    SetCurrentProject(&direct);
    std::vector<int> status;
    ASSERT_TRUE(direct.ImportSampleFiles(files, status, nullptr));
    NameLadderFromSamples(direct);  // Open Data names the plate's ladder
    direct.AttachSamples(nullptr);
    direct.SetPanel(ClPanelManager::FindPanel(kPanel));
    direct.SetSizeStandard(ClSizeManager::FindSizeStandard(kStandard));
    direct.TargetStep = 1;
    ASSERT_TRUE(direct.RunStep(0, 1, nullptr));
    ASSERT_TRUE(direct.SaveToFile(dir / "direct/b.KFP", nullptr));
  }

  FakeFrames frames;
  int viewPanel = 0;
  ClProjectNavigator nav(&viewPanel, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  std::vector<int> results;
  ASSERT_TRUE(nav.ImportSamples(files, results));
  frames.editSettings = [](St_ProjectSettings& s) {
    s.SetPanel(ClPanelManager::FindPanel(kPanel));
    s.SetSizeStandard(ClSizeManager::FindSizeStandard(kStandard));
  };
  ASSERT_TRUE(nav.ShowRunWizard(1));
  ASSERT_TRUE(nav.RunProject());
  ASSERT_FALSE(frames.progress.lines.empty());
  EXPECT_EQ(frames.progress.lines[0], "Checking options...");
  EXPECT_EQ(nav.CurrentStep, 1);
  EXPECT_EQ(frames.report->reloads, 1);
  EXPECT_EQ(ActiveReportFrame(), frames.report);
  EXPECT_TRUE(frames.alleleViewer->attached);
  ClTreeItemList copy;
  ASSERT_TRUE(nav.GetTree(copy));
  EXPECT_EQ(copy.GetAt(0)->Children.GetCount(), 2);
  // Most samples of the plate size well; states follow each sample's score.
  for (ClTreeItem* item : nav.StepBranches[1]->Children.GetVector()) {
    const ClSample* s = static_cast<ClSample*>(item->Data);
    SCOPED_TRACE(s->GetFileName());
    const int level = s->GetSizingQualityLevel();
    const int16_t expected = s->IsDisabled() ? 3 : level == 2 ? 1 : level == 1 ? 2 : -1;
    EXPECT_EQ(item->State, expected);
  }

  ASSERT_TRUE(nav.SaveProject(dir / "nav/b.KFP"));
  EXPECT_EQ(nav.Root->Caption, "b.KFP");
  const std::vector<uint8_t> viaNavigator = testsupport::ReadBytes(dir / "nav/b.KFP");
  const std::vector<uint8_t> viaProject = testsupport::ReadBytes(dir / "direct/b.KFP");
  ASSERT_FALSE(viaProject.empty());
  ASSERT_EQ(viaNavigator.size(), viaProject.size());
  EXPECT_TRUE(viaNavigator == viaProject);

  // Opened again on a new navigator: both steps, the samples in sorted order, the file's name.
  FakeFrames otherFrames;
  ClProjectNavigator reopened(nullptr, nullptr, nullptr, otherFrames);
  SetCurrentProject(&reopened.Project);
  ASSERT_TRUE(reopened.OpenProject((dir / "nav/b.KFP").c_str()));
  EXPECT_EQ(reopened.Root->Caption, "b.KFP");
  EXPECT_EQ(reopened.CurrentStep, 1);
  EXPECT_EQ(reopened.StepBranches[1]->Children.GetCount(), static_cast<int>(files.size()));
  for (int i = 0; i < reopened.Project.Samples.GetCount(); ++i)
    EXPECT_EQ(reopened.StepBranches[1]->Children.GetAt(i)->Data, reopened.Project.Samples.GetAt(i));
  EXPECT_FALSE(reopened.OpenProject((dir / "missing.KFP").c_str()));
  EXPECT_EQ(reopened.Project.Samples.GetCount(), static_cast<int>(files.size()));
  // A null path rebuilds the views of the project in hand.
  ClTreeItem* oldRoot = reopened.Root;
  ASSERT_TRUE(reopened.OpenProject(nullptr));
  EXPECT_NE(reopened.Root, oldRoot);
  EXPECT_EQ(reopened.StepBranches[0]->Children.GetCount(), static_cast<int>(files.size()));
  EXPECT_TRUE(otherFrames.alleleViewer->sampleRefreshes >= 2);
}

TEST_F(NavigatorCommandsTest, CancelledRunFailsAndShowsTheRawDataAgain) {
  FakeFrames frames;
  int viewPanel = 0;
  ClProjectNavigator nav(&viewPanel, nullptr, nullptr, frames);
  ASSERT_TRUE(ImportControls(nav));
  nav.Project.IsModified = false;
  frames.progress.cancelAfterLines = 2;
  EXPECT_FALSE(nav.RunProject());
  EXPECT_TRUE(frames.progress.finished);
  EXPECT_TRUE(nav.Project.IsModified);  // set once the project was ready
  EXPECT_EQ(nav.Project.CurrentStep, 0);
  EXPECT_EQ(nav.CurrentStep, 0);
  EXPECT_TRUE(frames.rawViewer->attached);
  EXPECT_FALSE(frames.alleleViewer->attached);
}

// A second run replaces the peaks the allele report shows; its progress window lets the report
// paint between samples, so the report must hold none of the old peaks meanwhile, nor after a
// run that stops short.
TEST_F(NavigatorCommandsTest, NoReportHoldsPeaksARunReleases) {
  FakeFrames frames;
  int viewPanel = 0;
  ClProjectNavigator nav(&viewPanel, nullptr, nullptr, frames);
  ASSERT_TRUE(ImportControls(nav));
  nav.Project.SetPanel(ClPanelManager::FindPanel(kPanel));
  ASSERT_TRUE(nav.RunProject());
  ASSERT_NE(frames.report, nullptr);
  ASSERT_FALSE(frames.report->held.empty()) << "the allele report shows the called peaks";

  int stale = 0;
  frames.progress.onLine = [&] { stale += frames.report->StaleHeldPeaks(); };
  ASSERT_TRUE(nav.RunProject());
  EXPECT_EQ(stale, 0);
  EXPECT_FALSE(frames.report->held.empty()) << "the finished run's peaks are shown";
  EXPECT_EQ(frames.report->StaleHeldPeaks(), 0);

  frames.progress.cancelAfterLines = 2;
  EXPECT_FALSE(nav.RunProject());
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(frames.report->StaleHeldPeaks(), 0);
}

// A run that sized no sample leaves the allele page without charts; the good run after it
// reaches no new step, and still the page shows its default charts.
TEST_F(NavigatorCommandsTest, AGoodRunAfterOneThatSizedNothingOpensTheDefaultCharts) {
  FakeFrames frames;
  int viewPanel = 0;
  ClProjectNavigator nav(&viewPanel, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  std::vector<int> results;
  ASSERT_TRUE(nav.ImportSamples({testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")}, results));
  ClSample* sample = nav.Project.Samples.GetAt(0);
  nav.Project.SetPanel(ClPanelManager::FindPanel(kPanel));
  nav.Project.StdColor = 4;
  // A standard of one enabled fragment cannot size a run.
  ClSizeStandard single(*ClSizeManager::FindSizeStandard(kStandard));
  single.name = "One fragment";
  std::fill(single.flags.begin() + 1, single.flags.end(), 0);
  single.CollectUnflaggedIndices();
  nav.Project.SetSizeStandard(&single);
  frames.alleleViewer->defaults = {};
  ASSERT_TRUE(nav.RunProject());
  ASSERT_LT(sample->SizingState.Quality, 1) << "not sized";
  EXPECT_EQ(nav.CurrentStep, 1);
  EXPECT_TRUE(frames.alleleViewer->open.empty());

  nav.Project.SetSizeStandard(ClSizeManager::FindSizeStandard(kStandard));
  frames.alleleViewer->defaults = {sample};
  ASSERT_TRUE(nav.RunProject());
  ASSERT_GT(sample->SizingState.Quality, 0);
  EXPECT_EQ(frames.alleleViewer->open, std::vector<ClSample*>{sample});

  // A third run over a page that shows charts keeps them (the defaults are not opened again).
  ASSERT_TRUE(nav.RunProject());
  EXPECT_EQ(frames.alleleViewer->open, std::vector<ClSample*>{sample});
}

// Panel and size standard deleted from the libraries since the project was set up: the run
// keeps the project's own copies (an empty panel would call no alleles at all).
TEST_F(NavigatorCommandsTest, RunKeepsTheProjectsCopiesOfPanelAndStandardGoneFromTheLibraries) {
  FakeFrames frames;
  ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  std::vector<int> results;
  ASSERT_TRUE(nav.ImportSamples({testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")}, results));
  ClPanel gonePanel(*ClPanelManager::FindPanel(kPanel));
  gonePanel.PanelName = "Deleted panel";
  ClSizeStandard goneStandard(*ClSizeManager::FindSizeStandard(kStandard));
  goneStandard.name = "Deleted standard";
  nav.Project.SetPanel(&gonePanel);
  nav.Project.SetSizeStandard(&goneStandard);
  nav.Project.StdColor = 4;
  const int loci = gonePanel.Loci.GetCount();
  ASSERT_GT(loci, 0);

  ASSERT_TRUE(nav.RunProject());
  EXPECT_TRUE(nav.Project.IsModified);
  EXPECT_EQ(nav.Project.TargetStep, 1);
  EXPECT_EQ(nav.Project.CurrentPanel, &nav.Project.Panel);
  EXPECT_EQ(nav.Project.Panel.PanelName, "Deleted panel");
  EXPECT_EQ(nav.Project.Panel.Loci.GetCount(), loci);
  EXPECT_EQ(nav.Project.SizeStandard.GetName(), "Deleted standard");
  ClSample* sample = nav.Project.Samples.GetAt(0);
  EXPECT_EQ(sample->SizeStandard, &nav.Project.SizeStandard);
  EXPECT_EQ(sample->ProjectPanel, &nav.Project.Panel);
  EXPECT_GT(sample->AlleleData.AllelePeaks.GetCount(), 0);
}

}  // namespace
