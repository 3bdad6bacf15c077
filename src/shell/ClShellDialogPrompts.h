// ClShellDialogPrompts.h: the questions the model asks mid-operation, answered by the program's
// dialogs: the "Data Type Conflict" here, "Use Old Calibration" through its registered entry.
#pragma once

#include "model/ShellPrompts.h"

class ClShellDialogPrompts : public ClShellPrompts {
 public:
  // The question's time on screen does not count as the operation's.
  int ColorWarn(int loadedDyeCount, int newDyeCount) override;
  // The registered dialog (MainCommandTargets().useOldCalibration), else the headless answer.
  bool UseOldCalibration(bool& useOld) override;
};
