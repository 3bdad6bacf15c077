// ClProjectCompare.h: the comparison of the open project (A) with a project read from a file
// (B): sample pairs by file name, their peak pairs and the differences.
#pragma once

#include "compare/headless/St_SampleCompare.h"
#include "core/ClPointerArray.h"

class ClProject;

// Owns the sample pairs, never the projects. Order of use: SetProjects, PairSamplesByFileName,
// BuildAllPeakPairs, RefreshDifferences; after a settings change BuildAllPeakPairs and
// RefreshDifferences again.
class ClProjectCompare : public ClPointerArray<St_SampleCompare> {
 public:
  ClProjectCompare() = default;

  // Stores both (null allowed) and deletes every sample pair.
  void SetProjects(ClProject* projectA, ClProject* projectB);
  // Both projects forgotten, every pair deleted.
  void Reset() { SetProjects(nullptr, nullptr); }
  // A sample of A pairs with the first sample of B of exactly its file name (a B sample may
  // serve several); disabled samples and the unpaired follow one-sided, A's first. Returns the
  // pair count; 0 without both projects.
  int PairSamplesByFileName();
  void BuildAllPeakPairs();
  // False when one of the pairs threw; the others are still computed.
  bool RefreshDifferences();

  ClProject* GetProjectA() const { return ProjectA; }
  ClProject* GetProjectB() const { return ProjectB; }

  St_PeakCompareSetting Settings;

 private:
  ClProject* ProjectA = nullptr;
  ClProject* ProjectB = nullptr;
};
