// CalibrationCommands.cpp: peak list edits, fixed sizes, re-matching and re-sizing of the current
// sample of the calibration dialog.
#include "editors/headless/CalibrationCommands.h"

#include <algorithm>

#include "core/UserMessages.h"
#include "editors/headless/ClCalibrationTraceView.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "panels/St_Peak.h"
#include "processing/calibration/LadderMatch.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/sizing/SizeStandardMatch.h"
#include "ui/core/services.h"

namespace {

// The allele stage's ceiling after sizing, as a processing run applies it.
constexpr float kMaxIntensity = 32760.0f;

// Matches the exact scan and returns the first hit. The pointer refers into SizingPoints and is no
// longer valid once points are added or erased.
const St_Point* SizingPointAt(const ClSample& sample, int scan) {
  for (const St_Point& p : sample.SizingPoints)
    if (p.x == scan) return &p;
  return nullptr;
}

void Record(const St_CalibrationHooks& hooks, ClSample* sample) {
  if (hooks.record) hooks.record(sample);
}

void Repaint(const St_CalibrationHooks& hooks) {
  if (hooks.repaint) hooks.repaint();
}

// A scan outside the trace reads the nearest end sample, and a missing row or an empty trace gives
// 0, so marks can be built without a range check by the caller.
float TraceValue(const ClCalibrationTraceView& view, int scan) {
  const int row = view.StandardRow();
  if (row >= view.TraceData.RowCount() || view.TraceData.ColCount() < 1) return 0;
  return view.TraceData[row][std::clamp(scan, 0, view.TraceData.ColCount() - 1)];
}

}  // namespace

// A size without a matching flag counts as enabled: sizes 50, 75, 100 with flags 1, 0 give 50 and
// 100. A sample without a standard gives an empty list, which makes every size invalid in
// FixPeakSize.
std::vector<float> EnabledStandardSizes(const ClSample& sample) {
  std::vector<float> sizes;
  const ClSizeStandard* standard = sample.SizeStandard;
  if (!standard) return sizes;
  for (size_t i = 0; i < standard->sizes.size(); ++i)
    if (i >= standard->flags.size() || standard->flags[i] != 0) sizes.push_back(standard->sizes[i]);
  return sizes;
}

St_PeakMenuState PeakMenuPopup(ClCalibrationTraceView& view) {
  St_PeakMenuState menu;
  if (!view.Current) return menu;
  if (view.SelectedPeakScan != -1) {
    menu.deleteEnabled = true;
    const St_Point* point = SizingPointAt(*view.Current, view.SelectedPeakScan);
    // Sizing points hold tenths of a base pair, so 1395 becomes 139.5; -1 stands for a peak
    // without a size.
    const float z = point ? static_cast<float>(point->y * 0.1) : -1.0f;
    menu.fixEnabled = true;
    const int i = view.SelectedPeakIndex;
    // FixedSizes runs parallel to CalibrationPeaks but may be shorter, so the index is checked
    // against its own length. A fixed size wins over a matched one, and the menu then offers to
    // release it.
    if (i >= 0 && i < static_cast<int>(view.FixedSizes.size()) && view.FixedSizes[size_t(i)] >= 0) {
      menu.fixCaption = "Unfix Size";
    } else if (z >= 0) {
      menu.fixCaption = "Fix Size";
      view.EditedSize = z;
    } else {
      menu.fixEnabled = false;
    }
  } else {
    menu.addEnabled = view.ClickedScan != -1;
  }
  return menu;
}

// Finds the peak by scan rather than by SelectedPeakIndex, and returns false when the scan is no
// longer listed. The result tells whether a peak was removed; the record hook runs only if a
// sizing point went with it.
bool DeletePeak(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks) {
  ClSample* sample = view.Current;
  if (!sample) return false;
  const auto at = std::find(view.CalibrationPeaks.begin(), view.CalibrationPeaks.end(), view.SelectedPeakScan);
  if (at == view.CalibrationPeaks.end()) return false;
  const size_t k = size_t(at - view.CalibrationPeaks.begin());
  view.CalibrationPeaks.erase(at);
  // Erasing the same position in both lists keeps every later fixed size with its own peak.
  if (k < view.FixedSizes.size()) view.FixedSizes.erase(view.FixedSizes.begin() + std::ptrdiff_t(k));
  const auto point = std::find_if(sample->SizingPoints.begin(), sample->SizingPoints.end(),
                                  [&](const St_Point& p) { return p.x == view.SelectedPeakScan; });
  const bool pointRemoved = point != sample->SizingPoints.end();
  if (pointRemoved) sample->SizingPoints.erase(point);
  view.ShowPeakMarks();
  if (pointRemoved) Record(hooks, sample);
  return true;
}

