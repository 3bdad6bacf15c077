// ClNavigatorTreeActionsTest.cpp: paging, Select Page, Select Max, De-select All and the file
// search's choice against a fake navigator.
#include "charts/headless/ClNavigatorTreeActions.h"

#include <gtest/gtest.h>

#include <optional>

#include "charts/FakeNavigator.h"
#include "charts/headless/ChartViewRequests.h"
#include "core/ClFragConfig.h"
#include "ui/core/app_message.h"

namespace {

using navtest::FakeNavigator;

// Checks which samples the navigator tree's keys, commands and file search show or hide, without a
// real chart view. Most tests set up a fake navigator with sample states, shown flags, fixed
// samples and a maximum, send one key or command through ClNavigatorTreeActions, and compare the
// calls the fake recorded with sample indexes. View requests live in the global
// FragConfig.ChartLayoutFlags rather than in the fake, so the fixture saves that array before each
// test and puts it back afterwards. Tests that look at requests must clear the array first, or
// they see what an earlier step left behind.
class NavigatorTreeActionsTest : public ::testing::Test {
 protected:
  NavigatorTreeActionsTest() { std::copy(std::begin(FragConfig.ChartLayoutFlags), std::end(FragConfig.ChartLayoutFlags), saved_); }
  ~NavigatorTreeActionsTest() override {
    std::copy(std::begin(saved_), std::end(saved_), std::begin(FragConfig.ChartLayoutFlags));
  }
  // Drops every pending view request, so that a request found afterwards must come from the call
  // under test.
  static void ClearRequests() { std::fill(std::begin(FragConfig.ChartLayoutFlags), std::end(FragConfig.ChartLayoutFlags), false); }

  // Indexes of the items into the fake's samples.
  static std::vector<int> Indexes(const FakeNavigator& nav, const std::vector<ClTreeItem*>& items) {
    std::vector<int> out;
    for (ClTreeItem* item : items) {
      // Items are matched by pointer. One that is not a sample, such as the branch or the root,
      // becomes -1 and so fails the comparison instead of being dropped silently.
      auto at = std::find(nav.samples.begin(), nav.samples.end(), item);
      out.push_back(at == nav.samples.end() ? -1 : static_cast<int>(at - nav.samples.begin()));
    }
    return out;
  }

