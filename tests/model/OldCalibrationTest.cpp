// OldCalibrationTest.cpp: a re-run keeps an old calibration only under the standard it was made
// with, on the fraggler 3500 runs and the shipped 60-600 and 75-500 bp standards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ShellPrompts.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/TestSupport.h"

namespace {

// The "Use Old Calibration" prompt as a user leaves or answers it; counts how often it is shown.
class ScriptedPrompt : public ClShellPrompts {
 public:
  enum En_Answer { LeftAlone, KeepOld, CallAgain };
  explicit ScriptedPrompt(En_Answer answer) : answer_(answer) { previous_ = SetShellPrompts(this); }
  ~ScriptedPrompt() override { SetShellPrompts(previous_); }
  bool UseOldCalibration(bool& useOld) override {
    ++asked;
    // Left alone, the prompt closes itself with the incoming choice and "Apply to All".
    if (answer_ == KeepOld) useOld = true;
    if (answer_ == CallAgain) useOld = false;
    return true;
  }
  int asked = 0;

 private:
  En_Answer answer_;
  ClShellPrompts* previous_ = nullptr;
};

ClSizeStandard Standard(const std::string& file) {
  ClSizeStandard s;
  EXPECT_EQ(s.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1) << file;
  return s;
}

const std::vector<std::string> kRuns = {
    testsupport::DataPath("fraggler/Multi_K1__230907PRT1-4test_A04_Dx.fsa"),
    testsupport::DataPath("fraggler/Multi_K4__230907PRT1-4test_D04_Dx.fsa"),
};

struct St_Sizing {
  std::vector<St_Point> points;
  int score = 0;
};

// A project of the runs, sized with standard.
struct RunProject {
  ClProject project;
  explicit RunProject(const ClSizeStandard& standard) {
    SetCurrentProject(&project);
    std::vector<int> status;
    EXPECT_TRUE(project.ImportSampleFiles(kRuns, status, nullptr));
    project.SetSizeStandard(&standard);
    EXPECT_TRUE(project.RunStep(0, 1, nullptr));
  }
  ~RunProject() { SetCurrentProject(nullptr); }
  // The wizard's way: the pages edit a copy, which then replaces the settings.
  void ChangeStandard(const ClSizeStandard& standard) {
    St_ProjectSettings copy;
    copy.Assign(project);
    copy.SetSizeStandard(&standard);
    project.Assign(copy);
  }
  std::vector<St_Sizing> Sizings() const {
    std::vector<St_Sizing> out;
    for (const ClSample* s : project.Samples.GetVector()) out.push_back({s->SizingPoints, s->SizingState.Quality});
    return out;
  }
};

void ExpectSizing(const std::vector<St_Sizing>& got, const std::vector<St_Sizing>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(kRuns[i]);
    EXPECT_EQ(got[i].score, expected[i].score);
    EXPECT_EQ(got[i].points, expected[i].points);
  }
}

class OldCalibration : public ::testing::Test {
 protected:
  void SetUp() override {
    asked_ = FragConfig.IsOldCalibrationAsked;
    useOld_ = FragConfig.UseOldCalibration;
    // As the program starts: the prompt's incoming choice is to keep the old sizing.
    FragConfig.UseOldCalibration = true;
  }
  void TearDown() override {
    FragConfig.IsOldCalibrationAsked = asked_;
    FragConfig.UseOldCalibration = useOld_;
  }
  bool asked_ = false, useOld_ = true;
};

TEST_F(OldCalibration, AnotherStandardIsSizedAgainWhateverThePromptSays) {
  const ClSizeStandard gs600 = Standard("GS600_LIZ_60-600.xml"), gs500 = Standard("GS500_LIZ_75-500.xml");
  ClSizeStandard renamed = gs500;
  renamed.name = "GS500 LIZ (75-500) lab copy";
  ClSizeStandard fewer = gs500;
  fewer.flags[fewer.flags.size() - 2] = 0;  // one fragment disabled
  const struct {
    const char* name;
    const ClSizeStandard* from;
    const ClSizeStandard* to;
  } changes[] = {
      {"60-600 to 75-500", &gs600, &gs500},
      {"75-500 to 60-600", &gs500, &gs600},
      {"same fragments, another name", &gs500, &renamed},
      {"one fragment disabled", &gs500, &fewer},
  };
  const struct {
    const char* name;
    ScriptedPrompt::En_Answer answer;
  } answers[] = {{"left alone", ScriptedPrompt::LeftAlone},
                 {"keep old", ScriptedPrompt::KeepOld},
                 {"call again", ScriptedPrompt::CallAgain}};
  for (const auto& change : changes) {
    std::vector<St_Sizing> fresh;
    {
      RunProject reference(*change.to);
      fresh = reference.Sizings();
    }
    for (const St_Sizing& s : fresh) {
      std::printf("%-30s fresh score %3d, %2zu points\n", change.name, s.score, s.points.size());
      EXPECT_GT(s.score, 0) << change.name;
      EXPECT_LE(s.score, 100) << change.name;
    }
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(change.name) + ", prompt " + answer.name);
      RunProject run(*change.from);
      run.ChangeStandard(*change.to);
      ScriptedPrompt prompt(answer.answer);
      ASSERT_TRUE(run.project.RunStep(0, 1, nullptr));
      EXPECT_EQ(prompt.asked, 0) << "no sample has a calibration of this standard to offer";
      ExpectSizing(run.Sizings(), fresh);
      for (const ClSample* s : run.project.Samples.GetVector()) {
        EXPECT_TRUE(change.to->HoldsSizingPoints(s->SizingPoints));
        EXPECT_FALSE(s->SizedUnderOtherStandard);
      }
    }
  }
}

TEST_F(OldCalibration, TheSameStandardOffersTheOldCalibration) {
  // One point moved by hand stands for a calibration the user edited: kept when the prompt is
  // left alone or answered so, gone when the sizes are called again.
  const ClSizeStandard gs600 = Standard("GS600_LIZ_60-600.xml");
  const struct {
    const char* name;
    ScriptedPrompt::En_Answer answer;
    bool kept;
  } rows[] = {{"left alone", ScriptedPrompt::LeftAlone, true},
              {"keep old", ScriptedPrompt::KeepOld, true},
              {"call again", ScriptedPrompt::CallAgain, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunProject run(gs600);
    const std::vector<St_Sizing> first = run.Sizings();
    std::vector<St_Sizing> edited = first;
    for (size_t i = 0; i < edited.size(); ++i) {
      edited[i].points[5].x += 3;
      run.project.Samples.GetAt(static_cast<int>(i))->SizingPoints = edited[i].points;
    }
    // The library's own copy of the same standard, as a run takes it.
    const ClSizeStandard again = gs600;
    run.ChangeStandard(again);
    ScriptedPrompt prompt(row.answer);
    ASSERT_TRUE(run.project.RunStep(0, 1, nullptr));
    EXPECT_EQ(prompt.asked, 1) << "asked once, for all";
    const std::vector<St_Sizing> after = run.Sizings();
    ASSERT_EQ(after.size(), first.size());
    for (size_t i = 0; i < after.size(); ++i)
      EXPECT_EQ(after[i].points, row.kept ? edited[i].points : first[i].points) << kRuns[i];
  }
}

}  // namespace
