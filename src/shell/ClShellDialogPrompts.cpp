// ClShellDialogPrompts.cpp: the model's questions put to the user.
#include "shell/ClShellDialogPrompts.h"

#include "shell/TColorWarnDlg.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

int ClShellDialogPrompts::ColorWarn(int loadedDyeCount, int newDyeCount) {
  if (ProgressDlg) ProgressDlg->PauseTimer();
  const int kept = TColorWarnDlg::Execute(loadedDyeCount, newDyeCount);
  if (ProgressDlg) ProgressDlg->ResumeTimer();
  return kept;
}

bool ClShellDialogPrompts::UseOldCalibration(bool& useOld) {
  if (const auto& ask = MainCommandTargets().useOldCalibration) return ask(useOld);
  return ClShellPrompts::UseOldCalibration(useOld);
}
