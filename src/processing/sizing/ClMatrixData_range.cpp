// ClMatrixData_range.cpp: the valid data range of a stage, from the standard dye's peaks.
#include "processing/data/ClMatrixData.h"
#include "processing/sizing/IntTrace.h"
#include "processing/sizing/ValidDataRange.h"

void ClMatrixData::DetectValidDataRange(int standardDye, const ClSizeStandard* /*standard*/) {
  // The size standard's size count was once meant for the estimate; nothing reads it.
  if (standardDye < 0 || standardDye >= Data.GetRowCount()) return;
  const int n = Data.GetColCount();
  StartScan = 0;
  EndScan = n;
  StartScan = FindValidDataStart(TruncatedRow(Data, standardDye));
}