bool AddPeak(ClCalibrationTraceView& view) {
  if (!view.Current || view.ClickedScan == -1) return false;
  const int scan = view.ClickedScan;
  if (std::find(view.CalibrationPeaks.begin(), view.CalibrationPeaks.end(), scan) != view.CalibrationPeaks.end())
    return false;
  // The binary search relies on CalibrationPeaks being ascending. Adding 200 to 100 and 300 gives
  // position 1, and the unfixed entry goes to the same position in FixedSizes, or to its end if
  // that list is shorter.
  const auto at = std::upper_bound(view.CalibrationPeaks.begin(), view.CalibrationPeaks.end(), scan);
  const std::ptrdiff_t k = at - view.CalibrationPeaks.begin();
  view.CalibrationPeaks.insert(at, scan);
  view.FixedSizes.insert(view.FixedSizes.begin() + std::min<std::ptrdiff_t>(k, std::ptrdiff_t(view.FixedSizes.size())),
                         -1.0f);
  // The marks stay in scan order, as the re-match and the manual dialog read them in order.
  view.ShowPeakMarks();
  return true;
}

void ResetPeaks(ClCalibrationTraceView& view) {
  if (!view.Current) return;
  const ClSample& sample = *view.Current;
  // Runs backwards because an erase shifts only the entries behind it, which have been checked
  // already.
  for (size_t k = view.CalibrationPeaks.size(); k-- > 0;)
    if (!SizingPointAt(sample, view.CalibrationPeaks[k])) view.CalibrationPeaks.erase(view.CalibrationPeaks.begin() + std::ptrdiff_t(k));
  view.FixedSizes.assign(view.CalibrationPeaks.size(), -1.0f);
  view.ShowPeakMarks();
}

void UnfixPeak(ClCalibrationTraceView& view) {
  const int i = view.SelectedPeakIndex;
  if (i >= 0 && i < static_cast<int>(view.FixedSizes.size())) view.FixedSizes[size_t(i)] = -1.0f;
  view.ShowPeakMarks();
}

