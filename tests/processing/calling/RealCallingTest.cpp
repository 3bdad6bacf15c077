// RealCallingTest.cpp - allele calls of real Identifiler runs: allelic ladders, positive and negative control.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/calling/CallingContext.h"
#include "processing/data/ClAlleleData.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/calibration/PanelToLadder.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

constexpr int kRealCallingDye = 4;
using testsupport::Genotypes;

using testsupport::CalledAlleles;
using testsupport::ControlGenotype;

Genotypes LadderAllelesOfKit() { return testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml"); }

std::string CallingResourcePath(const std::string& relative) {
  return (std::filesystem::path(ALLOTRACE_TEST_SOURCE) / "../../resources" / relative).string();
}

// A run carried through the default processing: valid range, baseline, saturation repair,
// spikes, smoothing, baseline, colour-matrix refinement, size call (Local Southern); the allele
// stage scaled to the intensity limit and called between the first and the last sizing point.
struct RealSample {
  ClSizeData sized;
  ClAlleleData alleles;
  std::vector<St_Point> points;
  std::vector<int> standardSizes;
};

bool LoadAndSize(const std::string& relative, const ClSizeStandard& standard, RealSample& sample) {
  abif::St_ABIInfo info;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = sample.sized.Data.GetMatrix();
  St_ABIReadOptions readOptions;
  std::string error;
  if (!ReadAbiDirectory(testsupport::DataPath(relative), targets, readOptions, &error)) {
    ADD_FAILURE() << relative << ": " << error;
    return false;
  }
  ClSizeData& s = sample.sized;
  s.DetectValidDataRange(kRealCallingDye, &standard);
  s.SubtractBaseline(false);
  s.RepairSaturation(kRealCallingDye);
  s.RemoveSpikes();
  s.Smooth(75, true);
  s.SubtractBaseline(false);
  s.RefinePullUpMatrix(true);
  int16_t score = 0;
  uint16_t raw = 0;
  if (!s.CallSizes(standard, kRealCallingDye, 0, sample.points, score, raw, false) || sample.points.size() < 3) {
    ADD_FAILURE() << relative << ": size call failed, score " << score;
    return false;
  }
  sample.alleles.CopyFromSizeData(s);
  sample.alleles.ScaleToMaximum(32760.0f);
  sample.alleles.StartScan = sample.points.front().y;
  sample.alleles.EndScan = sample.points.back().y;
  for (const St_Point& p : sample.points) sample.standardSizes.push_back(p.y);
  return true;
}

class RealCalling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(standard_.LoadFromFile(CallingResourcePath("SizeStd/GS500_LIZ.xml")), 1);
    ASSERT_TRUE(kitPanel_.LoadFromFile(CallingResourcePath("Panel/Identifiler_v1.xml").c_str()));
    ASSERT_EQ(kitPanel_.Loci.GetCount(), 16);
    context_.HasProject = true;
    context_.SizeStandard = &standard_;
    context_.DoDiploidFilter = true;
  }
  // The ladder called bin by bin, as a ladder sample with its own sub-panel is: the kit panel is
  // first moved onto this run's ladder, which adds the sub-panel found by the ladder's file name.
  // Only the processing is done here by hand; moving the panel is the product's own step.
  void CallLadder(const char* file, RealSample& ladder, ClPanel& calibrated) {
    ASSERT_TRUE(LoadAndSize(file, standard_, ladder));
    calibrated.Assign(kitPanel_);
    const std::string key = std::filesystem::path(file).filename().string();
    ASSERT_TRUE(AdjustPanelToLadder(calibrated, ladder.alleles, kRealCallingDye, key));
    ClPanel* sub = calibrated.FindSubPanel(key);
    ASSERT_NE(sub, nullptr);
    context_.Panel = &calibrated;
    ASSERT_TRUE(ladder.alleles.CallLadderAlleles(sub, ladder.standardSizes, kRealCallingDye, options_, &context_));
    // As the sample does next: the standard dye alone against the project panel.
    const unsigned char standardOnly[5] = {0, 0, 0, 0, 1};
    ASSERT_TRUE(ladder.alleles.CallAlleles(&calibrated, kRealCallingDye, ladder.standardSizes, options_, standardOnly, &context_));
  }
  ClSizeStandard standard_;
  ClPanel kitPanel_;
  St_DataProcOptions options_;
  St_CallingContext context_;
};

