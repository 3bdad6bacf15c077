// ClPanelTest.cpp - deep panel copies, marker sorting, look-ups, names, neighbour limits and bin moves.
#include "panels/ClPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {

// A marker appended to the panel with bins of the default width at the given sizes.
ClLocus* AddLocus(ClPanel& panel, const char* name, int dye, std::initializer_list<float> sizes)
{
  // The panel's list takes over the new marker, so the tests never delete it. The pointer returned
  // is the very object in the list, which lets callers compare it with GetAt and use it as a
  // handle.
  ClLocus* locus = panel.Loci.Add(new ClLocus(name, dye, 1));
  for (float s : sizes) {
    // Only the size is set. The expected limits in the tests below follow from the default width:
    // 0.5 bp to each side of a bin, plus 2 bp up to the marker boundary. A single bin at 80
    // therefore gives a lower boundary of 77.5.
    auto* bin = new St_Allele;
    bin->Size = s;
    locus->Add(bin);
  }
  return locus;
}

// The titles come out in list order, so one comparison checks both which markers are present and
// how they are ordered. They are copied as strings and stay valid when markers are removed.
std::vector<std::string> Titles(const ClPanel& panel)
{
  std::vector<std::string> out;
  for (const ClLocus* locus : panel.Loci.GetVector())
    out.emplace_back(locus->MarkerTitle);
  return out;
}

} // namespace

TEST(ClPanel, AssignIsDeepDownToSubPanelsAndKeepsBackReferences)
{
  ClPanel source;
  source.PanelName = "Kit";
  source.Chemistry = "dye set G5";
  source.n_Ploidy = 4;
  source.AnalysisType = 2;
  // Bases is filled with four bytes and no terminator, which is why the checks use memcmp and not
  // a string comparison.
  std::memcpy(source.Bases, "ACGT", 4);
  source.Original = 1;
  // The two reserved fields get different values, so a copy that swaps them or fills both from one
  // is noticed.
  source.Reserved1 = 11;
  source.Reserved2 = 22;
  AddLocus(source, "D8S1179", 0, {128.0f, 132.0f});
  AddLocus(source, "TH01", 1, {170.0f});
  ClPanel* sub = source.SubPanels.AddNew();
  sub->SubPanelKey = "sample_A";
  AddLocus(*sub, "vWA", 2, {160.0f});

  ClPanel copy;
  AddLocus(copy, "old", 0, {50.0f});  // replaced, not kept
  copy.Assign(source);
  const ClPanel constructed(source);

  // The cast gives both pointers the same const type. Without it the braced list would mix
  // ClPanel* and const ClPanel*, and its element type could not be deduced.
  for (const ClPanel* p : {static_cast<const ClPanel*>(&copy), &constructed}) {
    SCOPED_TRACE(p == &copy ? "Assign" : "copy constructor");
    EXPECT_EQ(p->PanelName, "Kit");
    EXPECT_EQ(p->Chemistry, "dye set G5");
    EXPECT_EQ(p->n_Ploidy, 4);
    EXPECT_EQ(p->AnalysisType, 2);
    EXPECT_EQ(std::memcmp(p->Bases, "ACGT", 4), 0);
    EXPECT_EQ(p->Original, 1);
    EXPECT_EQ(p->Reserved1, 11);
    EXPECT_EQ(p->Reserved2, 22);
    EXPECT_EQ(Titles(*p), (std::vector<std::string>{"D8S1179", "TH01"}));
    for (int i = 0; i < p->Loci.GetCount(); ++i) {
      const ClLocus* locus = p->Loci.GetAt(i);
      EXPECT_NE(locus, source.Loci.GetAt(i));
      // A plain member-by-member copy would leave this pointer aimed at the source's marker, which
      // would dangle once the source is cleared below. The same holds for the owner of each bin.
      EXPECT_EQ(locus->LocusFilter.locus, locus);
      for (const St_Allele* bin : locus->GetVector())
        EXPECT_EQ(bin->owner, locus);
    }
    ASSERT_EQ(p->SubPanels.GetCount(), 1);
    const ClPanel* subCopy = p->SubPanels.GetAt(0);
    EXPECT_NE(subCopy, sub);
    EXPECT_EQ(subCopy->SubPanelKey, "sample_A");
    ASSERT_EQ(subCopy->Loci.GetCount(), 1);
    EXPECT_EQ(subCopy->Loci.GetAt(0)->LocusFilter.locus, subCopy->Loci.GetAt(0));
  }

  // The copies stand alone: changing or deleting the source leaves them intact.
  source.Loci.GetAt(0)->GetAt(0)->Size = 1.0f;
  // The address comparisons above need the source's markers and sub-panel to exist still, so the
  // source may only be emptied after the loop.
  source.Loci.Clear();
  source.SubPanels.Clear();
  EXPECT_EQ(copy.Loci.GetAt(0)->GetAt(0)->Size, 128.0f);
  EXPECT_EQ(constructed.SubPanels.GetAt(0)->Loci.GetAt(0)->GetAt(0)->Size, 160.0f);

  // An Assign that clears its target before reading would lose both markers here, because target
  // and source are the same panel.
  copy.Assign(copy);
  EXPECT_EQ(copy.Loci.GetCount(), 2);
}

