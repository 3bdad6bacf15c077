// SizingMatrixTest.cpp: every shared plate that carries a size standard, sized under each of the
// shipped standards through the program's road (Open Data, the run's options with no panel,
// Run), the way a user who picks the wrong entry of the list would. A sizing that gives a run's
// fragments other sizes than its own standard does scores 80 or less, five below fair; one that
// gives them their own sizes scores 90 or more. A standard the run line names as fitting better
// gives the run other sizes, and does not name back the one that named it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/ProjectLadder.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/SizingPlates.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace sizingmatrix {

using testsupport::En_SizingCase;

// A plate and what its runs give under the ten shipped standards: the sizings that give their
// own sizes, those that give others, and the size calls that fail.
struct St_MatrixRow {
  testsupport::St_SizingPlate plate;
  int right, wrong, failed;
};
void PrintTo(const St_MatrixRow& row, std::ostream* os) { testsupport::PrintTo(row.plate, os); }
const St_MatrixRow kRows[] = {
    {testsupport::kSizingPlates[0], 44, 36, 30}, {testsupport::kSizingPlates[1], 16, 12, 12},
    {testsupport::kSizingPlates[2], 16, 12, 12}, {testsupport::kSizingPlates[3], 8, 29, 3},
    {testsupport::kSizingPlates[4], 6, 21, 3},   {testsupport::kSizingPlates[5], 6, 22, 2},
    {testsupport::kSizingPlates[6], 16, 63, 1},  {testsupport::kSizingPlates[7], 8, 9, 3},
    {testsupport::kSizingPlates[8], 4, 5, 1},    {testsupport::kSizingPlates[9], 20, 30, 0},
    {testsupport::kSizingPlates[10], 32, 39, 9},
};

// One run sized under one standard.
struct St_Sized {
  std::vector<St_Point> points;
  bool failed = false;
  int score = 0;
  std::string rival;  // the standard its line names, if any
  std::string line;
};

struct St_Closest {
  int score = -1;
  std::string name;
};

class SizingMatrix : public ::testing::TestWithParam<St_MatrixRow> {};

TEST_P(SizingMatrix, WrongSizingsScoreEightyOrLessAndRightOnesNinetyOrMore) {
  const testsupport::St_SizingPlate& plate = GetParam().plate;
  const std::vector<std::string> files = testsupport::SizingPlateRuns(plate);
  std::map<std::string, std::vector<St_Point>> own = testsupport::OwnSizing(plate);
  ASSERT_FALSE(files.empty());

  // Each run under each standard (by its name), and each standard's name from its file.
  std::map<std::string, std::map<std::string, St_Sized>> sized;
  std::map<std::string, std::string> names;
  St_Closest lowestRight, highestWrong;
  std::string counts;
  int right = 0, wrong = 0, failed = 0;
  for (const char* file : testsupport::kShippedStandards) {
    SCOPED_TRACE(file);
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1);
    names[file] = standard.name;
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
    project.SetSizeStandard(&standard);
    NameLadderFromSamples(project);
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    int r = 0, w = 0, f = 0;
    for (const ClSample* s : project.Samples.GetVector()) {
      SCOPED_TRACE(s->GetFileName());
      ASSERT_EQ(own.count(s->GetFileName()), 1u);
      const std::vector<St_Point>& oracle = own[s->GetFileName()];
      // The run's last line: the plate check writes a second one for the runs it re-scores.
      std::string line;
      for (const std::string& l : progress.lines)
        if (l.rfind(s->GetFileName() + "...", 0) == 0) line = l;
      St_Sized& one = sized[s->GetFileName()][standard.name];
      one = {s->SizingPoints, line.find("...Failed") != std::string::npos, s->SizingState.Quality,
             s->SizingAssessment.rivalShift == 0 ? s->SizingAssessment.rival : std::string(), line};
      double worst = 0;
      const En_SizingCase kind = testsupport::ClassifySizing(oracle, s->SizingPoints, one.failed, worst);
      const std::string name = s->GetFileName() + " under " + file + ": " + line;
      if (std::string(file) == plate.own) {
        EXPECT_EQ(testsupport::SizingPointsText(s->SizingPoints), testsupport::SizingPointsText(oracle));
      }
      if (kind == En_SizingCase::Right) {
        ++r;
        EXPECT_GE(one.score, testsupport::kLowestRightScore) << name;
        if (lowestRight.score < 0 || one.score < lowestRight.score) lowestRight = {one.score, name};
      } else if (kind == En_SizingCase::Wrong) {
        ++w;
        EXPECT_LE(one.score, testsupport::kHighestWrongScore) << name << " (" << worst << " bp off its own size)";
        if (one.score > highestWrong.score) highestWrong = {one.score, name};
      } else {
        ++f;
      }
    }
    char tally[160];
    std::snprintf(tally, sizeof tally, "  %-22s right %2d wrong %2d failed %2d\n", file, r, w, f);
    counts += tally;
    right += r;
    wrong += w;
    failed += f;
    SetCurrentProject(nullptr);
  }
  EXPECT_EQ(right, GetParam().right);
  EXPECT_EQ(wrong, GetParam().wrong);
  EXPECT_EQ(failed, GetParam().failed);

  // A standard a run's line names as fitting it better or as well gives that run other sizes
  // under the program's own road, and under it the run does not name the first one back.
  int named = 0;
  for (const auto& [run, byStandard] : sized)
    for (const auto& [name, one] : byStandard) {
      if (one.rival.empty() || one.failed) continue;
      SCOPED_TRACE(run + " under " + name + ": " + one.line);
      ++named;
      const auto other = byStandard.find(one.rival);
      ASSERT_NE(other, byStandard.end()) << "names a standard that is not shipped";
      if (other->second.failed) continue;
      EXPECT_GT(testsupport::SizingDifference(one.points, other->second.points), 0.5)
          << one.rival << " gives the same sizes";
      EXPECT_NE(other->second.rival, name) << other->second.line;
    }
  const std::string title = std::string(plate.folder) + " " + plate.prefix;
  std::printf("%s%s: right %d wrong %d failed %d, %d lines name a standard\n%s: lowest right %d (%s)\n"
              "%s: highest wrong %d (%s)\n",
              counts.c_str(), title.c_str(), right, wrong, failed, named, title.c_str(), lowestRight.score,
              lowestRight.name.c_str(), title.c_str(), highestWrong.score, highestWrong.name.c_str());
}

INSTANTIATE_TEST_SUITE_P(SharedPlates, SizingMatrix, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<St_MatrixRow>& info) {
                           std::string name = std::filesystem::path(info.param.plate.folder).filename().string() +
                                              std::string(info.param.plate.prefix);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace sizingmatrix
