// ClsAFLPClusterNode.h: one cluster placed in the dendrogram.
#pragma once

#include <cstdint>
#include <vector>

class ClsAFLPClusterUnit;

struct ClsAFLPClusterNode {
  ClsAFLPClusterUnit* Cluster = nullptr;        // not owned
  std::vector<ClsAFLPClusterNode*> Children;    // not owned, in the cluster's order
  int32_t X = 0;  // grows towards the root
  int32_t Y = 0;  // grows downwards
  int32_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;  // extent of the children's positions
};
