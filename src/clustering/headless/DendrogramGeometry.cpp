// DendrogramGeometry.cpp: steps, scale and origin of the dendrogram.
#include "clustering/headless/DendrogramGeometry.h"

#include <cmath>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/ClsAFLPClusterTree.h"

namespace dendrogram {

// Computes the dendrogram's leaf height, level scale, step width and origin. ScaleFor's result is
// what StepsToFit measures the furthest pair against, and a step count of that kind is what
// FitStepX divides a width by.
int StepY(double fontHeight) { return static_cast<int>(std::fabs(fontHeight)) + 8; }

Scale ScaleFor(int method) {
  if (method == 2) return {0.0f, 0.01f};
  return {1.0f, -0.01f};
}

float StepsToFit(const ClsAFLPClusterSet& set, int levelCount, bool bySimilarity, const Scale& scale) {
  if (levelCount <= 1) return 0.0f;
  if (bySimilarity) {
    int row = -1, column = -1;
    const float v = set.FindExtremePair(row, column, false);
    // A furthest pair at 0.4 on the scale from 1.0 by -0.01 needs 60 steps. A row still at -1
    // means no pair was found.
    if (row >= 0) return std::fabs((v - scale.top) / scale.step);
  }
  return static_cast<float>(levelCount - 1);
}

StepXResult FitStepX(float stepX, int dendroWidth, int availableWidth, int margin, float steps) {
  StepXResult out{stepX, dendroWidth};
  // Also keeps the divisions below from dividing by zero.
  if (steps <= 0.00001f) return out;
  if (stepX < 0.0f) {
    out.stepX = static_cast<float>(availableWidth - margin) / steps;
    out.dendroWidth = availableWidth;
    // With 260 available, margin 60 and 100 steps, a step would be 2 pixels; it is raised to 3 and
    // the width becomes 360.
    if (out.stepX < kMinStepX) {
      out.stepX = kMinStepX;
      out.dendroWidth = static_cast<int>(kMinStepX * steps + static_cast<float>(margin));
    }
  } else {
    out.stepX = static_cast<float>(dendroWidth) / steps;
  }
  return out;
}

void PlaceOrigin(ClsAFLPClusterTree& tree) {
  tree.SetOrigin(tree.ExtentX + kLeftMargin - tree.Margin, kTopMargin);
}

}  // namespace dendrogram
