// TPrjCompareChartViewFrame.h: the comparison window's chart view: the allele-stage charts of
// the selected sample pair, titled by side, read-only.
#pragma once

#include <string>

#include "charts/TChartContainFrame.h"
#include "charts/TSampleChartFrame.h"
#include "compare/headless/ClComparePairView.h"

class ClSample;
class ClSampleArray;
struct St_AllelePeak;

// One chart of the view: a sample chart of the allele stage whose title names its side and
// project, kept through the frame's own title refreshes.
class TPrjCompareChartFrame : public TSampleChartFrame {
  Q_OBJECT
 public:
  explicit TPrjCompareChartFrame(QWidget* owner) : TSampleChartFrame(owner, 2) {}
  void RefreshView() override;
  // Empty text: the plain file name again.
  void SetSideTitle(const std::string& text, uint32_t colour);
  const std::string& SideTitle() const { return m_SideTitle; }
  // The peak last located in this chart (null: none).
  const St_AllelePeak* LocatedPeak = nullptr;

 private:
  void ApplySideTitle();
  std::string m_SideTitle;
  uint32_t m_SideColour = 0;
};

// Stacks at most two charts on the container: no chart opens by default and nothing offers
// editing, so neither project can change here. The allele viewer's charts (bins, labels, peak
// selection) take this place once they exist; until then the located peak's marker is shown by
// zooming the shared X range onto it.
class TPrjCompareChartViewFrame : public TChartContainFrame, public ClComparePairView {
  Q_OBJECT
 public:
  explicit TPrjCompareChartViewFrame(QWidget* owner = nullptr);

  // ---- Overrides
  TParentChartFrame* CreateChartFrame() override;
  void GetDefaultItems(std::vector<void*>& items) override;
  void CloseAllCharts() override;

  // ---- The comparison window's calls
  void ShowSamplePair(ClProjectCompare* compare, St_SampleCompare* pair) override;
  void SelectPeakPair(St_PeakCompare* pair) override;
  void ClosePairCharts() override { CloseAllCharts(); }

  TPrjCompareChartFrame* ChartAt(int index) const;
  // Always false: the view has no edit menu.
  bool HasEditMenu() const { return false; }
  // The dye the last located pair showed (-1: none).
  int ShownDye() const { return m_ShownDye; }

 private:
  void LocatePeak(ClSample* sample, St_AllelePeak* peak);

  ClProjectCompare* m_Compare = nullptr;
  St_SampleCompare* m_SamplePair = nullptr;
  ClSample* m_ShownA = nullptr;
  ClSample* m_ShownB = nullptr;
  int m_ShownDye = -1;
};
