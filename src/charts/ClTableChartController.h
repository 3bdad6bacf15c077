// ClTableChartController.h: the chart controller of the allele viewers, whose charts carry a
// peak table under the plot: adds the chart/table display mode and the auto-Y-by-allele flag.
#pragma once

#include "charts/ClChartController.h"

class ClTableChart;

// Every operation walks the charts in order and skips those that are not table charts.
class ClTableChartController : public ClChartController {
 public:
  ClTableChartController() = default;

  // The base registration, then a table chart gets the current display mode.
  int AddChart(TParentChartFrame* chart) override;

  int GetDisplayMode() const { return m_DisplayMode; }
  bool IsAutoYByAllele() const { return m_AutoYByAllele; }
  // 0, 1, 2, 0 ...
  void NextDisplayMode();
  void ApplyDisplayMode();
  // Every other table chart's plot takes the height of this one's (after its splitter moved).
  void MatchChartHeights(TParentChartFrame* chart);
  void ApplyPeakTableColumnsToOthers(TParentChartFrame* chart);
  void SetAutoYByAlleleFlag(bool on);
  // The charts' own auto-Y flags; the controller's stays as it is.
  void SetChartsAutoY(bool on);
  void SetAutoYByAllele(bool on);

 private:
  static ClTableChart* TableOf(TParentChartFrame* chart);

  int m_DisplayMode = 0;
  bool m_AutoYByAllele = false;
};
