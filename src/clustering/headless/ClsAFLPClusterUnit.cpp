// ClsAFLPClusterUnit.cpp: linkage values, extreme pairs, levels and post order of one cluster.
#include "clustering/headless/ClsAFLPClusterUnit.h"

#include <algorithm>

#include "clustering/headless/CalcSimilarity.h"
#include "clustering/headless/ClsAFLPClusterBasicUnit.h"
#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/St_AFLPClusterOption.h"

// Builds one cluster of the dendrogram and answers questions about the closeness of its children.
// The constructors take the set from the parent, gather the samples in Members and end by filling
// ChildMatrix where there is something to join. GetLinkage computes those entries from the set's
// cached pair values, and FindExtremePair and GetWorstInnerValue then read the finished matrix.
// Anyone who changes Children or Members has to call ComputeChildMatrix again, and ComputeLevels
// after a change of structure, since neither follows by itself.
ClsAFLPClusterUnit::ClsAFLPClusterUnit(St_AFLPClusterOption* options, ClsAFLPClusterUnit* parent)
    : Options(options) {
  SetParent(parent);
}

ClsAFLPClusterUnit::ClsAFLPClusterUnit(ClsAFLPClusterBasicUnit* basic, St_AFLPClusterOption* options,
                                       ClsAFLPClusterUnit* parent)
    : Options(options) {
  SetParent(parent);
  Members.push_back(basic);
  ComputeChildMatrix();
}

ClsAFLPClusterUnit::ClsAFLPClusterUnit(const std::vector<ClsAFLPClusterUnit*>& units, St_AFLPClusterOption* options,
                                       ClsAFLPClusterUnit* parent)
    : Options(options) {
  // The parent must be set before the matrix is computed: the pair look-ups go through Set, and
  // with a null parent each of them gives -1.0.
  SetParent(parent);
  Children = units;
  for (ClsAFLPClusterUnit* unit : units) {
    Members.insert(Members.end(), unit->Members.begin(), unit->Members.end());
    // SetParent does not descend, so this hands the set to the adopted units themselves and not to
    // the clusters below them.
    unit->SetParent(this);
  }
  Count = static_cast<int32_t>(Children.size());
  ComputeChildMatrix();
}

ClsAFLPClusterUnit::~ClsAFLPClusterUnit() { DeleteChildren(); }

// Deletion runs down the whole subtree, because each child's destructor calls this again. A unit
// adopted by another cluster must leave this list first, or both owners would delete it.
void ClsAFLPClusterUnit::DeleteChildren() {
  for (ClsAFLPClusterUnit* child : Children) delete child;
  Children.clear();
  Count = 0;
}

bool ClsAFLPClusterUnit::IsSimilarity(bool wantSimilarity) const {
  // Missing options count as a similarity, in line with ComputeChildMatrix, which then uses method
  // 0.
  const bool similarity = !Options || Options->disMeasureMethod != 2;
  // Callers pass their "closest" flag here and read the answer as "larger wins": true for the
  // closest similarity and the furthest distance, false for the other two cases.
  return wantSimilarity ? similarity : !similarity;
}

float ClsAFLPClusterUnit::GetUnitDistance(const ClsAFLPClusterBasicUnit* a, const ClsAFLPClusterBasicUnit* b,
                                          int method, bool recompute) const {
  if (recompute) {
    // Measuring afresh needs no set, so this path also works for a cluster without a parent.
    std::vector<float> weights;
    return CalcSimilaritySafe(a, b, weights, method);
  }
  if (!Set || !a || !b || method < 0 || method > 2) return -1.0f;
  const ClMatrix<float>& pairs = Set->PairMatrices[method];
  if (a->Index < 0 || b->Index < 0 || a->Index >= pairs.RowCount() || b->Index >= pairs.ColCount()) return -1.0f;
  return pairs.At(a->Index, b->Index);
}

void ClsAFLPClusterUnit::SetParent(ClsAFLPClusterUnit* parent) {
  Parent = parent;
  // A cluster detached with a null parent loses the cache as well, and its later look-ups return
  // -1.0.
  Set = parent ? parent->Set : nullptr;
}

