// RealPlateSizingTest.cpp: every shared kit plate sized through the program's own road, Open Data
// with the kit's shipped panel and size standard, Run, the panel moved onto the ladder run (the
// major and minor adjustments, kept), and the sizing held to the plate's ladder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/ProjectLadder.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/PlateSizing.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/OwnSizingPoints.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace {

// "75@300 100@852 ...": size in bp at scan, as the sizing points hold them.
std::string PointsText(const std::vector<St_Point>& points) {
  std::string text;
  for (const St_Point& p : points) text += (text.empty() ? "" : " ") + std::to_string(p.y / 10) + "@" + std::to_string(p.x);
  return text;
}

struct St_PlateRow {
  const char* folder;
  const char* panel;     // null: no panel ships, sizing rows only
  const char* standard;
  const char* ladder;    // the run the panel is adjusted on (the ladder)
  const char* control;   // the run that holds 9947A, or null
  int controlLoci;       // markers at which it must show 9947A
};

class PlateSizingRoad : public ::testing::TestWithParam<St_PlateRow> {};

TEST_P(PlateSizingRoad, EveryRunIsSizedOnTheLaddersFragments) {
  const St_PlateRow& row = GetParam();
  testsupport::ScopedHome home;
  const testsupport::ScopedShippedSizeStandards library(home);
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + row.standard), 1);
  ClPanel panel;
  if (row.panel) {
    ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/" + row.panel).c_str()));
  }
  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  testsupport::FakeProgress progress;
  // Open Data: the files, the kit's panel and standard, the plate's first ladder run named.
  ASSERT_TRUE(project.ImportSampleFiles(testsupport::PlateFiles(row.folder), status, &progress));
  project.SetSizeStandard(&standard);
  if (row.panel) project.SetPanel(&panel);
  NameLadderFromSamples(project);
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  std::vector<std::string> lines = progress.lines;

  // The runs that sized right keep their points.
  std::map<std::string, std::string> sized;
  for (const ClSample* s : project.Samples.GetVector()) sized[s->GetFileName()] = PointsText(s->SizingPoints);
  const std::string plate = std::filesystem::path(row.folder).filename();
  int kept = 0;
  for (const auto& before : testsupport::kOwnSizingPoints) {
    if (plate != before.plate) continue;
    SCOPED_TRACE(before.file);
    EXPECT_EQ(sized[before.file], before.points);
    std::printf("  %-52s before %s\n  %-52s after  %s\n", before.file, before.points, "", sized[before.file].c_str());
    ++kept;
  }

  // Major + Minor on the ladder run, kept with Yes: the project's own command.
  int ladderIndex = -1;
  for (int i = 0; i < project.Samples.GetCount(); ++i)
    if (project.Samples.GetAt(i)->GetFileName() == row.ladder) ladderIndex = i;
  ASSERT_GE(ladderIndex, 0);
  project.SetLadderIndex(ladderIndex);
  if (row.panel) {
    std::string message;
    ASSERT_TRUE(project.AdjustPanelToLadder(&progress, message)) << message;
    lines.insert(lines.end(), progress.lines.begin(), progress.lines.end());
  }

  // Every run's fragments against the ladder's after the straight-line map; a run the program
  // flagged (below 85, with its line) is the exception.
  const ClSample* ladder = project.Samples.GetAt(ladderIndex);
  ASSERT_GE(ladder->SizingState.Quality, 85);
  double worst = 0;
  std::string scores;
  for (const ClSample* s : project.Samples.GetVector()) {
    SCOPED_TRACE(s->GetFileName());
    scores += " " + std::to_string(s->SizingState.Quality);
    const bool flagged = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.rfind(s->GetFileName() + "...Sized on other fragments than the rest of the plate", 0) == 0;
    });
    if (flagged) {
      EXPECT_LT(s->SizingState.Quality, 85);
      continue;
    }
    const St_PlateFit fit = FitOntoReference(ladder->SizingPoints, s->SizingPoints);
    EXPECT_GE(fit.common, 3);
    EXPECT_LE(std::fabs(fit.worstScans), 100.0) << fit.worstTenths / 10.0 << " bp";
    worst = std::max(worst, std::fabs(fit.worstScans));
  }

  // The positive control shows 9947A at every marker of the kit.
  std::string control = "no control";
  if (row.control) {
    const ClSample* positive = nullptr;
    for (const ClSample* s : project.Samples.GetVector())
      if (s->GetFileName() == row.control) positive = s;
    ASSERT_NE(positive, nullptr);
    const testsupport::Genotypes expected = testsupport::ControlGenotype("9947A");
    const testsupport::Genotypes shown = testsupport::CalledAlleles(positive->AlleleData);
    int equal = 0;
    for (const ClLocus* marker : project.Panel.Loci.GetVector()) {
      std::string name = marker->MarkerTitle;
      std::replace(name.begin(), name.end(), '_', ' ');
      const auto want = expected.find(name);
      const auto got = shown.find(marker->MarkerTitle);
      const bool same = want != expected.end() && got != shown.end() && got->second == want->second;
      EXPECT_TRUE(same) << marker->MarkerTitle;
      equal += same;
    }
    EXPECT_EQ(equal, row.controlLoci);
    control = std::string(row.control) + " 9947A at " + std::to_string(equal) + " of " +
              std::to_string(project.Panel.Loci.GetCount()) + " loci";
  }
  std::printf("%s: every fragment within %.0f scans of %s; %s; scores%s; %d runs keep their points\n", row.folder,
              worst, row.ladder, control.c_str(), scores.c_str(), kept);
  SetCurrentProject(nullptr);
}

