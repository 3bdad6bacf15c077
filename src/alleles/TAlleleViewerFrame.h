// TAlleleViewerFrame.h: the page of the "Allele Call" step: a stack of allele charts (the
// ladder first) under the allele tool bar, the allele report docked beside them, and the
// navigation the report asks for: a marker, a size, a peak or a bin site shown in the charts.
#pragma once

#include <functional>

#include "alleles/headless/ClAlleleReportViewer.h"
#include "alleles/TAlleleStageViewerFrame.h"
#include "core/AppMsgManager.h"

class ClLocus;
class TAlleleChartFrame;
class TAlleleToolBarFrame;
struct St_AllelePeak;
struct St_PeakSite;

// Key messages for the active allele chart: (chart, message, handled). By default the chart's
// own key editing.
using TAlleleChartMessageFunc = std::function<void(TAlleleChartFrame* chart, AppMessage& message, bool& handled)>;

// The allele-stage viewer of the main window, whose charts' edits reach the report. It is
// registered with the application message dispatcher for its whole life.
class QLabel;

class TAlleleViewerFrame : public TAlleleStageViewerFrame, public ClAlleleReportViewer {
  Q_OBJECT

 public:
  explicit TAlleleViewerFrame(QWidget* owner, ClSampleArray* samples);
  ~TAlleleViewerFrame() override;

  // ---- Overrides, in the bases' slot order
  // An allele chart whose edits reach AlleleEditedCallback.
  TParentChartFrame* CreateChartFrame() override;
  TParentChartFrame* OpenChart(void* item, bool relayout) override;
  void ReloadCharts(bool undoZoom) override;
  void UpdateToolBarChecks() override;
  // Rebuilds the peak table of the chart showing the item; false when none does.
  bool RefreshChartOf(void* item) override;
  TSampleToolBarFrame* CreateToolBar() override;
  // The base's, then the navigator hears that the chart set was rebuilt.
  void RefreshSamples() override;
  using TSampleViewerFrame::OpenChart;
  using TSampleViewerFrame::RefreshChartOf;

  // ---- What the allele report asks of the page
  ClLocus* GetCurrentMarker() override;
  void ShowMarker(ClLocus* marker, bool onlyItsDye) override;
  void ClearPeakSelections() override;

  // ---- Navigation
  // Every chart's X range = size - 30 .. size + 30 bp.
  void ZoomAroundSize(float size);
  // Shows the sample's chart (ShowChartOf with mode), its marker, and selects the peak (null:
  // none); false without a sample or a chart.
  bool LocateAllelePeak(ClSample* sample, St_AllelePeak* peak, int mode, bool onlyItsDye) override;
  void LocatePeakSite(ClSample* sample, St_PeakSite* site, int mode) override;
  void ShowSampleChart(ClSample* sample, int mode) override;
  bool EditAllelePeak(ClSample* sample, St_AllelePeak* peak) override;

  // ---- Handlers
  void OnAppMessage(AppMessage& message, bool& handled);
  static void AlleleEditedCallback(void* context, TAlleleChartFrame* chart, int action, St_AllelePeak** peaks,
                                   int count);

  TAlleleToolBarFrame* GetAlleleToolBar() const;
  void SetChartMessageHandler(TAlleleChartMessageFunc handler) { m_ChartMessage = std::move(handler); }
  // The line above the charts that tells when the current project's panel was never adjusted
  // to a ladder of the project; hidden otherwise. Set on every RefreshSamples.
  QLabel* lblPanelNote = nullptr;
  void UpdatePanelNote();

 private:
  void SetXRangeAll(float min, float max);

  TAlleleChartMessageFunc m_ChartMessage;
};
