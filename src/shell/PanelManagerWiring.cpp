// PanelManagerWiring.cpp: the panel manager behind the main window's command.
#include "shell/PanelManagerWiring.h"

#include "alleles/TAlleleOptionDlg.h"
#include "editors/TInputQueryDlg.h"
#include "editors/TPanelManagerDlg.h"
#include "model/St_ProjectSettings.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

bool g_installed = false;

bool ChooseForRecall(ClSampleArray* samples, St_ProjectSettings* settings, const std::string& preselect,
                     std::string& chosen) {
  if (!PanelManagerDlg || !samples || !settings) return false;
  return PanelManagerDlg->Choose(*samples, *settings, preselect, chosen);
}

}  // namespace

std::unique_ptr<ClProjectEditorForm> MakePanelManager() {
  auto manager = std::make_unique<TPanelManagerDlg>();
  manager->SetProgress(ProgressDlg);
  PanelManagerDlg = manager.get();
  return manager;
}

void ConnectPanelManager(TFrmMain& main, ClProjectEditorForm* form) {
  auto* manager = dynamic_cast<TPanelManagerDlg*>(form);
  if (!manager) return;
  InstallDialogLibraryPrompt();
  auto& editor = MainCommandTargets().panelEditor;
  if (!editor) {
    editor = [manager](ClSampleArray* samples, St_ProjectSettings* settings) { manager->ShowEditor(samples, settings); };
    g_installed = true;
  }
  TAlleleOptionDlg::SetPanelManagerHooks(&ChooseForRecall, nullptr);
  main.UpdateCommandEnabling();
}

void DisconnectPanelManager() {
  if (g_installed) MainCommandTargets().panelEditor = nullptr;
  g_installed = false;
  TAlleleOptionDlg::SetPanelManagerHooks(nullptr, nullptr);
}
