// LadderBinsTest.cpp - a panel moved onto a synthetic allelic ladder with missing, merged and weak alleles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calibration/LadderBins.h"
#include "processing/calibration/MarkerAdjust.h"
#include "processing/calibration/PanelToLadder.h"
#include "processing/data/ClAlleleData.h"
#include "processing/data/SummaryTraces.h"

namespace {

// One marker of a 4-bp repeat, alleles 8 to 20 every 4 bp from 120 bp and the micro-variant 12.2
// two bp above 12, every bin a ladder allele.
struct Allele {
  const char* label;
  float size;
};
const std::vector<Allele> kAlleles = {{"8", 120}, {"9", 124}, {"10", 128}, {"11", 132}, {"12", 136}, {"12.2", 138},
                                      {"13", 140}, {"14", 144}, {"15", 148}, {"16", 152}, {"17", 156}, {"18", 160},
                                      {"19", 164}, {"20", 168}};
constexpr int kStandardDye = 4;

void MakePanel(ClPanel& panel)
{
  panel.PanelName = "Synthetic";
  ClLocus* marker = panel.Loci.Add(new ClLocus("M", 0, 1));
  marker->n_NucleotideRepeats = 4;
  for (const Allele& a : kAlleles) {
    St_Allele* bin = marker->AddNew();
    std::snprintf(bin->Label, sizeof bin->Label, "%s", a.label);
    bin->Size = bin->DefSize = a.size;
  }
  marker->SortAlleles();
}

void AddGaussian(float* row, int count, float centreTenths, float height)
{
  for (int x = 0; x < count; ++x) {
    const float d = (x - centreTenths) / 4.0f;
    row[x] += height * std::exp(-0.5f * d * d);
  }
}

// A ladder stage whose dye 0 shows the alleles where the run puts them: at offset + stretch x
// (size - 144) + 144 bp, each with a stutter one repeat below at a tenth of its height.
struct Ladder {
  ClAlleleData stage;
  explicit Ladder(int count = 4000) { stage.Data.GetMatrix()->Resize(5, count); fill(); }
  void fill()
  {
    for (int r = 0; r < 5; ++r)
      std::fill_n(stage.Data.GetRow(r), stage.Data.GetColCount(), 0.0f);
  }
  void Add(float size, float height)
  {
    float* row = stage.Data.GetRow(0);
    AddGaussian(row, stage.Data.GetColCount(), size * 10.0f, height);
    AddGaussian(row, stage.Data.GetColCount(), (size - 4.0f) * 10.0f, 0.1f * height);
  }
};

}  // namespace

