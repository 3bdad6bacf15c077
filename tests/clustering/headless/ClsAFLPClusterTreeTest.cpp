// ClsAFLPClusterTreeTest.cpp: dendrogram levels, layout, drawing and the window's step rules.
#include <gtest/gtest.h>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/ClsAFLPClusterTree.h"
#include "clustering/headless/DendrogramGeometry.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "ui/core/display_list.h"

namespace {

struct TreeLines {
  std::vector<std::pair<ui::DPoint, ui::DPoint>> all;
};

// Items of other kinds are skipped and the drawing order is kept. The tests address lines by
// index, so a change in the order of the draw calls changes what they compare.
TreeLines LinesOf(const ui::DisplayList& list) {
  TreeLines out;
  for (const ui::DisplayItem& item : list.items())
    if (const auto* l = std::get_if<ui::dl::Line>(&item)) out.all.push_back({l->a, l->b});
  return out;
}

// A set of three leaves joined directly (block 3), or clustered to two blocks.
struct Fixture {
  // The set keeps a pointer to the options, so they are declared first and destroyed last. A
  // copied fixture would still point at the options of the original.
  St_AFLPClusterOption options{nullptr};
  ClsAFLPClusterSet set;
  ClsAFLPClusterTree tree;
  // Rows 0 and 1 agree in 3 of 4 positions, 0 and 2 in one, 1 and 2 in none. Block 2 therefore
  // joins 0 and 1, while block 3 leaves all three leaves directly under the set.
  explicit Fixture(int block, bool bySimilarity = false) {
    options.disMeasureMethod = 0;
    options.blockNumber = block;
    options.isDrawBySimilarity = bySimilarity;
    set.Build({{1, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 0, 1}}, {}, &options);
    set.Cluster();
    tree.Build(&set);
  }
};

}  // namespace

TEST(ClsAFLPClusterTree, OneLeafLevelUnderTheRoot) {
  Fixture f(3);
  EXPECT_EQ(f.tree.LevelCount, 2);
  ASSERT_EQ(f.tree.Levels[0].size(), 3u);
  f.tree.SetSteps(10.0f, 21.0f);
  f.tree.Layout();
  EXPECT_EQ(f.tree.Levels[0][0]->Y, 0);
  EXPECT_EQ(f.tree.Levels[0][1]->Y, 21);
  EXPECT_EQ(f.tree.Levels[0][2]->Y, 42);
  const ClsAFLPClusterNode* root = f.tree.Levels[1][0];
  // The root sits midway between its first and last leaf: (0 + 42) / 2.
  EXPECT_EQ(root->Y, 21);
  EXPECT_EQ(root->X, 10);  // trunc(0 + StepX)
  EXPECT_EQ(f.tree.ExtentX, 10);
  EXPECT_EQ(f.tree.ExtentY, 42);

  f.tree.SetOrigin(100, 20);
  ui::DisplayList list;
  f.tree.Draw(list, 0, 0);
  const TreeLines lines = LinesOf(list);
  // The bar, three branches to the leaves and the root stub.
  ASSERT_EQ(lines.all.size(), 5u);
  // X grows to the left of the origin and Y downwards: the bar is at 100 - 10 = 90 and runs from
  // 20 + 0 to 20 + 42.
  EXPECT_EQ(lines.all[0].first, (ui::DPoint{90, 20}));
  EXPECT_EQ(lines.all[0].second, (ui::DPoint{90, 62}));
  EXPECT_EQ(lines.all[2].first, (ui::DPoint{90, 41}));
  EXPECT_EQ(lines.all[2].second, (ui::DPoint{100, 41}));
  EXPECT_EQ(lines.all[4].first, (ui::DPoint{90, 41}));
  // The stub goes on 30 pixels to the left of the bar, at the root's height of 20 + 21.
  EXPECT_EQ(lines.all[4].second, (ui::DPoint{60, 41}));

  ui::DisplayList shifted;
  f.tree.Draw(shifted, 5, 35);
  // The offsets passed to Draw are added to the finished position: 90 + 5 and 20 + 35.
  EXPECT_EQ(LinesOf(shifted).all[0].first, (ui::DPoint{95, 55}));
}

