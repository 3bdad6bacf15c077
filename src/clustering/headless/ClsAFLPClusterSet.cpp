// ClsAFLPClusterSet.cpp: building the pair matrices and the merge and split steps of the
// clustering loop.
#include "clustering/headless/ClsAFLPClusterSet.h"

#include <algorithm>

#include "clustering/headless/CalcSimilarity.h"
#include "clustering/headless/ClsAFLPClusterBasicUnit.h"
#include "clustering/headless/St_AFLPClusterOption.h"

ClsAFLPClusterSet::~ClsAFLPClusterSet() { Clear(); }

void ClsAFLPClusterSet::Clear() {
  DeleteChildren();
  for (ClsAFLPClusterBasicUnit* unit : Members) delete unit;
  Members.clear();
  ChildMatrix.Resize(0, 0);
  for (ClMatrix<float>& m : PairMatrices) m.Resize(0, 0);
  Level = -1;
}

void ClsAFLPClusterSet::Build(const std::vector<std::vector<int32_t>>& bandRows, const std::vector<ClSample*>& samples,
                              St_AFLPClusterOption* options) {
  Parent = nullptr;
  Set = this;
  Options = options;
  Count = static_cast<int32_t>(bandRows.size());
  DeleteChildren();
  for (ClsAFLPClusterBasicUnit* unit : Members) delete unit;
  Members.clear();
  for (size_t s = 0; s < bandRows.size(); ++s) {
    auto* unit = new ClsAFLPClusterBasicUnit;
    unit->Bands = bandRows[s];
    unit->Sample = s < samples.size() ? samples[s] : nullptr;
    unit->Index = static_cast<int32_t>(s);
    Members.push_back(unit);
  }
  const int n = static_cast<int>(Members.size());
  std::vector<float> weights;
  for (int method = 0; method < 3; ++method) {
    ClMatrix<float>& pairs = PairMatrices[method];
    pairs.Resize(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = i; j < n; ++j) {
        const float v = CalcSimilaritySafe(Members[i], Members[j], weights, method);
        pairs.At(i, j) = v;
        pairs.At(j, i) = v;
      }
  }
  ResetToLeaves();
}

void ClsAFLPClusterSet::ResetToLeaves() {
  DeleteChildren();
  for (ClsAFLPClusterBasicUnit* unit : Members) Children.push_back(new ClsAFLPClusterUnit(unit, Options, this));
  Count = static_cast<int32_t>(Children.size());
  Level = -1;
  ComputeChildMatrix();
}

bool ClsAFLPClusterSet::PassesThreshold(bool apply, float value) const {
  if (!apply || !Options || Options->isClusterByBlock) return true;
  return IsSimilarity(true) ? value >= Options->minSimilarity : value <= Options->minSimilarity;
}

bool ClsAFLPClusterSet::DecideNextStep(bool& merge) const {
  if (!Options) return false;
  merge = true;
  if (Options->isClusterByBlock) {
    if (Options->blockNumber == Count) return false;
    if (Options->blockNumber > Count) merge = false;
  } else {
    const float v = GetWorstInnerValue(false);
    if (IsSimilarity(true) ? v < Options->minSimilarity : v > Options->minSimilarity) merge = false;
  }
  if (merge && Count <= 2) return false;
  if (!merge && static_cast<int32_t>(Members.size()) <= Count) return false;
  return true;
}

bool ClsAFLPClusterSet::Cluster() {
  bool merge = true;
  while (DecideNextStep(merge))
    if (!(merge ? MergeStep() : SplitStep())) break;
  ComputeLevels();
  return true;
}

bool ClsAFLPClusterSet::Recluster() {
  ResetToLeaves();
  return Cluster();
}

float ClsAFLPClusterSet::MergedValue(float a, float b) const {
  const bool similarity = IsSimilarity(true);
  // Type 0 keeps the less similar of the two rows, type 1 the more similar.
  const bool takeMax = (Options->linkageType == 0) != similarity;
  return takeMax ? std::max(a, b) : std::min(a, b);
}

bool ClsAFLPClusterSet::MergeStep() {
  int i = -1, j = -1;
  const float best = FindExtremePair(i, j, true);
  if (i < 0 || j < 0) return false;
  if (!PassesThreshold(true, best)) return false;

  ClsAFLPClusterUnit* joined = new ClsAFLPClusterUnit({Children[i], Children[j]}, Options, this);
  Children.erase(Children.begin() + j);
  Children.erase(Children.begin() + i);
  Children.insert(Children.begin() + i, joined);
  const int n = static_cast<int>(Children.size());
  Count = n;

  const ClMatrix<float> old(std::move(ChildMatrix));
  ClMatrix<float> next(n, n, 0.0f);
  const int type = Options->linkageType;
  const int method = Options->disMeasureMethod;
  auto oldIndex = [j](int k) { return k >= j ? k + 1 : k; };
  for (int r = 0; r < n; ++r)
    for (int c = r + 1; c < n; ++c) {
      float v;
      if (r == i || c == i) {
        const int other = oldIndex(r == i ? c : r);
        if (type == 0 || type == 1)
          v = MergedValue(old.At(i, other), old.At(j, other));
        else
          v = GetLinkage(Children[r], Children[c], method, true);
      } else {
        v = old.At(oldIndex(r), oldIndex(c));
      }
      next.At(r, c) = v;
      next.At(c, r) = v;
    }
  ChildMatrix = std::move(next);
  return true;
}

bool ClsAFLPClusterSet::SplitStep() {
  const bool similarity = IsSimilarity(true);
  float best = similarity ? 0.0f : 9999.0f;
  int chosen = -1;
  for (int k = 0; k < static_cast<int>(Children.size()); ++k) {
    int r = 0, c = 0;
    const float v = Children[k]->FindExtremePair(r, c, true);
    if (similarity ? v > best : v < best) {
      best = v;
      chosen = k;
    }
  }
  if (chosen < 0) return false;

  ClsAFLPClusterUnit* split = Children[chosen];
  std::vector<ClsAFLPClusterUnit*> inner = std::move(split->Children);
  split->Children.clear();
  delete split;
  const int k = chosen;
  const int m = static_cast<int>(inner.size());
  Children.erase(Children.begin() + k);
  Children.insert(Children.begin() + k, inner.begin(), inner.end());
  for (ClsAFLPClusterUnit* child : inner) child->SetParent(this);
  const int n = static_cast<int>(Children.size());
  Count = n;

  const ClMatrix<float> old(std::move(ChildMatrix));
  ClMatrix<float> next(n, n, 0.0f);
  const int method = Options->disMeasureMethod;
  for (int r = 0; r < n; ++r)
    for (int c = r + 1; c < n; ++c) {
      float v;
      if (r < k && c < k)
        v = old.At(r, c);
      else if (r < k + m || c < k + m)
        v = GetLinkage(Children[r], Children[c], method, true);
      else
        v = old.At(r - m + 1, c - m + 1);
      next.At(r, c) = v;
      next.At(c, r) = v;
    }
  ChildMatrix = std::move(next);
  return true;
}
