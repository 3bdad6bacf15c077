// MergeProjectWiring.cpp: the command opens the merge window.
#include "shell/MergeProjectWiring.h"

#include "compare/TFrmMergeProject.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {
bool g_installed = false;
}  // namespace

void ConnectMergeProject(TFrmMain& main) {
  auto& merge = MainCommandTargets().mergeProject;
  if (!merge) {
    merge = [] { ShowMergeProjects(); };
    g_installed = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectMergeProject() {
  if (g_installed) MainCommandTargets().mergeProject = nullptr;
  g_installed = false;
}
