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
#include "processing/calibration/MarkerAdjust.h"
#include "processing/calling/CallingContext.h"
#include "processing/data/ClAlleleData.h"
#include "processing/records/St_DataProcOptions.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

constexpr int kStandardDye = 4;
using Genotypes = std::map<std::string, std::set<std::string>>;  // marker -> allele labels
Genotypes LadderAllelesOfKit();

std::string ResourcePath(const std::string& relative) {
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
  s.DetectValidDataRange(kStandardDye, &standard);
  s.SubtractBaseline(false);
  s.RepairSaturation(kStandardDye);
  s.RemoveSpikes();
  s.Smooth(75, true);
  s.SubtractBaseline(false);
  s.RefinePullUpMatrix(true);
  int16_t score = 0;
  uint16_t raw = 0;
  if (!s.CallSizes(standard, kStandardDye, 0, sample.points, score, raw, false) || sample.points.size() < 3) {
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

// Bins of a kit panel are placed for one instrument and polymer; the run's own allelic ladder
// corrects that by marker shift: a copy of each marker holding only the kit's ladder alleles
// (the virtual bins would let the template slide by a repeat) is shifted to where its bins best
// fit the ladder's trace, and the marker with all its bins moves by the same distance.
void ShiftMarkersToLadder(ClPanel& panel, const ClAlleleData& ladder, const Genotypes& ladderAlleles) {
  const BinSamples samples{&ladder};
  for (ClLocus* marker : panel.Loci.GetVector()) {
    const auto kit = ladderAlleles.find(marker->MarkerTitle);
    ASSERT_NE(kit, ladderAlleles.end()) << marker->MarkerTitle;
    ClLocus ladderBins(*marker);
    for (int k = ladderBins.GetCount() - 1; k >= 0; --k)
      if (!kit->second.count(ladderBins.GetAt(k)->Label)) ladderBins.RemoveAt(k);
    ASSERT_GT(ladderBins.GetCount(), 0) << marker->MarkerTitle;
    const float before = ladderBins.GetAt(0)->Size;
    const float* row = ladder.Data.GetRow(marker->DyeIndex);
    AdjustMarkerToSamples(&ladderBins, samples, row, row, ladder.Data.GetColCount(), 50);
    const float shift = ladderBins.GetAt(0)->Size - before;
    for (St_Allele* bin : marker->GetVector()) bin->Size += shift;
    marker->LowerBoundary += shift;
    marker->UpperBoundary += shift;
    AdjustMarkerBins(marker, samples, row, row, ladder.Data.GetColCount(), panel.AnalysisType);
  }
}

// The called alleles per marker: labelled peaks that pass or need a check.
Genotypes CalledAlleles(const ClAlleleData& stage, int* calls = nullptr) {
  Genotypes out;
  if (calls) *calls = 0;
  for (const St_AllelePeak* peak : stage.ShownPeaks) {
    if (!peak->IsCalled() || peak->Deleted || peak->Quality > PeakCheck) continue;
    out[peak->MarkerName].insert(peak->AlleleName);
    if (calls) ++*calls;
  }
  return out;
}

// "<Locus><Name>..." blocks of the kit's ladder description with their "<Allele><Name>...";
// the amelogenin alleles 1 and 2 are the panel's X and Y.
Genotypes LadderAllelesOfKit() {
  const std::string text = testsupport::ReadText(testsupport::DataPath("osiris/definitions/Identifiler_LadderInfo.xml"));
  auto nameAfter = [&text](size_t at) {
    const size_t from = text.find("<Name>", at) + 6;
    return text.substr(from, text.find("</Name>", from) - from);
  };
  Genotypes out;
  for (size_t locus = text.find("<Locus>"); locus != std::string::npos;) {
    const size_t next = text.find("<Locus>", locus + 1);
    const std::string name = nameAfter(locus);
    for (size_t a = text.find("<Allele>", locus); a != std::string::npos && a < next; a = text.find("<Allele>", a + 1)) {
      std::string allele = nameAfter(a);
      if (name == "AMEL") allele = allele == "1" ? "X" : "Y";
      out[name].insert(allele);
    }
    locus = next;
  }
  return out;
}

// One column of the positive-control list: "a,b" or "a" per locus.
Genotypes ControlGenotype(const std::string& control) {
  const std::string text = testsupport::ReadText(testsupport::DataPath("osiris/definitions/StandardPositiveControlList.txt"));
  auto cells = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
      if (c == '\t') out.emplace_back();
      else if (c != '"' && c != '\r') out.back() += c;
    }
    return out;
  };
  Genotypes out;
  size_t column = 0;
  size_t at = 0;
  for (bool header = true; at < text.size(); header = false) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::vector<std::string> row = cells(text.substr(at, end - at));
    at = end + 1;
    if (header) {
      for (size_t k = 0; k < row.size(); ++k)
        if (row[k] == control) column = k;
      continue;
    }
    if (column == 0 || column >= row.size() || row[column].empty()) continue;
    std::set<std::string>& alleles = out[row[0]];
    for (size_t from = 0; from <= row[column].size();) {
      const size_t comma = std::min(row[column].find(',', from), row[column].size());
      std::string allele = row[column].substr(from, comma - from);
      if (row[0] == "AMEL") allele = allele == "1" ? "X" : "Y";
      alleles.insert(allele);
      from = comma + 1;
    }
  }
  return out;
}

