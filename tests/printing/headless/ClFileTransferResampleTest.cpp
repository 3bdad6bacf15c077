// ClFileTransferResampleTest.cpp: the two grids (steps, ends, neighbour points, mirrored ends of
// the (X, Y) grid), the refusals of unusable time values, small data sets and the filter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "printing/headless/ClFileTransfer.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

FTDataSet Points(double x0, double step, int count, const std::function<double(double)>& y) {
  FTDataSet set;
  for (int i = 0; i < count; ++i) {
    const double x = x0 + i * step;
    set.push_back({x, y(x)});
  }
  return set;
}

class ResampleTest : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  ClFileTransfer transfer;
  FTDataSet resampled, neighbours, filtered;
};

TEST_F(ResampleTest, MedianStepOnHalfSeconds) {
  const FTDataSet data = Points(0.0, 0.5, 21, [](double x) { return x * x; });
  ASSERT_TRUE(transfer.ResampleByMedianStep(data, resampled, neighbours));
  EXPECT_DOUBLE_EQ(transfer.GetProgress().Interval, 0.5);
  EXPECT_EQ(transfer.GetProgress().PointsProduced, 21);
  ASSERT_EQ(resampled.size(), 21u);
  ASSERT_EQ(neighbours.size(), 42u);
  for (size_t k = 0; k < resampled.size(); ++k) EXPECT_DOUBLE_EQ(resampled[k].X, 0.5 * double(k));
  // Between grid values on the data: 1.0 falls on a point and is taken from 0.5 and 1.5.
  EXPECT_DOUBLE_EQ(resampled[2].Y, (0.25 + 2.25) / 2);
  EXPECT_DOUBLE_EQ(neighbours[4].X, 0.5);
  EXPECT_DOUBLE_EQ(neighbours[5].X, 1.5);
  // The last grid value equals the last time and is extended from the two points before it.
  EXPECT_DOUBLE_EQ(resampled[20].Y, 90.25 + 0.5 * (90.25 - 81.0) / 0.5);
  EXPECT_DOUBLE_EQ(neighbours[40].X, 9.0);
  EXPECT_DOUBLE_EQ(neighbours[41].X, 9.5);
}

TEST_F(ResampleTest, MedianStepRoundsToOneDecimal) {
  struct Row {
    const char* name;
    FTDataSet data;
    double step;
    double start;
  } rows[] = {
      {"spacing 0.26", Points(3.7, 0.26, 30, [](double x) { return x; }), 0.3, 3.0},
      {"spacing 0.5", Points(0.0, 0.5, 10, [](double x) { return x; }), 0.5, 0.0},
      {"spacing 1.04", Points(-2.5, 1.04, 10, [](double x) { return x; }), 1.0, -3.0},
      // Sorted spacings 0.1 0.1 0.2 0.2 0.9: index 5 / 2 + 1 = 3 takes the upper middle.
      {"upper median", FTDataSet{{0, 0}, {0.1, 1}, {0.3, 2}, {1.2, 3}, {1.3, 4}, {1.5, 5}}, 0.2, 0.0},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    resampled.clear();
    neighbours.clear();
    ASSERT_TRUE(transfer.ResampleByMedianStep(row.data, resampled, neighbours));
    EXPECT_NEAR(transfer.GetProgress().Interval, row.step, 1e-12);
    EXPECT_DOUBLE_EQ(resampled.front().X, row.start);
    // The grid ends with its first value at or past the last time.
    EXPECT_GE(resampled.back().X, row.data.back().X - 1e-9);
    EXPECT_LT(resampled[resampled.size() - 2].X, row.data.back().X);
    EXPECT_EQ(neighbours.size(), 2 * resampled.size());
  }
}

TEST_F(ResampleTest, UnusableTimesAreRefused) {
  struct Row {
    const char* name;
    FTDataSet data;
    bool fixedGrid;
  } rows[] = {
      {"two equal times where the pair needs them", FTDataSet{{0, 1}, {1, 2}, {1, 3}, {1, 4}, {3, 5}, {4, 6}}, false},
      {"equal X in (X, Y) data", FTDataSet{{40, 1}, {50, 2}, {50, 3}, {60, 4}}, true},
      {"times closer than 0.05 give no step", Points(0, 0.01, 50, [](double x) { return x; }), false},
      {"a time far beyond the others",
       FTDataSet{{0, 1}, {0.5, 2}, {1.0, 3}, {1.5, 4}, {2.0, 5}, {2.5, 6}, {1e12, 7}}, false},
      {"an X far beyond the grid", FTDataSet{{40, 1}, {50, 2}, {60, 3}, {1e12, 4}}, true},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    resampled.clear();
    neighbours.clear();
    const bool ok = row.fixedGrid ? transfer.ResampleOnFixedGrid(row.data, resampled, neighbours)
                                  : transfer.ResampleByMedianStep(row.data, resampled, neighbours);
    EXPECT_FALSE(ok);
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, "There are wrong time info in the loaded file");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(neighbours.size(), 2 * resampled.size()) << "the points made so far stay whole";
  }
}

