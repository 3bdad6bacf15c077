// ClsAFLPClusterSet.h: the top of a dendrogram: the samples' band vectors, their pair matrices
// and the agglomerative clustering that grows the tree.
#pragma once

#include <cstdint>
#include <vector>

#include "clustering/headless/ClsAFLPClusterUnit.h"

class ClSample;

class ClsAFLPClusterSet : public ClsAFLPClusterUnit {
 public:
  ClsAFLPClusterSet() = default;
  ~ClsAFLPClusterSet();

  // One basic unit and one leaf per band row, and the three pair matrices. The caller clears the
  // set first. samples may be shorter than bandRows (the rest get no sample).
  void Build(const std::vector<std::vector<int32_t>>& bandRows, const std::vector<ClSample*>& samples,
             St_AFLPClusterOption* options);
  // Deletes the basic units and every cluster below the set.
  void Clear();
  // Joins or splits top-level clusters until the stop rule holds, then computes the levels.
  // Continues from the current top level; always true.
  bool Cluster();
  // Cuts the tree again under the current stop options as a fresh build would: the leaves come
  // back and the merges run again on the kept pair matrices.
  bool Recluster();
  // Back to one leaf per basic unit under the set, with the linkage values from the pair matrices.
  void ResetToLeaves();

  // The clustering loop's parts.
  bool PassesThreshold(bool apply, float value) const;
  bool DecideNextStep(bool& merge) const;
  bool MergeStep();
  bool SplitStep();

  // Per method, basic unit x basic unit. The set's Members are its basic units, owned, in row
  // order.
  ClMatrix<float> PairMatrices[3];

 private:
  float MergedValue(float a, float b) const;
};
