// DendrogramGeometry.h: the clustering window's rules for the dendrogram's steps, scale and
// origin, as plain functions.
#pragma once

#include <cstdint>

class ClsAFLPClusterSet;
class ClsAFLPClusterTree;

namespace dendrogram {

constexpr int kLeftMargin = 60;
constexpr int kTopMargin = 20;
constexpr int kRightMargin = 80;
constexpr int kBottomMargin = 20;
constexpr float kMinStepX = 3.0f;

// Pixels per leaf: the font height (its magnitude) and 8.
int StepY(double fontHeight);

struct Scale {
  float top = 1.0f;
  float step = -0.01f;
};
// 1.0 down in steps of 0.01 for the similarities, 0.0 up for the Euclidean distance.
Scale ScaleFor(int method);

// How many steps the dendrogram's width must hold: the levels below the root, or in similarity
// layout the scale steps to the set's furthest pair. 0 for a tree of one level, and without a
// pair to measure the levels are used.
float StepsToFit(const ClsAFLPClusterSet& set, int levelCount, bool bySimilarity, const Scale& scale);

struct StepXResult {
  float stepX = -1.0f;
  int dendroWidth = 0;
};
// The first time (stepX < 0) the steps fill the available width, at least kMinStepX each, which
// then widens the dendrogram; afterwards they follow the dendrogram's width. Nearly no steps
// leave both as they were.
StepXResult FitStepX(float stepX, int dendroWidth, int availableWidth, int margin, float steps);

// The tree's origin after layout: its leaves 6 px inside the dendrogram box, below the top margin.
void PlaceOrigin(ClsAFLPClusterTree& tree);

}  // namespace dendrogram
