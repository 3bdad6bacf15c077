// ShellPrompts.h: the questions the model asks the user in the middle of an operation.
#pragma once

// The GUI installs its dialogs; without them the headless answers below apply.
class ClShellPrompts {
 public:
  virtual ~ClShellPrompts() = default;
  // "Data Type Conflict": which dye count to keep, one of the two. Headless: the loaded one.
  virtual int ColorWarn(int loadedDyeCount, int newDyeCount);
  // "Use Old Calibration": sets useOld and returns true for "Apply to All", false for
  // "Apply to Current". Headless: call sizes again (useOld false), for all samples.
  virtual bool UseOldCalibration(bool& useOld);
};

// Installs the prompts (null restores the headless ones); returns the previous ones.
ClShellPrompts* SetShellPrompts(ClShellPrompts* prompts);
ClShellPrompts& ShellPrompts();
