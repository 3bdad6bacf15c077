// RealPullUpTest.cpp: the enhanced pull-up step on real runs of several kits, with alleles and
// bleed-through added to the traces the file reader returns, so that they pass every processing
// step as the real ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/PeakTableRows.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/pullup/PullUpPeaks.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace {

struct St_KitRun {
  const char* name;
  const char* file;  // under the shared data
  const char* panel;
  const char* standard;
};

// Sample runs of three kits on a 3100, a 3130xl and a 3500; no ladders, which skip the step.
const St_KitRun kRuns[] = {
    {"Fusion 1", "osiris/ppfusion-3500-hid/PPF_1_FTA_A06_01.hid", "PowerPlex_Fusion_Panels_IDX_v1_0.xml",
     "CC5_ILS_500.xml"},
    {"Fusion 2", "osiris/ppfusion-3500-hid/PPF_2_FTA_B06_02.hid", "PowerPlex_Fusion_Panels_IDX_v1_0.xml",
     "CC5_ILS_500.xml"},
    {"Identifiler", "osiris/identifiler-3100/Positive_Control.fsa", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml"},
    {"PowerPlex 16", "osiris/powerplex16-3100/positive_control.fsa", "PowerPlex_16_v1.xml", "ILS_600.xml"},
    {"3130xl", "seqinr-abif/1_FAC321_0000205983_B02_004.fsa", "Identifiler_v1.xml", "GS500_LIZ.xml"},
};

// One run processed alone in a project of its own, every option as it comes.
struct ProcessedRun {
  ClSizeStandard standard;
  ClPanel panel;
  ClProject project;
  ClSample* sample = nullptr;

  ~ProcessedRun() { SetCurrentProject(nullptr); }
};

using Craft = std::function<void(DynMatrix& raw)>;

// ploidy: the call's diploid filter, which takes any third peak of a marker.
std::unique_ptr<ProcessedRun> Process(const St_KitRun& kit, const Craft& craft, bool ploidy = true) {
  auto run = std::make_unique<ProcessedRun>();
  const std::string programDir = ALLOTRACE_PROGRAM_DIR;
  EXPECT_EQ(run->standard.LoadFromFile(programDir + "/SizeStd/" + kit.standard), 1);
  EXPECT_TRUE(run->panel.LoadFromFile((programDir + "/Panel/" + kit.panel).c_str()));
  SetCurrentProject(&run->project);
  std::vector<int> status;
  testsupport::FakeProgress progress;
  EXPECT_TRUE(run->project.ImportSampleFiles({testsupport::DataPath(kit.file)}, status, &progress));
  if (run->project.Samples.GetCount() != 1) return nullptr;
  run->sample = run->project.Samples.GetAt(0);
  run->project.SetSizeStandard(&run->standard);
  run->project.SetPanel(&run->panel);
  EXPECT_EQ(run->project.DiploidFilter.EnhancedPullup, 1);
  run->project.DiploidFilter.DoDiploidFilter = ploidy ? 1 : 0;
  if (craft) craft(run->sample->RawData.Data);
  EXPECT_TRUE(run->project.RunStep(0, 1, &progress));
  return run;
}

// The scan of a size (tenths) on the run's own sizing curve.
int ScanOf(const ClSample& s, int tenths, uint8_t method) {
  const std::vector<St_Point>& p = s.SizingPoints;
  size_t i = 1;
  while (i + 1 < p.size() && tenths > p[i].y) ++i;
  const int guess = static_cast<int>(p[i - 1].x + double(tenths - p[i - 1].y) * (p[i].x - p[i - 1].x) / (p[i].y - p[i - 1].y));
  std::vector<double> scans, sizes;
  for (int k = guess - 100; k <= guess + 100; ++k) scans.push_back(k);
  if (!InterpolateSizes(p, method, scans, sizes) || sizes.size() != scans.size()) return guess;
  size_t best = 0;
  for (size_t k = 1; k < sizes.size(); ++k)
    if (std::fabs(sizes[k] - tenths) < std::fabs(sizes[best] - tenths)) best = k;
  return static_cast<int>(scans[best]);
}

bool Saturated(const St_AllelePeak& p) {
  return std::any_of(p.QualityReasons.begin(), p.QualityReasons.end(), [](uint16_t r) {
    return r == ReasonSaturationRepaired || r == ReasonSaturationPullup;
  });
}

// Where an allele is added: under a tall peak of the source dye, where the target has nothing of
// its own within two repeats, inside a marker of the target dye, in one of its bins where the
// shipped bins fit the run. Of such places, those where even the smallest added allele stays
// above the call's floor of a fifth of the marker's tallest peak come first, then those with one
// allele at most (where it makes a genotype), then the tallest source.
struct Site {
  int source = -1, target = -1;
  int tenths = 0;        // the source peak's size
  int scan = 0;          // its apex in the file's trace
  float height = 0.0f;   // its height there above the trace's floor
  float sigma = 0.0f;    // of its shape there
  std::string marker;
};

float RawFloor(const float* row, int scans, int scan) {
  float floor = row[scan];
  for (int s = std::max(0, scan - 40); s <= std::min(scans - 1, scan + 40); ++s) floor = std::min(floor, row[s]);
  return floor;
}

Site FindSite(const ProcessedRun& run) {
  const ClSample& s = *run.sample;
  const ClAlleleData& stage = s.AlleleData;
  const int dyes = std::min(stage.Data.GetRowCount(), 5), length = stage.Data.GetColCount();
  const int standardDye = s.SizingState.StandardDye;
  Site best;
  double bestScore = 0.0;
  for (const St_AllelePeak* p : stage.AllelePeaks.GetVector()) {
    if (p->Dye == standardDye || p->Deleted || p->Height < 400 || Saturated(*p)) continue;
    for (int d = 0; d < dyes; ++d) {
      const std::vector<int> sources = PullUpSourceDyes(d);
      if (d == standardDye || std::find(sources.begin(), sources.end(), p->Dye) == sources.end()) continue;
      const float* row = stage.Data.GetRow(d);
      bool quiet = true;
      for (int t = std::max(0, p->SizeTenths - 80); t <= std::min(length - 1, p->SizeTenths + 80); ++t)
        quiet = quiet && row[t] < 100.0f;
      if (!quiet) continue;
      for (const ClLocus* m : run.project.Panel.Loci.GetVector()) {
        if (m->DyeIndex != d || p->SizeTenths < m->LowerBoundary * 10.0f || p->SizeTenths > m->UpperBoundary * 10.0f)
          continue;
        int alleles = 0, tallest = 1;
        for (const St_AllelePeak* q : stage.AllelePeaks.GetVector())
          if (q->Dye == d && !q->Deleted && q->Quality < PeakNonRealPeak && q->MarkerName == std::string(m->MarkerTitle)) {
            ++alleles;
            tallest = std::max(tallest, q->Height);
          }
        bool inBin = false;
        for (const St_Allele* bin : m->GetVector()) inBin = inBin || std::fabs(bin->Size * 10.0f - p->SizeTenths) <= 5.0f;
        const bool callable = 0.2 * p->Height >= 0.3 * tallest;
        const double score = (callable ? 4.0 : 0.0) + (inBin ? 2.0 : 0.0) + (alleles <= 1 ? 1.0 : 0.0) +
                             std::min(0.99, p->Height / 100000.0);
        if (score <= bestScore) continue;
        bestScore = score;
        best.source = p->Dye;
        best.target = d;
        best.tenths = p->SizeTenths;
        best.marker = m->MarkerTitle;
      }
    }
  }
  if (best.source < 0) return best;
  // The apex, height and width in the file's own trace.
  const DynMatrix& raw = s.RawData.Data;
  const float* row = raw.GetRow(best.source);
  const int scans = raw.GetColCount();
  const int guess = ScanOf(s, best.tenths, static_cast<uint8_t>(run.project.Options.SizeAlignMethod));
  int apex = guess;
  for (int k = guess - 3; k <= guess + 3; ++k)
    if (k >= 0 && k < scans && row[k] > row[apex]) apex = k;
  const float floor = RawFloor(row, scans, apex), half = floor + 0.5f * (row[apex] - floor);
  int left = apex, right = apex;
  while (left > 0 && row[left - 1] >= half) --left;
  while (right + 1 < scans && row[right + 1] >= half) ++right;
  best.scan = apex;
  best.height = row[apex] - floor;
  best.sigma = std::max(1.0f, static_cast<float>(right - left + 1) / 2.3548f);
  return best;
}

// The called or kept peak of dye within half a base pair of tenths.
const St_AllelePeak* PeakNear(const ClAlleleData& stage, int dye, int tenths) {
  for (const St_AllelePeak* p : stage.AllelePeaks.GetVector())
    if (p->Dye == dye && !p->Deleted && std::abs(p->SizeTenths - tenths) <= 5) return p;
  return nullptr;
}

bool HasReason(const St_AllelePeak& p, uint16_t code) {
  return std::find(p.QualityReasons.begin(), p.QualityReasons.end(), code) != p.QualityReasons.end();
}

// The runs as the file gives them, processed once for every test here.
class RealPullUp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new testsupport::ScopedHome;
    for (const St_KitRun& kit : kRuns) {
      std::unique_ptr<ProcessedRun> run = Process(kit, nullptr);
      sites_.push_back(run ? FindSite(*run) : Site{});
      references_.push_back(std::move(run));
    }
    SetCurrentProject(nullptr);
  }
  static void TearDownTestSuite() {
    references_.clear();
    sites_.clear();
    delete home_;
    home_ = nullptr;
  }

  static int RunIndex(const char* name) {
    for (size_t i = 0; i < std::size(kRuns); ++i)
      if (std::string(kRuns[i].name) == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
  }

  static testsupport::ScopedHome* home_;
  static std::vector<std::unique_ptr<ProcessedRun>> references_;
  static std::vector<Site> sites_;
};

