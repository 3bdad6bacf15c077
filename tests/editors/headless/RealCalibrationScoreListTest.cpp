// RealCalibrationScoreListTest.cpp: the Size Calibration dialog's score list and the panel
// editor's score check over real plates: a run the plate check flagged, runs sized wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/headless/ClCalibrationScoreList.h"
#include "editors/headless/PanelManagerRules.h"
#include "model/ClProject.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/PlateSizing.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace {

int IndexOf(const ClProject& project, const std::string& name) {
  for (int i = 0; i < project.Samples.GetCount(); ++i)
    if (project.Samples.GetAt(i)->GetFileName() == name) return i;
  return -1;
}

}  // namespace

// The Identifiler plate with the positive control's peaks labelled one fragment up: the plate
// check flags it, and the dialog's list shows it with its score as any low score, first when
// sorted by score.
TEST(RealCalibrationScoreList, AFlaggedRunShowsItsLowScore) {
  testsupport::ScopedHome home;
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  testsupport::FakeProgress progress;
  ASSERT_TRUE(project.ImportSampleFiles(testsupport::PlateFiles("osiris/identifiler-3100"), status, &progress));
  project.SetSizeStandard(&standard);
  const int ladder = IndexOf(project, "Identifiler_LADDER.fsa"), positive = IndexOf(project, "Positive_Control.fsa");
  ASSERT_GE(ladder, 0);
  ASSERT_GE(positive, 0);
  project.SetLadderIndex(ladder);
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  ClSample* control = project.Samples.GetAt(positive);
  const std::vector<float> sizes = standard.EnabledSizes();
  std::vector<St_Point> shifted;
  for (const St_Point& p : control->SizingPoints) {
    const auto at = std::find(sizes.begin(), sizes.end(), p.y / 10.0f);
    ASSERT_NE(at, sizes.end());
    if (at != sizes.begin()) shifted.push_back({p.x, SizeToTenths(*(at - 1))});
  }
  control->SizingPoints = shifted;
  control->SizingState.Quality = 100;
  ASSERT_EQ(project.Samples.CheckPlateSizing(project.Samples.GetVector(), 100, progress), 1);

  St_ScoreList list = BuildScoreList(project.Samples.GetVector());
  ASSERT_EQ(list.rows.size(), 11u);
  EXPECT_EQ(list.rows[size_t(positive)].Text(1), "Positive_Control.fsa");
  EXPECT_EQ(list.rows[size_t(positive)].Text(2), std::to_string(kPlateFlaggedScore));
  ClScoreListSort sort;
  sort.Ascending = true;
  sort.SortScoreList(list.rows, 2, static_cast<int>(list.columns.size()));
  EXPECT_EQ(list.rows.front().Text(1), "Positive_Control.fsa");
  for (const St_ScoreRow& row : list.rows) {
    if (row.Text(1) != "Positive_Control.fsa") {
      EXPECT_GE(std::stoi(row.Text(2)), 85) << row.Text(1);
    }
  }
  SetCurrentProject(nullptr);
}

// Runs sized on a standard they do not carry (CC5 ILS 500 on the fraggler GS600 runs, a fair
// match score once): the dialog's list shows the sizing quality they got, below the fair range,
// and the panel editor will not show them; under their own standard both take them.
TEST(RealCalibrationScoreList, TheListAndThePanelEditorFollowTheSizingQuality) {
  testsupport::ScopedHome home;
  const testsupport::ScopedShippedSizeStandards library(home);
  for (const char* file : {"CC5_ILS_500.xml", "GS600_LIZ_60-600.xml"}) {
    SCOPED_TRACE(file);
    const bool own = std::string(file) == "GS600_LIZ_60-600.xml";
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1);
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    const std::vector<std::string> runs = testsupport::FragglerMultiplexRuns();
    ASSERT_TRUE(project.ImportSampleFiles(runs, status, &progress));
    project.SetSizeStandard(&standard);
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    const St_ScoreList list = BuildScoreList(project.Samples.GetVector());
    ASSERT_EQ(list.rows.size(), 5u);
    for (size_t i = 0; i < list.rows.size(); ++i) {
      const ClSample* s = project.Samples.GetAt(static_cast<int>(i));
      SCOPED_TRACE(s->GetFileName());
      const int score = std::stoi(list.rows[i].Text(2));
      EXPECT_EQ(score, s->SizingState.Quality);
      EXPECT_EQ(score >= 85, own) << score;
      EXPECT_EQ(CanShowSample(s->IsDisabled(), s->GetSizingQualityLevel(), true), own);
      if (!own) {
        EXPECT_EQ(SampleImageIndex(false, true, score, false), SampleImageIndex(false, true, 84, false));
        EXPECT_NE(SampleRefusalMessage(s->GetFileName(), true, score, true).find(std::to_string(score)), std::string::npos)
            << SampleRefusalMessage(s->GetFileName(), true, score, true);
      }
    }
    SetCurrentProject(nullptr);
  }
}
