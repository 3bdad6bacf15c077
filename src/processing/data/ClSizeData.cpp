// ClSizeData.cpp - data test and clearing of the sized stage.
#include "processing/data/ClSizeData.h"

bool ClSizeData::HasData() const
{
  return Data.GetRowCount() > 0 && Data.GetColCount() > 0;
}

void ClSizeData::Clear()
{
  ClMatrixData::Clear();
  SizePeaks.Clear();
}
