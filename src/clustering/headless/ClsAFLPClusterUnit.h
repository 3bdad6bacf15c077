// ClsAFLPClusterUnit.h: a cluster of the dendrogram, its children and the linkage values between
// them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ClMatrix.h"

struct ClsAFLPClusterBasicUnit;
class ClsAFLPClusterSet;
struct St_AFLPClusterOption;

// A unit owns its children; members, parent, set and options belong to others. Every value is a
// similarity (methods 0, 1: larger is closer) or a distance (method 2: smaller is closer), and
// IsSimilarity decides which comparison applies.
class ClsAFLPClusterUnit {
 public:
  // An empty cluster.
  ClsAFLPClusterUnit(St_AFLPClusterOption* options, ClsAFLPClusterUnit* parent);
  // A leaf holding one sample.
  ClsAFLPClusterUnit(ClsAFLPClusterBasicUnit* basic, St_AFLPClusterOption* options, ClsAFLPClusterUnit* parent);
  // Adopts the units as its children, in order, and measures the linkage between them.
  ClsAFLPClusterUnit(const std::vector<ClsAFLPClusterUnit*>& units, St_AFLPClusterOption* options,
                     ClsAFLPClusterUnit* parent);
  ~ClsAFLPClusterUnit();
  ClsAFLPClusterUnit(const ClsAFLPClusterUnit&) = delete;
  ClsAFLPClusterUnit& operator=(const ClsAFLPClusterUnit&) = delete;

  // With true: whether the measure is a similarity; with false: whether it is the distance.
  bool IsSimilarity(bool wantSimilarity) const;
  // The pair value from the set's cache, or measured again with recompute; -1.0 when a unit or
  // (without recompute) the set is missing.
  float GetUnitDistance(const ClsAFLPClusterBasicUnit* a, const ClsAFLPClusterBasicUnit* b, int method,
                        bool recompute) const;
  void SetParent(ClsAFLPClusterUnit* parent);
  // Without recompute, the child-matrix entry of two children (-1.0 when either is not a child);
  // with it, the linkage over their member pairs by linkageType.
  float GetLinkage(const ClsAFLPClusterUnit* a, const ClsAFLPClusterUnit* b, int method, bool recompute) const;
  // The closest (or furthest) pair of children; row and column -1 and the start value when no
  // pair qualifies. Ties go to the first pair row by row. A negative distance (a pair that could
  // not be measured) never counts as closest.
  float FindExtremePair(int& row, int& column, bool closest) const;
  // The extreme of FindExtremePair(closest) over the children. With closest false (as the loop
  // asks): the least similar pair inside any child, 1e8 when no child has two children; for a
  // distance the largest inner distance, 0.0 when none has.
  float GetWorstInnerValue(bool closest) const;
  // Every cluster of the subtree, children before parents.
  void CollectPostOrder(std::vector<ClsAFLPClusterUnit*>& list);
  // Leaves get 1, every other cluster 1 + its highest child.
  void ComputeLevels();
  // n x n linkage values of the children, diagonal 0.
  void ComputeChildMatrix();

  std::vector<ClsAFLPClusterUnit*> Children;  // owned
  ClsAFLPClusterUnit* Parent = nullptr;
  ClsAFLPClusterSet* Set = nullptr;  // whose pair matrices serve the look-ups
  std::vector<ClsAFLPClusterBasicUnit*> Members;
  ClMatrix<float> ChildMatrix;
  int32_t Level = -1;
  int32_t Count = 0;
  St_AFLPClusterOption* Options = nullptr;

 protected:
  ClsAFLPClusterUnit() = default;
  void DeleteChildren();
};
