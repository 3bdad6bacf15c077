// ClShellDialogPrompts.h: the questions the model asks in the middle of a run, answered by the
// shell's dialogs: "Use Old Calibration" here; the other prompts go on to whatever answered them
// before.
#pragma once

#include "model/ShellPrompts.h"

class ClShellDialogPrompts : public ClShellPrompts {
 public:
  // Installs itself over the prompts in place, which it asks for everything it does not answer.
  ClShellDialogPrompts();
  // Puts the earlier prompts back.
  ~ClShellDialogPrompts() override;
  ClShellDialogPrompts(const ClShellDialogPrompts&) = delete;
  ClShellDialogPrompts& operator=(const ClShellDialogPrompts&) = delete;

  int ColorWarn(int loadedDyeCount, int newDyeCount) override;
  bool UseOldCalibration(bool& useOld) override;

 private:
  ClShellPrompts* next_ = nullptr;
};
