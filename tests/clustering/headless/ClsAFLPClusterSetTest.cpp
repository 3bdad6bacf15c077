// ClsAFLPClusterSetTest.cpp: the clustering loop's stop rules, merge values, re-cuts and splits,
// and its merges against SciPy's.
#include <gtest/gtest.h>

#include <set>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "clustering/headless/LinkageFixtures.h"

namespace {

using Groups = std::set<std::set<int>>;

// The top-level clusters as sets of rows.
Groups TopLevel(const ClsAFLPClusterSet& set) {
  Groups out;
  for (const ClsAFLPClusterUnit* child : set.Children) {
    std::set<int> rows;
    for (const ClsAFLPClusterBasicUnit* m : child->Members) rows.insert(m->Index);
    out.insert(rows);
  }
  return out;
}

// A set over n samples whose pair values under the options' method are the given ones (upper
// triangle row by row); the diagonal holds 1 for a similarity and 0 for the distance.
void BuildWithPairs(ClsAFLPClusterSet& set, St_AFLPClusterOption& options, int n, const std::vector<float>& upper) {
  set.Clear();
  set.Build(std::vector<std::vector<int32_t>>(static_cast<size_t>(n), std::vector<int32_t>{0}), {}, &options);
  ClMatrix<float>& pairs = set.PairMatrices[options.disMeasureMethod];
  size_t k = 0;
  for (int i = 0; i < n; ++i) {
    pairs.At(i, i) = options.disMeasureMethod == 2 ? 0.0f : 1.0f;
    for (int j = i + 1; j < n; ++j) pairs.At(i, j) = pairs.At(j, i) = upper[k++];
  }
  set.ResetToLeaves();
}

struct Options : St_AFLPClusterOption {
  Options(int method, int linkage, bool byBlock, int block, float threshold) : St_AFLPClusterOption(nullptr) {
    disMeasureMethod = method;
    linkageType = linkage;
    isClusterByBlock = byBlock;
    blockNumber = block;
    minSimilarity = threshold;
  }
};

}  // namespace

