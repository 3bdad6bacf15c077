// NavigatorImageIndexTest.cpp: the navigator tree's pictures by level, state and shown flag.
#include "charts/headless/NavigatorImageIndex.h"

#include <gtest/gtest.h>

#include "model/ClTreeItem.h"

namespace {

// Checks the picture numbers of tree nodes as one table, each row filling a fresh item and asking
// for both the normal and the selected picture. The root stays at 0, and a branch goes from 1 to 2
// when open, while its selected picture is 2 either way. On level 2 the state picks a pair and the
// shown flag its second half, so state 1 gives 5 or 6. State 3 has the single picture 12, and
// states outside -1 to 3 fall back to the pair of state 0, 3 and 4.
TEST(NavigatorImageIndex, PicturesByLevelStateAndShownFlag) {
  struct Row {
    const char* name;
    uint8_t level;
    int16_t state;
    bool shown;
    bool expanded;
    int image;
    int selectedImage;
  } rows[] = {
      {"root", 0, 0, false, false, 0, 0},
      {"root expanded", 0, 0, true, true, 0, 0},
      {"step branch closed", 1, 0, false, false, 1, 2},
      {"step branch open", 1, 0, true, true, 2, 2},
      {"first step", 2, 0, false, false, 3, 3},
      {"first step shown", 2, 0, true, false, 4, 4},
      {"good score", 2, 1, false, false, 5, 5},
      {"good score shown", 2, 1, true, false, 6, 6},
      {"fair score", 2, 2, false, false, 7, 7},
      {"fair score shown", 2, 2, true, false, 8, 8},
      {"low or no score", 2, -1, false, false, 9, 9},
      {"low or no score shown", 2, -1, true, false, 10, 10},
      {"disabled", 2, 3, false, false, 12, 12},
      {"disabled has no shown variant", 2, 3, true, false, 12, 12},
      {"state above the table", 2, 4, false, false, 3, 3},
      {"state above the table shown", 2, 4, true, false, 4, 4},
      {"state below the table", 2, -2, false, false, 3, 3},
      {"state below the table shown", 2, -2, true, false, 4, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClTreeItem item;
    item.Level = row.level;
    item.State = row.state;
    item.Shown = row.shown;
    EXPECT_EQ(NavigatorImageIndex(&item, row.expanded), row.image);
    EXPECT_EQ(NavigatorSelectedImageIndex(&item, row.expanded), row.selectedImage);
  }
  // The "Untitled" node of no project has no item.
  EXPECT_EQ(NavigatorImageIndex(nullptr, false), 0);
  // A null item takes the same picture as the root, so callers may pass the node's item without a
  // check of their own.
  EXPECT_EQ(NavigatorSelectedImageIndex(nullptr, false), 0);
}

}  // namespace
