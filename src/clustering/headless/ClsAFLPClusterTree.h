// ClsAFLPClusterTree.h: the dendrogram laid out from a clustered set, leaves on the right and
// the root on the left, and drawn into a display list.
#pragma once

#include <cstdint>
#include <vector>

#include "clustering/headless/ClsAFLPClusterNode.h"
#include "core/ClPointerArray.h"

namespace ui {
class DisplayList;
}

class ClsAFLPClusterTree {
 public:
  // One node per cluster of root, in post order, grouped by level. A null root leaves the tree
  // empty.
  void Build(ClsAFLPClusterUnit* root);
  void Clear();
  void SetSteps(float stepX, float stepY) {
    StepX = stepX;
    StepY = stepY;
  }
  void SetScale(float top, float step) {
    ScaleTop = top;
    ScaleStep = step;
  }
  void SetOrigin(int32_t x, int32_t y) {
    OriginX = x;
    OriginY = y;
  }
  // Leaves stacked StepY apart in post order; each cluster one StepX left of its farthest child,
  // or, in similarity layout, where its furthest child pair lies on the scale.
  void Layout();
  // Black one-pixel branches shifted by (dx, dy), with a 30-pixel stub left of the root.
  void Draw(ui::DisplayList& list, int dx, int dy) const;
  ClsAFLPClusterNode* FindNode(const ClsAFLPClusterUnit* cluster) const;

  ClsAFLPClusterUnit* Root = nullptr;  // not owned
  ClPointerArray<ClsAFLPClusterNode> Nodes;
  std::vector<std::vector<ClsAFLPClusterNode*>> Levels;  // [l]: the nodes of cluster level l + 1
  int32_t LevelCount = 0;
  int32_t OriginX = 0, OriginY = 0;
  float StepX = 0, StepY = 0;
  int32_t ExtentX = 0, ExtentY = 0;
  int32_t Margin = 6;
  float ScaleStep = 0, ScaleTop = 0;

 private:
  void BuildLevels();
};