testsupport::ScopedHome* RealPullUp::home_ = nullptr;
std::vector<std::unique_ptr<ProcessedRun>> RealPullUp::references_;
std::vector<Site> RealPullUp::sites_;

// A peak of the shape of the source's at the site, of height on top of the trace's.
void AddPeakAt(DynMatrix& raw, int dye, const Site& site, float height) {
  float* row = raw.GetRow(dye);
  const int reach = static_cast<int>(6.0f * site.sigma);
  for (int s = std::max(0, site.scan - reach); s <= std::min(raw.GetColCount() - 1, site.scan + reach); ++s) {
    const float z = (s - site.scan) / site.sigma;
    row[s] += height * std::exp(-0.5f * z * z);
  }
}

bool Listed(const std::vector<int>& list, int scan) {
  return std::any_of(list.begin(), list.end(), [scan](int s) { return std::abs(s - scan) <= 2; });
}

enum class En_Outcome {
  Called,     // in the allele table, its own peak
  CloseCall,  // in the allele table with the "possible pull-up" reason
  TooLow,     // below the marker's floor: not in the table, yet not cut either
};

// An allele of the target dye added under a taller peak of the source dye at a share of its
// height, with the source peak's own width. Every run here bleeds below 0.02 into the pair, so
// none is cut; the table alone (0.4, 0.6 for yellow into red) cut every row below it.
TEST_F(RealPullUp, ACoMigratingAlleleIsKeptAndACloseOneSaysSo) {
  using enum En_Outcome;
  struct Row {
    const char* run;
    float share;
    En_Outcome outcome;
  };
  // PowerPlex 16's green source peaks read 0.012 into yellow with a spread of 0.05, the widest
  // of these runs: its margin of 0.15 leaves 0.16 to 0.31 as close calls. Its positive control is
  // weak (450 RFU at the site): a fifth of that is under FGA's floor.
  const Row rows[] = {
      {"Fusion 1", 0.2f, Called},       {"Fusion 1", 0.3f, Called},     {"Fusion 1", 0.45f, Called},
      {"Fusion 1", 0.6f, Called},       {"Fusion 2", 0.2f, Called},     {"Fusion 2", 0.3f, Called},
      {"Fusion 2", 0.45f, Called},      {"Fusion 2", 0.6f, Called},     {"Identifiler", 0.2f, Called},
      {"Identifiler", 0.3f, Called},    {"Identifiler", 0.45f, Called}, {"Identifiler", 0.6f, Called},
      {"PowerPlex 16", 0.2f, TooLow},   {"PowerPlex 16", 0.3f, CloseCall},
      {"PowerPlex 16", 0.45f, Called},  {"PowerPlex 16", 0.6f, Called}, {"3130xl", 0.2f, Called},
      {"3130xl", 0.3f, Called},         {"3130xl", 0.45f, Called},      {"3130xl", 0.6f, Called},
  };
  for (const Row& row : rows) {
    const int k = RunIndex(row.run);
    const Site& site = sites_[k];
    SCOPED_TRACE(std::string(row.run) + " at " + std::to_string(row.share));
    ASSERT_GE(site.source, 0) << "no place for an allele";
    // Without the call's ploidy filter: in these full profiles nearly every marker has its two
    // alleles, and the filter would take an added third whatever the pull-up step did.
    std::unique_ptr<ProcessedRun> run = Process(
        kRuns[k], [&](DynMatrix& raw) { AddPeakAt(raw, site.target, site, row.share * site.height); }, false);
    ASSERT_TRUE(run);
    const ClAlleleData& stage = run->sample->AlleleData;
    const St_DyeBleed* bleed = stage.PullUpBleeds.Find(site.source, site.target, false);
    ASSERT_NE(bleed, nullptr);
    const St_AllelePeak* source = PeakNear(stage, site.source, site.tenths);
    const St_AllelePeak* allele = PeakNear(stage, site.target, site.tenths);
    std::printf("%-12s %s under %s at %.1f bp (%d RFU) x %.2f: bleed %.4f spread %.4f margin %.4f of %d peaks; "
                "%s %s %d RFU%s\n",
                row.run, DyeColorName(site.target), DyeColorName(site.source), site.tenths / 10.0,
                source ? source->Height : -1, row.share, bleed->ratio, bleed->spread, bleed->Margin(), bleed->count,
                allele ? allele->MarkerName : "none", allele ? allele->AlleleName : "", allele ? allele->Height : 0,
                allele && HasReason(*allele, ReasonPossiblePullup) ? ", possible pull-up" : "");
    EXPECT_LT(bleed->ratio, 0.1f);
    EXPECT_FALSE(Listed(stage.PullUpLists[site.target], site.scan)) << "cut as pull-up";
    if (row.outcome == TooLow) {
      EXPECT_EQ(allele, nullptr);
      continue;
    }
    if (!allele) {
      ADD_FAILURE() << "not in the allele table";
      continue;
    }
    EXPECT_EQ(allele->MarkerName, site.marker);
    EXPECT_LE(allele->Quality, PeakUndetermined);
    EXPECT_EQ(HasReason(*allele, ReasonPossiblePullup), row.outcome == CloseCall);
    if (row.outcome == CloseCall) {
      // As the reviewer reads it in the allele table and the report.
      PeakTableRow cells;
      FillPeakTableRow(allele, cells);
      EXPECT_NE(cells[ColQualityReasons].find(std::string("possible pull-up from ") + DyeColorName(site.source) +
                                              ", " + FormatFloatFixed(allele->PullUpRatio, 2) + " of its height"),
                std::string::npos)
          << cells[ColQualityReasons];
      EXPECT_NEAR(allele->PullUpRatio, row.share, 0.05f);
      EXPECT_GE(allele->Quality, PeakCheck);
    }
  }
}

