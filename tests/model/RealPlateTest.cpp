// RealPlateTest.cpp: a whole real plate from files to allele calls through the processing run.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ClFragConfig.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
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
