// ProjectLadderTest.cpp: the project's allelic ladder named from the plate on Open Data, kept with
// its sample through sorts, saves and reopens, and the sample order a reopen gives; the re-run
// that keeps the adjusted project panel and the note of a panel not adjusted to the project's
// ladder. Real runs, headless over fake frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProjectNavigator.h"
#include "model/ClSample.h"
#include "model/ProjectLadder.h"
#include "NavigatorFakes.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "panels/St_Allele.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/TestSupport.h"

namespace {

using navtest::FakeFrames;

std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::DataPath(folder)))
    if (entry.path().extension() == ".fsa") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Data(std::initializer_list<const char*> names) {
  std::vector<std::string> files;
  for (const char* name : names) files.push_back(testsupport::DataPath(name));
  return files;
}

std::vector<std::string> FileNames(const ClProject& project) {
  std::vector<std::string> names;
  for (const ClSample* s : project.Samples.GetVector()) names.push_back(s->GetFileName());
  return names;
}

// The file name of the project's ladder, empty without one; the index, the samples' ladder
// pointers and the ladder's flag must agree.
std::string LadderOf(const ClProject& project) {
  const int index = project.LadderSampleIndex;
  if (index < 0) {
    for (const ClSample* s : project.Samples.GetVector()) EXPECT_EQ(s->LadderSample, nullptr) << s->GetFileName();
    return {};
  }
  EXPECT_LT(index, project.Samples.GetCount());
  if (index >= project.Samples.GetCount()) return "?";
  const ClSample* ladder = project.Samples.GetAt(index);
  for (const ClSample* s : project.Samples.GetVector()) EXPECT_EQ(s->LadderSample, ladder) << s->GetFileName();
  EXPECT_EQ(ladder->SizingState.AllelicLadder, 1);
  return ladder->GetFileName();
}

const char* const kPanel = "Identifiler_v1";
const char* const kStandard = "GS500 LIZ";

class ProjectLadderTest : public ::testing::Test {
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
    FragConfig.IsAcsend = ascending;
    ClPanelManager::LoadLibraries("/nonexistent", home.DataHome());
    ClSizeManager::LoadLibraries("/nonexistent", home.DataHome());
  }

  testsupport::ScopedHome home;
  testsupport::TempDir dir;
  const bool ascending = FragConfig.IsAcsend;
};

TEST_F(ProjectLadderTest, AddSamplesNamesALadderOnlyWhenTheProjectHasNone) {
  FakeFrames frames;
  ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  std::vector<int> results;
  ASSERT_TRUE(nav.ImportSamples(Data({"seqinr-abif/1_0000206138_C01_005.fsa"}), results));
  EXPECT_EQ(LadderOf(nav.Project), "");
  ASSERT_TRUE(nav.AddSamples(Data({"osiris/identifiler-3100/Positive_Control.fsa",
                                   "osiris/identifiler-3100/Identifiler_LADDER.fsa"}),
                             results));
  EXPECT_EQ(LadderOf(nav.Project), "Identifiler_LADDER.fsa");
  // A second ladder run added later leaves the named one in place.
  ASSERT_TRUE(nav.AddSamples(Data({"osiris/identifiler-3100/artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"}), results));
  EXPECT_EQ(LadderOf(nav.Project), "Identifiler_LADDER.fsa");
  SetCurrentProject(nullptr);
}

TEST_F(ProjectLadderTest, OpenDataNamesTheFirstLadderRunOfThePlate) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string ladder;
  } cases[] = {
      {"identifiler-3100, three ladder runs", FolderFiles("osiris/identifiler-3100"),
       "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa"},
      {"cofiler-3100", FolderFiles("osiris/cofiler-3100"), "COfiler_LADDER.fsa"},
      {"a ladder after the samples", Data({"osiris/identifiler-3100/Positive_Control.fsa",
                                           "osiris/identifiler-3100/artifact_spike_D2_FGA_B12_ID_LADDER2.fsa",
                                           "osiris/identifiler-3100/Identifiler_LADDER.fsa"}),
       "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"},
      {"seqinr, no name says LADDER", Data({"seqinr-abif/1_0000206138_C01_005.fsa", "seqinr-abif/1_FAC321_0000205983_B02_004.fsa"}),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFrames frames;
    ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
    SetCurrentProject(&nav.Project);
    std::vector<int> results;
    ASSERT_TRUE(nav.ImportSamples(c.files, results));
    ASSERT_EQ(nav.Project.Samples.GetCount(), static_cast<int>(c.files.size()));
    EXPECT_EQ(LadderOf(nav.Project), c.ladder);
    // The tree marks the project's ladder.
    nav.UpdateItemStates();
    for (ClTreeItem* item : nav.StepBranches[0]->Children.GetVector()) {
      const bool ladder = static_cast<ClSample*>(item->Data)->GetFileName() == c.ladder;
      EXPECT_EQ(item->LadderMark, ladder ? 1 : 0) << item->Caption;
      EXPECT_EQ(item->Label, ladder ? "LD: " : "") << item->Caption;
    }
    SetCurrentProject(nullptr);
  }
}

