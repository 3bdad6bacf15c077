// CommentsEditorWiring.cpp: the sample comment and disable-reason entry points of the main
// window go to the comments editor.
#include "shell/CommentsEditorWiring.h"

#include "alleles/TDlgCommentsEditor.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {
bool g_editInstalled = false;
bool g_reasonInstalled = false;
}  // namespace

void ConnectCommentsEditor(TFrmMain& main) {
  St_MainCommandTargets& targets = MainCommandTargets();
  if (!targets.editSampleComments) {
    targets.editSampleComments = [](std::string& comment) { return TDlgCommentsEditor::EditSampleComments(comment); };
    g_editInstalled = true;
  }
  if (!targets.inputDisableReason) {
    targets.inputDisableReason = [](std::string& reason) { return TDlgCommentsEditor::InputDisableReason(reason); };
    g_reasonInstalled = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectCommentsEditor() {
  if (g_editInstalled) MainCommandTargets().editSampleComments = nullptr;
  if (g_reasonInstalled) MainCommandTargets().inputDisableReason = nullptr;
  g_editInstalled = g_reasonInstalled = false;
}
