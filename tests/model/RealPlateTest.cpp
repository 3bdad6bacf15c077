// RealPlateTest.cpp: a whole real plate from files to allele calls through the processing run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/PlateSizing.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/KitDefinitions.h"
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
  // in the right places, so its calibration is a correct one); a complete match scores in the
  // good range.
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

TEST(RealPlate, ARunSizedBelowTheFairRangeSaysItsScore) {
  // A standard with fragments the runs lack. Below 60 bp (25, 35 and 50 bp, which these 3100 runs
  // start after) they lie in the primer front and do not count against the match; inside the
  // runs (120 and 425 bp) they do: the sample is sized and called, but its line must not read
  // like a good one, and it names what the match left out.
  const std::vector<std::string> files = {testsupport::DataPath("osiris/identifiler-3100/Negative_Control.fsa"),
                                          testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")};
  ClSizeStandard fair;
  ASSERT_EQ(fair.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  auto with = [&](std::vector<float> added) {
    ClSizeStandard standard = fair;
    for (float size : added) {
      const auto at = std::lower_bound(standard.sizes.begin(), standard.sizes.end(), size);
      standard.flags.insert(standard.flags.begin() + (at - standard.sizes.begin()), 1);
      standard.sizes.insert(at, size);
    }
    return standard;
  };
  const ClSizeStandard front = with({25, 35, 50}), inside = with({120, 425});
  const struct {
    const char* name;
    const ClSizeStandard* standard;
    std::vector<std::string> lines;
  } rows[] = {
      {"the run's own standard", &fair, {"Negative_Control.fsa...Completed.", "Positive_Control.fsa...Completed."}},
      {"three fragments in the primer front", &front, {"Negative_Control.fsa...Completed.", "Positive_Control.fsa...Completed."}},
      {"two fragments inside the run",
       &inside,
       {"Negative_Control.fsa...Completed (size score 86; 120, 425 bp not matched).",
        "Positive_Control.fsa...Completed (size score 86; 120, 425 bp not matched)."}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ClSampleArray plate;
    std::vector<int> status;
    ASSERT_EQ(plate.LoadFiles(files, status, nullptr), 2);
    ClSizeStandard standard = *row.standard;
    for (ClSample* s : plate.GetVector()) s->SizeStandard = &standard;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(plate.ProcessAll(St_DataProcOptions(), &progress));
    ASSERT_GE(progress.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(progress.lines.begin() + 1, progress.lines.begin() + 3), row.lines);
    for (ClSample* s : plate.GetVector()) EXPECT_FALSE(s->IsDisabled());
  }
}

// A sample whose size call fails ends its line with the step that failed and why, and the log
// says the same with the file's path (GS1200 LIZ on the identifiler-3100 runs once gave a bare
// "Failed." ten times and nothing in the log).
TEST(RealPlate, AFailedSizeCallSaysWhy) {
  const std::vector<std::string> files = {testsupport::DataPath("osiris/identifiler-3100/Negative_Control.fsa"),
                                          testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")};
  ClSizeStandard run;
  ASSERT_EQ(run.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClSizeStandard gs1200;
  ASSERT_EQ(gs1200.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS1200_LIZ.xml"), 1);
  ClSizeStandard one = run;
  for (size_t i = 0; i < one.flags.size(); ++i) one.flags[i] = one.sizes[i] == 100.0f;
  // The run's sizes over ten: its peaks then lie over 200 scans a bp apart, beyond any run.
  ClSizeStandard tenth = run;
  for (float& size : tenth.sizes) size /= 10;
  const struct {
    const char* name;
    const ClSizeStandard* standard;
    int dye;
    bool flat;  // the standard dye's trace zeroed
    std::string why;
  } rows[] = {
      // Its candidates are found, but no assignment of its 68 sizes has a run's spacing.
      {"GS1200 LIZ", &gs1200, 4, false, "fewer than two sizes matched"},
      {"a flat standard dye", &run, 4, true, "no standard peaks found"},
      {"one enabled size", &one, 4, false, "the size standard has fewer than two enabled sizes"},
      {"the sizes over ten", &tenth, 4, false, "fewer than two sizes matched"},
      {"a standard dye the runs lack", &run, 6, false, "the sample has no trace of the size standard's dye"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::ScopedHome home;
    ClLogManager::Destroy();
    ClSampleArray plate;
    std::vector<int> status;
    ASSERT_EQ(plate.LoadFiles(files, status, nullptr), 2);
    ClSizeStandard standard = *row.standard;
    for (ClSample* s : plate.GetVector()) {
      s->SizeStandard = &standard;
      s->SizingState.StandardDye = static_cast<uint8_t>(row.dye);
      if (row.flat)
        for (int c = 0; c < s->RawData.Data.GetColCount(); ++c) s->RawData.Data.GetRow(row.dye)[c] = 0.0f;
    }
    testsupport::FakeProgress progress;
    ASSERT_TRUE(plate.ProcessAll(St_DataProcOptions(), &progress));
    ASSERT_GE(progress.lines.size(), 3u);
    EXPECT_EQ(progress.lines[1], "Negative_Control.fsa...Failed: size call, " + row.why + ".");
    EXPECT_EQ(progress.lines[2], "Positive_Control.fsa...Failed: size call, " + row.why + ".");
    EXPECT_EQ(progress.lines.back(), "2 samples processed.  2 failed");
    ClLogManager::Instance()->Flush();
    const std::string log = testsupport::ReadText(ClLogManager::LogFilePath());
    for (const std::string& file : files)
      EXPECT_NE(log.find(" -- Sizing -- Size call of '" + file + "' failed: " + row.why), std::string::npos) << log;
    ClLogManager::Destroy();
  }
}

namespace {

std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator(testsupport::DataPath(folder))) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

int IndexOf(const ClProject& project, const std::string& name) {
  for (int i = 0; i < project.Samples.GetCount(); ++i)
    if (project.Samples.GetAt(i)->GetFileName() == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

// A project of the files with the shipped panel and one of the shipped size standards, every
// option as it comes; the panel is moved onto the ladder through the project's own command.
struct LadderProject {
  testsupport::ScopedHome home;
  ClSizeStandard standard;
  ClPanel panel;
  ClProject project;
  testsupport::FakeProgress progress;
  ClSample* ladder = nullptr;

  // ladderFirst: the ladder is set before the first run (otherwise after it, so that the
  // adjustment has to process the ladder again).
  void Run(const std::string& folder, const std::string& standardFile, const std::string& ladderName, bool ladderFirst) {
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + standardFile), 1);
    ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
    SetCurrentProject(&project);
    std::vector<int> status;
    ASSERT_TRUE(project.ImportSampleFiles(FilesOf(folder), status, &progress));
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    ASSERT_EQ(project.DiploidFilter.EnhancedPullup, 1);
    if (ladderFirst) project.SetLadderIndex(IndexOf(project, ladderName));
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    if (!ladderFirst) project.SetLadderIndex(IndexOf(project, ladderName));
    ladder = project.Samples.GetAt(IndexOf(project, ladderName));
    std::string message;
    ASSERT_TRUE(project.AdjustPanelToLadder(&progress, message)) << message;
    EXPECT_EQ(progress.lines.back(), std::to_string(project.Samples.GetCount()) + " samples processed. ");
  }
  ~LadderProject() { SetCurrentProject(nullptr); }

  ClSample* Sample(const std::string& name) { return project.Samples.GetAt(IndexOf(project, name)); }

  // The ladder is called bin by bin through its sub-panel: every kit allele once, as a "Ladder"
  // peak of its own bin, and nothing else.
  void ExpectEveryKitAlleleOnce() {
    EXPECT_EQ(ladder->Panel, project.Panel.FindSubPanel(ladder->GetFileName()));
    const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
    testsupport::Genotypes called;
    int calls = 0;
    for (const St_AllelePeak* peak : ladder->AlleleData.AllelePeaks.GetVector()) {
      if (peak->Dye == ladder->SizingState.StandardDye) continue;
      EXPECT_STREQ(peak->Comment, "[<Ladder>]");
      EXPECT_TRUE(called[peak->MarkerName].insert(peak->AlleleName).second) << peak->MarkerName << " " << peak->AlleleName;
      ++calls;
    }
    EXPECT_EQ(called, kit);
    std::printf("%s: %d ladder alleles called\n", ladder->GetFileName().c_str(), calls);
  }
};

int KitAlleleCount() {
  int n = 0;
  for (const auto& [marker, alleles] : testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml"))
    n += static_cast<int>(alleles.size());
  return n;
}

}  // namespace

// The lab's way with kit bins placed for another instrument, with every option as it comes: the
// shipped bins lie up to 5.1 bp off these 3100 runs, and the project's command moves the panel onto
// the run's own allelic ladder and calls the plate again. With each of the plate's three ladders
// the ladder calls all 205 kit alleles once, the positive control (9947A) gets its genotype at
// every marker and the negative control calls nothing.
TEST(RealPlate, ThePanelMovedOntoEachLadderCallsTheLadderAndTheControls) {
  struct Row {
    const char* ladder;
    bool ladderFirst;
  };
  const Row rows[] = {{"Identifiler_LADDER.fsa", true},
                      {"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", false},
                      {"artifact_spike_D2_FGA_B12_ID_LADDER2.fsa", true}};
  ASSERT_EQ(KitAlleleCount(), 205);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ladder);
    LadderProject run;
    run.Run("osiris/identifiler-3100", "GS500_LIZ_75-500.xml", row.ladder, row.ladderFirst);
    if (HasFatalFailure()) return;
    run.ExpectEveryKitAlleleOnce();

    const testsupport::Genotypes expected = testsupport::ControlGenotype("9947A");
    const testsupport::Genotypes positive = testsupport::CalledAlleles(run.Sample("Positive_Control.fsa")->AlleleData);
    int equal = 0;
    for (const ClLocus* marker : run.project.Panel.Loci.GetVector()) {
      SCOPED_TRACE(marker->MarkerTitle);
      const auto got = positive.find(marker->MarkerTitle);
      ASSERT_EQ(expected.count(marker->MarkerTitle), 1u);
      EXPECT_EQ(got != positive.end() ? got->second : std::set<std::string>(), expected.at(marker->MarkerTitle));
      equal += got != positive.end() && got->second == expected.at(marker->MarkerTitle);
    }
    std::printf("  Positive_Control.fsa equals 9947A at %d of 16 markers\n", equal);
    int calls = -1;
    testsupport::CalledAlleles(run.Sample("Negative_Control.fsa")->AlleleData, &calls);
    EXPECT_EQ(calls, 0);
  }
}

// Every marker of the moved panel called again one by one, as after an edit of the panel: the
// ladder keeps its bin-by-bin call through its sub-panel (the ordinary marker call with its
// filters left it 159 of the 205 kit alleles short), and the positive control keeps 9947A.
TEST(RealPlate, MarkersCalledAgainKeepTheLaddersOwnCall) {
  LadderProject run;
  run.Run("osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa", true);
  if (HasFatalFailure()) return;
  const testsupport::Genotypes before = testsupport::CalledAlleles(run.Sample("Positive_Control.fsa")->AlleleData);
  ClPointerArray<ClLocus> markers;
  for (const ClLocus* marker : run.project.Panel.Loci.GetVector()) markers.AddCopy(*marker);
  ASSERT_TRUE(run.project.Samples.CallMarkers(run.project.Options, &run.progress, markers, nullptr));
  run.ExpectEveryKitAlleleOnce();
  EXPECT_EQ(testsupport::CalledAlleles(run.Sample("Positive_Control.fsa")->AlleleData), before);
}

// With every option as it comes the enhanced pull-up step runs, but not on the project's ladder:
// there FGA 29 and 30 (264.4 and 268.5 bp, red) lie under D16S539 8 and 9 by design and would be
// flattened as their pull-up. Every other sample still goes through the step.
TEST(RealPlate, TheEnhancedPullUpStepLeavesTheLadderWhole) {
  testsupport::ScopedHome home;
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  testsupport::FakeProgress progress;
  ASSERT_TRUE(project.ImportSampleFiles(FilesOf("osiris/identifiler-3100"), status, &progress));
  project.SetSizeStandard(&standard);
  project.SetLadderIndex(IndexOf(project, "Identifiler_LADDER.fsa"));
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  const ClSample& ladder = *project.Samples.GetAt(IndexOf(project, "Identifiler_LADDER.fsa"));
  // The step leaves one list per dye behind; the ladder has none.
  EXPECT_TRUE(ladder.AlleleData.PullUpLists.empty());
  for (int tenths : {2644, 2685}) EXPECT_GT(ladder.AlleleData.Data.GetRow(3)[tenths], 800.0f) << tenths;
  for (const ClSample* s : project.Samples.GetVector())
    if (s != &ladder) {
      EXPECT_EQ(s->AlleleData.PullUpLists.size(), 5u) << s->GetFileName();
    }
  SetCurrentProject(nullptr);
}

// The spike of artifact_spike_D2_FGA_B12_ID_LADDER2.fsa is a few scans wide at scan 6591, in
// every dye at once. Spike removal leaves a narrow rest of it at 346.0 bp (about 150 RFU in
// green, 200 in red). Beside D2S1338 25 it is below a fifth of the marker's strong peaks; between
// FGA 48.2 and 50.2 it fits no repeat step from either and stands at less than half their height,
// so no bin takes it. It is called as nothing, while every allele around it is called.
TEST(RealPlate, TheSpikeInALadderIsCalledAsNothing) {
  LadderProject run;
  run.Run("osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa", true);
  if (HasFatalFailure()) return;
  const ClMatrix<float>& raw = *run.ladder->RawData.Data.GetMatrix();
  for (int dye : {0, 1, 3, 4}) {
    SCOPED_TRACE(dye);
    EXPECT_GT(raw[dye][6591], 3.0f * raw[dye][6587]);
    EXPECT_GT(raw[dye][6591], 3.0f * raw[dye][6595]);
  }
  run.ExpectEveryKitAlleleOnce();
  // Yellow has a real allele there (D18S51 27 at 345.6 bp).
  int near = 0;
  for (const St_AllelePeak* peak : run.ladder->AlleleData.AllelePeaks.GetVector())
    if (peak->Dye != 2 && std::abs(peak->SizeTenths - 3460) <= 5) {
      ++near;
      ADD_FAILURE() << peak->Dye << " " << peak->SizeTenths << " " << peak->MarkerName << " " << peak->AlleleName;
    }
  EXPECT_EQ(near, 0);
}

// The seqinr runs come from a 3130xl and put the ladder up to 5 bp below the shipped bins,
// D19S433 nearly a whole repeat: the ladder calls every kit allele once through its own sub-panel
// and the profile run is called through it, one or two alleles at every marker.
TEST(RealPlate, TheSeqinrProfileIsCalledThroughItsOwnLadder) {
  LadderProject run;
  run.Run("seqinr-abif", "GS500_LIZ.xml", "1_0000206138_C01_005.fsa", true);
  if (HasFatalFailure()) return;
  run.ExpectEveryKitAlleleOnce();
  const testsupport::Genotypes profile =
      testsupport::CalledAlleles(run.Sample("1_FAC321_0000205983_B02_004.fsa")->AlleleData);
  std::string text;
  for (const ClLocus* marker : run.project.Panel.Loci.GetVector()) {
    SCOPED_TRACE(marker->MarkerTitle);
    const auto got = profile.find(marker->MarkerTitle);
    ASSERT_NE(got, profile.end());
    EXPECT_GE(got->second.size(), 1u);
    EXPECT_LE(got->second.size(), 2u);
    text += std::string(" ") + marker->MarkerTitle + ":";
    for (const std::string& allele : got->second) text += (text.back() == ':' ? "" : ",") + allele;
  }
  std::printf("1_FAC321_0000205983_B02_004.fsa:%s\n", text.c_str());
}

// The plate check: the PowerPlex 16 runs map onto their ladder by a straight line within a bp,
// so none is flagged. With the positive control's labels as the size call once gave them (two
// primer-front peaks as 60 and 80 bp, every later peak two sizes up, scored 100) it leaves the
// line by 7 bp and is flagged, against the ladder and, without one, against the plate's
// majority: its score falls below the fair range, it gets a line saying why, and the log too.
TEST(RealPlate, ARunSizedOnOtherFragmentsThanThePlateIsFlagged) {
  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  testsupport::FakeProgress progress;
  ASSERT_TRUE(project.ImportSampleFiles(FilesOf("osiris/identifiler-3100"), status, &progress));
  project.SetSizeStandard(&standard);
  project.SetLadderIndex(IndexOf(project, "Identifiler_LADDER.fsa"));
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  for (const std::string& line : progress.lines) EXPECT_EQ(line.find("Sized on other fragments"), std::string::npos) << line;
  ClSample* positive = project.Samples.GetAt(IndexOf(project, "Positive_Control.fsa"));
  EXPECT_EQ(positive->SizingState.Quality, 100);
  // Its own peaks labelled one fragment up (75 on the 100 bp peak, ..., 490 on the 500 bp one):
  // the uneven steps of GS500 put the labels 1.5 steps or more off the plate's map.
  const std::vector<float> sizes = standard.EnabledSizes();
  std::vector<St_Point> shifted;
  for (const St_Point& p : positive->SizingPoints) {
    const auto at = std::find(sizes.begin(), sizes.end(), p.y / 10.0f);
    ASSERT_NE(at, sizes.end());
    if (at != sizes.begin()) shifted.push_back({p.x, SizeToTenths(*(at - 1))});
  }
  for (bool ladder : {true, false}) {
    SCOPED_TRACE(ladder ? "against the ladder" : "against the plate's majority");
    if (!ladder) project.SetLadderIndex(-1);
    positive->SizingPoints = shifted;
    positive->SizingState.Quality = 100;
    testsupport::FakeProgress check;
    EXPECT_EQ(project.Samples.CheckPlateSizing(project.Samples.GetVector(), 100, check), 1);
    EXPECT_EQ(positive->SizingState.Quality, kPlateFlaggedScore);
    ASSERT_EQ(check.lines.size(), 1u);
    const std::string start = "Positive_Control.fsa...Sized on other fragments than the rest of the plate (size score 84; ";
    EXPECT_EQ(check.lines[0].rfind(start, 0), 0u) << check.lines[0];
    const std::string reference = ladder ? "Identifiler_LADDER.fsa" : "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa";
    EXPECT_NE(check.lines[0].find(" fragment steps off " + reference + ")."), std::string::npos) << check.lines[0];
    std::printf("%s\n", check.lines[0].c_str());
  }
  ClLogManager::Instance()->Flush();
  EXPECT_NE(testsupport::ReadText(ClLogManager::LogFilePath())
                .find("'" + positive->FilePath + "' was sized on other fragments than the rest of the plate: "),
            std::string::npos);
  ClLogManager::Destroy();
  SetCurrentProject(nullptr);
}
