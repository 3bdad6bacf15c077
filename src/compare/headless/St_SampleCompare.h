// St_SampleCompare.h: one compared sample pair: its peak pairs and those pairs filed under the
// markers of sample A's panel.
#pragma once

#include <vector>

#include "compare/headless/St_PeakCompare.h"
#include "core/ClPointerArray.h"

class ClLocus;
class ClSample;

// Points into the two projects: the pairs must be rebuilt before either sample's peaks change
// or project B is freed.
class St_SampleCompare {
 public:
  St_SampleCompare(ClSample* sampleA, ClSample* sampleB, const St_PeakCompareSetting* setting)
      : SampleA(sampleA), SampleB(sampleB), Setting(setting) {}
  ~St_SampleCompare();
  St_SampleCompare(const St_SampleCompare&) = delete;
  St_SampleCompare& operator=(const St_SampleCompare&) = delete;

  // Pairs the shown peaks of both samples and files the pairs by marker; nothing unless both
  // samples are set. A B peak that finds its A peak already paired takes the place, and the
  // peak it displaces stays as a B-only pair just before it, so every shown peak of B is listed.
  void BuildPeakPairs();
  // ComputeDifferences on every pair; returns the number of pairs with a missing side.
  int RefreshDifferences();

  int GetMarkerCount() const { return static_cast<int>(MarkerPairs.size()); }
  const std::vector<St_PeakCompare*>& GetMarkerPairs(int marker) const { return MarkerPairs[size_t(marker)]; }
  // The marker of list m (of sample A's panel when the pairs were filed).
  ClLocus* GetMarker(int marker) const { return Markers[size_t(marker)]; }

  ClSample* SampleA;  // null: unmatched in A
  ClSample* SampleB;  // null: unmatched in B
  ClPointerArray<St_PeakCompare> PeakPairs;
  std::vector<std::vector<St_PeakCompare*>> MarkerPairs;  // not owning, one per marker
  const St_PeakCompareSetting* Setting;
  std::vector<ClLocus*> Markers;  // not owned

 private:
  void FileByMarker();
};
