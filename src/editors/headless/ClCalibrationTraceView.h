// ClCalibrationTraceView.h: the calibration dialog's size chart and trace chart with their
// series, the current sample's trace and calibration peaks, axis fitting, the two-way
// synchronisation through the sizing line and the other-dye menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "editors/headless/calibration_drawing.h"
#include "ui/core/chart/chart.h"

class ClSample;
class ClSizeStandard;
struct St_DataProcOptions;

class ClCalibrationTraceView {
 public:
  // One item of the other-dye menu.
  struct St_DyeItem {
    std::string caption;
    int imageIndex = 0;
    int tag = 0;  // the dye
    bool checked = false;
  };
  // Item codes of the dye menu besides the dye items' positions.
  static constexpr int kSeparatorItem = -1;
  static constexpr int kShowAllItem = -2;
  static constexpr int kHideAllItem = -3;

  ClCalibrationTraceView();
  ClCalibrationTraceView(const ClCalibrationTraceView&) = delete;
  ClCalibrationTraceView& operator=(const ClCalibrationTraceView&) = delete;

  // One unchecked item and one hidden series per dye other than the standard dye, in dye order.
  void BuildDyeMenu(int dyeCount, int standardDye);
  // Makes the sample current and loads both charts: size standard bars, the raw or processed
  // trace, the peak marks, the zoom onto the sizing points and, when synchronised, the size axis.
  // options drive the processed trace; null uses the defaults.
  void SelectSample(ClSample* sample, const St_DataProcOptions* options);
  void ShowSizeStandardBar(const ClSizeStandard* standard);
  void AutoScaleSizeChart();
  void ShowPeakMarks();
  void ZoomToSizingPoints(const ClSample* sample);
  void AutoScaleY();
  // The line through the first and the last sizing point (size in bp = a x scan + b); false with
  // fewer than two points or both at one scan.
  bool SizingLine(double& a, double& b) const;
  void SyncSizeAxisFromTrace();
  void SyncTraceAxisFromSize();

  // Handlers of the charts and the tool bar.
  void ChartZoom();
  void ChartUndoZoom();
  void ChartSizeZoom();
  void ChartSizeUndoZoom();
  void btSynchronizeClick(bool down);
  void btnPreprocessedClick(bool down, const St_DataProcOptions* options);
  // 0 "Auto Fit Y by Matched Peaks", 1 "Auto Fit Y by Max Data".
  void SetYFitMode(uint8_t byAllData);
  // The top margin of the trace chart: min(50, 3000 / width) percent, for widths from 10.
  void ChartResize();
  // A dye item (its position), kShowAllItem, kHideAllItem or kSeparatorItem.
  void OnColorClick(int item);
  // Checks only the dye after the first checked one (the first when none), in a circle.
  void tbOtherColorsClick();
  void ShowOtherDyes();
  // "X/Y" of a chart pixel, no decimals.
  std::string PositionText(int x, int y) const;
  // The trace row of the current sample's standard dye.
  int StandardRow() const;
  // The drawing's view of the current state.
  St_CalibrationDrawing DrawingState() const;

  ui::Chart ChartSize;
  ui::Chart Chart;
  ui::ChartSeries* srsSample = nullptr;
  ui::ChartSeries* srsPeaks = nullptr;
  ui::ChartSeries* srsSelected = nullptr;
  ui::ChartSeries* seriesSizeBar = nullptr;
  ui::ChartSeries* seriesIDPeak = nullptr;
  std::vector<St_DyeItem> DyeItems;
  std::vector<ui::ChartSeries*> DyeSeries;

  ClSample* Current = nullptr;
  ClMatrix<float> TraceData;
  int ValidStart = 0;
  int ValidEnd = 0;
  std::vector<int> CalibrationPeaks;
  std::vector<float> FixedSizes;
  int ClickedScan = -1;
  int SelectedPeakScan = -1;
  // Position of the selected peak in CalibrationPeaks; kept when the peak goes away.
  int SelectedPeakIndex = 0;
  // The size that "Fix Size" offers, bp.
  float EditedSize = -1.0f;
  uint8_t YFitByAllData = 0;
  // The down states of btSynchronize and btnPreprocessed.
  bool Synchronize = false;
  bool Preprocessed = true;

 private:
  void LoadTrace(ClSample& sample, const St_DataProcOptions& options);
};
