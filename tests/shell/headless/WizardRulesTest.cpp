// WizardRulesTest.cpp: the options dialog's page panel, its size fitted to the pages, where a
// page lands on the panel, and what Back and Next show in each mode and page.
#include <gtest/gtest.h>

#include "shell/headless/WizardRules.h"

namespace {

// Each axis gives the form plus the largest page minus the panel's inner size, clamped to
// 400..1000 wide and 300..800 high. The first row comes to 606 x 442; in the second the width of
// 657 + 2000 - 655 = 2002 is cut to 1000 while the height stays 374. With no pages the form comes
// back as given.
TEST(FitFormToPages, TakesTheLargestPageAndClamps) {
  // The wizard-mode panel of the design client (657 x 437): 657 x 320, inner 655 x 318.
  const ui::ISize form{kWizardClientWidth, kWizardClientHeight};
  const ui::ISize panel{657, 320};
  struct Row {
    const char* name;
    std::vector<ui::ISize> pages;
    ui::ISize expected;
  } rows[] = {
      {"the three option pages: the widest sets the width", {{570, 255}, {604, 323}, {570, 263}},
       {657 + 604 - 655, 437 + 323 - 318}},
      {"a page too wide gives 1000", {{570, 255}, {2000, 255}}, {1000, 437 + 255 - 318}},
      {"a narrow page never gives less than 400", {{10, 255}}, {400, 437 + 255 - 318}},
      {"a short page never gives less than 300", {{570, 5}}, {657 + 570 - 655, 300}},
      {"a tall page never gives more than 800", {{570, 2000}}, {657 + 570 - 655, 800}},
      {"no pages leave the form alone", {}, form},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FitFormToPages(form, panel, kWizardPanelBorder, row.pages), row.expected);
  }
}

// In both known modes the panel ends 46 above the form's bottom, at 391, and only its top differs:
// the height is 437 - 71 - 46 = 320 in wizard mode and 356 in tab mode. The previous top counts
// only for a mode that is neither, such as 7.
TEST(OptionsPanelRect, BelowTheTopPanelOfTheMode) {
  struct Row {
    const char* name;
    int mode;
    int previousTop;
    ui::IRect expected;
  } rows[] = {
      {"tab mode under the tabs", kWizardTabMode, 0, {0, 35, 657, 35 + 437 - 35 - 46}},
      {"wizard mode under the title", kWizardStepMode, 0, {0, 71, 657, 71 + 437 - 71 - 46}},
      {"another mode keeps the panel's top", 7, 71, {0, 71, 657, 71 + 437 - 71 - 46}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(OptionsPanelRect(row.mode, 657, 437, row.previousTop), row.expected);
  }
}

// Each axis takes the larger of the page and the panel's inner size, here 602 x 318, shifted by
// the border of 1. The expected values are edges, not sizes, so a page 700 wide ends at 701.
TEST(PlacePage, WidenedToThePanelNeverShrunk) {
  struct Row {
    const char* name;
    ui::ISize page;
    ui::IRect expected;
  } rows[] = {
      {"smaller page fills the inner panel", {570, 255}, {1, 1, 1 + 602, 1 + 318}},
      {"wider page keeps its width", {700, 255}, {1, 1, 701, 1 + 318}},
      {"taller page keeps its height", {570, 400}, {1, 1, 1 + 602, 401}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PlacePage(row.page, {604, 320}, kWizardPanelBorder), row.expected);
  }
}

// The caption and the closing go together: "&Ok" wherever Next closes the dialog. Page -1 must
// neither enable Back nor close.
TEST(WizardButtons, BackAndNextPerModeAndPage) {
  struct Row {
    const char* name;
    int mode;
    int page;
    bool backEnabled;
    std::string next;
    bool closes;
  } rows[] = {
      {"wizard, first of three", kWizardStepMode, 0, false, "&Next >>", false},
      {"wizard, second of three", kWizardStepMode, 1, true, "&Next >>", false},
      {"wizard, last of three", kWizardStepMode, 2, true, "&Ok", true},
      {"tab mode, first page", kWizardTabMode, 0, false, "&Ok", true},
      {"tab mode, middle page", kWizardTabMode, 1, true, "&Ok", true},
      {"wizard before the first page", kWizardStepMode, -1, false, "&Next >>", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_WizardButtons buttons = WizardButtons(row.mode, row.page, 3);
    EXPECT_EQ(buttons.backEnabled, row.backEnabled);
    EXPECT_EQ(buttons.nextCaption, row.next);
    EXPECT_EQ(buttons.nextCloses, row.closes);
  }
}

// An index of -1, no page at all, asks for no consent either.
TEST(TabChangeNeedsConsent, EveryPageButTheLast) {
  EXPECT_TRUE(TabChangeNeedsConsent(0, 3));
  EXPECT_TRUE(TabChangeNeedsConsent(1, 3));
  EXPECT_FALSE(TabChangeNeedsConsent(2, 3));
  EXPECT_FALSE(TabChangeNeedsConsent(-1, 3));
}

}  // namespace
