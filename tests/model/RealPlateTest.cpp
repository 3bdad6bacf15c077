// RealPlateTest.cpp: a whole real plate from files to allele calls through the processing run.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/LadderPanel.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

TEST(RealPlate, IdentifilerPlateThroughTheProcessingRun) {
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator(testsupport::DataPath("osiris/identifiler-3100"))) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 11u);

  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));

  ClSampleArray plate;
  std::vector<int> status;
  ASSERT_EQ(plate.LoadFiles(files, status, nullptr), 11);
  for (ClSample* s : plate.GetVector()) {
    s->SizeStandard = &standard;
    s->SetProjectPanel(&panel);
  }
  testsupport::FakeProgress progress;
  ASSERT_TRUE(plate.ProcessAll(St_DataProcOptions(), &progress));
  EXPECT_EQ(progress.lines.back(), "11 samples processed. ");
  EXPECT_EQ(plate.ProcessingState, 3);
  // These 3100 runs start after the 50 bp fragment: the 75-500 standard sizes them. Every run,
  // the too-low lane standard included, matches all 13 enabled fragments (its peaks are weak but
  // in the right places, so its calibration is a correct one).
  for (ClSample* s : plate.GetVector()) {
    SCOPED_TRACE(s->GetFileName());
    EXPECT_GE(s->SizingState.Quality, 92);
    EXPECT_EQ(s->SizingPoints.size(), 13u);
    EXPECT_FALSE(s->IsDisabled());
    EXPECT_GT(s->AlleleData.AllelePeaks.GetCount(), 0);
    // Traces now run on the size axis, one column per tenth of a bp up to beyond 500 bp.
    EXPECT_GT(s->AlleleData.Data.GetColCount(), 5000);
    EXPECT_EQ(s->SizeData.Data.GetColCount(), 0);
  }
  // The allelic ladders show far more called peaks than a single profile.
  EXPECT_GT(plate.GetAt(1)->AlleleData.AllelePeaks.GetCount(), 150);
  EXPECT_LT(plate.GetAt(3)->AlleleData.AllelePeaks.GetCount(), 40);  // negative control
  EXPECT_TRUE(plate.GetAt(1)->GetFileName() == "Identifiler_LADDER.fsa");
}

// The lab's way with kit bins placed for another instrument: the plate is run once with the
// shipped panel, the panel is moved onto the run's own allelic ladder (which gives the ladder its
// sub-panel under its file name), the ladder is made the project's ladder sample and the plate
// runs again. The ladder is then called bin by bin through its sub-panel, the positive control
// (9947A) gets its genotype at every marker and the negative control calls nothing.
TEST(RealPlate, LadderCalibratedProjectCallsItsLadderAndControls) {
  testsupport::ScopedHome home;
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator(testsupport::DataPath("osiris/identifiler-3100"))) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));

  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  testsupport::FakeProgress progress;
  ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
  ASSERT_EQ(project.Samples.GetCount(), 11);
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  project.DiploidFilter.DoDiploidFilter = 1;
  // A ladder puts alleles of different dyes at the same place (FGA 29 and 30 under D16S539's 10
  // and 11 here): the enhanced pull-up step would flatten the weaker ones as pull-up.
  project.DiploidFilter.EnhancedPullup = 0;
  ASSERT_TRUE(project.RunStep(0, 1, &progress));

  auto index = [&project](const std::string& name) {
    for (int i = 0; i < project.Samples.GetCount(); ++i)
      if (project.Samples.GetAt(i)->GetFileName() == name) return i;
    ADD_FAILURE() << name;
    return 0;
  };
  auto sample = [&](const std::string& name) { return project.Samples.GetAt(index(name)); };
  ClSample* ladder = sample("Identifiler_LADDER.fsa");
  ASSERT_NE(ladder, nullptr);
  const testsupport::Genotypes kit =
      testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
  ClPanel calibrated;
  calibrated.Assign(project.Panel);
  testsupport::CalibratePanelToLadder(calibrated, ladder->AlleleData, kit, ladder->GetFileName());
  project.SetPanel(&calibrated);
  project.SetLadderIndex(index("Identifiler_LADDER.fsa"));
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  EXPECT_EQ(progress.lines.back(), "11 samples processed. ");

  // The ladder: its sub-panel is in use and every kit allele is one "Ladder" peak.
  EXPECT_EQ(ladder->Panel, project.Panel.FindSubPanel("Identifiler_LADDER.fsa"));
  testsupport::Genotypes called;
  for (const St_AllelePeak* peak : ladder->AlleleData.AllelePeaks.GetVector()) {
    if (peak->Dye == ladder->SizingState.StandardDye) continue;
    EXPECT_STREQ(peak->Comment, "[<Ladder>]");
    EXPECT_TRUE(called[peak->MarkerName].insert(peak->AlleleName).second) << peak->MarkerName << " " << peak->AlleleName;
  }
  EXPECT_EQ(called, kit);
  const testsupport::Genotypes expected = testsupport::ControlGenotype("9947A");
  ClSample* positive = sample("Positive_Control.fsa");
  ASSERT_NE(positive, nullptr);
  const testsupport::Genotypes positiveCalls = testsupport::CalledAlleles(positive->AlleleData);
  for (const auto& [marker, alleles] : kit) {
    SCOPED_TRACE(marker);
    ASSERT_EQ(expected.count(marker), 1u);
    EXPECT_EQ(positiveCalls.count(marker) ? positiveCalls.at(marker) : std::set<std::string>(), expected.at(marker));
  }
  int calls = -1;
  testsupport::CalledAlleles(sample("Negative_Control.fsa")->AlleleData, &calls);
  EXPECT_EQ(calls, 0);
  SetCurrentProject(nullptr);
}
