// TAlleleViewerFrame.cpp: the allele page's charts, default items, key routing, edit
// notices for the report, and the marker, size, peak and site navigation.
#include "alleles/TAlleleViewerFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <QScrollArea>
#include <cstring>

#include "alleles/ClAlleleCellSelector.h"
#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleToolBarFrame.h"
#include "charts/ClTableChartController.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "panels/St_PeakSite.h"
#include "ui/qt/qt_convert.h"

namespace {

// Widens the range ShowMarker sets on both sides: a marker from 100 to 150 is shown as 95 to 155.
constexpr float kMarkerMargin = 5.0f;
constexpr float kSizeMargin = 30.0f;

// One constant serves Register and Unregister, so the destructor removes exactly the handler the
// constructor added.
auto* const kMessageHandler = &AppMsgManager::Method<TAlleleViewerFrame, &TAlleleViewerFrame::OnAppMessage>;

}  // namespace

TAlleleViewerFrame::TAlleleViewerFrame(QWidget* owner, ClSampleArray* samples)
    : TAlleleStageViewerFrame(owner, samples) {
  setObjectName("AlleleViewerFrame");
  // The default route for keys; SetChartMessageHandler replaces it. OnAppMessage tests the
  // function first, so an empty one turns the routing off instead of throwing.
  m_ChartMessage = [](TAlleleChartFrame* chart, AppMessage& message, bool& handled) {
    chart->HandleKeyMessage(message, handled);
  };
  AppMsgManager::Register(this, kMessageHandler, this);
  lblPanelNote = new QLabel(this);
  lblPanelNote->setObjectName("lblPanelNote");
  lblPanelNote->setStyleSheet("QLabel { color: #b00000; padding: 2px 4px; }");
  lblPanelNote->hide();
  // Index 0 puts the note above everything else in the frame's layout.
  FrameLayout()->insertWidget(0, lblPanelNote);
}

// No project and an empty note both hide the label. RefreshSamples and ReloadCharts call this,
// because either can follow a change of project or panel.
void TAlleleViewerFrame::UpdatePanelNote() {
  const std::string note = gCurrentProject ? gCurrentProject->UnadjustedPanelNote() : std::string();
  lblPanelNote->setText(ui::toQString(note));
  lblPanelNote->setVisible(!note.empty());
}

// Without this the dispatcher would go on calling a deleted page.
TAlleleViewerFrame::~TAlleleViewerFrame() { AppMsgManager::Unregister(this, kMessageHandler, this); }

TParentChartFrame* TAlleleViewerFrame::CreateChartFrame() {
  auto* chart = new TAlleleChartFrame(this);
  // The page travels as the callback's context, which is how the static AlleleEditedCallback finds
  // its way back to it.
  chart->SetOnAlleleEdited(&TAlleleViewerFrame::AlleleEditedCallback, this);
  return chart;
}

TParentChartFrame* TAlleleViewerFrame::OpenChart(void* item, bool relayout) {
  if (auto* bar = GetAlleleToolBar()) bar->miIsAutoYByAllele->setChecked(FragConfig.IsAutoYByAllele);
  return TSampleViewerFrame::OpenChart(item, relayout);
}

void TAlleleViewerFrame::ReloadCharts(bool undoZoom) {
  TSampleViewerFrame::ReloadCharts(undoZoom);
  if (auto* bar = GetAlleleToolBar()) bar->UpdateToolBar();
  // A panel kept in the panel editor reloads the charts: the note follows the panel.
  UpdatePanelNote();
}

void TAlleleViewerFrame::UpdateToolBarChecks() {
  if (auto* bar = GetAlleleToolBar()) bar->miIsAutoYByAllele->setChecked(FragConfig.IsAutoYByAllele);
  TSampleViewerFrame::UpdateToolBarChecks();
}

// The cast covers two cases at once: no chart found for the item, and a chart of another type.
// Only the peak table is refilled; range, marker and selection are not touched here.
bool TAlleleViewerFrame::RefreshChartOf(void* item) {
  auto* chart = dynamic_cast<TAlleleChartFrame*>(FindChartOf(item));
  if (!chart) return false;
  chart->FillPeakTable();
  return true;
}

TSampleToolBarFrame* TAlleleViewerFrame::CreateToolBar() {
  return new TAlleleToolBarFrame(this, m_DataKind, m_Samples, m_Controller.get());
}

void TAlleleViewerFrame::RefreshSamples() {
  TSampleViewerFrame::RefreshSamples();
  UpdatePanelNote();
  // Sent last, so the receiver finds the base's refresh and the panel note already done.
  if (m_Notifier) m_Notifier(m_NotifierContext, this, nullptr, kChartsReloaded);
}

ClLocus* TAlleleViewerFrame::GetCurrentMarker() {
  auto* bar = GetAlleleToolBar();
  return bar ? bar->GetSelectedMarker() : nullptr;
}

void TAlleleViewerFrame::SetXRangeAll(float min, float max) {
  if (m_Controller) m_Controller->SetXRange(min, max, nullptr);
}

// A null marker undoes the zoom instead of setting a range. In both cases the peak selections of
// the allele charts are dropped, so a caller that wants a peak selected must select it afterwards.
void TAlleleViewerFrame::ShowMarker(ClLocus* marker, bool onlyItsDye) {
  if (!marker) {
    if (m_Controller) m_Controller->UndoZoomAll(nullptr);
  } else {
    if (onlyItsDye) ShowDye(marker->DyeIndex, 1);
    SetXRangeAll(marker->LowerBoundary - kMarkerMargin, marker->UpperBoundary + kMarkerMargin);
  }
  ClearPeakSelections();
  for (TAlleleChartFrame* chart : AlleleCharts()) chart->SetCurrentMarker(marker);
}

