// DatabaseClientWiring.cpp: the client's hooks installed into the shell's forms and interfaces.
#include "shell/DatabaseClientWiring.h"

#include "alleles/GenoImage.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"
#include "shell/headless/PanelSync.h"
#include "upload/TDlgSubmit2Database.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/ClServiceUploader.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/PanelSynchronizer.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/UploadProgress.h"
#include "upload/headless/UploadValues.h"

namespace {

class ClServiceSynchronizer : public ClPanelSynchronizer {
 public:
  int SynchronizePanels() override { return SynchronizeServicePanels(); }
  std::string FailureReason() const override { return ServicePanelsFailureReason(); }
};

ClServiceSynchronizer g_synchronizer;
bool g_installed = false;
bool g_targetsInstalled = false;

}  // namespace

St_ConnectionCheck DatabaseConnectionCheck() {
  return {HostAddressForDisplay,
          [](const std::string& address) { return ConnectionProbe().IsReachable(HostAddressOf(address)); }};
}

void ConnectDatabaseClient(TFrmMain& main) {
  InstallDatabaseClient();
  SetUploadProgress(ProgressDlg);
  // The uploads' marker images are drawn by the allele chart.
  SetGenoImageProducer(GenoImageBitmapBytes);
  // A synchronizer installed before (a test's) stays.
  if (ClPanelSynchronizer* before = SetPanelSynchronizer(&g_synchronizer))
    SetPanelSynchronizer(before);
  else
    g_installed = true;
  // The window's F6 and "Upload Projects to Database" call through these; a test's stay.
  St_MainCommandTargets& targets = MainCommandTargets();
  if (!targets.submitToDatabase && !targets.webServiceUrl) {
    targets.submitToDatabase = [](ClProject& project) { TDlgSubmit2Database::Execute(&project); };
    targets.webServiceUrl = [] { return GetWebServiceUrl(); };
    targets.serviceConnection = DatabaseConnectionCheck();
    g_targetsInstalled = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectDatabaseClient() {
  SetGenoImageProducer(nullptr);
  if (g_targetsInstalled) {
    MainCommandTargets().submitToDatabase = nullptr;
    MainCommandTargets().webServiceUrl = nullptr;
    MainCommandTargets().serviceConnection = {};
  }
  g_targetsInstalled = false;
  if (g_installed) SetPanelSynchronizer(nullptr);
  g_installed = false;
  SetUploadProgress(nullptr);
}
