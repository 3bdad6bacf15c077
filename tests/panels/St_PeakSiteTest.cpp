// St_PeakSiteTest.cpp: sites tied to bins and free sites, their texts and order.
#include "panels/St_PeakSite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ClFragConfig.h"
#include "panels/ClLocus.h"
#include "panels/St_Allele.h"

namespace {

// Puts the display settings the texts read back after a test.
struct DisplaySettingsGuard {
  // The values are taken when the guard is constructed, so it must be declared before the test
  // changes a setting.
  int decimals = FragConfig.DecimalPrecision;
  bool useSize = FragConfig.IsUseSizeForAllele;
  bool markOL = FragConfig.IsMarkOffAlleleOL;
  ~DisplaySettingsGuard() {
    FragConfig.DecimalPrecision = decimals;
    FragConfig.IsUseSizeForAllele = useSize;
    FragConfig.IsMarkOffAlleleOL = markOL;
  }
};

St_Allele* AddSiteBin(ClLocus& marker, float size, float left, float right, const char* label) {
  auto* bin = new St_Allele;
  bin->Size = size;
  bin->Left_Binning = left;
  bin->Right_Binning = right;
  // Copies at most one byte less than the field holds and pads a short label with zeros.
  std::strncpy(bin->Label, label, sizeof bin->Label - 1);
  return marker.Add(bin);
}

TEST(PeakSite, LinkingToABinTakesItsPlaceExtentAndLabel) {
  ClLocus marker("D3S1358", 2, 1);
  struct Row {
    const char* name;
    float size, left, right;
    int32_t position, leftEnd, rightEnd;
    const char* range;
  };
  // Positions are tenths of a base pair, while the bin's left and right are widths around its
  // size. 123.46 gives 1234.6, rounded to 1235; the widths 0.4 and 0.6 put the ends at 1231 and
  // 1241.
  const Row rows[] = {
      {"100 bp, half-bp widths", 100.0f, 0.5f, 0.5f, 1000, 995, 1005, "0.5 - 0.5"},
      {"123.46 bp rounds to tenths", 123.46f, 0.4f, 0.6f, 1235, 1231, 1241, "0.4 - 0.6"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_Allele* bin = AddSiteBin(marker, row.size, row.left, row.right, "15");
    St_PeakSite site;
    site.LinkToAllele(bin);
    EXPECT_EQ(site.Bin, bin);
    EXPECT_EQ(site.Marker, &marker);
    // The dye is the marker's, reached through the bin.
    EXPECT_EQ(site.Dye, 2);
    EXPECT_EQ(site.Position, row.position);
    EXPECT_EQ(site.Left, row.leftEnd);
    EXPECT_EQ(site.Right, row.rightEnd);
    EXPECT_EQ(site.GetRangeText(), row.range);
  }
}

TEST(PeakSite, FreeSiteKeepsItsOwnUntilLinked) {
  DisplaySettingsGuard guard;
  FragConfig.DecimalPrecision = 2;
  St_PeakSite site;
  site.Position = 2501;
  site.Label = "free";
  EXPECT_DOUBLE_EQ(site.GetSize(), 250.1);
  EXPECT_EQ(site.GetLabel(), "free");
  EXPECT_EQ(site.GetPositionText(), "250.10");

  // Linking to null leaves a free site free and keeps its position.
  site.LinkToAllele(nullptr);
  EXPECT_EQ(site.Bin, nullptr);
  EXPECT_EQ(site.Position, 2501);

  ClLocus marker("vWA", 1, 1);
  St_Allele* bin = AddSiteBin(marker, 160.25f, 0.5f, 0.5f, "17");
  site.LinkToAllele(bin);
  // Once linked, the size is the bin's own 160.25, which whole tenths could not hold.
  EXPECT_FLOAT_EQ(static_cast<float>(site.GetSize()), 160.25f);
  EXPECT_EQ(site.GetLabel(), "17");
}

TEST(PeakSite, SitesSortByDyeThenPosition) {
  std::vector<St_PeakSite> sites(4);
  sites[0].Dye = 1, sites[0].Position = 50;
  sites[1].Dye = 0, sites[1].Position = 900;
  sites[2].Dye = 1, sites[2].Position = 10;
  sites[3].Dye = 0, sites[3].Position = 900;
  std::vector<const St_PeakSite*> order;
  for (const auto& s : sites) order.push_back(&s);
  // ComparePeakSites has the qsort form: it takes the addresses of the array elements, which are
  // pointers here, hence &a and &b. Testing for below zero makes equal sites compare false, as
  // std::sort requires.
  std::sort(order.begin(), order.end(), [](const St_PeakSite* a, const St_PeakSite* b) {
    return ComparePeakSites(&a, &b) < 0;
  });
  // Sites 1 and 3 are equal and std::sort may leave them in either order, so the first place is
  // checked by value, not by address. A dye 1 site would give at least 10010.
  EXPECT_EQ(order[0]->Dye * 10000 + order[0]->Position, 900);
  EXPECT_EQ(order[2], &sites[2]);
  EXPECT_EQ(order[3], &sites[0]);
  EXPECT_EQ(ComparePeakSites(&order[0], &order[1]), 0);
}

}  // namespace
