// ClCalibrationPagingTest.cpp: page starts, frame reuse over a whole plate, chart geometry and
// the page scroll bar of the calibration dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editors/headless/ClCalibrationPaging.h"

namespace {

using Paging = ClCalibrationPaging;

// Checks how the calibration dialog pages through a plate, using addresses as samples and no real
// frames. A selected row gives the page start, and planning that page assigns each listed sample a
// frame from a pool. The pool is kept by the caller and updated by each plan, so the outcome
// depends on the pages planned before. Chart rectangles and the scroll bar are worked out from
// counts alone and do not touch the pool.
std::vector<const void*> Samples(int n) {
  // Only the addresses matter. Being static, the array gives the same address for the same index
  // in each call, and it limits n to 200.
  static int storage[200];
  std::vector<const void*> rows;
  for (int i = 0; i < n; ++i) rows.push_back(&storage[i]);
  return rows;
}

TEST(CalibrationPaging, PagesScrollBarAndGeometry) {
  struct Row {
    const char* name;
    int samples, columns, rows, selected;
    int start, count;           // page
    int chartRows;              // rows of charts laid out
    int maximum, position;      // scroll bar
    int clientW, clientH;
    int chartW, chartH;
  };
  // For 30 samples in 3 columns there are 10 rows, and the last page starts at row 7. Row 28 lies
  // in grid row 9, so its page is pulled back to 7 x 3 = 21 and stays full. The scroll bar counts
  // first rows from 1: its maximum is 10 - 3 + 1 = 8, and position 10 is held to it.
  const Row rows[] = {
      {"4 samples at 3 x 3: two rows on one page", 4, 3, 3, 0, 0, 4, 2, 1, 1, 600, 400, 200, 200},
      {"30 samples, the 29th row: a full last page", 30, 3, 3, 28, 21, 9, 3, 8, 8, 600, 400, 200, 133},
      {"one column, position 5: scroll position 6", 30, 1, 3, 5, 5, 3, 3, 28, 6, 600, 400, 600, 133},
      {"one column near the end: position at most the maximum", 10, 1, 3, 9, 7, 3, 3, 8, 8, 600, 400, 600, 133},
      {"fewer samples than columns widen each chart", 2, 3, 3, 1, 0, 2, 1, 1, 1, 600, 400, 300, 400},
      {"first page of 96", 96, 3, 3, 0, 0, 9, 3, 30, 1, 900, 600, 300, 200},
      {"middle of 96 starts at its row", 96, 3, 3, 40, 39, 9, 3, 30, 14, 900, 600, 300, 200},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int start = Paging::PageStart(r.selected, r.samples, r.columns, r.rows);
    EXPECT_EQ(start, r.start);
    std::vector<const void*> pool;
    const auto page = Paging::PlanPage(start, r.columns, r.rows, Samples(r.samples), pool);
    ASSERT_EQ(int(page.size()), r.count);
    EXPECT_EQ(page.front().listPosition, r.start);
    EXPECT_EQ(page.back().listPosition, r.start + r.count - 1);
    const auto rects = Paging::LayoutCharts(r.count, r.samples, r.columns, r.rows, r.clientW, r.clientH);
    ASSERT_EQ(int(rects.size()), r.count);
    EXPECT_EQ(rects.front().width(), r.chartW);
    EXPECT_EQ(rects.front().height(), r.chartH);
    // The top of the last chart divided by the chart height gives its row, counted from 0.
    EXPECT_EQ(rects.back().top / r.chartH + 1, r.chartRows);
    const auto bar = Paging::ScrollBar(r.selected, r.samples, r.columns, r.rows);
    EXPECT_EQ(bar.minimum, 1);
    EXPECT_EQ(bar.maximum, r.maximum);
    EXPECT_EQ(bar.position, r.position);
    EXPECT_GE(bar.pageSize, 1);
  }
}

TEST(CalibrationPaging, GridPlacesFramesRowByRow) {
  // Only 5 charts are placed, but the 30 samples fill all three rows, so the height stays 300 / 3
  // = 100 and the third row is left blank.
  const auto rects = Paging::LayoutCharts(5, 30, 3, 3, 600, 300);
  const ui::IRect expected[] = {{0, 0, 200, 100}, {200, 0, 400, 100}, {400, 0, 600, 100}, {0, 100, 200, 200},
                                {200, 100, 400, 200}};
  ASSERT_EQ(rects.size(), 5u);
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i], expected[i]) << i;
}

