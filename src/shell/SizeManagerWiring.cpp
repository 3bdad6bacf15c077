// SizeManagerWiring.cpp: the size-standard manager behind the main window's command.
#include "shell/SizeManagerWiring.h"

#include "editors/TInputQueryDlg.h"
#include "editors/TSizeManagerDlg.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

namespace {
// Set only when ConnectSizeManager put its own target in place, so DisconnectSizeManager clears
// that one alone.
bool g_installed = false;
}  // namespace

std::unique_ptr<ClProjectEditorForm> MakeSizeManager() {
  auto manager = std::make_unique<TSizeManagerDlg>();
  manager->SetProgress(ProgressDlg);
  // SizeManagerDlg is a plain pointer; the returned unique_ptr owns the dialog.
  SizeManagerDlg = manager.get();
  return manager;
}

void ConnectSizeManager(TFrmMain& main, ClProjectEditorForm* form) {
  auto* manager = dynamic_cast<TSizeManagerDlg*>(form);
  if (!manager) return;
  InstallDialogLibraryPrompt();
  auto& editor = MainCommandTargets().sizeTemplateEditor;
  if (!editor) {
    // The lambda keeps a bare pointer, so DisconnectSizeManager has to run before the manager is
    // destroyed.
    editor = [manager](ClSampleArray* samples) { manager->ShowEditor(samples); };
    g_installed = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectSizeManager() {
  if (g_installed) MainCommandTargets().sizeTemplateEditor = nullptr;
  g_installed = false;
  RemoveDialogLibraryPrompt();
}
