// ClProjectTest.cpp: steps and change events, the settings setters, readiness, report header,
// standard-comment annotation and the upload's preconditions.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "core/AppFolders.h"
#include "model/ClProject.h"
#include "panels/ClSizeStandard.h"
#include "processing/calling/CallingContext.h"
#include "processing/pullup/PullUpPeaks.h"
#include "model/DatabaseUpload.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

using testsupport::FakeProgress;

namespace {

// Five-dye samples of flat traces with every correction off: the run's bookkeeping is under test.
void AddFlatSamples(ClProject& p, int n, int dyes = 5) {
  // Each row ripples with a period of 7: row 2, scan 50 holds 10 + 2 + 50 % 7 = 13. The paths run
  // from /plate/S1.fsa, and the upload test finds S1 and S2 again in its log.
  for (int i = 0; i < n; ++i) {
    ClSample* s = p.Samples.AddNew();
    s->FilePath = "/plate/S" + std::to_string(i + 1) + ".fsa";
    ClMatrix<float>& m = *s->RawData.Data.GetMatrix();
    m.Resize(dyes, 400);
    for (int r = 0; r < dyes; ++r)
      for (int c = 0; c < 400; ++c) m.At(r, c) = 10.0f + r + (c % 7);
    s->SizingState.StandardDye = static_cast<uint8_t>(dyes - 1);
  }
  // Samples added by hand skip what a load would set, so the dye count and step are set here.
  // CheckReady answers a step of -1 with 'No file loaded!', hence step 0.
  p.Samples.DyeCount = dyes;
  p.CurrentStep = 0;
  p.Options.AutoRawDataRange = 0;
  p.Options.DoBaseline = p.Options.DoSaturateCorrect = p.Options.DoSpikeRemoval = 0;
  p.Options.DoSmooth = p.Options.DoPullup = 0;
}

// The hook captures the address of this log, so the log must not move and must outlive the reports
// the project makes.
struct EventLog {
  std::vector<int> codes;
  void Attach(ClProject& p) {
    p.OnProjectChange = [this](int8_t code) { codes.push_back(code); };
  }
};

}  // namespace

TEST(ClProject, StepsAndChangeEvents) {
  ClProject p;
  EXPECT_EQ(p.GetStepNames(), (std::vector<std::string>{"Raw Data", "Allele Call"}));
  EXPECT_EQ(p.GetCurrentStep(), -1);
  EventLog log;
  log.Attach(p);
  EXPECT_FALSE(p.RunStep(-1, 1, nullptr));
  EXPECT_TRUE(log.codes.empty());

  // One project goes through the rows in order. The first leaves step 0, so the second, whose from
  // of 1 lies beyond its to of 0, shows that such a run succeeds and moves the step to 1.
  struct Row {
    int from, to;
    int stepAfter;
  } rows[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from) + "->" + std::to_string(row.to));
    log.codes.clear();
    p.IsModified = false;
    EXPECT_TRUE(p.RunStep(row.from, row.to, nullptr));
    EXPECT_EQ(p.CurrentStep, row.stepAfter);
    EXPECT_TRUE(p.IsModified);
    EXPECT_EQ(log.codes, std::vector<int>{pcAllelesChanged});
    EXPECT_FALSE(p.IsProcessing);
  }

  log.codes.clear();
  p.IsModified = false;
  p.SetModified(pcSampleStatusChanged);  // marks only
  EXPECT_TRUE(p.IsModified);
  EXPECT_TRUE(log.codes.empty());
  p.SetModified(pcNone);
  EXPECT_FALSE(p.IsModified);
  EXPECT_EQ(log.codes, std::vector<int>{0});
  // Between BeginProcessing and EndProcessing a change sets the flag but is not reported. It is
  // dropped, not queued: afterwards the log still holds the single 0 from pcNone.
  p.BeginProcessing();
  p.SetModified(pcSizingChanged);
  p.EndProcessing();
  EXPECT_TRUE(p.IsModified);
  EXPECT_EQ(log.codes, std::vector<int>{0});
}