// A read panel is moved into place instead of copied: the markers, bins and sub-panels are the
// same objects afterwards, still pointing at their own marker, and the old ones are gone.
TEST(ClPanel, MovingHandsOverTheMarkersAndSubPanelsThemselves)
{
  ClPanel source;
  source.PanelName = "Kit";
  source.Chemistry = "dye set G5";
  source.Lot_Number = "lot";
  source.SubPanelKey = "key";
  source.n_Ploidy = 4;
  source.AnalysisType = 1;
  std::memcpy(source.Bases, "ACGT", 4);
  source.Original = 1;
  source.Reserved1 = 11;
  source.Reserved2 = 22;
  const ClLocus* d8 = AddLocus(source, "D8S1179", 0, {128.0f, 132.0f});
  const ClPanel* sub = source.SubPanels.AddNew();

  for (bool assign : {false, true}) {
    SCOPED_TRACE(assign ? "move assignment" : "move constructor");
    // Each round moves from a fresh copy, since a move empties the panel it takes from. The source
    // itself has to survive both rounds.
    ClPanel from(source);
    // The addresses are noted before the move, because afterwards the lists of the moved-from
    // panel are empty.
    const ClLocus* locus = from.Loci.GetAt(0);
    const ClPanel* subPanel = from.SubPanels.GetAt(0);
    ClPanel assigned;
    AddLocus(assigned, "old", 0, {50.0f});  // replaced and deleted
    assigned.SubPanels.AddNew();
    // The optional delays construction, so that the move constructor runs only in the round that
    // tests it. The reference below then lets both rounds share the same checks.
    std::optional<ClPanel> constructed;
    if (assign)
      assigned = std::move(from);
    else
      constructed.emplace(std::move(from));
    const ClPanel& target = assign ? assigned : *constructed;
    EXPECT_EQ(target.PanelName, "Kit");
    EXPECT_EQ(target.Chemistry, "dye set G5");
    EXPECT_EQ(target.Lot_Number, "lot");
    EXPECT_EQ(target.SubPanelKey, "key");
    EXPECT_EQ(target.n_Ploidy, 4);
    EXPECT_EQ(target.AnalysisType, 1);
    EXPECT_EQ(std::memcmp(target.Bases, "ACGT", 4), 0);
    EXPECT_EQ(target.Original, 1);
    EXPECT_EQ(target.Reserved1, 11);
    EXPECT_EQ(target.Reserved2, 22);
    ASSERT_EQ(Titles(target), (std::vector<std::string>{"D8S1179"}));
    // Equal addresses show that the marker was handed over and not rebuilt. This is also why the
    // back references of the marker and its bins stay valid without being set again.
    EXPECT_EQ(target.Loci.GetAt(0), locus);
    EXPECT_EQ(locus->LocusFilter.locus, locus);
    for (const St_Allele* bin : locus->GetVector())
      EXPECT_EQ(bin->owner, locus);
    ASSERT_EQ(target.SubPanels.GetCount(), 1);
    EXPECT_EQ(target.SubPanels.GetAt(0), subPanel);
    // If the lists kept their entries, two panels would hold the same objects and both would try
    // to delete them.
    EXPECT_EQ(from.Loci.GetCount(), 0);
    EXPECT_EQ(from.SubPanels.GetCount(), 0);
  }
  EXPECT_EQ(source.Loci.GetAt(0), d8);
  EXPECT_EQ(source.SubPanels.GetAt(0), sub);
}

