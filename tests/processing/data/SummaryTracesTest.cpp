// SummaryTracesTest.cpp - mean and maximum traces over samples of different lengths and dye counts, and the mean scaling.
#include "processing/data/SummaryTraces.h"

#include "processing/data/ClAlleleData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands out its allele-called stage as stage 2, nothing else.
struct FakeSample {
  ClAlleleData allele;
  ClMatrixData* GetData(int stage) { return stage == 2 ? &allele : nullptr; }
};

using SummaryRows = std::vector<std::vector<float>>;

void FillSummary(FakeSample& s, const SummaryRows& rows)
{
  const int cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  s.allele.Data.GetMatrix()->Resize(static_cast<int>(rows.size()), cols);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < cols; ++c)
      s.allele.Data.At(static_cast<int>(r), c) = rows[r][c];
}

SummaryRows ReadSummary(ClMatrix<float>& m)
{
  SummaryRows out(m.RowCount());
  for (int r = 0; r < m.RowCount(); ++r)
    out[r].assign(m[r], m[r] + m.ColCount());
  return out;
}

} // namespace

TEST(ComputeMeanAndMaxTraces, ShortTracesAndFewerDyes)
{
  struct Row {
    const char* name;
    std::vector<SummaryRows> samples;
    SummaryRows wantMean, wantMax;
  };
  const Row rows[] = {
      {"no samples", {}, {}, {}},
      {"a shorter sample still counts in the mean", {{{2, 4, 6}}, {{4, 8}}}, {{3, 6, 3}}, {{4, 8, 6}}},
      {"rows from the sample with the most dyes", {{{2, 2}}, {{4, 4}, {6, 8}}}, {{3, 3}, {3, 4}}, {{4, 4}, {6, 8}}},
      {"the maximum starts at zero", {{{-2, -4}}}, {{-2, -4}}, {{0, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<FakeSample> store(row.samples.size());
    std::vector<FakeSample*> samples;
    for (std::size_t i = 0; i < store.size(); ++i) {
      FillSummary(store[i], row.samples[i]);
      samples.push_back(&store[i]);
    }
    ClMatrix<float> mean(2, 2, 9.0f), max(2, 2, 9.0f);
    ComputeMeanAndMaxTraces(samples, mean, max);
    EXPECT_EQ(ReadSummary(mean), row.wantMean);
    EXPECT_EQ(ReadSummary(max), row.wantMax);
  }
}

TEST(ComputeMeanAndMaxTraces, MeanIsScaledToTheMaximumOutsideTheFirstSegments)
{
  // 100 columns: 50 segments of 2. Column 0 lies in the first segments, which the sums skip.
  FakeSample low, high;
  FillSummary(low, {std::vector<float>(100, 10.0f)});
  FillSummary(high, {std::vector<float>(100, 30.0f)});
  low.allele.Data.At(0, 0) = 1000.0f;
  high.allele.Data.At(0, 0) = 0.0f;
  std::vector<FakeSample*> samples = {&low, &high};
  ClMatrix<float> mean, max;
  ComputeMeanAndMaxTraces(samples, mean, max);
  ASSERT_EQ(mean.RowCount(), 1);
  ASSERT_EQ(mean.ColCount(), 100);
  EXPECT_FLOAT_EQ(max.At(0, 0), 1000.0f);
  // Segment maxima 20 (mean) and 30 (max) over segments 4..49: the mean row is scaled by 1.5.
  EXPECT_FLOAT_EQ(mean.At(0, 0), 750.0f);
  EXPECT_FLOAT_EQ(mean.At(0, 99), 30.0f);
}
