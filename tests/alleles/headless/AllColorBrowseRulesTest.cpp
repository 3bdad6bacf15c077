// AllColorBrowseRulesTest.cpp: the browser's stacked heights, its scroll-bar hint and the
// positions its browsing keys lead to.
#include <gtest/gtest.h>

#include <numeric>

#include "alleles/headless/AllColorBrowseRules.h"
#include "ui/core/app_message.h"

TEST(AllColorBrowseRules, HeightsSpreadTheRemainderAndFillThePanel) {
  struct Case {
    const char* name;
    int n, height;
    // Each expected height is the difference between neighbouring edges at i * height / n, rounded
    // down: 643 over five charts puts the edges at 128, 257, 385, 514 and 643, hence 128, 129,
    // 128, 129, 129.
    std::vector<int> expected;
  } cases[] = {
      {"three thirds of 600", 3, 600, {200, 200, 200}},
      {"one pixel over: the last chart takes it", 3, 601, {200, 200, 201}},
      {"two over: spread", 3, 602, {200, 201, 201}},
      {"one chart fills the panel", 1, 577, {577}},
      {"five dyes", 5, 643, {128, 129, 128, 129, 129}},
      {"no chart", 0, 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> heights = AllColorChartHeights(c.n, c.height);
    EXPECT_EQ(heights, c.expected);
    // With no charts the list is empty and sums to 0, not to the panel's 600, so the sum is
    // checked only for n above zero.
    if (c.n > 0) {
      EXPECT_EQ(std::accumulate(heights.begin(), heights.end(), 0), c.height);
    }
  }
}

// Both numbers go in counted from zero, the second being the last position, so 2 and 19 read as
// 3/20.
TEST(AllColorBrowseRules, ScrollHintCountsFromOne) {
  EXPECT_EQ(AllColorScrollHint(2, 19, "A01.fsa"), "3/20: A01.fsa");
  EXPECT_EQ(AllColorScrollHint(0, 0, "only.hid"), "1/1: only.hid");
}

TEST(AllColorBrowseRules, KeysStepWithinTheSamples) {
  struct Case {
    const char* name;
    // maximum is the last valid position, not a count; an expected -1 means the key does not
    // browse, which differs from staying put at either end.
    int vk, position, maximum, expected;
  } cases[] = {
      {"Home from the middle", ui::Vk::Home, 5, 9, 0},
      {"End jumps to the last", ui::Vk::End, 2, 9, 9},
      {"Page Down one on", ui::Vk::Next, 3, 9, 4},
      {"Page Down on the last stays", ui::Vk::Next, 9, 9, 9},
      {"Page Up one back", ui::Vk::Prior, 3, 9, 2},
      {"Page Up on the first stays", ui::Vk::Prior, 0, 9, 0},
      {"an arrow is not a browsing key", ui::Vk::Down, 3, 9, -1},
      {"nor is a letter", 'A', 3, 9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AllColorKeyPosition(c.vk, c.position, c.maximum), c.expected);
  }
}
