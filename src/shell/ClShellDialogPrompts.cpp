// ClShellDialogPrompts.cpp: the model's prompts answered by the shell's dialogs.
#include "shell/ClShellDialogPrompts.h"

#include "shell/TDlgUseOldCalibration.h"

ClShellDialogPrompts::ClShellDialogPrompts() { next_ = SetShellPrompts(this); }

ClShellDialogPrompts::~ClShellDialogPrompts() { SetShellPrompts(next_); }

int ClShellDialogPrompts::ColorWarn(int loadedDyeCount, int newDyeCount) {
  return next_ ? next_->ColorWarn(loadedDyeCount, newDyeCount) : ClShellPrompts::ColorWarn(loadedDyeCount, newDyeCount);
}

bool ClShellDialogPrompts::UseOldCalibration(bool& useOld) { return TDlgUseOldCalibration::Execute(useOld); }
