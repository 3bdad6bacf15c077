// DatabaseClientWiring.cpp: the client's hooks installed into the shell's forms and interfaces.
#include "shell/DatabaseClientWiring.h"

#include <QAction>
#include <QKeySequence>

#include "core/UserMessages.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/PanelSync.h"
#include "ui/core/services.h"
#include "upload/TDlgSubmit2Database.h"
#include "upload/headless/ClServiceUploader.h"
#include "upload/headless/PanelSynchronizer.h"
#include "upload/headless/UploadProgress.h"

namespace {

class ClServiceSynchronizer : public ClPanelSynchronizer {
 public:
  int SynchronizePanels() override { return SynchronizeServicePanels(); }
};

ClServiceSynchronizer g_synchronizer;
bool g_installed = false;

void UploadData(TFrmMain& main) {
  ClProjectNavigator* navigator = main.CurrentNavigator();
  if (!navigator) return;
  if (navigator->Project.GetProjectName().empty()) {
    ui::message("Please Save Project First", "Error", MsgBox::kOk | MsgBox::kIconError);
    return;
  }
  TDlgSubmit2Database::Execute(&navigator->Project);
}

}  // namespace

void ConnectDatabaseClient(TFrmMain& main) {
  InstallDatabaseClient();
  SetUploadProgress(ProgressDlg);
  // A synchronizer installed before (a test's) stays.
  if (ClPanelSynchronizer* before = SetPanelSynchronizer(&g_synchronizer))
    SetPanelSynchronizer(before);
  else
    g_installed = true;
  QAction* upload = main.Action(En_MainAction::UploadData);
  upload->setShortcut(QKeySequence(Qt::Key_F6));
  // Not in a menu yet: the window carries it, so its shortcut works.
  main.addAction(upload);
  QObject::connect(upload, &QAction::triggered, &main, [&main] { UploadData(main); });
}

void DisconnectDatabaseClient() {
  if (g_installed) SetPanelSynchronizer(nullptr);
  g_installed = false;
  SetUploadProgress(nullptr);
}
