// TPrjCompareChartViewFrame.h: the comparison window's chart view: the allele charts of the
// selected sample pair, titled by side, read-only.
#pragma once

#include <string>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "compare/headless/ClComparePairView.h"

class ClSample;
class ClSampleArray;
struct St_AllelePeak;

// One chart of the view: an allele chart, bins, labels and peak list as the allele page draws
// them, that never edits and keeps its side title through the frame's own title refreshes.
class TPrjCompareChartFrame : public TAlleleChartFrame {
  Q_OBJECT
 public:
  explicit TPrjCompareChartFrame(QWidget* owner);
  void RefreshView() override;
  // Empty text: the allele page's title again.
  void SetSideTitle(const std::string& text, uint32_t colour);
  const std::string& SideTitle() const { return m_SideTitle; }

 private:
  void ApplySideTitle();
  std::string m_SideTitle;
  uint32_t m_SideColour = 0;
};

// The allele viewer on project A's samples, showing at most the two charts of one sample pair:
// no chart opens by default, the tool bar keeps only what views the charts, the QC plot stays
// hidden and nothing offers editing, so neither project can change here.
class TPrjCompareChartViewFrame : public TAlleleViewerFrame, public ClComparePairView {
  Q_OBJECT
 public:
  TPrjCompareChartViewFrame(QWidget* owner, ClSampleArray* samples);

  // ---- Overrides
  TParentChartFrame* CreateChartFrame() override;
  void GetDefaultItems(std::vector<void*>& items) override;
  // Also forgets the shown comparison and sample pair.
  void CloseAllCharts() override;
  // The allele tool bar without the marker box, the recall, the peak-table save, the
  // calibration and the all-colour browser; the panel editor disabled.
  TSampleToolBarFrame* CreateToolBar() override;
  // Always hidden, whatever is asked.
  void ShowQcPlot(bool show) override;
  using TAlleleViewerFrame::GetDefaultItems;

  // ---- The comparison window's calls
  void ShowSamplePair(ClProjectCompare* compare, St_SampleCompare* pair) override;
  void SelectPeakPair(St_PeakCompare* pair) override;
  void ClosePairCharts() override { CloseAllCharts(); }

  TPrjCompareChartFrame* ChartAt(int index) const;
  TPrjCompareChartFrame* ChartOfSample(ClSample* sample) const;
  // True when any chart could open an edit pop-up or edit from a key or a click.
  bool HasEditMenu() const;
  St_SampleCompare* ShownSamplePair() const { return m_SamplePair; }

 private:
  ClProjectCompare* m_Compare = nullptr;
  St_SampleCompare* m_SamplePair = nullptr;
  ClSample* m_ShownA = nullptr;
  ClSample* m_ShownB = nullptr;
};
