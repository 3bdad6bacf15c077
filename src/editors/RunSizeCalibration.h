// RunSizeCalibration.h: the size tool bar's "Size Calibration": the calibration dialog on a
// viewer's samples, then the report and the viewer refreshed when a calibration changed.
#pragma once

#include <functional>

class ClSampleArray;
class ProgressBase;
class QWidget;

// Report drawing is suspended meanwhile (when a report frame is active) and resumed in every case.
// refreshSamples reloads the viewer's charts; it runs only after a change. Returns the number
// of samples changed. progress is the window the dialog's image save reports to.
int RunSizeCalibration(QWidget* owner, ClSampleArray* samples, const std::function<void()>& refreshSamples,
                       ProgressBase* progress = nullptr);
