// RunSizeCalibration.cpp: the calibration dialog's road from the size tool bar and back.
#include "editors/RunSizeCalibration.h"

#include "alleles/TReportFrame.h"
#include "core/ClFragConfig.h"
#include "editors/TCalibrationDlg.h"
#include "ui/core/services.h"

// Runs the calibration dialog on the samples while report drawing is held back, then rebuilds the
// report table and lets the viewer reload if any sample changed.
int RunSizeCalibration(QWidget* owner, ClSampleArray* samples, const std::function<void()>& refreshSamples,
                       ProgressBase* progress) {
  if (TReportFrame::Active()) BeginReportUpdate();
  int changed = 0;
  {
    TCalibrationDlg dialog(owner, samples);
    dialog.Progress = progress;
    dialog.UpdateView();
    if (ui::services().dialogs) ui::services().dialogs->exec(dialog);
    // The dialog's result is not looked at: its list of changed samples decides, however it was
    // closed. The count is copied out because the dialog is destroyed before drawing resumes.
    changed = static_cast<int>(dialog.ChangedSamples.size());
    if (changed > 0) {
      if (TReportFrame* frame = TReportFrame::Active()) frame->RefreshTable(FragConfig.AutoSort, false);
      if (refreshSamples) refreshSamples();
    }
  }
  EndReportUpdate();
  return changed;
}