TEST(ClPanel, SortLociOrdersByDyeThenLowerBoundary)
{
  ClPanel panel;
  // The markers go in against the expected order. Dye 0 comes before dye 3 although the red marker
  // has the smallest size, and within dye 0 the lower boundary 117.5 comes before 287.5.
  AddLocus(panel, "red", 3, {80.0f});
  AddLocus(panel, "blue high", 0, {300.0f, 290.0f});
  AddLocus(panel, "blue low", 0, {120.0f});
  panel.SortLoci();
  EXPECT_EQ(Titles(panel), (std::vector<std::string>{"blue low", "blue high", "red"}));
  // The bins of a marker are in size order as well after the sort: 290 stands first although it
  // was added after 300.
  EXPECT_EQ(panel.Loci.GetAt(1)->GetAt(0)->Size, 290.0f);

  // Lower boundaries within 0.1 bp of each other compare equal.
  ClLocus a("a", 1, 1), b("b", 1, 1);
  for (ClLocus* l : {&a, &b}) {
    auto* bin = new St_Allele;
    bin->Size = 100.0f;
    l->Add(bin);
  }
  // The boundaries are set by hand once the bins are in, so that nothing Add does can replace
  // them. They differ by 0.05 bp: the comparison by dye and boundary treats that as equal, while
  // the one by lower boundary alone has no such tolerance and puts a first.
  a.LowerBoundary = 98.0f;
  b.LowerBoundary = 98.05f;
  EXPECT_EQ(CompareLociByDyeAndBoundary(a, b), 0);
  EXPECT_LT(CompareLociByLowerBoundary(a, b), 0);

  float lower = 0.0f, upper = 0.0f;
  // The range spans the markers of all dyes: 80 - 2.5 from the red one and 300 + 2.5 from a blue
  // one.
  panel.GetSizeRange(lower, upper);
  EXPECT_FLOAT_EQ(lower, 77.5f);
  EXPECT_FLOAT_EQ(upper, 302.5f);
  ClPanel empty;
  // The variables still hold 77.5 and 302.5, so the call must overwrite them. For an empty panel
  // the lower limit ends up above the upper one, and callers have to expect such an inverted
  // range.
  empty.GetSizeRange(lower, upper);
  EXPECT_EQ(lower, 1e10f);
  EXPECT_EQ(upper, 0.0f);
}

