// RealSixDyePlateTest.cpp: the shared GlobalFiler plate (six dyes) through the program's own
// road: Open Data with the shipped GlobalFiler panel and GS600 LIZ (60-600), Run, the panel
// moved onto the ladder run; its calls against the kit's ladder and against the same DNA typed
// with PowerPlex Fusion; the processed plate saved and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "model/ClProject.h"
#include "model/ProjectFile.h"
#include "model/ProjectLadder.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/pullup/PullUpPeaks.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace {

// A kit plate run and moved onto its ladder, as a user does it.
struct St_KitPlate {
  ClSizeStandard standard;
  ClPanel panel;
  ClProject project;
  std::vector<std::string> lines;

  St_KitPlate(const char* folder, const char* panelFile, const char* standardFile, const char* ladder) {
    EXPECT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + standardFile), 1);
    EXPECT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/" + panelFile).c_str()));
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    EXPECT_TRUE(project.ImportSampleFiles(testsupport::PlateFiles(folder), status, &progress));
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    NameLadderFromSamples(project);
    EXPECT_TRUE(project.RunStep(0, 1, &progress));
    for (int i = 0; i < project.Samples.GetCount(); ++i)
      if (project.Samples.GetAt(i)->GetFileName() == ladder) project.SetLadderIndex(i);
    std::string message;
    EXPECT_TRUE(project.AdjustPanelToLadder(&progress, message)) << message;
    lines = progress.lines;
    SetCurrentProject(nullptr);
  }
  const ClSample* Sample(const std::string& name) const {
    for (const ClSample* s : project.Samples.GetVector())
      if (s->GetFileName() == name) return s;
    return nullptr;
  }
};

class RealSixDyePlate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new testsupport::ScopedHome;
    library_ = new testsupport::ScopedShippedSizeStandards(*home_);
    gf_ = new St_KitPlate("osiris/globalfiler-3500-hid", "GlobalFiler.xml", "GS600_LIZ_60-600.xml", "GF_ladder1_A11_01.hid");
  }
  // Made by the one test that compares the kits: each test is its own process under ctest.
  static St_KitPlate& Fusion() {
    if (!ppf_)
      ppf_ = new St_KitPlate("osiris/ppfusion-3500-hid", "PowerPlex_Fusion_Panels_IDX_v1_0.xml", "CC5_ILS_500.xml",
                             "PPF_ladder1_A12_01.hid");
    return *ppf_;
  }
  static void TearDownTestSuite() {
    delete ppf_;
    delete gf_;
    delete library_;
    delete home_;
  }
  static testsupport::ScopedHome* home_;
  static testsupport::ScopedShippedSizeStandards* library_;
  static St_KitPlate* gf_;
  static St_KitPlate* ppf_;
};

testsupport::ScopedHome* RealSixDyePlate::home_ = nullptr;
testsupport::ScopedShippedSizeStandards* RealSixDyePlate::library_ = nullptr;
St_KitPlate* RealSixDyePlate::gf_ = nullptr;
St_KitPlate* RealSixDyePlate::ppf_ = nullptr;

TEST_F(RealSixDyePlate, EveryRunKeepsSixDyesAndSizesOnLiz) {
  ASSERT_EQ(gf_->project.Samples.GetCount(), 3);
  EXPECT_EQ(gf_->project.Samples.DyeCount, 6);
  EXPECT_EQ(gf_->project.Samples.StandardDye, 4);
  for (const ClSample* s : gf_->project.Samples.GetVector()) {
    SCOPED_TRACE(s->GetFileName());
    EXPECT_EQ(s->GetDyeCount(), 6);
    EXPECT_EQ(s->SizingState.StandardDye, 4);
    EXPECT_EQ(s->SizingState.Quality, 100);
    EXPECT_EQ(s->SizingPoints.size(), 34u) << "every fragment of GS600 LIZ (60-600)";
    EXPECT_EQ(s->AlleleData.Data.GetRowCount(), 6);
  }
}

// The ladder, called on the panel moved onto it, names every ladder allele of the kit once.
TEST_F(RealSixDyePlate, TheLadderNamesEveryLadderAlleleOnce) {
  const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/GlobalFiler_LadderInfo.xml");
  const ClSample* ladder = gf_->Sample("GF_ladder1_A11_01.hid");
  ASSERT_NE(ladder, nullptr);
  std::map<std::string, std::map<std::string, int>> called;
  for (const St_AllelePeak* p : ladder->AlleleData.AllelePeaks.GetVector())
    if (p->IsCalled() && !p->Deleted) ++called[p->MarkerName][p->AlleleName];
  size_t once = 0, alleles = 0;
  for (const auto& [marker, labels] : kit) {
    SCOPED_TRACE(marker);
    for (const std::string& label : labels) {
      ++alleles;
      const int times = called[marker][label];
      once += times == 1;
      EXPECT_EQ(times, 1) << label;
    }
    for (const auto& [label, times] : called[marker]) EXPECT_TRUE(labels.count(label)) << "not a ladder allele: " << label;
  }
  EXPECT_EQ(alleles, 343u);
  EXPECT_EQ(once, 343u);
  std::printf("GlobalFiler ladder: %zu of %zu ladder alleles called once\n", once, alleles);
}