// The rule on a loaded pair: the seqinr ladder run and a profile, whose names lack LADDER.
TEST_F(ProjectLadderTest, TheRuleTakesEnabledRunsByEitherNameAndKeepsANamedLadder) {
  struct Case {
    const char* what;
    int namedBefore;           // the ladder the project holds already, -1 for none
    int disabled;              // a disabled sample, -1 for none
    const char* sampleName[2];  // the run's own sample names, null: as read
    int expected;
  } cases[] = {
      {"no name says LADDER", -1, -1, {nullptr, nullptr}, -1},
      {"the sample name says it, in any case", -1, -1, {nullptr, "allelic Ladder 2"}, 1},
      {"the first of two in project order", -1, -1, {"LADDER a", "ladder b"}, 0},
      {"a disabled run is passed over", -1, 0, {"LADDER a", "ladder b"}, 1},
      {"a named ladder stays", 1, -1, {"LADDER a", nullptr}, 1},
  };
  ClProject project;
  std::vector<int> status;
  ASSERT_TRUE(project.ImportSampleFiles(
      Data({"seqinr-abif/1_0000206138_C01_005.fsa", "seqinr-abif/1_FAC321_0000205983_B02_004.fsa"}), status, nullptr));
  ASSERT_EQ(project.Samples.GetCount(), 2);
  std::vector<std::string> read;
  for (ClSample* s : project.Samples.GetVector()) read.push_back(s->SampleName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 2; ++i) {
      ClSample* s = project.Samples.GetAt(i);
      s->SampleName = c.sampleName[i] ? c.sampleName[i] : read[static_cast<size_t>(i)];
      s->SizingState.AllelicLadder = 0;
      s->SizingState.Disabled = i == c.disabled ? 1 : 0;
    }
    project.SetLadderIndex(c.namedBefore);
    EXPECT_EQ(NameLadderFromSamples(project), c.namedBefore < 0 && c.expected >= 0);
    EXPECT_EQ(project.LadderSampleIndex, c.expected);
    if (c.expected >= 0) {
      EXPECT_EQ(LadderOf(project), project.Samples.GetAt(c.expected)->GetFileName());
    }
  }
}

// Save, reopen, save and reopen through the navigator: the samples in the saved order each time
// and the ladder the same run, also after a sort that moved it.
TEST_F(ProjectLadderTest, SaveAndReopenTwiceKeepTheOrderAndTheLadderWithItsRun) {
  const std::vector<std::string> files = Data({"osiris/identifiler-3100/Positive_Control.fsa",
                                               "osiris/identifiler-3100/Identifiler_LADDER.fsa",
                                               "osiris/identifiler-3100/artifact_mixture_G01_ESM7.fsa",
                                               "osiris/identifiler-3100/Negative_Control.fsa"});
  std::vector<std::string> order;
  {
    FakeFrames frames;
    ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
    SetCurrentProject(&nav.Project);
    std::vector<int> results;
    ASSERT_TRUE(nav.ImportSamples(files, results));
    EXPECT_EQ(LadderOf(nav.Project), "Identifiler_LADDER.fsa");
    EXPECT_EQ(nav.Project.LadderSampleIndex, 1);
    // Sorted by name, descending: the ladder moves from the second place to the third.
    FragConfig.IsAcsend = false;
    nav.SortSamples();
    order = FileNames(nav.Project);
    EXPECT_EQ(order, (std::vector<std::string>{"Positive_Control.fsa", "Negative_Control.fsa", "Identifiler_LADDER.fsa",
                                               "artifact_mixture_G01_ESM7.fsa"}));
    EXPECT_EQ(LadderOf(nav.Project), "Identifiler_LADDER.fsa");
    ASSERT_TRUE(nav.SaveProject(dir / "a.KFP"));
    SetCurrentProject(nullptr);
  }
  // Reopened under another sort order than the one it was saved in.
  FragConfig.IsAcsend = true;
  for (const char* round : {"b.KFP", "c.KFP"}) {
    SCOPED_TRACE(round);
    FakeFrames frames;
    ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
    SetCurrentProject(&nav.Project);
    const std::string from = dir / (std::string(round) == "b.KFP" ? "a.KFP" : "b.KFP");
    ASSERT_TRUE(nav.OpenProject(from.c_str()));
    EXPECT_EQ(FileNames(nav.Project), order);
    EXPECT_EQ(LadderOf(nav.Project), "Identifiler_LADDER.fsa");
    for (int i = 0; i < nav.Project.Samples.GetCount(); ++i)
      EXPECT_EQ(nav.StepBranches[0]->Children.GetAt(i)->Data, nav.Project.Samples.GetAt(i));
    ASSERT_TRUE(nav.SaveProject(dir / round));
    SetCurrentProject(nullptr);
  }
}