float ClsAFLPClusterUnit::GetLinkage(const ClsAFLPClusterUnit* a, const ClsAFLPClusterUnit* b, int method,
                                     bool recompute) const {
  if (!a || !b) return -1.0f;
  if (!recompute) {
    auto ia = std::find(Children.begin(), Children.end(), a);
    auto ib = std::find(Children.begin(), Children.end(), b);
    if (ia == Children.end() || ib == Children.end()) return -1.0f;
    // The position in Children doubles as the matrix index, so both must have the same order. The
    // method argument plays no part here; the entry holds whatever method filled the matrix.
    return ChildMatrix.At(static_cast<int>(ia - Children.begin()), static_cast<int>(ib - Children.begin()));
  }
  const int type = Options ? Options->linkageType : 0;
  const bool similarity = IsSimilarity(true);
  switch (type) {
    case 0:
    case 1: {
      // Type 0 keeps the least similar member pair (the furthest neighbours), type 1 the most
      // similar; for a distance the same pairs are the largest and the smallest.
      const bool takeMax = (type == 0) != similarity;
      // The start value is also the result when either cluster has no members.
      float best = takeMax ? -1e9f : 1e9f;
      for (const ClsAFLPClusterBasicUnit* ma : a->Members)
        for (const ClsAFLPClusterBasicUnit* mb : b->Members) {
          // The linkage is recomputed, but the pair values still come from the set's cache. For
          // type 1 on distances a single -1.0 makes the whole linkage -1.0, which FindExtremePair
          // skips when asked for the closest pair.
          const float v = GetUnitDistance(ma, mb, method, false);
          best = takeMax ? std::max(best, v) : std::min(best, v);
        }
      return best;
    }
    case 2: {
      // An empty cluster would otherwise lead to a division by zero below.
      if (a->Members.empty() || b->Members.empty()) return 0.0f;
      float sum = 0.0f;
      for (const ClsAFLPClusterBasicUnit* ma : a->Members)
        for (const ClsAFLPClusterBasicUnit* mb : b->Members) sum += GetUnitDistance(ma, mb, method, false);
      // Mean over all cross pairs: with 2 and 3 members and a sum of 4.2 the result is 4.2 / 2 / 3
      // = 0.7.
      return sum / static_cast<float>(a->Members.size()) / static_cast<float>(b->Members.size());
    }
    default: return 0.0f;
  }
}

float ClsAFLPClusterUnit::FindExtremePair(int& row, int& column, bool closest) const {
  const bool larger = IsSimilarity(closest);
  // A distance of -1.0 marks a pair without measure (no band positions): taking it as the
  // closest pair would join unmeasured samples first.
  const bool skipNegative = closest && !larger;
  // When larger wins, a value must exceed 0.0 to qualify, so similarities of 0.0 and -1.0 are
  // never chosen as closest.
  float best = larger ? 0.0f : 99999997952.0f;
  row = column = -1;
  const int n = std::min(ChildMatrix.RowCount(), ChildMatrix.ColCount());
  for (int r = 0; r < n; ++r) {
    const float* values = ChildMatrix[r];
    // The matrix is symmetric, so the upper triangle is enough and row < column holds for a found
    // pair. The zero diagonal stays out; it would otherwise win as the smallest distance.
    for (int c = r + 1; c < n; ++c) {
      const float v = values[c];
      if (skipNegative && v < 0.0f) continue;
      if (larger ? v > best : v < best) {
        best = v;
        row = r;
        column = c;
      }
    }
  }
  return best;
}

float ClsAFLPClusterUnit::GetWorstInnerValue(bool closest) const {
  const bool larger = IsSimilarity(closest);
  float result = larger ? 0.0f : 100000000.0f;
  for (const ClsAFLPClusterUnit* child : Children) {
    int r = 0, c = 0;
    // Only the child's own matrix is searched, not those further down. A leaf returns its start
    // value, which leaves the result unchanged: 0.0 under max, about 1e11 against 1e8 under min.
    const float v = child->FindExtremePair(r, c, closest);
    result = larger ? std::max(result, v) : std::min(result, v);
  }
  return result;
}

// Appends without clearing the list. A root with leaves A and B adds A, B, root.
void ClsAFLPClusterUnit::CollectPostOrder(std::vector<ClsAFLPClusterUnit*>& list) {
  for (ClsAFLPClusterUnit* child : Children) child->CollectPostOrder(list);
  list.push_back(this);
}

void ClsAFLPClusterUnit::ComputeLevels() {
  int32_t highest = 0;
  for (ClsAFLPClusterUnit* child : Children) {
    child->ComputeLevels();
    highest = std::max(highest, child->Level);
  }
  // A leaf (level 1) joined with a pair of leaves (level 2) gives level 3.
  Level = highest + 1;
}

void ClsAFLPClusterUnit::ComputeChildMatrix() {
  const int n = static_cast<int>(Children.size());
  ChildMatrix.Resize(n, n);
  const int method = Options ? Options->disMeasureMethod : 0;
  for (int r = 0; r < n; ++r) {
    ChildMatrix.At(r, r) = 0.0f;
    for (int c = r + 1; c < n; ++c) {
      // Recompute must be true: without it GetLinkage would read back the very entry being filled.
      // Each pair is measured once and mirrored, so 4 children take 6 calls.
      const float v = GetLinkage(Children[r], Children[c], method, true);
      ChildMatrix.At(r, c) = v;
      ChildMatrix.At(c, r) = v;
    }
  }
}
