// TMergeViewerFrame.h: the middle pane of the merge window: allele charts of the merged samples,
// each on its own project's panel, zoomed together to a marker of the merged panel.
#pragma once

#include "charts/TSampleViewerFrame.h"
#include "core/AppMsgManager.h"

class ClLocus;
class TAlleleChartFrame;

// A sample viewer of the allele-called stage on the merge's sample array; its charts edit
// nothing that anyone hears of. Registered with the application message dispatcher for its life.
class TMergeViewerFrame : public TSampleViewerFrame {
  Q_OBJECT

 public:
  static constexpr int kDataKind = 2;
  static constexpr float kMarkerMargin = 5.0f;

  TMergeViewerFrame(QWidget* owner, ClSampleArray* samples);
  ~TMergeViewerFrame() override;

  // ---- Overrides, in slot order
  // An allele chart with automatic Y scaling.
  TParentChartFrame* CreateChartFrame() override;
  ClChartController* CreateController() override;
  // The first merged sample's ladder when there is one and it is not disabled.
  void GetDefaultItems(std::vector<void*>& items) override;
  // Every chart closed; the default items, then the first merged sample whose chart opens.
  void OpenDefaultCharts(std::vector<void*>& items) override;
  void ReloadCharts(bool undoZoom) override;
  // Mode 1 always; mode 0 unless reports browse into several charts.
  bool ShouldOpenChart(int mode) override;
  // The base's, then the chart notifier hears of it with no item (event 2).
  void RefreshSamples() override;
  TParentChartFrame* ShowChartOf(void* item, int mode) override;
  using TSampleViewerFrame::GetDefaultItems;
  using TSampleViewerFrame::OpenDefaultCharts;

  // Every chart's X range = the marker's bounds +- 5 bp (null: the zoom undone), and every
  // allele chart takes it as its current marker; showDye shows the marker's dye alone.
  void ShowMarker(ClLocus* marker, bool showDye);
  // A key for the viewer goes to the current allele chart's key handler.
  void OnAppMessage(AppMessage& message, bool& handled);

  std::vector<TAlleleChartFrame*> AlleleCharts() const;
};
