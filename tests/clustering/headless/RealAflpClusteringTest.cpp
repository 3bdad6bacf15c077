// RealAflpClusteringTest.cpp: the eight AFLP runs, each loaded twice, through the clustering
// window's logic: the band matrix against its committed fixture, the merges against SciPy's, and
// every copy joined first to its run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "clustering/AflpProject.h"
#include "clustering/headless/ClAFLPClusterAnalysis.h"
#include "clustering/headless/LinkageFixtures.h"
#include "ui/core/text_metrics.h"

namespace {

// Clusters the shared AFLP project without a window and checks the result two ways. One test
// compares the first eight band rows with stored text, then feeds each reference case's rows to a
// bare cluster set and looks up its merges by their members. The other runs the whole analysis
// under nine pairs of method and linkage, relying on sample r + 8 being the copy of sample r.
class RealAflp : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = aflp::SharedProject();
    ASSERT_NE(project_, nullptr);
  }
  aflp::Project* project_ = nullptr;
};

const ui::FixedMetrics kRealMetrics;
const ui::FontSpec kRealFont;

// Writes at most count rows, numbers parted by single spaces and a newline after each row. The
// result is compared with the fixture as exact text, so a change of spacing here needs a new
// fixture.
std::string BandText(const std::vector<std::vector<int32_t>>& rows, size_t count) {
  std::ostringstream out;
  for (size_t r = 0; r < count && r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) out << (c ? " " : "") << rows[r][c];
    out << "\n";
  }
  return out.str();
}

}  // namespace

// ALLOTRACE_WRITE_CLUSTER_FIXTURES=1 rewrites aflp8_bands.txt; make_fixtures.py then makes the
// SciPy rows from it.
TEST_F(RealAflp, EightRunsBandMatrixAndSciPyMerges) {
  ClAFLPClusterAnalysis a(&project_->project.Samples, nullptr, kRealMetrics, kRealFont);
  a.Run(true, true);
  ASSERT_EQ(a.UsedSamples.size(), 16u);
  ASSERT_GT(a.Bins.size(), 20u);
  // Rows 8 to 15 belong to the second loading, so the first eight describe every run once.
  const std::string bands = BandText(a.BandRows, 8);
  const std::string path = linkagefixtures::FixturePath("aflp8_bands.txt");
  // The temporary stream closes at the end of its statement, so the read that follows sees the new
  // text.
  if (const char* write = std::getenv("ALLOTRACE_WRITE_CLUSTER_FIXTURES"); write && std::string(write) == "1")
    std::ofstream(path) << bands;
  std::ifstream in(path);
  std::stringstream fixture;
  fixture << in.rdbuf();
  ASSERT_EQ(bands, fixture.str()) << "the program no longer builds the committed band matrix";

  const std::vector<linkagefixtures::Case> cases = linkagefixtures::ReadCases("aflp8_linkage.txt");
  ASSERT_EQ(cases.size(), 9u);
  for (const linkagefixtures::Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_AFLPClusterOption options(nullptr);
    options.disMeasureMethod = c.method;
    options.linkageType = c.linkage;
    options.blockNumber = 1;
    ClsAFLPClusterSet set;
    set.Build(c.rows, {}, &options);
    set.Cluster();
    const std::vector<linkagefixtures::Merge> merges = linkagefixtures::MergesOf(set);
    EXPECT_EQ(static_cast<int>(merges.size()), c.expected);
    // Without this check a case with no merges to compare would pass with the loop below never
    // entered.
    EXPECT_GT(c.clear, 0);
    for (int k = 0; k < c.clear; ++k) {
      SCOPED_TRACE(k);
      // Merges are matched by their sorted rows, since the set lists them in post-order and not in
      // the order of joining.
      auto found = std::find_if(merges.begin(), merges.end(),
                                [&](const linkagefixtures::Merge& m) { return m.members == c.merges[k].members; });
      ASSERT_NE(found, merges.end());
      EXPECT_NEAR(found->value, c.merges[k].value, 1e-5);
    }
  }
}

TEST_F(RealAflp, CopiesJoinTheirRunsFirst) {
  for (int method = 0; method < 3; ++method)
    for (int linkage = 0; linkage < 3; ++linkage) {
      SCOPED_TRACE("method " + std::to_string(method) + " linkage " + std::to_string(linkage));
      ClAFLPClusterAnalysis a(&project_->project.Samples, nullptr, kRealMetrics, kRealFont);
      a.Options.disMeasureMethod = method;
      a.Options.linkageType = linkage;
      a.Options.isClusterByBlock = true;
      a.Options.blockNumber = 1;
      a.Run(true, true);
      // Method 2 gives a distance, so identical rows join at 0; the other two give a similarity,
      // so they join at 1.
      const float same = method == 2 ? 0.0f : 1.0f;
      std::vector<linkagefixtures::Merge> merges = linkagefixtures::MergesOf(a.ClusterSet);
      int pairs = 0;
      for (const linkagefixtures::Merge& m : merges) {
        // Members are sorted, so a run and its copy read as {r, r + 8}, for example {3, 11}.
        const bool copyPair = m.members.size() == 2 && m.members[1] == m.members[0] + 8;
        if (copyPair) {
          ++pairs;
          EXPECT_FLOAT_EQ(m.value, same);
        } else {
          // Every other join is less close than a copy to its run.
          EXPECT_TRUE(method == 2 ? m.value > 0.0 : m.value < 1.0) << m.value;
        }
      }
      EXPECT_EQ(pairs, 8);
      ASSERT_EQ(a.LeafOrder.size(), 16u);
      // Leaves are taken two at a time, and the absolute difference accepts 3, 11 as well as 11,
      // 3.
      for (int k = 0; k < 16; k += 2) EXPECT_EQ(std::abs(a.LeafOrder[k] - a.LeafOrder[k + 1]), 8) << k;
    }
}
