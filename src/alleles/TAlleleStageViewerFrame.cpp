// TAlleleStageViewerFrame.cpp: default items, chart navigation and the chart list of the
// allele-stage viewers.
#include "alleles/TAlleleStageViewerFrame.h"

#include <QScrollArea>
#include <algorithm>

#include "alleles/TAlleleChartFrame.h"
#include "charts/ClTableChartController.h"
#include "charts/TQcPlotFrame.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"

// Shows allele charts with the first sample's ladder ahead of the sample asked for. ShowChartOf
// lets ShouldOpenChart decide: either the open charts are replaced by GetDefaultItems plus the
// item, or the item's existing chart is brought into view.
TAlleleStageViewerFrame::TAlleleStageViewerFrame(QWidget* owner, ClSampleArray* samples)
    : TSampleViewerFrame(owner, kDataKind, samples) {
  QcPlot->SetXScale(0.1);
  QcPlot->SetStartMarker(false);
}

ClChartController* TAlleleStageViewerFrame::CreateController() { return new ClTableChartController; }

void TAlleleStageViewerFrame::GetDefaultItems(std::vector<void*>& items) {
  items.clear();
  // With no samples the list stays empty, which also guards the front() below.
  if (!m_Samples || m_Samples->GetCount() == 0) return;
  ClSample* ladder = m_Samples->GetVector().front()->LadderSample;
  if (ladder && !ladder->IsDisabled()) items.push_back(ladder);
}

void TAlleleStageViewerFrame::OpenDefaultCharts(std::vector<void*>& items) { OpenDefaultsAndFirstSample(items); }

bool TAlleleStageViewerFrame::ShouldOpenChart(int mode) {
  if (mode == 1) return true;
  // Modes other than 0 and 1 always end here as false and so keep the open charts.
  return mode == 0 && !FragConfig.BrowseReportInMultipleChart;
}

TParentChartFrame* TAlleleStageViewerFrame::ShowChartOf(void* item, int mode) {
  __RunCursorSetup cursor;
  if (!ShouldOpenChart(mode)) {
    if (TParentChartFrame* found = FindChartOf(item)) {
      ScrollBox->ensureWidgetVisible(found, 0, 0);
      if (m_Controller) m_Controller->ActivateChartOf(item);
      return found;
    }
    return OpenChart(item, true);
  }
  std::vector<void*> items;
  GetDefaultItems(items);
  // The item may be the ladder itself; the search keeps it from being listed twice.
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  ShowItems(items);
  // The item goes last in the list, hence the last chart; null if none opened.
  return GetChartCount() > 0 ? GetChartAt(GetChartCount() - 1) : nullptr;
}

std::vector<TAlleleChartFrame*> TAlleleStageViewerFrame::AlleleCharts() const {
  std::vector<TAlleleChartFrame*> result;
  for (TParentChartFrame* chart : m_Charts)
    if (auto* allele = dynamic_cast<TAlleleChartFrame*>(chart)) result.push_back(allele);
  return result;
}
