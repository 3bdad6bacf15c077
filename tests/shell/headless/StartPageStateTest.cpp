// StartPageStateTest.cpp: the start page's steps (titles, buttons, panels with the report and
// option panels swapped, the merge link, the template line), where it docks and how it shrinks.
#include <gtest/gtest.h>

#include <vector>

#include "shell/headless/ClStartPageState.h"

namespace {

struct Call {
  int step;
  int reached;
  const char* templateName;
};

TEST(StartPageState, StepsInOrder) {
  struct Row {
    const char* name;
    std::vector<Call> calls;
    std::string title;
    En_StartPanel panel;
    bool prevVisible, prevEnabled, nextVisible, nextEnabled, merge;
    int step, reached;
    std::string templateText;
  } rows[] = {
      {"as built: step 1, reached 1", {}, "Start your project", En_StartPanel::Open, true, false, true, false, true, 1, 1,
       ""},
      {"no project", {{0, -1, ""}}, "Start your project", En_StartPanel::Open, true, false, true, false, true, 1, 0, ""},
      {"step 1 reached 1", {{1, 1, ""}}, "Start your project", En_StartPanel::Open, true, false, true, false, true, 1, 1,
       ""},
      {"step 1 after a project was opened", {{2, 2, ""}, {1, -1, ""}}, "Start your project", En_StartPanel::Open, true,
       false, true, true, false, 1, 2, "No Template"},
      {"loaded project without a template", {{0, -1, ""}, {2, -1, ""}}, "Run", En_StartPanel::Run, true, true, true,
       false, false, 2, 0, "No Template"},
      {"loaded project with a template", {{2, 2, "Identifiler"}}, "Run", En_StartPanel::Run, true, true, true, false,
       false, 2, 2, "Identifiler"},
      {"processed: the report panel, the fourth", {{2, -1, "T"}, {3, 3, "T"}}, "Report", En_StartPanel::Report, true,
       true, true, false, false, 3, 3, "T"},
      {"step 4: the option panel, the third", {{2, 3, "T"}, {4, -1, "T"}}, "Set option", En_StartPanel::Option, true,
       true, true, true, false, 4, 3, "T"},
      {"step 2 after the report can go on", {{3, 3, ""}, {2, -1, ""}}, "Run", En_StartPanel::Run, true, true, true, true,
       false, 2, 3, "No Template"},
      {"closing the project brings the merge link back", {{2, 2, ""}, {0, -1, ""}}, "Start your project",
       En_StartPanel::Open, true, false, true, false, true, 1, 0, "No Template"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClStartPageState state;
    for (const Call& call : row.calls) state.SetStep(call.step, call.reached, call.templateName);
    EXPECT_EQ(state.Title(), row.title);
    EXPECT_EQ(state.Panel(), row.panel);
    EXPECT_EQ(state.PreviousVisible(), row.prevVisible);
    EXPECT_EQ(state.PreviousEnabled(), row.prevEnabled);
    EXPECT_EQ(state.NextVisible(), row.nextVisible);
    EXPECT_EQ(state.NextEnabled(), row.nextEnabled);
    EXPECT_EQ(state.MergeVisible(), row.merge);
    EXPECT_EQ(state.Step(), row.step);
    EXPECT_EQ(state.Reached(), row.reached);
    EXPECT_EQ(state.TemplateText(), row.templateText);
  }
}

TEST(StartPageState, StepTwoShowsTheMainWindowAndDocksUntilReached) {
  ClStartPageState state;
  ClStartPageState::St_Effects effects = state.SetStep(2, -1, "");
  EXPECT_TRUE(effects.showMainWindow);
  EXPECT_TRUE(effects.moveToCorner) << "reached 1: the page docks";
  effects = state.SetStep(2, 2, "");
  EXPECT_TRUE(effects.showMainWindow);
  EXPECT_FALSE(effects.moveToCorner) << "reached 2 is stored first";
  effects = state.SetStep(3, -1, "");
  EXPECT_FALSE(effects.showMainWindow);
  EXPECT_FALSE(effects.moveToCorner);
}

TEST(StartPageState, NextAndPrevious) {
  struct Row {
    int step, next, previous;
  } rows[] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {4, 4, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    ClStartPageState state;
    state.SetStep(row.step, 4, "");
    EXPECT_EQ(state.NextStep(), row.next);
    EXPECT_EQ(state.PreviousStep(), row.previous);
  }
}

TEST(StartPageCornerPosition, ThreePixelsInsideTheLowerRight) {
  const ui::IPoint p = StartPageCornerPosition({100, 50, 1124, 770}, kStartPageSize);
  EXPECT_EQ(p.x + kStartPageSize.w, 1124 - 3);
  EXPECT_EQ(p.y + kStartPageSize.h, 770 - 3);
}

TEST(ShrinkAnimation, FourFramesTowardsTheTargetThenHidden) {
  ClShrinkAnimation shrink;
  // From (700, 500), 306 x 162, towards (900, 100): a quarter of the way is (50, -100) a tick.
  shrink.Start({700, 500, 1006, 662}, {900, 100});
  const ui::IRect frames[] = {
      {750, 400, 750 + 230, 400 + 122},
      {800, 300, 800 + 154, 300 + 82},
      {850, 200, 850 + 78, 200 + 42},
      {900, 100, 900 + 2, 100 + 2},
  };
  for (const ui::IRect& frame : frames) {
    ASSERT_TRUE(shrink.Tick());
    EXPECT_EQ(shrink.Rect(), frame);
  }
  EXPECT_FALSE(shrink.Tick()) << "the fifth tick hides the page";
  EXPECT_FALSE(shrink.Running());
  EXPECT_FALSE(shrink.Tick());
}

TEST(ShrinkAnimation, QuarterIsTruncatedTowardsZero) {
  ClShrinkAnimation shrink;
  shrink.Start({10, 10, 316, 172}, {3, 17});
  ASSERT_TRUE(shrink.Tick());
  EXPECT_EQ(shrink.Rect().left, 10 + (-7 / 4));
  EXPECT_EQ(shrink.Rect().top, 10 + 1);
  EXPECT_EQ(ShrinkTarget({100, 200}, {800, 4}), (ui::IPoint{950, 214}));
}

}  // namespace
