// WindowFitTest.cpp: a top-level window placed on the screen's available area: kept, moved in,
// shrunk to the area, or given scroll bars when its contents cannot shrink that far.
#include <gtest/gtest.h>

#include "ui/core/window_fit.h"

namespace ui {
namespace {

TEST(WindowFit, TheFrameEndsOnTheAvailableArea) {
  // The area: a 1024 x 720 screen less a 30-pixel panel at the top.
  const IRect area{0, 30, 1024, 720};
  struct Row {
    const char* name;
    IRect client;
    FrameMargins frame;
    ISize least;
    IRect placed;
    bool scroll;
  } rows[] = {
      {"fits: kept", {100, 100, 500, 400}, {}, {200, 100}, {100, 100, 500, 400}, false},
      {"past the right edge: moved in", {800, 100, 1100, 400}, {}, {}, {724, 100, 1024, 400}, false},
      {"above the area: moved down", {100, 0, 500, 300}, {}, {}, {100, 30, 500, 330}, false},
      {"the frame counts", {800, 100, 1100, 400}, {4, 24, 4, 4}, {}, {720, 100, 1020, 400}, false},
      {"a title bar above the area", {100, 40, 500, 300}, {4, 24, 4, 4}, {}, {100, 54, 500, 314}, false},
      // The panel editor asks for 1000 x 680 on a screen that has 690 pixels under the panel.
      {"too tall: shrunk to the area", {12, 20, 1012, 740}, {2, 20, 2, 2}, {600, 400}, {12, 50, 1012, 718}, false},
      {"larger both ways: the whole area", {0, 0, 1200, 700}, {}, {400, 300}, {0, 30, 1024, 720}, false},
      {"its least size larger: scroll bars", {0, 0, 1200, 900}, {}, {1100, 800}, {0, 30, 1024, 720}, true},
      {"one axis too wide to shrink", {0, 100, 1200, 400}, {}, {1100, 100}, {0, 100, 1024, 400}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const WindowFit fit = fitWindow(row.client, row.frame, row.least, area);
    EXPECT_EQ(fit.client, row.placed);
    EXPECT_EQ(fit.scroll, row.scroll);
    EXPECT_GE(fit.client.left - row.frame.left, area.left);
    EXPECT_GE(fit.client.top - row.frame.top, area.top);
    EXPECT_LE(fit.client.right + row.frame.right, area.right);
    EXPECT_LE(fit.client.bottom + row.frame.bottom, area.bottom);
  }
}

}  // namespace
}  // namespace ui