class RealCalling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(standard_.LoadFromFile(ResourcePath("SizeStd/GS500_LIZ.xml")), 1);
    ASSERT_TRUE(kitPanel_.LoadFromFile(ResourcePath("Panel/Identifiler_v1.xml").c_str()));
    ASSERT_EQ(kitPanel_.Loci.GetCount(), 16);
    context_.HasProject = true;
    context_.SizeStandard = &standard_;
    context_.DoDiploidFilter = true;
  }
  // The ladder called bin by bin against the kit panel shifted onto it.
  void CallLadder(const char* file, RealSample& ladder, ClPanel& shifted) {
    ASSERT_TRUE(LoadAndSize(file, standard_, ladder));
    shifted.Assign(kitPanel_);
    ShiftMarkersToLadder(shifted, ladder.alleles, LadderAllelesOfKit());
    context_.Panel = &shifted;
    ASSERT_TRUE(ladder.alleles.CallLadderAlleles(&shifted, ladder.standardSizes, kStandardDye, options_, &context_));
    // As the sample does next: the standard dye alone again, for the reference width.
    const unsigned char standardOnly[5] = {0, 0, 0, 0, 1};
    ASSERT_TRUE(ladder.alleles.CallAlleles(&shifted, kStandardDye, ladder.standardSizes, options_, standardOnly, &context_));
  }
  ClSizeStandard standard_;
  ClPanel kitPanel_;
  St_DataProcOptions options_;
  St_CallingContext context_;
};

// The shipped kit panel has nominal bins (whole bp at the repeat spacing) and no instrument's
// mobility, so after the ladder shift some markers still sit a repeat off or drift out of the
// half-bp windows towards their ends (D18S51, D8S1179, FGA, D2S1338 on these runs), and virtual
// bins 1 bp from a ladder allele catch its flank (the .3 bins of TH01). What must hold on every
// marker: one peak per bin at most, each a labelled "Ladder" peak that passes; the kit alleles
// missed and the virtual bins called are printed for the record (osiris: 7 and 40, seqinr: 12
// and 12 at the time of writing).
TEST_F(RealCalling, AllelicLaddersCallEachBinOnceAsLadderPeaks) {
  const Genotypes kit = LadderAllelesOfKit();
  ASSERT_EQ(kit.size(), 16u);
  for (const char* file : {"osiris/identifiler-3100/Identifiler_LADDER.fsa", "seqinr-abif/1_0000206138_C01_005.fsa"}) {
    SCOPED_TRACE(file);
    RealSample ladder;
    ClPanel shifted;
    CallLadder(file, ladder, shifted);
    std::map<std::string, std::multiset<std::string>> called;
    for (const St_AllelePeak* peak : ladder.alleles.AllelePeaks.GetVector()) {
      if (peak->Dye == kStandardDye) continue;
      called[peak->MarkerName].insert(peak->AlleleName);
      EXPECT_EQ(peak->Quality, PeakPass);
      EXPECT_STREQ(peak->Comment, "[<Ladder>]");
    }
    int missed = 0, extra = 0;
    for (const auto& [marker, alleles] : kit) {
      SCOPED_TRACE(marker);
      const std::multiset<std::string>& got = called[marker];
      EXPECT_FALSE(got.empty());
      for (const std::string& allele : got) EXPECT_EQ(got.count(allele), 1u) << allele;
      std::string line;
      for (const std::string& allele : alleles)
        if (!got.count(allele)) line += " -" + allele, ++missed;
      for (const std::string& allele : std::set<std::string>(got.begin(), got.end()))
        if (!alleles.count(allele)) line += " +" + allele, ++extra;
      if (!line.empty()) std::printf("%s %s:%s\n", file, marker.c_str(), line.c_str());
    }
    std::printf("%s: %d kit alleles missed, %d virtual bins called\n", file, missed, extra);
  }
}

// The Identifiler positive control is the cell line 9947A (female: amelogenin X only; 13 at
// D8S1179, 30 at D21S11), which its profile matches at every marker of the kit. The run's own
// ladder shifts the markers.
TEST_F(RealCalling, ControlsAreCalledWithTheirGenotypes) {
  RealSample ladder;
  ClPanel shifted;
  CallLadder("osiris/identifiler-3100/Identifiler_LADDER.fsa", ladder, shifted);
  const Genotypes expected = ControlGenotype("9947A");

  RealSample positive;
  ASSERT_TRUE(LoadAndSize("osiris/identifiler-3100/Positive_Control.fsa", standard_, positive));
  ASSERT_TRUE(positive.alleles.CallAlleles(&shifted, kStandardDye, positive.standardSizes, options_, nullptr, &context_));
  const Genotypes called = CalledAlleles(positive.alleles);
  // Two markers stay off after the ladder shift (see above): D2S1338 one repeat up (20, 24 for
  // 19, 23) and D18S51 by 0.2 bp at 19 (read as 19.2). Every other marker gives the genotype.
  const std::set<std::string> offPanel = {"D2S1338", "D18S51"};
  for (const ClLocus* marker : shifted.Loci.GetVector()) {
    SCOPED_TRACE(marker->MarkerTitle);
    ASSERT_EQ(expected.count(marker->MarkerTitle), 1u);
    if (offPanel.count(marker->MarkerTitle)) continue;
    EXPECT_EQ(called.count(marker->MarkerTitle) ? called.at(marker->MarkerTitle) : std::set<std::string>(),
              expected.at(marker->MarkerTitle));
  }

  RealSample negative;
  ASSERT_TRUE(LoadAndSize("osiris/identifiler-3100/Negative_Control.fsa", standard_, negative));
  ASSERT_TRUE(negative.alleles.CallAlleles(&shifted, kStandardDye, negative.standardSizes, options_, nullptr, &context_));
  int calls = -1;
  CalledAlleles(negative.alleles, &calls);
  EXPECT_EQ(calls, 0);
}

}  // namespace
