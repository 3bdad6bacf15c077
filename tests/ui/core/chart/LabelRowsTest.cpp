// LabelRowsTest.cpp: stacking labels into rows: the lowest row with room, the gap, the row limit,
// and never two labels of a row over one another; placing them with runs of touching labels set
// side by side within a shift of their points, the band's edges held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(LabelRows, PlacedLabelsStandAsideWithinTheShiftThenTakeARowAbove) {
  struct Row {
    const char* name;
    std::vector<LabelSpan> spans;  // centre, width
    LabelBand band;                // lo, hi, gap, rows, shift
    std::vector<int> rows;
    std::vector<double> lefts;  // of the placed ones, in input order
  } rows[] = {
      {"apart: each centred on its point", {{20, 10}, {60, 10}}, {0, 200, 3, 3, 40}, {0, 0}, {15, 55}},
      // Lefts wanted 45 and 47 - 13: the run stands at their mean, 39.5.
      {"two touching: side by side, centred", {{50, 10}, {52, 10}}, {0, 200, 3, 3, 40}, {0, 0}, {39.5, 52.5}},
      {"held at the band's left", {{2, 10}}, {0, 200, 3, 3, 40}, {0}, {0}},
      {"held at the band's right", {{199, 10}}, {0, 200, 3, 3, 40}, {0}, {190}},
      // Three of 30 at one point stand 33 from it at most; a fourth would stand 49.5 away.
      {"a run beyond the shift opens a row", {{100, 30}, {100, 30}, {100, 30}, {100, 30}}, {0, 200, 3, 3, 40},
       {0, 0, 0, 1}, {52, 85, 118, 85}},
      {"no row left: left out", {{100, 30}, {100, 30}, {100, 30}, {100, 30}}, {0, 200, 3, 1, 40}, {0, 0, 0, -1},
       {52, 85, 118}},
      {"no shift allowed: stacked", {{10, 10}, {12, 10}}, {0, 200, 3, 3, 0}, {0, 1}, {5, 7}},
      // At the edge the run cannot centre: its second label would stand 46 from its point.
      {"the edge pushes a run beyond the shift", {{1, 30}, {2, 30}}, {0, 200, 3, 3, 40}, {0, 1}, {0, 0}},
      {"wider than the band: left out, the next placed", {{100, 300}, {50, 10}}, {0, 200, 3, 3, 40}, {-1, 0}, {45}},
      {"nothing to place", {}, {0, 200, 3, 3, 40}, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<PlacedLabel> got = placeLabels(r.spans, r.band);
    std::vector<int> gotRows;
    std::vector<double> gotLefts;
    for (const PlacedLabel& p : got) {
      gotRows.push_back(p.row);
      if (p.row >= 0) gotLefts.push_back(p.left);
    }
    EXPECT_EQ(gotRows, r.rows);
    EXPECT_EQ(gotLefts, r.lefts);
  }
}

TEST(LabelRows, DensePlacedLabelsKeepApartInOrderNearTheirPoints) {
  // Eighty labels of mixed widths, two pixels apart, in a band of 150: in each row the labels
  // keep their order and the gap, inside the band and within the shift of their points.
  std::vector<LabelSpan> spans;
  for (int i = 0; i < 80; ++i) spans.push_back({2.0 * i, 6.0 + (i * 7) % 13});
  for (int limit : {1, 3, 80}) {
    SCOPED_TRACE(limit);
    const LabelBand band{0, 150, 4, limit, 20};
    const std::vector<PlacedLabel> got = placeLabels(spans, band);
    EXPECT_LE(rowsFilled(got), limit);
    double lastRight[80];
    std::fill(std::begin(lastRight), std::end(lastRight), -1e9);
    for (size_t i = 0; i < got.size(); ++i) {
      const PlacedLabel& p = got[i];
      if (p.row < 0) continue;
      EXPECT_GE(p.left, band.lo);
      EXPECT_LE(p.left + spans[i].width, band.hi);
      EXPECT_LE(std::abs(p.left + spans[i].width / 2 - spans[i].centre), band.maxShift + 1e-9) << i;
      EXPECT_GE(p.left, lastRight[p.row] + band.gap - 1e-9) << "label " << i << " in row " << p.row;
      lastRight[p.row] = p.left + spans[i].width;
    }
    if (limit == 80) {
      EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const PlacedLabel& p) { return p.row < 0; }), 0);
    }
  }
}

}  // namespace
}  // namespace ui
