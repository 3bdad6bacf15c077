// ClProjectCompare.cpp: sample pairing by file name and the runs over every sample pair.
#include "compare/headless/ClProjectCompare.h"

#include "model/ClProject.h"

// Keeps the list of sample pairs of two projects and runs the peak work over it. Setting projects
// drops the old pairs, which point at samples of the previous ones; pairing then adds the matches
// in A's order and the leftovers after them, handing each pair the address of the shared Settings.
void ClProjectCompare::SetProjects(ClProject* projectA, ClProject* projectB) {
  ProjectA = projectA;
  ProjectB = projectB;
  Clear();
}

int ClProjectCompare::PairSamplesByFileName() {
  Clear();
  if (!ProjectA || !ProjectB) return 0;
  const std::vector<ClSample*>& a = ProjectA->Samples.GetVector();
  const std::vector<ClSample*>& b = ProjectB->Samples.GetVector();
  std::vector<bool> usedA(a.size(), false), usedB(b.size(), false);
  std::vector<std::string> namesB(b.size());
  for (size_t j = 0; j < b.size(); ++j) namesB[j] = b[j]->GetFileName();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i]->IsDisabled()) continue;
    const std::string name = a[i]->GetFileName();
    // The search does not skip B samples already used. Two A samples named "x" both pair with B's
    // first "x", while a second "x" in B ends up one-sided.
    for (size_t j = 0; j < b.size(); ++j)
      if (!b[j]->IsDisabled() && namesB[j] == name) {
        Add(new St_SampleCompare(a[i], b[j], &Settings));
        usedA[i] = usedB[j] = true;
        break;
      }
  }
  for (size_t i = 0; i < a.size(); ++i)
    if (!usedA[i]) Add(new St_SampleCompare(a[i], nullptr, &Settings));
  for (size_t j = 0; j < b.size(); ++j)
    if (!usedB[j]) Add(new St_SampleCompare(nullptr, b[j], &Settings));
  return GetCount();
}

void ClProjectCompare::BuildAllPeakPairs() {
  // There is no guard here as in RefreshDifferences: an exception leaves the later pairs unbuilt.
  for (St_SampleCompare* pair : GetVector()) pair->BuildPeakPairs();
}

bool ClProjectCompare::RefreshDifferences() {
  bool ok = true;
  for (St_SampleCompare* pair : GetVector()) {
    try {
      pair->RefreshDifferences();
    } catch (...) {
      ok = false;
    }
  }
  return ok;
}
