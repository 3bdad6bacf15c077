// TMergeViewerFrame.cpp: the merge viewer's charts, default items, key routing and marker zoom.
#include "compare/TMergeViewerFrame.h"

#include <QScrollArea>
#include <algorithm>

#include "alleles/TAlleleChartFrame.h"
#include "charts/ClTableChartController.h"
#include "charts/TQcPlotFrame.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClLocus.h"

namespace {

auto* const kMessageHandler = &AppMsgManager::Method<TMergeViewerFrame, &TMergeViewerFrame::OnAppMessage>;

// The merge shows calls only: an edit in a chart tells nobody.
void IgnoreEdit(void*, TAlleleChartFrame*, int, St_AllelePeak**, int) {}

}  // namespace

TMergeViewerFrame::TMergeViewerFrame(QWidget* owner, ClSampleArray* samples)
    : TSampleViewerFrame(owner, kDataKind, samples) {
  setObjectName("MergeViewerFrame");
  QcPlot->SetXScale(0.1);
  QcPlot->SetStartMarker(false);
  AppMsgManager::Register(this, kMessageHandler, this);
}

TMergeViewerFrame::~TMergeViewerFrame() { AppMsgManager::Unregister(this, kMessageHandler, this); }

TParentChartFrame* TMergeViewerFrame::CreateChartFrame() {
  auto* chart = new TAlleleChartFrame(this);
  chart->SetOnAlleleEdited(&IgnoreEdit, nullptr);
  chart->SetAutoY(true);
  return chart;
}

ClChartController* TMergeViewerFrame::CreateController() { return new ClTableChartController; }

void TMergeViewerFrame::GetDefaultItems(std::vector<void*>& items) {
  items.clear();
  if (!m_Samples || m_Samples->GetCount() == 0) return;
  ClSample* ladder = m_Samples->GetVector().front()->LadderSample;
  if (ladder && !ladder->IsDisabled()) items.push_back(ladder);
}

void TMergeViewerFrame::OpenDefaultCharts(std::vector<void*>& items) { OpenDefaultsAndFirstSample(items); }

void TMergeViewerFrame::ReloadCharts(bool undoZoom) {
  TSampleViewerFrame::ReloadCharts(undoZoom);
  UpdateToolBarChecks();
}

bool TMergeViewerFrame::ShouldOpenChart(int mode) {
  if (mode == 1) return true;
  return mode == 0 && !FragConfig.BrowseReportInMultipleChart;
}

void TMergeViewerFrame::RefreshSamples() {
  TSampleViewerFrame::RefreshSamples();
  if (m_Notifier) m_Notifier(m_NotifierContext, this, nullptr, kChartsReloaded);
}

TParentChartFrame* TMergeViewerFrame::ShowChartOf(void* item, int mode) {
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
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  ShowItems(items);
  return GetChartCount() > 0 ? GetChartAt(GetChartCount() - 1) : nullptr;
}

void TMergeViewerFrame::ShowMarker(ClLocus* marker, bool showDye) {
  if (m_Controller) {
    if (!marker) {
      m_Controller->UndoZoomAll(nullptr);
    } else {
      if (showDye) ShowDye(marker->DyeIndex, 1);
      m_Controller->SetXRange(marker->LowerBoundary - kMarkerMargin, marker->UpperBoundary + kMarkerMargin, nullptr);
    }
  }
  for (TAlleleChartFrame* chart : AlleleCharts()) chart->SetCurrentMarker(marker);
}

void TMergeViewerFrame::OnAppMessage(AppMessage& message, bool& handled) {
  const auto* target = static_cast<const QWidget*>(message.target);
  if (!target || !ScrollBox || (target != ScrollBox && !ScrollBox->isAncestorOf(target))) return;
  if (!m_Controller) return;
  if (auto* chart = dynamic_cast<TAlleleChartFrame*>(m_Controller->GetRelativeChart(0, true)))
    chart->HandleKeyMessage(message, handled);
}

std::vector<TAlleleChartFrame*> TMergeViewerFrame::AlleleCharts() const {
  std::vector<TAlleleChartFrame*> result;
  for (TParentChartFrame* chart : m_Charts)
    if (auto* allele = dynamic_cast<TAlleleChartFrame*>(chart)) result.push_back(allele);
  return result;
}