TEST(ClsAFLPClusterTree, SimilarityLayoutPlacesJoinsOnTheScale) {
  // Leaves 0 and 1 agree in 3 of 4 positions: joined at 0.75.
  Fixture f(2, true);
  ASSERT_EQ(f.tree.LevelCount, 3);
  f.tree.SetSteps(4.0f, 21.0f);
  // The scale starts at 1.0 and falls by 0.01 a step, so a join at 0.75 lies 25 steps from the
  // leaves.
  f.tree.SetScale(1.0f, -0.01f);
  f.tree.Layout();
  const ClsAFLPClusterNode* joined = f.tree.Levels[1][0];
  ASSERT_EQ(joined->Children.size(), 2u);
  EXPECT_EQ(joined->X, 106);  // |trunc(25 x 4 x -1)| + 6
  // Half of the row step 21 is 10.5, and the fraction is cut off.
  EXPECT_EQ(joined->Y, 10);
}

TEST(ClsAFLPClusterTree, NullRootAndEmptySetDrawNothing) {
  ClsAFLPClusterTree tree;
  tree.Build(nullptr);
  EXPECT_EQ(tree.Nodes.GetCount(), 0);
  tree.Layout();
  ui::DisplayList list;
  tree.Draw(list, 0, 0);
  EXPECT_TRUE(LinesOf(list).all.empty());

  St_AFLPClusterOption options(nullptr);
  ClsAFLPClusterSet set;
  set.Build({}, {}, &options);
  set.Cluster();
  tree.Build(&set);
  // Unlike the null root, an empty set still gives a root node, but without children it draws
  // neither bar nor stub.
  EXPECT_EQ(tree.Nodes.GetCount(), 1);
  EXPECT_EQ(tree.LevelCount, 1);
  tree.Layout();
  ui::DisplayList none;
  tree.Draw(none, 0, 0);
  EXPECT_TRUE(LinesOf(none).all.empty());
}

TEST(DendrogramGeometry, StepsScaleAndOrigin) {
  EXPECT_EQ(dendrogram::StepY(13), 21);
  // Only the size of the font height counts, not its sign.
  EXPECT_EQ(dendrogram::StepY(-13), 21);
  EXPECT_FLOAT_EQ(dendrogram::ScaleFor(0).top, 1.0f);
  EXPECT_FLOAT_EQ(dendrogram::ScaleFor(1).step, -0.01f);
  // Similarities start at 1 and fall, while the distance starts at 0 and rises, so equal samples
  // sit at the leaf end in both.
  EXPECT_FLOAT_EQ(dendrogram::ScaleFor(2).top, 0.0f);
  EXPECT_FLOAT_EQ(dendrogram::ScaleFor(2).step, 0.01f);

  struct Row {
    const char* name;
    // A negative step means that no fit has been made yet.
    float stepX;
    int dendroWidth, available;
    float steps;
    float wantStepX;
    int wantWidth;
  } rows[] = {
      {"first fit fills the width", -1.0f, 300, 406, 4.0f, 100.0f, 406},
      {"the floor of 3 widens the dendrogram", -1.0f, 300, 106, 50.0f, 3.0f, 156},
      {"once set, steps follow the width", 10.0f, 300, 999, 4.0f, 75.0f, 300},
      {"no steps leave it", -1.0f, 300, 406, 0.0f, -1.0f, 300},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The first fit takes the margin of 6 off: (406 - 6) / 4 = 100. With 50 steps that gives 2,
    // which is raised to 3, so the width grows to 3 * 50 + 6 = 156. A later fit divides the whole
    // width, 300 / 4 = 75. Zero steps return the input and avoid the division.
    const dendrogram::StepXResult fit = dendrogram::FitStepX(r.stepX, r.dendroWidth, r.available, 6, r.steps);
    EXPECT_FLOAT_EQ(fit.stepX, r.wantStepX);
    EXPECT_EQ(fit.dendroWidth, r.wantWidth);
  }

  Fixture f(2, true);
  // Similarity layout: steps to the set's furthest pair; depth layout: the levels below the root.
  int r = 0, c = 0;
  // r and c only receive the pair's position, which is not used here.
  const float furthest = f.set.FindExtremePair(r, c, false);
  EXPECT_NEAR(dendrogram::StepsToFit(f.set, f.tree.LevelCount, true, {1.0f, -0.01f}), (1.0f - furthest) * 100, 1e-3);
  EXPECT_FLOAT_EQ(dendrogram::StepsToFit(f.set, f.tree.LevelCount, false, {1.0f, -0.01f}), 2.0f);
  EXPECT_FLOAT_EQ(dendrogram::StepsToFit(f.set, 1, true, {1.0f, -0.01f}), 0.0f);
  f.tree.SetSteps(4.0f, 21.0f);
  f.tree.Layout();
  // The origin is computed from the tree's extent, so Layout has to run first.
  dendrogram::PlaceOrigin(f.tree);
  EXPECT_EQ(f.tree.OriginX, f.tree.ExtentX + 54);
  EXPECT_EQ(f.tree.OriginY, 20);
}
