// ShellPrompts.cpp: headless answers and the installed prompts.
#include "model/ShellPrompts.h"

int ClShellPrompts::ColorWarn(int loadedDyeCount, int /*newDyeCount*/) { return loadedDyeCount; }

bool ClShellPrompts::UseOldCalibration(bool& useOld) {
  useOld = false;
  return true;
}

namespace {
ClShellPrompts g_headless;
ClShellPrompts* g_prompts = nullptr;
}  // namespace

ClShellPrompts* SetShellPrompts(ClShellPrompts* prompts) {
  ClShellPrompts* old = g_prompts;
  g_prompts = prompts;
  return old;
}

ClShellPrompts& ShellPrompts() { return g_prompts ? *g_prompts : g_headless; }
