// RealCalibrationScoreListTest.cpp: the Size Calibration dialog's score list over a real plate
// whose plate check flagged a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/headless/ClCalibrationScoreList.h"
#include "model/ClProject.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/PlateSizing.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

// The PowerPlex 16 plate with the positive control's labels as the size call once gave them
// (every fragment two sizes up): the plate check flags it, and the dialog's list shows it with
// its score as any low score, first when sorted by score.
TEST(RealCalibrationScoreList, AFlaggedRunShowsItsLowScore) {
  testsupport::ScopedHome home;
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/ILS_600.xml"), 1);
  ClProject project;
  SetCurrentProject(&project);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("osiris/powerplex16-3100")))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<int> status;
  testsupport::FakeProgress progress;
  ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
  project.SetSizeStandard(&standard);
  int ladder = -1, positive = -1;
  for (int i = 0; i < project.Samples.GetCount(); ++i) {
    if (project.Samples.GetAt(i)->GetFileName() == "PP16_LADDER.fsa") ladder = i;
    if (project.Samples.GetAt(i)->GetFileName() == "positive_control.fsa") positive = i;
  }
  ASSERT_GE(ladder, 0);
  ASSERT_GE(positive, 0);
  project.SetLadderIndex(ladder);
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  ClSample* control = project.Samples.GetAt(positive);
  control->SizingPoints = {{394, 600},   {863, 800},   {1370, 1000}, {1829, 1200}, {2284, 1400},  {2733, 1600},
                           {3192, 1800}, {3653, 2000}, {4122, 2250}, {4593, 2500}, {5176, 2750},  {5753, 3000},
                           {6329, 3250}, {6910, 3500}, {7483, 3750}, {8044, 4000}, {8605, 4250},  {9150, 4500},
                           {9697, 4750}, {10214, 5000}, {11257, 5500}, {12250, 6000}};
  control->SizingState.Quality = 100;
  ASSERT_EQ(project.Samples.CheckPlateSizing(project.Samples.GetVector(), 100, progress), 1);

  St_ScoreList list = BuildScoreList(project.Samples.GetVector());
  ASSERT_EQ(list.rows.size(), 4u);
  EXPECT_EQ(list.rows[size_t(positive)].Text(1), "positive_control.fsa");
  EXPECT_EQ(list.rows[size_t(positive)].Text(2), std::to_string(kPlateFlaggedScore));
  ClScoreListSort sort;
  sort.Ascending = true;
  sort.SortScoreList(list.rows, 2, static_cast<int>(list.columns.size()));
  EXPECT_EQ(list.rows.front().Text(1), "positive_control.fsa");
  for (const St_ScoreRow& row : list.rows) {
    if (row.Text(1) != "positive_control.fsa") {
      EXPECT_GE(std::stoi(row.Text(2)), 85) << row.Text(1);
    }
  }
  SetCurrentProject(nullptr);
}