TEST_F(ResampleTest, DataSetsTooSmallGiveEmptySets) {
  struct Row {
    const char* name;
    FTDataSet data;
    bool fixedGrid;
  } rows[] = {
      {"three times", Points(0, 1, 3, [](double x) { return x; }), false},
      {"empty time set", FTDataSet{}, false},
      {"two (X, Y) points", FTDataSet{{40, 1}, {60, 2}}, true},
      {"last X at 0", FTDataSet{{-3, 1}, {-2, 2}, {0, 3}}, true},
      {"one grid value inside the data", FTDataSet{{40.01, 1}, {40.05, 2}, {40.12, 3}}, true},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    resampled.clear();
    neighbours.clear();
    const bool ok = row.fixedGrid ? transfer.ResampleOnFixedGrid(row.data, resampled, neighbours)
                                  : transfer.ResampleByMedianStep(row.data, resampled, neighbours);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(resampled.empty());
    EXPECT_TRUE(neighbours.empty());
    EXPECT_TRUE(fakes.messages.calls.empty());
  }
}

TEST_F(ResampleTest, FixedGridMirrorsBothEnds) {
  // Rising, so that a mirror image cannot pass for a copy.
  const FTDataSet data = Points(40.0, 0.5, 111, [](double x) { return x * x / 100; });
  ASSERT_TRUE(transfer.ResampleOnFixedGrid(data, resampled, neighbours));
  ASSERT_EQ(resampled.size(), 1001u);
  EXPECT_EQ(transfer.GetProgress().PointsProduced, 1001);
  EXPECT_DOUBLE_EQ(resampled.front().X, 0.0);
  EXPECT_DOUBLE_EQ(resampled.back().X, 100.0);
  // Grid values 40.0 .. 94.9 lie in the data; the start is mirrored about 40.0, the end about 94.9.
  EXPECT_NEAR(resampled[451].Y, 20.25 + (20.7025 - 20.25) / 0.5 * 0.1, 1e-9);
  for (int a = 0; a < 400; ++a) ASSERT_DOUBLE_EQ(resampled[size_t(a)].Y, resampled[size_t(800 - a)].Y) << a;
  for (int a = 950; a <= 1000; ++a) ASSERT_DOUBLE_EQ(resampled[size_t(a)].Y, resampled[size_t(1898 - a)].Y) << a;
  // Points made outside the data have zero neighbours; inside, the two points around them.
  for (size_t k : {0u, 399u, 950u, 1000u}) {
    EXPECT_EQ(neighbours[2 * k].X, 0.0) << k;
    EXPECT_EQ(neighbours[2 * k + 1].Y, 0.0) << k;
  }
  EXPECT_DOUBLE_EQ(neighbours[2 * 451].X, 45.0);
  EXPECT_DOUBLE_EQ(neighbours[2 * 451 + 1].X, 45.5);
}

TEST_F(ResampleTest, FixedGridPastHundredIsNotPadded) {
  const FTDataSet data = Points(40.0, 0.5, 141, [](double x) { return 2 * x; });
  ASSERT_TRUE(transfer.ResampleOnFixedGrid(data, resampled, neighbours));
  ASSERT_EQ(resampled.size(), 1100u);
  EXPECT_NEAR(resampled.back().X, 109.9, 1e-9);
  EXPECT_NEAR(resampled.back().Y, 219.8, 1e-9) << "interpolated, not mirrored";
  EXPECT_DOUBLE_EQ(neighbours.back().X, 110.0);
}

TEST_F(ResampleTest, FilterKernelSegmentAndZeros) {
  // Three non-zero values: the middle one takes its neighbours at weight (1 - 1/10) e^(-1/20);
  // every other tap falls outside the data, even mirrored, and counts 0.
  const FTDataSet three = {{1, 1}, {2, 2}, {3, 3}};
  transfer.WaveletFilter(three, filtered);
  ASSERT_EQ(filtered.size(), 3u);
  const double w1 = 0.9 * std::exp(-0.05);
  EXPECT_NEAR(filtered[1].Y, 2 + w1 * (1 + 3), 1e-12);
  EXPECT_DOUBLE_EQ(filtered[1].X, 2.0);
  // At the first point the tap before the data is mirrored: j = -1 reads point 1.
  const double w2 = 0.6 * std::exp(-0.2);
  EXPECT_NEAR(filtered[0].Y, 1 + w1 * (2 + 2) + w2 * (3 + 3), 1e-12);

  // A point with Y exactly 0 becomes (0, 0), its X included.
  const FTDataSet withZero = {{5, 0}, {6, 4}, {7, 0}, {8, 4}};
  filtered.clear();
  transfer.WaveletFilter(withZero, filtered);
  ASSERT_EQ(filtered.size(), 4u);
  EXPECT_EQ(filtered[0].X, 0.0);
  EXPECT_EQ(filtered[2].X, 0.0);
  EXPECT_EQ(filtered[2].Y, 0.0);
  EXPECT_DOUBLE_EQ(filtered[3].X, 8.0);

  filtered.clear();
  transfer.WaveletFilter(FTDataSet{}, filtered);
  EXPECT_TRUE(filtered.empty());
}

TEST_F(ResampleTest, ProcessSizesEveryOutput) {
  const FTSetCollection input = {Points(40, 0.5, 50, [](double x) { return x; }), FTDataSet{{1, 1}}};
  FTSetCollection r, n, f;
  EXPECT_TRUE(transfer.Process(input, r, n, &f));
  ASSERT_EQ(r.size(), 2u);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(r[0].size(), 1001u);
  EXPECT_EQ(f[0].size(), 1001u);
  EXPECT_TRUE(r[1].empty()) << "too small";
  EXPECT_TRUE(f[1].empty());
}

}  // namespace
