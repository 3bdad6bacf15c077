// TSizeToolBarFrame.cpp: the sized-data tool bar's buttons.
#include "charts/TSizeToolBarFrame.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "charts/SampleToolBarImages.h"

// Adapts the sample tool bar to sized data. The base constructor must have made the shared actions
// first; those not wanted here are hidden, not deleted, so their pointers stay valid. A disabled
// calibration button is then added in front of an existing separator.
TSizeToolBarFrame::TSizeToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples,
                                     ClChartController* controller)
    : TSampleToolBarFrame(owner, dataKind, samples, controller) {
  setObjectName("SizeToolBarFrame");
  for (QAction* a : {tbSpikeRemoval, tbSaturation, tbSmooth, tbBaseline, tbRefineMatrix, tbRevPullUp, sepDT, tbDeviation})
    a->setVisible(false);
  sepCalibration = ToolBar->insertSeparator(Seperator1);
  sepCalibration->setObjectName("sepCalibration");
  sepCalibration->setVisible(false);
  tbCalibration = new QAction(ImageList1.Icon(SampleToolBarImage::Calibration), "Size Calibration", this);
  tbCalibration->setObjectName("tbCalibration");
  tbCalibration->setToolTip("Size Calibration");
  // Inserted before the new separator, giving the order button, sepCalibration, Seperator1.
  ToolBar->insertAction(sepCalibration, tbCalibration);
  // The bar makes a button only when the action is inserted, so the size can't be set earlier.
  if (QToolButton* b = ButtonOf(tbCalibration)) b->setFixedSize(27, 22);
  // The calibration dialog is not part of the program yet.
  tbCalibration->setEnabled(false);
  connect(tbCalibration, &QAction::triggered, this, [this] { tbCalibrationClick(); });
}

TSizeToolBarFrame::~TSizeToolBarFrame() = default;

void TSizeToolBarFrame::tbCalibrationClick() {}
