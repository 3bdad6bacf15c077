// ExportsWiring.cpp: the export and conversion windows behind the main window's commands.
#include "shell/ExportsWiring.h"

#include "printing/TDlgOutputTraceData.h"
#include "printing/TDlgOutputTraceGraph.h"
#include "printing/TFormFileTransfer.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {
bool g_installed = false;
}  // namespace

void ConnectExports(TFrmMain& main) {
  St_MainCommandTargets& targets = MainCommandTargets();
  if (!targets.outputTraceData && !targets.exportElectropherogram && !targets.fileConversion) {
    targets.outputTraceData = [](ClProjectNavigator& navigator) { ExportTraceData(&navigator); };
    targets.exportElectropherogram = [](ClProjectNavigator& navigator) { ExportElectropherograms(&navigator); };
    targets.fileConversion = [&main] { ShowFileConversion(&main); };
    g_installed = true;
  }
  main.UpdateCommandEnabling();
}

void DisconnectExports() {
  if (g_installed) {
    St_MainCommandTargets& targets = MainCommandTargets();
    targets.outputTraceData = nullptr;
    targets.exportElectropherogram = nullptr;
    targets.fileConversion = nullptr;
  }
  g_installed = false;
}
