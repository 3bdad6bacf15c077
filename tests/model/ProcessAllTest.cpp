// ProcessAllTest.cpp: the processing run's progress lines, summaries, failures and cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/PeakFilterWorkbook.h"
#include "model/ShellPrompts.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

using testsupport::FakeProgress;

namespace {

// Options with every correction off: the run's bookkeeping is under test, not the signal.
St_DataProcOptions PlainOptions() {
  St_DataProcOptions o;
  o.AutoRawDataRange = 0;
  o.DoBaseline = o.DoSaturateCorrect = o.DoSpikeRemoval = o.DoSmooth = o.DoPullup = 0;
  return o;
}

struct Plate {
  ClSampleArray array;
  ClPanel panel;
  ClSizeStandard unusable;  // no enabled size: every match with it fails

  explicit Plate(int n) {
    unusable.name = "none enabled";
    unusable.sizes = {100.0f, 200.0f};
    unusable.flags = {0, 0};
    for (int i = 0; i < n; ++i) {
      ClSample* s = array.AddNew();
      s->FilePath = "/plate/S" + std::to_string(i + 1) + ".fsa";
      *s->RawData.Data.GetMatrix() = ClMatrix<float>(5, 400, 10.0f);
      s->SizingState.StandardDye = 4;
      s->SetProjectPanel(&panel);
    }
  }
  void FailSizing(int i) { array.GetAt(i)->SizeStandard = &unusable; }
  void DisableByUser(int i) { array.GetAt(i)->SizingState.Disabled = 1; }
};

}  // namespace

TEST(ProcessAll, TenSamplesLineUpAtTheirPositions) {
  Plate plate(10);
  FakeProgress progress;
  ASSERT_TRUE(plate.array.ProcessAll(PlainOptions(), &progress));
  EXPECT_EQ(progress.title, "Data processing...");
  ASSERT_EQ(progress.lines.size(), 13u);
  EXPECT_EQ(progress.lines[0], "Processing Samples...");
  EXPECT_EQ(progress.lines[11], "Checking Calibration...");
  EXPECT_EQ(progress.lines[12], "10 samples processed. ");
  EXPECT_EQ(progress.positions,
            (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 90, 100}));
  EXPECT_TRUE(progress.finished);
  EXPECT_TRUE(progress.elapsedShown);
  EXPECT_EQ(plate.array.ProcessingState, 3);
  for (ClSample* s : plate.array.GetVector()) EXPECT_EQ(s->SizingState.Quality, 100);  // no size standard
}

TEST(ProcessAll, SummaryCountsFailedAndSkipped) {
  Plate plate(12);
  plate.FailSizing(2);
  plate.FailSizing(7);
  plate.DisableByUser(5);
  plate.FailSizing(5);  // a user-disabled sample that would fail is only skipped
  FakeProgress progress;
  ASSERT_TRUE(plate.array.ProcessAll(PlainOptions(), &progress));
  EXPECT_EQ(progress.lines.back(), "12 samples processed.  2 failed, 1 skipped");
  EXPECT_EQ(progress.lines[3], "S3.fsa...Failed: size call, the size standard has fewer than two enabled sizes.");
  EXPECT_EQ(progress.lines[6], "S6.fsa...User Disabled.");
  const ClSample* failed = plate.array.GetAt(2);
  EXPECT_TRUE(failed->IsDisabled());
  EXPECT_EQ(failed->StatusMessage, "Size Call Failed");
  EXPECT_EQ(failed->SizingState.DisabledByProcessing, 1);
  const ClSample* user = plate.array.GetAt(5);
  EXPECT_TRUE(user->IsUserDisabled());
  EXPECT_EQ(user->StatusMessage, "");

  // The next run in which its size call succeeds enables the failed sample again.
  plate.array.GetAt(2)->SizeStandard = nullptr;
  FakeProgress again;
  ASSERT_TRUE(plate.array.ProcessAll(PlainOptions(), &again));
  EXPECT_FALSE(plate.array.GetAt(2)->IsDisabled());
  EXPECT_EQ(again.lines.back(), "12 samples processed.  1 failed, 1 skipped");
}

