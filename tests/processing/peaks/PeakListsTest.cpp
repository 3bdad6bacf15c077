// PeakListsTest.cpp - the k-th smallest of moving slices against a sorted copy of each slice.
#include "processing/peaks/PeakLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/TestSupport.h"

namespace {

// Works on a copy because sorting would disturb the list the selector reads. The slice is
// half-open and k counts from 0, so k must stay below last - first: slice[k] is not
// bounds-checked. For {3, 3, 1, 3} and k 2 the sorted copy is {1, 3, 3, 3} and the answer 3.
int SortedAt(const std::vector<int>& values, std::ptrdiff_t first, std::ptrdiff_t last, std::size_t k)
{
  std::vector<int> slice(values.begin() + first, values.begin() + last);
  std::sort(slice.begin(), slice.end());
  return slice[k];
}

// Every k of every slice in turn, as a caller moves one selector over the list.
void ExpectEveryK(ClSliceSelector& selector, const std::vector<int>& values,
                  const std::vector<std::pair<int, int>>& slices)
{
  for (const auto& [first, last] : slices)
    for (std::size_t k = 0; k < static_cast<std::size_t>(last - first); ++k) {
      SCOPED_TRACE("slice [" + std::to_string(first) + ", " + std::to_string(last) + ") k " + std::to_string(k));
      // A failed assertion leaves only this helper, so the remaining slices of the case are
      // skipped while the caller goes on to its next case.
      ASSERT_EQ(SortedAt(values, first, last, k), selector.KthSmallest(first, last, k));
    }
}

TEST(ClSliceSelector, FindsTheKthOfASortedCopy)
{
  struct Case {
    const char* name;
    std::vector<int> values;
    std::vector<std::pair<int, int>> slices;
  };
  // The order of the slices matters, since one selector takes them in turn: {6, 10} followed by
  // {0, 3} jumps back with no overlap, and {0, 10} to {4, 5} only drops values.
  const std::vector<Case> cases = {
      {"ties", {3, 3, 1, 3, 1, 0, 0, 3, 2, 2}, {{0, 4}, {1, 6}, {2, 10}, {9, 10}}},
      {"all equal", {7, 7, 7, 7, 7, 7}, {{0, 6}, {2, 4}, {3, 6}}},
      {"zeros and the counted edge", {0, 4095, 4096, 0, 4095, 4096, 1}, {{0, 7}, {1, 5}, {2, 7}}},
      {"large values", {100000, 5, 70000, 4096, 2, 1 << 30, 9}, {{0, 3}, {0, 7}, {2, 7}, {4, 7}}},
      {"negatives", {5, -3, 8, -2147483647 - 1, 0, -1, 12}, {{0, 3}, {1, 5}, {3, 7}, {5, 7}}},
      {"backwards and disjoint", {9, 1, 8, 2, 7, 3, 6, 4, 5, 0}, {{6, 10}, {0, 3}, {5, 8}, {1, 9}, {4, 5}, {0, 10}}},
      {"shrinking on both sides", {4, 9, 1, 1, 6, 2, 9, 0, 3, 3}, {{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClSliceSelector selector(c.values);
    ExpectEveryK(selector, c.values, c.slices);
  }
}

TEST(ClSliceSelector, FollowsLongWindowsOfNoise)
{
  // Small noise values with a few large ones, windows moving forward in steps of any size.
  std::vector<int> values(3000);
  std::uint32_t seed = 12345;
  auto next = [&seed] { return testsupport::NextRandom(seed) >> 8; };
  for (int& v : values)
    v = next() % 50 == 0 ? static_cast<int>(next() % 30000) : static_cast<int>(next() % 40);
  ClSliceSelector selector(values);
  int first = 0;
  // Stopping below 2700 keeps each window at least 150 long, so the modulus for k is never zero.
  while (first < 2700) {
    const int last = std::min(3000, first + 150 + static_cast<int>(next() % 200));
    const std::size_t k = next() % static_cast<std::size_t>(last - first);
    SCOPED_TRACE("slice [" + std::to_string(first) + ", " + std::to_string(last) + ") k " + std::to_string(k));
    ASSERT_EQ(SortedAt(values, first, last, k), selector.KthSmallest(first, last, k));
    // A step of 0 to 59 is shorter than the shortest window, so neighbouring windows overlap; with
    // a step of 0 the right edge alone may move, also backwards.
    first += static_cast<int>(next() % 60);
  }
}

TEST(ClSliceSelector, SelectorsAliveTogetherKeepTheirOwnCounts)
{
  const std::vector<int> a = {5, 1, 4, 2, 3};
  const std::vector<int> b = {50, 10, 40, 20, 30, 0};
  {
    ClSliceSelector outer(a);
    EXPECT_EQ(3, outer.KthSmallest(0, 5, 2));
    {
      ClSliceSelector inner(b);
      EXPECT_EQ(20, inner.KthSmallest(0, 6, 2));
      // Asked after inner has counted its own values: the first four of a are {5, 1, 4, 2}, so the
      // smallest is 1.
      EXPECT_EQ(1, outer.KthSmallest(0, 4, 0));
      EXPECT_EQ(30, inner.KthSmallest(1, 6, 3));
    }
    EXPECT_EQ(5, outer.KthSmallest(0, 5, 4));
  }
  // Each one leaves nothing behind for the next.
  ClSliceSelector later(b);
  EXPECT_EQ(0, later.KthSmallest(0, 6, 0));
  EXPECT_EQ(50, later.KthSmallest(0, 6, 5));
}

} // namespace
