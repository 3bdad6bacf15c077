// ClAlleleData.cpp - clearing of the allele-called stage.
#include "processing/data/ClAlleleData.h"

// Empties the allele-called stage, base stages first, and tells which analysis types count as
// fragment analysis.
void ClAlleleData::Clear()
{
  ClMatrixData::Clear();
  AllelePeaks.Clear();
  ShapeCheckedPeaks.Clear();
  ShownPeaks.clear();
  SizeStandardPeakMap.clear();
  MarkerPeaks.clear();
  MarkerPeaksKept.clear();
  ShapeCheckedMarkerPeaks.clear();
  // The array keeps one slot per filter; only the slots' per-marker lists go.
  for (auto& lists : FilteredPositions)
    lists.clear();
  Panel = nullptr;
}

bool IsFragmentAnalysisType(int analysisType)
{
  return analysisType == 0 || analysisType == 4 || analysisType == 6;
}