// The GS600 LIZ runs of the fraggler folder, sized as a plate without a ladder. With ILS 600, a
// standard they do not carry, the search once labelled 225, 275, ... 475 bp on peaks of the
// other ladder and scored 100 ("Completed."): now every one scores below the fair range and its
// line names the standard that fits and the peaks ILS 600 leaves unexplained. With their own
// GS600 LIZ (60-600) they keep their points and 100.
TEST(RealPlateSizing, TheFragglerRunsTellTheirOwnStandardFromAnother) {
  const struct {
    const char* file;
    const char* points;
    int unexplained;  // GS600 peaks ILS 600 leaves unlabelled
  } before[] = {
    {"Multi_K1__230907PRT1-4test_A04_Dx.fsa",
     "60@1449 80@1606 100@1769 114@1884 120@1935 140@2108 160@2278 180@2452 200@2627 214@2750 220@2803 240@2983 250@3070 260@3161 280@3342 300@3524 314@3652 320@3705 340@3886 360@4066 380@4246 400@4424 414@4548 420@4600 440@4774 460@4944 480@5111 500@5272 514@5382 520@5428 540@5582 560@5729 580@5869 600@6003", 8},
    {"Multi_K2__230907PRT1-4test_B04_Dx.fsa",
     "60@1454 80@1611 100@1773 114@1887 120@1938 140@2111 160@2280 180@2453 200@2626 214@2750 220@2802 240@2981 250@3068 260@3159 280@3339 300@3520 314@3648 320@3700 340@3881 360@4060 380@4240 400@4416 414@4540 420@4591 440@4765 460@4934 480@5100 500@5261 514@5371 520@5416 540@5570 560@5716 580@5855 600@5989", 8},
    {"Multi_K4__230907PRT1-4test_D04_Dx.fsa",
     "60@1443 80@1599 100@1761 114@1876 120@1927 140@2099 160@2268 180@2441 200@2615 214@2738 220@2790 240@2969 250@3056 260@3147 280@3326 300@3507 314@3634 320@3687 340@3867 360@4046 380@4225 400@4401 414@4524 420@4575 440@4749 460@4916 480@5082 500@5242 514@5352 520@5397 540@5550 560@5695 580@5834 600@5967", 7},
    {"Multi_K5__230907PRT1-4test_E04_Dx.fsa",
     "60@1445 80@1601 100@1764 114@1878 120@1929 140@2102 160@2272 180@2445 200@2619 214@2742 220@2795 240@2974 250@3061 260@3152 280@3331 300@3513 314@3640 320@3693 340@3873 360@4052 380@4231 400@4407 414@4531 420@4582 440@4755 460@4923 480@5089 500@5249 514@5358 520@5403 540@5556 560@5702 580@5840 600@5973", 8},
    {"Multi_K7__230907PRT1-4test_G04_Dx.fsa",
     "60@1434 80@1590 100@1751 114@1866 120@1916 140@2089 160@2258 180@2430 200@2604 214@2727 220@2779 240@2957 250@3044 260@3135 280@3314 300@3495 314@3622 320@3675 340@3855 360@4034 380@4213 400@4389 414@4513 420@4564 440@4738 460@4906 480@5072 500@5232 514@5342 520@5387 540@5541 560@5686 580@5826 600@5959", 8},
  };
  for (const char* file : {"ILS_600.xml", "GS600_LIZ_60-600.xml"}) {
    SCOPED_TRACE(file);
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1);
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    const std::vector<std::string> files = testsupport::FragglerMultiplexRuns();
    ASSERT_EQ(files.size(), 5u);
    ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
    project.SetSizeStandard(&standard);
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    const bool own = std::string(file) == "GS600_LIZ_60-600.xml";
    for (const ClSample* s : project.Samples.GetVector()) {
      SCOPED_TRACE(s->GetFileName());
      // The last line of the run: a run the calibration check moves gets a second one.
      const auto line = std::find_if(progress.lines.rbegin(), progress.lines.rend(),
                                     [&](const std::string& l) { return l.rfind(s->GetFileName() + "...", 0) == 0; });
      ASSERT_NE(line, progress.lines.rend());
      if (own) {
        EXPECT_EQ(s->SizingState.Quality, 100);
        EXPECT_EQ(*line, s->GetFileName() + "...Completed.");
        for (const auto& b : before) {
          if (s->GetFileName() == b.file) {
            EXPECT_EQ(PointsText(s->SizingPoints), b.points);
          }
        }
      } else {
        EXPECT_LT(s->SizingState.Quality, 85);
        for (const auto& b : before) {
          if (s->GetFileName() == b.file) {
            EXPECT_EQ(*line, s->GetFileName() + "...Completed (size score " + std::to_string(s->SizingState.Quality) +
                                 "; GS600 LIZ (60-600) fits these peaks better; " + std::to_string(b.unexplained) +
                                 " standard-dye peaks unexplained).");
          }
        }
      }
      std::printf("%s\n", line->c_str());
    }
    SetCurrentProject(nullptr);
  }
}