 private:
  // The constructor copies by the length of ChartLayoutFlags and the destructor by the length of
  // this array, so the two lengths must stay equal.
  bool saved_[7];
};

// State 0 marks a sample that paging accepts. The tables below write 3 for a disabled one.
std::vector<int16_t> Plain(int n) { return std::vector<int16_t>(static_cast<size_t>(n), 0); }

// Paging works on candidates, the samples that are neither disabled nor fixed. A page holds the
// maximum less the fixed samples: with a maximum of 4 and sample 1 fixed, page down from 0 to 3
// shows 4, 5 and 6. Page up steps back from the first shown candidate and stops at the top: from
// 2, a step of 4 would give -2, so the page starts at 0. End counts back from the last candidate,
// 10 - 4 = 6, giving 6 to 9.
TEST_F(NavigatorTreeActionsTest, PagingKeys) {
  using ui::Vk::End;
  using ui::Vk::Home;
  using ui::Vk::Next;
  using ui::Vk::Prior;
  // An empty optional expects no show call at all, which is a different outcome from a show call
  // with an empty list.
  const std::optional<std::vector<int>> none;
  struct Row {
    const char* name;
    std::vector<int16_t> states;
    std::vector<int> shown;
    std::vector<int> fixed;
    int maxCharts;
    // Grouping changes the result only together with Ctrl. Then one group is shown through the
    // navigator's groups and no show call is made. Ctrl without grouping pages by the number of
    // charts now shown, so 0 and 1 are followed by 2 and 3.
    bool grouping;
    int key;
    bool ctrl;
    int selected;  // -1 the branch, else a sample
    std::optional<std::vector<int>> shows;
    int group;  // the sample whose group is shown; -1 for none
  } rows[] = {
      {"page up with the first candidate shown does nothing", Plain(6), {0, 1, 2, 3}, {}, 4, false, Prior, false, -1, none, -1},
      {"page up goes back one page", Plain(8), {4, 5, 6, 7}, {}, 4, false, Prior, false, -1, {{0, 1, 2, 3}}, -1},
      {"page up never starts before the first candidate", Plain(8), {2, 3, 4, 5}, {}, 4, false, Prior, false, 3,
       {{0, 1, 2, 3}}, -1},
      {"page down at the end does nothing", Plain(6), {2, 3, 4, 5}, {}, 4, false, Next, false, -1, none, -1},
      {"page down with nothing open opens the first page", Plain(6), {}, {}, 4, false, Next, false, -1, {{0, 1, 2, 3}}, -1},
      {"page down goes past the shown run", Plain(10), {0, 1, 2, 3}, {}, 4, false, Next, false, 0, {{4, 5, 6, 7}}, -1},
      {"page down cuts the last page", Plain(6), {0, 1, 2, 3}, {}, 4, false, Next, false, -1, {{4, 5}}, -1},
      {"end shows the last page", Plain(10), {}, {}, 4, false, End, false, -1, {{6, 7, 8, 9}}, -1},
      {"end with disabled samples never starts below the first candidate", {3, 3, 0, 0, 0}, {}, {}, 4, false, End, false,
       -1, {{2, 3, 4}}, -1},
      {"home shows the first page", Plain(10), {6, 7, 8, 9}, {}, 4, false, Home, false, -1, {{0, 1, 2, 3}}, -1},
      {"disabled samples are skipped by paging", {0, 3, 0, 0, 3, 0, 0}, {0, 2}, {}, 4, false, Next, false, -1,
       {{3, 5, 6}}, -1},
      {"a page never exceeds the branch", Plain(3), {}, {}, 10, false, Next, false, -1, {{0, 1, 2}}, -1},
      {"a maximum of 0 pages one at a time", Plain(3), {0}, {}, 0, false, Next, false, -1, {{1}}, -1},
      {"ctrl+page down without grouping pages by the shown count", Plain(10), {0, 1}, {}, 4, false, Next, true, -1,
       {{2, 3}}, -1},
      {"grouping without ctrl still pages by the maximum", Plain(10), {}, {}, 4, true, Next, false, -1, {{0, 1, 2, 3}}, -1},
      {"the fixed ladder is never part of a page", Plain(8), {1}, {1}, 4, false, Next, false, -1, {{0, 2, 3}}, -1},
      {"the page after the fixed ladder's first page", Plain(8), {0, 1, 2, 3}, {1}, 4, false, Next, false, -1,
       {{4, 5, 6}}, -1},
      {"ctrl+page down in group mode shows the next group", Plain(10), {0, 1, 2}, {}, 4, true, Next, true, -1, none, 3},
      {"ctrl+page down in group mode with nothing open", Plain(10), {}, {}, 4, true, Next, true, -1, none, 0},
      {"ctrl+page down in group mode stays on the last candidate", Plain(10), {8, 9}, {}, 4, true, Next, true, -1, none, 9},
      {"ctrl+page up in group mode shows the group before", Plain(10), {4, 5}, {}, 4, true, Prior, true, -1, none, 3},
      {"ctrl+page up in group mode at the top", Plain(10), {0, 1}, {}, 4, true, Prior, true, -1, none, 0},
      {"ctrl+end in group mode", Plain(10), {}, {}, 4, true, End, true, -1, none, 9},
      {"ctrl+home in group mode", Plain(10), {5}, {}, 4, true, Home, true, -1, none, 0},
      {"group mode skips disabled and fixed samples", {0, 0, 3, 0}, {0}, {1}, 4, true, Next, true, -1, none, 3},
      {"group mode without candidates does nothing", {3, 3}, {}, {}, 4, true, Next, true, -1, none, -1},
  };
  // Each row gets a new navigator and new actions, so shown flags and recorded calls cannot carry
  // over from one row to the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeNavigator nav(row.states);
    for (int i : row.shown) nav.samples[i]->Shown = true;
    for (int i : row.fixed) nav.fixed.push_back(nav.samples[i]);
    nav.maxCharts = row.maxCharts;
    nav.grouping = row.grouping;
    ClNavigatorTreeActions actions;
    actions.SetNavigator(&nav);
    std::vector<bool> hiddenRefreshAtShow;
    // The flag is sampled inside the show call because it is only cleared for the length of the
    // operation. A check after KeyDown would find it set again.
    nav.onShow = [&](const std::vector<ClTreeItem*>&) { hiddenRefreshAtShow.push_back(actions.RefreshWhenHidden); };
    // Starting from false makes the last check of the loop meaningful: the flag can only be true
    // there if KeyDown set it.
    actions.RefreshWhenHidden = false;
    ClearRequests();

    // KeyDown takes the key by reference and sets it to 0 once consumed, so it needs a variable of
    // its own and the table entry stays intact.
    int key = row.key;
    EXPECT_TRUE(actions.KeyDown(row.selected < 0 ? nav.branch : nav.samples[row.selected], key,
                                row.ctrl ? ui::Mod::Ctrl : 0));
    EXPECT_EQ(key, 0);
    if (row.shows) {
      // This must stop the test on failure, since the next line reads the first recorded call.
      ASSERT_EQ(nav.shows.size(), 1u);
      EXPECT_EQ(Indexes(nav, nav.shows[0]), *row.shows);
      EXPECT_EQ(hiddenRefreshAtShow, std::vector<bool>{false});
      EXPECT_TRUE(IsViewRequested(En_ViewRequest::FirstPage));
      EXPECT_TRUE(IsViewRequested(En_ViewRequest::FullRange));
    } else {
      EXPECT_TRUE(nav.shows.empty());
    }
    if (row.group >= 0) {
      ASSERT_EQ(nav.groups.size(), 1u);
      // The group is named by a single sample: the candidate after the last shown one for page
      // down, or before the first shown one for page up, held at either end of the list. With 8
      // and 9 shown out of 10, page down stays on 9.
      EXPECT_EQ(Indexes(nav, nav.groups), std::vector<int>{row.group});
    } else {
      EXPECT_TRUE(nav.groups.empty());
    }
    // Set again after the operation, also when it stopped early.
    EXPECT_TRUE(actions.RefreshWhenHidden);
  }
}