TEST(ProcessAll, CancelKeepsWhatTheRunNeverReached) {
  Plate plate(4);
  // Results from an earlier run that the cancelled run does not reach must survive it.
  ClSample* last = plate.array.GetAt(3);
  last->SizingState.Quality = 97;
  last->SizingPoints = {{100, 350}, {200, 500}};
  FakeProgress progress;
  progress.cancelAfterLines = 2;  // "Processing Samples..." and the first sample
  EXPECT_FALSE(plate.array.ProcessAll(PlainOptions(), &progress));
  EXPECT_EQ(progress.lines.back(), "S1.fsa...Completed....\nUser canceled");
  EXPECT_EQ(plate.array.GetAt(0)->SizingState.Quality, -1);  // reached, then cleared
  EXPECT_EQ(last->SizingState.Quality, 97);
  EXPECT_EQ(last->SizingPoints.size(), 2u);
  EXPECT_EQ(plate.array.ProcessingState, 0);
  EXPECT_FALSE(progress.finished);
}

TEST(ProcessAll, AnOpenWindowSharesItsRemainingSpan) {
  Plate plate(5);
  FakeProgress progress;
  progress.Start("x", true);
  progress.ShowProgress();
  progress.SetPosition(40);
  ASSERT_TRUE(plate.array.ProcessAll(PlainOptions(), &progress));
  EXPECT_EQ(progress.positions, (std::vector<int>{40, 50, 60, 70, 80, 90, 90, 100}));
}

TEST(ArrayCalling, LinesAndSummaries) {
  Plate plate(3);
  FakeProgress progress;
  EXPECT_TRUE(plate.array.CallAlleles(PlainOptions(), &progress, nullptr, nullptr));
  EXPECT_EQ(progress.title, "Allele Calling...");
  EXPECT_EQ(progress.lines.front().rfind("Processing:  S1.fsa...", 0), 0u);
  EXPECT_EQ(progress.positions.front(), 0);
  EXPECT_EQ(plate.array.ProcessingState, 3);

  FakeProgress stop;
  stop.cancelAfterLines = 1;
  EXPECT_FALSE(plate.array.CallAlleles(PlainOptions(), &stop, nullptr, nullptr));
  EXPECT_EQ(stop.lines.size(), 1u);
  EXPECT_NE(stop.lines[0].find("\nUser canceled"), std::string::npos);

  ClPointerArray<ClLocus> none;
  EXPECT_FALSE(plate.array.CallMarkers(PlainOptions(), &progress, none, nullptr));
  ClPointerArray<ClLocus> markers;
  for (const char* name : {"A", "B", "C"}) {
    ClLocus* l = markers.AddNew();
    std::snprintf(l->MarkerTitle, sizeof l->MarkerTitle, "%s", name);
  }
  FakeProgress marks;
  std::vector<ClSample*> empty;
  EXPECT_TRUE(plate.array.CallMarkers(PlainOptions(), &marks, markers, &empty));
  EXPECT_EQ(marks.lines, (std::vector<std::string>{"Processing:  A", "0 of 0 samples processed successfully.",
                                                   "Processing:  B", "0 of 0 samples processed successfully.",
                                                   "Processing:  C", "0 of 0 samples processed successfully."}));
  EXPECT_EQ(marks.positions, (std::vector<int>{0, 0, 33, 33, 66, 66}));
}

TEST(PeakTableText, HeaderAndDisabledSamples) {
  ClSample s;
  s.FilePath = "/p/A1.fsa";
  std::ostringstream out;
  bool dyes[kDyeCount] = {true, true, true, true, true};
  EXPECT_FALSE(s.WritePeakTableText(out, dyes, false, false));
  EXPECT_EQ(out.str().rfind("Sample\tDye\tSize\tHeight\t", 0), 0u);
  EXPECT_EQ(out.str().substr(out.str().size() - 17), "Quality Reasons\t\n");

  s.SetFailure("Size Call Failed", true);
  std::ostringstream disabled;
  EXPECT_TRUE(s.WritePeakTableText(disabled, dyes, false, false));
  EXPECT_EQ(disabled.str(), "Disabled: Size Call Failed\n");
}

