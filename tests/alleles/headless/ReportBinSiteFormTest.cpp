// ReportBinSiteFormTest.cpp: the report bin columns dialog's copy of the sites, the dye filter,
// checking, and merging a run of neighbouring sites of one dye.
#include <gtest/gtest.h>

#include "alleles/headless/BinSiteFixture.h"
#include "alleles/headless/ReportBinSiteForm.h"

namespace {

using binsitefixture::Sites;

std::vector<std::string> Numbers(const ReportBinSiteForm& f) {
  std::vector<std::string> out;
  for (const auto& item : f.items) out.push_back(item.no);
  return out;
}

// Rows count within the list as it is shown now, so with a dye hidden a row is not the site's
// index. Earlier selections are cleared first, and each row must exist in the list.
void SelectSites(ReportBinSiteForm& f, std::initializer_list<size_t> rows) {
  for (auto& item : f.items) item.selected = false;
  for (size_t r : rows) f.items[r].selected = true;
}

TEST(ReportBinSiteForm, AnOwnCopyAndTheListOfIt) {
  Sites s;
  ReportBinSiteForm f(true, s.list, 4);
  ASSERT_EQ(f.sites.GetCount(), 6);
  // The sites are new objects, but the bin pointer inside them is the caller's, so the copy does
  // not own its bins.
  EXPECT_NE(f.sites.GetAt(0), s.list.GetAt(0)) << "a copy, not the caller's sites";
  EXPECT_EQ(f.sites.GetAt(0)->Label, "b1");
  EXPECT_EQ(f.sites.GetAt(0)->Bin, s.list.GetAt(0)->Bin);
  f.fill();
  ASSERT_EQ(f.items.size(), 6u);
  const ReportBinSiteForm::Item& first = f.items[0];
  EXPECT_EQ(first.no, "1");
  EXPECT_EQ(first.dye, "Blue");
  EXPECT_EQ(first.dyeColor, 0xFF0000u);
  EXPECT_EQ(first.size, f.sites.GetAt(0)->GetPositionText());
  EXPECT_EQ(first.range, "1.0 - 1.0");
  EXPECT_EQ(first.marker, "D1");
  EXPECT_EQ(f.items[2].marker, "") << "a site without marker";
  EXPECT_TRUE(first.checked);
  EXPECT_EQ(f.listColor(), 0xFFFFFFu);
  // The first constructor argument switches the list on; with false it turns grey and is disabled.
  EXPECT_EQ(ReportBinSiteForm(false, s.list, 4).listColor(), 0xC0C0C0u);
  EXPECT_FALSE(ReportBinSiteForm(false, s.list, 4).listEnabled());
}

TEST(ReportBinSiteForm, TheDyeFilter) {
  struct Case {
    const char* name;
    int dyeCount;
    // Each click is a dye and whether its button ends up down.
    std::vector<std::pair<int, bool>> clicks;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {"every dye shown", 5, {}, {"1", "2", "3", "4", "5", "6"}},
      {"green released: its number is skipped", 5, {{1, false}}, {"1", "2", "3", "5", "6"}},
      {"blue released", 5, {{0, false}}, {"4", "6"}},
      {"blue released and pressed again", 5, {{0, false}, {0, true}}, {"1", "2", "3", "4", "5", "6"}},
      // Orange is beyond a four-dye project: its button is disabled but down, so its site stays.
      {"a dye beyond the dye count cannot be hidden", 4, {{4, false}}, {"1", "2", "3", "4", "5", "6"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Sites s;
    ReportBinSiteForm f(true, s.list, k.dyeCount);
    for (int d = 0; d < 5; ++d) {
      EXPECT_EQ(f.dyeEnabled[d], d < k.dyeCount);
      EXPECT_TRUE(f.dyeDown[d]);
    }
    // One fill comes before the clicks and none after, so setDyeDown must bring the list up to
    // date itself. The numbers count all sites: with green hidden they run 1, 2, 3, 5, 6.
    f.fill();
    for (auto [dye, down] : k.clicks) f.setDyeDown(dye, down);
    EXPECT_EQ(Numbers(f), k.numbers);
  }
}

TEST(ReportBinSiteForm, CheckingReachesTheSitesOfTheListOnly) {
  Sites s;
  ReportBinSiteForm f(true, s.list, 5);
  f.fill();
  f.setDyeDown(1, false);  // the green site is hidden
  // Works through the list items, not the sites, so the green site at index 3 is passed over while
  // it is hidden.
  f.checkAll(false);
  for (int i = 0; i < f.sites.GetCount(); ++i)
    EXPECT_EQ(f.sites.GetAt(i)->Reported, i == 3) << "only the hidden green site keeps its check, site " << i;
  SelectSites(f, {0, 2});
  f.checkSelected(true);
  EXPECT_TRUE(f.sites.GetAt(0)->Reported && f.sites.GetAt(2)->Reported);
  EXPECT_FALSE(f.sites.GetAt(1)->Reported);
  EXPECT_TRUE(f.items[0].checked);
  // Checking one row leaves the selection alone, so rows 0 and 2 are still the ones that the next
  // checkSelected unchecks.
  f.setChecked(1, true);
  EXPECT_TRUE(f.sites.GetAt(1)->Reported);
  f.checkSelected(false);
  EXPECT_FALSE(f.sites.GetAt(0)->Reported);
  EXPECT_TRUE(s.list.GetAt(0)->Reported) << "the caller's sites are untouched";
}

TEST(ReportBinSiteForm, WhenMergingIsOffered) {
  struct Case {
    const char* name;
    bool hideGreen;
    // Merging needs at least two selected rows of one dye with no gap between them, judged by the
    // list as shown and not by the full set of sites.
    std::initializer_list<size_t> rows;
    bool offered;
  } cases[] = {
      {"three neighbouring blue sites", false, {0, 1, 2}, true},
      {"two", false, {1, 2}, true},
      {"one alone", false, {1}, false},
      {"none", false, {}, false},
      {"a blue and the green", false, {2, 3}, false},
      {"two blue that are not neighbours in the list", false, {0, 2}, false},
      {"blue neighbours once green is hidden", true, {2, 3}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Sites s;
    ReportBinSiteForm f(true, s.list, 5);
    f.fill();
    // Hiding green closes the gap: rows 2 and 3 are then the sites numbered 3 and 5, both blue.
    if (k.hideGreen) f.setDyeDown(1, false);
    SelectSites(f, k.rows);
    EXPECT_EQ(f.canMerge(), k.offered);
  }
}

TEST(ReportBinSiteForm, MergingThreeSitesIntoTheFirst) {
  Sites s;
  ReportBinSiteForm f(true, s.list, 5);
  f.fill();
  // Changed directly in the site, so the list has to be filled again to match. The merged site
  // must keep this unchecked state of the first one although the other two are checked.
  f.sites.GetAt(0)->Reported = false;
  f.fill();
  SelectSites(f, {0, 1, 2});
  f.merge();
  // Three sites become one, which leaves 6 - 2 = 4.
  ASSERT_EQ(f.sites.GetCount(), 4);
  const St_BinSite* merged = f.sites.GetAt(0);
  EXPECT_EQ(merged->Left, 1000);
  EXPECT_EQ(merged->Right, 1070);
  // The middle of the merged range: (1000 + 1070) / 2 = 1035.
  EXPECT_EQ(merged->Position, 1035);
  // The merged site drops its bin but keeps the marker, label and dye of the first.
  EXPECT_EQ(merged->Bin, nullptr);
  EXPECT_EQ(merged->Marker, &s.marker);
  EXPECT_EQ(merged->Label, "b1");
  EXPECT_EQ(merged->Dye, 0);
  EXPECT_FALSE(merged->Reported);
  // In the sites green has moved up from index 3 to 1, while its list item still carries the
  // number 4.
  EXPECT_EQ(f.sites.GetAt(1)->Label, "g1");
  // The list loses the merged items and keeps its numbers until it is filled again.
  EXPECT_EQ(Numbers(f), (std::vector<std::string>{"1", "4", "5", "6"}));
  EXPECT_TRUE(f.items[0].selected);
  EXPECT_FALSE(f.items[1].selected);
  EXPECT_EQ(f.items[0].size, merged->GetPositionText());
  EXPECT_EQ(f.items[0].range, "3.5 - 3.5");
  EXPECT_EQ(s.list.GetCount(), 6) << "the caller's list waits for OK";
  // Without a run nothing happens.
  SelectSites(f, {0, 2});
  // Rows 0 and 2 have the green site between them. merge checks for a run itself, so calling it
  // without asking canMerge first changes nothing.
  f.merge();
  EXPECT_EQ(f.sites.GetCount(), 4);
}

TEST(ReportBinSiteForm, CopyBinSitesReplacesTheDestination) {
  Sites s;
  ClPointerArray<St_BinSite> dest;
  // One site is already there, so a copy that only appended would end with 7 instead of 6.
  binsitefixture::AddSite(dest, 3, 1, 2, "old");
  CopyBinSites(dest, s.list);
  ASSERT_EQ(dest.GetCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const St_BinSite& a = *dest.GetAt(i);
    const St_BinSite& b = *s.list.GetAt(i);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Dye, b.Dye);
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Right, b.Right);
    // Marker and bin are copied as pointers: both lists refer to the same objects, which must
    // outlive the copy.
    EXPECT_EQ(a.Marker, b.Marker);
    EXPECT_EQ(a.Bin, b.Bin);
    EXPECT_EQ(a.Reported, b.Reported);
    EXPECT_EQ(a.Label, b.Label);
  }
}

}  // namespace