// Open Data and a reopen list the plate alike, so report rows and gel rows do not move.
TEST_F(ProjectLadderTest, AReopenListsThePlateInTheOrderOfItsImport) {
  const std::vector<std::string> files = FolderFiles("osiris/identifiler-3100");
  std::vector<std::string> imported;
  {
    FakeFrames frames;
    ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
    SetCurrentProject(&nav.Project);
    std::vector<int> results;
    ASSERT_TRUE(nav.ImportSamples(files, results));
    imported = FileNames(nav.Project);
    ASSERT_TRUE(nav.SaveProject(dir / "plate.KFP"));
    SetCurrentProject(nullptr);
  }
  // The import's byte order puts "Identifiler_..." before "artifact_..."; a name sort that
  // ignores case would not.
  ASSERT_LT(std::find(imported.begin(), imported.end(), "Positive_Control.fsa"),
            std::find(imported.begin(), imported.end(), "artifact_mixture_G01_ESM7.fsa"));
  FakeFrames frames;
  ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  ASSERT_TRUE(nav.OpenProject((dir / "plate.KFP").c_str()));
  EXPECT_EQ(FileNames(nav.Project), imported);
  EXPECT_EQ(LadderOf(nav.Project), "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa");
}

// A project file saved without a ladder opens without one, whatever its runs are called.
TEST_F(ProjectLadderTest, AFileWithoutALadderOpensWithoutOne) {
  {
    ClProject project;
    std::vector<int> status;
    ASSERT_TRUE(project.ImportSampleFiles(FolderFiles("osiris/identifiler-3100"), status, nullptr));
    ASSERT_EQ(project.LadderSampleIndex, -1);
    ASSERT_TRUE(project.SaveToFile(dir / "old.KFP", nullptr));
  }
  FakeFrames frames;
  ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  ASSERT_TRUE(nav.OpenProject((dir / "old.KFP").c_str()));
  EXPECT_EQ(nav.Project.LadderSampleIndex, -1);
  EXPECT_EQ(LadderOf(nav.Project), "");
}

// Every called peak: file name -> (marker, allele, size).
using Calls = std::map<std::string, std::vector<std::tuple<std::string, std::string, float>>>;
Calls CallsOf(const ClProject& project) {
  Calls calls;
  for (const ClSample* sample : project.Samples.GetVector()) {
    auto& list = calls[sample->GetFileName()];
    for (const St_AllelePeak* peak : sample->AlleleData.AllelePeaks.GetVector())
      if (peak->IsCalled() && !peak->Deleted) list.emplace_back(peak->MarkerName, peak->AlleleName, peak->Size);
  }
  return calls;
}

// Run after the panel was adjusted on the ladder keeps the project's adjusted copy of the panel
// (the library's panel of that name calls the control at only a few markers).
TEST_F(ProjectLadderTest, APanelAdjustedOnAnotherPlatesLadderStillSaysSo) {
  // A sub-panel kept for a ladder that is not in this project does not count, nor does a panel
  // without bins ask for a ladder.
  ClProject project;
  EXPECT_EQ(project.UnadjustedPanelNote(), "") << "no panel";
  ClPanel panel(*ClPanelManager::FindPanel(kPanel));
  ClPanel* sub = panel.SubPanels.AddNew();
  sub->SubPanelKey = "Other_Plate_LADDER.fsa";
  project.SetPanel(&panel);
  EXPECT_NE(project.UnadjustedPanelNote(), "");
}

