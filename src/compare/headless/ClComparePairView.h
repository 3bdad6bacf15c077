// ClComparePairView.h: what the comparison window needs of its chart view: the charts of one
// sample pair and the located peaks of one peak pair.
#pragma once

class ClProjectCompare;
struct St_PeakCompare;
struct St_SampleCompare;

class ClComparePairView {
 public:
  virtual ~ClComparePairView() = default;
  // The charts become sample A's (when present) then sample B's; nothing when the same pair
  // with the same samples is shown already.
  virtual void ShowSamplePair(ClProjectCompare* compare, St_SampleCompare* pair) = 0;
  // Shows the pair's dye and each present peak in its side's chart; opens no chart.
  virtual void SelectPeakPair(St_PeakCompare* pair) = 0;
  // Every chart closed and the shown pair forgotten.
  virtual void ClosePairCharts() = 0;
};