// Paging keys are swallowed even without a navigator, a selection or any samples, so the return
// value says that the key was a paging key and not that something was shown.
TEST_F(NavigatorTreeActionsTest, PagingKeysAreConsumedWithNothingToPage) {
  FakeNavigator nav(Plain(3));
  FakeNavigator empty;
  struct Row {
    const char* name;
    FakeNavigator* nav;
    ClTreeItem* selected;
  } rows[] = {
      {"no navigator", nullptr, nav.branch},
      {"nothing selected", &nav, nullptr},
      {"the root selected", &nav, nav.root},
      {"a branch without samples", &empty, empty.branch},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClNavigatorTreeActions actions;
    actions.SetNavigator(row.nav);
    actions.RefreshWhenHidden = false;
    for (int pressed : {ui::Vk::Prior, ui::Vk::Next, ui::Vk::End, ui::Vk::Home}) {
      int key = pressed;
      EXPECT_TRUE(actions.KeyDown(row.selected, key, ui::Mod::Ctrl));
      EXPECT_EQ(key, 0);
    }
    // Nothing reached the paging itself, so the flag is left as it was.
    EXPECT_FALSE(actions.RefreshWhenHidden);
  }
  EXPECT_TRUE(nav.shows.empty() && nav.groups.empty() && empty.shows.empty());

  ClNavigatorTreeActions actions;
  actions.SetNavigator(&nav);
  // A key that does not page is refused and left unchanged, so the caller can still handle it.
  int key = ui::Vk::Down;
  EXPECT_FALSE(actions.KeyDown(nav.branch, key, 0));
  EXPECT_EQ(key, ui::Vk::Down);
}

