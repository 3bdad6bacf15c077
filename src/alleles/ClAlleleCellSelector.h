// ClAlleleCellSelector.h: what an allele chart asks of the active report frame when a peak of
// its sample is picked: jump to that sample's cell. The allele report implements it.
#pragma once

class ClSample;
struct St_AllelePeak;

class ClAlleleCellSelector {
 public:
  // peak may be null: the sample's row alone.
  virtual void SelectCellOf(ClSample* sample, St_AllelePeak* peak) = 0;

 protected:
  ~ClAlleleCellSelector() = default;
};