// Real pull-up as a colour-separation error makes it: k times the source dye's whole trace added
// to the target's, so that every source peak bleeds alike, at the run's measured bleed and at
// 0.05, 0.1 and 0.2. Under every source peak where the target had nothing of its own, nothing is
// left in the allele table: the step cut it, or it is too small to call.
TEST_F(RealPullUp, BleedThroughOfTheWholeTraceIsRemoved) {
  for (size_t r = 0; r < std::size(kRuns); ++r) {
    const Site& site = sites_[r];
    ASSERT_GE(site.source, 0) << kRuns[r].name;
    const ClAlleleData& before = references_[r]->sample->AlleleData;
    const St_DyeBleed* own = before.PullUpBleeds.Find(site.source, site.target, false);
    ASSERT_NE(own, nullptr);
    // The source peaks where the target has nothing of its own.
    std::vector<int> sites;
    const int length = before.Data.GetColCount();
    const float* target = before.Data.GetRow(site.target);
    for (const St_AllelePeak* p : before.AllelePeaks.GetVector()) {
      if (p->Dye != site.source || p->Deleted || p->Height < 500) continue;
      float most = 0.0f;
      for (int t = std::max(0, p->SizeTenths - 30); t <= std::min(length - 1, p->SizeTenths + 30); ++t)
        most = std::max(most, target[t]);
      if (most < 50.0f) sites.push_back(p->SizeTenths);
    }
    for (const float k : {std::max(own->ratio, 0.0f), 0.05f, 0.1f, 0.2f}) {
      SCOPED_TRACE(std::string(kRuns[r].name) + " k " + std::to_string(k));
      std::unique_ptr<ProcessedRun> run = Process(kRuns[r], [&](DynMatrix& raw) {
        const float* from = raw.GetRow(site.source);
        float* to = raw.GetRow(site.target);
        for (int s = 0; s < raw.GetColCount(); ++s) to[s] += k * from[s];
      });
      ASSERT_TRUE(run);
      const ClAlleleData& stage = run->sample->AlleleData;
      const St_DyeBleed* bleed = stage.PullUpBleeds.Find(site.source, site.target, false);
      ASSERT_NE(bleed, nullptr);
      int left = 0;
      for (int tenths : sites) {
        const St_AllelePeak* p = PeakNear(stage, site.target, tenths);
        if (!p) continue;
        ++left;
        ADD_FAILURE() << "left at " << tenths / 10.0 << " bp: " << p->Height << " RFU " << p->MarkerName << " "
                      << p->AlleleName;
      }
      std::printf("%-12s %s into %s k %.4f: measured %.4f spread %.4f of %d peaks; %zu source peaks, %d listed, %d left\n",
                  kRuns[r].name, DyeColorName(site.source), DyeColorName(site.target), k, bleed->ratio, bleed->spread,
                  bleed->count, sites.size(), static_cast<int>(stage.PullUpLists[site.target].size()), left);
    }
  }
}

