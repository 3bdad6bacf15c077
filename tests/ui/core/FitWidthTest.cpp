// FitWidthTest.cpp: first-show widths from the widest text, within the design and the screen,
// and a dragged width kept.
#include <gtest/gtest.h>

#include "ui/core/fit_width.h"

TEST(FitWidth, FromTheWidestTextWithinTheDesignAndTheScreen) {
  struct Row {
    const char* name;
    std::vector<int> texts;
    ui::FitWidthRule rule;
    int stored;
    int expected;
  };
  const Row rows[] = {
      {"the widest text and its padding", {80, 230, 120}, {30, 190, 900}, 0, 260},
      {"short names keep the designed width", {40, 60}, {30, 190, 900}, 0, 190},
      {"no texts: the design", {}, {30, 190, 900}, 0, 190},
      {"a name wider than the screen allows", {1400}, {30, 190, 900}, 0, 900},
      {"no screen limit", {1400}, {30, 190, 0}, 0, 1430},
      {"a screen narrower than the design", {100}, {30, 190, 150}, 0, 150},
      {"a dragged width wins over the texts", {500}, {30, 190, 900}, 240, 240},
      {"a dragged width below the design is kept", {500}, {30, 190, 900}, 120, 120},
      {"a dragged width from a larger screen fits this one", {500}, {30, 190, 900}, 1200, 900},
  };
  for (const Row& row : rows) EXPECT_EQ(ui::FitWidth(row.texts, row.rule, row.stored), row.expected) << row.name;
}
