// LabelRowsTest.cpp: stacking labels into rows: the lowest row with room, the gap, the row limit,
// and never two labels of a row over one another.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/core/chart/label_rows.h"

namespace ui {
namespace {

// No two labels of one row closer than gap (edges included).
void ExpectNoOverlap(const std::vector<LabelSpan>& spans, const std::vector<int>& rows, double gap) {
  for (size_t i = 0; i < spans.size(); ++i)
    for (size_t j = i + 1; j < spans.size(); ++j) {
      if (rows[i] < 0 || rows[i] != rows[j]) continue;
      const bool apart = spans[i].right() + gap < spans[j].left() || spans[j].right() + gap < spans[i].left();
      EXPECT_TRUE(apart) << "labels " << i << " and " << j << " share row " << rows[i];
    }
}

TEST(LabelRows, EachLabelTakesTheLowestRowWithRoom) {
  struct Row {
    const char* name;
    std::vector<LabelSpan> spans;  // centre, width
    double gap;
    int maxRows;
    std::vector<int> rows;
  } rows[] = {
      {"apart: one row", {{10, 10}, {30, 10}, {50, 10}}, 2, 5, {0, 0, 0}},
      // Labels 12 wide, 8 pixels apart: the second one up, the third back down.
      {"neighbours alternate", {{10, 12}, {18, 12}, {26, 12}, {34, 12}}, 2, 5, {0, 1, 0, 1}},
      {"a run of touching labels climbs", {{10, 12}, {11, 12}, {12, 12}}, 2, 5, {0, 1, 2}},
      {"the gap itself is not room", {{10, 10}, {22, 10}}, 2, 5, {0, 1}},
      {"one pixel more is", {{10, 10}, {22.01, 10}}, 2, 5, {0, 0}},
      {"a freed lower row is taken again", {{10, 20}, {15, 4}, {40, 20}}, 2, 5, {0, 1, 0}},
      // Beyond the limit a label is left out rather than drawn over another.
      {"no room in the rows: left out", {{10, 12}, {11, 12}, {12, 12}, {40, 12}}, 2, 2, {0, 1, -1, 0}},
      {"no rows at all", {{10, 12}}, 2, 0, {-1}},
      {"nothing to place", {}, 2, 3, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<int> got = stackLabels(r.spans, r.gap, r.maxRows);
    EXPECT_EQ(got, r.rows);
    ExpectNoOverlap(r.spans, got, r.gap);
  }
}

TEST(LabelRows, RowsUsed) {
  EXPECT_EQ(rowsUsed({}), 0);
  EXPECT_EQ(rowsUsed({-1, -1}), 0);
  EXPECT_EQ(rowsUsed({0, 2, 1, -1}), 3);
}

TEST(LabelRows, DenseLabelsNeverShareARow) {
  // Eighty labels of mixed widths, two pixels apart: whatever the limit, no row holds two that
  // touch, and every label finds a row when the limit allows as many as there are labels.
  std::vector<LabelSpan> spans;
  for (int i = 0; i < 80; ++i) spans.push_back({2.0 * i, 6.0 + (i * 7) % 13});
  for (int limit : {1, 3, 80}) {
    SCOPED_TRACE(limit);
    const std::vector<int> got = stackLabels(spans, 4, limit);
    ExpectNoOverlap(spans, got, 4);
    EXPECT_LE(rowsUsed(got), limit);
    if (limit == 80) {
      EXPECT_EQ(std::count(got.begin(), got.end(), -1), 0);
    }
  }
}

}  // namespace
}  // namespace ui