// The note is for a kit's bins never put on a ladder of this project: not for bins made from
// samples (they carry the traces' heights), nor for SNaPshot or AFLP panels, which have no repeats.
TEST_F(ProjectLadderTest, TheNoteIsForKitBinsNotAdjustedToALadderOfTheProject) {
  struct Row {
    const char* name;
    std::uint8_t type;
    std::uint16_t height;  // of every bin
    const char* subPanel;
    bool note;
  } rows[] = {
      {"kit bins as shipped", 0, 0, "", true},
      {"kit bins marking the ladder's alleles", 0, 1000, "", true},
      {"adjusted on another plate's ladder", 0, 0, "Other_Plate_LADDER.fsa", true},
      {"adjusted on this project's ladder", 0, 0, "Plate_LADDER.fsa", false},
      {"made from the project's samples", 4, 2317, "", false},
      {"SNaPshot", 1, 0, "", false},
      {"AFLP", 2, 0, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClProject project;
    auto* ladder = new ClSample;
    ladder->FilePath = "/runs/Plate_LADDER.fsa";
    project.Samples.Add(ladder);
    ClPanel panel(*ClPanelManager::FindPanel(kPanel));
    panel.AnalysisType = row.type;
    for (ClLocus* marker : panel.Loci.GetVector())
      for (St_Allele* bin : marker->GetVector()) bin->AlleleReservedBlock.Height = row.height;
    if (row.subPanel[0]) panel.SubPanels.AddNew()->SubPanelKey = row.subPanel;
    project.SetPanel(&panel);
    const std::string note = project.UnadjustedPanelNote();
    EXPECT_EQ(!note.empty(), row.note) << note;
    EXPECT_EQ(project.RunNote(), note) << "the run asks the same rule";
  }
}

TEST_F(ProjectLadderTest, RunAgainKeepsThePanelAdjustedOnTheLadder) {
  FakeFrames frames;
  ClProjectNavigator nav(nullptr, nullptr, nullptr, frames);
  SetCurrentProject(&nav.Project);
  std::vector<int> results;
  ASSERT_TRUE(nav.ImportSamples(Data({"osiris/identifiler-3100/Identifiler_LADDER.fsa",
                                      "osiris/identifiler-3100/Positive_Control.fsa"}),
                                results));
  ASSERT_EQ(LadderOf(nav.Project), "Identifiler_LADDER.fsa");
  nav.Project.SetPanel(ClPanelManager::FindPanel(kPanel));
  nav.Project.SetSizeStandard(ClSizeManager::FindSizeStandard(kStandard));
  nav.Project.StdColor = 4;
  ASSERT_TRUE(nav.RunProject());
  // The kit's bins as shipped call this plate a repeat off in places: the run and its log say so.
  const std::string note = "Panel Identifiler_v1 is not adjusted to a ladder of this project: calls may be off by a repeat";
  EXPECT_EQ(nav.Project.UnadjustedPanelNote(), note);
  EXPECT_EQ(std::count(frames.progress.lines.begin(), frames.progress.lines.end(), note), 1);
  std::string message;
  ASSERT_TRUE(nav.Project.AdjustPanelToLadder(nullptr, message)) << message;
  EXPECT_EQ(nav.Project.UnadjustedPanelNote(), "") << "adjusted on the plate's ladder";
  const Calls adjusted = CallsOf(nav.Project);
  const ClPanel panel(nav.Project.Panel);

  const testsupport::Genotypes control = testsupport::ControlGenotype("9947A");
  auto matching = [&] {
    const testsupport::Genotypes shown = testsupport::CalledAlleles(nav.Project.Samples.GetAt(1)->AlleleData);
    int loci = 0;
    for (const auto& [marker, alleles] : control) loci += shown.count(marker) && shown.at(marker) == alleles;
    return loci;
  };
  const int before = matching();
  EXPECT_GE(before, 15);

  frames.progress.lines.clear();
  ASSERT_TRUE(nav.RunProject());
  EXPECT_EQ(std::count(frames.progress.lines.begin(), frames.progress.lines.end(), note), 0) << "the log says no more";
  EXPECT_FALSE(frames.progress.lines.empty());
  EXPECT_EQ(CallsOf(nav.Project), adjusted);
  EXPECT_EQ(matching(), before);
  ASSERT_EQ(nav.Project.Panel.Loci.GetCount(), panel.Loci.GetCount());
  for (int m = 0; m < panel.Loci.GetCount(); ++m) {
    const ClLocus* now = nav.Project.Panel.Loci.GetAt(m);
    const ClLocus* then = panel.Loci.GetAt(m);
    ASSERT_EQ(now->GetCount(), then->GetCount()) << then->MarkerTitle;
    for (int b = 0; b < then->GetCount(); ++b) EXPECT_EQ(now->GetAt(b)->Size, then->GetAt(b)->Size) << then->MarkerTitle;
  }
  EXPECT_NE(nav.Project.Panel.FindSubPanel("Identifiler_LADDER.fsa"), nullptr) << "the ladder keeps its own bins";
}

}  // namespace