TEST(ClsAFLPClusterSet, StopRules) {
  // Four samples: 0-1 at 0.8, 2-3 at 0.79, everything else at 0.1 (similarities); for the
  // distance rows the same layout with 1.5, 2.0 and 3.0.
  const std::vector<float> similar{0.8f, 0.1f, 0.1f, 0.1f, 0.1f, 0.79f};
  const std::vector<float> distant{1.5f, 3.0f, 3.0f, 3.0f, 3.0f, 2.0f};
  struct Row {
    const char* name;
    int method;
    bool byBlock;
    int block;
    float threshold;
    int n;
    std::vector<float> pairs;
    Groups top;
  } rows[] = {
      {"two samples never merge", 0, true, 1, 0, 2, {0.9f}, {{0}, {1}}},
      {"block 1 stops at two clusters", 0, true, 1, 0, 4, similar, {{0, 1}, {2, 3}}},
      {"block 2 as block 1", 0, true, 2, 0, 4, similar, {{0, 1}, {2, 3}}},
      {"block 3", 0, true, 3, 0, 4, similar, {{0, 1}, {2}, {3}}},
      {"block above the samples keeps the leaves", 0, true, 9, 0, 4, similar, {{0}, {1}, {2}, {3}}},
      {"threshold 0.8 joins at 0.8 and stops at 0.79", 0, false, 2, 0.8f, 4, similar, {{0, 1}, {2}, {3}}},
      {"threshold 0.79 joins both", 0, false, 2, 0.79f, 4, similar, {{0, 1}, {2, 3}}},
      {"distance 2.0 joins up to 2.0", 2, false, 2, 2.0f, 4, distant, {{0, 1}, {2, 3}}},
      {"distance 1.9 leaves 2.0 apart", 2, false, 2, 1.9f, 4, distant, {{0, 1}, {2}, {3}}},
      {"ties go to the first pair", 0, true, 3, 0, 4, {0.5f, 0.5f, 0.1f, 0.1f, 0.1f, 0.5f}, {{0, 1}, {2}, {3}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Options options(r.method, 0, r.byBlock, r.block, r.threshold);
    ClsAFLPClusterSet set;
    BuildWithPairs(set, options, r.n, r.pairs);
    EXPECT_TRUE(set.Cluster());
    EXPECT_EQ(TopLevel(set), r.top);
    EXPECT_EQ(set.Count, static_cast<int>(r.top.size()));
    EXPECT_EQ(set.Level, r.top.size() == static_cast<size_t>(r.n) ? 2 : 3);
  }
}

TEST(ClsAFLPClusterSet, MergedRowFollowsTheLinkage) {
  // s(0,1) = 0.9, s(0,2) = 0.5, s(1,2) = 0.7: 0 and 1 join first.
  struct Row {
    const char* name;
    int linkage;
    float joined;
  } rows[] = {{"type 0 keeps the least similar", 0, 0.5f},
              {"type 1 keeps the most similar", 1, 0.7f},
              {"type 2 averages", 2, 0.6f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Options options(0, r.linkage, false, 2, 0.0f);
    ClsAFLPClusterSet set;
    BuildWithPairs(set, options, 3, {0.9f, 0.5f, 0.7f});
    set.Cluster();
    ASSERT_EQ(TopLevel(set), (Groups{{0, 1}, {2}}));
    EXPECT_NEAR(set.ChildMatrix.At(0, 1), r.joined, 1e-6);
    EXPECT_EQ(set.ChildMatrix.At(0, 1), set.ChildMatrix.At(1, 0));
    // Recomputed from the members, the linkage agrees with the merge update.
    if (r.linkage <= 2) {
      EXPECT_NEAR(set.GetLinkage(set.Children[0], set.Children[1], 0, true), r.joined, 1e-6);
    }
  }
}

TEST(ClsAFLPClusterSet, AnUnknownLinkageJoinsNothing) {
  // Every linkage value is 0.0, and the closest-pair search takes only values above 0.
  Options options(0, 7, true, 1, 0);
  ClsAFLPClusterSet set;
  BuildWithPairs(set, options, 3, {0.9f, 0.5f, 0.7f});
  EXPECT_EQ(set.ChildMatrix.At(0, 1), 0.0f);
  set.Cluster();
  EXPECT_EQ(set.Count, 3);
}

TEST(ClsAFLPClusterSet, ReclusterEqualsAFreshBuild) {
  // AB at 0.9 and CD at 0.8, the rest at 0.1: cut at 2 blocks, then asked for 3.
  const std::vector<float> pairs{0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 0.8f};
  Options options(0, 0, true, 2, 0);
  ClsAFLPClusterSet set;
  BuildWithPairs(set, options, 4, pairs);
  set.Cluster();
  ASSERT_EQ(TopLevel(set), (Groups{{0, 1}, {2, 3}}));
  options.blockNumber = 3;
  set.Recluster();
  EXPECT_EQ(TopLevel(set), (Groups{{0, 1}, {2}, {3}}));

  Options freshOptions(0, 0, true, 3, 0);
  ClsAFLPClusterSet fresh;
  BuildWithPairs(fresh, freshOptions, 4, pairs);
  fresh.Cluster();
  EXPECT_EQ(TopLevel(fresh), TopLevel(set));
}

TEST(ClsAFLPClusterSet, SplitStepUndoesTheTightestTopCluster) {
  // Continued from the cut tree, the loop's split opens the cluster with the closest inner pair
  // (AB at 0.9), not the one a fresh build would leave open.
  const std::vector<float> pairs{0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 0.8f};
  Options options(0, 0, true, 2, 0);
  ClsAFLPClusterSet set;
  BuildWithPairs(set, options, 4, pairs);
  set.Cluster();
  options.blockNumber = 3;
  bool merge = true;
  EXPECT_TRUE(set.DecideNextStep(merge));
  EXPECT_FALSE(merge);
  EXPECT_TRUE(set.SplitStep());
  EXPECT_EQ(TopLevel(set), (Groups{{0}, {1}, {2, 3}}));
  EXPECT_EQ(set.Count, 3);
  // The matrix is rebuilt from the members: A-B back at 0.9, each against CD at 0.1.
  EXPECT_FLOAT_EQ(set.ChildMatrix.At(0, 1), 0.9f);
  EXPECT_FLOAT_EQ(set.ChildMatrix.At(0, 2), 0.1f);
  EXPECT_FLOAT_EQ(set.ChildMatrix.At(2, 1), 0.1f);
  // The leaves have no pair to open.
  set.ResetToLeaves();
  EXPECT_FALSE(set.SplitStep());
}

TEST(ClsAFLPClusterSet, UnmeasuredPairsJoinNothing) {
  // Without band positions every pair is -1.0; neither measure may take that as closest.
  for (int method : {0, 1, 2}) {
    SCOPED_TRACE(method);
    Options options(method, 0, true, 1, 0);
    ClsAFLPClusterSet set;
    set.Build(std::vector<std::vector<int32_t>>(4), {}, &options);
    EXPECT_EQ(set.PairMatrices[method].At(0, 1), -1.0f);
    set.Cluster();
    EXPECT_EQ(set.Count, 4);
    EXPECT_EQ(set.Level, 2);
  }
}

TEST(ClsAFLPClusterSet, ExtremePairsAndInnerValues) {
  Options options(0, 0, true, 2, 0);
  ClsAFLPClusterSet set;
  BuildWithPairs(set, options, 3, {0.2f, 0.6f, 0.4f});
  int r = 0, c = 0;
  EXPECT_FLOAT_EQ(set.FindExtremePair(r, c, true), 0.6f);
  EXPECT_EQ(std::make_pair(r, c), std::make_pair(0, 2));
  EXPECT_FLOAT_EQ(set.FindExtremePair(r, c, false), 0.2f);
  EXPECT_EQ(std::make_pair(r, c), std::make_pair(0, 1));
  // No child has two children: the start values.
  EXPECT_FLOAT_EQ(set.GetWorstInnerValue(false), 1e8f);
  EXPECT_FLOAT_EQ(set.Children[0]->FindExtremePair(r, c, true), 0.0f);
  EXPECT_EQ(r, -1);
  EXPECT_FLOAT_EQ(set.Children[0]->FindExtremePair(r, c, false), 99999997952.0f);
  // Child-matrix look-ups: a cluster that is no child gives -1.
  EXPECT_FLOAT_EQ(set.GetLinkage(set.Children[1], set.Children[2], 0, false), 0.4f);
  EXPECT_EQ(set.GetLinkage(set.Children[1], &set, 0, false), -1.0f);
  EXPECT_EQ(set.GetLinkage(nullptr, set.Children[0], 0, true), -1.0f);

  Options distance(2, 0, true, 2, 0);
  ClsAFLPClusterSet d;
  BuildWithPairs(d, distance, 3, {2.0f, 0.5f, 1.0f});
  EXPECT_FLOAT_EQ(d.FindExtremePair(r, c, true), 0.5f);
  EXPECT_FLOAT_EQ(d.FindExtremePair(r, c, false), 2.0f);
  EXPECT_FLOAT_EQ(d.GetWorstInnerValue(false), 0.0f);
}

TEST(ClsAFLPClusterSet, BuildKeepsSamplesRowsAndPairMatrices) {
  Options options(0, 0, true, 2, 0);
  ClsAFLPClusterSet set;
  set.Build({{1, 0, 1}, {1, 1, 1}, {0, 0, 0}}, {}, &options);
  ASSERT_EQ(set.Members.size(), 3u);
  EXPECT_EQ(set.Members[2]->Index, 2);
  EXPECT_EQ(set.Members[2]->Sample, nullptr);
  EXPECT_EQ(set.Set, &set);
  EXPECT_EQ(set.Children[1]->Set, &set);
  EXPECT_FLOAT_EQ(set.PairMatrices[0].At(0, 1), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(set.PairMatrices[0].At(1, 0), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(set.PairMatrices[0].At(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(set.PairMatrices[2].At(1, 2), 1.0f);
  set.Cluster();
  std::vector<ClsAFLPClusterUnit*> order;
  set.CollectPostOrder(order);
  ASSERT_EQ(order.size(), 5u);  // three leaves, one merge, the set
  EXPECT_EQ(order.back(), &set);
  for (ClsAFLPClusterUnit* u : order) EXPECT_EQ(u->Level, u->Children.empty() ? 1 : (u == &set ? 3 : 2));
  set.Clear();
  EXPECT_TRUE(set.Members.empty());
  EXPECT_TRUE(set.Children.empty());
}

// Every tie-free case the fixture generator kept: the engine's merges are SciPy's first rows.
TEST(ClsAFLPClusterSet, MergesEqualSciPyLinkage) {
  const std::vector<linkagefixtures::Case> cases = linkagefixtures::ReadCases("linkage_cases.txt");
  ASSERT_EQ(cases.size(), 27u);
  std::set<std::pair<int, int>> covered;
  for (const linkagefixtures::Case& c : cases) {
    SCOPED_TRACE(c.name);
    covered.insert({c.method, c.linkage});
    Options options(c.method, c.linkage, true, 1, 0);
    ClsAFLPClusterSet set;
    set.Build(c.rows, {}, &options);
    set.Cluster();
    std::vector<linkagefixtures::Merge> merges = linkagefixtures::MergesOf(set);
    ASSERT_EQ(static_cast<int>(merges.size()), c.expected);
    for (int k = 0; k < c.expected; ++k) {
      SCOPED_TRACE(k);
      auto found = std::find_if(merges.begin(), merges.end(),
                                [&](const linkagefixtures::Merge& m) { return m.members == c.merges[k].members; });
      ASSERT_NE(found, merges.end());
      EXPECT_NEAR(found->value, c.merges[k].value, 1e-5);
    }
    const int n = static_cast<int>(c.rows.size());
    if (c.expected < n - 2) {
      // Correlation stops at the first closest value that is not above 0.
      EXPECT_EQ(c.method, 1);
      EXPECT_LE(c.merges[c.expected].value, 0.0);
    }
  }
  EXPECT_EQ(covered.size(), 9u);
}