TEST(ClProject, CurrentProjectReceivesTheFreeFunctionReports) {
  EventLog log;
  {
    ClProject p;
    log.Attach(p);
    SetCurrentProjectModified(pcCommentsChanged);  // no project current: nothing
    EXPECT_TRUE(log.codes.empty());
    SetCurrentProject(&p);
    // The global settings pointer addresses the project's own St_ProjectSettings base, so readers
    // see the live project and not a snapshot.
    EXPECT_EQ(gCurrentSettings, static_cast<St_ProjectSettings*>(&p));
    BeginCurrentProjectProcessing();
    SetCurrentProjectModified(pcAllelesChanged);
    EXPECT_TRUE(p.IsModified);
    EXPECT_TRUE(log.codes.empty());
    EndCurrentProjectProcessing();
    SetCurrentProjectModified(pcCommentsChanged);
    EXPECT_EQ(log.codes, std::vector<int>{pcCommentsChanged});
  }
  // The destroyed project took itself out.
  EXPECT_EQ(gCurrentProject, nullptr);
  // Both globals must be cleared together, as a settings pointer left behind would point into a
  // destroyed project. The call after this has no project to reach and must simply return.
  EXPECT_EQ(gCurrentSettings, nullptr);
  SetCurrentProjectModified(pcCommentsChanged);
}

TEST(ClProject, CallingAndPullUpReadTheCurrentProject) {
  ClSizeStandard standard;
  ClPanel panel;
  {
    ClProject p;
    p.CurrentSizeStandard = &standard;
    p.CurrentPanel = &panel;
    p.Options.RejectScore = 2.5f;
    p.DiploidFilter.DoDiploidFilter = 1;
    SetCurrentProject(&p);
    St_CallingContext context = CurrentCallingContext();
    EXPECT_TRUE(context.HasProject);
    EXPECT_EQ(context.SizeStandard, &standard);
    EXPECT_EQ(context.Panel, &panel);
    EXPECT_EQ(context.RejectScore, 2.5f);
    EXPECT_TRUE(context.DoDiploidFilter);
    EXPECT_EQ(CurrentSizeStandard(), &standard);
    EXPECT_EQ(CurrentProjectPanel(), &panel);
  }
  EXPECT_FALSE(CurrentCallingContext().HasProject);
  EXPECT_EQ(CurrentSizeStandard(), nullptr);
  EXPECT_EQ(CurrentProjectPanel(), nullptr);
}

TEST(ClProject, RunsDoNotCompound) {
  ClProject p;
  AddFlatSamples(p, 3);
  // With the correction on, a run that wrote its result back into the raw stage would correct
  // already corrected data the next time, and the second result would differ from the first.
  p.DoRawDataCorrect = 1;
  for (float& c : p.RawDataCoef) c = 2.0f;
  const DynMatrix raw = p.Samples.GetAt(1)->RawData.Data;
  EventLog log;
  log.Attach(p);
  FakeProgress progress;
  ASSERT_TRUE(p.RunStep(0, 1, &progress));
  EXPECT_EQ(p.CurrentStep, 1);
  EXPECT_EQ(log.codes, std::vector<int>{pcAllelesChanged});
  const ClSample& s = *p.Samples.GetAt(1);
  EXPECT_EQ(s.RawData.Data.At(2, 50), raw.At(2, 50));  // the raw stage stays as read
  const DynMatrix firstRun = s.AlleleData.Data;
  const size_t firstPeaks = s.AlleleData.AllelePeaks.GetCount();

  FakeProgress again;
  ASSERT_TRUE(p.RunStep(0, 1, &again));
  EXPECT_EQ(log.codes, (std::vector<int>{pcAllelesChanged, pcAllelesChanged}));
  EXPECT_EQ(s.RawData.Data.At(2, 50), raw.At(2, 50));
  ASSERT_EQ(s.AlleleData.Data.GetColCount(), firstRun.GetColCount());
  ASSERT_GT(firstRun.GetColCount(), 0);
  for (int c = 0; c < firstRun.GetColCount(); c += 37) EXPECT_EQ(s.AlleleData.Data.At(2, c), firstRun.At(2, c));
  EXPECT_EQ(s.AlleleData.AllelePeaks.GetCount(), firstPeaks);
}

