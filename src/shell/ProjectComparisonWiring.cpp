// ProjectComparisonWiring.cpp: the command opens the comparison window on the current project.
#include "shell/ProjectComparisonWiring.h"

#include "compare/TDlgProjectCompare.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

namespace {
bool g_installed = false;
}  // namespace

void ConnectProjectComparison(TFrmMain& main) {
  // The window's "Project Comparison" calls through this; a test's stays.
  auto& compare = MainCommandTargets().projectComparison;
  if (!compare) {
    compare = [](ClProject* project) { ShowProjectComparison(project, ProgressDlg); };
    g_installed = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectProjectComparison() {
  if (g_installed) MainCommandTargets().projectComparison = nullptr;
  g_installed = false;
}