void TAlleleViewerFrame::ClearPeakSelections() {
  for (TAlleleChartFrame* chart : AlleleCharts()) chart->SelectPeak(nullptr);
}

void TAlleleViewerFrame::ZoomAroundSize(float size) { SetXRangeAll(size - kSizeMargin, size + kSizeMargin); }

// Works in a fixed order: bring up the chart, apply the marker, make the dye visible, set the
// range, select the peak. Later steps override what ShowMarker did.
bool TAlleleViewerFrame::LocateAllelePeak(ClSample* sample, St_AllelePeak* peak, int mode, bool onlyItsDye) {
  if (!sample) return false;
  auto* chart = dynamic_cast<TAlleleChartFrame*>(ShowChartOf(static_cast<void*>(sample), mode));
  if (!chart) return false;
  ClLocus* marker = nullptr;
  // The peak knows its marker by name only, so the panel is searched with an exact comparison. The
  // loop runs to the end: of two loci with the same name the last one is taken. With no match the
  // marker stays null and ShowMarker undoes the zoom.
  if (peak && gCurrentSettings)
    for (ClLocus* candidate : gCurrentSettings->Panel.Loci.GetVector())
      if (std::strcmp(candidate->MarkerTitle, peak->MarkerName) == 0) marker = candidate;
  ShowMarker(marker, true);
  if (peak) {
    bool shown[ClChartController::kDyeFlags] = {};
    GetDyeVisibility(shown, ClChartController::kDyeFlags);
    // The bounds are tested first, so the array is read only with a valid index.
    const bool hidden = peak->Dye < 0 || peak->Dye >= ClChartController::kDyeFlags || !shown[peak->Dye];
    if (onlyItsDye || hidden) ShowDye(peak->Dye, 1);
  }
  // Replaces the range ShowMarker has just set: a peak at 180 gives 150 to 210, whatever its
  // marker's width.
  if (FragConfig.AutoGotoSize) {
    if (peak) {
      ZoomAroundSize(peak->Size);
    } else {
      int32_t start = 0, end = 0;
      sample->GetDataRange(kDataKind, start, end);
      // The data range is counted in tenths of the axis unit: 500 to 4000 becomes 50 to 400.
      SetXRangeAll(start * 0.1f, end * 0.1f);
    }
  }
  // Must stay after ShowMarker, which clears the selection in every allele chart.
  chart->SelectPeak(peak);
  return true;
}

// Calls neither ShowMarker nor ShowDye. The X range moves only with AutoGotoSize on and a site
// given.
void TAlleleViewerFrame::LocatePeakSite(ClSample* sample, St_PeakSite* site, int mode) {
  auto* chart = dynamic_cast<TAlleleChartFrame*>(ShowChartOf(static_cast<void*>(sample), mode));
  if (!chart) return;
  chart->SelectSite(site);
  if (FragConfig.AutoGotoSize && site) ZoomAroundSize(float(site->GetSize()));
}

// Looks for an existing chart with FindChartOf and does not ask for one to be shown. True means
// that the edit command was run, not that the allele was changed.
bool TAlleleViewerFrame::EditAllelePeak(ClSample* sample, St_AllelePeak* peak) {
  auto* chart = dynamic_cast<TAlleleChartFrame*>(FindChartOf(static_cast<void*>(sample)));
  if (!chart || !peak) return false;
  // The edit command takes no peak as argument, so the selection has to be in place before it.
  chart->SelectPeak(peak);
  chart->mnEditAlleleClick();
  return true;
}

void TAlleleViewerFrame::ShowSampleChart(ClSample* sample, int mode) {
  if (sample) ShowChartOf(static_cast<void*>(sample), mode);
}

void TAlleleViewerFrame::OnAppMessage(AppMessage& message, bool& handled) {
  const QWidget* target = static_cast<const QWidget*>(message.target);
  // isAncestorOf is false for the widget itself, hence the separate comparison with ScrollBox.
  // Messages for widgets outside the chart area are left to others.
  if (!target || !ScrollBox || (target != ScrollBox && !ScrollBox->isAncestorOf(target))) return;
  // Keys typed in a chart's peak list belong to the list, not to the active chart.
  for (const QWidget* w = target; w && w != ScrollBox; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return;
  if (!m_Controller) return;
  auto* chart = dynamic_cast<TAlleleChartFrame*>(m_Controller->GetRelativeChart(0, true));
  if (chart && m_ChartMessage) m_ChartMessage(chart, message, handled);
}

void TAlleleViewerFrame::AlleleEditedCallback(void* context, TAlleleChartFrame* chart, int, St_AllelePeak** peaks,
                                              int count) {
  auto* page = static_cast<TAlleleViewerFrame*>(context);
  if (!page || !chart) return;
  auto* report = dynamic_cast<TAlleleReportFrame*>(page->m_Report);
  // A report that is absent or hidden is not refreshed by an edit.
  if (!report || !page->m_ReportWidget || page->m_ReportWidget->isHidden()) return;
  // The table is refreshed before the cell is chosen, so the selection is made in the new rows.
  report->RefreshTable(FragConfig.AutoSort, true);
  if (auto* selector = dynamic_cast<ClAlleleCellSelector*>(report))
    selector->SelectCellOf(static_cast<ClSample*>(chart->GetDataItem()), count > 0 && peaks ? peaks[0] : nullptr);
}

// Null while there is no tool bar or it is of another type, so callers have to test the result.
TAlleleToolBarFrame* TAlleleViewerFrame::GetAlleleToolBar() const {
  return dynamic_cast<TAlleleToolBarFrame*>(m_ToolBar.get());
}
