// LadderBinsTest.cpp - a panel moved onto a synthetic allelic ladder with missing, merged and weak alleles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calibration/LadderBins.h"
#include "processing/data/ClAlleleData.h"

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
// and shift are taken from the whole marker, not from the order of the peaks.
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
    ClPanel panel;
    MakePanel(panel);
    ASSERT_TRUE(AdjustPanelToLadder(panel, ladder.stage, kStandardDye, "ladder.fsa"));

    const ClLocus& marker = *panel.Loci.GetAt(0);
    for (int b = 0; b < marker.GetCount(); ++b) {
      const St_Allele& bin = *marker.GetAt(b);
      SCOPED_TRACE(bin.Label);
      // Where no peak of its own stands, the bin is placed through its neighbours.
      const bool own = !c.removed.count(bin.Label) && !c.weak.count(bin.Label) && !c.merged.count(bin.Label);
      EXPECT_NEAR(bin.Size, where(bin.DefSize), own ? 0.15f : 0.5f);
      EXPECT_EQ(bin.AlleleReservedBlock.Height > 1000, own);
    }
    const ClPanel* sub = panel.FindSubPanel("ladder.fsa");
    ASSERT_NE(sub, nullptr);
    std::set<std::string> ladderBins;
    for (const St_Allele* bin : sub->Loci.GetAt(0)->GetVector())
      ladderBins.insert(bin->Label);
    std::set<std::string> expected;
    for (const Allele& a : kAlleles)
      if (!c.removed.count(a.label) && !c.weak.count(a.label) && !c.merged.count(a.label))
        expected.insert(a.label);
    // A merged peak may keep one of its two bins.
    for (const std::string& label : c.merged)
      ladderBins.erase(label);
    EXPECT_EQ(ladderBins, expected);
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
