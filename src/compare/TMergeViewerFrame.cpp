// TMergeViewerFrame.cpp: the merge viewer's charts, default items, key routing and marker zoom.
#include "compare/TMergeViewerFrame.h"

#include <QScrollArea>

#include "alleles/TAlleleChartFrame.h"
#include "charts/ClTableChartController.h"
#include "panels/ClLocus.h"

namespace {

// Register and Unregister share this constant, so both name the same handler.
auto* const kMessageHandler = &AppMsgManager::Method<TMergeViewerFrame, &TMergeViewerFrame::OnAppMessage>;

// The merge shows calls only: an edit in a chart tells nobody.
void IgnoreEdit(void*, TAlleleChartFrame*, int, St_AllelePeak**, int) {}

}  // namespace

TMergeViewerFrame::TMergeViewerFrame(QWidget* owner, ClSampleArray* samples)
    : TAlleleStageViewerFrame(owner, samples) {
  setObjectName("MergeViewerFrame");
  AppMsgManager::Register(this, kMessageHandler, this);
}

// Must happen before the object goes, or the dispatcher would keep a handler on a destroyed frame.
TMergeViewerFrame::~TMergeViewerFrame() { AppMsgManager::Unregister(this, kMessageHandler, this); }

TParentChartFrame* TMergeViewerFrame::CreateChartFrame() {
  auto* chart = new TAlleleChartFrame(this);
  chart->SetOnAlleleEdited(&IgnoreEdit, nullptr);
  chart->SetAutoY(true);
  return chart;
}

void TMergeViewerFrame::ReloadCharts(bool undoZoom) {
  // The qualified call goes straight to TSampleViewerFrame, past any version in the class between.
  TSampleViewerFrame::ReloadCharts(undoZoom);
  UpdateToolBarChecks();
}

void TMergeViewerFrame::RefreshSamples() {
  TSampleViewerFrame::RefreshSamples();
  // Sent after the refresh, so the listener finds the new charts.
  if (m_Notifier) m_Notifier(m_NotifierContext, this, nullptr, kChartsReloaded);
}

void TMergeViewerFrame::ShowMarker(ClLocus* marker, bool showDye) {
  if (m_Controller) {
    if (!marker) {
      m_Controller->UndoZoomAll(nullptr);
    } else {
      if (showDye) ShowDye(marker->DyeIndex, 1);
      // A marker from 100 to 150 is shown from 95 to 155.
      m_Controller->SetXRange(marker->LowerBoundary - kMarkerMargin, marker->UpperBoundary + kMarkerMargin, nullptr);
    }
  }
  // Runs without a controller too, and a null marker is passed on so the charts drop their current
  // one.
  for (TAlleleChartFrame* chart : AlleleCharts()) chart->SetCurrentMarker(marker);
}

void TMergeViewerFrame::OnAppMessage(AppMessage& message, bool& handled) {
  const auto* target = static_cast<const QWidget*>(message.target);
  // Messages aimed outside the chart area are left alone, with handled unchanged, so other panes
  // still get their keys.
  if (!target || !ScrollBox || (target != ScrollBox && !ScrollBox->isAncestorOf(target))) return;
  if (!m_Controller) return;
  if (auto* chart = dynamic_cast<TAlleleChartFrame*>(m_Controller->GetRelativeChart(0, true)))
    chart->HandleKeyMessage(message, handled);
}
