// ClTableChartController.cpp: display mode, plot heights and auto-Y by allele of table charts.
#include "charts/ClTableChartController.h"

#include "charts/ClTableChart.h"
#include "charts/TParentChartFrame.h"

// Extends the shared controller to charts that also carry a peak table, found by a dynamic cast;
// other charts in the list are passed over. Display mode and the by-allele flag are kept here and
// pushed to the charts, while plot heights are copied from one chart to the rest.
ClTableChart* ClTableChartController::TableOf(TParentChartFrame* chart) { return dynamic_cast<ClTableChart*>(chart); }

int ClTableChartController::AddChart(TParentChartFrame* chart) {
  // The base registers and sets up the chart first; it then takes the current display mode.
  const int count = ClChartController::AddChart(chart);
  if (ClTableChart* table = TableOf(chart)) table->SetViewMode(m_DisplayMode);
  return count;
}

void ClTableChartController::NextDisplayMode() {
  // Cycles 0, 1, 2 and back to 0.
  m_DisplayMode = (m_DisplayMode + 1) % 3;
  ApplyDisplayMode();
}

void ClTableChartController::ApplyDisplayMode() {
  for (const TChartObject& c : m_Charts)
    if (ClTableChart* table = TableOf(c.Chart)) table->SetViewMode(m_DisplayMode);
}

void ClTableChartController::MatchChartHeights(TParentChartFrame* chart) {
  ClTableChart* source = TableOf(chart);
  if (!source) return;
  const int height = source->GetPlotHeight();
  for (const TChartObject& c : m_Charts)
    if (c.Chart != chart)
      if (ClTableChart* table = TableOf(c.Chart)) table->SetPlotHeight(height);
}

void ClTableChartController::ApplyPeakTableColumnsToOthers(TParentChartFrame* chart) {
  for (const TChartObject& c : m_Charts)
    if (c.Chart != chart)
      if (ClTableChart* table = TableOf(c.Chart)) table->ApplyPeakTableColumns();
}

void ClTableChartController::SetAutoYByAlleleFlag(bool on) {
  m_AutoYByAllele = on;
  for (const TChartObject& c : m_Charts)
    if (ClTableChart* table = TableOf(c.Chart)) table->SetAutoYByAlleleFlag(on);
}

void ClTableChartController::SetChartsAutoY(bool on) {
  for (const TChartObject& c : m_Charts)
    if (TableOf(c.Chart)) c.Chart->SetAutoY(on);
}

void ClTableChartController::SetAutoYByAllele(bool on) {
  SetAutoYByAlleleFlag(on);
  SetChartsAutoY(false);
  // Re-sends the shared range so that the charts re-scale Y with the flag already set and plain
  // auto-Y off.
  SetXRange(m_XMin, m_XMax, nullptr);
}
