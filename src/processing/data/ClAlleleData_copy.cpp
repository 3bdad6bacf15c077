// ClAlleleData_copy.cpp: handing the sized traces over to the allele-called stage.
#include "processing/data/ClAlleleData.h"

void ClAlleleData::CopyFromSizeData(const ClSizeData& source) {
  Clear();
  // The size-peak table is an owning list: assigning it copies every peak.
  static_cast<ClSizeData&>(*this) = source;
}

void ClAlleleData::TakeFromSizeData(ClSizeData& source) {
  ClMatrix<float> traces;
  traces.Swap(*source.Data.GetMatrix());
  CopyFromSizeData(source);
  Data.GetMatrix()->Swap(traces);
}