TEST(ClProject, SettersReachTheSamples) {
  ClProject p;
  AddFlatSamples(p, 3, 4);
  // Four dyes allow the indices 0 to 3, so 7 is brought down to 3, in the project and in the
  // sample alike.
  p.SetStandardColor(7);
  EXPECT_EQ(p.StdColor, 3);
  EXPECT_EQ(p.Samples.GetAt(2)->SizingState.StandardDye, 3);

  ClPanel unnamed;
  unnamed.n_Ploidy = 3;
  // SetPanel copies the contents of a panel without a name, as the ploidy shows, but such a panel
  // does not count as chosen: CurrentPanel and the sample's ProjectPanel are null.
  p.SetPanel(&unnamed);
  EXPECT_EQ(p.CurrentPanel, nullptr);
  EXPECT_EQ(p.Panel.n_Ploidy, 3);
  EXPECT_EQ(p.Samples.GetAt(0)->ProjectPanel, nullptr);
  ClPanel named;
  named.PanelName = "Identifiler";
  // The pointers go to the project's copy, not to the panel passed in. The caller's panel may
  // therefore end afterwards, which the upload test relies on.
  p.SetPanel(&named);
  EXPECT_EQ(p.CurrentPanel, &p.Panel);
  EXPECT_EQ(p.Samples.GetAt(0)->ProjectPanel, &p.Panel);

  p.SetLadderIndex(1);
  EXPECT_EQ(p.Samples.GetAt(1)->SizingState.AllelicLadder, 1);
  EXPECT_EQ(p.Samples.GetAt(2)->LadderSample, p.Samples.GetAt(1));
  // Index 9 is beyond the three samples: the link to the ladder is cleared, while the mark on
  // sample 1 is kept.
  p.SetLadderIndex(9);
  EXPECT_EQ(p.Samples.GetAt(2)->LadderSample, nullptr);
  EXPECT_EQ(p.Samples.GetAt(1)->SizingState.AllelicLadder, 1);

  // With the automatic range asked for, the lower bound of 50 is not taken over, and the option
  // that the fixture switched off is on again.
  p.SetValidDataRange(50, 300, true);
  EXPECT_EQ(p.Options.ValidDataStart, 0);
  EXPECT_EQ(p.Options.AutoRawDataRange, 1);

  p.SetSizeStandard(nullptr);
  EXPECT_EQ(p.CurrentSizeStandard, nullptr);
  EXPECT_EQ(p.Samples.GetAt(0)->SizeStandard, nullptr);
}

TEST(ClProject, ProjectName) {
  struct Row {
    const char* path;
    bool whole;
    const char* name;
  } rows[] = {{"C:\\data\\run1.KFP", false, "run1.KFP"},
              {"/home/lab/run2.kfp", false, "run2.kfp"},
              {"/home/lab/run2.kfp", true, "/home/lab/run2.kfp"},
              {"", false, ""}};
  // Both kinds of slash end the directory part whatever the platform, and the extension keeps its
  // case.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    ClProject p;
    p.FilePath = row.path;
    EXPECT_EQ(p.GetProjectName(nullptr, row.whole), row.name);
  }
}

TEST(ClProject, CheckReady) {
  struct Row {
    const char* name;
    int step, dyes, color;
    bool ready;
    const char* message;
  } rows[] = {
      {"nothing loaded", -1, 5, 0, false, "No file loaded!"},
      {"no dyes", 0, 0, 0, false, "Invalid sample files!"},
      {"colour the samples lack", 0, 4, 4, false, "Cannot select the standard color 'Orange' that the samples do not have!"},
      {"ready", 0, 4, 3, true, "untouched"},
  };
  // Colours are zero-based, so four dyes allow 0 to 3 and colour 4 is refused by name. In the
  // second row colour 0 is also beyond zero dyes, yet the missing dyes are what gets reported.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClProject p;
    p.CurrentStep = row.step;
    p.Samples.DyeCount = row.dyes;
    p.StdColor = row.color;
    std::string message = "untouched";
    EXPECT_EQ(p.CheckReady(message, true), row.ready);
    EXPECT_EQ(message, row.message);
  }
}

