// St_PCCellData.h: the object behind a cell of the comparison report: a marker-name cell holds
// its marker, an allele cell its sample pair and peak pair.
#pragma once

#include "compare/headless/St_SampleCompare.h"
#include "panels/ClLocus.h"

struct St_PCCellData {
  St_SampleCompare* SampleCompare = nullptr;
  St_PeakCompare* PeakCompare = nullptr;
  ClLocus* Locus = nullptr;

  // The marker's dye when there is a marker, else the pair's (-1 without either).
  int GetDye() const {
    if (Locus) return Locus->DyeIndex;
    return PeakCompare ? PeakCompare->GetDye() : -1;
  }
};