// GF_1 and GF_2 (female: DYS391 and the Y indel stay empty) are called at every other locus,
// and agree with the same DNA typed with PowerPlex Fusion (PPF_1, PPF_2) at every locus both
// kits type.
TEST_F(RealSixDyePlate, TheSameDnaInTwoKitsAgrees) {
  const std::pair<const char*, const char*> pairs[] = {{"GF_1_FTA_A01_01.hid", "PPF_1_FTA_A06_01.hid"},
                                                       {"GF_2_FTA_B01_02.hid", "PPF_2_FTA_B06_02.hid"}};
  for (const auto& [gfName, ppfName] : pairs) {
    SCOPED_TRACE(gfName);
    const ClSample* gf = gf_->Sample(gfName);
    const ClSample* ppf = Fusion().Sample(ppfName);
    ASSERT_TRUE(gf && ppf);
    // The Fusion panel names the amelogenin alleles 1 and 2, as its kit files do: X and Y.
    const auto calls = [](const ClSample* s) {
      testsupport::Genotypes out = testsupport::CalledAlleles(s->AlleleData);
      if (out.count("AMEL")) {
        std::set<std::string> named;
        for (const std::string& a : out["AMEL"]) named.insert(a == "1" ? "X" : a == "2" ? "Y" : a);
        out["AMEL"] = named;
      }
      return out;
    };
    const testsupport::Genotypes gfCalls = calls(gf);
    const testsupport::Genotypes ppfCalls = calls(ppf);
    int typed = 0, shared = 0, agree = 0;
    for (const ClLocus* m : gf_->project.Panel.Loci.GetVector()) {
      const std::string marker = m->MarkerTitle;
      const auto g = gfCalls.find(marker);
      const bool female = marker == "DYS391" || marker == "Yindel";
      EXPECT_EQ(g != gfCalls.end(), !female) << marker;
      typed += g != gfCalls.end();
      if (!Fusion().project.Panel.FindLocus(marker, -1)) continue;
      const auto p = ppfCalls.find(marker);
      if (g == gfCalls.end() && p == ppfCalls.end()) continue;
      ++shared;
      const bool same = g != gfCalls.end() && p != ppfCalls.end() && g->second == p->second;
      agree += same;
      EXPECT_TRUE(same) << marker << ": GlobalFiler " << ::testing::PrintToString(g == gfCalls.end() ? std::set<std::string>() : g->second)
                        << ", Fusion " << ::testing::PrintToString(p == ppfCalls.end() ? std::set<std::string>() : p->second);
    }
    EXPECT_EQ(typed, 22);
    EXPECT_EQ(shared, 21) << "the loci both kits type, DYS391 empty in both";
    std::printf("%s: called at %d of 24 loci; %s agrees at %d of %d shared loci\n", gfName, typed, ppfName, agree, shared);
  }
}

