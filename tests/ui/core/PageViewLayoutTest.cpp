// PageViewLayoutTest.cpp: zoom limits, fitting and page placement of the page view.
#include <gtest/gtest.h>

#include "ui/core/report/page_view_layout.h"

using namespace ui;
using namespace ui::report;

TEST(PageViewLayout, Zooms) {
  struct Row {
    const char* name;
    int got;
    int expected;
  };
  // Letter is 816 x 1056 screen pixels at 100 %.
  const Row rows[] = {
      {"below the range", clampZoom(5), 20},
      {"above the range", clampZoom(4000), 1000},
      {"fit: the length limits a tall page", zoomToFit(215.9, 279.4, {836, 548}), 50},
      {"fit: the width limits a wide view", zoomToFit(215.9, 279.4, {428, 2000}), 50},
      {"fit never goes below 20", zoomToFit(215.9, 279.4, {100, 100}), 20},
      {"width", zoomToWidth(215.9, {1652, 300}), 200},
      {"width of landscape paper", zoomToWidth(279.4, {1076, 300}), 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }
}

TEST(PageViewLayout, PagePlacement) {
  EXPECT_EQ(pagePixels(215.9, 279.4, 100), (ISize{816, 1056}));
  EXPECT_EQ(pagePixels(215.9, 279.4, 50), (ISize{408, 528}));
  // Smaller than the view: centred, scrolling ignored.
  EXPECT_EQ(pageRect({408, 528}, {600, 700}, {30, 40}), IRect::fromSize(96, 86, 408, 528));
  // Larger: the border, less the scroll position.
  EXPECT_EQ(pageRect({816, 1056}, {600, 700}, {0, 0}), IRect::fromSize(10, 10, 816, 1056));
  EXPECT_EQ(pageRect({816, 1056}, {600, 700}, {236, 376}), IRect::fromSize(-226, -366, 816, 1056));
}
