// LadderSubPanelTest.cpp: the ladder's own sub-panel after the project panel's changes are kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editors/headless/LadderSubPanel.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"

namespace {

ClLocus* AddMarker(ClPanel& panel, const char* name, int dye, std::vector<float> sizes) {
  ClLocus* marker = panel.Loci.Add(new ClLocus(name, dye, 1));
  for (float size : sizes) {
    auto* bin = new St_Allele();
    std::snprintf(bin->Label, sizeof bin->Label, "%g", size);
    bin->DefSize = bin->Size = size;
    marker->Add(bin);
  }
  marker->LowerBoundary = sizes.front() - 2;
  marker->UpperBoundary = sizes.back() + 2;
  return marker;
}

std::vector<float> SizesOf(ClPanel* panel, const char* marker) {
  std::vector<float> out;
  if (ClLocus* m = panel ? panel->FindLocus(marker, -1) : nullptr)
    for (const St_Allele* bin : m->GetVector()) out.push_back(bin->Size);
  return out;
}

// The kept project panel: M1 and M2 moved by 1 bp, M3 as before; the records of the changes.
struct Kept {
  ClPanel panel;
  ClPointerArray<ClLocus> changed;
  Kept() {
    panel.PanelName = "Kit";
    AddMarker(panel, "M1", 0, {101, 105});
    AddMarker(panel, "M2", 1, {201, 205});
    AddMarker(panel, "M3", 2, {300, 304});
    for (const char* name : {"m1", "M2"}) {
      ClLocus* record = changed.AddCopy(*panel.FindLocus(name, -1));
      record->LowerBoundary -= 5;  // a record spans the marker's old place too
    }
  }
};

TEST(LadderSubPanel, WithoutOneTheLadderGetsACopyOfTheKeptPanel) {
  Kept kept;
  auto* other = new ClPanel;
  other->SubPanelKey = "other.fsa";
  kept.panel.SubPanels.Add(other);
  ClPanel* sub = KeepLadderSubPanel(kept.panel, "LADDER.fsa", kept.changed);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(kept.panel.FindSubPanel("LADDER.fsa"), sub);
  EXPECT_EQ(kept.panel.SubPanels.GetCount(), 2);
  EXPECT_EQ(sub->PanelName, "Kit");
  EXPECT_EQ(sub->SubPanels.GetCount(), 0);
  for (const char* name : {"M1", "M2", "M3"}) EXPECT_EQ(SizesOf(sub, name), SizesOf(&kept.panel, name)) << name;
}

TEST(LadderSubPanel, AnOwnSubPanelTakesTheChangedMarkersOnly) {
  Kept kept;
  auto* sub = new ClPanel;
  sub->SubPanelKey = "LADDER.fsa";
  AddMarker(*sub, "M1", 0, {100, 104});
  AddMarker(*sub, "M3", 2, {299, 303});
  AddMarker(*sub, "M4", 3, {400, 404});
  kept.changed.AddCopy(*sub->FindLocus("M4", -1));  // deleted from the kept panel
  kept.panel.SubPanels.Add(sub);
  auto* other = new ClPanel;
  other->SubPanelKey = "other.fsa";
  AddMarker(*other, "M1", 0, {100, 104});
  kept.panel.SubPanels.Add(other);

  ASSERT_EQ(KeepLadderSubPanel(kept.panel, "LADDER.fsa", kept.changed), sub);
  struct Case {
    ClPanel* panel;
    const char* marker;
    std::vector<float> sizes;
  } cases[] = {
      {sub, "M1", {101, 105}},    // changed: the kept panel's bins
      {sub, "M2", {201, 205}},    // changed and missing: appended
      {sub, "M3", {299, 303}},    // not changed: the ladder's own bins stay
      {sub, "M4", {}},            // deleted: dropped
      {other, "M1", {100, 104}},  // another sample's sub-panel is not touched
  };
  for (const Case& c : cases) EXPECT_EQ(SizesOf(c.panel, c.marker), c.sizes) << c.panel->SubPanelKey << " " << c.marker;
  // The marker's own range, not the wider range of its record.
  EXPECT_EQ(sub->FindLocus("M1", -1)->LowerBoundary, kept.panel.FindLocus("M1", -1)->LowerBoundary);
  EXPECT_EQ(kept.panel.SubPanels.GetCount(), 2);
}

// With the bins the ladder holds, a marker named there keeps only those in the sub-panel, on
// creation and on a refresh alike; the project panel keeps all of its bins.
TEST(LadderSubPanel, OnlyTheBinsTheLadderHoldsAreKept) {
  const LadderBins filled = {{"M1", {"105"}}, {"M3", {}}};
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "refreshed" : "created");
    Kept kept;
    if (existing) {
      auto* sub = new ClPanel;
      sub->SubPanelKey = "LADDER.fsa";
      AddMarker(*sub, "M1", 0, {100, 104});
      AddMarker(*sub, "M3", 2, {299, 303});
      kept.panel.SubPanels.Add(sub);
    }
    ClPanel* sub = KeepLadderSubPanel(kept.panel, "LADDER.fsa", kept.changed, &filled);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(SizesOf(sub, "M1"), std::vector<float>{105});
    EXPECT_EQ(SizesOf(sub, "M2"), (std::vector<float>{201, 205})) << "not named: every bin";
    // M3 is not changed: created, it holds none of its bins; refreshed, it keeps its own.
    EXPECT_EQ(SizesOf(sub, "M3"), existing ? (std::vector<float>{299, 303}) : std::vector<float>{});
    EXPECT_EQ(SizesOf(&kept.panel, "M1"), (std::vector<float>{101, 105}));
  }
}

