// TSizeToolBarFrame.h: the tool bar of viewers of sized data: the sample tool bar without the
// raw-signal buttons, plus "Size Calibration". Base of the allele tool bar.
#pragma once

#include <functional>

#include "charts/TSampleToolBarFrame.h"

class TSizeToolBarFrame : public TSampleToolBarFrame {
  Q_OBJECT

 public:
  TSizeToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples, ClChartController* controller);
  ~TSizeToolBarFrame() override;

  // The calibration dialog lives in a part the charts cannot reach: the program installs it
  // here. Tool bars made while none is installed keep the button disabled.
  using CalibrationCommand = std::function<void(TSizeToolBarFrame& bar)>;
  static void SetCalibrationCommand(CalibrationCommand command);

  // Runs the installed calibration command on this tool bar.
  void tbCalibrationClick();

  QAction* tbCalibration = nullptr;
  QAction* sepCalibration = nullptr;
};
