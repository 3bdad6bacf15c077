// TSizeToolBarFrame.h: the tool bar of viewers of sized data: the sample tool bar without the
// raw-signal buttons, plus "Size Calibration". Base of the allele tool bar.
#pragma once

#include "charts/TSampleToolBarFrame.h"

class TSizeToolBarFrame : public TSampleToolBarFrame {
  Q_OBJECT

 public:
  TSizeToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples, ClChartController* controller);
  ~TSizeToolBarFrame() override;

  // Opens the size calibration dialog once it is part of the program; until then the button
  // stays disabled.
  void tbCalibrationClick();

  QAction* tbCalibration = nullptr;
  QAction* sepCalibration = nullptr;
};
