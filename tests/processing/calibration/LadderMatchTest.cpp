// LadderMatchTest.cpp: completing partial size assignments of standard peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "processing/calibration/LadderMatch.h"

namespace {

const std::vector<float> kSizes = {50, 75.5f, 100, 139, 150, 160, 200, 250, 300};

// One peak per size, 10 scans per bp from scan 1000.
std::vector<int> ScansOf(const std::vector<float>& sizes)
{
  std::vector<int> scans;
  for (float s : sizes)
    scans.push_back(static_cast<int>(1000 + 10 * s));
  return scans;
}

std::vector<float> Unassigned(std::size_t n) { return std::vector<float>(n, -1.0f); }

}  // namespace

TEST(AutoMatchLadderPeaks, CompletesFromTheAssignedPeaks)
{
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> assigned;  // peak index, size
  };
  const Case cases[] = {
      {"first and last: gaps filled", {{0, 50}, {8, 300}}},
      {"two at the start: extended to the right", {{0, 50}, {1, 75.5f}}},
      {"two at the end: extended to the left", {{7, 250}, {8, 300}}},
      {"one in the middle and its partner", {{2, 100}}},
      {"three spread out", {{1, 75.5f}, {4, 150}, {7, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> scans = ScansOf(kSizes);
    std::vector<float> assigned = Unassigned(scans.size());
    for (const auto& [i, size] : c.assigned)
      assigned[i] = size;
    AutoMatchLadderPeaks(kSizes, scans, assigned, nullptr, false);
    ASSERT_EQ(assigned.size(), kSizes.size());
    for (std::size_t i = 0; i < kSizes.size(); ++i)
      EXPECT_FLOAT_EQ(assigned[i], kSizes[i]) << "peak " << i;
    EXPECT_EQ(scans, ScansOf(kSizes));
  }
}

TEST(AutoMatchLadderPeaks, LeavesAssignmentsItCannotUse)
{
  // Too few sizes or peaks.
  {
    std::vector<int> scans = ScansOf({50, 100});
    std::vector<float> assigned = {50.0f, -1.0f};
    AutoMatchLadderPeaks(kSizes, scans, assigned, nullptr, false);
    EXPECT_EQ(assigned, (std::vector<float>{50.0f, -1.0f}));
    std::vector<int> more = ScansOf(kSizes);
    std::vector<float> some = Unassigned(more.size());
    some[0] = 50.0f;
    AutoMatchLadderPeaks({50, 75.5f}, more, some, nullptr, false);
    EXPECT_FLOAT_EQ(some[1], -1.0f);
  }
  // One assigned peak and no other of a similar height.
  {
    std::vector<int> scans = ScansOf(kSizes);
    std::vector<int> heights(scans.size(), 1000);
    heights[2] = 300;
    std::vector<float> assigned = Unassigned(scans.size());
    assigned[2] = 100.0f;
    AutoMatchLadderPeaks(kSizes, scans, assigned, &heights, false);
    std::vector<float> expected = Unassigned(scans.size());
    expected[2] = 100.0f;
    EXPECT_EQ(assigned, expected);
    EXPECT_EQ(scans.size(), kSizes.size());
  }
  // A size that is not in the standard stays where the user put it and anchors nothing.
  {
    std::vector<int> scans = ScansOf(kSizes);
    std::vector<float> assigned = Unassigned(scans.size());
    assigned[0] = 50.0f;
    assigned[3] = 123.4f;
    assigned[8] = 300.0f;
    AutoMatchLadderPeaks(kSizes, scans, assigned, nullptr, false);
    for (std::size_t i = 0; i < kSizes.size(); ++i)
      EXPECT_FLOAT_EQ(assigned[i], i == 3 ? 123.4f : kSizes[i]) << "peak " << i;
  }
  // A list of the wrong length starts unassigned.
  {
    std::vector<int> scans = ScansOf(kSizes);
    std::vector<float> assigned = {50.0f};
    AutoMatchLadderPeaks(kSizes, scans, assigned, nullptr, false);
    EXPECT_EQ(assigned, Unassigned(scans.size()));
  }
}

TEST(AutoMatchLadderPeaks, LowUnassignedPeaksLeaveAllListsWhenHeightsAreGiven)
{
  std::vector<float> sizes = kSizes;
  std::vector<int> scans = ScansOf(sizes);
  std::vector<int> heights(scans.size(), 1000);
  // A small peak between 100 and 139 bp.
  scans.insert(scans.begin() + 3, 2200);
  heights.insert(heights.begin() + 3, 50);
  std::vector<float> assigned = Unassigned(scans.size());
  assigned[0] = 50.0f;
  assigned[9] = 300.0f;
  AutoMatchLadderPeaks(sizes, scans, assigned, &heights, true);
  EXPECT_EQ(scans, ScansOf(sizes));
  EXPECT_EQ(heights.size(), sizes.size());
  ASSERT_EQ(assigned.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    EXPECT_FLOAT_EQ(assigned[i], sizes[i]) << "peak " << i;
}

TEST(UpdateLadderMatch, RedetectsPeaksAndKeepsTheUsersAssignments)
{
  std::vector<int> trace(5000, 0);
  for (int scan : ScansOf(kSizes))
    for (int i = scan - 30; i <= scan + 30; ++i)
      trace[i] += static_cast<int>(1000.0 * std::exp(-0.5 * (i - scan) * (i - scan) / 16.0));

  std::vector<int> scans = {1500, 3205, 4000};
  std::vector<float> assigned = {50.0f, 222.0f, 300.0f};  // 3205 is no peak, 222 no size
  UpdateLadderMatch(trace, 1200, 4500, kSizes, scans, assigned, true);

  std::vector<int> expectedScans = ScansOf(kSizes);
  expectedScans.insert(expectedScans.begin() + 7, 3205);
  ASSERT_EQ(scans.size(), expectedScans.size());
  for (std::size_t i = 0; i < scans.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(scans[i], expectedScans[i], 1);
    const float expected = i == 7 ? 222.0f : kSizes[i < 7 ? i : i - 1];
    EXPECT_FLOAT_EQ(assigned[i], expected);
  }

  // Fewer than three sizes: nothing changes.
  std::vector<int> keptScans = {1500};
  std::vector<float> keptSizes = {50.0f};
  UpdateLadderMatch(trace, 1200, 4500, {50, 100}, keptScans, keptSizes, true);
  EXPECT_EQ(keptScans, (std::vector<int>{1500}));
  EXPECT_EQ(keptSizes, (std::vector<float>{50.0f}));
}
