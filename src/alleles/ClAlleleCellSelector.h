// ClAlleleCellSelector.h: what an allele chart asks of the active report frame when a peak of
// its sample is picked: jump to that sample's cell. The allele report implements it.
#pragma once

class ClSample;
struct St_AllelePeak;
struct St_PeakSite;

class ClAlleleCellSelector {
 public:
  // peak may be null: the sample's row alone.
  virtual void SelectCellOf(ClSample* sample, St_AllelePeak* peak) = 0;
  // A size site marked in the sample's chart: the report's cell of that bin or site; nothing
  // in a report without site columns.
  virtual void SelectBinSiteCell(ClSample* /*sample*/, St_PeakSite* /*site*/) {}

 protected:
  ~ClAlleleCellSelector() = default;
};