TEST(ProcessRawData, EveryStepOffCopiesTheRawStage) {
  ClSample s;
  *s.RawData.Data.GetMatrix() = ClMatrix<float>(4, 50, 7.0f);
  (*s.RawData.Data.GetMatrix())[2][10] = 900.0f;
  s.RawData.StartScan = 3;
  s.RawData.EndScan = 40;
  s.ProcessRawData(PlainOptions(), StageSized);
  ASSERT_EQ(s.SizeData.Data.GetRowCount(), 4);
  EXPECT_EQ(s.SizeData.Data.At(2, 10), 900.0f);
  EXPECT_EQ(s.SizeData.StartScan, 3);
  EXPECT_EQ(s.SizeData.EndScan, 40);
  // The raw stage itself is never changed.
  St_DataProcOptions all;
  all.AutoRawDataRange = 0;
  s.ProcessRawData(all, StageSized);
  EXPECT_EQ(s.RawData.Data.At(2, 10), 900.0f);
  EXPECT_EQ(s.RawData.Data.At(0, 0), 7.0f);
}

TEST(CallSizes, WithoutAStandardOrWithOldPoints) {
  // Kept points, the question already answered "use old" for the run: no match runs.
  {
    ClSizeStandard standard;
    standard.sizes = {50.0f, 150.0f};
    standard.flags = {1, 1};  // on a flat trace a match with it would fail
    ClSample kept;
    kept.SizeStandard = &standard;
    *kept.SizeData.Data.GetMatrix() = ClMatrix<float>(4, 100, 5.0f);
    kept.SizingPoints = {{10, 500}, {90, 1500}};
    kept.SizingState.Quality = 50;
    kept.SizingState.RawMatchScore = 44;
    const bool asked = FragConfig.IsOldCalibrationAsked, useOld = FragConfig.UseOldCalibration;
    FragConfig.IsOldCalibrationAsked = true;
    FragConfig.UseOldCalibration = true;
    EXPECT_TRUE(kept.CallSizes(PlainOptions()));
    FragConfig.IsOldCalibrationAsked = asked;
    FragConfig.UseOldCalibration = useOld;
    EXPECT_EQ(kept.SizingState.Quality, 50);
    EXPECT_EQ(kept.SizingState.RawMatchScore, 44);
    EXPECT_EQ(kept.SizingPoints.size(), 2u);
    EXPECT_EQ(kept.AlleleData.StartScan, 500);
    EXPECT_EQ(kept.AlleleData.EndScan, 1500);
  }

  ClSample s;
  *s.SizeData.Data.GetMatrix() = ClMatrix<float>(4, 100, 40000.0f);
  EXPECT_TRUE(s.CallSizes(PlainOptions()));
  EXPECT_EQ(s.SizingState.Quality, 100);
  EXPECT_TRUE(s.SizingPoints.empty());
  EXPECT_EQ(s.AlleleData.Data.GetColCount(), 100);
  EXPECT_EQ(s.AlleleData.Data.At(0, 0), 32760.0f);  // scaled down to the intensity limit
  EXPECT_EQ(s.SizeData.Data.GetColCount(), 0);      // the sized stage is emptied
  EXPECT_EQ(s.AlleleData.StartScan, 0);
  EXPECT_EQ(s.AlleleData.EndScan, 99);
}

// A peak-filter workbook that cannot be written is reported on its line and in a message, and
// the run still succeeds: the samples' results are whole, only the record is missing (kept on
// purpose, where a failed record would fail a finished run).
TEST(ProcessAll, AnUnwritableWorkbookIsReportedAndTheRunSucceeds) {
  testsupport::ScopedHome home;
  // The data home cannot be made: a file stands where its folder would be.
  std::filesystem::create_directories(home.DataHome());
  testsupport::WriteText(home.DataHome() + "/Corvanthiles", "not a folder");
  Plate plate(2);
  plate.panel.PanelName = "P";
  ClProject project;
  project.SetPanel(&plate.panel);
  SetCurrentProject(&project);
  FragConfig.ExportPeakFilter = true;
  FakeProgress progress;
  EXPECT_TRUE(plate.array.ProcessAll(PlainOptions(), &progress));
  FragConfig.ExportPeakFilter = false;
  SetCurrentProject(nullptr);
  bool reported = false;
  for (const std::string& line : progress.lines)
    reported = reported || (line.rfind("Export Peak Filter Excel File......", 0) == 0 && line.size() > 38);
  EXPECT_TRUE(reported);
  EXPECT_EQ(progress.lines.back(), "2 samples processed. ");
  EXPECT_FALSE(std::filesystem::exists(PeakFilterWorkbookPath()));
}