// Runs opened alone under a standard they do not carry, each of which the match once labelled
// consistently wrong at a fair score (86 or 87, "only" some fragments not matched): the 600 bp
// fragment as 340 bp, 460 bp as 500 bp, the primer front as 35 and 50 bp. Now each scores below
// the fair range, and its line names the standard that fits its peaks.
TEST(RealPlateSizing, AWrongStandardNamesTheOneThatFits) {
  const struct {
    const char* file;
    const char* standard;
    const char* line;
  } rows[] = {
      {"fraggler/Multi_K1__230907PRT1-4test_A04_Dx.fsa", "CC5_ILS_500.xml",
       "Completed (size score 21; GS600 LIZ (60-600) fits these peaks better; 60, 100, 120 bp not matched; "
       "65 bp off the curve of the others; 200 bp nearer the curve at another peak; a peak unmatched where 120 bp "
       "should lie; labels may start too high (no peak at 60 bp); 6 standard-dye peaks unexplained)."},
      {"osiris/globalfiler-3500-hid/GF_1_FTA_A01_01.hid", "GS400HD_ROX.xml",
       "Completed (size score 27; GS600 LIZ (60-600) fits these peaks better; 18 standard-dye peaks unexplained)."},
      {"osiris/powerplex16-3100/PP16_LADDER.fsa", "GS500_LIZ.xml",
       "Completed (size score 27; ILS 600 fits these peaks better; 150, 490 bp not matched; "
       "5 standard-dye peaks unexplained)."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + row.standard), 1);
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(project.ImportSampleFiles({testsupport::DataPath(row.file)}, status, &progress));
    project.SetSizeStandard(&standard);
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    const ClSample* s = project.Samples.GetAt(0);
    EXPECT_LT(s->SizingState.Quality, 85);
    const auto line = std::find_if(progress.lines.rbegin(), progress.lines.rend(),
                                   [&](const std::string& l) { return l.rfind(s->GetFileName() + "...", 0) == 0; });
    ASSERT_NE(line, progress.lines.rend());
    EXPECT_EQ(*line, s->GetFileName() + "..." + row.line);
    std::printf("%s\n", line->c_str());
    SetCurrentProject(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealPlateSizing, PlateSizingRoad,
    ::testing::Values(
        St_PlateRow{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa",
                    "Positive_Control.fsa", 16},
        St_PlateRow{"osiris/cofiler-3100", "COfiler_v1.xml", "GS500_ROX_75-500.xml", "COfiler_LADDER.fsa",
                    "positive_control.fsa", 7},
        St_PlateRow{"osiris/profilerplus-3100", "Profiler_Plus_v1.xml", "GS500_ROX_75-500.xml", "ProfilerPlus_LADDER.fsa",
                    "positive_control.fsa", 10},
        St_PlateRow{"osiris/powerplex16-3100", "PowerPlex_16_v1.xml", "ILS_600.xml", "PP16_LADDER.fsa",
                    "positive_control.fsa", 16},
        St_PlateRow{"osiris/ppfusion-3500-hid", "PowerPlex_Fusion_Panels_IDX_v1_0.xml", "CC5_ILS_500.xml",
                    "PPF_ladder1_A12_01.hid", nullptr, 0},
        St_PlateRow{"osiris/globalfiler-3500-hid", "GlobalFiler.xml", "GS600_LIZ_60-600.xml", "GF_ladder1_A11_01.hid",
                    nullptr, 0}),
    [](const ::testing::TestParamInfo<St_PlateRow>& info) {
      std::string name = std::filesystem::path(info.param.folder).filename();
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