// GF_1 before its pull-up step. The sixth dye (SID, purple) emits between red and LIZ: the run
// measures the bleed of blue to red into purple, none of LIZ into it; a bleed of red added over
// the whole purple trace is measured and cut at every clear red peak, and purple's own alleles
// stay. Into LIZ, the standard dye, the table judges purple's bleed: listed at half of the
// purple peak, not at 0.7 (the neighbours' bound is 0.6).
TEST_F(RealSixDyePlate, PullUpOfTheSixthDyeFollowsEmission) {
  ClProject& p = gf_->project;
  const ClSample* run = gf_->Sample("GF_1_FTA_A01_01.hid");
  ASSERT_NE(run, nullptr);
  SetCurrentProject(&p);
  const uint8_t enhanced = p.DiploidFilter.EnhancedPullup;
  p.DiploidFilter.EnhancedPullup = 0;
  ClSample copy;
  copy.RawData = run->RawData;
  copy.SizingState = run->SizingState;
  copy.Info = run->Info;
  copy.ProcessRawData(p.Options, StageSized);
  p.DiploidFilter.EnhancedPullup = enhanced;
  SetCurrentProject(nullptr);
  const ClMatrixData before = copy.SizeData;
  ASSERT_EQ(before.Data.GetRowCount(), 6);
  const std::vector<int16_t>& wavelengths = run->Info.DyeWavelengths;
  constexpr int kRed = 3, kLiz = 4, kPurple = 5;

  ClMatrixData plain = before;
  plain.DetectPullUpPeaks(kLiz, &gf_->standard, wavelengths);
  for (int source : {0, 1, 2, kRed}) EXPECT_NE(plain.PullUpBleeds.Find(source, kPurple, false), nullptr) << source;
  EXPECT_EQ(plain.PullUpBleeds.Find(kLiz, kPurple, false), nullptr) << "LIZ emits longer than SID";
  EXPECT_EQ(plain.PullUpBleeds.Find(kPurple, kRed, false), nullptr);
  ClMatrixData byIndex = before;
  byIndex.DetectPullUpPeaks(kLiz, &gf_->standard, {});
  EXPECT_NE(byIndex.PullUpBleeds.Find(kLiz, kPurple, false), nullptr) << "the index order would take it";
  const St_DyeBleed* native = plain.PullUpBleeds.Find(kRed, kPurple, false);
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(native->Trusted()) << native->count << " clear red peaks";

  // Peaks of 500 RFU and more inside the fragments' range with the other dye flat about them.
  const int n = before.Data.GetColCount();
  const int start = std::max(0, int(before.StartScan)), end = before.EndScan < 0 ? n : int(before.EndScan);
  auto peaksOf = [&](int dye, int flatDye) {
    std::vector<int> at;
    for (int x = std::max(start, 30); x < std::min(end, n - 30); ++x) {
      const float h = before.Data.At(dye, x);
      if (h < 500 || h < before.Data.At(dye, x - 1) || !(h > before.Data.At(dye, x + 1))) continue;
      float most = 0.0f;
      for (int t = x - 25; t <= x + 25; ++t) most = std::max(most, before.Data.At(flatDye, t));
      if (most < 50.0f) at.push_back(x);
    }
    return at;
  };
  const std::vector<int> red = peaksOf(kRed, kPurple), purple = peaksOf(kPurple, kRed);
  ASSERT_GE(red.size(), 5u);
  ASSERT_GE(purple.size(), 3u);
  auto listedNear = [](const std::vector<int>& list, int at) {
    return std::any_of(list.begin(), list.end(), [at](int s) { return std::abs(s - at) <= 1; });
  };

  for (const float k : {0.05f, 0.1f}) {
    SCOPED_TRACE(k);
    ClMatrixData stage = before;
    for (int s = 0; s < n; ++s) stage.Data.At(kPurple, s) += k * before.Data.At(kRed, s);
    stage.DetectPullUpPeaks(kLiz, &gf_->standard, wavelengths);
    const St_DyeBleed* bleed = stage.PullUpBleeds.Find(kRed, kPurple, false);
    ASSERT_NE(bleed, nullptr);
    EXPECT_NEAR(bleed->ratio, native->ratio + k, 0.01f);
    for (int at : red) EXPECT_TRUE(listedNear(stage.PullUpLists[kPurple], at)) << "red's bleed at scan " << at;
    for (int at : purple) EXPECT_FALSE(listedNear(stage.PullUpLists[kPurple], at)) << "purple's own peak at " << at;
    std::printf("GF_1 red into purple %.2f: measured %.4f (native %.4f) of %d peaks, %zu red sites cut\n", k,
                bleed->ratio, native->ratio, bleed->count, red.size());
  }

  const int site = purple.front();
  for (const float share : {0.5f, 0.7f}) {
    SCOPED_TRACE(share);
    ClMatrixData stage = before;
    for (int s = site - 25; s <= site + 25; ++s) stage.Data.At(kLiz, s) += share * before.Data.At(kPurple, s);
    stage.DetectPullUpPeaks(kLiz, &gf_->standard, wavelengths);
    EXPECT_EQ(listedNear(stage.PullUpLists[kLiz], site), share < 0.6f) << "purple's bleed into LIZ at scan " << site;
    EXPECT_EQ(stage.Data.At(kLiz, site), before.Data.At(kLiz, site) + share * before.Data.At(kPurple, site))
        << "the standard dye is listed, not cut";
  }
}

// The processed six-dye plate saved under the newer version word, opened whole and saved again
// byte for byte.
TEST_F(RealSixDyePlate, TheProcessedPlateSavesAndOpensWhole) {
  testsupport::TempDir dir;
  ClProject& p = gf_->project;
  SetCurrentProject(&p);
  ASSERT_TRUE(p.SaveToFile(dir / "gf.kfp", nullptr));
  const std::vector<uint8_t> bytes = testsupport::ReadBytes(dir / "gf.kfp");
  ASSERT_GT(bytes.size(), 6u);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, kSixDyeProjectFileVersion);
  ClProject q;
  testsupport::FakeProgress progress;
  ASSERT_TRUE(q.LoadFromFile(dir / "gf.kfp", &progress));
  ASSERT_EQ(q.Samples.GetCount(), 3);
  for (int k = 0; k < 3; ++k) {
    const ClSample& a = *p.Samples.GetAt(k);
    const ClSample& b = *q.Samples.GetAt(k);
    SCOPED_TRACE(a.GetFileName());
    EXPECT_EQ(b.GetDyeCount(), 6);
    EXPECT_EQ(b.Info.DyeNames, a.Info.DyeNames);
    EXPECT_EQ(b.Info.DyeWavelengths, (std::vector<int16_t>{522, 554, 575, 595, 655, 620}));
    EXPECT_EQ(b.AlleleData.AllelePeaks.GetCount(), a.AlleleData.AllelePeaks.GetCount());
  }
  ASSERT_TRUE(q.SaveToFile(dir / "again.kfp", nullptr));
  EXPECT_EQ(testsupport::ReadBytes(dir / "again.kfp"), bytes);
  SetCurrentProject(nullptr);
}

}  // namespace
