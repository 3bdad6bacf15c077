// ClChartStackTest.cpp: chart groups, the window of built charts, scroll settling and the shared
// X scroll bar of the stacked-chart container, without a widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "charts/headless/ClChartStack.h"

namespace {

// Shorthands for the two kinds of step, so that the tables below read as the sequence in which
// charts are emptied and filled.
St_WindowStep C(int chart) { return {St_WindowStep::Clear, chart}; }
St_WindowStep L(int chart) { return {St_WindowStep::Load, chart}; }

// Writes the steps in order, such as " C0 L5 L6", so a comparison also catches a wrong order or a
// repeated load, and a failure prints both sequences readably.
std::string describe(const WindowSteps& steps) {
  std::string s;
  for (const St_WindowStep& step : steps)
    s += (step.kind == St_WindowStep::Clear ? " C" : " L") + std::to_string(step.chart);
  return s;
}

// A stack whose built window is given, as left by earlier moves.
ClChartStack stackWithWindow(St_ChartWindow built) {
  ClChartStack stack;
  stack.SetBuilt(built);
  return stack;
}

TEST(ClChartStack, GroupsStayWithin15000PixelsWithTheirLabels) {
  struct Row {
    const char* name;
    int charts, clientHeight, maxInPage;
    int height, perGroup, groups;
    std::vector<std::string> labels;
  };
  // Two pixels are taken off the client height and the rest is shared by the charts of a page:
  // (602 - 2) / 3 = 200. A group then holds 15000 / 200 = 75 charts, and the group count is
  // rounded up, so 210 charts at 100 a group make three. With fewer charts than a page holds, the
  // chart count is the divisor: 600 / 2 = 300.
  const Row rows[] = {
      {"45 charts, 602 high, 3 a page", 45, 602, 3, 200, 75, 1, {"1-45"}},
      {"100 charts, 1502 high, 5 a page", 100, 1502, 5, 300, 50, 2, {"1-50", "51-100"}},
      {"fewer charts than a page share the height", 2, 602, 4, 300, 50, 1, {"1-2"}},
      {"an uneven last group", 210, 602, 4, 150, 100, 3, {"1-100", "101-200", "201-210"}},
      {"a page setting of 0 counts as one chart a page", 10, 602, 0, 600, 25, 1, {"1-10"}},
      // (5 - 2) / 4 would be 0 pixels and 15000 / 0 charts a group.
      {"a client too low for one pixel a chart", 10, 5, 4, 1, 15000, 1, {"1-10"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClChartStack stack;
    bool firstPage = false;
    ASSERT_TRUE(stack.ComputeGroups(row.charts, row.clientHeight, row.maxInPage, firstPage));
    EXPECT_EQ(stack.ChartHeight(), row.height);
    EXPECT_EQ(stack.ChartsPerGroup(), row.perGroup);
    EXPECT_EQ(stack.GroupCount(), row.groups);
    EXPECT_EQ(stack.Labels(), row.labels);
  }
}

TEST(ClChartStack, GroupComputationEdges) {
  ClChartStack stack;
  bool firstPage = true;
  // A call that returns false must not touch the request flag, or the jump to the first page would
  // be lost before there is a layout to apply it to.
  EXPECT_FALSE(stack.ComputeGroups(45, 0, 3, firstPage)) << "client height 0";
  EXPECT_FALSE(stack.ComputeGroups(0, 602, 3, firstPage)) << "no charts";
  EXPECT_TRUE(firstPage) << "nothing computed, the request waits";
  EXPECT_TRUE(stack.Labels().empty());

  // Starts from the second group, so that the return to 0 .. 50 can only come from the first-page
  // request.
  stack.SetShownGroup(50, 100);
  EXPECT_TRUE(stack.ComputeGroups(100, 1502, 5, firstPage));
  EXPECT_FALSE(firstPage) << "the first-page request is consumed";
  EXPECT_EQ(stack.ShownFirst(), 0);
  EXPECT_EQ(stack.ShownEnd(), 50);

  // The flag was set to false by the call before, so this repeat shows what the same computation
  // does without a request.
  stack.SetShownGroup(50, 100);
  EXPECT_TRUE(stack.ComputeGroups(100, 1502, 5, firstPage));
  EXPECT_EQ(stack.ShownFirst(), 50) << "without the request the shown group stays";
}

TEST(ClChartStack, AShortLastGroupFillsThePageOnlyWithTheLastGroupRequest) {
  struct Row {
    const char* name;
    int first, end;
    bool lastGroup;
    int inGroup, height;
  };
  // 102 charts, 602 high, 4 a page: 150 pixels, groups 1-100 and 101-102.
  const Row rows[] = {
      {"two charts left with the request", 100, 102, true, 2, 300},
      {"two charts left without it", 100, 102, false, 2, 150},
      {"a full first group", 0, 100, true, 100, 150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClChartStack stack;
    bool firstPage = false;
    ASSERT_TRUE(stack.ComputeGroups(102, 602, 4, firstPage));
    // The shown group has to be set before SizeShownGroup, which takes its chart count from it:
    // 102 - 100 = 2.
    stack.SetShownGroup(row.first, row.end);
    stack.SizeShownGroup(602, 4, row.lastGroup);
    EXPECT_EQ(stack.ChartsInGroup(), row.inGroup);
    EXPECT_EQ(stack.ChartHeight(), row.height);
    // The stack keeps one pixel above the first chart and one below the last. Two charts of 300
    // therefore give 602, exactly the client height.
    EXPECT_EQ(stack.ChartTop(1), 1 + row.height);
    EXPECT_EQ(stack.StackHeight(), row.inGroup * row.height + 2);
  }
}

TEST(ClChartStack, WindowMovesClearAndLoadExactlyTheirCharts) {
  struct Row {
    const char* name;
    St_ChartWindow built;
    int index, charts, maxInPage;
    WindowSteps steps;
    St_ChartWindow after;
  };
  // The wanted window reaches from one chart before the index to maxInPage + 1 after it, cut to
  // the list: index 3 with 4 a page gives 2 .. 8, and index 18 of 20 gives 17 .. 19. A built
  // window of {0, 0} counts chart 0 as built, so a move from there clears it first. With no charts
  // the last index lies below the first, which marks an empty window.
  const Row rows[] = {
      {"ScrollToChart(0) on 20 charts builds 0 .. 5", {0, 0}, 0, 20, 4,
       {C(0), L(0), L(1), L(2), L(3), L(4), L(5), L(5)}, {0, 5}},
      // a, b = 2, 8 against c, d = 0, 5: clear 0 .. 1, load 8 down to 6.
      {"forward overlap", {0, 5}, 3, 20, 4, {C(0), C(1), L(8), L(7), L(6)}, {2, 8}},
      // a, b = 2, 8 against 5, 11: clear 11 down to 9, load 2 .. 4.
      {"backward overlap", {5, 11}, 3, 20, 4, {C(11), C(10), C(9), L(2), L(3), L(4)}, {2, 8}},
      {"disjoint", {0, 5}, 12, 20, 4, {C(0), C(1), C(2), C(3), C(4), C(5), L(11), L(12), L(13), L(14), L(15), L(16), L(17)},
       {11, 17}},
      {"a window that only touches counts as disjoint", {10, 16}, 18, 20, 4,
       {C(10), C(11), C(12), C(13), C(14), C(15), C(16), L(17), L(18), L(19)}, {17, 19}},
      {"the same window again moves nothing", {2, 8}, 3, 20, 4, {}, {2, 8}},
      // The page's last chart is loaded once more while the window is short.
      {"three charts", {0, 0}, 0, 3, 4, {C(0), L(0), L(1), L(2), L(2)}, {0, 2}},
      {"no charts", {0, 0}, 0, 0, 4, {}, {0, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClChartStack stack = stackWithWindow(row.built);
    const WindowSteps steps = stack.ScrollToChart(row.index, row.charts, row.maxInPage);
    EXPECT_EQ(describe(steps), describe(row.steps));
    EXPECT_EQ(stack.Built(), row.after);
    // The requested start follows from the index alone and does not go below 0, also when there
    // are no charts.
    EXPECT_EQ(stack.Requested().first, std::max(0, row.index - 1));
  }
}

// Charts that hold points, by index, after the built window's steps ran and the chart at
// index left the list.
std::set<int> loadedAfterClose(St_ChartWindow before, const WindowSteps& steps, int closed) {
  // Clear steps name charts by their index before the removal, so they are applied first and the
  // renumbering comes after.
  std::set<int> loaded;
  for (int i = before.first; i <= before.last; ++i) loaded.insert(i);
  for (const St_WindowStep& s : steps)
    if (s.kind == St_WindowStep::Clear) loaded.erase(s.chart);
  // Charts behind the closed one move down by one index. With 3 .. 7 built, closing 5 clears 6 and
  // 7, leaving 3, 4 and the closed chart, so 3 and 4 remain.
  std::set<int> shifted;
  for (int i : loaded)
    if (i != closed) shifted.insert(i > closed ? i - 1 : i);
  return shifted;
}

TEST(ClChartStack, ClosingAChartKeepsTheBuiltWindowConsistent) {
  struct Row {
    const char* name;
    bool byItem;  // CloseChartOf, else CloseChartAt
    int index;
    WindowSteps steps;
    St_ChartWindow after;
  };
  // Ten charts, charts 3 .. 7 built (or 3 .. 9 for the rows closing by item: to the last chart).
  const Row rows[] = {
      {"before the window", false, 1, {C(3), C(4), C(5), C(6), C(7)}, {0, 0}},
      {"inside the window", false, 5, {C(6), C(7)}, {3, 4}},
      {"at the window's end", false, 7, {}, {3, 6}},
      {"at the window's start", false, 3, {C(4), C(5), C(6), C(7)}, {3, 2}},
      {"after the window", false, 8, {}, {3, 7}},
      // The last chart drops out of the window first and is cleared with it.
      {"by item inside a window to the last chart", true, 5, {C(9), C(6), C(7), C(8)}, {3, 4}},
      {"by item, the last chart", true, 9, {}, {3, 8}},
      {"by item, before the window", true, 1, {C(9), C(3), C(4), C(5), C(6), C(7), C(8)}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_ChartWindow before = row.byItem ? St_ChartWindow{3, 9} : St_ChartWindow{3, 7};
    ClChartStack stack = stackWithWindow(before);
    WindowSteps steps;
    // Closing by item takes two calls: CloseChartOf runs first, while the list still has all ten
    // charts, and takes chart 9 out of the window. CloseChartAt then works on 3 .. 8, so closing 5
    // gives C9 followed by C6, C7 and C8.
    if (row.byItem) steps = stack.CloseChartOf(row.index, 10);
    const WindowSteps more = stack.CloseChartAt(row.index);
    steps.insert(steps.end(), more.begin(), more.end());
    if (row.byItem) stack.RequestBuiltWindow();
    EXPECT_EQ(describe(steps), describe(row.steps));
    const St_ChartWindow w = stack.Built();
    EXPECT_EQ(w, row.after);
    // No chart keeps points outside the window, and the window stays in the shorter list.
    for (int i : loadedAfterClose(before, steps, row.index)) EXPECT_TRUE(i >= w.first && i <= w.last) << i;
    // Nine charts are left after the close, so 8 is the highest valid index.
    EXPECT_LE(w.last, 8);
    if (row.byItem) {
      // RequestBuiltWindow has to bring the requested window back in line with the shrunken built
      // one.
      EXPECT_EQ(stack.Requested(), w);
    }
  }
}

TEST(ClChartStack, AnEmptiedWindowStartsAgainAtTheTop) {
  // The empty window that closing the first built chart leaves behind.
  ClChartStack stack = stackWithWindow({3, 2});
  EXPECT_TRUE(stack.CloseChartAt(5).empty());
  EXPECT_EQ(stack.Built(), (St_ChartWindow{0, 0}));
  // From there the next move reloads its whole window.
  EXPECT_EQ(describe(stack.ScrollToChart(6, 20, 4)), " C0 L5 L6 L7 L8 L9 L10 L11");
}

TEST(ClChartStack, BuildsAtTheChartUnderTheScrollPosition) {
  struct Row {
    const char* name;
    int range, position;
    int firstOfWindow;
  };
  // 96 charts of 150 pixels in the shown group.
  const Row rows[] = {
      {"top", 14402, 0, 0},
      {"half way: chart 48", 14402, 7201, 47},
      {"without a remembered range: the top", 0, 7201, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClChartStack stack;
    bool firstPage = true;
    ASSERT_TRUE(stack.ComputeGroups(96, 602, 4, firstPage));
    stack.SizeShownGroup(602, 4, false);
    bool follow = true, fitAll = false, fullRange = false;
    // Hands the stack the range that BuildChartsAt scales by, so it has to come first.
    stack.ApplyRequests(96, 4, row.range, follow, fitAll, fullRange);
    stack.BuildChartsAt(row.position, 96, 4);
    EXPECT_EQ(stack.Built().first, row.firstOfWindow);
  }
}

TEST(ClChartStack, RequestsOfTheArrangement) {
  struct Row {
    const char* name;
    int previousSample;  // the timer's last sampled position
    int charts;
    bool follow, fitAll, fullRange;
    std::string steps;
    St_ChartWindow after;
  };
  // Follow-selection depends on the last sampled position, fit-all on the chart count: 5 is one
  // more than the page of 4 and still builds, 6 does not. Full-range only marks charts 0 .. 19 as
  // built and returns no steps, so the loading is left to the caller.
  const Row rows[] = {
      {"follow-selection at the top builds the top", 0, 20, true, false, false, " C0 L0 L1 L2 L3 L4 L5 L5", {0, 5}},
      {"follow-selection while scrolled builds nothing", 300, 20, true, false, false, "", {0, 0}},
      {"fit-all with a page and one chart builds them", 300, 5, false, true, false, " C0 L0 L1 L2 L3 L4 L4", {0, 4}},
      {"fit-all with more builds nothing", 300, 6, false, true, false, "", {0, 0}},
      {"full-range counts every chart as built", 300, 20, false, false, true, "", {0, 19}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClChartStack stack;
    bool firstPage = true;
    ASSERT_TRUE(stack.ComputeGroups(row.charts, 602, 4, firstPage));
    stack.SizeShownGroup(602, 4, false);
    // Two ticks at the position settle there, leaving it as the last sample.
    stack.Tick(row.previousSample, 3002, row.charts, 4);
    stack.Tick(row.previousSample, 3002, row.charts, 4);
    // Settling at 300 has already built a window. It is put back here so that the steps below come
    // from the requests alone.
    stack.SetBuilt({0, 0});
    ASSERT_EQ(stack.PreviousSample(), row.previousSample);
    bool follow = row.follow, fitAll = row.fitAll, fullRange = row.fullRange;
    EXPECT_EQ(describe(stack.ApplyRequests(row.charts, 4, 3002, follow, fitAll, fullRange)), row.steps);
    EXPECT_FALSE(follow || fitAll || fullRange) << "every request is consumed";
    EXPECT_EQ(stack.Built(), row.after);
  }
}

TEST(ClChartStack, ScrollSettlesOneTickAfterThePositionStops) {
  ClChartStack stack;
  bool firstPage = true;
  ASSERT_TRUE(stack.ComputeGroups(96, 602, 4, firstPage));
  stack.SizeShownGroup(602, 4, false);
  const int range = stack.StackHeight();

  EXPECT_TRUE(stack.Tick(0, range, 96, 4).empty()) << "nothing moved";
  EXPECT_FALSE(stack.IsScrolling());

  // A new position is only noted on its first tick; the build waits until a second tick finds the
  // same position.
  EXPECT_TRUE(stack.Tick(1502, range, 96, 4).empty()) << "first sample of the move";
  EXPECT_TRUE(stack.IsScrolling());
  const WindowSteps built = stack.Tick(1502, range, 96, 4);
  EXPECT_FALSE(built.empty()) << "the position held for a tick";
  EXPECT_EQ(stack.SettledPosition(), 1502);
  EXPECT_EQ(stack.RememberedRange(), range);
  // 1502 / 14402 x 96 is just over 10, and the window runs from one chart before that to five
  // after it.
  EXPECT_EQ(stack.Built(), (St_ChartWindow{9, 15}));  // chart 10 at the top
  EXPECT_TRUE(stack.Tick(1502, range, 96, 4).empty()) << "settled";

  // A position that keeps moving is built after 20 ticks all the same.
  int ticks = 0;
  WindowSteps steps;
  // The position changes on every tick, so it never holds still and only the tick limit can cause
  // the build. The bound of 30 ends the loop if no build comes.
  for (int p = 1600; steps.empty() && ticks < 30; p += 150, ++ticks) steps = stack.Tick(p, range, 96, 4);
  EXPECT_EQ(ticks, ClChartStack::kSettleTicks);
}

TEST(ClChartStack, SharedXScrollBarMapping) {
  struct Row {
    const char* name;
    float min, max, fullMin, fullMax;
    bool known;
    int position, page;
  };
  // The position is 10 plus the percentage of the full range that lies before the minimum: 500 of
  // 1000 gives 60, and 116 in a range starting at 16 gives 20. The page is the visible percentage,
  // kept within 5 .. 99. The position is kept within 0 .. 99, so 980 gives 108 and then 99.
  const Row rows[] = {
      {"the full minimum is position 10", 0, 100, 0, 1000, true, 10, 10},
      {"the whole range gives page 99 (100 clamped)", 0, 1000, 0, 1000, true, 10, 99},
      {"half way", 500, 600, 0, 1000, true, 60, 10},
      {"past the end stops at 99", 980, 1000, 0, 1000, true, 99, 5},
      {"before the start stops at 0", -300, -200, 0, 1000, true, 0, 10},
      {"a narrow range gets the smallest page", 0, 1, 0, 1000, true, 10, 5},
      {"an offset full range", 116, 216, 16, 1016, true, 20, 10},
      {"a full range below 0.001 is not known", 0, 1, 5, 5.0005f, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<St_XScroll> s = ClChartStack::XScrollFor(row.min, row.max, row.fullMin, row.fullMax);
    ASSERT_EQ(s.has_value(), row.known);
    // Without a known full range there is no value to read, and the row is done.
    if (!s) continue;
    EXPECT_EQ(s->position, row.position);
    EXPECT_EQ(s->page, row.page);
  }
}

TEST(ClChartStack, ScrollBarPositionsGiveTheirRangeKeepingTheSpan) {
  struct Row {
    const char* name;
    int position;
    float min, max;
    float newMin, newMax;
  };
  // The reverse of the mapping above: the new minimum is (position - 10) percent into the full
  // range, and the old span is added to it. Position 0 gives -100, and the span of 50 puts the end
  // at -50.
  const Row rows[] = {
      {"position 10 is the full minimum", 10, 200, 300, 0, 100},
      {"position 60 is half way", 60, 200, 300, 500, 600},
      {"position 0 lies before the full range", 0, 200, 250, -100, -50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<St_XRange> r = ClChartStack::XRangeAt(row.position, 0, 1000, row.min, row.max);
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->min, row.newMin);
    EXPECT_FLOAT_EQ(r->max, row.newMax);
  }
  // A full range without length has no positions to map, so no range comes back.
  EXPECT_FALSE(ClChartStack::XRangeAt(50, 7, 7, 0, 1));
  // With a page of 20, position 110 is pulled back to 101, whereas 100 lies below that limit and
  // comes back unchanged.
  EXPECT_EQ(ClChartStack::ClampXScrollPosition(110, 20), 101) << "thumb dragged past the end";
  EXPECT_EQ(ClChartStack::ClampXScrollPosition(100, 20), 100) << "page ends at Max";
}

TEST(ClChartStack, ScrollRatioSurvivesAHeightChange) {
  ClChartStack stack;
  // Before a ratio is remembered, the restored position is the top.
  EXPECT_EQ(stack.RestoredScrollPosition(5000), 0);
  stack.RememberScrollRatio(2500, 10000);
  // 2500 of 10000 is a quarter, and a quarter of 6000 is 1500.
  EXPECT_EQ(stack.RestoredScrollPosition(6000), 1500);
  stack.RememberScrollRatio(100, 0);  // no range: the ratio stays
  EXPECT_EQ(stack.RestoredScrollPosition(6000), 1500);
}

}  // namespace
