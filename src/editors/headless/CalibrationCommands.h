// CalibrationCommands.h: the peak editing and re-sizing commands of the calibration dialog as
// plain functions over its trace view (current sample, calibration peaks, fixed sizes,
// selection) and the sample itself. The dialog supplies the hooks that reach its widgets; the
// messages and the clipboard go through the services.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ClCalibrationTraceView;
class ClSample;
struct St_DataProcOptions;

struct St_CalibrationHooks {
  // RecordChangedSample of the dialog.
  std::function<void(ClSample*)> record;
  // The sample was re-sized: its score cell and its pooled small chart follow.
  std::function<void(ClSample*)> resized;
  std::function<void()> repaint;
  // Processing options of the project; null uses the defaults.
  const St_DataProcOptions* options = nullptr;
};

// The trace chart's menu as it opens.
struct St_PeakMenuState {
  bool deleteEnabled = false;
  bool addEnabled = false;
  bool fixEnabled = false;
  std::string fixCaption = "Fix on Size";
};

// Enabling and the "Fix on Size" caption ("Fix Size" or "Unfix Size") for the selection; sets
// EditedSize to the selected peak's size when it may be fixed.
St_PeakMenuState PeakMenuPopup(ClCalibrationTraceView& view);
// Removes the selected peak, its fixed size and its sizing point; the marks follow. The sample is
// re-sized only by "Update Calibration"; it is recorded, since its sizing points changed.
bool DeletePeak(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks);
// Inserts ClickedScan in scan order with no fixed size. A scan already among the peaks is left
// alone, since two sizing points at one scan break the sizing line.
bool AddPeak(ClCalibrationTraceView& view);
// Keeps only the peaks at sizing-point scans; every fixed size is dropped.
void ResetPeaks(ClCalibrationTraceView& view);
// Fixes size z (bp) on the selected peak and matches the standard again around the fixed sizes.
// A size that is no enabled standard size or breaks the rising order gives "Invalid value!"
// ("Error") when fixed is set; the peak ends unfixed then. Records the sample in every case.
bool FixPeakSize(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks, float z, bool fixed);
// "Unfix Size": the selected peak loses its fixed size; nothing is matched again.
void UnfixPeak(ClCalibrationTraceView& view);
// Matches the standard to the current marks, then re-sizes.
void UpdateCalibration(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks);
// Scores, re-processes, re-samples and re-calls the current sample from its sizing points;
// marks it failed below a score of 1, clears the mark otherwise. Records nothing.
void ApplyCalibration(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks);
// One "scan\ttenths\n" line per sizing point.
std::string CalibrationDataText(const ClSample& sample);
void CopyCalibrationData(const ClCalibrationTraceView& view);

// The manual dialog's lists: the enabled standard sizes, and per peak mark its scan and its
// sizing point's size in whole bp (-1.0 without one).
void ManualCalibrationInput(const ClCalibrationTraceView& view, std::vector<float>& standardSizes,
                            std::vector<int>& scans, std::vector<float>& sizes);
// The assignment becomes the sample's sizing points and its calibration peaks (fixed sizes
// cleared), then the sample is re-sized and recorded. Nothing for empty or unequal lists.
bool ApplyManualAssignment(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks,
                           const std::vector<int>& scans, const std::vector<float>& sizes);
void SelectManualPeak(ClCalibrationTraceView& view, int scan);

// Score list: "Mark As Failed" (scores and the confirmed byte 0, "Size Call Failed").
void MarkSampleFailed(ClSample& sample);
// "Confirm" (1) / "Unconfirm" (0) of the size call.
void SetSizeCallConfirmed(ClSample& sample, bool confirmed);

// The enabled sizes of the standard, ascending as stored.
std::vector<float> EnabledStandardSizes(const ClSample& sample);
