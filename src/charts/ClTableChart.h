// ClTableChart.h: what the table chart controller needs of a chart with a peak table under its
// plot (the allele chart); the controller recognises such charts by this interface.
#pragma once

class ClTableChart {
 public:
  // 0 chart only; other modes split the height between chart and table; negative keeps it.
  virtual void SetViewMode(int mode) = 0;
  virtual void SetAutoYByAlleleFlag(bool on) = 0;
  // Re-applies the shared peak-table column widths.
  virtual void ApplyPeakTableColumns() = 0;
  // Height of the plot control above the table, in pixels.
  virtual int GetPlotHeight() const = 0;
  virtual void SetPlotHeight(int height) = 0;

 protected:
  ~ClTableChart() = default;
};
