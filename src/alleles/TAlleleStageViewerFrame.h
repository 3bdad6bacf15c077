// TAlleleStageViewerFrame.h: what every viewer of allele-called samples shares: allele charts
// under a table chart controller, the ladder first, and reports browsing into the charts.
#pragma once

#include <vector>

#include "charts/TSampleViewerFrame.h"

class TAlleleChartFrame;

// A sample viewer of the allele-called stage (data kind 2): X in base pairs, no start marker on
// the QC plot. Each subclass makes its own allele chart frames.
class TAlleleStageViewerFrame : public TSampleViewerFrame {
  Q_OBJECT

 public:
  static constexpr int kDataKind = 2;

  TAlleleStageViewerFrame(QWidget* owner, ClSampleArray* samples);

  // ---- Overrides, in the bases' slot order
  ClChartController* CreateController() override;
  // The first sample's ladder when it is linked and not disabled.
  void GetDefaultItems(std::vector<void*>& items) override;
  // All charts closed; the default items, then the first sample whose chart opens.
  void OpenDefaultCharts(std::vector<void*>& items) override;
  // Mode 1 always; mode 0 unless reports browse into several charts.
  bool ShouldOpenChart(int mode) override;
  // When ShouldOpenChart: the open charts become the default items plus this one, the last
  // chart coming back. Otherwise its chart is scrolled to and activated, or opened when there
  // is none.
  TParentChartFrame* ShowChartOf(void* item, int mode) override;
  using TSampleViewerFrame::GetDefaultItems;
  using TSampleViewerFrame::OpenDefaultCharts;

  std::vector<TAlleleChartFrame*> AlleleCharts() const;
};
