// ClShellDialogPrompts.h: the questions the model asks in the middle of a load or a run,
// answered by the shell's dialogs: the "Data Type Conflict" and "Use Old Calibration".
#pragma once

#include "model/ShellPrompts.h"

class ClShellDialogPrompts : public ClShellPrompts {
 public:
  // Installs itself over the prompts in place.
  ClShellDialogPrompts();
  // Puts the earlier prompts back.
  ~ClShellDialogPrompts() override;
  ClShellDialogPrompts(const ClShellDialogPrompts&) = delete;
  ClShellDialogPrompts& operator=(const ClShellDialogPrompts&) = delete;

  // The question's time on screen does not count as the operation's.
  int ColorWarn(int loadedDyeCount, int newDyeCount) override;
  bool UseOldCalibration(bool& useOld) override;

 private:
  ClShellPrompts* next_ = nullptr;
};