TEST(ClProject, ReportHeader) {
  ClProject p;
  // Type 7 writes no analysis type line, so six lines and two blank ones make the 8 counted below.
  // Type 6 adds 'Analysis Type: HID' ahead of the blanks.
  p.AnalysisType = 7;
  std::ostringstream bare;
  p.WriteReportHeader(bare);
  std::vector<std::string> lines;
  std::istringstream in(bare.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Software Package: Allotrace V1.2.6");
  EXPECT_EQ(lines[1].rfind("Date/Time: ", 0), 0u);
  EXPECT_EQ(lines[3], "Project: ");
  EXPECT_EQ(lines[4], "Panel: ");
  EXPECT_EQ(lines[5], "Size: ");
  EXPECT_EQ(lines[6], "");

  ClPanel panel;
  panel.PanelName = "Identifiler";
  p.SetPanel(&panel);
  ClSizeStandard standard;
  standard.name = "GS500";
  p.SetSizeStandard(&standard);
  p.FilePath = "/lab/run.kfp";
  p.AnalysisType = 6;
  std::ostringstream full;
  p.WriteReportHeader(full);
  EXPECT_NE(full.str().find("Project: /lab/run.kfp\nPanel: Identifiler\nSize: GS500\nAnalysis Type: HID\n\n\n"),
            std::string::npos);
}

TEST(ClProject, AnnotationFromStandardComments) {
  ClSizeStandard standard;
  // Each comment gives the value wanted at its size. Between two sizes the value is interpolated:
  // 150 gives 101 + 0.5 * (199 - 101) = 150.0. Outside them the nearest size's offset is added: 50
  // + 1 = 51.0 and 350 + 2.5 = 352.5. With a first comment of 30 the offset is -70, and 20 - 70 is
  // raised to 0.0. One comment that is missing, empty or not a number stops the annotation
  // altogether.
  standard.sizes = {100, 200, 300};
  struct Row {
    const char* name;
    std::vector<std::string> comments;
    float size;
    const char* comment;
  } rows[] = {
      {"between two sizes", {"101", "199", "302.5"}, 150.0f, "c150.0"},
      {"below the first", {"101", "199", "302.5"}, 50.0f, "c51.0"},
      {"above the last", {"101", "199", "302.5"}, 350.0f, "c352.5"},
      {"clamped at zero", {"30", "199", "302.5"}, 20.0f, "c0.0"},
      {"leading blanks", {" 101 bp", "199", "302.5"}, 150.0f, "c150.0"},
      {"an empty comment", {"101", "", "302.5"}, 150.0f, "c"},
      {"not a number", {"101", "x199", "302.5"}, 150.0f, "c"},
      {"fewer comments than sizes", {"101", "199"}, 150.0f, "c"},
      {"only the filler of a save", {"0", "0", "0"}, 150.0f, "c"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClProject p;
    standard.comments = row.comments;
    p.SetSizeStandard(&standard);
    ClSample* s = p.Samples.AddNew();
    auto* peak = new St_AllelePeak;
    peak->Size = row.size;
    std::strcpy(peak->Comment, "c");
    s->AlleleData.AllelePeaks.Add(peak);
    s->AlleleData.ShownPeaks.push_back(peak);
    p.AnnotatePeaksFromStandardComments();
    p.AnnotatePeaksFromStandardComments();  // a second run adds nothing
    EXPECT_STREQ(peak->Comment, row.comment);
  }
}

TEST(ClProject, AnnotationNeverOverflowsTheComment) {
  ClSizeStandard standard;
  standard.sizes = {100, 200};
  standard.comments = {"100", "200"};
  ClSample s;
  auto* peak = new St_AllelePeak;
  peak->Size = 150.0f;
  // This leaves three bytes, one of them for the terminator, so two characters fit while '150.0'
  // needs five. The value is left out whole, not cut short. memset writes no terminator, so the
  // test counts on a new peak's comment being zeroed.
  std::memset(peak->Comment, 'a', St_SizePeak::kCommentSize - 3);
  s.AlleleData.AllelePeaks.Add(peak);
  s.AlleleData.ShownPeaks.push_back(peak);
  std::vector<double> values;
  ASSERT_TRUE(ClProject::ParseStandardCommentValues(standard, values));
  ClProject::AnnotateSamplePeaks(s, standard, values);
  EXPECT_EQ(std::strlen(peak->Comment), St_SizePeak::kCommentSize - 3);
}

TEST(ClProject, UploadPreconditions) {
  testsupport::ScopedHome home;
  struct Row {
    const char* name;
    const char* path;
    bool panel;
    bool disableAll;
    const char* lastLine;
  } rows[] = {
      {"never saved", "", true, false, "Project Name is NULL. Please Save the Project First!"},
      {"no panel", "/lab/run.kfp", false, false, "There is no panel in the project!"},
      {"every sample disabled", "/lab/run.kfp", true, true, "There is no valid sample in the project!"},
  };
  // Each row breaks one condition and meets the other two, so the last line reported must name
  // that condition.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClProject p;
    AddFlatSamples(p, 2);
    p.FilePath = row.path;
    if (row.panel) {
      ClPanel panel;
      panel.PanelName = "Identifiler";
      p.SetPanel(&panel);
    }
    if (row.disableAll)
      for (ClSample* s : p.Samples.GetVector()) s->SizingState.Disabled = 1;
    FakeProgress progress;
    EXPECT_FALSE(p.UploadToDatabase(&progress));
    ASSERT_FALSE(progress.lines.empty());
    EXPECT_EQ(progress.lines.back(), row.lastLine);
  }
  const std::string log = testsupport::ReadText(AppFolders::DataHome() + "/UpLoadProject.log");
  // None of the uploads went through, yet the log names a project and lists its samples, numbered
  // from 1, without directory or extension.
  EXPECT_NE(log.find("run.kfp\n -- 1.S1\n -- 2.S2\n"), std::string::npos);
}
