// FitWidthTest.cpp: first-show widths from the widest text, within the design and the screen,
// and a dragged width kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/core/fit_width.h"

// Checks two width rules against tables. A FitWidthRule holds padding, designed width and screen
// limit, in that order: the widest text plus padding is raised to the design and then cut to the
// screen, so 230 + 30 gives 260 and 1400 + 30 gives 900. A limit of 0 means none, and a stored
// width of 0 means that no width was dragged. A dragged width skips the design but not the screen.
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

TEST(ElideEnd, CutsAtTheEndWithinTheWidth) {
  // Six units a byte, as the fixed test metrics measure.
  const auto measure = [](const std::string& text) { return 6.0 * double(text.size()); };
  struct Row {
    const char* name;
    const char* text;
    double width;
    const char* expected;
  };
  // The dots take 18 units. At 137 that leaves 119, enough for 19 bytes (114), as the whole text
  // needs 138. At 42 it leaves four bytes, and the fourth is half of the é, so three are kept.
  const Row rows[] = {
      {"a text that fits stays whole", "D8S1179", 42, "D8S1179"},
      {"one unit short cuts the end", "Recombination Frequency", 137, "Recombination Frequ..."},
      {"room for the dots alone", "Comments", 18, "..."},
      {"less room than the dots", "Comments", 5, "..."},
      {"an empty text", "", 0, ""},
      // "é" is two bytes in UTF-8: the cut takes both or neither.
      {"a character of two bytes is not split", "Caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9", 42, "Caf..."},
  };
  for (const Row& row : rows) {
    const std::string shown = ui::ElideEnd(row.text, row.width, measure);
    EXPECT_EQ(shown, row.expected) << row.name;
    // The dots are shown even where they do not fit, so the bound is never below their own 18
    // units.
    EXPECT_LE(measure(shown), std::max(row.width, measure("..."))) << row.name;
  }
}
