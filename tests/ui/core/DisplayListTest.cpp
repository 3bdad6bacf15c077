// DisplayListTest.cpp: canvas state carried through the display list, and its dump.
#include <gtest/gtest.h>

#include "ui/core/display_list.h"

namespace ui {
namespace {

// Records drawing calls in a DisplayList and checks the state that texts and lines carry. The list
// tracks brush, font and pen position as it goes, so a text or line takes whatever was set before
// it, and a later change leaves it alone. Results are read back through texts or as the dump from
// describe.
TEST(DisplayList, TextIsOpaqueOnlyUnderASolidBrush) {
  DisplayList list;
  list.setBrush(Color{255, 0, 0}, BrushStyle::Clear);
  list.textOut(1, 2, "clear");
  list.setBrush(Color{255, 0, 0});
  list.textOut(3, 4, "solid");
  std::vector<DisplayList::PlacedText> t = list.texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FALSE(t[0].opaque);
  EXPECT_TRUE(t[1].opaque);
  EXPECT_EQ(t[1].brush, (Color{255, 0, 0}));
}

TEST(DisplayList, LineToStartsAtTheLastPoint) {
  DisplayList list;
  list.moveTo(10, 20);
  list.lineTo(30, 20);
  list.lineTo(30, 40);
  EXPECT_EQ(describe(list), "line (10,20)-(30,20)\nline (30,20)-(30,40)\n");
}

TEST(DisplayList, TextsCarryTheFontInForce) {
  DisplayList list;
  list.textOut(0, 0, "default");
  FontSpec bold = FontSpec::pixels("Courier", 12);
  bold.bold = true;
  list.setFont(bold);
  list.textOut(0, 13, "bold");
  std::vector<DisplayList::PlacedText> t = list.texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].font.family, "MS Sans Serif");
  EXPECT_EQ(t[1].font, bold);
  // Item 0 is the first text, so item 1 is the font change.
  EXPECT_EQ(describe(list.items()[1]), "font \"Courier\" 12px bold #000000");
}

}  // namespace
}  // namespace ui
