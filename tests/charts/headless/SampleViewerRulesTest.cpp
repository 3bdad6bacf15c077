// SampleViewerRulesTest.cpp: the QC plot's share, the report width, the start point and the
// X scale of the sample viewer.
#include <gtest/gtest.h>

#include "charts/headless/SampleViewerRules.h"

namespace {

TEST(QcPlotShareHeight, OneShareBesideTheChartsOfAPage) {
  struct Row {
    const char* name;
    int open, perPage, available, height;
  };
  const Row rows[] = {
      {"3 charts, 4 per page: a quarter", 3, 4, 800, 200},
      {"10 charts, 4 per page: a fifth", 10, 4, 800, 160},
      // All of it made the page taller than its window, and the charts opened next were laid
      // out on that height, the lowest one under the window's edge.
      {"no chart: the share beside one chart", 0, 4, 800, 400},
      {"integer division", 2, 4, 100, 33},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(QcPlotShareHeight(row.open, row.perPage, row.available), row.height);
  }
}

TEST(ReportWidth, PercentOfTheHostKeptWhileHidden) {
  EXPECT_EQ(ReportWidthFor(1000, 40), 400);
  EXPECT_EQ(ReportWidthFor(999, 40), 399);
  EXPECT_EQ(ReportPercentAtHide(300, 1000, 40), 30);
  EXPECT_EQ(ReportPercentAtHide(300, 0, 40), 40) << "a host of no width keeps the old share";
}

TEST(ClampStartPoint, AtMostTenBeforeTheEndAndNeverNegative) {
  struct Row {
    const char* name;
    int start, end, clamped;
  };
  const Row rows[] = {
      {"inside", 500, 10000, 500},
      {"above the end less 10", 9995, 10000, 9990},
      {"negative", -5, 10000, 0},
      {"an end below 10 gives 0", 5, 8, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClampStartPoint(row.start, row.end), row.clamped);
  }
}

TEST(ViewerXScale, ScansForRawDataTenthsOtherwise) {
  EXPECT_DOUBLE_EQ(ViewerXScale(0), 1.0);
  EXPECT_DOUBLE_EQ(ViewerXScale(1), 0.1);
  EXPECT_DOUBLE_EQ(ViewerXScale(2), 0.1);
}

}  // namespace