// Every other label stays on its own peak whatever happens to one allele, and the run's stretch
// and shift are taken from the whole marker, not from the order of the peaks: through the ladder
// road (major then minor adjustment) and through the minor adjustment alone.
TEST(AdjustPanelToLadder, EveryOtherLabelStaysOnItsOwnPeak)
{
  struct Case {
    const char* what;
    float offset, stretch;
    std::set<std::string> removed, weak, merged;
  };
  const Case cases[] = {
      {"every allele shown", 1.0f, 1.0f, {}, {}, {}},
      {"one allele peak removed", 1.0f, 1.0f, {"15"}, {}, {}},
      {"the lowest allele peak removed", 1.0f, 1.0f, {"8"}, {}, {}},
      {"two alleles merged into one peak", 1.0f, 1.0f, {}, {}, {"12", "12.2"}},
      {"one allele weak", 1.0f, 1.0f, {}, {"17"}, {}},
      {"the whole marker shifted +6 bp and stretched 1 %", 6.0f, 1.01f, {}, {}, {}},
      {"shifted -5 bp, stretched, an allele missing", -5.0f, 0.99f, {"11"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto where = [&](float size) { return 144.0f + c.offset + c.stretch * (size - 144.0f); };
    Ladder ladder;
    float mergedAt = 0.0f;
    for (const Allele& a : kAlleles) {
      if (c.removed.count(a.label))
        continue;
      if (c.merged.count(a.label)) {
        mergedAt += where(a.size) / 2.0f;
        continue;
      }
      ladder.Add(where(a.size), c.weak.count(a.label) ? 150.0f : 2000.0f);
    }
    if (mergedAt > 0.0f)
      ladder.Add(mergedAt, 3000.0f);
    auto ownPeak = [&](const std::string& label) {
      return !c.removed.count(label) && !c.weak.count(label) && !c.merged.count(label);
    };
    // Where no peak of its own stands, the bin is placed through its neighbours.
    auto expectPlaced = [&](const ClLocus& marker) {
      for (const St_Allele* bin : marker.GetVector()) {
        SCOPED_TRACE(bin->Label);
        EXPECT_NEAR(bin->Size, where(bin->DefSize), ownPeak(bin->Label) ? 0.15f : 0.5f);
      }
    };

    {
      SCOPED_TRACE("the ladder road");
      ClPanel panel;
      MakePanel(panel);
      ASSERT_TRUE(AdjustPanelToLadder(panel, ladder.stage, kStandardDye, "ladder.fsa"));
      const ClLocus& marker = *panel.Loci.GetAt(0);
      expectPlaced(marker);
      for (const St_Allele* bin : marker.GetVector())
        EXPECT_EQ(bin->AlleleReservedBlock.Height > 1000, ownPeak(bin->Label)) << bin->Label;
      const ClPanel* sub = panel.FindSubPanel("ladder.fsa");
      ASSERT_NE(sub, nullptr);
      std::set<std::string> ladderBins;
      for (const St_Allele* bin : sub->Loci.GetAt(0)->GetVector())
        ladderBins.insert(bin->Label);
      std::set<std::string> expected;
      for (const Allele& a : kAlleles)
        if (ownPeak(a.label))
          expected.insert(a.label);
      // A merged peak may keep one of its two bins.
      for (const std::string& label : c.merged)
        ladderBins.erase(label);
      EXPECT_EQ(ladderBins, expected);
    }
    {
      SCOPED_TRACE("the minor adjustment alone");
      ClPanel panel;
      MakePanel(panel);
      ClLocus& marker = *panel.Loci.GetAt(0);
      const float lower = marker.LowerBoundary, upper = marker.UpperBoundary;
      ClMatrix<float> mean, max;
      ComputeMeanAndMaxTracesOfStages({&ladder.stage}, mean, max);
      std::vector<bool> paired;
      ASSERT_TRUE(AdjustMarkerBins(&marker, {&ladder.stage}, max[0], mean[0], mean.ColCount(), panel.AnalysisType,
                                   &paired));
      expectPlaced(marker);
      ASSERT_EQ(paired.size(), kAlleles.size());
      for (std::size_t b = 0; b < kAlleles.size(); ++b) {
        if (!c.merged.count(kAlleles[b].label)) {
          EXPECT_EQ(paired[b], ownPeak(kAlleles[b].label)) << kAlleles[b].label;
        }
      }
      EXPECT_FLOAT_EQ(marker.LowerBoundary, lower);
      EXPECT_FLOAT_EQ(marker.UpperBoundary, upper);
    }
  }
}

// The ladder's sub-panel is replaced, not added again, when the panel is moved a second time; a
// ladder without any peak moves nothing.
TEST(AdjustPanelToLadder, ReplacesTheLaddersSubPanelAndRefusesAnEmptyLadder)
{
  Ladder ladder;
  for (const Allele& a : kAlleles)
    ladder.Add(a.size + 1.0f, 2000.0f);
  ClPanel panel;
  MakePanel(panel);
  ASSERT_TRUE(AdjustPanelToLadder(panel, ladder.stage, kStandardDye, "ladder.fsa"));
  ASSERT_TRUE(AdjustPanelToLadder(panel, ladder.stage, kStandardDye, "ladder.fsa"));
  EXPECT_EQ(panel.SubPanels.GetCount(), 1);

  Ladder empty;
  ClPanel untouched;
  MakePanel(untouched);
  EXPECT_FALSE(AdjustPanelToLadder(untouched, empty.stage, kStandardDye, "empty.fsa"));
  EXPECT_EQ(untouched.SubPanels.GetCount(), 0);
  for (const St_Allele* bin : untouched.Loci.GetAt(0)->GetVector())
    EXPECT_FLOAT_EQ(bin->Size, bin->DefSize);
}

// The stutter one repeat below an allele and a dip between two alleles are no ladder alleles; an
// allele next to a much taller one keeps its place.
TEST(FindLadderAllelePeaks, LeavesOutStutterAndDips)
{
  Ladder ladder;
  float* row = ladder.stage.Data.GetRow(0);
  const int count = ladder.stage.Data.GetColCount();
  AddGaussian(row, count, 1000, 2000);  // 100 bp
  AddGaussian(row, count, 1040, 2100);  // 104 bp, next to a taller one
  AddGaussian(row, count, 1080, 4500);  // 108 bp
  AddGaussian(row, count, 1120, 2000);  // 112 bp
  AddGaussian(row, count, 1140, 600);   // a dip between 112 and 116
  AddGaussian(row, count, 1160, 2000);  // 116 bp
  AddGaussian(row, count, 1195, 500);   // 119.5: stutter of 123.5
  AddGaussian(row, count, 1235, 2000);  // 123.5 bp
  const std::vector<St_LadderPeak> peaks = FindLadderAllelePeaks(row, row, count, 900, 1300, 40);
  std::vector<int> positions;
  for (const St_LadderPeak& p : peaks)
    positions.push_back(p.Position);
  EXPECT_EQ(positions, (std::vector<int>{1000, 1040, 1080, 1120, 1160, 1235}));
}

namespace {

// A marker of the placement: its range, its peaks (tenths) and its registers, each a pairing of
// its bins (peak index per bin, -1 for none) with a score.
St_LadderMarkerPlan MakePlan(float lower, float upper, const std::vector<int>& positions,
                             const std::vector<std::pair<float, std::vector<int>>>& registers)
{
  St_LadderMarkerPlan plan;
  plan.lower = lower;
  plan.upper = upper;
  for (int position : positions)
    plan.peaks.push_back({position, 1000});
  for (const auto& [score, pairs] : registers) {
    St_LadderRegister r;
    r.Score = score;
    r.Pairs = pairs;
    for (int k : pairs)
      if (k >= 0) {
        if (r.FirstPeak < 0)
          r.FirstPeak = positions[k];
        r.LastPeak = positions[k];
      }
    plan.registers.push_back(r);
  }
  return plan;
}

}  // namespace

// One register per marker along the dye: the best pairing over all markers, never one peak for
// two markers, and a marker that fits beside none of the others left out while they are placed.
TEST(PlaceMarkersOnLadder, ChoosesOneRegisterPerMarkerAlongTheDye)
{
  struct Case {
    const char* what;
    std::vector<St_LadderMarkerPlan> markers;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"each marker's best register where they fit",
       {MakePlan(100, 120, {1010, 1050, 1090}, {{3.0f, {0, 1, 2}}}),
        MakePlan(125, 150, {1300, 1340}, {{2.0f, {0, 1}}, {1.0f, {-1, 0}}})},
       {0, 0}},
      {"the next marker's best register would take the last peak of the one before",
       {MakePlan(100, 120, {1010, 1050, 1090}, {{3.0f, {0, 1, 2}}}),
        MakePlan(125, 150, {1090, 1300, 1340}, {{3.0f, {0, 1, 2}}, {2.0f, {-1, 1, 2}}})},
       {0, 1}},
      {"a marker without registers between two others",
       {MakePlan(100, 120, {1010, 1050}, {{2.0f, {0, 1}}}), MakePlan(125, 150, {}, {}),
        MakePlan(155, 180, {1600, 1640}, {{2.0f, {0, 1}}})},
       {0, -1, 0}},
      {"a marker that fits beside neither neighbour is left out, the others placed",
       {MakePlan(100, 120, {1010, 1050}, {{2.0f, {0, 1}}}), MakePlan(125, 150, {1050}, {{1.0f, {0}}}),
        MakePlan(155, 180, {1600, 1640}, {{2.0f, {0, 1}}})},
       {0, -1, 0}},
      {"a marker nested in another's range lies between its peaks but shares none",
       {MakePlan(100, 170, {1000, 1040, 1600, 1640}, {{4.0f, {0, 1, 2, 3}}}),
        MakePlan(161, 163, {1600, 1620}, {{1.0f, {0}}, {0.9f, {1}}})},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceMarkersOnLadder(c.markers), c.expected);
  }
}

// A register a repeat off keeps the ladder's distance from the bins steady from one marker to
// the next, and real offsets jump by nearly a repeat between neighbours: only between markers
// whose bins are not their ladders' own does that steadiness decide; a marker whose bins are
// its ladder's alleles keeps the register its own pattern fits best.
TEST(PlaceMarkersOnLadder, AMarkerOnItsOwnLadderIsNotPulledByItsNeighbour)
{
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "its bins are its ladder's" : "kit bins without a ladder");
    St_LadderMarkerPlan before = MakePlan(100, 120, {1010, 1050, 1090}, {{3.0f, {0, 1, 2}}});
    St_LadderMarkerPlan next = MakePlan(125, 160, {1300, 1340, 1380, 1420}, {{3.1f, {0, 1, 2}}, {3.0f, {1, 2, 3}}});
    before.registers[0].LastOffset = 0.0f;
    next.registers[0].FirstOffset = -4.0f;  // its own pattern, 4 bp from where the neighbour is
    next.registers[1].FirstOffset = 0.0f;   // a repeat off, as steady as can be
    before.ownLadder = next.ownLadder = own;
    EXPECT_EQ(PlaceMarkersOnLadder({before, next}), (std::vector<int>{0, own ? 0 : 1}));
  }
}
