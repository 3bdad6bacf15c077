// MergeProjectWiring.cpp: the command opens the merge window.
#include "shell/MergeProjectWiring.h"

#include "compare/TFrmMergeProject.h"
#include "shell/TDlgDataImport.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"
#include "ui/core/services.h"

namespace {
bool g_installed = false;

// The merge window asks for its files with the data-import dialog in project-list mode, one
// dialog per window, kept while the window lives.
bool ChooseProjectFiles(QWidget* window, std::vector<std::string>& files) {
  auto* dialog = window->findChild<TDlgDataImport*>();
  if (!dialog) {
    dialog = new TDlgDataImport(window);
    dialog->SetProjectListMode();
    dialog->HideGrouping(0);
  }
  if (ui::services().dialogs->exec(*dialog) != QDialog::Accepted) return false;
  files = dialog->ResultList();
  return true;
}
}  // namespace

void ConnectMergeProject(TFrmMain& main) {
  auto& merge = MainCommandTargets().mergeProject;
  if (!merge) {
    merge = [] { ShowMergeProjects(); };
    TFrmMergeProject::ChooseProjects = &ChooseProjectFiles;
    g_installed = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectMergeProject() {
  if (g_installed) {
    MainCommandTargets().mergeProject = nullptr;
    TFrmMergeProject::ChooseProjects = nullptr;
  }
  g_installed = false;
}