// The real example: the off-scale green TH01 peak at 186.9 bp of this run bled into blue (917 RFU
// in the file, D21S11's range) and yellow (985, vWA's). The saturation repair flattens both
// under it; the pull-up step cuts nothing more, as before, and judges nothing a close call. The
// three markers keep the peaks they had.
TEST(RealPullUpExample, TheOffScaleRunKeepsItsRemoval) {
  testsupport::ScopedHome home;
  const St_KitRun kit = {"B08", "osiris/identifiler-3100/artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
                         "Identifiler_v1.xml", "GS500_LIZ_75-500.xml"};
  std::unique_ptr<ProcessedRun> run = Process(kit, nullptr);
  ASSERT_TRUE(run);
  const ClAlleleData& stage = run->sample->AlleleData;
  ASSERT_EQ(stage.PeaksUnderSaturate.size(), 4u);
  for (int dye : {0, 2}) {
    float most = 0.0f;
    for (int t = 1855; t <= 1885; ++t) most = std::max(most, stage.Data.GetRow(dye)[t]);
    EXPECT_LT(most, 300.0f) << dye;
  }
  for (size_t d = 0; d < stage.PullUpLists.size(); ++d) {
    if (static_cast<int>(d) == run->sample->SizingState.StandardDye) continue;
    EXPECT_TRUE(stage.PullUpLists[d].empty()) << d;
  }
  EXPECT_TRUE(stage.PossiblePullUps.empty());
  std::map<std::string, std::vector<int>> kept;
  for (const St_AllelePeak* p : stage.AllelePeaks.GetVector())
    if (!p->Deleted && (std::string(p->MarkerName) == "D3S1358" || std::string(p->MarkerName) == "D21S11" ||
                        std::string(p->MarkerName) == "vWA"))
      kept[p->MarkerName].push_back(p->SizeTenths);
  const std::map<std::string, std::vector<int>> expected = {
      {"D3S1358", {1328}}, {"D21S11", {2011, 2230}}, {"vWA", {1759, 1799}}};
  EXPECT_EQ(kept, expected);
}

}  // namespace