// A kit marker whose bins mark its ladder alleles keeps only those in the sub-panel, also
// where the minor step put a bin the ladder lacks onto a peak (a stutter); a marker without
// marks keeps what the minor step names, or every bin after the major step alone.
TEST(LadderSubPanel, AMarkedMarkerKeepsItsLadderAllelesOnly) {
  const LadderBins filled = {{"M1", {"101", "105"}}, {"M3", {"304"}}};
  for (const LadderBins* given : {static_cast<const LadderBins*>(nullptr), &filled}) {
    SCOPED_TRACE(given ? "after the minor step" : "the major step alone");
    Kept kept;
    for (const char* name : {"M1", "M2"}) {
      ClLocus* m = kept.panel.FindLocus(name, -1);
      m->GetAt(0)->AlleleReservedBlock.Height = kNonLadderBinHeight;
      m->GetAt(1)->AlleleReservedBlock.Height = kLadderBinHeight;
    }
    ClPanel* sub = KeepLadderSubPanel(kept.panel, "LADDER.fsa", kept.changed, given);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(SizesOf(sub, "M1"), std::vector<float>{105});
    EXPECT_EQ(SizesOf(sub, "M2"), std::vector<float>{205});
    EXPECT_EQ(SizesOf(sub, "M3"), given ? std::vector<float>{304} : (std::vector<float>{300, 304})) << "no marks";
    EXPECT_EQ(SizesOf(&kept.panel, "M1"), (std::vector<float>{101, 105}));
  }
  // Heights a trace gave are no marks, even where one of them happens to be a mark's.
  Kept traced;
  ClLocus* m1 = traced.panel.FindLocus("M1", -1);
  m1->GetAt(0)->AlleleReservedBlock.Height = 350;
  m1->GetAt(1)->AlleleReservedBlock.Height = kLadderBinHeight;
  EXPECT_EQ(SizesOf(KeepLadderSubPanel(traced.panel, "LADDER.fsa", traced.changed), "M1"), (std::vector<float>{101, 105}));
}

TEST(LadderSubPanel, NoKeyOrNoMarkersGiveNone) {
  Kept kept;
  EXPECT_EQ(KeepLadderSubPanel(kept.panel, "", kept.changed), nullptr);
  ClPanel empty;
  EXPECT_EQ(KeepLadderSubPanel(empty, "LADDER.fsa", kept.changed), nullptr);
  EXPECT_EQ(kept.panel.SubPanels.GetCount() + empty.SubPanels.GetCount(), 0);
}

}  // namespace
