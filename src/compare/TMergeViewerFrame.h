// TMergeViewerFrame.h: the middle pane of the merge window: allele charts of the merged samples,
// each on its own project's panel, zoomed together to a marker of the merged panel.
#pragma once

#include "alleles/TAlleleStageViewerFrame.h"
#include "core/AppMsgManager.h"

class ClLocus;
class TAlleleChartFrame;

// The allele-stage viewer on the merge's sample array; its charts edit nothing that anyone
// hears of. Registered with the application message dispatcher for its life.
class TMergeViewerFrame : public TAlleleStageViewerFrame {
  Q_OBJECT

 public:
  static constexpr float kMarkerMargin = 5.0f;

  TMergeViewerFrame(QWidget* owner, ClSampleArray* samples);
  ~TMergeViewerFrame() override;

  // ---- Overrides, in slot order
  // An allele chart with automatic Y scaling.
  TParentChartFrame* CreateChartFrame() override;
  void ReloadCharts(bool undoZoom) override;
  // The base's, then the chart notifier hears of it with no item (event 2).
  void RefreshSamples() override;

  // Every chart's X range = the marker's bounds +- 5 bp (null: the zoom undone), and every
  // allele chart takes it as its current marker; showDye shows the marker's dye alone.
  void ShowMarker(ClLocus* marker, bool showDye);
  // A key for the viewer goes to the current allele chart's key handler.
  void OnAppMessage(AppMessage& message, bool& handled);
};
