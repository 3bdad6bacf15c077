// PeakSortTest.cpp: peak order under the sort keys and selection by dye.
#include "processing/records/PeakSort.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"

namespace {

// Peaks are put in order by sort keys or picked by dye, and the results are compared as lists of
// pointers, so each check shows which peak landed where. The list owns the peaks and keeps a
// separate pointer order, which is the part that gets sorted. The sort keys live in the global
// FragConfig, which the sort changes for its own run and then puts back.
class PeakList {
 public:
  St_AllelePeak* Add(int dye, float size, int height = 100, int area = 10, bool deleted = false) {
    St_AllelePeak& p = peaks_.emplace_back();
    p.Dye = dye;
    p.Size = size;
    p.Height = height;
    p.Area = area;
    p.Deleted = deleted;
    order_.push_back(&p);
    return &p;
  }
  std::vector<St_AllelePeak*>& Order() { return order_; }

 private:
  // A deque keeps its elements in place when more are appended at the end. In a vector, growth
  // would move the peaks and leave order_ and the pointers returned by Add dangling.
  std::deque<St_AllelePeak> peaks_;
  std::vector<St_AllelePeak*> order_;
};

int Compare(const St_AllelePeak* a, const St_AllelePeak* b) { return ComparePeaks(&a, &b); }

TEST(PeakSort, KeysOrderPeaksAndAreRestoredAfterwards) {
  FragConfig.PeakSortKey1 = 3;
  FragConfig.PeakSortKey2 = 0;
  PeakList list;
  St_AllelePeak* tallBig = list.Add(0, 150.0f, 900, 50);
  St_AllelePeak* shortLarge = list.Add(1, 300.0f, 200, 80);
  St_AllelePeak* shortSmall = list.Add(2, 120.0f, 200, 20);
  St_AllelePeak* shortSmallEarly = list.Add(0, 110.0f, 200, 20);
  // Three peaks tie at height 200, and two of those also at area 20. That last tie puts the 110
  // peak of dye 0 before the 120 peak of dye 2, although it was added later.
  SortPeaks(list.Order(), SortByHeight, SortByArea);
  EXPECT_EQ(list.Order(),
            (std::vector<St_AllelePeak*>{shortSmallEarly, shortSmall, shortLarge, tallBig}));
  EXPECT_EQ(FragConfig.PeakSortKey1, 3);
  EXPECT_EQ(FragConfig.PeakSortKey2, 0);
  // The sorts below restore what they find, so keys 0 and 1 remain in FragConfig after this test.
  FragConfig.PeakSortKey1 = 0;
  FragConfig.PeakSortKey2 = 1;

  // Dye then size, whether the secondary key says size or dye.
  for (int secondary : {SortBySize, SortByDye}) {
    SCOPED_TRACE(secondary);
    SortPeaks(list.Order(), SortByDye, secondary);
    EXPECT_EQ(list.Order(),
              (std::vector<St_AllelePeak*>{shortSmallEarly, tallBig, shortLarge, shortSmall}));
  }
}

TEST(PeakSort, SizesAreComparedInWholeHundredths) {
  struct Row {
    const char* name;
    float a, b;
    int sign;
  };
  // The first pair is 10000.4 and 10000.9 hundredths: cut to whole numbers both are 10000 and
  // equal, while rounding would make them 10000 and 10001.
  const Row rows[] = {
      {"within a hundredth", 100.004f, 100.009f, 0},
      {"two hundredths apart", 100.00f, 100.02f, -1},
      {"larger first", 250.5f, 100.0f, 1},
  };
  PeakList list;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Compare(list.Add(0, row.a), list.Add(0, row.b)), row.sign);
  }
}

TEST(PeakSort, AllelePeakTableSortsByDyeThenSize) {
  St_AllelePeakTable table;
  for (auto [dye, size] : {std::pair{2, 90.0f}, {0, 300.0f}, {2, 80.0f}, {0, 100.0f}}) {
    St_AllelePeak* p = table.AddNew();
    p->Dye = dye;
    p->Size = size;
  }
  SortAllelePeaks(table);
  std::vector<float> sizes;
  for (St_AllelePeak* p : table.GetVector()) sizes.push_back(p->Size);
  // The sizes 80 and 90 come last because they belong to dye 2, so dye outranks size.
  EXPECT_EQ(sizes, (std::vector<float>{100.0f, 300.0f, 80.0f, 90.0f}));
}

TEST(PeakSelect, ByDyeAndByFlagsKeepOrderAndSkipDeleted) {
  PeakList list;
  St_AllelePeak* a = list.Add(1, 100.0f);
  St_AllelePeak* b = list.Add(0, 110.0f, 100, 10, true);
  St_AllelePeak* c = list.Add(1, 120.0f, 100, 10, true);
  St_AllelePeak* d = list.Add(3, 130.0f);
  St_AllelePeak* odd = list.Add(7, 140.0f);
  // The output starts with a peak in it, to show that a selection replaces the contents instead of
  // appending.
  std::vector<St_AllelePeak*> out = {d};

  // Dye -1 selects every dye, and the last argument decides whether deleted peaks are skipped.
  EXPECT_EQ(SelectPeaksByDye(-1, list.Order(), out, false), 5);
  EXPECT_EQ(out, list.Order());
  EXPECT_EQ(SelectPeaksByDye(1, list.Order(), out, false), 2);
  EXPECT_EQ(out, (std::vector<St_AllelePeak*>{a, c}));
  EXPECT_EQ(SelectPeaksByDye(-1, list.Order(), out, true), 3);
  EXPECT_EQ(out, (std::vector<St_AllelePeak*>{a, d, odd}));

  // Values are given for dyes 0 to 4, and the peak with dye 7 is left out of both selections
  // below.
  const bool flags[kDyeCount] = {true, true, false, false, false};
  EXPECT_EQ(SelectPeaksByFlag(flags, list.Order(), out, false), 3);
  EXPECT_EQ(out, (std::vector<St_AllelePeak*>{a, b, c}));
  EXPECT_EQ(SelectPeaksByFlag(flags, list.Order(), out, true), 1);
  EXPECT_EQ(out, (std::vector<St_AllelePeak*>{a}));
}

}  // namespace
