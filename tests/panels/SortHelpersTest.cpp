// SortHelpersTest.cpp - the Shell sort family, percentile index rule and linear search.
#include "panels/SortHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

// Checks the sort, percentile and search helpers on small arrays with known results. Each sort row
// sends one input through the plain float form, the indexed float form and, when it holds no NaN,
// the indexed integer form, so the forms must agree on order and index. The percentile helpers
// sort the caller's array in place, so each row builds its own copy.
TEST(ShellSort, NumbersWithAndWithoutIndex)
{
  const float nan = std::nanf("");
  struct Row {
    const char* name;
    std::vector<float> values;
    bool ascending;
    std::vector<float> want;
    std::vector<std::int32_t> wantIndex;
  };
  // wantIndex[i] is the input place that output i came from: {3, 1, 2} ascending gives {1, 2, 0},
  // because 1 stood at place 1, 2 at place 2 and 3 at place 0.
  const Row rows[] = {
      {"empty", {}, true, {}, {}},
      {"one element", {7}, false, {7}, {0}},
      {"descending is the ascending order reversed", {1, 2, 3}, false, {3, 2, 1}, {2, 1, 0}},
      {"ascending", {3, 1, 2}, true, {1, 2, 3}, {1, 2, 0}},
      {"ties keep the order the gaps give", {2, 1, 2, 1}, true, {1, 1, 2, 2}, {1, 3, 0, 2}},
      {"a NaN is never swapped", {nan, 1, 0}, true, {nan, 0, 1}, {0, 2, 1}},
  };
  // NaN compares unequal to itself, so a plain equality check would fail the NaN row even when the
  // order is right.
  auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int n = static_cast<int>(row.values.size());
    std::vector<float> plain = row.values, indexed = row.values;
    // Filled with -7 to show that the sort writes the starting places itself and needs nothing
    // prepared by the caller.
    std::vector<std::int32_t> index(row.values.size(), -7);
    ShellSortFloat(plain.data(), n, row.ascending);
    ShellSortIndexedFloat(indexed.data(), index.data(), n, row.ascending);
    for (std::size_t i = 0; i < row.want.size(); ++i) {
      EXPECT_TRUE(same(plain[i], row.want[i])) << i;
      EXPECT_TRUE(same(indexed[i], row.want[i])) << i;
    }
    EXPECT_EQ(index, row.wantIndex);

    // The integer forms order the same way.
    if (std::none_of(row.values.begin(), row.values.end(), [](float v) { return std::isnan(v); })) {
      // Runs only for rows without NaN, since converting NaN to an integer is undefined.
      std::vector<std::int32_t> ints(row.values.begin(), row.values.end()), intIndex(row.values.size());
      ShellSortIndexedInt(ints.data(), intIndex.data(), n, row.ascending);
      EXPECT_EQ(ints, std::vector<std::int32_t>(row.want.begin(), row.want.end()));
      EXPECT_EQ(intIndex, row.wantIndex);
    }
  }

  std::vector<float> values = {3, 1, 2};
  ShellSortIndexedFloat(values.data(), nullptr, 3, true);  // no index array: values alone
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3}));
}

TEST(ShellSort, StringsCompareBytesAsUnsigned)
{
  // 0xE9 is 233 unsigned, so it sorts after 'b' (98); as a signed char it would be negative and
  // come first.
  std::vector<std::string> values = {"b", "\xE9t\xE9", "B", "a", "ab"};
  ShellSortStrings(values.data(), static_cast<int>(values.size()), true);
  EXPECT_EQ(values, (std::vector<std::string>{"B", "a", "ab", "b", "\xE9t\xE9"}));
  ShellSortStrings(values.data(), static_cast<int>(values.size()), false);
  EXPECT_EQ(values, (std::vector<std::string>{"\xE9t\xE9", "b", "ab", "a", "B"}));
}

TEST(Percentile, IndexIsTruncatedShareOfTheCount)
{
  struct Row {
    const char* name;
    double p;
    float want;
  };
  // The index is the truncated p/100 * count: 95 of 10 gives 9.5, so index 9, the value 10. For p
  // = 100 the index 10 is held to the last element, 9.
  const Row rows[] = {
      {"90 of 10 is the 10th smallest", 90, 10},
      {"50 of 10 is the 6th smallest", 50, 6},
      {"95 truncates to the 10th", 95, 10},
      {"0 is the smallest", 0, 1},
      {"100 would be past the end: the largest", 100, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<float> values = {7, 3, 10, 1, 9, 2, 8, 4, 6, 5};
    EXPECT_EQ(Percentile(values.data(), 10, row.p), row.want);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    std::vector<std::int32_t> ints = {7, 3, 10, 1, 9, 2, 8, 4, 6, 5};
    EXPECT_EQ(PercentileInt(ints.data(), 10, row.p), static_cast<std::int32_t>(row.want));
  }
  EXPECT_EQ(Percentile(nullptr, 0, 50), 0.0f);
}

TEST(IndexOf, FirstEqualElement)
{
  // 8 stands at 1 and 2; the first place wins.
  const std::vector<int> ints = {4, 8, 8, 15};
  EXPECT_EQ(IndexOf(ints, 8), 1);
  EXPECT_EQ(IndexOf(ints, 16), -1);
  int a = 0, b = 0;
  const std::vector<int*> pointers = {&a, &b};
  EXPECT_EQ(IndexOf(pointers, &b), 1);
  EXPECT_EQ(IndexOf(pointers, static_cast<int*>(nullptr)), -1);
}
