// AllotraceMain.h: the program's entry function, callable in-process so tests run the real start.
#pragma once

#include <functional>
#include <string>

#include "ui/forms/ShellForms.h"

class TFrmMain;

struct StartOptions {
  // The program installs the desktop services; a test installs its fakes first and says no.
  bool installDesktopServices = true;
  // The program runs the event loop; a test drives the shown window itself in started.
  bool runEventLoop = true;
  // Called once the main window has been shown, before the event loop.
  std::function<void(TFrmMain&)> started;
  // The long-lived forms that other parts of the program build; absent ones are not created.
  St_ShellFormFactories forms;
  // Where the cover picture is looked for (its ".cvp" sibling); empty: the running executable.
  std::string programPath;
};

// Starts Allotrace: numeric locale "C", the desktop services and the event filter, the splash,
// the long-lived forms in their order (main window, error dialog, progress window, panel
// manager, size-standard manager, print preview, start page), then the main window and the
// event loop. The launch credential is scrubbed from argv before anything else runs. Uses the
// QApplication that exists, or makes one. Returns the program's exit code: 0, also when an
// exception reached it (after it was shown).
int AllotraceMain(int argc, char** argv, const StartOptions& options = {});