TEST(CalibrationPaging, EmptyListHasNoPageAndAWholeScrollBar) {
  std::vector<const void*> pool;
  EXPECT_TRUE(Paging::PlanPage(0, 3, 3, {}, pool).empty());
  const auto bar = Paging::ScrollBar(0, 0, 3, 3);
  EXPECT_EQ(bar.maximum, 1);
  EXPECT_EQ(bar.position, 1);
  EXPECT_EQ(bar.pageSize, 1);
}

// Scrolling page by page down a 96-sample plate, then back up and jumping about.
TEST(CalibrationPaging, PagingAPlateKeepsAtMost25FramesAndKeepsCurves) {
  const int n = 96, columns = 3, rows = 3;
  const std::vector<const void*> list = Samples(n);
  std::vector<const void*> pool;
  std::vector<int> positions;
  for (int row = 0; row * columns < n; ++row) positions.push_back(row * columns);
  // The way back up starts at 32 x 3 = 96, one past the last sample, so the page start is also
  // tried beyond the list.
  for (int row = n / columns; row >= 0; --row) positions.push_back(row * columns);
  for (int p : {50, 3, 90, 12, 0, 95, 47, 48}) positions.push_back(p);
  for (int p : positions) {
    SCOPED_TRACE(p);
    // Planning changes the pool, so a copy is needed to tell which samples already had a frame.
    const std::vector<const void*> before = pool;
    const int start = Paging::PageStart(p, n, columns, rows);
    const auto page = Paging::PlanPage(start, columns, rows, list, pool);
    EXPECT_LE(pool.size(), size_t(Paging::kMaxPooledFrames));
    std::vector<int> frames;
    for (const auto& slot : page) {
      const void* sample = list[size_t(slot.listPosition)];
      // The pool is indexed by frame and holds the sample that each frame shows.
      EXPECT_EQ(pool[size_t(slot.frame)], sample);
      const bool shownBefore = std::find(before.begin(), before.end(), sample) != before.end();
      // A sample that still has a frame keeps its curve; one that was not in the pool must be
      // rebuilt.
      EXPECT_EQ(slot.rebuild, !shownBefore) << slot.listPosition;
      frames.push_back(slot.frame);
    }
    // After sorting, a frame used twice would stand next to itself.
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end()) << "a frame twice on one page";
  }
  EXPECT_EQ(pool.size(), size_t(Paging::kMaxPooledFrames));
}

// A 5 x 5 page uses the whole pool; the next page reuses every frame.
TEST(CalibrationPaging, FullPoolPagesReuseFramesNotOnThePage) {
  const std::vector<const void*> list = Samples(60);
  std::vector<const void*> pool;
  // Only the effect on the pool is wanted here: it fills all 25 frames.
  Paging::PlanPage(0, 5, 5, list, pool);
  ASSERT_EQ(pool.size(), 25u);
  const auto next = Paging::PlanPage(25, 5, 5, list, pool);
  ASSERT_EQ(next.size(), 25u);
  for (const auto& slot : next) EXPECT_TRUE(slot.rebuild);
  EXPECT_EQ(pool.size(), 25u);
  // Overlapping page: the five shared samples keep their frames.
  const auto overlap = Paging::PlanPage(45, 5, 5, list, pool);
  int kept = 0;
  for (const auto& slot : overlap) kept += slot.rebuild ? 0 : 1;
  EXPECT_EQ(kept, 5);
}

}  // namespace