// The shipped kit bins sit on the nominal repeat grid; these runs place the ladder up to 7 bp
// off it, unevenly along a marker, so the run's own ladder moves the panel first
// (AdjustPanelToLadder, which knows nothing of the kit's ladder). Then every allele of the kit's
// ladder is called at every marker, once, as its own bin's "Ladder" peak, and nothing else.
TEST_F(RealCalling, AllelicLaddersCallEveryKitAlleleOnce) {
  const Genotypes kit = LadderAllelesOfKit();
  ASSERT_EQ(kit.size(), 16u);
  for (const char* file : {"osiris/identifiler-3100/Identifiler_LADDER.fsa", "seqinr-abif/1_0000206138_C01_005.fsa"}) {
    SCOPED_TRACE(file);
    RealSample ladder;
    ClPanel calibrated;
    CallLadder(file, ladder, calibrated);
    std::map<std::string, std::multiset<std::string>> called;
    for (const St_AllelePeak* peak : ladder.alleles.AllelePeaks.GetVector()) {
      if (peak->Dye == kRealCallingDye) continue;
      called[peak->MarkerName].insert(peak->AlleleName);
      EXPECT_EQ(peak->Quality, PeakPass);
      EXPECT_STREQ(peak->Comment, "[<Ladder>]");
    }
    int missed = 0;
    for (const auto& [marker, alleles] : kit) {
      SCOPED_TRACE(marker);
      const std::multiset<std::string>& got = called[marker];
      for (const std::string& allele : got) EXPECT_EQ(got.count(allele), 1u) << allele;
      std::string line;
      for (const std::string& allele : alleles)
        if (!got.count(allele)) line += " -" + allele, ++missed;
      EXPECT_EQ(line, "");
      EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), alleles);
    }
    std::printf("%s: %d kit alleles missed\n", file, missed);
  }
}

// The positive control is found by its profile: of the controls in the list, the one whose
// genotype its calls give at every marker of the kit. That is the cell line 9947A (female:
// amelogenin X only; 13 at D8S1179, 30 at D21S11), and no other. The panel is the kit panel moved
// onto the run's own ladder.
TEST_F(RealCalling, ControlsAreCalledWithTheirGenotypes) {
  RealSample ladder;
  ClPanel calibrated;
  CallLadder("osiris/identifiler-3100/Identifiler_LADDER.fsa", ladder, calibrated);

  RealSample positive;
  ASSERT_TRUE(LoadAndSize("osiris/identifiler-3100/Positive_Control.fsa", standard_, positive));
  ASSERT_TRUE(positive.alleles.CallAlleles(&calibrated, kRealCallingDye, positive.standardSizes, options_, nullptr, &context_));
  const Genotypes called = CalledAlleles(positive.alleles);
  std::vector<std::string> matching;
  for (const std::string& control : testsupport::ControlNames()) {
    const Genotypes expected = ControlGenotype(control);
    bool all = true;
    for (const ClLocus* marker : calibrated.Loci.GetVector()) {
      const auto want = expected.find(marker->MarkerTitle);
      const auto got = called.find(marker->MarkerTitle);
      all = all && want != expected.end() && got != called.end() && got->second == want->second;
    }
    if (all) matching.push_back(control);
  }
  EXPECT_EQ(matching, std::vector<std::string>{"9947A"});
  const Genotypes expected = ControlGenotype("9947A");
  for (const ClLocus* marker : calibrated.Loci.GetVector()) {
    SCOPED_TRACE(marker->MarkerTitle);
    ASSERT_EQ(expected.count(marker->MarkerTitle), 1u);
    EXPECT_EQ(called.count(marker->MarkerTitle) ? called.at(marker->MarkerTitle) : std::set<std::string>(),
              expected.at(marker->MarkerTitle));
  }

  RealSample negative;
  ASSERT_TRUE(LoadAndSize("osiris/identifiler-3100/Negative_Control.fsa", standard_, negative));
  ASSERT_TRUE(negative.alleles.CallAlleles(&calibrated, kRealCallingDye, negative.standardSizes, options_, nullptr, &context_));
  int calls = -1;
  CalledAlleles(negative.alleles, &calls);
  EXPECT_EQ(calls, 0);
}

}  // namespace
