// SizingMatrixTest.cpp: every shared plate that carries a size standard, sized under each of the
// shipped standards through the program's road (Open Data, the run's options with no panel,
// Run), the way a user who picks the wrong entry of the list would. No sizing that gives a run's
// fragments other sizes than its own standard does may score fair (85) or more, and no sizing
// that gives them their own sizes may score less.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/ProjectLadder.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/OwnSizingPoints.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace sizingmatrix {

// The plates: a data folder (and the first letters of its files when it holds more than one
// plate) and the standard its runs carry. trace-repeat and binner-aflp name none; their runs
// show GS500 LIZ's fragments.
struct St_MatrixPlate {
  const char* folder;
  const char* prefix;
  const char* own;
};
void PrintTo(const St_MatrixPlate& plate, std::ostream* os) { *os << plate.folder << ' ' << plate.prefix; }
const St_MatrixPlate kPlates[] = {
    {"osiris/identifiler-3100", "", "GS500_LIZ_75-500.xml"},
    {"osiris/cofiler-3100", "", "GS500_ROX_75-500.xml"},
    {"osiris/profilerplus-3100", "", "GS500_ROX_75-500.xml"},
    {"osiris/powerplex16-3100", "", "ILS_600.xml"},
    {"osiris/globalfiler-3500-hid", "", "GS600_LIZ_60-600.xml"},
    {"osiris/ppfusion-3500-hid", "", "CC5_ILS_500.xml"},
    {"fraggler", "", "GS600_LIZ_60-600.xml"},
    {"seqinr-abif", "1_", "GS500_LIZ_75-500.xml"},
    {"seqinr-abif", "samplefsa2ps", "GS500_ROX_75-500.xml"},
    {"trace-repeat", "", "GS500_LIZ.xml"},
    {"binner-aflp", "", "GS500_LIZ.xml"},
};

const char* const kShippedStandards[] = {"CC5_ILS_500.xml",  "GS1200_LIZ.xml",       "GS400HD_ROX.xml", "GS500_LIZ.xml",
                                         "GS500_LIZ_75-500.xml", "GS500_ROX.xml",    "GS500_ROX_75-500.xml",
                                         "GS600_LIZ.xml",    "GS600_LIZ_60-600.xml", "ILS_600.xml"};

std::vector<St_Point> ParsePoints(const std::string& text) {
  std::vector<St_Point> points;
  std::istringstream in(text);
  std::string one;
  while (in >> one) {
    const size_t at = one.find('@');
    points.push_back({std::stoi(one.substr(at + 1)), 10 * std::stoi(one.substr(0, at))});
  }
  return points;
}

std::string PointsText(const std::vector<St_Point>& points) {
  std::string text;
  for (const St_Point& p : points) text += (text.empty() ? "" : " ") + std::to_string(p.y / 10) + "@" + std::to_string(p.x);
  return text;
}

enum class En_Case { Failed, Right, Wrong };

// Right when the tried points give every fragment of the run's own match inside their range (at
// least two) a size within half a bp of its own, by the program's default sizing curve; failed
// when the size call failed.
En_Case Classify(const std::vector<St_Point>& own, const std::vector<St_Point>& tried, bool failed, double& worst) {
  worst = 0;
  if (failed || tried.size() < 3) return En_Case::Failed;
  std::vector<double> scans, tenths;
  std::vector<int> sizes;
  for (const St_Point& p : own)
    if (p.x >= tried.front().x && p.x <= tried.back().x) {
      scans.push_back(p.x);
      sizes.push_back(p.y);
    }
  if (scans.size() < 2 || !InterpolateSizes(tried, kSizeMethodLocalSouthern, scans, tenths)) return En_Case::Wrong;
  for (size_t i = 0; i < scans.size(); ++i) worst = std::max(worst, std::fabs(tenths[i] - sizes[i]) / 10.0);
  return worst <= 0.5 ? En_Case::Right : En_Case::Wrong;
}

struct St_Closest {
  int score = -1;
  std::string name;
};

class SizingMatrix : public ::testing::TestWithParam<St_MatrixPlate> {};

TEST_P(SizingMatrix, NoWrongSizingScoresFairAndNoRightOneScoresBelow) {
  const St_MatrixPlate& plate = GetParam();
  const std::string folder = std::filesystem::path(plate.folder).filename();
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath(plate.folder))) {
    const std::string name = e.path().filename();
    const std::string ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".fsa" || ext == ".hid") && name.rfind(plate.prefix, 0) == 0)
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::vector<St_Point>> own;
  for (const auto& row : testsupport::kOwnSizingPoints)
    if (folder == row.plate) own[row.file] = ParsePoints(row.points);
  ASSERT_FALSE(files.empty());

  St_Closest lowestRight, highestWrong;
  std::string counts;
  for (const char* file : kShippedStandards) {
    SCOPED_TRACE(file);
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1);
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
    project.SetSizeStandard(&standard);
    NameLadderFromSamples(project);
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    int right = 0, wrong = 0, failed = 0;
    for (const ClSample* s : project.Samples.GetVector()) {
      SCOPED_TRACE(s->GetFileName());
      ASSERT_EQ(own.count(s->GetFileName()), 1u);
      const std::vector<St_Point>& oracle = own[s->GetFileName()];
      std::string line;
      for (const std::string& l : progress.lines)
        if (l.rfind(s->GetFileName() + "...", 0) == 0) line = l;
      const int score = s->SizingState.Quality;
      double worst = 0;
      const En_Case kind = Classify(oracle, s->SizingPoints, line.find("...Failed") != std::string::npos, worst);
      const std::string name = s->GetFileName() + " under " + file + ": " + line;
      if (std::string(file) == plate.own) {
        EXPECT_EQ(PointsText(s->SizingPoints), PointsText(oracle));
      }
      if (kind == En_Case::Right) {
        ++right;
        EXPECT_GE(score, 85) << name;
        if (lowestRight.score < 0 || score < lowestRight.score) lowestRight = {score, name};
      } else if (kind == En_Case::Wrong) {
        ++wrong;
        EXPECT_LT(score, 85) << name << " (" << worst << " bp off its own size)";
        if (score > highestWrong.score) highestWrong = {score, name};
      } else {
        ++failed;
      }
    }
    char tally[160];
    std::snprintf(tally, sizeof tally, "  %-22s right %2d wrong %2d failed %2d\n", file, right, wrong, failed);
    counts += tally;
    SetCurrentProject(nullptr);
  }
  const std::string title = std::string(plate.folder) + " " + plate.prefix;
  std::printf("%s%s: lowest right %d (%s)\n%s: highest wrong %d (%s)\n", counts.c_str(), title.c_str(),
              lowestRight.score, lowestRight.name.c_str(), title.c_str(), highestWrong.score, highestWrong.name.c_str());
}

INSTANTIATE_TEST_SUITE_P(SharedPlates, SizingMatrix, ::testing::ValuesIn(kPlates),
                         [](const ::testing::TestParamInfo<St_MatrixPlate>& info) {
                           std::string name = std::filesystem::path(info.param.folder).filename().string() +
                                              std::string(info.param.prefix);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace sizingmatrix