// Select Page counts places in the branch, not candidates, so a disabled sample inside the range
// is taken along. The length is the maximum less the number of fixed samples, even when a fixed
// one lies inside the range: with a maximum of 4, sample 4 fixed and 3 selected, the page is 3, 4
// and 5. A length of zero or less shows nothing, unlike paging, where a maximum of 0 still moves
// by one sample.
TEST_F(NavigatorTreeActionsTest, SelectPage) {
  const std::optional<std::vector<int>> none;
  struct Row {
    const char* name;
    std::vector<int16_t> states;
    std::vector<int> fixed;
    int maxCharts;
    int selected;  // -1 the branch
    std::optional<std::vector<int>> shows;
  } rows[] = {
      {"a page from the selected sample on", Plain(8), {}, 4, 2, {{2, 3, 4, 5}}},
      {"disabled samples are not skipped", {0, 0, 3, 0, 0, 0}, {}, 4, 1, {{1, 2, 3, 4}}},
      {"the fixed ladder counts against the page", Plain(8), {0}, 4, 3, {{3, 4, 5}}},
      {"a fixed sample inside the range stays once", Plain(8), {4}, 4, 3, {{3, 4, 5}}},
      {"a shorter page near the end", Plain(6), {}, 4, 4, {{4, 5}}},
      {"more fixed samples than the maximum show nothing", Plain(6), {0, 1, 2}, 2, 3, none},
      {"a maximum of 0 shows nothing", Plain(6), {}, 0, 1, none},
      {"a step branch selected shows nothing", Plain(6), {}, 4, -1, none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeNavigator nav(row.states);
    for (int i : row.fixed) nav.fixed.push_back(nav.samples[i]);
    nav.maxCharts = row.maxCharts;
    ClNavigatorTreeActions actions;
    actions.SetNavigator(&nav);
    std::vector<bool> hiddenRefreshAtShow;
    nav.onShow = [&](const std::vector<ClTreeItem*>&) { hiddenRefreshAtShow.push_back(actions.RefreshWhenHidden); };
    actions.SelectPage(row.selected < 0 ? nav.branch : nav.samples[row.selected]);
    if (row.shows) {
      ASSERT_EQ(nav.shows.size(), 1u);
      EXPECT_EQ(Indexes(nav, nav.shows[0]), *row.shows);
      EXPECT_EQ(hiddenRefreshAtShow, std::vector<bool>{false});
    } else {
      EXPECT_TRUE(nav.shows.empty());
    }
    // The flag has to be true after the rows that show nothing as well.
    EXPECT_TRUE(actions.RefreshWhenHidden);
  }
}

// Select Max passes the whole branch to both calls, including the disabled sample and the one
// already shown, whether the branch or one of its samples is selected.
TEST_F(NavigatorTreeActionsTest, SelectMaxHidesThenShowsTheWholeBranch) {
  for (bool onSample : {false, true}) {
    SCOPED_TRACE(onSample ? "a sample selected" : "the branch selected");
    FakeNavigator nav({0, 3, 1});
    nav.samples[1]->Shown = true;
    ClNavigatorTreeActions actions;
    actions.SetNavigator(&nav);
    std::vector<std::string> calls;
    nav.onHide = [&](const std::vector<ClTreeItem*>&) { calls.push_back("hide"); };
    nav.onShow = [&](const std::vector<ClTreeItem*>&) {
      // The requests are written into the call text at the moment of the show, which proves that
      // they were in place before the navigator was asked to show anything.
      calls.push_back(std::string("show") + (IsViewRequested(En_ViewRequest::FirstPage) ? " first-page" : "") +
                      (IsViewRequested(En_ViewRequest::FullRange) ? " full-range" : ""));
    };
    ClearRequests();
    // Set beforehand so that its absence from the recorded text shows that SelectMax withdraws a
    // pending full range request.
    SetViewRequest(En_ViewRequest::FullRange);
    actions.SelectMax(onSample ? nav.samples[2] : nav.branch);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "show first-page"}));
    ASSERT_EQ(nav.hides.size(), 1u);
    EXPECT_EQ(Indexes(nav, nav.hides[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Indexes(nav, nav.shows[0]), (std::vector<int>{0, 1, 2}));

    // De-select All adds a second hide of the whole branch and no further show.
    actions.DeselectAll(onSample ? nav.samples[0] : nav.branch);
    ASSERT_EQ(nav.hides.size(), 2u);
    EXPECT_EQ(Indexes(nav, nav.hides[1]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(nav.shows.size(), 1u);
  }
  FakeNavigator nav(Plain(2));
  FakeNavigator empty;
  ClNavigatorTreeActions actions;
  actions.SetNavigator(&nav);
  // The root belongs to no branch and the empty branch has no samples. In both cases neither hide
  // nor show may reach the navigator.
  actions.SelectMax(nav.root);
  actions.DeselectAll(nav.root);
  actions.SetNavigator(&empty);
  actions.SelectMax(empty.branch);
  actions.DeselectAll(empty.branch);
  EXPECT_TRUE(nav.hides.empty() && nav.shows.empty() && empty.hides.empty() && empty.shows.empty());
}

TEST_F(NavigatorTreeActionsTest, SearchFileShowsTheChosenSamples) {
  FakeNavigator nav(Plain(4), {"A01_LADDER.fsa", "Blank.fsa", "Identifiler_LADDER.fsa", "Positive.fsa"});
  ClNavigatorTreeActions actions;
  actions.SetNavigator(&nav);
  std::vector<std::string> offered;
  auto search = [&](std::vector<int> answer) {
    // The answer is captured by value because the parameter is gone by the time the search runs,
    // while the offered names go by reference to the variable the test reads.
    return [&offered, answer](const std::vector<std::string>& names) {
      offered = names;
      return answer;
    };
  };
  // The answer holds indexes into the offered names. With four names, 7 and -1 are out of range
  // and are dropped, which leaves 0 and 2.
  actions.SearchFile(nav.samples[1], search({0, 2, 7, -1}));
  EXPECT_EQ(offered, (std::vector<std::string>{"A01_LADDER.fsa", "Blank.fsa", "Identifiler_LADDER.fsa", "Positive.fsa"}));
  ASSERT_EQ(nav.shows.size(), 1u);
  EXPECT_EQ(Indexes(nav, nav.shows[0]), (std::vector<int>{0, 2}));

  // An empty choice makes no show call, so the count stays at 1.
  actions.SearchFile(nav.branch, search({}));
  EXPECT_EQ(nav.shows.size(), 1u);
  // Cleared so that an empty list after the next call proves that the search was not even started
  // for the root.
  offered.clear();
  actions.SearchFile(nav.root, search({0}));
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(nav.shows.size(), 1u);
}

TEST_F(NavigatorTreeActionsTest, ShownItemsOfTheSelectedBranch) {
  FakeNavigator nav(Plain(5));
  for (int i : {3, 1}) nav.samples[i]->Shown = true;
  nav.branch->Shown = true;  // a step's own flag is no chart
  struct Row {
    const char* name;
    ClTreeItem* selected;
    std::vector<int> shown;
  } rows[] = {
      {"the branch", nav.branch, {1, 3}},
      {"a sample of it", nav.samples[0], {1, 3}},
      {"the root", nav.root, {}},
      {"nothing", nullptr, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClNavigatorTreeActions actions;
    actions.SetNavigator(&nav);
    std::vector<ClTreeItem*> items;
    EXPECT_EQ(actions.GetShownItems(row.selected, &items), static_cast<int>(row.shown.size()));
    EXPECT_EQ(Indexes(nav, items), row.shown);
    // The list is optional: with a null pointer the items are only counted.
    EXPECT_EQ(actions.GetShownItems(row.selected, nullptr), static_cast<int>(row.shown.size()));
  }
}

// Both calls request the first page, but only a selection change also requests that the view
// follow the selection. The navigator tells them apart by the mode, 0 for a selection and 1 for an
// activation.
TEST_F(NavigatorTreeActionsTest, SelectionAndActivationAskTheNavigator) {
  FakeNavigator nav(Plain(2));
  ClNavigatorTreeActions actions;
  actions.SetNavigator(&nav);
  ClearRequests();
  actions.SelectionChanged(nav.samples[1]);
  EXPECT_TRUE(IsViewRequested(En_ViewRequest::FirstPage));
  EXPECT_TRUE(IsViewRequested(En_ViewRequest::FollowSelection));
  EXPECT_FALSE(IsViewRequested(En_ViewRequest::FullRange));
  ClearRequests();
  actions.Activate(nav.samples[0]);
  EXPECT_TRUE(IsViewRequested(En_ViewRequest::FirstPage));
  EXPECT_FALSE(IsViewRequested(En_ViewRequest::FollowSelection));
  ASSERT_EQ(nav.selects.size(), 2u);
  EXPECT_EQ(nav.selects[0].item, nav.samples[1]);
  EXPECT_EQ(nav.selects[0].mode, 0);
  EXPECT_EQ(nav.selects[1].item, nav.samples[0]);
  EXPECT_EQ(nav.selects[1].mode, 1);
  // A null item or a null navigator must end quietly, without adding to the two recorded selects.
  actions.SelectionChanged(nullptr);
  actions.Activate(nullptr);
  actions.SetNavigator(nullptr);
  actions.SelectionChanged(nav.samples[0]);
  EXPECT_EQ(nav.selects.size(), 2u);
}

// A sample takes the selection according to the flag that matches its own state, RefreshWhenShown
// if it is shown and RefreshWhenHidden if not. The branch and the root take it whatever the flags
// say. Paging and Select Page clear the hidden flag during their show call, which keeps hidden
// samples from taking the selection meanwhile.
TEST_F(NavigatorTreeActionsTest, WhichChangedNodesTakeTheSelection) {
  FakeNavigator nav(Plain(2));
  nav.samples[0]->Shown = true;
  struct Row {
    const char* name;
    bool whenShown, whenHidden;
    bool shownSample, hiddenSample, branch;
  } rows[] = {
      {"both flags set", true, true, true, true, true},
      {"hidden refresh cleared", true, false, true, false, true},
      {"shown refresh cleared", false, true, false, true, true},
      {"tree updates off", false, false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClNavigatorTreeActions actions;
    actions.RefreshWhenShown = row.whenShown;
    actions.RefreshWhenHidden = row.whenHidden;
    EXPECT_EQ(actions.TakesSelection(*nav.samples[0]), row.shownSample);
    EXPECT_EQ(actions.TakesSelection(*nav.samples[1]), row.hiddenSample);
    EXPECT_EQ(actions.TakesSelection(*nav.branch), row.branch);
    EXPECT_EQ(actions.TakesSelection(*nav.root), row.branch);
  }
}

// The popup entries are enabled for the same items that have a branch: a sample gives its parent,
// a branch gives itself, and the root gives null.
TEST_F(NavigatorTreeActionsTest, PopupEntriesActOnBranchesAndSamples) {
  FakeNavigator nav(Plain(1));
  EXPECT_FALSE(ClNavigatorTreeActions::PopupEntriesEnabled(nullptr));
  EXPECT_FALSE(ClNavigatorTreeActions::PopupEntriesEnabled(nav.root));
  EXPECT_TRUE(ClNavigatorTreeActions::PopupEntriesEnabled(nav.branch));
  EXPECT_TRUE(ClNavigatorTreeActions::PopupEntriesEnabled(nav.samples[0]));
  EXPECT_EQ(ClNavigatorTreeActions::BranchOf(nav.samples[0]), nav.branch);
  EXPECT_EQ(ClNavigatorTreeActions::BranchOf(nav.branch), nav.branch);
  EXPECT_EQ(ClNavigatorTreeActions::BranchOf(nav.root), nullptr);
}

}  // namespace