TEST(ClPanel, FindLocusIgnoresAsciiCaseWithinTheDye)
{
  ClPanel panel;
  // The first two titles differ only in case and sit in different dyes, so the rows can tell a
  // search over all dyes from one limited to a dye. None of the markers has bins, which does not
  // keep them from being found.
  AddLocus(panel, "D8S1179", 2, {});
  AddLocus(panel, "d8s1179", 1, {});
  AddLocus(panel, "TH01", 0, {});
  struct Row {
    const char* name;
    const char* find;
    int dye;
    int wantIndex;  // -1: not found
  };
  const Row rows[] = {
      {"any dye takes the first in list order", "d8s1179", -1, 0},
      {"only the given dye", "D8S1179", 1, 1},
      {"exact", "TH01", 0, 2},
      {"wrong dye", "TH01", 3, -1},
      {"unknown name", "FGA", -1, -1},
      {"a prefix is not a match", "TH0", -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ClLocus* want = row.wantIndex < 0 ? nullptr : panel.Loci.GetAt(row.wantIndex);
    EXPECT_EQ(panel.FindLocus(row.find, row.dye), want);
  }

  ClPanel* sub = panel.SubPanels.AddNew();
  sub->SubPanelKey = "Ladder.fsa";
  EXPECT_EQ(panel.FindSubPanel("Ladder.fsa"), sub);
  // Unlike marker names, sub-panel keys are compared with case.
  EXPECT_EQ(panel.FindSubPanel("ladder.fsa"), nullptr);
}

TEST(ClPanel, GetNameFindsKitNamesInTheFileName)
{
  ClPanel panel;
  panel.PanelName = "My Kit";
  struct Row {
    const char* fileName;
    std::string want;
  };
  // The rows show the order of steps. A null name gives the panel's own name. Otherwise everything
  // up to the last backslash, slash or colon is cut off, and a kit name is sought in the rest
  // regardless of case. If there is none, the file name is returned in capitals with its
  // extension. The last row has a kit name only in its folder, which does not count.
  const Row rows[] = {
      {nullptr, "My Kit"},
      {"C:\\panels\\identifiler_v2.xml", "Identifiler"},
      {"/home/lab/panels/identifiler_v2.xml", "Identifiler"},
      {"d:sgmplus.txt", "SGMplus"},
      {"cofiler_and_profiler.xml", "Cofiler"},
      {"POWPLEX16 HS.xml", "PowPlex16"},
      {"my panel.xml", "MY PANEL.XML"},
      {"C:\\identifiler\\other.xml", "OTHER.XML"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName ? row.fileName : "null");
    EXPECT_EQ(panel.GetName(row.fileName), row.want);
  }
}

TEST(ClPanel, RemoveEmptyLociRemovesEveryEmptyMarker)
{
  ClPanel panel;
  // Two empty markers stand next to each other on purpose. A loop that removes index 0 and then
  // goes on to index 1 would skip the second one, which has meanwhile moved down to 0.
  AddLocus(panel, "empty1", 0, {});
  AddLocus(panel, "empty2", 0, {});
  AddLocus(panel, "full", 0, {100.0f});
  AddLocus(panel, "empty3", 1, {});
  panel.RemoveEmptyLoci();
  EXPECT_EQ(Titles(panel), (std::vector<std::string>{"full"}));
}

TEST(ClPanel, NeighborLimits)
{
  ClPanel panel;
  ClLocus* only = AddLocus(panel, "only", 1, {200.0f});
  // The right marker is added before the left one, so neighbours have to be found by their
  // boundaries and not by their place in the list.
  ClLocus* right = AddLocus(panel, "right", 0, {150.0f, 152.0f});  // 147.5 .. 154.5
  ClLocus* left = AddLocus(panel, "left", 0, {100.0f, 104.0f});    // 97.5 .. 106.5

  float prev = 0.0f, next = 0.0f;
  // A limit of -1 means that there is no neighbour on that side. Both variables start at 0, so the
  // -1 must really be written.
  panel.GetNeighborLimits(only, prev, next);
  EXPECT_EQ(prev, -1.0f);
  EXPECT_EQ(next, -1.0f);
  panel.GetNeighborLimits(right, prev, next);
  EXPECT_FLOAT_EQ(prev, 106.5f);
  // The marker at 200 lies further right but belongs to another dye, so it does not count as a
  // neighbour.
  EXPECT_EQ(next, -1.0f);

  struct Row {
    const char* name;
    St_Allele* bin;
    float wantLeft, wantRight;
  };
  // A bin at the end of its marker pushes the marker boundary ahead of it by 2 bp. Its right edge
  // may therefore reach 147.5 - 2 = 145.5 before the two markers touch. Towards a bin of the same
  // marker the limit is that bin's edge: 100 + 0.5 = 100.5, or 152 - 0.5 = 151.5.
  const Row rows[] = {
      // Previous bin's right edge; next marker's lower boundary less the 2 bp from 104.5.
      {"last bin of the left marker", left->GetAt(1), 100.5f, 145.5f},
      // The left marker's upper boundary plus the 2 bp from 147.5 to 149.5; next bin's left edge.
      {"first bin of the right marker", right->GetAt(0), 108.5f, 151.5f},
      {"the only bin of its dye", only->GetAt(0), -1.0f, -1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float l = 0.0f, r = 0.0f;
    panel.GetAlleleNeighborLimits(row.bin, l, r);
    EXPECT_FLOAT_EQ(l, row.wantLeft);
    EXPECT_FLOAT_EQ(r, row.wantRight);
  }
}

TEST(ClPanel, MoveAlleleToLocus)
{
  ClPanel panel;
  ClLocus* source = AddLocus(panel, "A", 2, {100.0f, 104.0f});
  ClLocus* other = AddLocus(panel, "B", 2, {120.0f});
  // A second marker named B in another dye makes sure that the name alone does not decide the
  // target.
  AddLocus(panel, "B", 0, {50.0f});

  // Same name: nothing changes.
  St_Allele* first = source->GetAt(0);
  EXPECT_EQ(panel.MoveAlleleToLocus(first, "A"), first);
  EXPECT_EQ(source->GetCount(), 2);

  // Into the marker of that name in the bin's own dye, found regardless of case.
  St_Allele* moved = panel.MoveAlleleToLocus(first, "b");
  // From here on the test uses the returned bin and not the pointer it passed in. Nothing here
  // asserts that both are the same object, so callers should do likewise.
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->owner, other);
  // The moved bin of 100 bp comes before the one of 120 that was already there, so the target
  // marker stays in size order.
  EXPECT_EQ(other->GetAt(0), moved);
  EXPECT_EQ(moved->Size, 100.0f);
  EXPECT_EQ(source->GetCount(), 1);

  // Into a new marker; the emptied source marker is removed.
  moved = panel.MoveAlleleToLocus(source->GetAt(0), "C");
  ASSERT_NE(moved, nullptr);
  // Marker A has lost its last bin and is gone from the list, so the source pointer must not be
  // used after this move. The new marker stands at the end and takes over the dye of the bin.
  EXPECT_EQ(Titles(panel), (std::vector<std::string>{"B", "B", "C"}));
  const ClLocus* created = panel.Loci.GetAt(2);
  EXPECT_EQ(moved->owner, created);
  EXPECT_EQ(created->DyeIndex, 2);
  EXPECT_EQ(created->Enabled, 1);

  St_Allele loose;
  // The name B does exist in the panel, so the null result comes from the bin, which belongs to no
  // marker.
  EXPECT_EQ(panel.MoveAlleleToLocus(&loose, "B"), nullptr);
}