// Checks the size against the enabled sizes and the other fixed ones, then lets UpdateLadderMatch
// work on the peaks and rebuilds fixed sizes, marks and sizing points from its result. Returns
// true only if the size was fixed; clearing the check just unfixes the peak, without a message.
bool FixPeakSize(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks, float z, bool fixed) {
  ClSample* sample = view.Current;
  if (!sample) return false;
  const int selected = view.SelectedPeakIndex;
  const bool inList = selected >= 0 && selected < static_cast<int>(view.FixedSizes.size());
  const std::vector<float> enabled = EnabledStandardSizes(*sample);
  // Sizes are compared as whole tenths instead of floats, here and in the order check below.
  const int zt = SizeToTenths(z);
  const bool valid = std::any_of(enabled.begin(), enabled.end(), [&](float s) { return SizeToTenths(s) == zt; });
  bool conflict = false;
  if (valid && inList) {
    // Fixed sizes must rise strictly with the scan. If an earlier peak is fixed at 100, asking for
    // 90 on this one compares 1000 with 900 and is a conflict; equal sizes conflict too.
    for (size_t k = 0; k < view.FixedSizes.size(); ++k) {
      const float f = view.FixedSizes[k];
      if (f < 0 || static_cast<int>(k) == selected) continue;
      const int ft = SizeToTenths(f);
      if (static_cast<int>(k) > selected && ft <= zt) conflict = true;
      if (static_cast<int>(k) < selected && ft >= zt) conflict = true;
    }
  }
  bool applied = false;
  if (fixed && valid && !conflict && inList) {
    view.FixedSizes[size_t(selected)] = z;
    std::vector<int> trace;
    const int row = view.StandardRow();
    if (row < view.TraceData.RowCount()) {
      const float* values = view.TraceData[row];
      trace.assign(size_t(view.TraceData.ColCount()), 0);
      for (int s = 0; s < view.TraceData.ColCount(); ++s) trace[size_t(s)] = static_cast<int>(values[s]);
    }
    // The match works on the peak list itself, so the old scans are kept to tell the user's peaks
    // from newly found ones.
    const std::vector<int> old = view.CalibrationPeaks;
    // A separate copy receives the matched sizes, while view.FixedSizes still holds only those the
    // user fixed.
    std::vector<float> sizes = view.FixedSizes;
    UpdateLadderMatch(trace, sample->RawData.StartScan, sample->RawData.EndScan, enabled, view.CalibrationPeaks,
                      sizes, true);
    const size_t n = view.CalibrationPeaks.size();
    sizes.resize(n, -1.0f);
    std::vector<float> newFixed(n, -1.0f);
    std::vector<bool> keep(n, false);
    // Fixed sizes follow their scans to the new positions. Old peaks 100 and 200 with sizes -1 and
    // 75, matched to 100, 150 and 200, give -1, -1 and 75.
    for (size_t k = 0; k < old.size(); ++k) {
      const auto at = std::find(view.CalibrationPeaks.begin(), view.CalibrationPeaks.end(), old[k]);
      if (at == view.CalibrationPeaks.end()) continue;
      const size_t j = size_t(at - view.CalibrationPeaks.begin());
      newFixed[j] = k < view.FixedSizes.size() ? view.FixedSizes[k] : -1.0f;
      keep[j] = true;
    }
    // A new peak that got no size is dropped, while the user's own peaks stay even unsized. Going
    // backwards keeps the lower indexes valid, including those of keep, which is not shortened.
    for (size_t j = n; j-- > 0;) {
      if (keep[j] || sizes[j] >= 0) continue;
      view.CalibrationPeaks.erase(view.CalibrationPeaks.begin() + std::ptrdiff_t(j));
      newFixed.erase(newFixed.begin() + std::ptrdiff_t(j));
      sizes.erase(sizes.begin() + std::ptrdiff_t(j));
    }
    view.FixedSizes = newFixed;
    // Positions may have shifted, so the selected index is looked up again from its scan.
    const auto at = std::find(view.CalibrationPeaks.begin(), view.CalibrationPeaks.end(), view.SelectedPeakScan);
    if (at != view.CalibrationPeaks.end()) view.SelectedPeakIndex = static_cast<int>(at - view.CalibrationPeaks.begin());
    sample->SizingPoints.clear();
    view.srsPeaks->clear();
    for (size_t j = 0; j < view.CalibrationPeaks.size(); ++j) {
      const int scan = view.CalibrationPeaks[j];
      view.srsPeaks->add(scan, static_cast<int>(TraceValue(view, scan)), ui::Color::fromTColor(ui::tc::clGreen));
      if (sizes[j] >= 0) sample->SizingPoints.push_back({scan, SizeToTenths(sizes[j])});
    }
    ApplyCalibration(view, hooks);
    applied = true;
  } else {
    if (fixed) ui::message("Invalid value!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    if (inList) view.FixedSizes[size_t(selected)] = -1.0f;
  }
  Record(hooks, sample);
  return applied;
}

// Works from the marks on the chart, not from CalibrationPeaks, and drops all fixed sizes, one
// unfixed entry for each mark. The record hook runs first, before the sample changes.
void UpdateCalibration(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks) {
  ClSample* sample = view.Current;
  if (!sample) return;
  Record(hooks, sample);
  std::vector<int> scans, heights;
  for (const ui::SeriesPoint& p : view.srsPeaks->points()) {
    scans.push_back(static_cast<int>(p.x));
    heights.push_back(static_cast<int>(p.y));
  }
  sample->SizingState.Quality = static_cast<int16_t>(RematchSizeStandard(sample->SizeStandard, scans, heights, sample->SizingPoints));
  // Matched with the sample's standard now, whatever it was sized with before.
  sample->SizedUnderOtherStandard = false;
  view.FixedSizes.assign(scans.size(), -1.0f);
  ApplyCalibration(view, hooks);
}

// Carries the sizing points through the stages in order: score, raw processing, resampling to
// sizes, allele data, calling. Callers must have SizingPoints finished before this, and call the
// record hook themselves.
void ApplyCalibration(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks) {
  ClSample* sample = view.Current;
  if (!sample) return;
  const St_DataProcOptions defaults;
  const St_DataProcOptions& options = hooks.options ? *hooks.options : defaults;
  const int expected = static_cast<int>(EnabledStandardSizes(*sample).size());
  sample->SizingState.Quality = ScoreSizeMatch(sample->SizingPoints, expected, 1);
  sample->ProcessRawData(options, StageSized);
  sample->SizeData.ResampleToSizes(sample->SizingState.StandardDye, static_cast<uint8_t>(options.SizeAlignMethod),
                                   sample->SizingPoints);
  // The resampled data is indexed by size, so these limits are tenths of a base pair despite their
  // names: a first point at 50.0 sets StartScan to 500. Front and back are the limits only while
  // the points ascend.
  if (sample->SizingPoints.size() > 2) {
    sample->SizeData.StartScan = sample->SizingPoints.front().y;
    sample->SizeData.EndScan = sample->SizingPoints.back().y;
  }
  sample->AlleleData.CopyFromSizeData(sample->SizeData);
  // A run scales the allele stage the same way after sizing; the calls must not depend on
  // whether the calibration was edited here.
  sample->AlleleData.ScaleToMaximum(kMaxIntensity);
  // The allele stage has taken its data from SizeData by now; clearing any earlier would leave it
  // nothing to copy.
  sample->SizeData.Clear();
  sample->SetPanel(nullptr);
  sample->CallAlleles(options, nullptr);
  // The failure mark follows the score both ways: below 1 sets it, and a score of 1 or more lifts
  // it from a disabled sample.
  if (sample->SizingState.Quality < 1)
    sample->SetFailure("Size Call Failed", false);
  else if (sample->IsDisabled())
    sample->ClearFailure();
  if (hooks.resized) hooks.resized(sample);
  Repaint(hooks);
}

// A point at scan 1520 with 75.0 bp gives 1520, a tab and 750. Without sizing points the text is
// empty.
std::string CalibrationDataText(const ClSample& sample) {
  std::string text;
  for (const St_Point& p : sample.SizingPoints) text += std::to_string(p.x) + "\t" + std::to_string(p.y) + "\n";
  return text;
}

void CopyCalibrationData(const ClCalibrationTraceView& view) {
  if (!view.Current || !ui::services().clipboard) return;
  ui::services().clipboard->setText(CalibrationDataText(*view.Current));
}

// The three output lists are emptied first, so they stay empty without a current sample. Scans and
// sizes get one entry per mark and remain equal in length, as ApplyManualAssignment requires.
void ManualCalibrationInput(const ClCalibrationTraceView& view, std::vector<float>& standardSizes,
                            std::vector<int>& scans, std::vector<float>& sizes) {
  standardSizes.clear();
  scans.clear();
  sizes.clear();
  if (!view.Current) return;
  standardSizes = EnabledStandardSizes(*view.Current);
  for (const ui::SeriesPoint& p : view.srsPeaks->points()) {
    const int scan = static_cast<int>(p.x);
    const St_Point* point = SizingPointAt(*view.Current, scan);
    scans.push_back(scan);
    // Integer division drops the tenths: 1395 is offered as 139.
    sizes.push_back(point ? static_cast<float>(point->y / 10) : -1.0f);
  }
}

// A negative size leaves the peak as a mark without a sizing point. The scans are stored in the
// order given and should ascend, since AddPeak and the mouse drag depend on a sorted peak list.
bool ApplyManualAssignment(ClCalibrationTraceView& view, const St_CalibrationHooks& hooks,
                           const std::vector<int>& scans, const std::vector<float>& sizes) {
  ClSample* sample = view.Current;
  if (!sample || scans.empty() || sizes.empty() || scans.size() != sizes.size()) return false;
  sample->SizingPoints.clear();
  view.srsPeaks->clear();
  for (size_t i = 0; i < scans.size(); ++i) {
    view.srsPeaks->add(scans[i], static_cast<int>(TraceValue(view, scans[i])), ui::Color::fromTColor(ui::tc::clGreen));
    if (sizes[i] >= 0) sample->SizingPoints.push_back({scans[i], SizeToTenths(sizes[i])});
  }
  // The peak list follows the assignment, so the marks and the list agree on the next press.
  view.CalibrationPeaks = scans;
  view.FixedSizes.assign(scans.size(), -1.0f);
  ApplyCalibration(view, hooks);
  Record(hooks, sample);
  return true;
}

void SelectManualPeak(ClCalibrationTraceView& view, int scan) {
  view.SelectedPeakScan = scan;
  view.ShowPeakMarks();
}

// The zero score lies under the limit of 1 that ApplyCalibration uses, so the mark lasts until a
// later re-sizing scores high enough to clear it.
void MarkSampleFailed(ClSample& sample) {
  sample.SizingState.Quality = 0;
  sample.SizingState.RawMatchScore = 0;
  sample.SizingState.Confirmed = 0;
  sample.SetFailure("Size Call Failed", false);
}

void SetSizeCallConfirmed(ClSample& sample, bool confirmed) { sample.SizingState.Confirmed = confirmed ? 1 : 0; }
