// ClShellDialogPrompts.cpp: the model's prompts answered by the shell's dialogs.
#include "shell/ClShellDialogPrompts.h"

#include "shell/TColorWarnDlg.h"
#include "shell/TDlgUseOldCalibration.h"
#include "shell/TProgressDlg.h"

ClShellDialogPrompts::ClShellDialogPrompts() { next_ = SetShellPrompts(this); }

ClShellDialogPrompts::~ClShellDialogPrompts() { SetShellPrompts(next_); }

int ClShellDialogPrompts::ColorWarn(int loadedDyeCount, int newDyeCount) {
  if (ProgressDlg) ProgressDlg->PauseTimer();
  const int kept = TColorWarnDlg::Execute(loadedDyeCount, newDyeCount);
  if (ProgressDlg) ProgressDlg->ResumeTimer();
  return kept;
}

bool ClShellDialogPrompts::UseOldCalibration(bool& useOld) { return TDlgUseOldCalibration::Execute(useOld); }
