// DrawPagePreviewTest.cpp: the page setup dialog's page picture.
#include <gtest/gtest.h>

#include "printing/headless/DrawPagePreview.h"

using namespace ui;

namespace {

template <class T>
std::vector<T> itemsOf(const DisplayList& list) {
  std::vector<T> out;
  for (const DisplayItem& item : list.items())
    if (auto* x = std::get_if<T>(&item)) out.push_back(*x);
  return out;
}

}  // namespace

TEST(DrawPagePreview, LetterInA200PixelArea) {
  struct Row {
    const char* name;
    bool portrait;
    DRect page;
  };
  // size 188, scale 188 / 27940: the page is 145 x 188 (188 x 145 turned).
  const Row rows[] = {
      {"portrait", true, {21, 0, 166, 188}},
      {"landscape", false, {0, 21, 188, 166}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_PageSetupOption page;
    page.Portrait = row.portrait;
    DisplayList list = DrawPagePreview(page, IRect{0, 0, 200, 220});
    ASSERT_EQ(itemsOf<dl::FillRect>(list).size(), 1u);
    EXPECT_EQ(itemsOf<dl::FillRect>(list)[0].r, (DRect{0, 0, 200, 220}));
    auto rects = itemsOf<dl::Rect>(list);
    ASSERT_EQ(rects.size(), 2u) << describe(list);
    EXPECT_EQ(rects[0].r, row.page);
    // Margins 14.4 / 15.0 mm: 9 and 10 pixels at this scale, the same sides whatever the turn.
    EXPECT_EQ(rects[1].r, (DRect{row.page.left + 9, row.page.top + 10, row.page.right - 9, row.page.bottom - 10}));
    auto shadow = itemsOf<dl::Polygon>(list);
    ASSERT_EQ(shadow.size(), 1u);
    const double r = row.page.right, t = row.page.top, b = row.page.bottom, l = row.page.left;
    EXPECT_EQ(shadow[0].points, (std::vector<DPoint>{{r, t + 9}, {r, b}, {l + 9, b}, {l + 9, b + 9}, {r + 9, b + 9}, {r + 9, t + 9}}));
  }
}

TEST(DrawPagePreview, Colours) {
  DisplayList list = DrawPagePreview(St_PageSetupOption{}, IRect{10, 20, 210, 240});
  auto brushes = itemsOf<dl::SetBrush>(list);
  auto pens = itemsOf<dl::SetPen>(list);
  ASSERT_EQ(brushes.size(), 4u);
  EXPECT_EQ(brushes[0].color, Color::fromTColor(tc::clBtnFace));
  EXPECT_EQ(brushes[1].color, (Color{255, 255, 255}));
  EXPECT_EQ(brushes[2].style, BrushStyle::Horizontal);
  EXPECT_EQ(brushes[2].color, (Color{0, 0, 0}));
  EXPECT_EQ(brushes[3].style, BrushStyle::Solid);
  ASSERT_EQ(pens.size(), 3u);
  EXPECT_EQ(pens[1].color, (Color{128, 128, 128}));
  // The square sits at the area's top-left corner.
  EXPECT_EQ(itemsOf<dl::Rect>(list)[0].r.top, 20);
}
