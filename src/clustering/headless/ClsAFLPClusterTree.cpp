// ClsAFLPClusterTree.cpp: levels, layout and branch drawing of the dendrogram.
#include "clustering/headless/ClsAFLPClusterTree.h"

#include <algorithm>
#include <cmath>

#include "clustering/headless/ClsAFLPClusterUnit.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "ui/core/display_list.h"

void ClsAFLPClusterTree::Clear() {
  Nodes.Clear();
  Levels.clear();
  LevelCount = 0;
  ExtentX = ExtentY = 0;
}

void ClsAFLPClusterTree::Build(ClsAFLPClusterUnit* root) {
  Margin = 6;
  Clear();
  Root = root;
  if (!root) return;
  std::vector<ClsAFLPClusterUnit*> order;
  root->CollectPostOrder(order);
  for (ClsAFLPClusterUnit* cluster : order) {
    auto* node = new ClsAFLPClusterNode;
    node->Cluster = cluster;
    Nodes.Add(node);
  }
  BuildLevels();
}

ClsAFLPClusterNode* ClsAFLPClusterTree::FindNode(const ClsAFLPClusterUnit* cluster) const {
  for (ClsAFLPClusterNode* node : Nodes.GetVector())
    if (node->Cluster == cluster) return node;
  return nullptr;
}

void ClsAFLPClusterTree::BuildLevels() {
  LevelCount = 0;
  for (const ClsAFLPClusterNode* node : Nodes.GetVector()) LevelCount = std::max(LevelCount, node->Cluster->Level);
  for (ClsAFLPClusterNode* node : Nodes.GetVector())
    for (const ClsAFLPClusterUnit* child : node->Cluster->Children)
      if (ClsAFLPClusterNode* found = FindNode(child)) node->Children.push_back(found);
  Levels.assign(static_cast<size_t>(std::max(LevelCount, 0)), {});
  for (ClsAFLPClusterNode* node : Nodes.GetVector()) {
    const int level = node->Cluster->Level;
    // Levels come from the clustering loop; a tree built before them has nowhere to put a node.
    if (level >= 1 && level <= LevelCount) Levels[static_cast<size_t>(level - 1)].push_back(node);
  }
}

void ClsAFLPClusterTree::Layout() {
  ExtentX = ExtentY = 0;
  const bool bySimilarity = Root && Root->Options && Root->Options->isDrawBySimilarity;
  for (int l = 0; l < LevelCount; ++l) {
    const std::vector<ClsAFLPClusterNode*>& level = Levels[static_cast<size_t>(l)];
    for (size_t k = 0; k < level.size(); ++k) {
      ClsAFLPClusterNode* node = level[k];
      if (l == 0) {
        node->X = 0;
        node->Y = static_cast<int32_t>(static_cast<float>(k) * StepY);
      } else {
        node->MinX = node->MinY = 99999999;
        node->MaxX = node->MaxY = -99999999;
        for (const ClsAFLPClusterNode* child : node->Children) {
          node->MinX = std::min(node->MinX, child->X);
          node->MaxX = std::max(node->MaxX, child->X);
          node->MinY = std::min(node->MinY, child->Y);
          node->MaxY = std::max(node->MaxY, child->Y);
        }
        int row = -1, column = -1;
        const float v = bySimilarity ? node->Cluster->FindExtremePair(row, column, false) : 0.0f;
        // A cluster with a single child has no pair to place on the scale; it takes one step as
        // in the depth layout rather than the search's start value (1e11), which no pixel holds.
        if (bySimilarity && row >= 0 && ScaleStep != 0.0f)
          node->X = std::abs(static_cast<int32_t>((ScaleTop - v) / ScaleStep * StepX)) + Margin;
        else
          node->X = static_cast<int32_t>(static_cast<float>(node->MaxX) + StepX);
        node->Y = (node->MinY + node->MaxY) / 2;
      }
      ExtentX = std::max(ExtentX, node->X);
      ExtentY = std::max(ExtentY, node->Y);
    }
  }
}

void ClsAFLPClusterTree::Draw(ui::DisplayList& list, int dx, int dy) const {
  list.setPen(ui::Color{0, 0, 0}, 1);
  for (int l = 1; l < LevelCount; ++l)
    for (const ClsAFLPClusterNode* node : Levels[static_cast<size_t>(l)]) {
      const int column = OriginX - node->X + dx;
      const int top = node->MinY + OriginY + dy, bottom = node->MaxY + OriginY + dy;
      list.moveTo(column, top);
      list.lineTo(column, bottom);
      for (const ClsAFLPClusterNode* child : node->Children) {
        const int y = child->Y + OriginY + dy;
        list.moveTo(column, y);
        list.lineTo(OriginX - child->X + dx, y);
      }
      if (l == LevelCount - 1) {
        const int middle = (top + bottom) / 2;
        list.moveTo(column, middle);
        list.lineTo(column - 30, middle);
      }
    }
}
